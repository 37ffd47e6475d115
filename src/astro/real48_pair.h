// Two Real48 values worked on side by side: the sine and cosine of one
// angle, or two running sums of a series. Each operation gives in each lane
// exactly what the Real48 operator gives for that lane alone (the same
// double operation, the same rounding to 40 bits); the pair only does the
// two at once in the processor's two-lane double instructions.
#pragma once

#include <cstdint>

#include "common/real48.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A factor of at most this many significant bits times a Real48 (40 bits)
// is exact in a double (53 bits).
constexpr int kShortFactorBits = 53 - 40;

#if defined(__SSE2__)

struct Real48Pair {
  __m128d lanes;  // lane 0 first, lane 1 second; each holds a Real48 value
};

inline Real48Pair MakePair(Real48 first, Real48 second) {
  return {_mm_set_pd(second.ToDouble(), first.ToDouble())};
}
// Two consecutive Real48 values in memory.
inline Real48Pair LoadPair(const Real48* p) {
  static_assert(sizeof(Real48) == sizeof(double));
  return {_mm_loadu_pd(reinterpret_cast<const double*>(p))};
}
inline Real48 First(Real48Pair p) {
  return Real48::FromExact(_mm_cvtsd_f64(p.lanes));
}
inline Real48 Second(Real48Pair p) {
  return Real48::FromExact(_mm_cvtsd_f64(_mm_unpackhi_pd(p.lanes, p.lanes)));
}
// (second, first).
inline Real48Pair Swapped(Real48Pair p) {
  return {_mm_shuffle_pd(p.lanes, p.lanes, 1)};
}
// (first, first) and (second, second).
inline Real48Pair BothFirst(Real48Pair p) {
  return {_mm_unpacklo_pd(p.lanes, p.lanes)};
}
inline Real48Pair BothSecond(Real48Pair p) {
  return {_mm_unpackhi_pd(p.lanes, p.lanes)};
}
// (first, −second) and (−first, second): negation is exact.
inline Real48Pair NegateSecond(Real48Pair p) {
  return {_mm_xor_pd(p.lanes, _mm_set_pd(-0.0, 0.0))};
}
inline Real48Pair NegateFirst(Real48Pair p) {
  return {_mm_xor_pd(p.lanes, _mm_set_pd(0.0, -0.0))};
}

namespace real48_detail {
// The quick rounding of common/real48.h in both lanes at once: its
// constants, one per lane.
alignas(16) inline constexpr uint64_t kPairOne[2] = {1, 1};
alignas(16) inline constexpr uint64_t kPairBelowHalf[2] = {kHalfUnit - 1, kHalfUnit - 1};
alignas(16) inline constexpr uint64_t kPairHalf[2] = {kHalfUnit, kHalfUnit};
alignas(16) inline constexpr uint64_t kPairDroppedBits[2] = {kDroppedBits, kDroppedBits};
alignas(16) inline constexpr uint64_t kPairKeptBits[2] = {kKeptBits, kKeptBits};
alignas(16) inline constexpr uint64_t kPairMagnitudeBits[2] = {~(uint64_t{1} << 63),
                                                               ~(uint64_t{1} << 63)};
alignas(16) inline constexpr double kPairQuickSmallest[2] = {kQuickSmallest, kQuickSmallest};
alignas(16) inline constexpr double kPairQuickLimit[2] = {kQuickLimit, kQuickLimit};

inline __m128i LoadPairConstant(const uint64_t (&c)[2]) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(c));
}

// RoundBitsHalfUp in each lane.
inline __m128i RoundLanesHalfUp(__m128i bits) {
  return _mm_and_si128(_mm_add_epi64(bits, LoadPairConstant(kPairHalf)),
                       LoadPairConstant(kPairKeptBits));
}
// All ones in the lanes whose magnitude lies outside [kQuickSmallest,
// kQuickLimit), where rounding needs a range check.
inline __m128d LanesOutsideQuickRange(__m128d x) {
  const __m128d magnitude = _mm_and_pd(x, _mm_castsi128_pd(LoadPairConstant(kPairMagnitudeBits)));
  return _mm_or_pd(_mm_cmplt_pd(magnitude, _mm_load_pd(kPairQuickSmallest)),
                   _mm_cmpnlt_pd(magnitude, _mm_load_pd(kPairQuickLimit)));
}
// True when lane 0 or lane 1 of a mask is set. Only the lower 32 bits of
// each lane are looked at (mask bits 0 and 2): the comparisons of the
// dropped bits are made there.
inline bool AnyLane(__m128i mask) {
  return (_mm_movemask_ps(_mm_castsi128_ps(mask)) & 0b0101) != 0;
}

// Rounds both lanes of `nearest` to 40 significant bits, to nearest with
// ties to even: the Real48 result wherever `nearest` is the exact result,
// and wherever it does not lie exactly half-way between two Real48 values.
// `inexact` marks (all ones) the lanes whose double may differ from the
// exact result. False when such a lane lies exactly half-way (its error
// would decide) or when a lane lies outside the quick exponent range; the
// caller then takes each lane through the Real48 operator.
//
// Half-way doubles are common where the double is exact: the sum of two
// values a few binades apart, or a product by a coefficient of few bits.
// Deciding those without a branch keeps the processor's guesses right:
// adding one less than kHalfUnit, plus the last kept bit, rounds a tie to
// even and every other value as RoundBitsHalfUp does.
//
// With kEveryLaneInexact the caller marks every lane: a half-way double is
// then never rounded here, and half a unit is simply added.
template <bool kEveryLaneInexact = false>
inline bool RoundPairQuickly(__m128d nearest, __m128i inexact, __m128d& rounded) {
  const __m128i bits = _mm_castpd_si128(nearest);
  const __m128i halfway = _mm_cmpeq_epi32(_mm_and_si128(bits, LoadPairConstant(kPairDroppedBits)),
                                          LoadPairConstant(kPairHalf));
  const __m128i special = _mm_or_si128(_mm_and_si128(halfway, inexact),
                                       _mm_castpd_si128(LanesOutsideQuickRange(nearest)));
  if (AnyLane(special)) return false;
  if constexpr (kEveryLaneInexact) {
    rounded = _mm_castsi128_pd(RoundLanesHalfUp(bits));
  } else {
    const __m128i lastKept =
        _mm_and_si128(_mm_srli_epi64(bits, kDroppedBitCount), LoadPairConstant(kPairOne));
    const __m128i up =
        _mm_add_epi64(_mm_add_epi64(bits, LoadPairConstant(kPairBelowHalf)), lastKept);
    rounded = _mm_castsi128_pd(_mm_and_si128(up, LoadPairConstant(kPairKeptBits)));
  }
  return true;
}

// RoundClearOfHalfway in both lanes: true, with both lanes rounded, when
// both lie more than kGuard units of their last bit away from every point
// half-way between two Real48 values and in the quick range.
template <uint64_t kGuard>
inline bool RoundPairClearOfHalfway(__m128d approx, __m128d& rounded) {
  const __m128i bits = _mm_castpd_si128(approx);
  // (dropped bits) - (kHalfUnit - kGuard) in 0 .. 2 kGuard, compared in
  // the lower 32 bits of each lane.
  const __m128i offset = _mm_sub_epi32(_mm_and_si128(bits, LoadPairConstant(kPairDroppedBits)),
                                       _mm_set1_epi64x(kHalfUnit - kGuard));
  const __m128i nearHalf =
      _mm_and_si128(_mm_cmpgt_epi32(offset, _mm_set1_epi32(-1)),
                    _mm_cmpgt_epi32(_mm_set1_epi32(static_cast<int>(2 * kGuard + 1)), offset));
  if (AnyLane(_mm_or_si128(nearHalf, _mm_castpd_si128(LanesOutsideQuickRange(approx)))))
    return false;
  rounded = _mm_castsi128_pd(RoundLanesHalfUp(bits));
  return true;
}

inline __m128i AllLanes() {
  return _mm_set1_epi32(-1);
}
}  // namespace real48_detail

[[gnu::always_inline]] inline Real48Pair operator*(Real48Pair a, Real48Pair b) {
  __m128d r = _mm_setzero_pd();  // set whenever the quick rounding succeeds
  if (real48_detail::RoundPairQuickly<true>(_mm_mul_pd(a.lanes, b.lanes), real48_detail::AllLanes(),
                                            r)) [[likely]]
    return {r};
  return MakePair(First(a) * First(b), Second(a) * Second(b));
}
// The same product where the caller knows that the double products are
// exact: every factor of `a` has at most kShortFactorBits significant bits.
[[gnu::always_inline]] inline Real48Pair MultiplyShortFactors(Real48Pair a, Real48Pair b) {
  __m128d r = _mm_setzero_pd();  // set whenever the quick rounding succeeds
  if (real48_detail::RoundPairQuickly(_mm_mul_pd(a.lanes, b.lanes), _mm_setzero_si128(), r))
      [[likely]]
    return {r};
  return MakePair(First(a) * First(b), Second(a) * Second(b));
}
// The same sum without looking at its error: a lane that lies exactly
// half-way takes the Real48 operator. For running sums of terms of a
// series, whose sizes lie binades apart, where half-way sums are rare.
[[gnu::always_inline]] inline Real48Pair AddRarelyHalfway(Real48Pair a, Real48Pair b) {
  __m128d r = _mm_setzero_pd();  // set whenever the quick rounding succeeds
  if (real48_detail::RoundPairQuickly<true>(_mm_add_pd(a.lanes, b.lanes), real48_detail::AllLanes(),
                                            r)) [[likely]]
    return {r};
  return MakePair(First(a) + First(b), Second(a) + Second(b));
}
[[gnu::always_inline]] inline Real48Pair operator+(Real48Pair a, Real48Pair b) {
  const __m128d sum = _mm_add_pd(a.lanes, b.lanes);
  // The exact error of the double sums (Knuth's two-sum): 0 where exact.
  const __m128d bVirtual = _mm_sub_pd(sum, a.lanes);
  const __m128d error =
      _mm_add_pd(_mm_sub_pd(a.lanes, _mm_sub_pd(sum, bVirtual)), _mm_sub_pd(b.lanes, bVirtual));
  const __m128i inexact = _mm_castpd_si128(_mm_cmpneq_pd(error, _mm_setzero_pd()));
  __m128d r = _mm_setzero_pd();  // set whenever the quick rounding succeeds
  if (real48_detail::RoundPairQuickly(sum, inexact, r)) [[likely]]
    return {r};
  return MakePair(First(a) + First(b), Second(a) + Second(b));
}

#else  // Without two-lane instructions: the same operations, one lane after the other.

struct Real48Pair {
  Real48 first, second;
};

inline Real48Pair MakePair(Real48 first, Real48 second) {
  return {first, second};
}
inline Real48Pair LoadPair(const Real48* p) {
  return {p[0], p[1]};
}
inline Real48 First(Real48Pair p) {
  return p.first;
}
inline Real48 Second(Real48Pair p) {
  return p.second;
}
inline Real48Pair Swapped(Real48Pair p) {
  return {p.second, p.first};
}
inline Real48Pair BothFirst(Real48Pair p) {
  return {p.first, p.first};
}
inline Real48Pair BothSecond(Real48Pair p) {
  return {p.second, p.second};
}
inline Real48Pair NegateSecond(Real48Pair p) {
  return {p.first, -p.second};
}
inline Real48Pair NegateFirst(Real48Pair p) {
  return {-p.first, p.second};
}
inline Real48Pair operator*(Real48Pair a, Real48Pair b) {
  return {a.first * b.first, a.second * b.second};
}
inline Real48Pair MultiplyShortFactors(Real48Pair a, Real48Pair b) {
  return a * b;
}
inline Real48Pair operator+(Real48Pair a, Real48Pair b) {
  return {a.first + b.first, a.second + b.second};
}
inline Real48Pair AddRarelyHalfway(Real48Pair a, Real48Pair b) {
  return a + b;
}

#endif
