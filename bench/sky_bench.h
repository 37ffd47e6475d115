// The sky of the benchmarks, set up once: the headless EGA screen with the
// full star catalogue of `dataDir` and the positions of a scene computed
// (by default a winter evening at 34 N, facing east). Used by the
// desktop's benchmark program and by the browser's.
#pragma once

#include <filesystem>
#include <string>

#include "astro/body_tables.h"
#include "common/real48.h"
#include "device/device.h"
#include "hosts/hosts.h"
#include "programs/scene.h"
#include "shell/compute_positions.h"
#include "shell/graphics_start.h"
#include "sky/star_catalogue.h"
#include "state/observing_state.h"

// 1 December 1989, 20:00 in zone 8, at 34 N facing east.
inline SkyScene WinterEveningEast() {
  SkyScene scene;
  scene.latitude = 34_r;
  scene.year = 1989;
  scene.month = 12_r;
  scene.day = 1_r;
  scene.clock = 20_r;
  scene.timeZone = 8_r;
  scene.horizonChoice = '3';
  return scene;
}

struct SkyBench {
  DevicePtr device;
  ObservingState state;

  // `keyScript`: the keys the benchmark's screens will read.
  explicit SkyBench(const char* dataDir, const SkyScene& scene = WinterEveningEast(),
                    const std::string& keyScript = "") {
    namespace fs = std::filesystem;
    device = CreateHeadlessDevice(keyScript, fs::temp_directory_path().string());
    state.graphicsChoice = '1';
    StartGraphics(state, *device);
    FillBodyTables(state);
    const fs::path before = fs::current_path();
    fs::current_path(dataDir);
    LoadStarCatalogue(state);
    fs::current_path(before);
    SetSceneState(state, scene);
    ComputePositions(state);
  }
};
