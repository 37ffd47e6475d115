// The program as it stands after its first sky: a headless screen in a
// fresh current directory holding the data files, the positions of a
// scene computed, the sky drawn and saved under the menu bar, and the menu
// bar over it, ready for a menu key from the key script.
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
#include "device/graph.h"
#include "programs/scene.h"
#include "shell/menu_bar.h"
#include "shell/menu_layout.h"
#include "shell/observing_state.h"
#include "shell/startup.h"
#include "sky/star_catalogue.h"
#include "support/sky_geometry.h"
#include "support/temp_directory.h"

#ifndef VDOME_DATA_DIR
#error "the test target defines VDOME_DATA_DIR, the folder of the data files"
#endif

// Every file of data/ but its README.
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
  // Copies the named files of data/ into the current directory, which
  // must hold vdome.xyz; the others are for the screens.
  SkyRun(const std::string& keys, const SkyScene& scene,
         const std::vector<std::string>& dataFiles = AllDataFiles()) {
    for (const std::string& name : dataFiles) {
      std::filesystem::copy_file(std::filesystem::path(VDOME_DATA_DIR) / name, dir_.path() / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    device_ = CreateHeadlessDevice(keys, dir_.path().string());
    state.graphicsChoice = scene.graphicsChoice;
    StartGraphics(state, *device_);
    FillBodyTables(state);
    LayoutMenuAndDialog(state, *device_);
    LoadStarCatalogue(state);
    SetSceneState(state, scene);
    ComputeScene(state);
    DrawScene(state, *device_);
    GetImage(*device_, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom,
             state.menuImage.data());
    state.firstRun = false;
    DrawMenuBar(state, *device_);
  }

  Device& device() { return *device_; }
  const std::filesystem::path& folder() const { return dir_.path(); }
  ObservingState state;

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

  int Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= PageWidth(*device_) || y >= PageHeight(*device_)) return -1;
    return PagePixels(*device_, 0)[y * PageWidth(*device_) + x];
  }
  // Pixels of `colour` in the screen rectangle (inclusive).
  int CountPixels(int x1, int y1, int x2, int y2, int colour) const {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) count += Pixel(x, y) == colour;
    return count;
  }
  std::vector<unsigned char> Page() const {
    const unsigned char* p = PagePixels(*device_, 0);
    return std::vector<unsigned char>(p, p + PageWidth(*device_) * PageHeight(*device_));
  }
  int CountEvents(const std::string& word) const {
    int count = 0;
    for (const std::string& event : DeviceEvents(*device_))
      count += event.find(word) != std::string::npos;
    return count;
  }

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
  TempDirectory dir_;
  DevicePtr device_;
};

// A picture of the same scene and view drawn on a fresh screen, for
// comparing a redrawn sky with.
inline std::vector<unsigned char> FreshPicture(const ObservingState& after, const SkyScene& scene) {
  SkyScene view = scene;
  SkyRun fresh("", view, {"vdome.xyz"});
  fresh.state.horizonAzimuth = after.horizonAzimuth;
  fresh.state.viewElevation = after.viewElevation;
  DrawScene(fresh.state, fresh.device());
  return fresh.Page();
}
