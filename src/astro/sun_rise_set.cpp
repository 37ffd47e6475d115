#include "astro/sun_rise_set.h"

#include "astro/angles.h"

void SunRiseSetTimes(ObservingState& s) {
  Real48 phi = s.latitude * kEnginePi / 180_r;
  Real48 delta = s.decDegrees[kSun] * kEnginePi / 180_r;
  // Cosine of the Sun's hour angle at rising. At latitude ±90 the tangent
  // of φ is large but finite (π is 3.14159), so c falls into a polar case.
  Real48 c = GuardedTan(delta) * -GuardedTan(phi);
  if (c >= -1_r && c <= 1_r) {
    Real48 halfArc = (1_r / 15_r) * ArcCos(c) * 180_r / kEnginePi;  // hours
    Real48 rise = 24_r - halfArc + s.raHours[kSun];
    Real48 set = halfArc + s.raHours[kSun];
    while (rise > 24_r) rise = rise - 24_r;
    if (rise < 0_r) rise = rise + 24_r;
    while (set > 24_r) set = set - 24_r;
    if (set < 0_r) set = set + 24_r;
    s.sunriseSiderealTime = rise;
    s.sunsetSiderealTime = set;
  } else if (c < -1_r) {
    s.sunriseSiderealTime = s.localSiderealTime;  // midnight Sun
    s.sunsetSiderealTime = s.localSiderealTime;
  } else {
    s.sunriseSiderealTime = s.localSiderealTime + 1_r;  // polar night
    s.sunsetSiderealTime = s.localSiderealTime - 1_r;
  }
  s.dayLength = s.sunsetSiderealTime - s.sunriseSiderealTime;
  if (s.dayLength < 0_r) s.dayLength = s.dayLength + 24_r;
}
