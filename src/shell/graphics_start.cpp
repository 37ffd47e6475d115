/*
 * Chooses driver and mode from the configured card, starts the graphics and records the screen's
 * measurements, scales and colours in the state for later drawing.
 */
#include "shell/graphics_start.h"

#include "device/graph.h"
#include "state/observing_state.h"

// Reads graphDriver, so it must run after the driver has been chosen.
void SetDeviceColours(ObservingState& state) {
  const bool ega = state.graphDriver == kDriverEga;
  state.frameColour = ega ? kYellow : kWhite;
  state.sunColour = ega ? kYellow : kWhite;
  state.moonColour = kWhite;
  state.daySkyColour = ega ? kLightBlue : kBlack;
  state.constellationColour = ega ? kYellow : kWhite;
}

void StartGraphics(ObservingState& state, Device& device) {
  switch (state.graphicsChoice) {
    case '1':
      state.graphDriver = kDriverEga, state.graphMode = 1;
      break;
    case '2':
      state.graphDriver = kDriverCga, state.graphMode = 4;
      break;
    case '3':
      state.graphDriver = kDriverVga, state.graphMode = 1;
      break;
    default:
      // An unknown card: start as VGA, which the window shows on any display
      // (the device cannot detect hardware of its own).
      state.graphDriver = kDriverVga, state.graphMode = 1;
      break;
  }
  // The aspect ratio and screen limits read below belong to the started mode, so this call has to
  // come before them.
  InitGraph(device, state.graphDriver, state.graphMode, "");
  int xasp = 0, yasp = 0;
  GetAspectRatio(device, xasp, yasp);
  state.aspectX = static_cast<int16_t>(xasp);
  state.aspectY = static_cast<int16_t>(yasp);
  state.screenMaxX = static_cast<int16_t>(GetMaxX(device));
  state.screenMaxY = static_cast<int16_t>(GetMaxY(device));
  // Heights are relative to 350 lines: a screenMaxY of 199 gives 199/350, about 0.57, while EGA is
  // fixed at 1.
  state.verticalScale = state.graphDriver != kDriverEga ? Real48(state.screenMaxY) / 350_r : 1_r;
  state.visibleMaxX = state.screenMaxX;
  state.visibleMaxY = state.screenMaxY;
  state.projectionScale1 = state.projectionScale2 = state.projectionScale3 = 200;
  SetDeviceColours(state);
  SetColor(device, kWhite);
  state.starColour = kWhite;
}
