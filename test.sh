#!/usr/bin/env bash
# Installs what is missing, builds, runs every test: the style gates, the
# tests of build/, the Debian package and its checks, the tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets
# for a few seconds each, the web build in a headless browser, and the
# checks that rebuild the committed data files from their catalogues when
# those are installed. Ends with a summary: one line per phase, and the
# failing tests of a failed one. Exit status: 0 when every phase passed,
# 1 when one failed, 2 for a wrong option.
#
#   ./test.sh                  the whole suite
#   ./test.sh --data-sources   the same, first installing the catalogues
#                              (kstars-data, stellarium-data, 0.5 GB) that
#                              the data checks rebuild data/ from
#
# Each phase writes its output to test-logs/PHASE.log, shown whole when the
# phase ends. On a machine of four cores or more the phases that do not
# wait for each other run at once: the build, then its tests beside the web
# build and its browser tests; beside them the sanitizers', the fuzz and
# the package's phases.
set -euo pipefail
cd "$(dirname "$0")"

data_sources=no
for arg in "$@"; do
  case "$arg" in
    --data-sources) data_sources=yes ;;
    -h | --help)
      sed -n '2,/^set -euo/{/^#/s/^# \{0,1\}//p}' "$0"
      exit 0
      ;;
    *)
      echo "test.sh: unknown option $arg (try --help)" >&2
      exit 2
      ;;
  esac
done

# Everything any phase installs is installed here, before the phases run
# side by side: two package installs at once would wait on each other's
# lock.
deps=(web)
if [ "$data_sources" = yes ]; then deps+=(data-sources); fi
./scripts/install-deps.sh "${deps[@]}"

jobs=$(nproc)
logs=$PWD/test-logs
rm -rf "$logs"
mkdir -p "$logs"

# The tests that rebuild data/ from the Debian catalogues they were made
# from; without those packages they have nothing to read.
data_tests='^CommittedData\.'
catalogues=(/usr/share/kstars/stars.dat /usr/share/kstars/cbounds.dat
  /usr/share/stellarium/textures/moon.png)

# Runs a build, its words shown; it fails also when the compiler warned,
# each warning a "lint:" line (the code is to build without one).
warning_free() {
  local out status=0
  out=$("$@" 2>&1) || status=$?
  printf '%s\n' "$out"
  [ "$status" -eq 0 ] || return "$status"
  if grep -q 'warning:' <<<"$out"; then
    grep 'warning:' <<<"$out" | sed 's/^/lint: the compiler warned: /'
    return 1
  fi
}
# A phase's status is its last command's: the steps are joined with &&
# (errexit does not hold in a function whose status is tested).
phase_build() {
  cmake --preset default && warning_free cmake --build --preset default -j "$jobs"
}
phase_tests() {
  ctest --preset default -j "$jobs" -E "$data_tests"
}
phase_data() {
  ctest --preset default -R "$data_tests" --no-tests=error
}
phase_lint() {
  ./scripts/lint.sh
}
# The Debian package: built, its files listed and checked, lintian.
phase_package() {
  local out status=0
  out=$(warning_free ./scripts/build-deb.sh dist) || status=$?
  printf '%s\n' "$out"
  # build-deb.sh's last line is the package's path.
  [ "$status" -eq 0 ] && ./scripts/check-deb.sh "$(tail -n 1 <<<"$out")"
}
# The sanitizers' run leaves out the real window's tests and reports leaks
# (the preset's environment).
phase_sanitize() {
  cmake --preset sanitize && warning_free cmake --build --preset sanitize -j "$jobs" &&
    ctest --preset sanitize -j "$jobs"
}
# Every reader and parser of outside input under libFuzzer for a few
# seconds each (./fuzz.sh SECONDS for longer runs); a crash, a leak, a
# sanitizer report or a hang fails it.
phase_fuzz() {
  ./fuzz.sh 3
}
# The web build in Debian's Chromium; it builds a few native tools in
# build/, so it waits for the build phase.
phase_web() {
  ./web.sh test
}

# Runs phase NAME: its output into test-logs/NAME.log, then shown whole
# (one phase's log at a time), its result and seconds into NAME.result.
run_phase() {
  local name=$1 start status=0
  start=$(date +%s)
  echo "test.sh: $name started"
  ("phase_$name") >"$logs/$name.log" 2>&1 </dev/null || status=$?
  local seconds=$(($(date +%s) - start)) result=passed
  [ "$status" -eq 0 ] || result=failed
  echo "$result $seconds" >"$logs/$name.result"
  {
    flock 8
    echo "==================== $name: $result in $seconds s ===================="
    cat "$logs/$name.log"
    echo "==================== end of $name ===================="
  } 8>>"$logs/.output-lock"
  return "$status"
}

# The names of the failing tests in a phase's log: ctest's list, the
# browser tests' "not ok" lines, the fuzz targets that found something,
# the gates' file and line, the build's first errors.
failures_of() {
  local log=$logs/$1.log names
  names=$(
    sed -n '/^The following tests FAILED:/,/^[^[:space:]]/s/^[[:space:]]*[0-9]* - \(.*\)$/\1/p' "$log"
    sed -n 's/^[[:space:]]*not ok [0-9]* - \(.*\)$/\1/p' "$log"
    sed -n 's/^\([A-Za-z0-9_]*\) .* FOUND (see .*$/\1 found something/p' "$log"
    sed -n 's/^lint: //p' "$log"
  )
  # Nothing by name: a build or a script stopped; its first errors.
  if [ -z "$names" ]; then names=$(grep -m 5 -E 'error|Error|ERROR|: E: ' "$log" || true); fi
  awk '!seen[$0]++' <<<"$names" | head -n 20
}

# The phases in the order they may start: the build's followers wait for
# it; the other chain needs nothing of build/.
main_chain() {
  local status=0
  if run_phase build; then
    run_phase tests || status=1
    run_phase web || status=1
    if [ "$have_catalogues" = yes ]; then run_phase data || status=1; fi
  else
    status=1
    for name in tests web data; do
      [ -e "$logs/$name.result" ] || echo "skipped (the build failed)" >"$logs/$name.result"
    done
  fi
  return $status
}
other_chain() {
  local status=0
  run_phase lint || status=1
  run_phase sanitize || status=1
  run_phase fuzz || status=1
  run_phase package || status=1
  return $status
}

have_catalogues=yes
for file in "${catalogues[@]}"; do [ -e "$file" ] || have_catalogues=no; done
if [ "$have_catalogues" = no ]; then
  echo "skipped: kstars-data and stellarium-data are not installed (./test.sh --data-sources)" \
    >"$logs/data.result"
fi

began=$(date +%s)
status=0
if [ "$jobs" -ge 4 ]; then
  main_chain &
  main=$!
  other_chain || status=1
  wait "$main" || status=1
else
  main_chain || status=1
  other_chain || status=1
fi

echo
echo "==================== summary ===================="
for name in lint build tests web data sanitize fuzz package; do
  line=$(cat "$logs/$name.result" 2>/dev/null) || line="did not run"
  read -r result seconds <<<"$line"
  if [ "$result" = passed ] || [ "$result" = failed ]; then
    printf '%-9s %-7s %5s s\n' "$name" "$result" "$seconds"
  else
    printf '%-9s %s\n' "$name" "$line"
  fi
  if [ "$result" = failed ]; then
    failures_of "$name" | sed 's/^/            /'
    echo "            (the whole log: test-logs/$name.log)"
  fi
done
if [ "$status" -eq 0 ]; then
  echo "test.sh: every phase passed in $(($(date +%s) - began)) s"
else
  echo "test.sh: FAILED in $(($(date +%s) - began)) s"
fi
exit $status
