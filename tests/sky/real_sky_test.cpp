// Pictures of real scenes against positions computed here independently:
// the hour angle from the sidereal time, altitude and azimuth by the
// standard spherical formulas, and the screen point from them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "programs/scene.h"
#include "shell/compute_positions.h"
#include "sky/sky_drawing.h"
#include "sky_fixture.h"
#include "support/case_name.h"

namespace {

struct Star {
  const char* name;
  double ra;   // hours, J2000
  double dec;  // degrees
};

// Bright stars, all drawn with the largest figure so that a figure one
// pixel off is told apart.
const Star kStars[] = {
    {"Sirius", 6.7525, -16.716},    {"Canopus", 6.3992, -52.696},    {"Arcturus", 14.2610, 19.182},
    {"Vega", 18.6156, 38.784},      {"Capella", 5.2782, 45.998},     {"Rigel", 5.2423, -8.202},
    {"Procyon", 7.6550, 5.225},     {"Betelgeuse", 5.9195, 7.407},   {"Altair", 19.8464, 8.868},
    {"Aldebaran", 4.5987, 16.509},  {"Spica", 13.4199, -11.161},     {"Antares", 16.4901, -26.432},
    {"Pollux", 7.7553, 28.026},     {"Fomalhaut", 22.9608, -29.622}, {"Deneb", 20.6905, 45.280},
    {"Regulus", 10.1395, 11.967},   {"Polaris", 2.5303, 89.264},     {"Acrux", 12.4433, -63.099},
    {"Achernar", 1.6286, -57.237},  {"Alnilam", 5.6036, -1.202},     {"Castor", 7.5767, 31.888},
    {"Mirfak", 3.4054, 49.861},     {"Algol", 3.1361, 40.956},       {"Alpheratz", 0.1398, 29.090},
    {"Hamal", 2.1196, 23.462},      {"Dubhe", 11.0621, 61.751},      {"Alkaid", 13.7923, 49.313},
    {"Kochab", 14.8451, 74.156},    {"Schedar", 0.6751, 56.537},     {"Denebola", 11.8177, 14.572},
    {"Menkalinan", 5.9921, 44.947}, {"Alphard", 9.4598, -8.659},     {"Shaula", 17.5601, -37.104},
    {"Nunki", 18.9211, -26.297},    {"Rasalhague", 17.5822, 12.560}, {"Alphecca", 15.5781, 26.715},
    {"Markab", 23.0793, 15.205},    {"Diphda", 0.7265, -17.987},     {"Mira", 2.3224, -2.977},
    {"Peacock", 20.4275, -56.735},  {"Hadar", 14.0637, -60.373},     {"Avior", 8.3752, -59.510},
    {"Alnair", 22.1372, -46.961},   {"Eltanin", 17.9434, 51.489},    {"Sadr", 20.3705, 40.257},
};
constexpr int kStarCount = sizeof(kStars) / sizeof(kStars[0]);

struct SceneCase {
  const char* name;
  SkyScene scene;
};

// Greenwich mean sidereal time in hours for a Julian Day (UT).
double Gmst(double jd) {
  const double t = (jd - 2451545.0) / 36525.0;
  double deg = 280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * t * t;
  deg = std::fmod(deg, 360.0);
  if (deg < 0) deg += 360.0;
  return deg / 15.0;
}

double JulianDay(int year, int month, double day) {
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  const int a = year / 100, b = 2 - a + a / 4;
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

using Offsets = std::set<std::pair<int, int>>;

// The figure's shape for a magnitude, taken from a figure drawn alone.
Offsets FigureShape(char adapter, Real48 magnitude) {
  SkyScreen alone(adapter);
  alone.state.starCount = 100;
  PlotSkySlot(alone.state, alone.dev(), 1, 100, 100, magnitude);
  Offsets shape;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx)
      if (alone.Pixel(100 + dx, 100 + dy) > 0) shape.insert({dx, dy});
  return shape;
}

class RealSkyTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(RealSkyTest, FiguresStandWhereTheSphericalFormulasPutThem) {
  const SceneCase c = GetParam();
  SkyScreen screen(c.scene.graphicsChoice);
  ObservingState& s = screen.state;
  s.starCount = kStarCount;
  for (int i = 0; i < kStarCount; ++i) PlaceSlot(s, i + 1, kStars[i].ra, kStars[i].dec, -1.0);
  SetSceneState(s, c.scene);
  ComputePositions(s);
  DrawScene(s, screen.dev());

  const double lat = s.latitude.ToDouble();
  const double lst = s.projectionSiderealTime.ToDouble();
  // The sidereal time itself, of the zone's meridian, against the standard
  // formula for mean sidereal time (the engine's series are low precision).
  {
    const double clock = c.scene.clock.ToDouble();
    const double hours = std::trunc(clock) + (clock - std::trunc(clock)) * 100.0 / 60.0;
    const double ut = hours + c.scene.timeZone.ToDouble();
    const double jd =
        JulianDay(c.scene.year, Round(c.scene.month), c.scene.day.ToDouble()) + ut / 24;
    double expected = std::fmod(Gmst(jd) - c.scene.timeZone.ToDouble() + 48.0, 24.0);
    double diff = std::abs(lst - expected);
    diff = std::min(diff, 24.0 - diff);
    EXPECT_LT(diff, 0.02) << c.name << ": sidereal time " << lst << " expected " << expected;
  }

  const double facing = s.horizonAzimuth.ToDouble();
  const double elevation = s.viewElevation.ToDouble();
  const double aspect = double(s.aspectX) / s.aspectY;
  const int centreX = s.screenMaxX / 2;

  struct Figure {
    std::string name;
    int x, y;
    bool front, exact;
    Real48 magnitude;
    int body;  // 0 for a star
  };
  std::vector<Figure> figures;
  auto add = [&](const std::string& name, double ra, double dec, Real48 magnitude, int body) {
    double alt, az;
    EquatorialToHorizon(lat, lst, ra, dec, alt, az);
    const Expected e = FromHorizon(alt, az, facing, elevation, aspect);
    const double fx = std::abs(e.x - std::floor(e.x) - 0.5);
    const double fy = std::abs(e.y - std::floor(e.y) - 0.5);
    figures.push_back({name, centreX + int(std::lround(e.x)),
                       s.projectionCentreY + int(std::lround(e.y)), e.front, fx > 5e-3 && fy > 5e-3,
                       magnitude, body});
  };
  for (int i = 0; i < kStarCount; ++i) add(kStars[i].name, kStars[i].ra, kStars[i].dec, -1_r, 0);
  for (int k = kSun; k <= kPluto; ++k)
    add(s.bodyName[k], s.raHours[k].ToDouble(), s.decDegrees[k].ToDouble(), s.bodyMagnitude[k], k);

  // Every body is reported, in front or not.
  for (const Figure& f : figures) {
    if (f.body == 0 || !f.exact) continue;
    EXPECT_EQ(s.bodyScreenX[f.body], f.x) << c.name << " " << f.name;
    EXPECT_EQ(s.bodyScreenY[f.body], f.y) << c.name << " " << f.name;
    EXPECT_EQ(s.bodyInView[f.body], f.front ? 1 : 0) << c.name << " " << f.name;
  }

  // Each figure that stands clear of the others, of the symbols and of the
  // screen's edges is exactly its shape at the expected point: nothing in
  // the 13 × 13 pixels around it is lit but the figure.
  const int r = 15;
  int checked = 0;
  for (const Figure& f : figures) {
    if (f.body == kSun || f.body == kMoon || !f.front || !f.exact) continue;
    if (f.x < 8 || f.x > s.screenMaxX - 8 || f.y < 8 || f.y > s.screenMaxY - 8) continue;
    bool clear = true;
    for (const Figure& g : figures) {
      if (&g == &f || !g.front) continue;
      const int reach = (g.body == kSun || g.body == kMoon) ? r + 8 : 13;
      if (std::abs(g.x - f.x) < reach && std::abs(g.y - f.y) < reach) clear = false;
    }
    if (!clear) continue;
    const Offsets shape = FigureShape(c.scene.graphicsChoice, f.magnitude);
    Offsets lit;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx)
        if (screen.Pixel(f.x + dx, f.y + dy) > 0) lit.insert({dx, dy});
    EXPECT_EQ(lit, shape) << c.name << " " << f.name << " at " << f.x << "," << f.y;
    ++checked;
  }
  EXPECT_GE(checked, 4) << c.name;
  // And nothing behind the observer was drawn: every lit pixel belongs to a
  // front-side figure, a symbol or the horizon line.
  int stray = 0;
  for (int y = 0; y <= s.screenMaxY; ++y) {
    for (int x = 0; x <= s.screenMaxX; ++x) {
      if (screen.Pixel(x, y) == 0) continue;
      if (elevation == 0.0 && y == s.screenMaxY) continue;
      bool explained = false;
      for (const Figure& f : figures) {
        if (!f.front) continue;
        const int reach = (f.body == kSun || f.body == kMoon) ? r + 1 : 6;
        if (std::abs(x - f.x) <= reach && std::abs(y - f.y) <= reach) explained = true;
      }
      stray += !explained;
    }
  }
  EXPECT_EQ(stray, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RealSkyTest,
    ::testing::Values(
        SceneCase{"winter evening 34 N facing east", Scene('1', 34, 1989, 1, 15, 20.00, 8, '3', 0)},
        SceneCase{"midnight 52 N overhead", Scene('1', 52, 1989, 12, 21, 0.00, 0, '1', 90)},
        SceneCase{"summer night 40.7 N south, tilted",
                  Scene('3', 40.7, 1989, 6, 21, 22.30, 5, '2', 22.5)},
        SceneCase{"winter night 33.9 S south, 45",
                  Scene('1', -33.9, 1989, 8, 10, 21.00, -10, '2', 45)},
        SceneCase{"64 N west, 67.5 on CGA", Scene('2', 64, 1990, 3, 1, 3.15, 0, '4', 67.5)},
        SceneCase{"2000 January 1 noon at 0", Scene('1', 0, 2000, 1, 1, 12.00, 0, '2', 0)}),
    [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
