// The program as it stands after its first sky: a headless screen in a
// fresh run folder holding the data files, the positions of a scene
// computed, the sky drawn and saved under the menu bar, and the menu bar
// over it, ready for a menu key from the key script.
//
// A key script that runs out while the program waits for a key stops it
// with ProgramStop{kExitScriptExhausted}; RunUntilKeysRunOut calls a step
// that way, so a test can look at the screen as it was at that wait.
#pragma once

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/program_stop.h"
#include "device/device.h"
#include "programs/scene.h"
#include "state/observing_state.h"
#include "support/event_count.h"
#include "support/pixel_count.h"
#include "support/real_sky.h"
#include "support/run_folder.h"
#include "support/screen_fixture.h"
#include "support/sky_geometry.h"

#ifndef VDOME_DATA_DIR
#error "the test target defines VDOME_DATA_DIR, the folder of the data files"
#endif

// Every file of data/ but its README: the star catalogue, the
// constellation names and outlines, the Moon's files.
inline std::vector<std::string> AllDataFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(VDOME_DATA_DIR)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "README") names.push_back(name);
  }
  return names;
}

class SkyRun {
 public:
  // The named files of data/ in the run folder, which must include
  // vdome.xyz.
  SkyRun(const std::string& keys, const SkyScene& scene,
         const std::vector<std::string>& dataFiles = AllDataFiles())
      : folder_(dataFiles),
        screen_(keys, scene.graphicsChoice),
        device_(&screen_.device()),
        state(screen_.state) {
    ShowRealSky(screen_, scene);
    // From now on every picture saves the sky under the bar itself.
    state.firstRun = false;
  }

  Screen& screen() { return screen_; }
  Device& device() { return *device_; }
  const Device& device() const { return *device_; }
  std::filesystem::path folder() const { return folder_.path(); }

  // Runs `step`; true when it stopped because the key script ran out.
  bool RunUntilKeysRunOut(const std::function<void()>& step) {
    try {
      step();
    } catch (const ProgramStop& stop) {
      if (stop.exitCode == kExitScriptExhausted) return true;
      throw;
    }
    return false;
  }

  // The pixel of the visible page, -1 outside it.
  int Pixel(int x, int y) const {
    const Device& d = device();
    if (x < 0 || y < 0 || x >= PageWidth(d) || y >= PageHeight(d)) return -1;
    return PagePixels(d, 0)[y * PageWidth(d) + x];
  }
  int CountPixels(int x1, int y1, int x2, int y2, int colour) const {
    return CountPagePixels(device(), 0, x1, y1, x2, y2, colour);
  }
  std::vector<unsigned char> Page() const { return PageCopy(device()); }
  int CountEvents(const std::string& word) const { return ::CountEvents(device(), word); }

  // Where a point of right ascension `raHours` and declination
  // `decDegrees` should appear in the picture the state was last drawn for,
  // by the independent projection: absolute screen coordinates before
  // rounding, and whether it lies on the front side.
  Expected Where(double raHours, double decDegrees) const {
    double altitude = 0, azimuth = 0;
    EquatorialToHorizon(state.latitude.ToDouble(), state.projectionSiderealTime.ToDouble(), raHours,
                        decDegrees, altitude, azimuth);
    Expected e = FromHorizon(altitude, azimuth, state.horizonAzimuth.ToDouble(),
                             state.viewElevation.ToDouble(),
                             static_cast<double>(state.aspectX) / state.aspectY);
    e.x += state.screenMaxX / 2;
    e.y += state.viewElevation.ToDouble() == 90.0 ? state.screenMaxY / 2 : state.screenMaxY;
    return e;
  }

 private:
  RunFolder folder_;
  Screen screen_;
  Device* device_;

 public:
  ObservingState& state;
};

// The same scene drawn on a fresh screen for the view `after` was left
// with, for comparing a redrawn sky with.
inline std::vector<unsigned char> FreshPicture(const ObservingState& after, const SkyScene& scene) {
  SkyRun fresh("", scene, {"vdome.xyz"});
  fresh.state.horizonAzimuth = after.horizonAzimuth;
  fresh.state.viewElevation = after.viewElevation;
  DrawScene(fresh.state, fresh.device());
  return fresh.Page();
}
