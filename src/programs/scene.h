// One sky picture for a given place, date, time, zone and view, made
// through the real computation and drawing: for looking at pictures, for
// tests against the real sky and for measuring.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/real48.h"
#include "state/observing_state.h"

struct Device;

struct SkyScene {
  char graphicsChoice = '1';  // '1' EGA, '2' CGA, '3' VGA
  Real48 latitude;            // degrees, north positive
  int16_t year = 1989;
  Real48 month = 1_r;        // as typed, 1 … 12
  Real48 day = 1_r;          // day of the month as typed (a fraction is kept)
  Real48 clock;              // hours.minutes on the 24-hour clock: 20.45 is 20 h 45 min
  Real48 timeZone;           // hours west of Greenwich (Pacific standard time 8)
  char horizonChoice = '2';  // '1' north, '2' south, '3' east, '4' west
  Real48 elevation;          // of the view centre: 0, 22.5, 45, 67.5 or 90
};

// The observer, date, time, zone and view as the start-up dialogs leave
// them for these answers (a typed latitude, a specific date).
void SetSceneState(ObservingState& state, const SkyScene& scene);

// Clears the screen and draws the sky of the last computation.
void DrawScene(ObservingState& state, Device& device);

// Reads ADAPTER LAT YEAR MONTH DAY CLOCK ZONE FACING ELEVATION: ADAPTER
// ega, cga or vga (or 1, 2, 3); FACING north, south, east or west (or
// n s e w, or 1 … 4). Returns false with a reason for anything else.
bool ParseSkyScene(const std::vector<std::string>& words, SkyScene& scene, std::string& error);
