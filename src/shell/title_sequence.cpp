// The title sequence of the start-up.
#include "device/console.h"
#include "screens/outline_file.h"
#include "shell/observing_state.h"
#include "shell/startup.h"

void InitialiseDisplay(ObservingState& state, Device& device) {
  ClrScr(device);
  StartGraphics(state, device);
  DrawTitleBackground(state, device);
  DrawMoonFace(state, device);
  ShowTitle(state, device);
}
