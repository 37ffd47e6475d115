// The seas of the Moon view: the points from which they are tinted, and
// which of them a phase of the Moon tints.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "screens/outline_mapping.h"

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
