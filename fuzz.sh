#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs
# each of them, with AddressSanitizer and UndefinedBehaviorSanitizer.
#   ./fuzz.sh [SECONDS] [TARGET...]   each target for SECONDS (default 60)
#   ./fuzz.sh -runs=N [TARGET...]     each target for N executions
# The targets work in a folder of their own, so every path given to them
# is absolute. The seeds of fuzz/corpus/TARGET are read; what a run adds is kept in
# build-fuzz/corpus/TARGET. A crash, a leak, a sanitizer report, a hang
# (10 s for one input) or more than 1 GB of memory fails the run; its input
# is left in build-fuzz/findings/TARGET/. Exit status: 0 when no target
# found anything.
set -euo pipefail
cd "$(dirname "$0")"
limit="${1:-60}"
shift || true
if [[ "$limit" == -runs=* ]]; then
  budget=("$limit")
else
  budget=("-max_total_time=$limit")
fi
# The targets and the longest input of each come from fuzz/targets.txt,
# which the build reads too.
declare -A longest
all=()
while read -r name bytes; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  all+=("$name")
  longest[$name]="$bytes"
done <fuzz/targets.txt
targets=("$@")
if ((${#targets[@]} == 0)); then targets=("${all[@]}"); fi
for t in "${targets[@]}"; do
  [[ -n "${longest[$t]:-}" ]] || { echo "fuzz.sh: no target $t in fuzz/targets.txt" >&2; exit 2; }
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzz_targets >/dev/null

status=0
printf '%-26s %12s %8s %8s %8s  %s\n' target executions cov ft corpus result
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  log="build-fuzz/findings/$t.log"
  result=ok
  # What fails a run is a fault of the target's, never the machine's pace:
  # -timeout=10 calls an input a hang after 10 s of wall-clock time, while
  # the slowest input of any target (grown corpus, and inputs of the
  # longest size of one byte over and over) takes under 10 ms with the
  # sanitizers, 100 ms ten times slower, so only an input that would not
  # end reaches it. -rss_limit_mb=1024 (and the malloc limit, the same) is
  # about memory, which grows with the number of inputs run and not with
  # load (peak 400-490 MB in 3 s of an idle machine, the sanitizers'
  # shadow and quarantine mostly; fewer inputs under load). The time
  # budget only ends the run: a slow machine runs fewer inputs and still
  # passes.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/bin/$t" "${budget[@]}" -timeout=10 -rss_limit_mb=1024 -max_len="${longest[$t]}" \
    -print_final_stats=1 -artifact_prefix="$PWD/build-fuzz/findings/$t/" \
    "$PWD/build-fuzz/corpus/$t" "$PWD/fuzz/corpus/$t" >"$log" 2>&1 || result="FOUND (see $log)"
  [ "$result" = ok ] || status=1
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  printf '%-26s %12s %8s %8s %8s  %s\n' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$result"
done
exit $status
