// vdome-scene: one sky picture written as a PNG, drawn headless through
// the real computation and drawing with the star catalogue vdome.xyz.
//
//   vdome-scene ADAPTER LAT YEAR MONTH DAY CLOCK ZONE FACING ELEVATION OUT.png [DATADIR]
//
// e.g. vdome-scene ega 34 1989 1 15 20.00 8 east 0 orion.png data
// DATADIR (default: the current directory) holds vdome.xyz.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "astro/body_tables.h"
#include "common/program_stop.h"
#include "device/device.h"
#include "programs/scene.h"
#include "shell/compute_positions.h"
#include "shell/graphics_start.h"
#include "sky/star_catalogue.h"
#include "state/observing_state.h"

int main(int argc, char** argv) {
  if (argc != 11 && argc != 12) {
    std::cerr << "usage: vdome-scene ADAPTER LAT YEAR MONTH DAY CLOCK ZONE FACING ELEVATION "
                 "OUT.png [DATADIR]\n";
    return kExitToolUsage;
  }
  std::vector<std::string> words(argv + 1, argv + 10);
  SkyScene scene;
  std::string error;
  if (!ParseSkyScene(words, scene, error)) {
    std::cerr << "vdome-scene: " << error << "\n";
    return kExitToolUsage;
  }
  namespace fs = std::filesystem;
  const fs::path out = fs::absolute(argv[10]);
  try {
    if (argc == 12) fs::current_path(argv[11]);
    DevicePtr device = CreateHeadlessDevice("", out.parent_path().string());
    ObservingState state;
    state.graphicsChoice = scene.graphicsChoice;
    StartGraphics(state, *device);
    FillBodyTables(state);
    LoadStarCatalogue(state);
    SetSceneState(state, scene);
    ComputePositions(state);
    DrawScene(state, *device);
    if (!WriteVisiblePng(*device, out.string())) {
      std::cerr << "vdome-scene: cannot write " << out << "\n";
      return kExitToolNotWritten;
    }
  } catch (const ProgramStop& stop) {
    std::cerr << stop.message << "\n";
    return stop.exitCode;
  } catch (const fs::filesystem_error& e) {
    std::cerr << "vdome-scene: " << e.what() << "\n";
    return kExitToolUsage;
  }
  return kExitNormal;
}
