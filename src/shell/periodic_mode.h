// The periodic mode: the clock advances by the update interval, the date
// carries, the positions are computed again and the new sky is drawn on
// the hidden page and then shown, over and over, until Escape.
#pragma once

#include <cstdint>

struct ObservingState;
struct Device;

// Runs pictures until Escape; then one more sky on the page shown last,
// and viewingMode back to '1'.
void RunPeriodicUpdates(ObservingState& state, Device& device);

// Adds updateInterval (hours) to clockEntry as it stands in hh.mm form,
// takes whole days out of the clock and into dayValue, and carries at most
// one month. The day never grows past kLargestDayValue.
void AdvanceClock(ObservingState& state);

// The next month (and year after December); dayValue loses `length`, the
// number of days of the month left.
void NextMonth(ObservingState& state, int16_t length);

// The framed box at the top of the screen with the month, day, year and
// hour of the picture.
void DrawDateBox(ObservingState& state, Device& device);

// The largest day of the month the periodic mode lets the date reach: the
// largest whole number the date box shows exactly. An interval so large
// that the date would pass it leaves the day there (the clock still
// advances, the month carries as usual); the sidereal-time and ephemeris
// arithmetic stays inside its range for every such day.
constexpr double kLargestDayValue = 2147483647.0;
