// The sky of a picture in plain words, for those who cannot see it: the
// moment and the place the program was given, the view, day or night, the
// Sun and the Moon, every Sun, Moon and planet on the screen and the
// brightest named stars there, each with the compass point it lies toward
// and its height. Composed from the positions and the rotation the
// picture was drawn with, so every host says the same.
#pragma once

#include <string>
#include <vector>

#include "state/observing_state.h"

struct FrontSlots;

// How high a point stands: "low" below 30°, "half-way up" from 30° to
// 60°, "high" above; "below the horizon" under 0°.
std::string HeightWords(double altitude);

// "low in the east northeast": the height and the compass point of a
// place above the horizon.
std::string PlaceWords(double altitude, double azimuth);

// The name of the bright star that catalogue star `slot` is, or "" for a
// star that has no name here (one fainter than magnitude 2, or none near
// its place).
std::string BrightStarName(const ObservingState& state, int slot);

// The description of the last picture, one sentence a line (joined with
// "\n"), from the state after DrawSky and the front-side slots of its
// projection:
//   1 December 1989, 20:00, zone 0, latitude 51.48 north (Greenwich). Night.
//   Facing east, from the horizon.
//   The Sun is down.
//   The Moon is down; it is waxing, 37% lit.
//   On the screen: Jupiter, low in the east northeast.
//   Bright stars on the screen: Capella, half-way up in the northeast; ...
std::string DescribeSky(const ObservingState& state, const FrontSlots& front);

// The lines of `description` that `previous` does not have, in their
// order, joined with "\n": what a picture of the periodic mode adds to the
// one before it. Its pictures come about half a second apart, faster than
// a screen reader can say a whole description; the moment's line changes
// with every picture, the view's and the stars' only now and then.
std::string NewDescriptionLines(const std::string& description, const std::string& previous);
