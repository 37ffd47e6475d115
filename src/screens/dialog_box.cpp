/*
 * Puts up the framed box over the sky that screens write their questions and text in. A screen
 * saves the sky beneath first, then opens the box, which leaves the viewport on it, so later
 * coordinates count from its top-left corner. The line metrics set on opening live in the shared
 * state and serve both the line step and the refusal flash.
 */
#include "screens/dialog_box.h"

#include "common/real48.h"
#include "device/console.h"
#include "device/graph.h"
#include "state/observing_state.h"

namespace {

const char* const kIncorrectParameters = "Incorrect Parameters.  Try Again.";

}  // namespace

void SaveSkyUnderDialogBox(ObservingState& state, Device& device) {
  // The bar goes first, or its pixels would be saved as sky wherever it overlaps the box.
  PutImage(device, state.menuLeft, state.menuTop, state.menuImage.data(), kCopyPut);
  GetImage(device, state.dialogLeft, state.dialogTop, state.dialogRight, state.dialogBottom,
           state.dialogImage.data());
}

void OpenEmptyDialogBox(ObservingState& state, Device& device) {
  SetViewPort(device, state.dialogLeft, state.dialogTop, state.dialogRight, state.dialogBottom,
              kClipOn);
  ClearViewPort(device);
  // The frame is drawn in screen coordinates; within the box's viewport it would be shifted and
  // clipped.
  WholeScreenViewport(device);
  DrawDialogFrame(state, device);
  SetViewPort(device, state.dialogLeft, state.dialogTop, state.dialogRight, state.dialogBottom,
              kClipOn);
}

void OpenDialogBox(ObservingState& state, Device& device) {
  OpenEmptyDialogBox(state, device);
  // The EGA screen spaces its dialog lines wider than CGA and VGA.
  state.lineSpacing = state.graphDriver == kDriverEga ? 1.7_r : 1.2_r;
  state.textX = static_cast<int16_t>(2 * state.lineHeight);
  // Needs the lineSpacing set just above, since the step is computed from it.
  state.textY = static_cast<int16_t>(DialogLineStep(state));
  SetTextJustify(device, kLeftText, kTopText);
  MoveTo(device, state.textX, state.textY);
}

void DrawDialogFrame(ObservingState& state, Device& device) {
  SetColor(device, state.frameColour);
  Rectangle(device, state.dialogLeft, state.dialogTop, state.dialogRight, state.dialogBottom);
  Rectangle(device, state.dialogLeft + kFrameLineInset, state.dialogTop + kFrameLineInset,
            state.dialogRight - kFrameLineInset, state.dialogBottom - kFrameLineInset);
  SetColor(device, kWhite);
}

int DialogLineStep(const ObservingState& state) {
  // The fraction is dropped: a lineHeight of 8 gives 9 at spacing 1.2 and 13 at 1.7.
  return Trunc(Real48(state.lineHeight) * state.lineSpacing);
}

void OpenInnerDialogViewport(ObservingState& state, Device& device) {
  WholeScreenViewport(device);
  SetViewPort(device, state.dialogLeft + kFrameInsideInset, state.dialogTop + kFrameInsideInset,
              state.dialogRight - kFrameInsideInset, state.dialogBottom - kFrameInsideInset,
              kClipOn);
  ClearViewPort(device);
}

void FlashInputError(ObservingState& state, Device& device, int row, int echoX, int echoY,
                     const std::string& rejectedText) {
  MoveTo(device, state.textX, row);
  SetColor(device, kWhite);
  OutText(device, kIncorrectParameters);
  SetColor(device, kBlack);
  Delay(device, 100);
  // Writing the text moved the current position, so it is set back to cover the same pixels.
  MoveTo(device, state.textX, row);
  OutText(device, kIncorrectParameters);
  MoveTo(device, echoX, echoY);
  OutText(device, rejectedText);
  SetColor(device, kWhite);
}
