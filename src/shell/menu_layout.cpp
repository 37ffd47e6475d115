#include "shell/menu_layout.h"

#include "device/graph.h"
#include "state/observing_state.h"

const char* const kMenuLine1First = " 1:REMOVE MENU 2:OPTIONS 3:TIME/SOLAR DATA";
const char* const kMenuLine1Second = " 4:CONSTELLATIONS 5:PLANETS";
const char* const kMenuLine2 = " 6:SCROLL 7:MOON  9:RETURN TO DOS";
const std::string kMenuText = std::string(kMenuLine1First) + kMenuLine1Second;

void MeasureMenuText(ObservingState& state, Device& device, int margin) {
  SetTextStyle(device, kDefaultFont, kHorizontalDirection, 1);
  SetTextJustify(device, kLeftText, kTopText);
  state.menuText = kMenuText;
  state.lineHeight = static_cast<int16_t>(TextHeight(device, state.menuText) + margin);
  state.menuTextWidth = static_cast<int16_t>(TextWidth(device, state.menuText) + margin);
}

void LayoutMenuAndDialog(ObservingState& state, Device& device) {
  MeasureMenuText(state, device, 2);

  const int maxX = state.screenMaxX, maxY = state.screenMaxY;
  state.menuLeft = static_cast<int16_t>(maxX / 2 - state.menuTextWidth / 2);
  state.menuTop = static_cast<int16_t>(maxY - 4 * state.lineHeight);
  state.menuRight = static_cast<int16_t>(maxX / 2 + state.menuTextWidth / 2);
  state.menuBottom = static_cast<int16_t>(maxY - state.lineHeight);
  state.menuImage.assign(
      ImageSize(device, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom), 0);

  const Real48 heightShare = state.graphDriver == kDriverEga ? 0.85_r : 0.95_r;
  const int h = Trunc(Real48(maxY) * heightShare);
  const int w = Trunc(Real48(maxX) * 0.63_r);
  state.dialogLeft = static_cast<int16_t>(maxX / 2 - w / 2);
  state.dialogTop = static_cast<int16_t>(maxY / 2 - h / 2);
  state.dialogRight = static_cast<int16_t>(maxX / 2 + w / 2);
  state.dialogBottom = static_cast<int16_t>(maxY / 2 + h / 2);
  state.dialogImage.assign(
      ImageSize(device, state.dialogLeft, state.dialogTop, state.dialogRight, state.dialogBottom),
      0);
}
