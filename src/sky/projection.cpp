#include "sky/projection.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "sky/quick_projection.h"

namespace {

// Degrees to radians for the sky view: this constant, not π/180.
constexpr Real48 kDegreesToRadians = 0.0174533_r;
// Distance of the viewpoint behind the sphere's centre, in scaled units.
constexpr Real48 kViewDistance = 5000_r;

}  // namespace

void SetUpProjection(ObservingState& state, Real48 latitude, Real48 siderealTime, Real48 facing) {
  state.colatitudeAngle = 90_r - latitude;
  state.siderealAngle = 180_r - 15_r * siderealTime;
  state.projectionCentreY =
      state.viewElevation == 90_r ? static_cast<int16_t>(state.screenMaxY / 2) : state.screenMaxY;

  const Real48 a = state.colatitudeAngle * kDegreesToRadians;
  const Real48 b = state.siderealAngle * kDegreesToRadians;
  const Real48 c = facing * kDegreesToRadians;
  const Real48 e = state.viewElevation * kDegreesToRadians;
  state.cosColatitude = Cos(a);
  state.sinColatitude = Sin(a);
  state.cosFacing = Cos(c);
  state.sinFacing = Sin(c);
  state.cosSidereal = Cos(b);
  state.sinSidereal = Sin(b);
  state.cosElevation = Cos(e);
  state.sinElevation = Sin(e);
}

int SweepCentreSlot(const ObservingState& state, Real48 siderealTime, Real48 facing) {
  const int n = state.ringSize;
  if (n <= 0) return 0;
  const Real48 ring = n;
  const Real48 theta = 15_r * siderealTime;  // right ascension of the meridian, degrees

  // In the horizon view the facing direction moves the centre of the view
  // off the meridian; facing north or south (and every tilted view) looks
  // along the meridian itself.
  Real48 s;
  const Real48 quarters = Abs(facing / 90_r);
  if (state.viewElevation == 0_r && quarters != 1_r && quarters != 3_r) {
    const Real48 t = Trunc((facing + 90_r) / 2_r);
    s = ring * (theta - t) / 360_r;
  } else {
    s = ring * theta / 360_r;
  }
  // One turn either way brings every value reachable from the dialogs and
  // scrolling into 0 … N; the loops only guard against stranger input so
  // that no slot outside the ring is ever read.
  if (s < 0_r) s += ring;
  if (s >= ring) s -= ring;
  while (s < 0_r) s += ring;
  while (s >= ring) s -= ring;

  int centre = Trunc(s);
  if (centre == 0) centre = n;
  return centre;
}

namespace {

// The matrix with the scales and the pixel shape as reals, converted once.
struct SkyRotation : SkyMatrix {
  Real48 scaleX, scaleY, scaleZ;
  Real48 aspectX, aspectY;
};

SkyRotation RotationOf(const ObservingState& state) {
  SkyRotation r;
  static_cast<SkyMatrix&>(r) = RotationMatrix(state);
  r.scaleX = state.projectionScale1;
  r.scaleY = state.projectionScale2;
  r.scaleZ = state.projectionScale3;
  r.aspectX = state.aspectX;
  r.aspectY = state.aspectY;
  return r;
}

// Projects one point. Its depth is found first; when `behindToo` is false
// a point behind the observer is left there (the result is false and only
// point.front is set), since nothing else of it is needed.
bool ProjectRotated(const ObservingState& state, const SkyRotation& r, Real48 x0, Real48 y0,
                    Real48 z0, bool behindToo, SkyPoint& point) {
  Real48 z = (x0 * r.zx + y0 * r.zy + z0 * r.zz) * r.scaleZ;
  Real48 y;
  // Tilt the view up about the horizontal screen axis.
  const bool tilted = state.viewElevation != 0_r;
  if (tilted) {
    const Real48 flatY = (x0 * r.yx + y0 * r.yy + z0 * r.yz) * r.scaleY;
    y = flatY * state.cosElevation - z * state.sinElevation;
    z = flatY * state.sinElevation + z * state.cosElevation;
  }
  point.front = z < 0_r;
  if (!point.front && !behindToo) return false;
  if (!tilted) y = (x0 * r.yx + y0 * r.yy + z0 * r.yz) * r.scaleY;
  const Real48 x = (x0 * r.xx + y0 * r.xy + z0 * r.xz) * r.scaleX;

  // Perspective: distances from the centre shrink by 5000 / (5000 - z).
  const Real48 depth = kViewDistance - z;
  const Real48 px = x + x * z / depth;
  Real48 py = y + y * z / depth;
  // The device's pixels are not square; y is scaled to keep the sky round.
  py = r.aspectX * py / r.aspectY;

  point.x = static_cast<int16_t>(Round(px) + state.screenMaxX / 2);
  point.y = static_cast<int16_t>(state.projectionCentreY + Round(py));
  return true;
}

}  // namespace

HorizonPlace PlaceAboveHorizon(const ObservingState& state, Real48 x0, Real48 y0, Real48 z0) {
  const SkyRotation r = RotationOf(state);
  // On the sphere of radius 3: x = 3 cos h sin(A - F), y = -3 sin h,
  // z = -3 cos h cos(A - F), F the facing azimuth horizonAzimuth - 90°.
  constexpr double kSphereRadius = 3.0;
  const double x = (x0 * r.xx + y0 * r.xy + z0 * r.xz).ToDouble();
  const double y = (x0 * r.yx + y0 * r.yy + z0 * r.yz).ToDouble();
  const double z = (x0 * r.zx + y0 * r.zy + z0 * r.zz).ToDouble();
  constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979;
  HorizonPlace place;
  place.altitude = std::asin(std::clamp(-y / kSphereRadius, -1.0, 1.0)) * kDegreesPerRadian;
  const double facingAzimuth = state.horizonAzimuth.ToDouble() - 90.0;
  double azimuth = std::atan2(x, -z) * kDegreesPerRadian + facingAzimuth;
  azimuth = std::fmod(azimuth, 360.0);
  if (azimuth < 0) azimuth += 360.0;
  place.azimuth = azimuth;
  return place;
}

bool PointOnScreen(const ObservingState& state, const SkyPoint& point) {
  return point.x > 0 && point.x < state.visibleMaxX && point.y > 0 && point.y < state.visibleMaxY &&
         point.front;
}

bool BodyOnScreen(const ObservingState& state, int body) {
  SkyPoint point;
  point.x = state.bodyScreenX[body];
  point.y = state.bodyScreenY[body];
  point.front = state.bodyInView[body] == 1;
  return PointOnScreen(state, point);
}

namespace {

// The rotation and quick projection of the last picture, kept for the
// points projected one by one after it (a traced outline projects some
// hundred and fifty): formed again only when one of the values it is made
// of has changed. (The program has one thread.)
struct PointProjection {
  Real48 key[14];
  SkyRotation rotation;
  QuickProjection quick;
};

const PointProjection& PointProjectionOf(const ObservingState& state) {
  static PointProjection kept;
  static bool formed = false;
  const Real48 key[14] = {state.cosColatitude,
                          state.sinColatitude,
                          state.cosSidereal,
                          state.sinSidereal,
                          state.cosFacing,
                          state.sinFacing,
                          state.cosElevation,
                          state.sinElevation,
                          state.viewElevation,
                          state.projectionScale1,
                          state.projectionScale2,
                          state.projectionScale3,
                          state.aspectX * 65536 + state.aspectY,
                          state.screenMaxX * 65536 + state.projectionCentreY};
  if (!formed || !std::equal(std::begin(key), std::end(key), std::begin(kept.key))) {
    std::copy(std::begin(key), std::end(key), std::begin(kept.key));
    kept.rotation = RotationOf(state);
    kept.quick = PrepareQuickProjection(state, kept.rotation, kStarCoordinateBound);
    formed = true;
  }
  return kept;
}

}  // namespace

SkyPoint ProjectPoint(const ObservingState& state, Real48 x0, Real48 y0, Real48 z0) {
  const PointProjection& p = PointProjectionOf(state);
  SkyPoint point;
  // A point in front that the bound decides is placed quickly; one behind
  // gets its (unseen) pixel too, so it takes the exact path.
  if (p.quick.usable && ProjectQuickly(p.quick, x0.ToDouble(), y0.ToDouble(), z0.ToDouble(),
                                       point.x, point.y) == QuickVerdict::kFront) {
    point.front = true;
    return point;
  }
  ProjectRotated(state, p.rotation, x0, y0, z0, true, point);
  return point;
}

SkyPoint ProjectPointExactly(const ObservingState& state, Real48 x0, Real48 y0, Real48 z0) {
  SkyPoint point;
  ProjectRotated(state, RotationOf(state), x0, y0, z0, true, point);
  return point;
}

void ProjectSky(ObservingState& state, Real48 latitude, Real48 siderealTime, Real48 facing,
                FrontSlots& front, StarProjection how, int* exactCount) {
  front.count = 0;
  if (exactCount) *exactCount = 0;
  SetUpProjection(state, latitude, siderealTime, facing);

  const int n = state.ringSize;
  const int centre = SweepCentreSlot(state, siderealTime, facing);
  // A ring larger than the slot arrays cannot be swept without reading
  // beyond them; no accepted catalogue gives one.
  if (n <= 0 || n > kSkySlots || centre <= 0) return;

  const SkyRotation rotation = RotationOf(state);
  const int firstBody = state.starCount + 1;
  const int lastBody = state.starCount + kBodyCount;
  int bodiesSeen = 0;
  int exact = 0;
  // Every star projected quickly first, slot by slot, where the picture's
  // bound holds; the sweep then reads their verdicts. (The program has one
  // thread and the sweep runs to its end, so one set serves every picture.)
  static std::array<PackedStar, kSkySlots + 1> quickStars;
  const QuickProjection quick = how == StarProjection::kQuickFirst
                                    ? PrepareQuickProjection(state, rotation, kStarCoordinateBound)
                                    : QuickProjection{};
  const int stars = std::min<int>(state.starCount, n);
  if (quick.usable && stars > 0) {
    ProjectStarsQuickly(quick, &state.starX[1], &state.starY[1], &state.starZ[1], stars,
                        &quickStars[1]);
  }
  const int quickLast = quick.usable ? stars : 0;  // slots 1 … quickLast have verdicts

  // The list's length kept apart from the list, where the compiler can hold
  // it in a register.
  FrontSlot* const slots = front.slots.data();
  int listed = 0;
  // The rare slots, bodies and undecided stars, apart from the sweep's
  // loop, which then keeps its counts in registers: lists slot i at
  // slots[at] when it is in front, and says what it added.
  struct Added {
    int listed;
    int bodies;
  };
  auto slowSlot = [&](int i, int at) __attribute__((noinline))->Added {
    const bool body = i >= firstBody && i <= lastBody;
    // A star behind the observer is neither drawn nor reported, and about
    // half the sweep is such stars; a body is reported either way, its
    // pixel from the quick path's bound for either side.
    SkyPoint point;
    const QuickVerdict verdict =
        body && quick.usable
            ? ProjectQuickly(quick, state.starX[i].ToDouble(), state.starY[i].ToDouble(),
                             state.starZ[i].ToDouble(), point.x, point.y, true)
            : QuickVerdict::kUndecided;
    if (verdict != QuickVerdict::kUndecided) {
      point.front = verdict == QuickVerdict::kFront;
    } else if (!ProjectRotated(state, rotation, state.starX[i], state.starY[i], state.starZ[i],
                               body, point)) {
      return Added{0, 0};
    }
    if (body) {
      const int k = i - state.starCount;
      state.bodyScreenX[k] = point.x;
      state.bodyScreenY[k] = point.y;
      state.bodyInView[k] = point.front ? 1 : 0;
    }
    if (point.front) slots[at] = {static_cast<SkySlotNumber>(i), point.x, point.y};
    return Added{point.front ? 1 : 0, body ? 1 : 0};
  };
  auto processSlot = [&](int i) {
    if (i <= quickLast) {
      // Listed unconditionally and counted only when in front: a star's
      // side costs no jump.
      const PackedStar star = quickStars[i];
      const QuickVerdict verdict = VerdictOf(star);
      slots[listed] = {static_cast<SkySlotNumber>(i), PackedX(star), PackedY(star)};
      listed += verdict == QuickVerdict::kFront;
      if (verdict != QuickVerdict::kUndecided) [[likely]]
        return;
      ++exact;
    }
    const Added added = slowSlot(i, listed);
    listed += added.listed;
    bodiesSeen += added.bodies;
  };

  // Outward from the centre slot in both directions at once, so stars are
  // drawn in order of their distance in right ascension from the view's
  // centre. The pairs k = 0 … N - 1 reach every slot; the sweep ends there
  // at the latest, and as soon as more than half the ring plus ten has been
  // listed and all ten bodies have been passed.
  for (int k = 0; k < n; ++k) {
    int up = centre + k;
    if (up > n) up -= n;
    int down = centre - k;
    if (down < 1) down += n;
    processSlot(up);
    processSlot(down);
    if (listed > n / 2 + 10 && bodiesSeen >= kBodyCount) break;
  }
  front.count = listed;
  if (exactCount) *exactCount = exact;
}
