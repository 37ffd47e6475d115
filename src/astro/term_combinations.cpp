#include "astro/term_combinations.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "astro/real48_lanes.h"
#include "astro/real48_pair.h"
#include "astro/series_tables.h"
#include "astro/sine_cosine.h"

namespace {

// One combination: either a fundamental argument itself (argument > 0),
// or left + sign × right of two earlier combinations. Both functions of
// left + right and of left − right are formed together, four products and
// four sums in the four lanes of one operation each: as cheap as forming
// one function. Where both combinations are needed, one formation makes
// the two (`partner` is the other one, formed by the first of the two).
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
// combination, coefficients side by side so that four load together.
// shortCoefficient: all bits set where the coefficient has at most
// kShortFactorBits (13) significant bits (the whole arcseconds below 8192,
// and larger ones ending in zero bits), so that its products are exact.
struct Products {
  std::vector<Real48> coefficients;
  std::vector<int> combinations;
  std::vector<uint64_t> shortCoefficient;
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
// from the parts `left` and `right`, both functions of left + right into
// slot `sum` and of left − right into slot `difference`; each slot is
// given by the index of its first double (twice the slot's number, see
// kPairSlots), so that an address is one step. The four are
// formed in the four lanes of one operation; where one of the two is not
// wanted its slot is kUnusedSlot, a slot no combination has, and its lanes
// repeat the other's (`lanes`), so that they never meet what the wanted
// ones do not: a doubling (left = right) would give sin 0 = 0 exactly.
//
// `read` names the functions that anything reads: a combination that no
// other one is built from, and that the terms read only as a sine (or only
// as a cosine), needs only that one, which the exact path forms alone
// (two products and one sum); the other is left 0 in either path.
enum FormedLanes : int8_t { kSumAndDifference = 0, kSumTwice = 1, kDifferenceTwice = 2 };
struct Formation {
  int32_t left;
  int32_t right;
  int32_t sum;
  int32_t difference;
  FormedLanes lanes = kSumAndDifference;
  TermKind read = kConstant;  // kSin or kCos where only that function is read
};
constexpr int32_t kUnusedSlot = 2 * kMaxCombinations;

struct Plan {
  std::vector<Step> steps;
  // The argument steps (index, argument), then the formations, by depth
  // (ChooseFormations): every part is formed before it is read.
  std::vector<std::pair<int, int>> arguments;
  std::vector<int> argumentSlots;  // the first double of each argument's slot
  std::vector<Formation> formations;
  std::vector<int> unreadSlots;  // the doubles of the functions nobody reads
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
            products.shortCoefficient.push_back(
                SignificantBits(t.coefficient) <= kShortFactorBits ? ~uint64_t{0} : 0);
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

  // Step 3: the arguments, and the formations: each combination that is
  // not an argument is formed from its parts, together with its partner
  // where it has one.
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
    const auto slot = [](int index) { return static_cast<int32_t>(2 * index); };
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
      const Step& step = steps[i];
      if (step.argument > 0) {
        arguments.emplace_back(i, step.argument);
        argumentSlots.push_back(2 * i);
      } else if (step.partner >= 0) {
        formations.push_back(
            {slot(step.left), slot(step.right), slot(step.sumIndex), slot(step.differenceIndex)});
      } else if (!step.formedByPartner) {
        const bool sum = step.sign > 0;
        const bool oneFunction = !isPart[i] && readAsSine[i] != readAsCosine[i];
        const TermKind read = !oneFunction ? kConstant : readAsSine[i] ? kSin : kCos;
        formations.push_back({slot(step.left), slot(step.right), sum ? slot(i) : kUnusedSlot,
                              sum ? kUnusedSlot : slot(i), sum ? kSumTwice : kDifferenceTwice,
                              read});
        if (oneFunction) unreadSlots.push_back(slot(i) + (read == kSin ? 1 : 0));
      }
    }
    // By depth (an argument 0, a combination one more than its deeper
    // part), which keeps every part before what is formed from it and puts
    // formations that do not wait on each other side by side, for the
    // processor to overlap.
    std::vector<int> depth(steps.size(), 0);
    for (int i = 0; i < static_cast<int>(steps.size()); ++i)
      if (steps[i].argument == 0)
        depth[i] = 1 + std::max(depth[steps[i].left], depth[steps[i].right]);
    const auto formationDepth = [&](const Formation& f) {
      return std::max(depth[f.left / 2], depth[f.right / 2]);
    };
    std::stable_sort(formations.begin(), formations.end(),
                     [&](const Formation& a, const Formation& b) {
                       return formationDepth(a) < formationDepth(b);
                     });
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

// The lanes never cross a call between files (every helper of the lanes
// is inlined into the functions below), so the ABI of 32-byte vectors that
// GCC warns of plays no part.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

using namespace real48_lanes;

// How often a block of the lanes failed its check, for the comparison runs
// to report; counted only then, so the common path pays nothing.
std::atomic<uint64_t> blocksFormedAgain{0};
std::atomic<uint64_t> sumsFormedAgain{0};

// The combinations are kept as (sine, cosine) pairs of doubles, each a
// Real48 value: slot i at 2i and 2i + 1, and kUnusedSlot at the end for the
// functions nobody reads.
constexpr int kPairSlots = 2 * (kMaxCombinations + 1);

Real48 SlotValue(const double* pairs, int index) {
  return Real48::FromExact(pairs[index]);
}

// The signs of the second terms of (sin, cos, sin, cos) for each kind of
// formation: + − − + for the sum and the difference, + − + − for the sum
// twice, − + − + for the difference twice.
alignas(32) constexpr double kCrossedSigns[3][4] = {{1, -1, -1, 1}, {1, -1, 1, -1}, {-1, 1, -1, 1}};

Real48 WithSign(Real48 x, double sign) {
  return sign > 0 ? x : -x;
}

// The four lanes' functions from those of l and r, with the Real48
// operators one by one:
//   sin(l ± r) = sl cr ± cl sr,  cos(l ± r) = cl cr ∓ sl sr,
// the products formed first, then the sums (a difference as the sum with
// the product's negation, which is exact). Only the lanes of the wanted
// slots, and of those only the functions that are read, are formed.
void FormExactly(const Formation& f, double* pairs) {
  const Real48 sl = SlotValue(pairs, f.left), cl = SlotValue(pairs, f.left + 1);
  const Real48 sr = SlotValue(pairs, f.right), cr = SlotValue(pairs, f.right + 1);
  const double* signs = kCrossedSigns[f.lanes];
  const bool sines = f.read != kCos, cosines = f.read != kSin;
  Real48 slcr, clsr, clcr, slsr;
  if (sines) {
    slcr = sl * cr;
    clsr = cl * sr;
  }
  if (cosines) {
    clcr = cl * cr;
    slsr = sl * sr;
  }
  if (f.lanes != kDifferenceTwice) {  // lanes 0 and 1, the sum's slot
    if (sines) pairs[f.sum] = (slcr + WithSign(clsr, signs[0])).ToDouble();
    if (cosines) pairs[f.sum + 1] = (clcr + WithSign(slsr, signs[1])).ToDouble();
  }
  if (f.lanes != kSumTwice) {  // lanes 2 and 3, the difference's slot
    if (sines) pairs[f.difference] = (slcr + WithSign(clsr, signs[2])).ToDouble();
    if (cosines) pairs[f.difference + 1] = (clcr + WithSign(slsr, signs[3])).ToDouble();
  }
}

// The same in four lanes: the products (sl cr, cl cr, cl sr, sl sr), then
// (sl cr, cl cr, sl cr, cl cr) + (cl sr, sl sr, cl sr, sl sr) with the
// formation's signs (multiplying by ±1 is exact). The operands of the
// products are arguments' functions or sums of earlier formations, all
// kept within [kKeptLeast, kKeptLimit] (FormCombinationsInLanes).
typedef double DoublePair __attribute__((vector_size(2 * sizeof(double))));
VD_LANE_INLINE void FormInLanes(LaneCheck& check, const Formation& f, double* pairs) {
  DoublePair left, right;  // (sine, cosine)
  std::memcpy(&left, pairs + f.left, sizeof left);
  std::memcpy(&right, pairs + f.right, sizeof right);
  const Doubles products =
      MultiplyKeptOperands(check, __builtin_shufflevector(left, left, 0, 1, 1, 0),
                           __builtin_shufflevector(right, right, 1, 1, 0, 0));
  const Doubles straight = __builtin_shufflevector(products, products, 0, 1, 0, 1);
  const Doubles crossed = __builtin_shufflevector(products, products, 2, 3, 2, 3);
  Doubles signs;
  std::memcpy(&signs, kCrossedSigns[f.lanes], sizeof signs);
  const Doubles both = Add(check, straight, crossed * signs);
  // Each pair stored whole, so that a formation reading it loads it
  // straight from the store.
  const DoublePair sum = __builtin_shufflevector(both, both, 0, 1);
  const DoublePair difference = __builtin_shufflevector(both, both, 2, 3);
  std::memcpy(pairs + f.sum, &sum, sizeof sum);
  std::memcpy(pairs + f.difference, &difference, sizeof difference);
}

// True when the functions in the slots (each given by its first double)
// lie within [kKeptLeast, kKeptLimit], as the formations' operands must.
bool SlotsKept(const double* pairs, const int* slots, int count) {
  for (int i = 0; i < count; ++i)
    for (int half = 0; half < 2; ++half) {
      const double magnitude = std::fabs(pairs[slots[i] + half]);
      if (!(magnitude >= kKeptLeast && magnitude <= kKeptLimit)) return false;
    }
  return true;
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// AVX2 where the processor has it, chosen when the program starts.
#define VD_ENGINE_LANES_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VD_ENGINE_LANES_CLONES
#endif

// Formations are checked in blocks of this many; a block whose check fails
// is formed again exactly, in the same order. Each formation reads only
// slots formed before it (in an earlier block or earlier in its own), so
// formed again each gets its exact value.
constexpr int kFormationBlock = 16;

// The formations in lanes, from `pairs` holding the arguments' functions,
// each kept within [kKeptLeast, kKeptLimit]. A block that passes its check
// within the same range keeps its sums there. A block formed again exactly
// may not; the formations after one that does not are all formed exactly.
VD_ENGINE_LANES_CLONES
void FormCombinationsInLanes(const Formation* formations, int count, double* pairs) {
  int start = 0;
  for (; start < count; start += kFormationBlock) {
    const int end = start + kFormationBlock < count ? start + kFormationBlock : count;
    LaneCheck check;
    for (int i = start; i < end; ++i) FormInLanes(check, formations[i], pairs);
    if (check.Passed(kKeptLeast, kKeptLimit)) [[likely]]
      continue;
    blocksFormedAgain.fetch_add(1, std::memory_order_relaxed);
    int formed[2 * kFormationBlock];
    int slots = 0;
    for (int i = start; i < end; ++i) {
      FormExactly(formations[i], pairs);
      if (formations[i].sum != kUnusedSlot) formed[slots++] = formations[i].sum;
      if (formations[i].difference != kUnusedSlot) formed[slots++] = formations[i].difference;
    }
    if (!SlotsKept(pairs, formed, slots)) break;
  }
  for (int i = start + kFormationBlock; i < count; ++i) FormExactly(formations[i], pairs);
}

// The pairs of slots 0 … n − 1 into the sines and the cosines, four at a
// time. Each pair is loaded as it was stored, whole, so that the load can
// take it from the store still under way (a load across two stores waits
// for both to reach the cache).
void SplitPairs(const double* pairs, size_t n, Real48* sine, Real48* cosine) {
  size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    DoublePair p[kLanes];
    std::memcpy(p, pairs + 2 * i, sizeof p);
    const Doubles sines = {p[0][0], p[1][0], p[2][0], p[3][0]};
    const Doubles cosines = {p[0][1], p[1][1], p[2][1], p[3][1]};
    std::memcpy(static_cast<void*>(sine + i), &sines, sizeof sines);
    std::memcpy(static_cast<void*>(cosine + i), &cosines, sizeof cosines);
  }
  for (; i < n; ++i) {
    sine[i] = Real48::FromExact(pairs[2 * i]);
    cosine[i] = Real48::FromExact(pairs[2 * i + 1]);
  }
}

}  // namespace

LaneCounts CountLanes() {
  const Plan& plan = ThePlan();
  LaneCounts counts;
  counts.blocks =
      static_cast<int>((plan.formations.size() + kFormationBlock - 1) / kFormationBlock);
  for (const auto& quantity : plan.sums)
    for (const SumPlan& sum : quantity)
      for (int p = 0; p < 3; ++p)
        for (const Products* products : {&sum.sines[p], &sum.cosines[p]})
          if (products->coefficients.size() >= 4) ++counts.sums;
  counts.blocksFormedAgain = blocksFormedAgain.load(std::memory_order_relaxed);
  counts.sumsFormedAgain = sumsFormedAgain.load(std::memory_order_relaxed);
  return counts;
}

void EvaluateCombinations(ObservingState& s, EnginePath path) {
  const Plan& plan = ThePlan();
  const size_t n = plan.steps.size();
  alignas(32) double pairs[kPairSlots];
  for (const auto& [i, argument] : plan.arguments) {
    const SineCosine sc = SinCos(s.engine.fundamentalArg[argument]);
    const DoublePair pair = {sc.sine.ToDouble(), sc.cosine.ToDouble()};
    std::memcpy(pairs + 2 * i, &pair, sizeof pair);  // whole, as the formations load it
  }
  const int count = static_cast<int>(plan.formations.size());
  if (path == EnginePath::kLanes && kLanesInHardware &&
      SlotsKept(pairs, plan.argumentSlots.data(), static_cast<int>(plan.argumentSlots.size()))) {
    FormCombinationsInLanes(plan.formations.data(), count, pairs);
  } else {
    for (int i = 0; i < count; ++i) FormExactly(plan.formations[i], pairs);
  }
  s.engine.combinationSine.resize(n);
  s.engine.combinationCosine.resize(n);
  SplitPairs(pairs, n, s.engine.combinationSine.data(), s.engine.combinationCosine.data());
  for (int slot : plan.unreadSlots)
    (slot % 2 == 0 ? s.engine.combinationSine : s.engine.combinationCosine)[slot / 2] = 0_r;
}

namespace {

// The terms of one sum of products: coefficients, combinations, the
// coefficients' marks of exact products (short ones), the combinations'
// sines or cosines.
struct Terms {
  const Real48* c;
  const int* k;
  const uint64_t* exact;
  const Real48* value;
};

Real48 TermExactly(const Terms& t, int i) {
  return t.c[i] * t.value[t.k[i]];
}

// Σ coefficient × value[combination] over n products with the Real48
// operators one by one, in the order of the running sums: for n ≥ 4 four
// running sums s0 … s3 (eight, s0 … s7, for n ≥ 16, term j going to sum
// j mod 8 while eight terms remain, after which s4 … s7 are added into
// s0 … s3), then terms four at a time into s0 … s3, two more into s0 and s1,
// then (s0 + s2) + (s1 + s3) and the last term. The order keeps the
// additions of one chain apart, so that they need not wait on each other.
Real48 SumOfProductsExactly(const Real48* c, const int* k, int n, const Real48* value) {
  const Terms t{c, k, nullptr, value};
  if (n < 4) {
    Real48 sum = TermExactly(t, 0);
    for (int i = 1; i < n; ++i) sum = sum + TermExactly(t, i);
    return sum;
  }
  Real48 s[8];
  for (int j = 0; j < 4; ++j) s[j] = TermExactly(t, j);
  int i = 4;
  if (n >= 16) {
    for (int j = 4; j < 8; ++j) s[j] = TermExactly(t, j);
    for (i = 8; i + 8 <= n; i += 8)
      for (int j = 0; j < 8; ++j) s[j] = s[j] + TermExactly(t, i + j);
    for (int j = 0; j < 4; ++j) s[j] = s[j] + s[j + 4];
  }
  for (; i + 4 <= n; i += 4)
    for (int j = 0; j < 4; ++j) s[j] = s[j] + TermExactly(t, i + j);
  if (i + 2 <= n) {
    s[0] = s[0] + TermExactly(t, i);
    s[1] = s[1] + TermExactly(t, i + 1);
    i += 2;
  }
  Real48 sum = (s[0] + s[2]) + (s[1] + s[3]);
  if (i < n) sum = sum + TermExactly(t, i);
  return sum;
}

// Terms i … i + 3, coefficient × value. (A function, not a lambda: in
// GCC 12's clones of a function for each processor the undefined-behaviour
// sanitizer finds a lambda's closure null.)
VD_LANE_INLINE Doubles FourTerms(LaneCheck& check, const Terms& t, int i) {
  const Doubles values = {t.value[t.k[i]].ToDouble(), t.value[t.k[i + 1]].ToDouble(),
                          t.value[t.k[i + 2]].ToDouble(), t.value[t.k[i + 3]].ToDouble()};
  Bits exactLanes;
  std::memcpy(&exactLanes, t.exact + i, sizeof exactLanes);
  return Multiply(check, Load(t.c + i), values, exactLanes);
}

// The same sum for n ≥ 4 in lanes: s0 … s3 in one vector, s4 … s7 in
// another, the last steps two lanes and one at a time with the Real48
// operators. `exact` marks the terms whose products are exact (a short
// coefficient). False where the check failed; the sum is then
// SumOfProductsExactly's to form.
VD_LANE_INLINE bool SumOfProductsInLanes(const Real48* c, const int* k, const uint64_t* exact,
                                         int n, const Real48* value, Real48& out) {
  LaneCheck check;
  const Terms t{c, k, exact, value};
  Doubles low = FourTerms(check, t, 0);
  int i = 4;
  if (n >= 16) {
    Doubles high = FourTerms(check, t, 4);
    for (i = 8; i + 8 <= n; i += 8) {
      low = Add(check, low, FourTerms(check, t, i));
      high = Add(check, high, FourTerms(check, t, i + 4));
    }
    low = Add(check, low, high);
  }
  for (; i + 4 <= n; i += 4) low = Add(check, low, FourTerms(check, t, i));
  if (!check.Passed()) [[unlikely]]
    return false;
  Real48 s0 = Lane(low, 0), s1 = Lane(low, 1);
  if (i + 2 <= n) {
    s0 = s0 + c[i] * value[k[i]];
    s1 = s1 + c[i + 1] * value[k[i + 1]];
    i += 2;
  }
  out = (s0 + Lane(low, 2)) + (s1 + Lane(low, 3));
  if (i < n) out = out + c[i] * value[k[i]];
  return true;
}

VD_LANE_INLINE Real48 SumOfProducts(const Products& products, const Real48* value,
                                    EnginePath path) {
  const Real48* c = products.coefficients.data();
  const int* k = products.combinations.data();
  const int n = static_cast<int>(products.coefficients.size());
  Real48 sum;
  if (path == EnginePath::kLanes && kLanesInHardware && n >= 4) {
    if (SumOfProductsInLanes(c, k, products.shortCoefficient.data(), n, value, sum)) [[likely]]
      return sum;
    sumsFormedAgain.fetch_add(1, std::memory_order_relaxed);
  }
  return SumOfProductsExactly(c, k, n, value);
}

// Adds `part` to `sum`, or starts it; sums of nothing are never formed.
void Accumulate(Real48& sum, bool& started, Real48 part) {
  sum = started ? sum + part : part;
  started = true;
}

// The sums of products of one series: [power of T][0 sines, 1 cosines].
struct PartSums {
  Real48 sums[3][2];
};

VD_LANE_INLINE PartSums SumParts(const SumPlan& plan, const ObservingState& s, EnginePath path) {
  const Real48* sine = s.engine.combinationSine.data();
  const Real48* cosine = s.engine.combinationCosine.data();
  PartSums parts;
  for (int p = 0; p < 3; ++p) {
    if (!plan.sines[p].coefficients.empty())
      parts.sums[p][0] = SumOfProducts(plan.sines[p], sine, path);
    if (!plan.cosines[p].coefficients.empty())
      parts.sums[p][1] = SumOfProducts(plan.cosines[p], cosine, path);
  }
  return parts;
}

// The series from its sums of products: per power of T the constant, the
// sines' and the cosines' sums in this order, then constant + (first +
// second × T) × T, leaving out the powers without terms.
Real48 CombineParts(const SumPlan& plan, const PartSums& parts, Real48 T) {
  Real48 sum[3];
  bool started[3] = {false, false, false};
  for (int p = 0; p < 3; ++p) {
    if (plan.hasConstant[p]) Accumulate(sum[p], started[p], plan.constant[p]);
    if (!plan.sines[p].coefficients.empty()) Accumulate(sum[p], started[p], parts.sums[p][0]);
    if (!plan.cosines[p].coefficients.empty()) Accumulate(sum[p], started[p], parts.sums[p][1]);
  }
  if (started[2]) {
    Real48 second = sum[2] * T;
    sum[1] = started[1] ? sum[1] + second : second;
    started[1] = true;
  }
  if (!started[1]) return sum[0];
  Real48 first = sum[1] * T;
  return started[0] ? sum[0] + first : first;
}

// The sums of products of the series of the bodies first … last, in one
// function for the processor's lanes (each call of a function chosen for
// the processor goes through a table).
VD_ENGINE_LANES_CLONES
void SumPartsOfBodies(const SumPlan* plans, int first, int last, const ObservingState& s,
                      EnginePath path, PartSums* parts) {
  for (int body = first; body <= last; ++body) parts[body] = SumParts(plans[body], s, path);
}

}  // namespace

Real48 SumSeries(const ObservingState& s, SeriesQuantity quantity, int body, EnginePath path) {
  const SumPlan& plan = ThePlan().sums[quantity][body];
  PartSums parts[1];
  SumPartsOfBodies(&plan, 0, 0, s, path, parts);
  return CombineParts(plan, parts[0], s.engine.T);
}

void SumSeriesOfBodies(const ObservingState& s, SeriesQuantity quantity, int first, int last,
                       Real48* sums, EnginePath path) {
  const auto& plans = ThePlan().sums[quantity];
  PartSums parts[kBodyCount + 1];
  SumPartsOfBodies(plans.data(), first, last, s, path, parts);
  for (int body = first; body <= last; ++body)
    sums[body] = CombineParts(plans[body], parts[body], s.engine.T);
}
