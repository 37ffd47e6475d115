// Latitude series, arcseconds: the ecliptic latitude itself, no mean value
// added. The Moon's is geocentric, the planets' heliocentric; the Sun has
// none (it lies in the ecliptic).
//
// Low-precision series of the form of Van Flandern and Pulkkinen (1979).
// Each row: coefficient, power of T, sin / cos / constant, and the
// multiples of the fundamental arguments.
#include "astro/series_tables.h"

namespace {

// Moon, 38 terms, arcseconds.
const SeriesTerm kMoonLatitude[] = {
    {18461_r, 0, kSin, {{1, kFm}}},
    {1010_r, 0, kSin, {{1, kGm}, {1, kFm}}},
    {1000_r, 0, kSin, {{1, kGm}, {-1, kFm}}},
    {-624_r, 0, kSin, {{1, kFm}, {-2, kDm}}},
    {-199_r, 0, kSin, {{1, kGm}, {-1, kFm}, {-2, kDm}}},
    {-167_r, 0, kSin, {{1, kGm}, {1, kFm}, {-2, kDm}}},
    {117_r, 0, kSin, {{1, kFm}, {2, kDm}}},
    {62_r, 0, kSin, {{2, kGm}, {1, kFm}}},
    {33_r, 0, kSin, {{1, kGm}, {-1, kFm}, {2, kDm}}},
    {32_r, 0, kSin, {{2, kGm}, {-1, kFm}}},
    {-30_r, 0, kSin, {{1, kFm}, {-2, kDm}, {1, kGs}}},
    {-16_r, 0, kSin, {{2, kGm}, {1, kFm}, {-2, kDm}}},
    {15_r, 0, kSin, {{1, kGm}, {1, kFm}, {2, kDm}}},
    {12_r, 0, kSin, {{1, kFm}, {-2, kDm}, {-1, kGs}}},
    {-9_r, 0, kSin, {{1, kGm}, {-1, kFm}, {-2, kDm}, {1, kGs}}},
    {-8_r, 0, kSin, {{1, kFm}, {1, kOmega}}},
    {8_r, 0, kSin, {{1, kFm}, {2, kDm}, {-1, kGs}}},
    {-7_r, 0, kSin, {{1, kGm}, {1, kFm}, {-2, kDm}, {1, kGs}}},
    {7_r, 0, kSin, {{1, kGm}, {1, kFm}, {-1, kGs}}},
    {-7_r, 0, kSin, {{1, kGm}, {1, kFm}, {-4, kDm}}},
    {-6_r, 0, kSin, {{1, kFm}, {1, kGs}}},
    {-6_r, 0, kSin, {{3, kFm}}},
    {6_r, 0, kSin, {{1, kGm}, {-1, kFm}, {-1, kGs}}},
    {-5_r, 0, kSin, {{1, kFm}, {1, kDm}}},
    {-5_r, 0, kSin, {{1, kGm}, {1, kFm}, {1, kGs}}},
    {-5_r, 0, kSin, {{1, kGm}, {-1, kFm}, {1, kGs}}},
    {5_r, 0, kSin, {{1, kFm}, {-1, kGs}}},
    {5_r, 0, kSin, {{1, kFm}, {-1, kDm}}},
    {4_r, 0, kSin, {{3, kGm}, {1, kFm}}},
    {-4_r, 0, kSin, {{1, kFm}, {-4, kDm}}},
    {-3_r, 0, kSin, {{1, kGm}, {-1, kFm}, {-4, kDm}}},
    {3_r, 0, kSin, {{1, kGm}, {-3, kFm}}},
    {-2_r, 0, kSin, {{2, kGm}, {-1, kFm}, {-4, kDm}}},
    {-2_r, 0, kSin, {{3, kFm}, {-2, kDm}}},
    {2_r, 0, kSin, {{2, kGm}, {-1, kFm}, {2, kDm}}},
    {2_r, 0, kSin, {{1, kGm}, {-1, kFm}, {2, kDm}, {-1, kGs}}},
    {2_r, 0, kSin, {{2, kGm}, {-1, kFm}, {-2, kDm}}},
    {2_r, 0, kSin, {{3, kGm}, {-1, kFm}}},
};

// Mercury, 11 terms, arcseconds.
const SeriesTerm kMercuryLatitude[] = {
    {24134_r, 0, kSin, {{1, kF1}}},          {5180_r, 0, kSin, {{1, kG1}, {-1, kF1}}},
    {4910_r, 0, kSin, {{1, kG1}, {1, kF1}}}, {1124_r, 0, kSin, {{2, kG1}, {1, kF1}}},
    {271_r, 0, kSin, {{3, kG1}, {1, kF1}}},  {132_r, 0, kSin, {{2, kG1}, {-1, kF1}}},
    {67_r, 0, kSin, {{4, kG1}, {1, kF1}}},   {18_r, 0, kSin, {{3, kG1}, {-1, kF1}}},
    {17_r, 0, kSin, {{5, kG1}, {1, kF1}}},   {-10_r, 0, kSin, {{3, kF1}}},
    {-9_r, 0, kSin, {{1, kG1}, {-3, kF1}}},
};

// Venus, 3 terms, arcseconds.
const SeriesTerm kVenusLatitude[] = {
    {12215_r, 0, kSin, {{1, kF2}}},
    {83_r, 0, kSin, {{1, kG2}, {1, kF2}}},
    {83_r, 0, kSin, {{1, kG2}, {-1, kF2}}},
};

// Mars, 4 terms, arcseconds.
const SeriesTerm kMarsLatitude[] = {
    {6603_r, 0, kSin, {{1, kF4}}},
    {622_r, 0, kSin, {{1, kG4}, {-1, kF4}}},
    {615_r, 0, kSin, {{1, kG4}, {1, kF4}}},
    {64_r, 0, kSin, {{2, kG4}, {1, kF4}}},
};

// Jupiter, 12 terms, arcseconds.
const SeriesTerm kJupiterLatitude[] = {
    {-4692_r, 0, kCos, {{1, kG5}}},
    {259_r, 0, kSin, {{1, kG5}}},
    {227_r, 0, kConstant, {}},
    {-227_r, 0, kCos, {{2, kG5}}},
    {30_r, 1, kSin, {{1, kG5}}},
    {21_r, 1, kCos, {{1, kG5}}},
    {16_r, 0, kSin, {{3, kG5}, {-5, kG6}}},
    {-13_r, 0, kSin, {{1, kG5}, {-5, kG6}}},
    {-12_r, 0, kCos, {{3, kG5}}},
    {12_r, 0, kSin, {{2, kG5}}},
    {7_r, 0, kCos, {{3, kG5}, {-5, kG6}}},
    {-5_r, 0, kCos, {{1, kG5}, {-5, kG6}}},
};

// Saturn, 28 terms, arcseconds.
const SeriesTerm kSaturnLatitude[] = {
    {8297_r, 0, kSin, {{1, kG6}}},
    {-3346_r, 0, kCos, {{1, kG6}}},
    {462_r, 0, kSin, {{2, kG6}}},
    {-189_r, 0, kCos, {{2, kG6}}},
    {185_r, 0, kConstant, {}},
    {79_r, 1, kCos, {{1, kG6}}},
    {-71_r, 0, kCos, {{2, kG5}, {-4, kG6}}},
    {46_r, 0, kSin, {{2, kG5}, {-6, kG6}}},
    {-45_r, 0, kCos, {{2, kG5}, {-6, kG6}}},
    {29_r, 0, kSin, {{3, kG6}}},
    {-20_r, 0, kCos, {{2, kG5}, {-3, kG6}}},
    {18_r, 1, kSin, {{1, kG6}}},
    {-14_r, 0, kCos, {{2, kG5}, {-5, kG6}}},
    {-11_r, 0, kCos, {{3, kG6}}},
    {-10_r, 1, kConstant, {}},
    {9_r, 0, kSin, {{1, kG5}, {-3, kG6}}},
    {8_r, 0, kSin, {{1, kG5}, {-1, kG6}}},
    {-6_r, 0, kSin, {{2, kG5}, {-3, kG6}}},
    {5_r, 0, kSin, {{2, kG5}, {-7, kG6}}},
    {-5_r, 0, kCos, {{2, kG5}, {-7, kG6}}},
    {4_r, 0, kSin, {{2, kG5}, {-5, kG6}}},
    {-4_r, 1, kSin, {{2, kG6}}},
    {-3_r, 0, kCos, {{1, kG5}, {-1, kG6}}},
    {3_r, 0, kCos, {{1, kG5}, {-3, kG6}}},
    {3_r, 1, kSin, {{2, kG5}, {-4, kG6}}},
    {3_r, 0, kSin, {{1, kG5}, {-2, kG6}}},
    {2_r, 0, kSin, {{4, kG6}}},
    {-2_r, 0, kCos, {{2, kG5}, {-2, kG6}}},
};

// Uranus, 3 terms, arcseconds.
const SeriesTerm kUranusLatitude[] = {
    {2775_r, 0, kSin, {{1, kF7}}},
    {131_r, 0, kSin, {{1, kG7}, {-1, kF7}}},
    {130_r, 0, kSin, {{1, kG7}, {1, kF7}}},
};

// Neptune, 4 terms, arcseconds.
const SeriesTerm kNeptuneLatitude[] = {
    {6404_r, 0, kSin, {{1, kF8}}},
    {55_r, 0, kSin, {{1, kG8}, {1, kF8}}},
    {55_r, 0, kSin, {{1, kG8}, {-1, kF8}}},
    {-33_r, 1, kSin, {{1, kF8}}},
};

// Pluto, 10 terms, arcseconds.
const SeriesTerm kPlutoLatitude[] = {
    {57726_r, 0, kSin, {{1, kF9}}},
    {15257_r, 0, kSin, {{1, kG9}, {-1, kF9}}},
    {14102_r, 0, kSin, {{1, kG9}, {1, kF9}}},
    {3870_r, 0, kSin, {{2, kG9}, {1, kF9}}},
    {1138_r, 0, kSin, {{3, kG9}, {1, kF9}}},
    {472_r, 0, kSin, {{2, kG9}, {-1, kF9}}},
    {353_r, 0, kSin, {{4, kG9}, {1, kF9}}},
    {-144_r, 0, kSin, {{1, kG9}, {-3, kF9}}},
    {-119_r, 0, kSin, {{3, kF9}}},
    {-111_r, 0, kSin, {{1, kG9}, {3, kF9}}},
};

template <int N>
constexpr SeriesTable Table(const SeriesTerm (&terms)[N]) {
  return SeriesTable{terms, N};
}

}  // namespace

SeriesTable LatitudeTerms(int body) {
  switch (body) {
    case 2:
      return Table(kMoonLatitude);
    case 3:
      return Table(kMercuryLatitude);
    case 4:
      return Table(kVenusLatitude);
    case 5:
      return Table(kMarsLatitude);
    case 6:
      return Table(kJupiterLatitude);
    case 7:
      return Table(kSaturnLatitude);
    case 8:
      return Table(kUranusLatitude);
    case 9:
      return Table(kNeptuneLatitude);
    case 10:
      return Table(kPlutoLatitude);
    default:
      return SeriesTable{nullptr, 0};
  }
}
