#include "shell/menu_bar.h"

#include <cstdint>

#include "common/real48.h"
#include "device/console.h"
#include "device/graph.h"
#include "screens/constellation_finder.h"
#include "screens/moon_view.h"
#include "screens/planet_finder.h"
#include "screens/time_position_table.h"
#include "shell/change_parameters.h"
#include "shell/menu_layout.h"
#include "shell/screen_titles.h"
#include "sky/scrolling.h"
#include "state/observing_state.h"

void DrawMenuBar(ObservingState& state, Device& device) {
  MeasureMenuText(state, device, 0);

  SetViewPort(device, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom, kClipOn);
  ClearViewPort(device);
  WholeScreenViewport(device);

  SetColor(device, state.frameColour);
  Rectangle(device, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom);
  SetColor(device, kWhite);

  const int x = state.menuLeft + Trunc(Real48(state.menuTextWidth) * 0.001_r);
  MoveTo(device, x, state.menuTop + 1 + Trunc(Real48(state.lineHeight) * 0.5_r));
  OutText(device, kMenuLine1First);
  OutText(device, kMenuLine1Second);
  MoveTo(device, x, state.menuTop + 1 + Trunc(Real48(state.lineHeight) * 1.7_r));
  OutText(device, kMenuLine2);
}

void DispatchMenuKey(ObservingState& state, Device& device) {
  DrawMenuBar(state, device);
  ShowScreenInTitle(device, ScreenIndex("menu"));
  state.menuChoice = static_cast<char>(ReadKey(device));
  // The window's title names the screen the key opens, and its way out.
  ShowScreenInTitle(device, ScreenOfMenuKey(state.menuChoice));
  // Each test reads menuChoice as the commands before it left it. A command
  // leaves its own key, Escape, or (scrolling) '0', never a later key.
  if (state.menuChoice == '1') RemoveMenu(state, device);
  if (state.menuChoice == '2') ChangeParameters(state, device);
  if (state.menuChoice == '3') {
    ShowTimeAndPositionTable(state, device);
    PutImage(device, state.dialogLeft, state.dialogTop, state.dialogImage.data(), kCopyPut);
  }
  if (state.menuChoice == '4') ShowConstellationFinder(state, device);
  if (state.menuChoice == '5') ShowPlanetFinder(state, device);
  if (state.menuChoice == '6') ScrollSky(state, device);
  if (state.menuChoice == '7') ShowMoonView(state, device);
  // Any key that is no command only brings the bar back.
}

void RunMenu(ObservingState& state, Device& device) {
  do {
    DispatchMenuKey(state, device);
  } while (state.menuChoice != '2' && state.menuChoice != '6' && state.menuChoice != '9');
}

void RemoveMenu(ObservingState& state, Device& device) {
  PutImage(device, state.menuLeft, state.menuTop, state.menuImage.data(), kCopyPut);
  do {
    state.menuChoice = static_cast<char>(ReadKey(device));
  } while (state.menuChoice != kKeyEscape);
}
