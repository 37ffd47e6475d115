// A fresh observing state set as the date, time, zone and latitude
// questions set it, and the engine run over it.
#pragma once

#include "astro/body_tables.h"
#include "astro/compute_ephemeris.h"
#include "astro/entered_moment.h"
#include "astro/time_scales.h"
#include "state/observing_state.h"

struct Moment {
  int year;
  double month;  // as typed
  double day;    // as typed, fraction kept
  double clock;  // hh.mm
  double zone;   // hours west of Greenwich
  double latitude = 0;
};

inline ObservingState StateFor(const Moment& m) {
  ObservingState s;
  FillBodyTables(s);
  s.starCount = 3;  // a few catalogue stars before the bodies' slots
  EnterMoment(s, static_cast<int16_t>(m.year), Real48(m.month), Real48(m.day), Real48(m.clock),
              Real48(m.zone));
  s.latitude = Real48(m.latitude);
  return s;
}

// ComputeSiderealTime then ComputeEphemeris, as every caller runs them.
inline ObservingState Computed(const Moment& m) {
  ObservingState s = StateFor(m);
  ComputeSiderealTime(s);
  ComputeEphemeris(s);
  return s;
}

inline double Degrees(Real48 radians) {
  return radians.ToDouble() * 180.0 / 3.14159;
}

constexpr Moment kJ2000{2000, 1, 1, 12.00, 0, 34};
constexpr Moment kFeb1989{1989, 2, 28, 20.45, 8, 34};
