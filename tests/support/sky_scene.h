// Scenes for the tests that draw the real sky.
#pragma once

#include <cstdint>

#include "common/real48.h"
#include "programs/scene.h"

// A scene as the start-up dialogs would take it: adapter '1'/'2'/'3',
// latitude (degrees), date, clock (hh.mm), zone (hours west), facing '1'-'4',
// elevation (degrees).
inline SkyScene Scene(char adapter, double lat, int year, double month, double day, double clock,
                      double zone, char facing, double elevation) {
  SkyScene s;
  s.graphicsChoice = adapter;
  s.latitude = Real48(lat);
  s.year = static_cast<int16_t>(year);
  s.month = Real48(month);
  s.day = Real48(day);
  s.clock = Real48(clock);
  s.timeZone = Real48(zone);
  s.horizonChoice = facing;
  s.elevation = Real48(elevation);
  return s;
}
