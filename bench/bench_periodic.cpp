// The periodic clock: one advance for an ordinary and for a huge interval.
// Whole days leave the clock in at most about 250 exact steps, so even the
// largest interval stays in the microseconds, far below one sky picture.
// And the whole periodic mode by its number of pictures, as the program
// runs it, the sounds between the pictures left out.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "device/console.h"
#include "device/device_internal.h"
#include "shell/periodic_mode.h"
#include "sky_bench.h"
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

// The headless screen with a keyboard that lets the periodic mode draw a
// given number of pictures and then gives Escape, as a time-lapse's does,
// and a speaker that takes no time: each picture is shown by one
// SetVisualPage, the one call of the mode that presents through the host.
class PicturesHost : public Host {
 public:
  explicit PicturesHost(std::unique_ptr<Host> shown) : shown_(std::move(shown)) {}
  void Start(int pictures) { pictures_ = pictures, shownCount_ = 0; }

  bool OpenScreen(Device& device, std::string& reason) override {
    return shown_->OpenScreen(device, reason);
  }
  void CloseScreen(Device& device) override { shown_->CloseScreen(device); }
  void Present(Device&) override { ++shownCount_; }
  int NextKey(Device&, bool) override { return shownCount_ < pictures_ ? -1 : kKeyEscape; }
  void Sound(Device&, int) override {}
  void NoSound(Device&) override {}
  void Delay(Device&, int) override {}
  long long NowMs(const Device& device) const override { return shown_->NowMs(device); }
  void TextClear(Device& device) override { shown_->TextClear(device); }
  void TextGoto(Device& device, int column, int row) override {
    shown_->TextGoto(device, column, row);
  }
  void TextWrite(Device& device, const std::string& text) override {
    shown_->TextWrite(device, text);
  }
  bool TextReadLine(Device& device, std::string& line) override {
    return shown_->TextReadLine(device, line);
  }

 private:
  std::unique_ptr<Host> shown_;
  int pictures_ = 0;
  int shownCount_ = 0;
};

// The periodic mode of range(0) pictures an hour apart from the winter
// evening of the sky pictures, then Escape and the closing sky; with
// range(1) 1 cricket sounds are wanted, so the night's pictures end with
// the crickets (silent here, but each sound logged as the window logs it).
// The time is the whole run's; "per_step" is its time per picture of the
// run.
void BM_PeriodicMode(benchmark::State& st) {
  const int pictures = static_cast<int>(st.range(0));
  SkyBench bench(VDOME_SKY_DATA_DIR);
  ObservingState& state = bench.state;
  auto host = std::make_unique<PicturesHost>(std::move(bench.device->host));
  PicturesHost& keys = *host;
  bench.device->host = std::move(host);
  state.firstRun = false;
  state.cricketSounds = st.range(1) ? 'Y' : 'N';
  state.updateInterval = 1_r;
  const ObservingState start = state;
  for (auto _ : st) {
    state.clockEntry = start.clockEntry;
    state.dayValue = start.dayValue;
    state.month = start.month;
    state.calendarYear = start.calendarYear;
    state.year = start.year;
    state.viewingMode = '2';
    keys.Start(pictures);
    RunPeriodicUpdates(state, *bench.device);
    benchmark::DoNotOptimize(PagePixels(*bench.device, 0));
  }
  st.counters["per_step"] = benchmark::Counter(
      pictures, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeriodicMode)
    ->ArgNames({"steps", "crickets"})
    ->Args({1, 1})
    ->Args({24, 1})
    ->Args({240, 1})
    ->Args({240, 0})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
