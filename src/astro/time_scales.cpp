#include "astro/time_scales.h"

#include "astro/calendar.h"

namespace {

// Carries the local date and clock into the UT date. A negative utHours
// (east of Greenwich in the early hours) is kept: the Julian Day formula
// stays valid with it.
void UniversalTimeDate(ObservingState& s) {
  s.year = s.calendarYear;
  Real48 localHours = Int(s.clockEntry) + (s.clockEntry - Int(s.clockEntry)) * 100_r / 60_r;
  s.engine.utHours = localHours + s.timeZone;
  s.engine.utDayOfMonth = s.dayValue;
  s.engine.utMonth = s.month;
  s.engine.utYear = s.year;
  if (s.engine.utHours >= 24_r) {
    s.engine.utHours = s.engine.utHours - 24_r;
    s.engine.utDayOfMonth = s.dayValue + 1_r;
  }
  // A day past the end of the month becomes the first of the next (the
  // length of February by the UT year). The test is on the whole day and
  // the typed fraction of the day is kept, so 28.5 February is still
  // February and 31.5 April is 1.5 May.
  Real48 wholeDay = Int(s.engine.utDayOfMonth);
  if (wholeDay > Real48(MonthLength(s.month, s.engine.utYear))) {
    s.engine.utMonth = static_cast<int16_t>(s.month + 1);
    s.engine.utDayOfMonth = 1_r + (s.engine.utDayOfMonth - wholeDay);
  }
  if (s.engine.utMonth == 13) {
    s.engine.utMonth = 1;
    s.engine.utYear = s.year + 1;
  }
}

// Day of the year of the UT date; it only decides the 1582 switch.
Real48 DayOfYear(const ObservingState& s) {
  int k = IsLeapYear(s.engine.utYear) ? 62 : 63;
  if (s.month <= 2)
    return Real48(Trunc(Real48(s.engine.utMonth - 1) * Real48(k) / 2_r)) + s.engine.utDayOfMonth;
  return Real48(Trunc(30.6_r * Real48(s.engine.utMonth + 1)) - k) + s.engine.utDayOfMonth;
}

// Brings hours into 0 .. 24 by whole days.
Real48 WrapHours(Real48 h) {
  while (h < 0_r) h = h + 24_r;
  while (h > 24_r) h = h - 24_r;
  return h;
}

}  // namespace

void ComputeSiderealTime(ObservingState& s) {
  UniversalTimeDate(s);
  s.engine.dayOfYear = DayOfYear(s);

  // Julian Days, with the Gregorian correction after 1582 October 14.
  Real48 dayFraction = s.engine.utHours / 24_r;
  int y = s.engine.utYear;
  int m = s.engine.utMonth;
  if (s.engine.utMonth < 3) {
    y = s.engine.utYear - 1;
    m = s.engine.utMonth + 12;
  }
  Real48 b = 0_r;
  if (s.engine.utYear > 1582 || (s.engine.utYear == 1582 && s.engine.dayOfYear > 287_r)) {
    int a = Trunc(Real48(y) / 100_r);
    b = Real48(2 - a + Trunc(Real48(a) / 4_r));
  }
  Real48 c = Int(365.25_r * Real48(y));  // toward zero, also before year 1
  Real48 dd = Real48(Trunc(30.6001_r * Real48(m + 1)));
  Real48 days = b + c + dd + s.engine.utDayOfMonth;
  s.julianDay = days + dayFraction + 1720994.5_r;
  s.engine.julianDayAt0h = days + 1720994.5_r;

  // Sidereal time at 0 h UT (hours), reduced to 0 ≤ g < 24, then advanced
  // at the sidereal rate and moved to the zone's meridian.
  Real48 t0 = (s.engine.julianDayAt0h - 2415020_r) / 36525_r;
  Real48 g = 2.581e-05_r * t0 * t0 + (2400.051262_r * t0 + 6.6460656_r);
  g = g - Int(g / 24_r) * 24_r;
  if (g < 0_r) g = g + 24_r;
  if (g >= 24_r) g = g - 24_r;
  Real48 greenwich = s.engine.utHours * 1.002737908_r + g;
  if (greenwich >= 24_r) greenwich = greenwich - 24_r;
  s.localSiderealTime = WrapHours(greenwich - s.timeZone);
  s.viewSiderealTime = s.localSiderealTime;
}

void ComputeDayCount(ObservingState& s) {
  Real48 decimalHours = s.hourValue + s.minuteValue / 60_r;
  s.utDay = (decimalHours + s.timeZone) / 24_r + s.dayValue;
  Real48 y = Real48(s.year);
  Real48 m = s.monthValue;
  // 367 Y − ⌊7 (Y + ⌊(M + 9) / 12⌋) / 4⌋ + ⌊275 M / 9⌋ + utDay − 730516.5
  // − the Gregorian century correction on a year that starts in March.
  s.engine.d = 367_r * y - Int(7_r * (y + Int((m + 9_r) / 12_r)) / 4_r) + Int(275_r * m / 9_r) +
               s.utDay - 730516.5_r -
               Int(3_r * (Int((y + Int((m - 9_r) / 7_r)) / 100_r) + 1_r) / 4_r);
  s.engine.T = s.engine.d / 36525_r + 1_r;
}
