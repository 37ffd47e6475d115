// Time scales: the entered local date, clock and zone turned into the
// Julian Day, the local sidereal time and the day count of the series.
#pragma once

#include "state/observing_state.h"

// Inputs: calendarYear, month, dayValue, clockEntry (hh.mm), timeZone
// (hours west of Greenwich). Writes year (:= calendarYear), the UT date
// (utHours, utDayOfMonth, utMonth, utYear, dayOfYear), julianDay,
// julianDayAt0h (days), localSiderealTime and viewSiderealTime (hours,
// 0 .. 24, of the zone's meridian: Greenwich sidereal time − timeZone).
void ComputeSiderealTime(ObservingState& state);

// First step of the ephemeris. Inputs: year, monthValue, dayValue,
// hourValue, minuteValue, timeZone. Writes utDay (day of the month plus
// the UT fraction, no calendar carry), d (days from J2000.0, UT) and T
// (Julian centuries from 1900.0). hourValue and minuteValue are only read.
void ComputeDayCount(ObservingState& state);
