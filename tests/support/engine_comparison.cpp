#include "support/engine_comparison.h"

#include <bit>
#include <cstdio>
#include <random>
#include <vector>

#include "astro/body_tables.h"
#include "astro/compute_ephemeris.h"
#include "astro/entered_moment.h"
#include "astro/term_combinations.h"
#include "astro/time_scales.h"

namespace {

// A moment as the questions enter it, at a random place.
ObservingState RandomMoment(std::mt19937_64& random) {
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto whole = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  ObservingState s;
  FillBodyTables(s);
  s.starCount = 3;  // a few catalogue stars before the bodies' slots
  // One draw a statement, so that the order of the draws is the same
  // with every compiler.
  const int year = whole(1, 4000);
  const int month = whole(1, 12);
  const int dayOfMonth = whole(1, 28);
  const double day = dayOfMonth + uniform(0, 1);
  const int hours = whole(0, 23);
  const int minutes = whole(0, 59);
  const double clock = hours + minutes / 100.0;  // hh.mm
  const double zone = whole(-24, 24) / 2.0;
  EnterMoment(s, static_cast<int16_t>(year), Real48(month), Real48(day), Real48(clock),
              Real48(zone));
  s.latitude = Real48(uniform(-90, 90));
  return s;
}

// Each Real48 output of the engine, named, from both states; the first
// that differs in any bit (the sign of a zero included).
class Comparer {
 public:
  Comparer(const ObservingState& lanes, const ObservingState& exact) : a_(lanes), b_(exact) {}

  void Value(const char* name, Real48 ObservingState::*field) {
    One(name, -1, a_.*field, b_.*field);
  }
  template <size_t N>
  void Values(const char* name, std::array<Real48, N> ObservingState::*field) {
    for (size_t i = 0; i < N; ++i) One(name, static_cast<int>(i), (a_.*field)[i], (b_.*field)[i]);
  }
  void Engine(const char* name, Real48 EngineWorkingValues::*field) {
    One(name, -1, a_.engine.*field, b_.engine.*field);
  }
  template <size_t N>
  void Engine(const char* name, std::array<Real48, N> EngineWorkingValues::*field) {
    for (size_t i = 0; i < N; ++i)
      One(name, static_cast<int>(i), (a_.engine.*field)[i], (b_.engine.*field)[i]);
  }
  void Engine(const char* name, std::vector<Real48> EngineWorkingValues::*field) {
    const auto& x = a_.engine.*field;
    const auto& y = b_.engine.*field;
    if (x.size() != y.size()) Differ(name, -1, "different sizes");
    for (size_t i = 0; i < x.size() && i < y.size(); ++i)
      One(name, static_cast<int>(i), x[i], y[i]);
  }
  void Text(const char* name, const std::string& x, const std::string& y) {
    if (x == y) return;
    std::string what = "\"";
    what += x;
    what += "\" and \"";
    what += y;
    what += '"';
    Differ(name, -1, what.c_str());
  }

  long compared = 0;
  std::string firstDifference;

 private:
  void One(const char* name, int index, Real48 x, Real48 y) {
    ++compared;
    const uint64_t bx = std::bit_cast<uint64_t>(x.ToDouble());
    const uint64_t by = std::bit_cast<uint64_t>(y.ToDouble());
    if (bx == by) return;
    char values[96];
    std::snprintf(values, sizeof values, "%a in lanes, %a exactly", x.ToDouble(), y.ToDouble());
    Differ(name, index, values);
  }
  void Differ(const char* name, int index, const char* what) {
    if (!firstDifference.empty()) return;
    firstDifference = name;
    if (index >= 0) {
      firstDifference += '[';
      firstDifference += std::to_string(index);
      firstDifference += ']';
    }
    firstDifference += ": ";
    firstDifference += what;
  }
  const ObservingState& a_;
  const ObservingState& b_;
};

}  // namespace

EngineComparison CompareEnginePaths(uint64_t seed, int moments) {
  EngineComparison r;
  std::mt19937_64 random(seed);
  const LaneCounts before = CountLanes();
  for (int m = 0; m < moments; ++m) {
    ObservingState lanes = RandomMoment(random);
    ComputeSiderealTime(lanes);
    ObservingState exact = lanes;
    ComputeEphemeris(lanes, EnginePath::kLanes);
    ComputeEphemeris(exact, EnginePath::kExact);
    Comparer c(lanes, exact);
    c.Engine("d", &EngineWorkingValues::d);
    c.Engine("T", &EngineWorkingValues::T);
    c.Engine("fundamentalArg", &EngineWorkingValues::fundamentalArg);
    c.Engine("combinationSine", &EngineWorkingValues::combinationSine);
    c.Engine("combinationCosine", &EngineWorkingValues::combinationCosine);
    c.Engine("seriesLongitude", &EngineWorkingValues::seriesLongitude);
    c.Engine("seriesLatitude", &EngineWorkingValues::seriesLatitude);
    c.Engine("seriesDistance", &EngineWorkingValues::seriesDistance);
    c.Engine("earthX", &EngineWorkingValues::earthX);
    c.Engine("earthY", &EngineWorkingValues::earthY);
    c.Engine("geoLongitude", &EngineWorkingValues::geoLongitude);
    c.Engine("geoLatitude", &EngineWorkingValues::geoLatitude);
    c.Engine("nutationInLongitude", &EngineWorkingValues::nutationInLongitude);
    c.Engine("obliquity", &EngineWorkingValues::obliquity);
    c.Values("raHours", &ObservingState::raHours);
    c.Values("decDegrees", &ObservingState::decDegrees);
    c.Values("starX", &ObservingState::starX);
    c.Values("starY", &ObservingState::starY);
    c.Values("starZ", &ObservingState::starZ);
    c.Values("starMagnitude", &ObservingState::starMagnitude);
    c.Value("sunriseSiderealTime", &ObservingState::sunriseSiderealTime);
    c.Value("sunsetSiderealTime", &ObservingState::sunsetSiderealTime);
    c.Value("dayLength", &ObservingState::dayLength);
    c.Value("moonElongation", &ObservingState::moonElongation);
    c.Value("illuminatedFraction", &ObservingState::illuminatedFraction);
    c.Text("phaseWord", lanes.phaseWord, exact.phaseWord);
    ++r.moments;
    r.valuesCompared += c.compared;
    if (!c.firstDifference.empty()) {
      if (r.differences == 0) {
        char moment[96];
        std::snprintf(moment, sizeof moment,
                      "year %d, month %d, day %.6f, clock %.2f, zone %.1f: ", lanes.year,
                      lanes.month, lanes.dayValue.ToDouble(), lanes.clockEntry.ToDouble(),
                      lanes.timeZone.ToDouble());
        r.firstDifference = moment + c.firstDifference;
      }
      ++r.differences;
    }
  }
  const LaneCounts after = CountLanes();
  r.blocks = static_cast<long>(after.blocks) * moments;
  r.sums = static_cast<long>(after.sums) * moments;
  r.blocksFormedAgain = after.blocksFormedAgain - before.blocksFormedAgain;
  r.sumsFormedAgain = after.sumsFormedAgain - before.sumsFormedAgain;
  return r;
}
