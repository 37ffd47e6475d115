// Four Real48 operations side by side, their range and half-way checks
// deferred: each lane's result is rounded as the Real48 operator would
// round it, on the assumption that the operator's quick path applies, and
// a LaneCheck collects what would make that assumption false. A caller
// runs a block of such operations (the argument combinations of a few
// formations, one series sum), asks the check at the end and, where it
// failed, computes the block again with the plain Real48 operators. The
// block is then free of branches, where the operators branch once per
// rounding.
//
// Why a passed check gives the Real48 results. The Real48 operator (see
// common/real48.h) forms `nearest`, the double nearest to the exact
// result, and returns RoundQuickly(nearest) whenever |nearest| lies in
// the quick range [kQuickSmallest, kQuickLimit) = [2^-128, 2^126).
// RoundQuickly gives
//   (a) RoundBitsHalfUp(nearest), (bits + 0x1000) & kKeptBits, where
//       nearest is not half-way between two Real48 values (its 13 dropped
//       bits d are not exactly 0x1000);
//   (b) the even neighbour where nearest is half-way and exact;
//   (c) the side of the exact result where nearest is half-way and not
//       exact.
// Each lane operation here forms the same `nearest` (the same double
// operation on the same operands) and rounds it by
//   RoundHalfUp      the same as (a), where every half-way nearest fails
//                    the check; or
//   RoundTiesToEven  (bits + 0x0FFF + last kept bit) & kKeptBits, which is
//                    (a) for d != 0x1000 (d > 0x1000 carries into the kept
//                    bits with either addend, d < 0x1000 reaches at most
//                    0x1FFF with either) and (b) for d = 0x1000 (it carries
//                    exactly when the last kept bit is 1), where every
//                    half-way nearest that may be inexact fails the check.
// and it records in the check
//   - |nearest| in the running least and most magnitudes, so that a check
//     passed within [least, limit) ⊂ the quick range puts every tracked
//     nearest in the quick range. An untracked operation is a product
//     whose operands the caller keeps within [2^-60, 2^60] (checked where
//     they were formed), so that |nearest| lies in [2^-120, 2^120];
//   - a half-way nearest: of every product not known to be exact, and of
//     every sum whose exact error (Knuth's two-sum, exact for any finite
//     doubles) is not 0.
// So in a passed block only cases (a) and (b) occur, in which each
// rounding here is the operator's. A zero result (|nearest| = 0) fails the
// check, as it leaves the operator's quick path too (the careful path
// gives +0 for either sign). The operands are Real48 values, below 2^127,
// so no double here overflows or is a NaN.
//
// The lanes are GCC's and Clang's vector types: four doubles in one AVX2
// instruction where the caller's function is compiled for it, two SSE2
// (or WebAssembly SIMD) instructions otherwise; without vector
// instructions they compile to plain ones, lane after lane (see
// kLanesInHardware). Everything is inline, so the lanes never cross a
// call.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/real48.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace real48_lanes {

// Whether the processor has vector instructions for the lanes. Without
// them the lanes run one after the other, and the callers take the plain
// operators instead, which are then faster and leave out what no one reads.
#if defined(__SSE2__) || defined(__wasm_simd128__) || defined(__ARM_NEON)
constexpr bool kLanesInHardware = true;
#else
constexpr bool kLanesInHardware = false;
#endif

constexpr int kLanes = 4;
typedef double Doubles __attribute__((vector_size(kLanes * sizeof(double))));
typedef uint64_t Bits __attribute__((vector_size(kLanes * sizeof(double))));
// The same 32 bytes as eight 32-bit halves: a Real48's dropped bits lie in
// the low half of its lane, and a comparison of halves is one SSE2
// instruction where one of whole 64-bit lanes is not.
typedef uint32_t Halves __attribute__((vector_size(kLanes * sizeof(double))));
using Masks = decltype(Doubles{} < Doubles{});

// The magnitudes within which a caller may keep the operands of
// untracked products (MultiplyKeptOperands): a result whose nearest was
// tracked within [kKeptLeast, kKeptLimit) rounds into [2^-60, 2^60] (both
// are Real48 values, and rounding keeps the order), and the products of
// such operands lie in [2^-120, 2^120], inside the quick range.
constexpr double kKeptLeast = 0x1p-60;
constexpr double kKeptLimit = 0x1p60;

#define VD_LANE_INLINE inline __attribute__((always_inline))

// A cast between vector types of one size keeps the bits.
VD_LANE_INLINE Bits BitsOf(Doubles v) {
  return (Bits)v;  // NOLINT(readability/casting)
}
VD_LANE_INLINE Doubles DoublesOf(Bits b) {
  return (Doubles)b;  // NOLINT(readability/casting)
}
VD_LANE_INLINE Doubles Splat(double v) {
  return Doubles{v, v, v, v};
}
VD_LANE_INLINE Doubles Load(const Real48* p) {
  static_assert(sizeof(Real48) == sizeof(double));
  Doubles v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
VD_LANE_INLINE Real48 Lane(Doubles v, int i) {
  return Real48::FromExact(v[i]);
}
VD_LANE_INLINE Doubles Magnitude(Doubles v) {
  return DoublesOf(BitsOf(v) & ~(uint64_t{1} << 63));
}

// What a block of lane operations met that the operators' quick path
// would not have taken quickly.
struct LaneCheck {
  Halves halfway{};            // nonzero where a possibly inexact nearest lay half-way
  Doubles least = Splat(1.0);  // the least and the most |nearest| tracked;
  Doubles most = Splat(1.0);   // 1 lies in every range, so it hides nothing

  // Every tracked magnitude in [least, limit) and no half-way nearest that
  // could be inexact. Within the quick range (the default) this is the
  // header's proof that every lane gave the Real48 operator's result.
  VD_LANE_INLINE bool Passed(double leastAllowed = real48_detail::kQuickSmallest,
                             double limit = real48_detail::kQuickLimit) const {
    const Masks outside = (least < Splat(leastAllowed)) | (most >= Splat(limit)) |
                          ((Masks)halfway != 0);  // NOLINT(readability/casting)
    return (outside[0] | outside[1] | outside[2] | outside[3]) == 0;
  }
  VD_LANE_INLINE void Track(Doubles values) {
    const Doubles magnitude = Magnitude(values);
    least = magnitude < least ? magnitude : least;
    most = magnitude > most ? magnitude : most;
  }
};

namespace detail {
using real48_detail::kDroppedBitCount;
using real48_detail::kDroppedBits;
using real48_detail::kHalfUnit;
using real48_detail::kKeptBits;

// All ones in the low half of each lane whose double lies exactly half-way
// between two Real48 values (the high halves compare 0 with 1: never).
VD_LANE_INLINE Halves HalfwayLanes(Doubles nearest) {
  constexpr uint32_t kDropped = static_cast<uint32_t>(kDroppedBits);
  constexpr uint32_t kHalf = static_cast<uint32_t>(kHalfUnit);
  const Halves dropped = (Halves)nearest &  // NOLINT(readability/casting)
                         Halves{kDropped, 0, kDropped, 0, kDropped, 0, kDropped, 0};
  return (Halves)(dropped == Halves{kHalf, 1, kHalf, 1, kHalf, 1, kHalf, 1});  // NOLINT
}
VD_LANE_INLINE Doubles RoundHalfUp(Doubles nearest) {
  return DoublesOf((BitsOf(nearest) + kHalfUnit) & kKeptBits);
}
VD_LANE_INLINE Doubles RoundTiesToEven(Doubles nearest) {
  const Bits bits = BitsOf(nearest);
  return DoublesOf((bits + (kHalfUnit - 1) + ((bits >> kDroppedBitCount) & 1)) & kKeptBits);
}
}  // namespace detail

// a × b in each lane. `exactLanes` (all bits set) marks the lanes where
// the caller knows the double product to be exact: there one factor has at
// most 13 significant bits (53 − 40), and a product in the quick range is
// a normal double. Any other half-way product fails the check.
VD_LANE_INLINE Doubles Multiply(LaneCheck& check, Doubles a, Doubles b, Bits exactLanes = Bits{}) {
  const Doubles p = a * b;
  check.Track(p);
  check.halfway |= detail::HalfwayLanes(p) & ~(Halves)exactLanes;  // NOLINT
  return detail::RoundTiesToEven(p);
}
// a × b in each lane where the caller keeps every operand's magnitude in
// [kKeptLeast, kKeptLimit], so that the product needs no range check; every
// half-way product fails the check.
VD_LANE_INLINE Doubles MultiplyKeptOperands(LaneCheck& check, Doubles a, Doubles b) {
  const Doubles p = a * b;
  check.halfway |= detail::HalfwayLanes(p);
  return detail::RoundHalfUp(p);
}
// a + b in each lane, a half-way sum decided by its exact error.
VD_LANE_INLINE Doubles Add(LaneCheck& check, Doubles a, Doubles b) {
  const Doubles s = a + b;
  check.Track(s);
  const Doubles bVirtual = s - a;
  const Doubles error = (a - (s - bVirtual)) + (b - bVirtual);
  check.halfway |= detail::HalfwayLanes(s) & (Halves)(error != 0);  // NOLINT
  return detail::RoundTiesToEven(s);
}

}  // namespace real48_lanes

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
