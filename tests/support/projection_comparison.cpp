#include "support/projection_comparison.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

#include "astro/body_tables.h"
#include "device/device.h"
#include "hosts/hosts.h"
#include "programs/scene.h"
#include "shell/compute_positions.h"
#include "shell/graphics_start.h"
#include "sky/projection.h"
#include "sky/quick_projection.h"
#include "sky/star_catalogue.h"

namespace {

// How far from a half pixel, and from a depth of 0, the aimed points are
// placed: a few times the bound of the quick path (about 1e-8 pixel), so
// that some are decided by it and some are left to the exact path.
constexpr double kAimedPixelSpread = 4e-8;
constexpr double kAimedDepthSpread = 1e-7;

struct Screen {
  DevicePtr device;
  ObservingState state;
};

std::vector<Screen> Screens() {
  std::vector<Screen> screens;
  for (char adapter : {'1', '2', '3'}) {
    Screen s;
    s.device = CreateHeadlessDevice("", std::filesystem::temp_directory_path().string());
    s.state.graphicsChoice = adapter;
    StartGraphics(s.state, *s.device);
    FillBodyTables(s.state);
    LoadStarCatalogue(s.state);
    screens.push_back(std::move(s));
  }
  return screens;
}

// A view as the program can show it: a date of the dialogs' range, one of
// the sixteen facings of scrolling and one of the five elevations; now and
// then an elevation and facing of any value, which the quick path takes as
// well.
SkyScene RandomScene(std::mt19937_64& random, Real48& facing) {
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto whole = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  SkyScene scene;
  scene.latitude = Real48(uniform(-90, 90));
  scene.year = static_cast<int16_t>(whole(1600, 2400));
  scene.month = Real48(whole(1, 12));
  scene.day = Real48(whole(1, 28) + (whole(0, 3) == 0 ? uniform(0, 1) : 0.0));
  scene.clock = Real48(whole(0, 23) + whole(0, 59) / 100.0);
  scene.timeZone = Real48(whole(-12, 12));
  scene.horizonChoice = static_cast<char>('1' + whole(0, 3));
  static const double kElevations[] = {0, 22.5, 45, 67.5, 90};
  const bool odd = whole(0, 15) == 0;
  scene.elevation = odd ? Real48(uniform(-90, 90)) : Real48(kElevations[whole(0, 4)]);
  facing = odd ? Real48(uniform(-400, 400)) : Real48(90 - 22.5 * whole(0, 15));
  return scene;
}

struct Aimed {
  Real48 x0, y0, z0;
};

// A point whose pixel, or whose depth, lies within the spreads of a
// half-integer or of 0, found by running the projection backwards in
// doubles from the screen to the sphere.
Aimed AimPoint(std::mt19937_64& random, const QuickProjection& q) {
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto halfPixel = [&] {
    return std::floor(uniform(-700, 700)) + 0.5 + uniform(-1, 1) * kAimedPixelSpread;
  };
  const bool depthEdge = uniform(0, 1) < 0.2;
  // In front mostly; behind too, where the bodies and single points still
  // get their pixel.
  const double side = uniform(0, 1) < 0.75 ? -1 : 1;
  const double depth = depthEdge ? uniform(-1, 1) * kAimedDepthSpread : side * uniform(1, 600);
  const double px = uniform(0, 1) < 0.8 ? halfPixel() : uniform(-700, 700);
  const double py = uniform(0, 1) < 0.8 ? halfPixel() : uniform(-400, 400);
  // Perspective and aspect undone, then the tilt.
  const double shrink = (5000.0 - depth) / 5000.0;
  const double x = px * shrink;
  const double viewY = py * q.aspectY / q.aspectX * shrink;
  double flatY = viewY, z = depth;
  if (q.tilted) {
    flatY = viewY * q.cosElevation + depth * q.sinElevation;
    z = -viewY * q.sinElevation + depth * q.cosElevation;
  }
  // The matrix is a rotation: its transpose turns the view back.
  const double v0 = x / q.scaleX, v1 = flatY / q.scaleY, v2 = z / q.scaleZ;
  return {Real48(q.xx * v0 + q.yx * v1 + q.zx * v2), Real48(q.xy * v0 + q.yy * v1 + q.zy * v2),
          Real48(q.xz * v0 + q.yz * v1 + q.zz * v2)};
}

std::string Describe(const ObservingState& s, const char* what, double x0, double y0, double z0) {
  std::ostringstream text;
  text.precision(17);
  text << what << ": latitude " << s.latitude.ToDouble() << ", elevation "
       << s.viewElevation.ToDouble() << ", adapter " << s.graphDriver << ", star (" << x0 << ", "
       << y0 << ", " << z0 << ")";
  return text.str();
}

void Note(ProjectionComparison& result, const std::string& what) {
  if (result.differences++ == 0) result.firstDifference = what;
}

void ComparePicture(ObservingState& s, Real48 facing, ProjectionComparison& result) {
  static FrontSlots quick, exact;
  int exactCount = 0;
  ProjectSky(s, s.latitude, s.projectionSiderealTime, facing, quick, StarProjection::kQuickFirst,
             &exactCount);
  const auto bodyX = s.bodyScreenX, bodyY = s.bodyScreenY;
  const auto bodyIn = s.bodyInView;
  ProjectSky(s, s.latitude, s.projectionSiderealTime, facing, exact, StarProjection::kExactOnly);
  ++result.pictures;
  result.pictureStars += quick.count;
  result.pictureExact += exactCount;
  bool same = quick.count == exact.count && bodyX == s.bodyScreenX && bodyY == s.bodyScreenY &&
              bodyIn == s.bodyInView;
  for (int i = 0; same && i < quick.count; ++i) {
    same = quick.slots[i].slot == exact.slots[i].slot && quick.slots[i].x == exact.slots[i].x &&
           quick.slots[i].y == exact.slots[i].y;
  }
  if (!same) {
    std::ostringstream text;
    text << "a picture at sidereal time " << s.projectionSiderealTime.ToDouble() << ", facing "
         << facing.ToDouble() << ", latitude " << s.latitude.ToDouble() << ", elevation "
         << s.viewElevation.ToDouble() << ", adapter " << s.graphDriver;
    Note(result, text.str());
  }
}

void CompareAimedPoints(std::mt19937_64& random, ObservingState& s, int count, double boundScale,
                        ProjectionComparison& result) {
  // The points first, so that the bound is the one for their largest
  // coordinate, as a picture's is for its stars.
  const QuickProjection shape = PrepareQuickProjection(s, 1.0);
  std::vector<Aimed> points;
  double largest = 0;
  for (int i = 0; i < count; ++i) {
    const Aimed p = AimPoint(random, shape);
    points.push_back(p);
    largest = std::max({largest, std::fabs(p.x0.ToDouble()), std::fabs(p.y0.ToDouble()),
                        std::fabs(p.z0.ToDouble())});
  }
  const QuickProjection q = PrepareQuickProjection(s, largest, boundScale);
  if (!q.usable) return;
  // Both forms of the quick path: four stars at a time, and one by one.
  std::vector<Real48> x0, y0, z0;
  for (const Aimed& p : points) {
    x0.push_back(p.x0);
    y0.push_back(p.y0);
    z0.push_back(p.z0);
  }
  std::vector<PackedStar> packed(points.size());
  ProjectStarsQuickly(q, x0.data(), y0.data(), z0.data(), count, packed.data());
  for (size_t i = 0; i < points.size(); ++i) {
    const Aimed& p = points[i];
    struct Quick {
      int16_t x = 0, y = 0;
      QuickVerdict verdict;
    } single, lanes{PackedX(packed[i]), PackedY(packed[i]), VerdictOf(packed[i])};
    single.verdict =
        ProjectQuickly(q, p.x0.ToDouble(), p.y0.ToDouble(), p.z0.ToDouble(), single.x, single.y);
    ++result.aimedPoints;
    const SkyPoint e = ProjectPointExactly(s, p.x0, p.y0, p.z0);
    // ProjectPoint, which takes the quick path where it decides, as well.
    const SkyPoint mixed = ProjectPoint(s, p.x0, p.y0, p.z0);
    if (mixed.front != e.front || mixed.x != e.x || mixed.y != e.y) {
      Note(result, Describe(s, "a point of ProjectPoint", p.x0.ToDouble(), p.y0.ToDouble(),
                            p.z0.ToDouble()));
    }
    bool decided = false;
    for (const Quick& quick : {lanes, single}) {
      if (quick.verdict == QuickVerdict::kUndecided) continue;
      decided = true;
      const bool behind = quick.verdict == QuickVerdict::kBehind;
      if (behind ? e.front : !e.front || e.x != quick.x || e.y != quick.y) {
        Note(result, Describe(s, behind ? "a point behind" : "a point", p.x0.ToDouble(),
                              p.y0.ToDouble(), p.z0.ToDouble()));
      }
    }
    if (decided) ++result.aimedDecided;
  }
}

}  // namespace

ProjectionComparison CompareProjections(uint64_t seed, int views, int aimedPerView,
                                        double boundScale) {
  ProjectionComparison result;
  std::vector<Screen> screens = Screens();
  std::mt19937_64 random(seed);
  for (int v = 0; v < views; ++v) {
    Screen& screen = screens[v % screens.size()];
    ObservingState& s = screen.state;
    Real48 facing;
    SetSceneState(s, RandomScene(random, facing));
    ComputePositions(s);
    s.projectionSiderealTime = s.viewSiderealTime;
    s.horizonAzimuth = facing;
    ++result.views;
    ComparePicture(s, facing, result);
    CompareAimedPoints(random, s, aimedPerView, boundScale, result);
  }
  return result;
}
