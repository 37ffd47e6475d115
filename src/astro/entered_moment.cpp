#include "astro/entered_moment.h"

#include "astro/calendar.h"

void SetMomentParts(ObservingState& s) {
  s.monthName = MonthName(s.month);
  s.dayOfMonth = static_cast<int16_t>(Trunc(s.dayValue));
  s.hourValue = Int(s.clockEntry);
  s.hourOfDay = static_cast<int16_t>(Trunc(s.hourValue));
  s.minuteValue = (s.clockEntry - Int(s.clockEntry)) * 100_r;
}

void EnterMoment(ObservingState& s, int16_t year, Real48 month, Real48 day, Real48 clock,
                 Real48 zone) {
  s.year = year;
  s.calendarYear = year;
  s.monthValue = month;
  s.month = static_cast<int16_t>(Round(month));
  s.utDay = day;
  s.dayValue = day;
  s.clockEntry = clock;
  s.clockEntryCopy = clock;
  s.timeZone = zone;
  SetMomentParts(s);
}
