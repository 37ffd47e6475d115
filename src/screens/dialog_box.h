// The dialog box in which every question is asked and the information
// screens show their text, and the flash that refuses a typed answer.
#pragma once

#include <string>

struct ObservingState;
struct Device;

// Clears and frames the dialog box and makes it the viewport (clipping
// on, coordinates relative to its top-left corner).
void OpenEmptyDialogBox(ObservingState& state, Device& device);

// Before a screen opens the box over the sky: the menu bar taken off (the
// sky saved under it put back) and the sky under the box saved into
// dialogImage, which the menu puts back when the screen ends.
void SaveSkyUnderDialogBox(ObservingState& state, Device& device);

// OpenEmptyDialogBox, then lineSpacing, textX and textY (line 1) set for
// the dialog's lines and the current position moved there.
void OpenDialogBox(ObservingState& state, Device& device);

// The boxes over the sky (the dialog box, the periodic mode's date box)
// have a double frame: the box's rectangle and a second one
// kFrameLineInset pixels inside it. What the box shows lies inside both
// lines, from kFrameInsideInset pixels in.
constexpr int kFrameLineInset = 5;
constexpr int kFrameInsideInset = kFrameLineInset + 1;

// The double frame of the dialog box, in frameColour, in screen coordinates.
void DrawDialogFrame(ObservingState& state, Device& device);

// The distance in pixels between two lines of a dialog:
// Trunc(lineHeight × lineSpacing).
int DialogLineStep(const ObservingState& state);

// The inside of the dialog's double frame, kFrameInsideInset pixels in
// from the box, made the viewport (clipping on) and cleared.
void OpenInnerDialogViewport(ObservingState& state, Device& device);

// The flash after a rejected answer: "Incorrect Parameters.  Try Again." at
// (textX, row) in colour 15, erased after 100 ms by writing it again in
// colour 0, and the rejected text written in colour 0 at its echo position
// (echoX, echoY), which erases the echo. Leaves the colour at 15.
void FlashInputError(ObservingState& state, Device& device, int row, int echoX, int echoY,
                     const std::string& rejectedText);
