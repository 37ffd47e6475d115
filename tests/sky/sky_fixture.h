// A fresh state on a headless screen, and sky slots made by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/body_tables.h"
#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "programs/scene.h"
#include "shell/graphics_start.h"
#include "state/observing_state.h"
#include "support/pixel_count.h"
#include "support/sky_geometry.h"
#include "support/sky_scene.h"

// graphicsChoice '1' EGA, '2' CGA, '3' VGA.
struct SkyScreen {
  ObservingState state;
  DevicePtr device;

  explicit SkyScreen(char graphicsChoice = '1') {
    device = CreateHeadlessDevice("", ::testing::TempDir());
    state.graphicsChoice = graphicsChoice;
    StartGraphics(state, *device);
    FillBodyTables(state);
  }

  Device& dev() { return *device; }

  int Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= PageWidth(*device) || y >= PageHeight(*device)) return -1;
    return PagePixels(*device, 0)[y * PageWidth(*device) + x];
  }

  int CountPixels(int colour) const { return CountPagePixels(*device, 0, colour); }
  int CountNonZero() const { return CountLitPixels(*device, 0); }
};

// The slot convention of the catalogue: x = 3 cos δ cos α, y = -3 sin δ,
// z = -3 cos δ sin α (computed in double, exact angles).
inline void PlaceSlot(ObservingState& state, int slot, double raHours, double decDegrees,
                      double magnitude) {
  const double a = raHours * 15.0 * M_PI / 180.0;
  const double d = decDegrees * M_PI / 180.0;
  state.starX[slot] = 3.0 * std::cos(d) * std::cos(a);
  state.starY[slot] = -3.0 * std::sin(d);
  state.starZ[slot] = -3.0 * std::cos(d) * std::sin(a);
  state.starMagnitude[slot] = magnitude;
}
