// Inside the rasteriser: the checks and pixel writes every drawing
// operation shares. Only files in device/ include this.
//
// Coordinates here are absolute page pixels unless a name says otherwise;
// the clip rectangle is the viewport (clipping on) or the screen (off),
// already intersected with the screen, so a pixel inside it is always
// inside the page.
#pragma once

#include <cstdint>
#include <string>

#include "device/device_internal.h"

// Throws ProgramStop{kExitBgiError} after the message on standard error
// when the device has not been started.
[[noreturn]] void StopNotStarted();
inline void RequireStarted(const Device& device) {
  if (!device.started) StopNotStarted();
}

// The colour a drawing argument stands for in the current mode: in the
// two-colour mode every non-zero colour is 1, so nothing drawn vanishes.
inline int MapColour(const Device& device, int colour) {
  if (device.maxColour == 1) return colour != 0 ? 1 : 0;
  return colour & 15;
}

// Recomputes the clip rectangle from the viewport (after InitGraph and
// SetViewPort).
void UpdateClip(Device& device);

inline uint8_t* ActivePixels(Device& device) {
  return device.pages[device.activePage].data();
}

// Drawing onto the page that is shown must be presented at the next wait.
inline void MarkDrawn(Device& device) {
  if (device.activePage == device.visualPage) device.visualDirty = true;
}

inline bool InClip(const Device& device, int x, int y) {
  return x >= device.clipX1 && x <= device.clipX2 && y >= device.clipY1 && y <= device.clipY2;
}

// One pixel at absolute (x, y), clipped; colour already mapped.
inline void PlotClipped(Device& device, int x, int y, int colour) {
  if (InClip(device, x, y))
    ActivePixels(device)[static_cast<size_t>(y) * device.width + x] = static_cast<uint8_t>(colour);
}

// A line between absolute points, clipped; `pattern` is the 16-pixel line
// pattern, most significant bit first, restarting at (x1, y1).
void DrawLineAbsolute(Device& device, int x1, int y1, int x2, int y2, int colour, unsigned pattern);

// The 8×8 font at absolute (x, y) (top left of the first cell), each font
// pixel `size` × `size`, clipped; with `background` >= 0 the cell's other
// pixels are set to it. A cell at size 1 that the clip rectangle holds
// whole is written row by row, eight pixels at once: each of its pixels
// lies in the clip, so the plain routine would set every one of them, the
// font's set bits to `colour` and the others to `background` or left as
// they are, which is what the row's masks merge.
void DrawBitmapText(Device& device, int x, int y, const std::string& text, int size, int colour,
                    int background);
// The same one font pixel at a time, each clipped on its own: the routine
// every cell the quick way leaves takes, and the reference it is tested
// against.
void DrawBitmapTextPlainly(Device& device, int x, int y, const std::string& text, int size,
                           int colour, int background);

// FloodFill one pixel at a time (device/flood_fill.cpp): the fill of a
// machine whose words do not hold bytes low first, and the reference the
// quick fills are tested against. x and y are viewport coordinates.
void FloodFillPlainly(Device& device, int x, int y, int border);
// The quick fill with its eight pixels tested by the words' arithmetic
// alone: FloodFill where the processor has no SSE2 (the browser); the
// tests compare it, and FloodFill, with the plain fill.
void FloodFillByWords(Device& device, int x, int y, int border);
