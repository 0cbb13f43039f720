#!/usr/bin/env bash
# Runs bench_tick_period on a private Xvfb display managed by openbox, several
# times in each of three modes, and prints each run and the medians:
#   bare     the same loop and window with ticks that do nothing: the noise
#            of this machine's timers and scheduler, the floor for the others
#   idle     the game waiting for a game to be chosen
#   playing  F4 held through xdotool, so a 4-player round runs and restarts
#            all along
#   computers the same with all four players steered by hard computer
#            players, who think once in every tick
#
#   bench/tick_period.sh BENCH_TICK_PERIOD [RUNS] [TICKS]
#   e.g. bench/tick_period.sh build-bench/bench/bench_tick_period 3 200
#
# Goal: mean period within 50 +- 0.25 ms, 99th percentile |period - 50 ms| < 3 ms.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 BENCH_TICK_PERIOD [RUNS] [TICKS]" >&2
  exit 2
fi
bench=$(realpath "$1")
runs=${2:-3}
ticks=${3:-200}
[[ -x $bench ]] || { echo "not an executable: $bench" >&2; exit 2; }

# shellcheck source=../tools/harness/x_session.sh
source "$(dirname "$(realpath "$0")")/../tools/harness/x_session.sh"
h_skip_without Xvfb openbox xdotool xprop
xs_start 1280x1024
xs_start_wm

# One run; prints the program's RESULT line's numbers: mean stddev p99dev max
# busymean busymax (the last two: time spent inside the tick itself).
run_once() {
  local mode=$1 pid status=0 flags=()
  [[ $mode == bare ]] && flags=(--bare)
  local game=()
  [[ $mode == computers ]] && game=(-- --computer 1,2,3,4 --skill hard)
  h_spawn run "$bench" "${flags[@]}" "$ticks" "${game[@]}"
  pid=$H_LAST_PID
  if [[ $mode == playing || $mode == computers ]]; then
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
      h_alive "$pid" || break
    done
    xdotool keydown F4
  fi
  wait "$pid" || status=$?
  [[ $mode != playing && $mode != computers ]] || xdotool keyup F4
  h_stop "$pid"
  if [[ $status -ne 0 ]] || ! grep -q '^RESULT ' "$H_TMP/run.out"; then
    h_die "bench_tick_period failed ($status): $(cat "$H_TMP/run.out" "$H_TMP/run.err")"
  fi
  sed -n 's/^RESULT //p' "$H_TMP/run.out" | sed 's/[a-z0-9]*=//g'
}

row() { printf '%-8s %-4s %9s %9s %10s %9s %11s %10s\n' "$@"; }
row mode run mean_ms sd_ms p99dev_ms max_ms tick_work_ms tick_max_ms
MODES=(bare idle playing computers)
for mode in "${MODES[@]}"; do
  : >"$H_TMP/$mode.txt"
  for ((run = 1; run <= runs; run++)); do
    run_once "$mode" >"$H_TMP/run.txt"
    read -r mean sd p99 max busy busy_max <"$H_TMP/run.txt"
    row "$mode" "$run" "$mean" "$sd" "$p99" "$max" "$busy" "$busy_max"
    echo "$mean $sd $p99 $max $busy $busy_max" >>"$H_TMP/$mode.txt"
  done
done

echo
echo "medians of $runs runs of $ticks ticks (display $DISPLAY)"
row mode "" mean_ms sd_ms p99dev_ms max_ms tick_work_ms tick_max_ms
for mode in "${MODES[@]}"; do
  medians=()
  for column in 1 2 3 4 5 6; do medians+=("$(awk -v c="$column" '{ print $c }' "$H_TMP/$mode.txt" | h_median)"); done
  row "$mode" "" "${medians[@]}"
done
