// The periodic clock: one advance for an ordinary and for a huge interval.
// Whole days leave the clock in at most about 250 exact steps, so even the
// largest interval stays in the microseconds, far below one sky picture.
#include <benchmark/benchmark.h>

#include "shell/periodic_mode.h"
#include "state/observing_state.h"

namespace {

void AdvanceClockBy(benchmark::State& bench, Real48 interval) {
  ObservingState state;
  state.calendarYear = state.year = 1989;
  state.month = 2;
  state.updateInterval = interval;
  for (auto _ : bench) {
    state.month = 2;
    state.dayValue = 28_r;
    state.clockEntry = 20.45_r;
    AdvanceClock(state);
    benchmark::DoNotOptimize(state.clockEntry);
  }
}

void BM_AdvanceClockTwoHours(benchmark::State& bench) {
  AdvanceClockBy(bench, 2_r);
}
void BM_AdvanceClockFortyDays(benchmark::State& bench) {
  AdvanceClockBy(bench, 960_r);
}
void BM_AdvanceClockHuge(benchmark::State& bench) {
  AdvanceClockBy(bench, 1e30_r);
}

BENCHMARK(BM_AdvanceClockTwoHours);
BENCHMARK(BM_AdvanceClockFortyDays);
BENCHMARK(BM_AdvanceClockHuge);

}  // namespace
