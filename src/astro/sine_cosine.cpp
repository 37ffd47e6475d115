#include "astro/sine_cosine.h"

#include <array>

namespace {

constexpr int kStepsPerTurn = 256;
constexpr int kTurns = 3;  // the table covers −3 … +3 turns
constexpr int kSteps = kStepsPerTurn * kTurns;
// One step, with the engine's π: any step serves, as long as the table
// holds the sine and cosine of exactly the angle subtracted below.
const Real48 kStep = 6.28318_r / 256_r;
const Real48 kStepsPerRadian = 256_r / 6.28318_r;

struct Entry {
  Real48 angle;  // n × kStep, as rounded
  Real48 sine;
  Real48 cosine;
};

struct Table {
  std::array<Entry, 2 * kSteps + 1> entries;
  Table() {
    for (int n = -kSteps; n <= kSteps; ++n) {
      Real48 angle = Real48(n) * kStep;
      entries[n + kSteps] = {angle, Sin(angle), Cos(angle)};
    }
  }
};

const Table& TheTable() {
  static const Table table;
  return table;
}

}  // namespace

SineCosine SinCos(Real48 x) {
  const Table& table = TheTable();
  int n = Round(x * kStepsPerRadian);
  if (n < -kSteps || n > kSteps) return {Sin(x), Cos(x)};
  const Entry& e = table.entries[n + kSteps];
  Real48 b = x - e.angle;  // |b| ≤ half a step
  Real48 b2 = b * b;
  // sin b = b (1 − b²/6 + b⁴/120), cos b = 1 − b²/2 + b⁴/24; the next
  // terms are below 5e-15.
  Real48 sinB = b * (1_r - b2 * (0.16666666666666667_r - b2 * 0.0083333333333333333_r));
  Real48 cosB = 1_r - b2 * (0.5_r - b2 * 0.041666666666666667_r);
  return {e.sine * cosB + e.cosine * sinB, e.cosine * cosB - e.sine * sinB};
}
