#include "sky/compass.h"

#include <cmath>

namespace {

// The sixteen points by the whole facing angle of horizonAzimuth, which
// scrolling keeps in -315 < angle <= 45 and the facing question sets to
// 90, -90, -180 or 0.
struct CompassPoint {
  int wholeAngle;
  const char* name;
};
const CompassPoint kCompassPoints[] = {
    {90, "north"},
    {-270, "north"},
    {-247, "north northeast"},
    {-225, "northeast"},
    {-202, "east northeast"},
    {-180, "east"},
    {-157, "east southeast"},
    {-135, "southeast"},
    {-112, "south southeast"},
    {-90, "south"},
    {-67, "south southwest"},
    {-45, "southwest"},
    {-22, "west southwest"},
    {0, "west"},
    {22, "west northwest"},
    {45, "northwest"},
    {-292, "north northwest"},
};

}  // namespace

std::string CompassName(Real48 horizonAzimuth) {
  const int whole = Trunc(horizonAzimuth);
  for (const CompassPoint& point : kCompassPoints) {
    if (point.wholeAngle == whole) return point.name;
  }
  return "";
}

std::string CompassPointOf(double azimuth) {
  constexpr double kPointDegrees = 22.5;
  constexpr int kPoints = 16;
  int point = static_cast<int>(std::lround(azimuth / kPointDegrees)) % kPoints;
  if (point < 0) point += kPoints;
  // The facing angle that looks toward that point, in the range the
  // scrolling keeps it in.
  double facing = point * kPointDegrees + 90.0;
  while (facing > 45.0) facing -= 360.0;
  return CompassName(Real48(facing));
}
