// The title sequence of the start-up.
#include "device/console.h"
#include "shell/observing_state.h"
#include "shell/startup.h"

// Declared here until the outline-file reader's header lands.
void DrawMoonFace(ObservingState& state, Device& device);

void InitialiseDisplay(ObservingState& state, Device& device) {
  ClrScr(device);
  StartGraphics(state, device);
  DrawTitleBackground(state, device);
  DrawMoonFace(state, device);
  ShowTitle(state, device);
}
