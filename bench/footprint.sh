#!/usr/bin/env bash
# The game's footprint beside the floor's (a bare SDL window presenting every
# 50 ms), each started several times, alternately, on a private Xvfb display
# managed by openbox:
#   start    time from starting the process to its window being visible
#   cpu      CPU share over 8 s of idling once visible, (utime+stime)/wall
#            from /proc/PID/stat (10 ms steps), and the same from the
#            scheduler's nanosecond run times of all threads (schedstat)
#   peak rss VmHWM after those 8 s
#
#   bench/footprint.sh GAME FLOOR [RUNS]
#   e.g. bench/footprint.sh build-bench/app/zorbicle build-bench/bench/bench_floor 5
#
# Goal: the game within 1.5x the floor on CPU and on memory.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 GAME FLOOR [RUNS]" >&2
  exit 2
fi
game=$(realpath "$1")
floor=$(realpath "$2")
runs=${3:-5}
idle_seconds=8
for program in "$game" "$floor"; do
  [[ -x $program ]] || { echo "not an executable: $program" >&2; exit 2; }
done

# shellcheck source=../tools/harness/x_session.sh
source "$(dirname "$(realpath "$0")")/../tools/harness/x_session.sh"
h_skip_without Xvfb openbox xdotool xprop
xs_start 1280x1024
xs_start_wm

ticks_per_second=$(getconf CLK_TCK)

# utime + stime of the whole process, in clock ticks. The fields are counted
# after the command name, which may itself hold spaces.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  awk '{ print $12 + $13 }' <<<"$stat"
}

# One run of one program: prints "start_ms cpu_percent cpu_percent_ns hwm_kib".
measure() {
  local program=$1 pid t0 t1 c0 c1 n0 n1 w0 w1 hwm
  t0=$(date +%s%N)
  h_spawn run "$program"
  pid=$H_LAST_PID
  # Poll as fast as xdotool answers; each poll takes a few milliseconds.
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
    h_alive "$pid" || h_die "$program exited before showing a window: $(cat "$H_TMP/run.err")"
  done
  t1=$(date +%s%N)
  c0=$(cpu_ticks "$pid")
  n0=$(h_cpu_ns "$pid")
  w0=$(date +%s%N)
  h_idle "$idle_seconds"
  c1=$(cpu_ticks "$pid")
  n1=$(h_cpu_ns "$pid")
  w1=$(date +%s%N)
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  h_stop "$pid"
  awk -v s="$(( (t1 - t0) / 1000 ))" -v c="$(( c1 - c0 ))" -v hz="$ticks_per_second" \
      -v n="$(( (n1 - n0) / 1000 ))" -v w="$(( (w1 - w0) / 1000 ))" -v m="$hwm" \
      'BEGIN { printf "%.1f %.2f %.3f %d\n", s / 1000, 100 * (c / hz) / (w / 1e6), 100 * n / w, m }'
}

: >"$H_TMP/game.txt"
: >"$H_TMP/floor.txt"
row() { printf '%-5s %-6s %10s %8s %10s %12s\n' "$@"; }
row run what start_ms cpu_% cpu_%_ns peak_rss_KiB
for ((run = 1; run <= runs; run++)); do
  for what in game floor; do
    if [[ $what == game ]]; then program=$game; else program=$floor; fi
    measure "$program" >"$H_TMP/run.txt"
    read -r start cpu cpu_ns hwm <"$H_TMP/run.txt"
    row "$run" "$what" "$start" "$cpu" "$cpu_ns" "$hwm"
    echo "$start $cpu $cpu_ns $hwm" >>"$H_TMP/$what.txt"
  done
done

column_median() { awk -v c="$2" '{ print $c }' "$1" | h_median; }
echo
echo "medians of $runs runs ($idle_seconds s idle each, display $DISPLAY)"
printf '%-14s %10s %10s %8s\n' metric game floor ratio
for metric in "start_ms 1" "cpu_% 2" "cpu_%_ns 3" "peak_rss_KiB 4"; do
  read -r name column <<<"$metric"
  g=$(column_median "$H_TMP/game.txt" "$column")
  f=$(column_median "$H_TMP/floor.txt" "$column")
  ratio=$(awk -v g="$g" -v f="$f" 'BEGIN { if (f > 0) printf "%.2fx", g / f; else print "n/a" }')
  printf '%-14s %10s %10s %8s\n' "$name" "$g" "$f" "$ratio"
done
