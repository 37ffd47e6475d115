// Start-up of vdome: graphics start, colours, the title screen, the body
// tables.
#pragma once

struct ObservingState;
struct Device;

// Starts the device in the configured mode and sets the screen variables.
// A graphicsChoice other than '1', '2' or '3' starts as '3' (VGA), the mode
// every display can show; see README.
void StartGraphics(ObservingState& state, Device& device);
// The colour variables from graphDriver (EGA's set, or the other).
void SetDeviceColours(ObservingState& state);
// The double border and 200 random stars of the title screen.
void DrawTitleBackground(ObservingState& state, Device& device);
// The title's texts and its prompt.
void DrawTitleTexts(ObservingState& state, Device& device);
// DrawTitleTexts, the wait for any key, then "[STAR DATA NOW LOADING]".
void ShowTitle(ObservingState& state, Device& device);
// Clear the text screen, StartGraphics, DrawTitleBackground, DrawMoonFace,
// ShowTitle.
void InitialiseDisplay(ObservingState& state, Device& device);
