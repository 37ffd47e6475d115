// The moment of the sky as the date, time and zone questions leave it:
// the values as typed and the parts of them that the screens name.
#pragma once

#include <cstdint>

#include "common/real48.h"
#include "state/observing_state.h"

// From month, dayValue and clockEntry (hh.mm) the parts: monthName,
// dayOfMonth (the whole day), hourValue (Int of the clock), hourOfDay (its
// whole hours) and minuteValue, the two digits after the point of hh.mm
// read as minutes ((clockEntry - Int(clockEntry)) × 100: 20.75 gives 75).
void SetMomentParts(ObservingState& state);

// A moment entered whole, as the questions enter each answer: year and
// calendarYear; monthValue as typed and month rounded from it; utDay and
// dayValue as typed (a fraction of the day is kept); clockEntry and
// clockEntryCopy (hh.mm); timeZone (hours west of Greenwich); then
// SetMomentParts.
void EnterMoment(ObservingState& state, int16_t year, Real48 month, Real48 day, Real48 clock,
                 Real48 zone);
