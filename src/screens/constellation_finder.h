// The constellation finder: the constellations whose reference point is on
// the screen in the current view, chosen by number, and the chosen one's
// outline traced over the sky as a dotted path with its name in a label.
//
// The names and reference points come from vdome.cnm, each outline from a
// file named by the constellation's stored name (screens/
// constellation_files.h); both are read from the current directory.
#pragma once

#include <string>

#include "common/real48.h"

struct ObservingState;
struct Device;

// The point of right ascension `ra` and declination `dec` (radians) on the
// sky's sphere of radius 3, projected with the rotation of the last sky
// picture. It is visible when it lies strictly inside the screen
// (0 < x < visibleMaxX, 0 < y < visibleMaxY) and on the front side; then,
// when `plot` is set, its pixel is set to constellationColour. Returns
// whether it is visible.
bool ProjectSkyPoint(const ObservingState& state, Device& device, Real48 ra, Real48 dec, bool plot);

// The most names the finder's box shows: as many as leave the prompt and
// the line of its refusal below them inside the box's inner frame, at the
// dialog line step, and never more than the list's 21. With the 8-pixel
// font this is 14 on CGA, 16 on EGA and 21 on VGA.
int ListedNameLimit(const ObservingState& state, Device& device);

// The number an entry of one or two characters stands for: leading blanks,
// then a whole integer with an optional sign; anything else is 0.
int EntryNumber(const std::string& entry);

// The dotted trace of one outline segment (radians, start and end): one
// dot per degree of arc, rounded, from the first step after the start up
// to and including the end, along a circle of constant declination and
// then along one of constant right ascension. Right ascension goes
// straight from a1 to a2, so a segment stored from 6.2 to 0.1 goes the
// long way. A segment that changes both coordinates draws nothing.
void TraceOutlineSegment(ObservingState& state, Device& device, Real48 a1, Real48 d1, Real48 a2,
                         Real48 d2);

// One showing of the list and its selection: the box with the names, the
// number typed and checked, then for a constellation with an outline file
// its trace over the restored sky, the label and the tone, and the keys
// after it. Leaves the last key in menuChoice: Escape (27) ends the
// finder, anything else brings the list back.
void ListVisibleConstellations(ObservingState& state, Device& device);

// Menu command "4": reads vdome.cnm (a missing file stops the program with
// 2, a partial record with 100), saves the sky without the menu bar, lists
// and traces until Escape, then clears the screen and draws the whole sky
// again. Returns with Escape (27) in menuChoice.
void ShowConstellationFinder(ObservingState& state, Device& device);
