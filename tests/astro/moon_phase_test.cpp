/*
 * Checks the Moon's elongation, its illuminated fraction and the phase word, first on real dates
 * through the full engine, then on hand-set positions passed straight to MoonPhase. The ecliptic
 * longitudes give the elongation and fraction, while the right ascensions decide between waxing
 * and waning. A fraction near 0 or 1 then replaces that word with New or Full.
 */
#include "astro/moon_phase.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

struct PhaseCase {
  Moment moment;
  // Moon minus Sun in radians, not reduced to one turn. The fraction matches (1 − cos elongation)
  // / 2, so a wrap does no harm: -5.98 gives 0.023, just as +0.30 does.
  double elongation, elongationTolerance;
  double fraction, fractionTolerance;
  const char* word;
};

const PhaseCase kCases[] = {
    {{2000, 1, 1, 12.00, 0}, -1.0, 0.05, 0.23, 0.005, "Waning"},
    {{1989, 2, 28, 20.45, 8}, -1.5, 0.05, 0.46, 0.005, "Waning"},
    // March 1989 at 0 h UT.
    {{1989, 3, 7, 0.00, 0}, -0.19, 0.01, 0.0088, 0.001, "New"},
    {{1989, 3, 8, 0.00, 0}, 0.058, 0.01, 0.00085, 0.001, "New"},
    // The Moon's longitude has wrapped past 0 and the Sun's has not.
    {{1989, 3, 9, 0.00, 0}, -5.98, 0.01, 0.023, 0.001, "Waxing"},
    {{1989, 3, 22, 0.00, 0}, 3.06, 0.01, 0.998, 0.001, "Full"},
    {{1989, 3, 23, 0.00, 0}, 3.25, 0.01, 0.997, 0.001, "Full"},
    {{1989, 3, 24, 0.00, 0}, 3.44, 0.01, 0.98, 0.005, "Waning"},
};

TEST(MoonPhase, WorkedDays) {
  for (const PhaseCase& c : kCases) {
    ObservingState s = Computed(c.moment);
    std::string when = std::to_string(c.moment.year) + "-" + std::to_string(c.moment.day);
    EXPECT_NEAR(s.moonElongation.ToDouble(), c.elongation, c.elongationTolerance) << when;
    EXPECT_NEAR(s.illuminatedFraction.ToDouble(), c.fraction, c.fractionTolerance) << when;
    EXPECT_EQ(s.phaseWord, c.word) << when;
  }
}

struct WordCase {
  double sunRa, moonRa;                // hours
  double sunLongitude, moonLongitude;  // radians
  const char* before;
  const char* after;
};

TEST(MoonPhase, WaxingAndWaningFromTheRightAscensions) {
  // The word follows the Moon's lead in right ascension, taken modulo 24 h: 11.4 − 23.5 is -12.1,
  // which becomes 11.9, under 12 and so waxing.
  const WordCase cases[] = {
      {10, 14, 0, 1, "", "Waxing"},  // 4 h east of the Sun
      {14, 10, 1, 0, "", "Waning"},
      {23.5, 11.4, 0, 2, "", "Waxing"},  // 11.9 h east across 0 h
      {11.4, 23.5, 2, 0, "", "Waning"},
      {6, 18, 0, 2, "Waning", "Waning"},  // exactly 12 h: kept
      {6, 18, 0, 2, "Waxing", "Waxing"},
      {6, 18, 0, 3.14159, "Waxing", "Full"},  // the thresholds override
      {6, 7, 1, 1.01, "Waning", "New"},
  };
  for (const WordCase& c : cases) {
    ObservingState s;
    // Set beforehand because at exactly 12 h the earlier word must remain.
    s.phaseWord = c.before;
    s.raHours[kSun] = Real48(c.sunRa);
    s.raHours[kMoon] = Real48(c.moonRa);
    s.engine.seriesLongitude[kSun] = Real48(c.sunLongitude);
    s.engine.seriesLongitude[kMoon] = Real48(c.moonLongitude);
    MoonPhase(s);
    EXPECT_EQ(s.phaseWord, c.after) << c.sunRa << " " << c.moonRa;
  }
}

}  // namespace
