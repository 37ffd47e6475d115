// The engine's speed beside two public ephemerides for the same ten
// bodies: one ComputeSiderealTime + ComputeEphemeris against ERFA's
// eraPlan94 for the eight planets with eraMoon98, and against libnova's
// apparent places of the Sun, the Moon and the eight planets.
#include <benchmark/benchmark.h>
#include <erfa.h>
#include <libnova/jupiter.h>
#include <libnova/lunar.h>
#include <libnova/mars.h>
#include <libnova/mercury.h>
#include <libnova/neptune.h>
#include <libnova/pluto.h>
#include <libnova/saturn.h>
#include <libnova/solar.h>
#include <libnova/uranus.h>
#include <libnova/venus.h>

#include "astro/compute_ephemeris.h"
#include "astro/time_scales.h"

namespace {

// 1989 February 28, 20.45 Pacific standard time, latitude 34, stepped by
// a little more than a day per iteration so no two runs are alike.
void BM_ComputeEphemeris(benchmark::State& bench) {
  ObservingState s;
  s.year = s.calendarYear = 1989;
  s.month = 2;
  s.monthValue = 2_r;
  s.clockEntry = 20.45_r;
  s.hourValue = 20_r;
  s.minuteValue = 45_r;
  s.timeZone = 8_r;
  s.latitude = 34_r;
  int step = 0;
  for (auto _ : bench) {
    s.dayValue = Real48(1 + step % 28) + 0.125_r;
    step++;
    ComputeSiderealTime(s);
    ComputeEphemeris(s);
    benchmark::DoNotOptimize(s.raHours);
  }
}
BENCHMARK(BM_ComputeEphemeris);

void BM_ErfaPlan94Moon98(benchmark::State& bench) {
  double pv[2][3];
  int step = 0;
  for (auto _ : bench) {
    double days = -3958.3 + (step++ % 28);
    for (int planet = 1; planet <= 8; ++planet) {
      eraPlan94(2451545.0, days, planet, pv);
      benchmark::DoNotOptimize(pv);
    }
    eraMoon98(2451545.0, days, pv);
    benchmark::DoNotOptimize(pv);
  }
}
BENCHMARK(BM_ErfaPlan94Moon98);

void BM_Libnova10Bodies(benchmark::State& bench) {
  using Place = void (*)(double, ln_equ_posn*);
  const Place places[] = {ln_get_solar_equ_coords,   ln_get_lunar_equ_coords,
                          ln_get_mercury_equ_coords, ln_get_venus_equ_coords,
                          ln_get_mars_equ_coords,    ln_get_jupiter_equ_coords,
                          ln_get_saturn_equ_coords,  ln_get_uranus_equ_coords,
                          ln_get_neptune_equ_coords, ln_get_pluto_equ_coords};
  ln_equ_posn position;
  int step = 0;
  for (auto _ : bench) {
    double jd = 2447586.7 + (step++ % 28);
    for (Place place : places) {
      place(jd, &position);
      benchmark::DoNotOptimize(position);
    }
  }
}
BENCHMARK(BM_Libnova10Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
