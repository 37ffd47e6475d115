#include "astro/apparent_positions.h"

#include "astro/angles.h"
#include "astro/series_term.h"

namespace {

// Geocentric ecliptic coordinates of planet k from its heliocentric
// series position and the Earth's; the nutation is added to the longitude.
void GeocentricPlanet(ObservingState& s, int k) {
  Real48 lambda = s.seriesLongitude[k];
  Real48 beta = s.seriesLatitude[k];
  Real48 r = s.seriesDistance[k];
  Real48 x = Cos(beta) * r * Cos(lambda) - s.earthX;
  Real48 y = Cos(beta) * r * Sin(lambda) - s.earthY;
  Real48 z = Sin(beta) * r;
  Real48 rho = Sqrt(x * x + y * y + z * z);
  s.geoLongitude[k] = VectorAngle(y, x) + s.nutationInLongitude;
  s.geoLatitude[k] = ArcSin(z / rho);
}

// Right ascension and declination of body k for obliquity ε.
void EquatorialPosition(ObservingState& s, int k, Real48 sinEps, Real48 cosEps) {
  Real48 lambda = s.geoLongitude[k];
  Real48 beta = s.geoLatitude[k];
  Real48 y = Sin(lambda) * cosEps - GuardedTan(beta) * sinEps;
  Real48 x = Cos(lambda);
  s.raHours[k] = VectorAngle(y, x) * 12_r / kEnginePi;
  Real48 sinDec = Sin(beta) * cosEps + Cos(beta) * sinEps * Sin(lambda);
  s.decDegrees[k] = ArcSin(sinDec) * 180_r / kEnginePi;
}

}  // namespace

void PlaceBodyInSky(ObservingState& s, int k) {
  int n = s.starCount + k;
  if (n < 1 || n > kSkySlots) return;  // the catalogue leaves room for the ten bodies
  Real48 alpha = s.raHours[k] * kEnginePi / 12_r;
  Real48 delta = s.decDegrees[k] * kEnginePi / 180_r;
  Real48 turnMinusAlpha = 2_r * kEnginePi - alpha;
  Real48 polarDistance = kEnginePi / 2_r + delta;
  s.starMagnitude[n] = s.bodyMagnitude[k];
  s.starX[n] = 3_r * Cos(turnMinusAlpha) * Sin(polarDistance);
  s.starY[n] = 3_r * Cos(polarDistance);
  s.starZ[n] = 3_r * Sin(turnMinusAlpha) * Sin(polarDistance);
}

void ApparentPositions(ObservingState& s) {
  s.earthX = Cos(s.seriesLongitude[kEarth]) * s.seriesDistance[kEarth];
  s.earthY = Sin(s.seriesLongitude[kEarth]) * s.seriesDistance[kEarth];
  // The Sun's and the Moon's series are geocentric already, without nutation.
  for (int k = kSun; k <= kMoon; ++k) {
    s.geoLongitude[k] = s.seriesLongitude[k];
    s.geoLatitude[k] = k == kSun ? 0_r : s.seriesLatitude[k];
  }
  Real48 omega = s.fundamentalArg[kOmega];
  s.nutationInLongitude = Sin(omega) * -17_r * s.arcsecToRadian;
  for (int k = kMercury; k <= kPluto; ++k) GeocentricPlanet(s, k);

  // 84428″ is 23° 27′ 08″.
  s.obliquity = (84428_r - 47_r * s.T + 9_r * Cos(omega)) * s.arcsecToRadian;
  Real48 sinEps = Sin(s.obliquity);
  Real48 cosEps = Cos(s.obliquity);
  for (int k = kSun; k <= kPluto; ++k) {
    EquatorialPosition(s, k, sinEps, cosEps);
    PlaceBodyInSky(s, k);
  }
}
