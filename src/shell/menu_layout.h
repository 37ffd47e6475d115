#pragma once

#include <string>

struct ObservingState;
struct Device;

// The two lines of the menu bar. The first is written in two pieces, the
// second continuing where the first ended; the whole first line, kMenuText,
// measures the bar.
extern const char* const kMenuLine1First;
extern const char* const kMenuLine1Second;
extern const char* const kMenuLine2;
extern const std::string kMenuText;

// The menu bar's text style (the built-in font, size 1, justified left and
// top), menuText := kMenuText, and lineHeight and menuTextWidth its height
// and width in pixels with `margin` added to each.
void MeasureMenuText(ObservingState& state, Device& device, int margin);

// Fixes lineHeight, menuTextWidth, the menu-bar and dialog rectangles and
// sizes menuImage and dialogImage. Leaves the text style at the built-in
// font, size 1, justified left and top.
void LayoutMenuAndDialog(ObservingState& state, Device& device);
