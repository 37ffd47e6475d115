#include "sky/moon_phase_picture.h"

#include "astro/angles.h"
#include "device/graph.h"

namespace {

// The viewer stands on the z axis this far away, in pixels.
constexpr Real48 kViewDistance = 100000_r;
constexpr int kTerminatorPoints = 121;

}  // namespace

void DrawMoonPhase(ObservingState& state, Device& device, int centreX, int centreY, int radius,
                   Real48 rotationA, Real48 rotationB, Real48 rotationC, Real48 terminatorAngle,
                   int fillSide, bool fillWanted) {
  int xasp = 0, yasp = 0;
  GetAspectRatio(device, xasp, yasp);
  const Real48 aspect = Real48(xasp) / Real48(yasp);

  const Real48 a = rotationA * kEnginePi / 180_r;
  const Real48 b = rotationB * kEnginePi / 180_r;
  const Real48 c = rotationC * kEnginePi / 180_r;
  const Real48 ca = Cos(a), sa = Sin(a);
  const Real48 cb = Cos(b), sb = Sin(b);
  const Real48 cc = Cos(c), sc = Sin(c);

  // The device corrects the circle for the pixel shape: its vertical
  // radius is radius × aspect, as the terminator's below.
  Circle(device, centreX, centreY, radius);

  const Real48 r = radius;
  const Real48 ci = Cos(terminatorAngle), si = Sin(terminatorAngle);
  const Real48 step = kEnginePi / 60_r;
  // 121 points over slightly more than a turn: the last segment overlaps
  // the first, so the near half closes whatever its start.
  // The bracketed sums of the rotation and the radius' products are the
  // same for every point: formed once, they are the same values.
  const Real48 rci = r * ci, rsi = r * si;
  const Real48 yFromX = ca * sb * sc + sa * cc, yFromY = ca * cc - sa * sb * sc;
  const Real48 zFromX = sa * sc - ca * sb * cc, zFromY = sa * sb * cc + ca * sc;
  bool penUp = true;
  Real48 theta = 0_r;
  for (int n = 0; n < kTerminatorPoints; ++n) {
    theta += step;
    Real48 sinTheta, cosTheta;
    SinCos(theta, sinTheta, cosTheta);
    const Real48 x = rci * sinTheta;
    const Real48 y = r * cosTheta;
    const Real48 z = rsi * sinTheta;

    const Real48 xr = x * ca * cb - y * sa * cb + z * sb;
    const Real48 yr = x * yFromX + y * yFromY - z * sc * cb;
    const Real48 zr = x * zFromX + y * zFromY + z * cb * cc;

    if (!(zr > 0_r)) {
      penUp = true;  // the far half of the circle is hidden
      continue;
    }
    const Real48 depth = kViewDistance - zr;
    const int px = Trunc(xr * zr / depth + xr) + centreX;
    // y is truncated once in pixels of the disc and again after the
    // aspect correction.
    const int py = Trunc(Real48(Trunc(yr * zr / depth + yr)) * aspect) + centreY;
    if (penUp) {
      MoveTo(device, px, py);
    } else {
      LineTo(device, px, py);
    }
    penUp = false;
  }

  SetFillStyle(device, kSolidFill, state.moonColour);
  if (fillWanted) FloodFill(device, centreX + (radius - 1) * fillSide, centreY, state.moonColour);
}

MoonPhaseParameters MoonViewPhaseParameters(ObservingState& state) {
  const Real48 sunDec = state.decDegrees[kSun] * kEnginePi / 180_r;
  const Real48 sunRa = state.raHours[kSun] * kEnginePi / 180_r * 15_r;
  const Real48 moonDec = state.decDegrees[kMoon] * kEnginePi / 180_r;
  const Real48 moonRa = state.raHours[kMoon] * kEnginePi / 180_r * 15_r;

  // Position angle of the bright limb, within a half turn.
  const Real48 num = Cos(sunDec) * Sin(sunRa - moonRa);
  const Real48 den = Cos(moonDec) * Sin(sunDec) - Sin(moonDec) * Cos(sunDec) * Cos(sunRa - moonRa);
  Real48 chi = den == 0_r ? kEnginePi / 2_r : ArcTan(num / den);

  const std::string& word = state.phaseWord;
  const bool waxing = word == "Waxing";
  const bool waning = word == "Waning";
  if (waxing) {
    chi = chi >= 0_r ? chi + kEnginePi : chi + 2_r * kEnginePi;
  } else if (waning) {
    if (chi < 0_r) chi = chi + kEnginePi;
  } else {
    chi = 0_r;
  }
  state.brightLimbAngle = chi;

  MoonPhaseParameters p;
  if (waxing) {
    p.rotationA = 270_r - chi * 180_r / kEnginePi;
  } else if (waning) {
    p.rotationA = 90_r - chi * 180_r / kEnginePi;
  } else {
    p.rotationA = 0_r;
  }
  p.rotationB = 0_r;
  p.rotationC = 0_r;
  p.terminatorAngle = waxing ? state.moonElongation : state.moonElongation - kEnginePi;
  p.fillSide = waxing ? +1 : (waning || word == "New") ? -1 : 0;
  p.fillWanted = word != "New";
  return p;
}
