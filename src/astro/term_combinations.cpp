#include "astro/term_combinations.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "astro/series_tables.h"
#include "astro/sine_cosine.h"
#include "common/program_stop.h"

namespace {

// One combination: either a fundamental argument itself (argument > 0),
// or left + sign × right of two earlier combinations. A combination that
// only terms read, and only as a sine (or only as a cosine), gets only
// that one: half the operations.
struct Step {
  int argument;
  int left;
  int right;
  int sign;
  bool needSine = false;
  bool needCosine = false;
};

using Key = std::vector<std::pair<int, int>>;  // (argument, multiplier), by argument

// A term as the sums read it: coefficient × the sine or cosine of one
// combination.
struct Product {
  Real48 coefficient;
  int combination;
};

// One series regrouped for summing: per power of T, the sum of its
// constant terms (formed once, in table order) and its sine and cosine
// terms. The order of summation differs from the table's; only the last
// digits of a Real48 depend on it.
struct SumPlan {
  Real48 constant[3];
  bool hasConstant[3] = {false, false, false};
  std::vector<Product> sines[3];
  std::vector<Product> cosines[3];
};

struct Plan {
  std::vector<Step> steps;
  std::map<Key, int> index;
  std::array<std::array<std::vector<CompiledTerm>, kBodyCount + 1>, 3> series;
  std::array<std::array<SumPlan, kBodyCount + 1>, 3> sums;

  int Add(const Key& key, Step step) {
    steps.push_back(step);
    int n = static_cast<int>(steps.size()) - 1;
    index.emplace(key, n);
    return n;
  }

  // multiplier × argument, multiplier > 0; larger multiples from two halves.
  int Multiple(int argument, int multiplier) {
    Key key{{argument, multiplier}};
    if (auto it = index.find(key); it != index.end()) return it->second;
    if (multiplier == 1) return Add(key, {argument, 0, 0, 0});
    int half = multiplier / 2;
    int a = Multiple(argument, multiplier - half);
    int b = Multiple(argument, half);
    return Add(key, {0, a, b, 1});
  }

  // A combination sorted by argument with a positive first multiplier.
  int Combination(const Key& key) {
    if (key.size() == 1) return Multiple(key[0].first, key[0].second);
    if (auto it = index.find(key); it != index.end()) return it->second;
    Key head(key.begin(), key.end() - 1);
    int a = Combination(head);
    auto [argument, multiplier] = key.back();
    int b = Multiple(argument, multiplier < 0 ? -multiplier : multiplier);
    return Add(key, {0, a, b, multiplier < 0 ? -1 : 1});
  }

  CompiledTerm Compile(const SeriesTerm& term) {
    CompiledTerm out{term.coefficient, -1, term.kind, term.powerOfT};
    if (term.kind == kConstant) return out;
    Key key;
    for (const ArgumentMultiple& a : term.arguments) {
      if (a.multiplier == 0) continue;
      auto same = std::find_if(key.begin(), key.end(),
                               [&](const auto& p) { return p.first == a.argument; });
      if (same != key.end()) {
        same->second += a.multiplier;
      } else {
        key.emplace_back(a.argument, a.multiplier);
      }
    }
    std::erase_if(key, [](const auto& p) { return p.second == 0; });
    std::sort(key.begin(), key.end());
    if (key.empty()) throw ProgramStop{1, "series term without an argument"};
    if (key[0].second < 0) {
      // sin(−x) = −sin x, cos(−x) = cos x.
      for (auto& p : key) p.second = -p.second;
      if (term.kind == kSin) out.coefficient = -out.coefficient;
    }
    out.combination = static_cast<int16_t>(Combination(key));
    return out;
  }

  Plan() {
    for (int q = 0; q < 3; ++q) {
      for (int body = 1; body <= kBodyCount; ++body) {
        SeriesTable table = q == kLongitudeSeries  ? LongitudeTerms(body)
                            : q == kLatitudeSeries ? LatitudeTerms(body)
                                                   : DistanceTerms(body);
        for (int i = 0; i < table.count; ++i) series[q][body].push_back(Compile(table.terms[i]));
        SumPlan& sum = sums[q][body];
        for (const CompiledTerm& t : series[q][body]) {
          const int p = t.powerOfT;
          if (t.kind == kConstant) {
            sum.constant[p] = sum.hasConstant[p] ? sum.constant[p] + t.coefficient : t.coefficient;
            sum.hasConstant[p] = true;
          } else {
            (t.kind == kSin ? sum.sines : sum.cosines)[p].push_back({t.coefficient, t.combination});
          }
        }
      }
    }
    for (const auto& bodies : series)
      for (const auto& terms : bodies)
        for (const CompiledTerm& t : terms) {
          if (t.kind == kSin) steps[t.combination].needSine = true;
          if (t.kind == kCos) steps[t.combination].needCosine = true;
        }
    // A sum needs both functions of both its parts; parts come first.
    for (int i = static_cast<int>(steps.size()) - 1; i >= 0; --i) {
      Step& step = steps[i];
      if (step.argument > 0 || !(step.needSine || step.needCosine)) continue;
      for (int part : {step.left, step.right}) steps[part].needSine = steps[part].needCosine = true;
    }
  }
};

const Plan& ThePlan() {
  static const Plan plan;
  return plan;
}

}  // namespace

int CombinationCount() {
  return static_cast<int>(ThePlan().steps.size());
}

const std::vector<CompiledTerm>& CompiledTerms(SeriesQuantity quantity, int body) {
  return ThePlan().series[quantity][body];
}

void EvaluateCombinations(ObservingState& s) {
  const Plan& plan = ThePlan();
  size_t n = plan.steps.size();
  s.combinationSine.resize(n);
  s.combinationCosine.resize(n);
  Real48* sine = s.combinationSine.data();
  Real48* cosine = s.combinationCosine.data();
  for (size_t i = 0; i < n; ++i) {
    const Step& step = plan.steps[i];
    if (step.argument > 0) {
      SineCosine sc = SinCos(s.fundamentalArg[step.argument]);
      sine[i] = sc.sine;
      cosine[i] = sc.cosine;
      continue;
    }
    Real48 sl = sine[step.left], cl = cosine[step.left];
    Real48 sr = sine[step.right], cr = cosine[step.right];
    if (step.sign > 0) {
      if (step.needSine) sine[i] = sl * cr + cl * sr;
      if (step.needCosine) cosine[i] = cl * cr - sl * sr;
    } else {
      if (step.needSine) sine[i] = sl * cr - cl * sr;
      if (step.needCosine) cosine[i] = cl * cr + sl * sr;
    }
  }
}

namespace {

// Σ coefficient × value[combination] over n ≥ 1 products, in four running
// sums so that consecutive additions do not wait on each other.
Real48 SumOfProducts(const Product* t, int n, const Real48* value) {
  if (n < 4) {
    Real48 sum = t[0].coefficient * value[t[0].combination];
    for (int i = 1; i < n; ++i) sum = sum + t[i].coefficient * value[t[i].combination];
    return sum;
  }
  Real48 a = t[0].coefficient * value[t[0].combination];
  Real48 b = t[1].coefficient * value[t[1].combination];
  Real48 c = t[2].coefficient * value[t[2].combination];
  Real48 d = t[3].coefficient * value[t[3].combination];
  int i = 4;
  for (; i + 4 <= n; i += 4) {
    a = a + t[i].coefficient * value[t[i].combination];
    b = b + t[i + 1].coefficient * value[t[i + 1].combination];
    c = c + t[i + 2].coefficient * value[t[i + 2].combination];
    d = d + t[i + 3].coefficient * value[t[i + 3].combination];
  }
  for (; i < n; ++i) a = a + t[i].coefficient * value[t[i].combination];
  return (a + b) + (c + d);
}

// Adds `part` to `sum`, or starts it; sums of nothing are never formed.
void Accumulate(Real48& sum, bool& started, Real48 part) {
  sum = started ? sum + part : part;
  started = true;
}

}  // namespace

Real48 SumSeries(const ObservingState& s, SeriesQuantity quantity, int body) {
  const SumPlan& plan = ThePlan().sums[quantity][body];
  const Real48* sine = s.combinationSine.data();
  const Real48* cosine = s.combinationCosine.data();
  Real48 sum[3];
  bool started[3] = {false, false, false};
  for (int p = 0; p < 3; ++p) {
    if (plan.hasConstant[p]) Accumulate(sum[p], started[p], plan.constant[p]);
    if (int n = static_cast<int>(plan.sines[p].size()))
      Accumulate(sum[p], started[p], SumOfProducts(plan.sines[p].data(), n, sine));
    if (int n = static_cast<int>(plan.cosines[p].size()))
      Accumulate(sum[p], started[p], SumOfProducts(plan.cosines[p].data(), n, cosine));
  }
  // constant + (first + second × T) × T, leaving out the powers without terms.
  if (started[2]) {
    Real48 second = sum[2] * s.T;
    sum[1] = started[1] ? sum[1] + second : second;
    started[1] = true;
  }
  if (!started[1]) return sum[0];
  Real48 first = sum[1] * s.T;
  return started[0] ? sum[0] + first : first;
}
