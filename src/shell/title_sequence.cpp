#include "shell/title_sequence.h"

#include "device/console.h"
#include "device/graph.h"
#include "screens/moon_face.h"
#include "shell/graphics_start.h"
#include "shell/screen_titles.h"
#include "state/observing_state.h"

void DrawTitleBackground(ObservingState& state, Device& device) {
  SetColor(device, kLightBlue);
  Rectangle(device, 0, 0, GetMaxX(device), GetMaxY(device));
  Rectangle(device, 3, 3, GetMaxX(device) - 3, GetMaxY(device) - 3);
  SetColor(device, kWhite);
  for (int i = 0; i < 200; ++i) {
    const int x = RandomInt(device, state.screenMaxX);
    const int y = RandomInt(device, state.screenMaxY);
    PutPixel(device, x, y, kWhite);
  }
}

void DrawTitleTexts(ObservingState& state, Device& device) {
  const bool ega = state.graphDriver == kDriverEga;
  const int cx = state.screenMaxX / 2;
  const int ty = Trunc(Real48(GetMaxY(device)) * 0.4_r);
  const int promptY = Trunc(Real48(state.screenMaxY) * 0.9_r);

  SetTextJustify(device, kCentreText, kCentreText);
  SetColor(device, ega ? kLightRed : GetMaxColor(device));
  SetTextStyle(device, kTriplexFont, kHorizontalDirection, 4);
  OutTextXY(device, cx, ty, "Vesper Dome");
  SetTextStyle(device, kSmallFont, kHorizontalDirection, 4);
  SetColor(device, kWhite);
  OutTextXY(device, cx, ty + 30, "a planetarium program by");
  SetTextStyle(device, kSmallFont, kHorizontalDirection, 6);
  OutTextXY(device, cx, ty + 50, "the Vesper Dome developers");
  SetTextStyle(device, kSmallFont, kHorizontalDirection, 4);
  OutTextXY(device, cx, ty + 70, "Version 2.0");
  SetTextStyle(device, kSmallFont, kHorizontalDirection, 5);
  if (ega) SetColor(device, kLightRed);
  OutTextXY(device, cx, promptY, "[PRESS ANY KEY TO CONTINUE]");
}

void ShowTitle(ObservingState& state, Device& device) {
  const bool ega = state.graphDriver == kDriverEga;
  const int cx = state.screenMaxX / 2;
  const int promptY = Trunc(Real48(state.screenMaxY) * 0.9_r);
  DrawTitleTexts(state, device);

  // Any key ends the title and is discarded, an extended key with its scan
  // code (which would otherwise answer the first question).
  ShowScreenInTitle(device, ScreenIndex("title"));
  ReadKeyPress(device);

  const Real48 maxX(state.screenMaxX), maxY(state.screenMaxY);
  SetViewPort(device, cx - Trunc(maxX * 0.3_r), Trunc(maxY * 0.9_r - maxY * 0.05_r),
              cx + Trunc(maxX * 0.3_r), Trunc(maxY * 0.9_r + maxY * 0.05_r), kClipOn);
  ClearViewPort(device);
  WholeScreenViewport(device);
  if (ega) SetColor(device, kYellow);
  OutTextXY(device, cx, promptY, "[STAR DATA NOW LOADING]");
}

void InitialiseDisplay(ObservingState& state, Device& device) {
  ClrScr(device);
  StartGraphics(state, device);
  DrawTitleBackground(state, device);
  DrawMoonFace(state, device);
  ShowTitle(state, device);
}
