#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "astro/argument_table.h"
#include "astro/run_series.h"
#include "astro/series_tables.h"
#include "astro/term_combinations.h"
#include "engine_fixture.h"

namespace {

struct TermCounts {
  int body;
  int longitude, latitude, distance;
};

// The number of terms of each series: a table that lost or gained a term
// shows here.
const TermCounts kTermCounts[] = {
    {kSun, 12, 0, 3},     {kMoon, 55, 38, 30},    {kMercury, 15, 11, 5}, {kVenus, 6, 3, 2},
    {kMars, 23, 4, 4},    {kJupiter, 54, 12, 18}, {kSaturn, 78, 28, 25}, {kUranus, 38, 3, 13},
    {kNeptune, 14, 4, 8}, {kPluto, 12, 10, 5},
};

TEST(SeriesTables, EachTableHoldsItsNumberOfTerms) {
  for (const TermCounts& c : kTermCounts) {
    EXPECT_EQ(LongitudeTerms(c.body).count, c.longitude) << c.body;
    EXPECT_EQ(LatitudeTerms(c.body).count, c.latitude) << c.body;
    EXPECT_EQ(DistanceTerms(c.body).count, c.distance) << c.body;
  }
}

ObservingState SeriesAt(const Moment& m) {
  ObservingState s = StateFor(m);
  ComputeSiderealTime(s);
  ComputeDayCount(s);
  LoadArgumentTable(s);
  ComputeFundamentalArguments(s);
  RunSeries(s);
  return s;
}

// The sines and cosines built by angle addition against a direct Sin and
// Cos of each term's argument sum, for every term of every table, at dates
// far apart. Catches a wrong sign or multiple in the combinations.
TEST(SeriesTables, CombinationsMatchTheDirectSineAndCosine) {
  for (const Moment& m :
       {kJ2000, kFeb1989, Moment{1900, 3, 1, 0.0, 0}, Moment{2100, 9, 30, 6.0, 0}}) {
    ObservingState s = SeriesAt(m);
    using Lookup = SeriesTable (*)(int);
    const Lookup lookups[3] = {LongitudeTerms, LatitudeTerms, DistanceTerms};
    for (int q = 0; q < 3; ++q) {
      for (int body = kSun; body <= kPluto; ++body) {
        SeriesTable table = lookups[q](body);
        const auto& compiled = CompiledTerms(static_cast<SeriesQuantity>(q), body);
        ASSERT_EQ(static_cast<int>(compiled.size()), table.count);
        for (int i = 0; i < table.count; ++i) {
          const SeriesTerm& term = table.terms[i];
          if (term.kind == kConstant) continue;
          double angle = 0;
          for (const ArgumentMultiple& a : term.arguments)
            angle += a.multiplier * s.engine.fundamentalArg[a.argument].ToDouble();
          double direct =
              term.coefficient.ToDouble() * (term.kind == kSin ? std::sin(angle) : std::cos(angle));
          const CompiledTerm& c = compiled[i];
          double built = c.coefficient.ToDouble() *
                         (c.kind == kSin ? s.engine.combinationSine[c.combination].ToDouble()
                                         : s.engine.combinationCosine[c.combination].ToDouble());
          EXPECT_NEAR(built, direct, 1e-9 * std::fabs(term.coefficient.ToDouble()))
              << "quantity " << q << " body " << body << " term " << i + 1;
        }
      }
    }
  }
}

// SumSeries against the sum of the same terms in table order, each term
// coefficient × function × T^p formed and added in Real48, at dates over
// two thousand years. Either order lies within n + 2 roundings of 2^-40
// of the exact sum, so the two differ by at most 2 (n + 2) 2^-40 Σ|term|;
// a lost or doubled term, a wrong sign or a term on the wrong power of T
// is far larger.
TEST(SeriesSums, AgreeWithTheTableOrderSumToRounding) {
  for (int year = 1000; year <= 3000; year += 50) {
    ObservingState s = SeriesAt(Moment{year, 1.0 + year % 12, 1.0 + year % 28, 0.3 + year % 24, 0});
    for (int q = 0; q < 3; ++q) {
      const SeriesQuantity quantity = static_cast<SeriesQuantity>(q);
      for (int body = kSun; body <= kPluto; ++body) {
        const auto& terms = CompiledTerms(quantity, body);
        if (terms.empty()) continue;
        Real48 tableOrder;
        double magnitudes = 0;
        for (size_t i = 0; i < terms.size(); ++i) {
          const CompiledTerm& t = terms[i];
          Real48 term = t.coefficient;
          if (t.kind == kSin) term = term * s.engine.combinationSine[t.combination];
          if (t.kind == kCos) term = term * s.engine.combinationCosine[t.combination];
          for (int p = 0; p < t.powerOfT; ++p) term = term * s.engine.T;
          tableOrder = i == 0 ? term : tableOrder + term;
          magnitudes += std::fabs(term.ToDouble());
        }
        const double bound =
            2.0 * static_cast<double>(terms.size() + 2) * std::ldexp(1.0, -40) * magnitudes;
        EXPECT_NEAR(SumSeries(s, quantity, body).ToDouble(), tableOrder.ToDouble(), bound)
            << "year " << year << " quantity " << q << " body " << body;
      }
    }
  }
}

// The series at d = 0 to three significant digits: longitude and latitude
// in degrees, distance in AU (the Moon's in Earth radii). Each is checked
// to half a unit of its last digit; 0.98, 0.47, −0.68 and 0.24 are given
// with two digits (at three the series give 0.983, 0.466, −0.684 and
// 0.242).
struct SeriesValue {
  int body;
  const char* longitude;
  const char* latitude;
  const char* distance;
};

const SeriesValue kAtJ2000[] = {
    {kEarth, "100", nullptr, "0.98"},    {kSun, "280", "0", "0.98"},
    {kMoon, "223", "5.17", "63.1"},      {kMercury, "254", "-3.02", "0.47"},
    {kVenus, "183", "3.26", "0.72"},     {kMars, "359", "-1.42", "1.39"},
    {kJupiter, "36.3", "-1.17", "4.97"}, {kSaturn, "45.7", "-2.30", "9.18"},
    {kUranus, "316", "-0.68", "19.9"},   {kNeptune, "304", "0.24", "30.1"},
    {kPluto, "250", "11.3", "30.3"},
};

void ExpectToItsDigits(double value, const char* digits, const char* what, int body) {
  const char* point = std::strchr(digits, '.');
  int decimals = point ? static_cast<int>(std::strlen(point + 1)) : 0;
  EXPECT_NEAR(value, std::stod(digits), 0.5 * std::pow(10.0, -decimals) + 1e-9)
      << what << " of body " << body;
}

TEST(Series, LongitudesLatitudesAndDistancesAtJ2000) {
  ObservingState s = SeriesAt(kJ2000);
  for (const SeriesValue& v : kAtJ2000) {
    ExpectToItsDigits(Degrees(s.engine.seriesLongitude[v.body]), v.longitude, "longitude", v.body);
    if (v.latitude)
      ExpectToItsDigits(Degrees(s.engine.seriesLatitude[v.body]), v.latitude, "latitude", v.body);
    ExpectToItsDigits(s.engine.seriesDistance[v.body].ToDouble(), v.distance, "distance", v.body);
  }
}

TEST(Series, EarthIsTheSunHalfATurnOnAndLongitudesLieInOneTurn) {
  for (const Moment& m : {kJ2000, kFeb1989, Moment{1950, 7, 14, 3.0, 0}}) {
    ObservingState s = SeriesAt(m);
    double sun = s.engine.seriesLongitude[kSun].ToDouble();
    double earth = s.engine.seriesLongitude[kEarth].ToDouble();
    double expected = sun >= 3.14159 ? 3.14159 : 2 * 3.14159 - 3.14159;
    EXPECT_NEAR(std::fabs(sun - earth), expected, 1e-9);
    EXPECT_EQ(s.engine.seriesDistance[kEarth], s.engine.seriesDistance[kSun]);
    for (int k = kEarth; k <= kPluto; ++k) {
      EXPECT_GE(s.engine.seriesLongitude[k].ToDouble(), 0.0) << k;
      EXPECT_LE(s.engine.seriesLongitude[k].ToDouble(), 2 * 3.14159) << k;
    }
    EXPECT_EQ(s.engine.seriesLatitude[kSun], 0_r);
  }
}

}  // namespace
