#include "astro/term_combinations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "astro/real48_pair.h"
#include "astro/series_tables.h"
#include "astro/sine_cosine.h"

namespace {

// One combination: either a fundamental argument itself (argument > 0),
// or left + sign × right of two earlier combinations. Both functions of
// every combination are formed together, in the two lanes of one pair of
// operations: as cheap as forming one. Where left + right and left − right
// are both needed, the four products are formed once for the two
// (`partner` is the other one, formed by the first of the two).
struct Step {
  int argument;
  int left;
  int right;
  int sign;
  int partner = -1;
  bool formedByPartner = false;
  // Where the step forms both: the indexes of left + right and left − right.
  int sumIndex = -1;
  int differenceIndex = -1;
};

using Key = std::vector<std::pair<int, int>>;  // (argument, multiplier), by argument

// Terms as the sums read them: coefficient × the sine or cosine of one
// combination, coefficients side by side so that two load together.
// shortCoefficients: every coefficient has at most kShortFactorBits (13)
// significant bits (the whole arcseconds below 8192, and larger ones ending
// in zero bits).
struct Products {
  std::vector<Real48> coefficients;
  std::vector<int> combinations;
  bool shortCoefficients = true;
};

// Significant bits of a Real48 value: from the leading bit to the last 1.
int SignificantBits(Real48 x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x.ToDouble());
  const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  return 53 - std::countr_zero(significand);
}

// One series regrouped for summing: per power of T, the sum of its
// constant terms (formed once, in table order) and its sine and cosine
// terms. The order of summation differs from the table's, which changes
// only the rounding (term_combinations.h bounds the difference).
struct SumPlan {
  Real48 constant[3];
  bool hasConstant[3] = {false, false, false};
  Products sines[3];
  Products cosines[3];
};

// Room for the combinations of all tables (the tables hold 278).
constexpr size_t kMaxCombinations = 320;

// How EvaluateCombinations forms the combinations that are not arguments:
// from the parts `left` and `right`, left + right into `sumIndex` and
// left − right into `differenceIndex` (−1 where not wanted). A combination
// that no other one is built from, and that the terms read only as a sine
// (or only as a cosine), gets only that function (`only` kSin or kCos, with
// `sign`): half the products.
struct Formation {
  int left;
  int right;
  int sumIndex;
  int differenceIndex;
  TermKind only = kConstant;
  int sign = 0;
};

struct Plan {
  std::vector<Step> steps;
  // The argument steps (index, argument), then the formations, in the
  // order of the steps: every part is formed before it is read.
  std::vector<std::pair<int, int>> arguments;
  std::vector<Formation> formations;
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
    // Every table term but a constant names an argument.
    assert(!key.empty());
    if (key[0].second < 0) {
      // sin(−x) = −sin x, cos(−x) = cos x.
      for (auto& p : key) p.second = -p.second;
      if (term.kind == kSin) out.coefficient = -out.coefficient;
    }
    out.combination = static_cast<int16_t>(Combination(key));
    return out;
  }

  Plan() {
    CompileTables();
    PairSumsWithDifferences();
    ChooseFormations();
  }

  // Step 1: every term of every table compiled to its combination (which
  // collects the combinations as steps, parts first), and the terms of
  // each series regrouped for summing.
  void CompileTables() {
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
            Products& products = (t.kind == kSin ? sum.sines : sum.cosines)[p];
            products.coefficients.push_back(t.coefficient);
            products.combinations.push_back(t.combination);
            if (SignificantBits(t.coefficient) > kShortFactorBits)
              products.shortCoefficients = false;
          }
        }
      }
    }
    // The tables are fixed and the evaluation holds their combinations in
    // one array of this many: more is a fault of the build, which no input
    // can cause, and it is checked in every build since it would overrun.
    if (steps.size() > kMaxCombinations) {
      std::fputs("internal fault: the series tables need more than kMaxCombinations\n", stderr);
      std::abort();
    }
  }

  // Step 2: where left + right and left − right of the same two parts are
  // both combinations, the first of the two forms both.
  void PairSumsWithDifferences() {
    std::map<std::pair<int, int>, int> byParts;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
      Step& step = steps[i];
      if (step.argument > 0 || step.left == step.right) continue;
      auto [it, first] = byParts.emplace(std::pair{step.left, step.right}, i);
      if (first) continue;
      Step& earlier = steps[it->second];
      if (earlier.partner < 0 && earlier.sign != step.sign) {
        earlier.partner = i;
        earlier.sumIndex = earlier.sign > 0 ? it->second : i;
        earlier.differenceIndex = earlier.sign > 0 ? i : it->second;
        step.formedByPartner = true;
      }
    }
  }

  // Step 3: the arguments, and how each other combination is formed: both
  // functions, both functions of a sum and a difference together, or only
  // the one function that the terms read.
  void ChooseFormations() {
    // Which functions of each combination are read: by the terms, and both
    // of every part of another combination.
    std::vector<bool> readAsSine(steps.size()), readAsCosine(steps.size()), isPart(steps.size());
    for (const auto& bodies : series)
      for (const auto& terms : bodies)
        for (const CompiledTerm& t : terms) {
          if (t.kind == kSin) readAsSine[t.combination] = true;
          if (t.kind == kCos) readAsCosine[t.combination] = true;
        }
    for (const Step& step : steps)
      if (step.argument == 0) isPart[step.left] = isPart[step.right] = true;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
      const Step& step = steps[i];
      const bool oneFunction = !isPart[i] && step.partner < 0 && !step.formedByPartner &&
                               readAsSine[i] != readAsCosine[i];
      if (step.argument > 0) {
        arguments.emplace_back(i, step.argument);
      } else if (oneFunction) {
        formations.push_back(
            {step.left, step.right, i, -1, readAsSine[i] ? kSin : kCos, step.sign});
      } else if (step.partner >= 0) {
        formations.push_back({step.left, step.right, step.sumIndex, step.differenceIndex});
      } else if (!step.formedByPartner) {
        formations.push_back(
            {step.left, step.right, step.sign > 0 ? i : -1, step.sign > 0 ? -1 : i});
      }
    }
  }
};

const Plan& ThePlan() {
  static const Plan plan;
  return plan;
}

}  // namespace

const std::vector<CompiledTerm>& CompiledTerms(SeriesQuantity quantity, int body) {
  return ThePlan().series[quantity][body];
}

void EvaluateCombinations(ObservingState& s) {
  const Plan& plan = ThePlan();
  const size_t n = plan.steps.size();
  s.engine.combinationSine.resize(n);
  s.engine.combinationCosine.resize(n);
  Real48* sine = s.engine.combinationSine.data();
  Real48* cosine = s.engine.combinationCosine.data();
  // (sine, cosine) of every combination, both lanes at once:
  //   sin(l ± r) = sl cr ± cl sr,  cos(l ± r) = cl cr ∓ sl sr.
  Real48Pair pairs[kMaxCombinations];
  auto keep = [&](int i, Real48Pair p) {
    pairs[i] = p;
    sine[i] = First(p);
    cosine[i] = Second(p);
  };
  for (const auto& [i, argument] : plan.arguments) {
    const SineCosine sc = SinCos(s.engine.fundamentalArg[argument]);
    keep(i, MakePair(sc.sine, sc.cosine));
  }
  for (const Formation& f : plan.formations) {
    const Real48Pair left = pairs[f.left];
    const Real48Pair right = pairs[f.right];
    if (f.only != kConstant) {
      // sin(l ± r) = (sl, cl)·(cr, ±sr) summed; cos(l ± r) = (cl, sl)·(cr, ∓sr) summed.
      const Real48Pair crRight = Swapped(right);  // (cr, sr)
      const bool negate = (f.only == kSin) != (f.sign > 0);
      const Real48Pair products =
          (f.only == kSin ? left : Swapped(left)) * (negate ? NegateSecond(crRight) : crRight);
      const Real48 value = First(products) + Second(products);
      (f.only == kSin ? sine : cosine)[f.sumIndex] = value;
      continue;
    }
    const Real48Pair straight = left * BothSecond(right);         // (sl cr, cl cr)
    const Real48Pair crossed = Swapped(left) * BothFirst(right);  // (cl sr, sl sr)
    if (f.sumIndex >= 0) keep(f.sumIndex, straight + NegateSecond(crossed));
    if (f.differenceIndex >= 0) keep(f.differenceIndex, straight + NegateFirst(crossed));
  }
}

namespace {

// Two products side by side: coefficients i and i + 1 times their values.
template <bool kShortCoefficients>
[[gnu::always_inline]] inline Real48Pair TwoProducts(const Real48* c, const int* k,
                                                     const Real48* value, int i) {
  const Real48Pair coefficients = LoadPair(c + i);
  const Real48Pair values = MakePair(value[k[i]], value[k[i + 1]]);
  if constexpr (kShortCoefficients) return MultiplyShortFactors(coefficients, values);
  return coefficients * values;
}

// Σ coefficient × value[combination] over n ≥ 1 products, in four running
// sums (two pairs; eight for long series) so that consecutive additions do
// not wait on each other.
template <bool kShortCoefficients>
Real48 SumOfProducts(const Real48* c, const int* k, int n, const Real48* value) {
  if (n < 4) {
    Real48 sum = c[0] * value[k[0]];
    for (int i = 1; i < n; ++i) sum = sum + c[i] * value[k[i]];
    return sum;
  }
  Real48Pair ab = TwoProducts<kShortCoefficients>(c, k, value, 0);
  Real48Pair cd = TwoProducts<kShortCoefficients>(c, k, value, 2);
  int i = 4;
  if (n >= 16) {
    // Long series: four pairs of running sums, half as long a chain.
    Real48Pair ef = TwoProducts<kShortCoefficients>(c, k, value, 4);
    Real48Pair gh = TwoProducts<kShortCoefficients>(c, k, value, 6);
    for (i = 8; i + 8 <= n; i += 8) {
      ab = AddRarelyHalfway(ab, TwoProducts<kShortCoefficients>(c, k, value, i));
      cd = AddRarelyHalfway(cd, TwoProducts<kShortCoefficients>(c, k, value, i + 2));
      ef = AddRarelyHalfway(ef, TwoProducts<kShortCoefficients>(c, k, value, i + 4));
      gh = AddRarelyHalfway(gh, TwoProducts<kShortCoefficients>(c, k, value, i + 6));
    }
    ab = ab + ef;
    cd = cd + gh;
  }
  for (; i + 4 <= n; i += 4) {
    ab = AddRarelyHalfway(ab, TwoProducts<kShortCoefficients>(c, k, value, i));
    cd = AddRarelyHalfway(cd, TwoProducts<kShortCoefficients>(c, k, value, i + 2));
  }
  if (i + 2 <= n) {
    ab = AddRarelyHalfway(ab, TwoProducts<kShortCoefficients>(c, k, value, i));
    i += 2;
  }
  const Real48Pair total = ab + cd;
  Real48 sum = First(total) + Second(total);
  if (i < n) sum = sum + c[i] * value[k[i]];
  return sum;
}

Real48 SumOfProducts(const Products& products, const Real48* value) {
  const Real48* c = products.coefficients.data();
  const int* k = products.combinations.data();
  const int n = static_cast<int>(products.coefficients.size());
  return products.shortCoefficients ? SumOfProducts<true>(c, k, n, value)
                                    : SumOfProducts<false>(c, k, n, value);
}

// Adds `part` to `sum`, or starts it; sums of nothing are never formed.
void Accumulate(Real48& sum, bool& started, Real48 part) {
  sum = started ? sum + part : part;
  started = true;
}

}  // namespace

Real48 SumSeries(const ObservingState& s, SeriesQuantity quantity, int body) {
  const SumPlan& plan = ThePlan().sums[quantity][body];
  const Real48* sine = s.engine.combinationSine.data();
  const Real48* cosine = s.engine.combinationCosine.data();
  Real48 sum[3];
  bool started[3] = {false, false, false};
  for (int p = 0; p < 3; ++p) {
    if (plan.hasConstant[p]) Accumulate(sum[p], started[p], plan.constant[p]);
    if (!plan.sines[p].coefficients.empty())
      Accumulate(sum[p], started[p], SumOfProducts(plan.sines[p], sine));
    if (!plan.cosines[p].coefficients.empty())
      Accumulate(sum[p], started[p], SumOfProducts(plan.cosines[p], cosine));
  }
  // constant + (first + second × T) × T, leaving out the powers without terms.
  if (started[2]) {
    Real48 second = sum[2] * s.engine.T;
    sum[1] = started[1] ? sum[1] + second : second;
    started[1] = true;
  }
  if (!started[1]) return sum[0];
  Real48 first = sum[1] * s.engine.T;
  return started[0] ? sum[0] + first : first;
}
