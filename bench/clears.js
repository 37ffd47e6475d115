// Reads the JSON of a run of vdome-bench (Google Benchmark's
// --benchmark_out, with repetitions and their aggregates) and prints the
// median of each benchmark in microseconds and in page clears
// (BM_ClearPage's median of the same run), with its counters: for the
// runs of how the cost grows (./bench.sh --scale).
//   node bench/clears.js RUN.json
const { readFileSync } = require('fs');

// A counter's coefficient of variation over equal values is written NaN,
// which JSON does not have.
const run = JSON.parse(readFileSync(process.argv[2], 'utf8').replace(/-?\bnan\b/gi, 'null'));
const medians = run.benchmarks.filter((b) => b.aggregate_name === 'median');
const scale = (b) => ({ ns: 1e-3, us: 1, ms: 1e3, s: 1e6 })[b.time_unit];
const clear = medians.find((b) => b.run_name === 'BM_ClearPage');
const clearUs = clear ? clear.real_time * scale(clear) : NaN;
// The fields Google Benchmark writes for every run; the rest are counters.
const own = new Set(['name', 'family_index', 'per_family_instance_index', 'run_name', 'run_type',
  'repetitions', 'threads', 'aggregate_name', 'aggregate_unit', 'iterations', 'real_time',
  'cpu_time', 'time_unit', 'repetition_index', 'error_occurred', 'error_message']);
// A counter named per_… is a time in seconds (an inverted rate, such as
// the time per picture of a run of pictures): shown as a time too.
const counter = (b, k) => {
  if (b[k] === null) return `${k} -`;
  if (!k.startsWith('per_')) return `${k} ${Number(b[k].toPrecision(4))}`;
  const us = b[k] * 1e6;
  return `${k} ${us.toFixed(2)} us, ${(us / clearUs).toFixed(1)} clears`;
};
medians.sort((a, b) => a.run_name.localeCompare(b.run_name, 'en', { numeric: true }));
for (const b of medians) {
  const us = b.real_time * scale(b);
  const counters = Object.keys(b).filter((k) => !own.has(k)).map((k) => counter(b, k));
  console.log(`${b.run_name}: ${us.toFixed(2)} us, ${(us / clearUs).toFixed(1)} clears` +
    (counters.length ? `; ${counters.join('; ')}` : ''));
}
