// Where a point of the sky should appear, computed here independently of
// the program: the hour angle from the sidereal time, altitude and azimuth
// by the standard spherical formulas, and the screen point from them (in
// double, with exact angles).
#pragma once

#include <cmath>

// The right ascension (hours) and declination (degrees) of the point at
// altitude h and azimuth A (degrees, from north through east) for an
// observer at latitude phi when the local sidereal time is lst hours.
inline void HorizonToEquatorial(double phi, double lst, double altitude, double azimuth,
                                double& raHours, double& decDegrees) {
  const double r = M_PI / 180.0;
  const double h = altitude * r, A = azimuth * r, p = phi * r;
  const double sinDec = std::sin(p) * std::sin(h) + std::cos(p) * std::cos(h) * std::cos(A);
  const double dec = std::asin(sinDec);
  // Hour angle, west positive.
  const double H = std::atan2(-std::sin(A) * std::cos(h),
                              std::cos(p) * std::sin(h) - std::sin(p) * std::cos(h) * std::cos(A));
  raHours = lst - H / r / 15.0;
  decDegrees = dec / r;
}

constexpr double kDeg = M_PI / 180.0;

// Screen point of a slot at altitude h and azimuth A (degrees, from north
// through east), computed in the observer's frame directly (double, exact
// angles): x = 3S cos h sin(A - F), y = -3S sin h, z = -3S cos h cos(A - F),
// turned up by the elevation, in perspective from 5000, y times the aspect.
struct Expected {
  double x;  // before rounding, relative to the screen centre column
  double y;  // before rounding, relative to projectionCentreY
  bool front;
  double z;  // depth after the elevation turn; the front side is z < 0
};

inline Expected FromHorizon(double altitude, double azimuth, double facingAngle, double elevation,
                            double aspect) {
  const double S = 200.0;
  const double F = facingAngle - 90.0;
  const double h = altitude * kDeg, d = (azimuth - F) * kDeg, e = elevation * kDeg;
  const double x = 3 * S * std::cos(h) * std::sin(d);
  double y = -3 * S * std::sin(h);
  double z = -3 * S * std::cos(h) * std::cos(d);
  const double ty = y * std::cos(e) - z * std::sin(e);
  const double tz = y * std::sin(e) + z * std::cos(e);
  y = ty;
  z = tz;
  const double k = 5000.0 / (5000.0 - z);
  return {x * k, y * k * aspect, z < 0, z};
}

// Altitude and azimuth (degrees, azimuth from north through east) of a
// point of right ascension ra (hours) and declination dec (degrees), for
// latitude phi at local sidereal time lst (hours).
inline void EquatorialToHorizon(double phi, double lst, double ra, double dec, double& altitude,
                                double& azimuth) {
  const double H = (lst - ra) * 15.0 * kDeg, d = dec * kDeg, p = phi * kDeg;
  const double sinH = std::sin(p) * std::sin(d) + std::cos(p) * std::cos(d) * std::cos(H);
  altitude = std::asin(sinH) / kDeg;
  azimuth = std::atan2(-std::cos(d) * std::sin(H),
                       std::sin(d) * std::cos(p) - std::cos(d) * std::cos(H) * std::sin(p)) /
            kDeg;
  if (azimuth < 0) azimuth += 360.0;
}
