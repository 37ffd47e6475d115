/*
 * Maps the fixed sea points into the view and picks the flood-fill seeds for a phase word.
 */
#include "screens/moon_seas.h"

std::array<OutlinePoint, 7> MapSeaPoints(const OutlineMapping& mapping) {
  std::array<OutlinePoint, 7> mapped{};
  for (int k = 1; k <= 6; ++k) {
    MapOutlinePoint(mapping, kSeaPoints[k].x, kSeaPoints[k].y, mapped[k].x, mapped[k].y);
  }
  return mapped;
}

std::vector<OutlinePoint> SeaSeeds(const std::array<OutlinePoint, 7>& p,
                                   const std::string& phaseWord) {
  // Shifts are added after mapping, so they are view pixels at any scale: a mapped x of 300 moved
  // by -15 gives 285.
  auto moved = [](OutlinePoint point, int dx) { return OutlinePoint{point.x + dx, point.y}; };
  if (phaseWord == "Waxing") {
    return {moved(p[2], -15), moved(p[3], -5), moved(p[5], -10), moved(p[6], -10)};
  }
  if (phaseWord == "Full") return {moved(p[2], -15), moved(p[3], -5)};
  if (phaseWord == "Waning") return {moved(p[1], 5), moved(p[4], 5)};
  return {};
}
