// Outline files: moon.dat (the Moon view's features) and mface.dat (the
// Moon face of the title screen).
//
// A text file of one value per line, each line read into at most 80
// characters (the rest of a longer line is skipped):
//   line 1, 2   x and y of the first vertex
//   then        either a line of exactly one blank (a pen lift), or two
//               lines, x and y of the next vertex
// Each vertex is joined to the one before by a line, except the first
// after a pen lift, which starts a new polyline; pen lifts in a row act as
// one. A value is a signed 16-bit decimal integer after optional leading
// blanks; a line holding anything else (trailing blanks included, an empty
// line too) reads as 0. File coordinates are pixels of a 640 × 350 layout.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/real48.h"
#include "shell/observing_state.h"

struct Device;

constexpr int kOutlineLineLength = 80;

// How file coordinates become screen coordinates.
//
// Moon view: with s = (dialogRight - dialogLeft) / screenMaxX, v =
// verticalScale, halfW, halfH half the dialog's width and height, and (a, b)
// the first vertex of the file:
//   offsetX = trunc(a × 0.075 × s + a × s), offsetY = trunc(b × v × s - 0.1 × v × b × s)
//   x = halfW + trunc(X × s) - offsetX,      y = halfH + trunc(Y × v × s) - offsetY
// so that the file point (1.075 a, 0.9 b) falls on the centre of the
// dialog viewport, where the Moon's disc is drawn. The offsets are fixed
// when the first vertex is read (`anchored`).
//
// Moon face: with ox = trunc(screenMaxX × 0.24), oy = trunc(screenMaxY × 0.4 × v),
// hx = screenMaxX div 2, hy = screenMaxY div 2:
//   x = ox + trunc((X - hx) × 0.4),           y = oy + trunc((Y - hy) × 0.4 × v)
enum class OutlineMappingKind { kMoonView, kMoonFace };

struct OutlineMapping {
  OutlineMappingKind kind = OutlineMappingKind::kMoonView;
  Real48 scale;          // s (Moon view)
  Real48 verticalScale;  // v
  int halfW = 0, halfH = 0;
  bool anchored = false;
  int offsetX = 0, offsetY = 0;
  int ox = 0, oy = 0, hx = 0, hy = 0;  // Moon face
};

OutlineMapping MoonViewMapping(const ObservingState& state);
OutlineMapping MoonFaceMapping(const ObservingState& state);
// Fixes the Moon view's offsets from the reference point (a, b); nothing
// for the face mapping.
void AnchorOutlineMapping(OutlineMapping& mapping, int a, int b);
void MapOutlinePoint(const OutlineMapping& mapping, int fileX, int fileY, int& x, int& y);

// The value of one line: leading blanks, then an optional sign and digits
// within -32768 … 32767 and nothing else; 0 for anything else.
int16_t OutlineLineValue(const std::string& line);

// Opens the outline file, anchors `mapping` at its first vertex, draws its
// polylines in the current colour through the mapping, and closes it.
// A line of x with no y line after it, at the very end of the file, draws
// nothing. Stops the program (ProgramStop) with 2 when the file is missing
// or cannot be read, before anything is drawn.
void DrawOutlineFile(Device& device, const std::string& fileName, OutlineMapping& mapping);

// The title screen's Moon face: mface.dat through the face mapping, in the
// current colour and viewport (the whole screen).
void DrawMoonFace(ObservingState& state, Device& device);

// --- The Moon view's sea tints ---------------------------------------------------

// The seed points of the seas, file coordinates, P1 … P6 (element 0 unused).
struct OutlinePoint {
  int x = 0, y = 0;
};
constexpr std::array<OutlinePoint, 7> kSeaPoints = {
    {{0, 0}, {152, 139}, {518, 174}, {518, 129}, {489, 129}, {383, 159}, {327, 247}}};

// P1 … P6 through the (anchored) Moon view mapping.
std::array<OutlinePoint, 7> MapSeaPoints(const OutlineMapping& mapping);

// The points flood-filled for a phase word, in fill order, from the mapped
// sea points: "Waxing" A, B, C, D; "Full" A, B (A = P2 15 pixels left,
// B = P3 5 left, C = P5 10 left, D = P6 10 left); "Waning" A = P1 5 right,
// B = P4 5 right; "New" (or anything else) none.
std::vector<OutlinePoint> SeaSeeds(const std::array<OutlinePoint, 7>& seaPoints,
                                   const std::string& phaseWord);
