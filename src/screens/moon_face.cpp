/*
 * Draws mface.dat through the face mapping, which the outline reader anchors while drawing.
 */
#include "screens/moon_face.h"

#include "screens/outline_file.h"
#include "screens/outline_mapping.h"

void DrawMoonFace(ObservingState& state, Device& device) {
  OutlineMapping mapping = MoonFaceMapping(state);
  DrawOutlineFile(device, "mface.dat", mapping);
}
