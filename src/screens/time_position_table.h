// The time and position table over the sky: the date with its Julian Day,
// the clock time with its zone and the local sidereal time, and (for a
// specific date) the right ascension and declination of the ten bodies
// with the Moon's phase.
#pragma once

struct ObservingState;
struct Device;

// Takes the menu bar off, keeps the sky under the dialog box in
// dialogImage and writes the table in the dialog box, in the 8×8 font,
// one character per 8-pixel column. The parts of the moment (hourOfDay,
// minuteValue, dayOfMonth among them) are set afresh from clockEntry and
// dayValue, whatever the questions left in them. Waits until Escape (every
// key read goes into menuChoice; a function or cursor key counts as one
// key) and returns with the whole screen as viewport and the table still
// showing: the caller puts dialogImage back.
void ShowTimeAndPositionTable(ObservingState& state, Device& device);
