#pragma once

struct ObservingState;
struct Device;

// The first menu line, used to measure the menu bar.
extern const char* const kMenuText;

// Fixes lineHeight, menuTextWidth, the menu-bar and dialog rectangles and
// sizes menuImage and dialogImage. Leaves the text style at the built-in
// font, size 1, justified left and top.
void LayoutMenuAndDialog(ObservingState& state, Device& device);
// All nine change flags to 0.
void ClearChangeFlags(ObservingState& state);
