// The Moon view: a large picture of the Moon in the dialog box over the
// sky, at its phase, turned to the position angle of its bright limb, with
// the outlines of its seas and some of them tinted light blue.
#pragma once

struct ObservingState;
struct Device;

// Takes the menu bar off, keeps the sky under the dialog box in
// dialogImage, frames the box and draws the phase disc (centre at the
// middle of the box, radius dialogRight div 4) and DrawMoonFeatures over
// it; waits for one key (a function or cursor key counts as one) and puts
// the sky back. Returns with the whole screen as viewport. moon.dat is read
// afresh each time; when it cannot be read the program stops with 2 after
// the disc is drawn.
void ShowMoonView(ObservingState& state, Device& device);

// Into the dialog viewport: the outlines of moon.dat in colour 0, which
// show as dark lines on the lit part and vanish on the dark part, then the
// seas flood-filled light blue from the seeds of phaseWord ("Waxing" four,
// "Full" and "Waning" two, "New" none), each fill bounded by colour 0; a
// seed on the dark part fills nothing. Leaves the drawing colour at 15.
void DrawMoonFeatures(ObservingState& state, Device& device);
