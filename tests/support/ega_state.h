// The EGA screen's state as the start-up leaves it for the screens that
// draw into the dialog box: 640 × 350 pixels, no vertical squeeze, and the
// dialog rectangle that the layout fixes there. Header only, for the tests,
// the benchmarks and the fuzz targets alike.
#pragma once

#include "device/graph.h"
#include "state/observing_state.h"

// The dialog box of a 640 × 350 screen (EGA and VGA), in screen pixels.
struct DialogRectangle {
  int16_t left, top, right, bottom;
};
inline constexpr DialogRectangle kEgaDialog{118, 26, 520, 322};

inline ObservingState EgaDialogState() {
  ObservingState state;
  state.graphDriver = kDriverEga;
  state.screenMaxX = 639;
  state.screenMaxY = 349;
  state.verticalScale = 1_r;
  state.dialogLeft = kEgaDialog.left;
  state.dialogTop = kEgaDialog.top;
  state.dialogRight = kEgaDialog.right;
  state.dialogBottom = kEgaDialog.bottom;
  return state;
}
