#include "astro/apparent_positions.h"

#include "astro/angles.h"
#include "astro/series_term.h"
#include "astro/sine_cosine.h"

namespace {

// Geocentric ecliptic coordinates of planet k from its heliocentric
// series position and the Earth's; the nutation is added to the longitude.
void GeocentricPlanet(ObservingState& s, int k) {
  SineCosine lambda = SinCos(s.seriesLongitude[k]);
  SineCosine beta = SinCos(s.seriesLatitude[k]);
  Real48 r = s.seriesDistance[k];
  Real48 x = beta.cosine * r * lambda.cosine - s.earthX;
  Real48 y = beta.cosine * r * lambda.sine - s.earthY;
  Real48 z = beta.sine * r;
  Real48 rho = Sqrt(x * x + y * y + z * z);
  s.geoLongitude[k] = VectorAngle(y, x) + s.nutationInLongitude;
  s.geoLatitude[k] = ArcSin(z / rho);
}

// Right ascension and declination of body k for obliquity ε.
void EquatorialPosition(ObservingState& s, int k, Real48 sinEps, Real48 cosEps) {
  SineCosine lambda = SinCos(s.geoLongitude[k]);
  SineCosine beta = SinCos(s.geoLatitude[k]);
  Real48 y = lambda.sine * cosEps - GuardedTan(beta) * sinEps;
  Real48 x = lambda.cosine;
  s.raHours[k] = VectorAngle(y, x) * 12_r / kEnginePi;
  Real48 sinDec = beta.sine * cosEps + beta.cosine * sinEps * lambda.sine;
  s.decDegrees[k] = ArcSin(sinDec) * 180_r / kEnginePi;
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
  SineCosine earth = SinCos(s.seriesLongitude[kEarth]);
  s.earthX = earth.cosine * s.seriesDistance[kEarth];
  s.earthY = earth.sine * s.seriesDistance[kEarth];
  // The Sun's and the Moon's series are geocentric already, without nutation.
  for (int k = kSun; k <= kMoon; ++k) {
    s.geoLongitude[k] = s.seriesLongitude[k];
    s.geoLatitude[k] = k == kSun ? 0_r : s.seriesLatitude[k];
  }
  SineCosine omega = SinCos(s.fundamentalArg[kOmega]);
  s.nutationInLongitude = omega.sine * -17_r * s.arcsecToRadian;
  for (int k = kMercury; k <= kPluto; ++k) GeocentricPlanet(s, k);

  // 84428″ is 23° 27′ 08″.
  s.obliquity = (84428_r - 47_r * s.T + 9_r * omega.cosine) * s.arcsecToRadian;
  SineCosine epsilon = SinCos(s.obliquity);
  for (int k = kSun; k <= kPluto; ++k) {
    EquatorialPosition(s, k, epsilon.sine, epsilon.cosine);
    PlaceBodyInSky(s, k);
  }
}
