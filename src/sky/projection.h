// The sky projection: sky slots (points on the sphere of radius 3 in the
// equatorial frame) to screen points for one observer, instant and view.
//
// The rotation turns the slots into the observer's frame, in which a slot
// at altitude h and azimuth A (from north through east) lies at
//   x = 3S cos h sin(A - F),  y = -3S sin h,  z = -3S cos h cos(A - F)
// with S = 200 pixels per unit and F = facing - 90° the facing azimuth.
// The front side is z < 0; it is drawn in perspective from a viewpoint
// 5000 behind the centre (the sphere's radius being 600 there).
#pragma once

#include <array>
#include <cstdint>

#include "common/real48.h"
#include "sky/sky_matrix.h"
#include "state/observing_state.h"

// A projected point: the screen pixel and whether it lies on the front side.
struct SkyPoint {
  int16_t x = 0;
  int16_t y = 0;
  bool front = false;
};

// Stores the rotation of a picture: colatitudeAngle, siderealAngle, the
// sines and cosines of colatitude, facing, sidereal angle and viewElevation
// (degrees times 0.0174533), and projectionCentreY.
// latitude in degrees, siderealTime in hours, facing (horizonAzimuth) in degrees.
void SetUpProjection(ObservingState& state, Real48 latitude, Real48 siderealTime, Real48 facing);

// The slot the sweep starts from, 1 … ringSize: the slot whose number is the
// same fraction of the ring as the right ascension at the centre of the
// view is of a full turn. 0 when the ring is empty.
int SweepCentreSlot(const ObservingState& state, Real48 siderealTime, Real48 facing);

// One point given by its sphere coordinates, with the rotation of the last
// SetUpProjection / ProjectSky: rotation and scale, the turn by the view's
// elevation, the front-side test, perspective, aspect correction and
// rounding (halves away from zero).
// A point that the quick projection's bound decides is placed by it
// (sky/quick_projection.h), every other one exactly.
SkyPoint ProjectPoint(const ObservingState& state, Real48 x0, Real48 y0, Real48 z0);
// The same in the six-byte arithmetic alone, the rotation formed anew.
SkyPoint ProjectPointExactly(const ObservingState& state, Real48 x0, Real48 y0, Real48 z0);

// Where a sphere point stands for the observer of the last picture, by
// the same rotation: altitude above the horizon and azimuth from north
// through east, both in degrees (azimuth 0 … 360).
struct HorizonPlace {
  double altitude = 0;
  double azimuth = 0;
};
HorizonPlace PlaceAboveHorizon(const ObservingState& state, Real48 x0, Real48 y0, Real48 z0);

// The rule by which a body counts as shown in the last picture (the
// planet finder's): its screen point strictly inside the screen (the edge
// rows and columns do not count) and on the front side. `body` 1 … 10.
bool BodyOnScreen(const ObservingState& state, int body);
// The same rule for any projected point.
bool PointOnScreen(const ObservingState& state, const SkyPoint& point);

// The front-side slots of one picture in the order the sweep meets them,
// each with its screen point. The sweep goes round the ring both ways, and
// where it goes on round it meets a slot from each side: twice the slots
// bound the list.
struct FrontSlot {
  SkySlotNumber slot;
  int16_t x;
  int16_t y;
};
struct FrontSlots {
  int count = 0;
  std::array<FrontSlot, 2 * kSkySlots> slots;
};

// How the stars of a picture are projected: first in doubles where their
// bound decides the pixel (sky/quick_projection.h), or every one in the
// six-byte arithmetic. Both give the same list.
enum class StarProjection { kQuickFirst, kExactOnly };

// One picture's projection: sets up the rotation, then sweeps the ring
// outward from the centre slot and lists every front-side slot in `front`.
// Writes bodyScreenX/Y and bodyInView for each body slot passed. The sweep
// calls nothing it is given: the sky drawing plots the list afterwards.
// `exactCount`, when given, receives how many stars the bound left to the
// exact path.
void ProjectSky(ObservingState& state, Real48 latitude, Real48 siderealTime, Real48 facing,
                FrontSlots& front, StarProjection how = StarProjection::kQuickFirst,
                int* exactCount = nullptr);
