// The title sequence of the start-up: the graphics started, the title
// screen with the Moon's face, and the wait for a key.
#pragma once

struct ObservingState;
struct Device;

// The double border and 200 random stars of the title screen.
void DrawTitleBackground(ObservingState& state, Device& device);
// The title's texts and its prompt.
void DrawTitleTexts(ObservingState& state, Device& device);
// DrawTitleTexts, the wait for any key, then "[STAR DATA NOW LOADING]".
void ShowTitle(ObservingState& state, Device& device);
// Clear the text screen, StartGraphics, DrawTitleBackground, DrawMoonFace,
// ShowTitle.
void InitialiseDisplay(ObservingState& state, Device& device);
