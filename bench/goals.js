// Reads the JSON of a run of vdome-bench (Google Benchmark's
// --benchmark_out, with repetitions and their aggregates) and prints each
// figure of the speed goals beside its goal, as measured and as a ratio:
// the measured figure over the goal, so that 1 or less meets a goal of
// "at most" and 1 or more one of "at least".
//   node bench/goals.js RUN.json
const { readFileSync } = require('fs');

const run = JSON.parse(readFileSync(process.argv[2], 'utf8'));

// The median of each benchmark over the repetitions (real time, ns).
const medians = new Map();
const counters = new Map();
for (const b of run.benchmarks) {
  if (b.aggregate_name !== 'median') continue;
  const scale = { ns: 1, us: 1e3, ms: 1e6, s: 1e9 }[b.time_unit];
  const name = b.run_name.replace(/\/.*$/, '');
  medians.set(name, b.real_time * scale);
  if (b.peak_MiB !== undefined) counters.set(name, b.peak_MiB);
}
const median = (name) => medians.get(name);
const clears = (name) => median(name) / median('BM_ClearPage');

// [figure, measured, unit, goal, 'at most' | 'at least']. The screens'
// goals are half their figures of 2 January 2027.
const goals = [
  ['sky picture (BM_SkyPicture)', () => clears('BM_SkyPicture'), 'clears', 10, 'at most'],
  ['engine against ERFA (BM_ErfaPlan94Moon98 / BM_ComputeEphemeris)',
    () => median('BM_ErfaPlan94Moon98') / median('BM_ComputeEphemeris'), 'times faster', 2,
    'at least'],
  ['scroll step (BM_ScrollStep)', () => clears('BM_ScrollStep'), 'clears', 66.7 / 2, 'at most'],
  ['constellation list (BM_ConstellationList)', () => clears('BM_ConstellationList'), 'clears',
    59.7 / 2, 'at most'],
  ['constellation trace (BM_ConstellationTrace)', () => clears('BM_ConstellationTrace'),
    'clears', 83.0 / 2, 'at most'],
  ['Moon view (BM_MoonView)', () => clears('BM_MoonView'), 'clears', 61.3 / 2, 'at most'],
  ['time and position table (BM_TimeAndPositionTable)', () => clears('BM_TimeAndPositionTable'),
    'clears', 50.5 / 2, 'at most'],
  ['planet finder pass (BM_PlanetFinderPass)', () => clears('BM_PlanetFinderPass'), 'clears',
    7.0 / 2, 'at most'],
  ['window: start to the title\'s key wait (BM_WindowProcessStartToTitle)',
    () => median('BM_WindowProcessStartToTitle') / 1e6, 'ms', 50, 'at most'],
  ['window: key 9 to the process gone (BM_WindowProcessNineToGone)',
    () => median('BM_WindowProcessNineToGone') / 1e6, 'ms', 30, 'at most'],
  ['window: peak memory through every screen (BM_WindowProcessAllScreensPeak)',
    () => counters.get('BM_WindowProcessAllScreensPeak'), 'MiB', 40, 'at most'],
];

console.log('Figure | measured | goal | measured / goal | met');
for (const [figure, measure, unit, goal, sense] of goals) {
  const value = measure();
  if (value === undefined || Number.isNaN(value)) {
    console.log(`${figure} | not measured | ${sense} ${goal} ${unit} | | `);
    continue;
  }
  const ratio = value / goal;
  const met = sense === 'at most' ? ratio <= 1 : ratio >= 1;
  console.log(`${figure} | ${value.toFixed(2)} ${unit} | ${sense} ${goal.toFixed(1)} ${unit} | ` +
    `${ratio.toFixed(2)} | ${met ? 'yes' : 'no'}`);
}
