#!/usr/bin/env bash
# Pictures per second per core with several processes at once:
#   bench/processes.sh BIN_DIR [COUNT ...]      (default counts: 1 8)
# For each COUNT, COUNT processes start together and each draws pictures
# on its own, in two ways:
#  - sky: vdome-bench's BM_SkyPicture (the computation, the clear and
#    DrawSky on the headless screen), three rounds of two seconds; each
#    process's median picture gives its pictures per second of the clock
#    (wall) and per second of its processor time (cpu);
#  - time-lapse: the program itself, vdome --no-window --time-lapse of
#    STEPS pictures an hour apart at 640 x 480 (its start-up, the periodic
#    mode's pictures and the GIF's frames), timed from its start to its
#    end: pictures per second of the clock (wall) and of its processor
#    time (cpu).
# Prints for each way and count the median over the processes, their
# least and greatest, and the sum, with the machine's cores and its load
# (the load average of the minute before each count).
set -euo pipefail
bin=$(cd "${1:?usage: bench/processes.sh BIN_DIR [COUNT ...]}" && pwd)
shift
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 8)
root=$(cd "$(dirname "$0")/.." && pwd)
steps=${VDOME_TIME_LAPSE_STEPS:-240}

run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
find "$root/data" -maxdepth 1 -type f ! -name README -exec cp {} "$run"/ \;
printf '1\nLos Angeles\n34.05\n8\nn\n' | (cd "$run" && "$bin/vdomecfg" >/dev/null)
# The periodic mode an hour a picture from 17.00 on 1 December 1989, at 34.05 N facing east.
keys='x21{Enter}131989{Enter}12{Enter}1{Enter}17.00{Enter}'

# median / least / greatest / sum of the numbers on standard input, one a line
summary() {
  sort -g | awk '{ v[NR] = $1; s += $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
          printf "median %.0f (%.0f to %.0f), sum %.0f", m, v[1], v[NR], s }'
}

echo "cores: $(nproc); pictures per second of each process"
for n in "${counts[@]}"; do
  load=$(cut -d' ' -f1 /proc/loadavg)
  for i in $(seq "$n"); do
    "$bin/vdome-bench" --benchmark_filter='BM_SkyPicture$' --benchmark_min_time=2 \
      --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
      --benchmark_format=csv >"$run/sky.$i.csv" 2>/dev/null &
  done
  wait
  # real_time and cpu_time of the median row, in nanoseconds a picture
  for i in $(seq "$n"); do grep '^"BM_SkyPicture_median"' "$run/sky.$i.csv"; done |
    awk -F, '{ print 1e9 / $3 > "'"$run/wall"'"; print 1e9 / $4 > "'"$run/cpu"'" }'
  echo "$n at once (load $load): sky wall $(summary <"$run/wall"); cpu $(summary <"$run/cpu")"

  load=$(cut -d' ' -f1 /proc/loadavg)
  for i in $(seq "$n"); do
    (
      cd "$run"
      # the seconds of the clock, of the process in user mode and in the system
      TIMEFORMAT='%R %U %S'
      { time "$bin/vdome" --no-window --time-lapse "lapse.$i.gif" --steps "$steps" \
        --record-size 640x480 --keys "$keys" >/dev/null 2>&1; } 2>"lapse.$i.time"
      awk -v s="$steps" '{ print s / $1 > "lapse.'"$i"'.wall"; print s / ($2 + $3) > "lapse.'"$i"'.cpu" }' \
        "lapse.$i.time"
    ) &
  done
  wait
  echo "$n at once (load $load): time-lapse of $steps, wall $(cat "$run"/lapse.*.wall | summary);" \
    "cpu $(cat "$run"/lapse.*.cpu | summary)"
  rm -f "$run"/lapse.*
done
