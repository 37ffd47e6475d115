/*
 * Shows the Moon in the dialog box until a key is pressed, then puts the saved sky back. The disc
 * is drawn first, the outlines over it, and the sea tints last, because the fills stop at the
 * black outlines.
 */
#include "screens/moon_view.h"

#include "device/console.h"
#include "device/graph.h"
#include "screens/dialog_box.h"
#include "screens/moon_seas.h"
#include "screens/outline_file.h"
#include "screens/outline_mapping.h"
#include "sky/moon_phase_picture.h"
#include "state/observing_state.h"

void ShowMoonView(ObservingState& state, Device& device) {
  SaveSkyUnderDialogBox(state, device);
  OpenEmptyDialogBox(state, device);

  // The disc's radius is a quarter of the box's right edge coordinate (130
  // for the edge at 520), not of its width.
  const MoonPhaseParameters phase = MoonViewPhaseParameters(state);
  DrawMoonPhase(state, device, (state.dialogRight - state.dialogLeft) / 2,
                (state.dialogBottom - state.dialogTop) / 2, state.dialogRight / 4, phase.rotationA,
                phase.rotationB, phase.rotationC, phase.terminatorAngle, phase.fillSide,
                phase.fillWanted);
  DrawMoonFeatures(state, device);

  // The saved image goes back at screen coordinates, so the box's viewport must be left first.
  WholeScreenViewport(device);
  ReadKeyPress(device);
  PutImage(device, state.dialogLeft, state.dialogTop, state.dialogImage.data(), kCopyPut);
}

void DrawMoonFeatures(ObservingState& state, Device& device) {
  SetColor(device, kBlack);
  OutlineMapping mapping = MoonViewMapping(state);
  DrawOutlineFile(device, "moon.dat", mapping);
  SetFillStyle(device, kSolidFill, kLightBlue);
  // The seeds are mapped only after DrawOutlineFile, which anchors the mapping at the file's first
  // vertex.
  for (const OutlinePoint& seed : SeaSeeds(MapSeaPoints(mapping), state.phaseWord)) {
    FloodFill(device, seed.x, seed.y, kBlack);
  }
  SetColor(device, kWhite);
}
