// Distance series: astronomical units, the Moon's in Earth radii. The
// first term of each is the mean distance. The Sun's distance from the
// Earth is also the Earth's from the Sun.
//
// Low-precision series of the form of Van Flandern and Pulkkinen (1979).
// Each row: coefficient, power of T, sin / cos / constant, and the
// multiples of the fundamental arguments.
#include "astro/series_tables.h"

namespace {

// Sun, 3 terms.
const SeriesTerm kSunDistance[] = {
    {1.00014_r, 0, kConstant, {}},
    {-0.01675_r, 0, kCos, {{1, kGs}}},
    {-0.00014_r, 0, kCos, {{2, kGs}}},
};

// Moon, 30 terms.
const SeriesTerm kMoonDistance[] = {
    {60.36298_r, 0, kConstant, {}},
    {-3.27746_r, 0, kCos, {{1, kGm}}},
    {-0.57994_r, 0, kCos, {{1, kGm}, {-2, kDm}}},
    {-0.46357_r, 0, kCos, {{2, kDm}}},
    {-0.08904_r, 0, kCos, {{2, kGm}}},
    {0.03865_r, 0, kCos, {{2, kGm}, {-2, kDm}}},
    {-0.03237_r, 0, kCos, {{2, kDm}, {-1, kGs}}},
    {-0.02688_r, 0, kCos, {{1, kGm}, {2, kDm}}},
    {-0.02358_r, 0, kCos, {{1, kGm}, {-2, kDm}, {1, kGs}}},
    {-0.0203_r, 0, kCos, {{1, kGm}, {-1, kGs}}},
    {0.01719_r, 0, kCos, {{1, kDm}}},
    {0.01671_r, 0, kCos, {{1, kGm}, {1, kGs}}},
    {0.01247_r, 0, kCos, {{1, kGm}, {-2, kFm}}},
    {0.00704_r, 0, kCos, {{1, kGs}}},
    {0.00529_r, 0, kCos, {{2, kDm}, {1, kGs}}},
    {-0.00524_r, 0, kCos, {{1, kGm}, {-4, kDm}}},
    {0.00398_r, 0, kCos, {{1, kGm}, {-2, kDm}, {-1, kGs}}},
    {-0.00366_r, 0, kCos, {{3, kGm}}},
    {-0.00295_r, 0, kCos, {{2, kGm}, {-4, kDm}}},
    {-0.00263_r, 0, kCos, {{1, kDm}, {1, kGs}}},
    {0.00249_r, 0, kCos, {{3, kGm}, {-2, kDm}}},
    {-0.00221_r, 0, kCos, {{1, kGm}, {2, kDm}, {-1, kGs}}},
    {0.00185_r, 0, kCos, {{2, kFm}, {-2, kDm}}},
    {-0.00161_r, 0, kCos, {{2, kDm}, {-2, kGs}}},
    {0.00147_r, 0, kCos, {{1, kGm}, {2, kFm}, {-2, kDm}}},
    {-0.00142_r, 0, kCos, {{4, kDm}}},
    {0.00139_r, 0, kCos, {{2, kGm}, {-2, kDm}, {1, kGs}}},
    {-0.00118_r, 0, kCos, {{1, kGm}, {-4, kDm}, {1, kGs}}},
    {-0.00116_r, 0, kCos, {{2, kGm}, {2, kDm}}},
    {-0.0011_r, 0, kCos, {{2, kGm}, {-1, kGs}}},
};

// Mercury, 5 terms.
const SeriesTerm kMercuryDistance[] = {
    {0.39528_r, 0, kConstant, {}},     {-0.07834_r, 0, kCos, {{1, kG1}}},
    {-0.00795_r, 0, kCos, {{2, kG1}}}, {-0.00121_r, 0, kCos, {{3, kG1}}},
    {-0.00022_r, 0, kCos, {{4, kG1}}},
};

// Venus, 2 terms.
const SeriesTerm kVenusDistance[] = {
    {0.72335_r, 0, kConstant, {}},
    {-0.00493_r, 0, kCos, {{1, kG2}}},
};

// Mars, 4 terms.
const SeriesTerm kMarsDistance[] = {
    {1.53031_r, 0, kConstant, {}},
    {-0.1417_r, 0, kCos, {{1, kG4}}},
    {-0.0066_r, 0, kCos, {{2, kG4}}},
    {-0.00047_r, 0, kCos, {{3, kG4}}},
};

// Jupiter, 18 terms.
const SeriesTerm kJupiterDistance[] = {
    {5.20883_r, 0, kConstant, {}},
    {-0.25122_r, 0, kCos, {{1, kG5}}},
    {-0.00604_r, 0, kCos, {{2, kG5}}},
    {0.0026_r, 0, kCos, {{2, kG5}, {-2, kG6}}},
    {-0.0017_r, 0, kCos, {{3, kG5}, {-5, kG6}}},
    {-0.00106_r, 0, kSin, {{2, kG5}, {-2, kG6}}},
    {-0.00091_r, 1, kSin, {{1, kG5}}},
    {-0.00084_r, 1, kCos, {{1, kG5}}},
    {0.00069_r, 0, kSin, {{2, kG5}, {-3, kG6}}},
    {-0.00067_r, 0, kSin, {{1, kG5}, {-5, kG6}}},
    {0.00066_r, 0, kSin, {{3, kG5}, {-5, kG6}}},
    {0.00063_r, 0, kSin, {{1, kG5}, {-1, kG6}}},
    {-0.00051_r, 0, kCos, {{2, kG5}, {-3, kG6}}},
    {-0.00046_r, 0, kSin, {{1, kG5}}},
    {-0.00029_r, 0, kCos, {{1, kG5}, {-5, kG6}}},
    {0.00027_r, 0, kCos, {{1, kG5}, {-2, kG6}}},
    {-0.00022_r, 0, kCos, {{3, kG5}}},
    {-0.00021_r, 0, kSin, {{2, kG5}, {-5, kG6}}},
};

// Saturn, 25 terms.
const SeriesTerm kSaturnDistance[] = {
    {9.55774_r, 0, kConstant, {}},
    {-0.53252_r, 0, kCos, {{1, kG6}}},
    {-0.01878_r, 0, kSin, {{2, kG5}, {-4, kG6}}},
    {-0.01482_r, 0, kCos, {{2, kG6}}},
    {0.00817_r, 0, kSin, {{1, kG5}, {-1, kG6}}},
    {-0.00539_r, 0, kCos, {{1, kG5}, {-2, kG6}}},
    {-0.00524_r, 1, kSin, {{1, kG6}}},
    {0.00349_r, 0, kSin, {{2, kG5}, {-5, kG6}}},
    {0.00347_r, 0, kSin, {{2, kG5}, {-6, kG6}}},
    {0.00328_r, 1, kCos, {{1, kG6}}},
    {-0.00225_r, 0, kSin, {{1, kG6}}},
    {0.00149_r, 0, kCos, {{2, kG5}, {-6, kG6}}},
    {-0.00126_r, 0, kCos, {{2, kG5}, {-2, kG6}}},
    {0.00104_r, 0, kCos, {{1, kG5}, {-1, kG6}}},
    {0.00101_r, 0, kCos, {{2, kG5}, {-5, kG6}}},
    {0.00098_r, 0, kCos, {{1, kG5}, {-3, kG6}}},
    {-0.00073_r, 0, kCos, {{2, kG5}, {-3, kG6}}},
    {-0.00062_r, 0, kCos, {{3, kG6}}},
    {0.00042_r, 0, kSin, {{2, kG6}, {-3, kG7}}},
    {0.00041_r, 0, kSin, {{2, kG5}, {-2, kG6}}},
    {-0.0004_r, 0, kSin, {{1, kG5}, {-3, kG6}}},
    {0.0004_r, 0, kCos, {{2, kG5}, {-4, kG6}}},
    {-0.00028_r, 1, kConstant, {}},
    {-0.00023_r, 0, kSin, {{1, kG5}}},
    {0.0002_r, 0, kSin, {{2, kG5}, {-7, kG6}}},
};

// Uranus, 13 terms.
const SeriesTerm kUranusDistance[] = {
    {19.21216_r, 0, kConstant, {}},
    {-0.90154_r, 0, kCos, {{1, kG7}}},
    {-0.02488_r, 1, kSin, {{1, kG7}}},
    {-0.02121_r, 0, kCos, {{2, kG7}}},
    {-0.00585_r, 0, kCos, {{1, kG6}, {-2, kG7}}},
    {-0.00508_r, 1, kCos, {{1, kG7}}},
    {-0.00451_r, 0, kCos, {{1, kG5}, {-1, kG7}}},
    {0.00336_r, 0, kSin, {{1, kG6}, {-1, kG7}}},
    {0.00198_r, 0, kSin, {{1, kG5}, {-1, kG7}}},
    {0.00118_r, 0, kCos, {{1, kG6}, {-3, kG7}}},
    {0.00107_r, 0, kSin, {{1, kG6}, {-2, kG7}}},
    {-0.00103_r, 1, kSin, {{2, kG7}}},
    {-0.00081_r, 0, kCos, {{3, kG7}, {-3, kG8}}},
};

// Neptune, 8 terms.
const SeriesTerm kNeptuneDistance[] = {
    {30.07175_r, 0, kConstant, {}},
    {-0.25701_r, 0, kCos, {{1, kG8}}},
    {-0.00787_r, 0, kCos, {{2, kL7}, {-1, kG7}, {-2, kL8}}},
    {0.00409_r, 0, kCos, {{1, kG5}, {-1, kG8}}},
    {-0.00314_r, 1, kSin, {{1, kG8}}},
    {0.0025_r, 0, kSin, {{1, kG5}, {-1, kG8}}},
    {-0.00194_r, 0, kSin, {{1, kG6}, {-1, kG8}}},
    {0.00185_r, 0, kCos, {{1, kG6}, {-1, kG8}}},
};

// Pluto, 5 terms.
const SeriesTerm kPlutoDistance[] = {
    {40.74638_r, 0, kConstant, {}},    {-9.58235_r, 0, kCos, {{1, kG9}}},
    {-1.16703_r, 0, kCos, {{2, kG9}}}, {-0.22649_r, 0, kCos, {{3, kG9}}},
    {-0.04996_r, 0, kCos, {{4, kG9}}},
};

template <int N>
constexpr SeriesTable Table(const SeriesTerm (&terms)[N]) {
  return SeriesTable{terms, N};
}

}  // namespace

SeriesTable DistanceTerms(int body) {
  switch (body) {
    case 1:
      return Table(kSunDistance);
    case 2:
      return Table(kMoonDistance);
    case 3:
      return Table(kMercuryDistance);
    case 4:
      return Table(kVenusDistance);
    case 5:
      return Table(kMarsDistance);
    case 6:
      return Table(kJupiterDistance);
    case 7:
      return Table(kSaturnDistance);
    case 8:
      return Table(kUranusDistance);
    case 9:
      return Table(kNeptuneDistance);
    case 10:
      return Table(kPlutoDistance);
    default:
      return SeriesTable{nullptr, 0};
  }
}
