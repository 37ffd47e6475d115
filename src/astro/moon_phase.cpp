#include "astro/moon_phase.h"

#include "astro/sine_cosine.h"

void MoonPhase(ObservingState& s) {
  s.moonElongation = s.engine.seriesLongitude[kMoon] - s.engine.seriesLongitude[kSun];
  // The phase angle is taken to be the elongation in longitude.
  s.illuminatedFraction = (1_r - SinCos(s.moonElongation).cosine) * 0.5_r;
  Real48 sunRa = s.raHours[kSun];
  Real48 moonRa = s.raHours[kMoon];
  Real48 apart = Abs(sunRa - moonRa);
  if (apart > 12_r) {
    s.phaseWord = moonRa > sunRa ? "Waning" : "Waxing";  // across 0 h
  } else if (apart < 12_r) {
    s.phaseWord = moonRa < sunRa ? "Waning" : "Waxing";
  }
  if (s.illuminatedFraction > 0.99_r) s.phaseWord = "Full";
  if (s.illuminatedFraction < 0.01_r) s.phaseWord = "New";
}
