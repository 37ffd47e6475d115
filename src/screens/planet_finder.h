// The planet finder: the Sun, the Moon and the planets that the last sky
// picture put on the screen, pointed out one after the other by a circle
// on the sky and the name in the menu bar's place.
#pragma once

struct ObservingState;
struct Device;

// One pass takes the bodies in body order (Sun, Moon, Mercury … Pluto) and
// shows each that lies strictly inside the screen and on the front side
// (bodyScreenX, bodyScreenY, bodyInView of the last projection): a circle
// of radius Trunc((screenMaxX div 2) × 0.075) around it and its name, one
// key; then "HIT ANY KEY FOR ANOTHER OBJECT ", one key. After the pass a
// key repeats it, Escape ends the finder. With no body in view a message
// stays until Escape. Marks and texts are taken off by putting back the
// saved pixels; the sky is never drawn again. A function or cursor key
// counts as one key. Returns with the whole screen as viewport, the sky
// in the menu bar's rectangle and the drawing colour 15.
void ShowPlanetFinder(ObservingState& state, Device& device);
