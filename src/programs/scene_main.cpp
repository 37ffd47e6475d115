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
#include "common/command_line.h"
#include "common/program_stop.h"
#include "device/device.h"
#include "hosts/hosts.h"
#include "hosts/png_writer.h"
#include "programs/scene.h"
#include "shell/compute_positions.h"
#include "shell/graphics_start.h"
#include "sky/star_catalogue.h"
#include "state/observing_state.h"

namespace {

// The words of the scene itself, ADAPTER to ELEVATION; OUT.png and
// DATADIR follow them.
constexpr size_t kSceneWords = 9;

const ProgramUsage kCommandLine = DescribeProgram(
    {.name = "vdome-scene",
     .synopsis = "ADAPTER LAT YEAR MONTH DAY CLOCK ZONE FACING ELEVATION OUT.png [DATADIR]",
     .help = "\n"
             "Draws one sky through the program's computation and drawing, without\n"
             "the dialogs, and writes it as the PNG file OUT.png.\n"
             "  ADAPTER    ega, cga or vga (or 1, 2, 3)\n"
             "  LAT        latitude in degrees, -90 .. 90, north positive\n"
             "  YEAR MONTH DAY  the date as typed (a fraction of MONTH or DAY is kept)\n"
             "  CLOCK      local standard time hh.mm, 0 .. 23.59\n"
             "  ZONE       hours west of Greenwich, -12 .. 12\n"
             "  FACING     north, south, east or west (or n s e w, or 1 .. 4)\n"
             "  ELEVATION  of the view's centre: 0, 22.5, 45, 67.5 or 90\n"
             "  DATADIR    the folder of vdome.xyz (default: the current directory)\n"
             "example: vdome-scene ega 34 1989 1 15 20.00 8 east 0 orion.png data\n"
             "\n"
             "Exit code: 0 when the picture was written; 1 when it could not be; 2\n"
             "for a wrong command line or a DATADIR that cannot be entered; the\n"
             "program's run-time error number when vdome.xyz cannot be read.\n"});

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  const int answered = ParseCommandLine(argc, argv, kCommandLine, arguments);
  if (answered != kProgramGoesOn) return answered;
  if (arguments.size() != kSceneWords + 1 && arguments.size() != kSceneWords + 2) {
    std::cerr << kCommandLine.usage;
    return kExitWrongCommandLine;
  }
  const std::vector<std::string> words(arguments.begin(), arguments.begin() + kSceneWords);
  SkyScene scene;
  std::string error;
  if (!ParseSkyScene(words, scene, error)) {
    std::cerr << "vdome-scene: " << error << "\n";
    return kExitWrongCommandLine;
  }
  namespace fs = std::filesystem;
  const fs::path out = fs::absolute(arguments[kSceneWords]);
  try {
    if (arguments.size() == kSceneWords + 2) fs::current_path(arguments[kSceneWords + 1]);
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
    return kExitWrongCommandLine;
  }
  return kExitNormal;
}
