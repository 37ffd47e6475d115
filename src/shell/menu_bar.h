// The two-line menu bar over the sky and its key dispatch.
#pragma once

struct ObservingState;
struct Device;

// Clears the menu-bar rectangle, frames it and writes its two lines. The
// line height and text width become those of the bare text (the layout
// step added 2 to each); the rectangle itself stays where it was fixed.
void DrawMenuBar(ObservingState& state, Device& device);

// DrawMenuBar, one key into menuChoice, and the command of that key.
void DispatchMenuKey(ObservingState& state, Device& device);

// DispatchMenuKey until menuChoice is '2', '6' or '9'.
void RunMenu(ObservingState& state, Device& device);

// Command '1': the sky is put back over the bar, and every key but Escape
// is read and ignored.
void RemoveMenu(ObservingState& state, Device& device);
