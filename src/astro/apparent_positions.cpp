#include "astro/apparent_positions.h"

#include "astro/angles.h"
#include "astro/series_term.h"
#include "astro/sine_cosine.h"

namespace {

// Each step below runs for all the bodies before the next one starts: the
// bodies' computations are independent, so the processor overlaps them
// instead of waiting on one body's chain of dependent operations.

// Geocentric ecliptic coordinates of the planets from their heliocentric
// series positions and the Earth's; the nutation is added to the longitudes.
void GeocentricPlanets(ObservingState& s) {
  SineCosine lambda[kBodyCount + 1], beta[kBodyCount + 1];
  for (int k = kMercury; k <= kPluto; ++k) {
    lambda[k] = SinCos(s.engine.seriesLongitude[k]);
    beta[k] = SinCos(s.engine.seriesLatitude[k]);
  }
  Real48 x[kBodyCount + 1], y[kBodyCount + 1], z[kBodyCount + 1], rho[kBodyCount + 1];
  for (int k = kMercury; k <= kPluto; ++k) {
    Real48 r = s.engine.seriesDistance[k];
    x[k] = beta[k].cosine * r * lambda[k].cosine - s.engine.earthX;
    y[k] = beta[k].cosine * r * lambda[k].sine - s.engine.earthY;
    z[k] = beta[k].sine * r;
    rho[k] = Sqrt(x[k] * x[k] + y[k] * y[k] + z[k] * z[k]);
  }
  for (int k = kMercury; k <= kPluto; ++k)
    s.engine.geoLongitude[k] = VectorAngle(y[k], x[k]) + s.engine.nutationInLongitude;
  for (int k = kMercury; k <= kPluto; ++k) s.engine.geoLatitude[k] = ArcSin(z[k] / rho[k]);
}

// Right ascension and declination of the ten bodies for obliquity ε.
void EquatorialPositions(ObservingState& s, Real48 sinEps, Real48 cosEps) {
  SineCosine lambda[kBodyCount + 1], beta[kBodyCount + 1];
  for (int k = kSun; k <= kPluto; ++k) {
    lambda[k] = SinCos(s.engine.geoLongitude[k]);
    beta[k] = SinCos(s.engine.geoLatitude[k]);
  }
  for (int k = kSun; k <= kPluto; ++k) {
    Real48 y = lambda[k].sine * cosEps - GuardedTan(beta[k]) * sinEps;
    Real48 x = lambda[k].cosine;
    s.raHours[k] = VectorAngle(y, x) * 12_r / kEnginePi;
  }
  for (int k = kSun; k <= kPluto; ++k) {
    Real48 sinDec = beta[k].sine * cosEps + beta[k].cosine * sinEps * lambda[k].sine;
    s.decDegrees[k] = ArcSin(sinDec) * 180_r / kEnginePi;
  }
}

}  // namespace

void PlaceBodyInSky(ObservingState& s, int k) {
  int n = s.starCount + k;
  if (n < 1 || n > kSkySlots) return;  // the catalogue leaves room for the ten bodies
  Real48 alpha = s.raHours[k] * kEnginePi / 12_r;
  Real48 delta = s.decDegrees[k] * kEnginePi / 180_r;
  SineCosine turnMinusAlpha = SinCos(kEngineTurn - alpha);
  SineCosine polarDistance = SinCos(kEngineHalfPi + delta);
  s.starMagnitude[n] = s.bodyMagnitude[k];
  s.starX[n] = 3_r * turnMinusAlpha.cosine * polarDistance.sine;
  s.starY[n] = 3_r * polarDistance.cosine;
  s.starZ[n] = 3_r * turnMinusAlpha.sine * polarDistance.sine;
}

void ApparentPositions(ObservingState& s) {
  SineCosine earth = SinCos(s.engine.seriesLongitude[kEarth]);
  s.engine.earthX = earth.cosine * s.engine.seriesDistance[kEarth];
  s.engine.earthY = earth.sine * s.engine.seriesDistance[kEarth];
  // The Sun's and the Moon's series are geocentric already, without nutation.
  for (int k = kSun; k <= kMoon; ++k) {
    s.engine.geoLongitude[k] = s.engine.seriesLongitude[k];
    s.engine.geoLatitude[k] = k == kSun ? 0_r : s.engine.seriesLatitude[k];
  }
  SineCosine omega = SinCos(s.engine.fundamentalArg[kOmega]);
  s.engine.nutationInLongitude = omega.sine * -17_r * s.engine.arcsecToRadian;
  GeocentricPlanets(s);

  // 84428″ is 23° 27′ 08″.
  s.engine.obliquity = (84428_r - 47_r * s.engine.T + 9_r * omega.cosine) * s.engine.arcsecToRadian;
  SineCosine epsilon = SinCos(s.engine.obliquity);
  EquatorialPositions(s, epsilon.sine, epsilon.cosine);
  for (int k = kSun; k <= kPluto; ++k) PlaceBodyInSky(s, k);
}
