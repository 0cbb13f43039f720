#!/usr/bin/env bash
# The game's idle CPU in fullscreen beside the same game in its window, on a
# private 1920x1080 Xvfb display managed by openbox, each started several
# times, alternately. Fullscreen is asked for as a player does, with F11; the
# content is then drawn at scale 2, centred on black, and only the parts that
# change (the credits line, 20 times a second) are copied to the screen.
#   cpu      CPU share over 8 s of idling once the window is visible (and, in
#            fullscreen, once it fills the screen): the scheduler's nanosecond
#            run times of all threads from /proc/PID/task/*/schedstat
#
#   bench/fullscreen.sh GAME [RUNS]
#   e.g. bench/fullscreen.sh build-bench/app/zorbicle 5
#
# Goal: fullscreen within 1.5x the windowed game.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 GAME [RUNS]" >&2
  exit 2
fi
game=$(realpath "$1")
runs=${2:-5}
idle_seconds=8
[[ -x $game ]] || { echo "not an executable: $game" >&2; exit 2; }
# shellcheck source=../tools/harness/x_session.sh
source "$(dirname "$(realpath "$0")")/../tools/harness/x_session.sh"
h_skip_without Xvfb openbox xdotool xprop xwininfo
xs_start 1920x1080
xs_start_wm

# One run: prints the CPU share in percent, idling windowed or fullscreen.
measure() {
  local mode=$1 pid n0 n1 w0 w1
  h_run_game run "$game"
  pid=$GAME_PID
  xs_find_window 30 || h_die "the game showed no window: $(cat "$H_TMP/run.err")"
  xs_activate "$WIN"
  if [[ $mode == fullscreen ]]; then
    xdotool key F11
    h_until 5 eval '[[ $(xs_window_size) == 1920x1080 ]]' || h_die "F11 did not make the window fullscreen"
  fi
  # Settled: the window manager's and the game's first redraws are done.
  sleep 1
  n0=$(h_cpu_ns "$pid")
  w0=$(date +%s%N)
  h_idle "$idle_seconds"
  n1=$(h_cpu_ns "$pid")
  w1=$(date +%s%N)
  h_stop "$pid"
  awk -v n="$(((n1 - n0) / 1000))" -v w="$(((w1 - w0) / 1000))" 'BEGIN { printf "%.3f\n", 100 * n / w }'
}

: >"$H_TMP/windowed.txt"
: >"$H_TMP/fullscreen.txt"
printf '%-5s %-11s %8s\n' run mode cpu_%
for ((run = 1; run <= runs; run++)); do
  for mode in windowed fullscreen; do
    measure "$mode" >"$H_TMP/run.txt"
    cpu=$(<"$H_TMP/run.txt")
    printf '%-5s %-11s %8s\n' "$run" "$mode" "$cpu"
    echo "$cpu" >>"$H_TMP/$mode.txt"
  done
done

w=$(h_median <"$H_TMP/windowed.txt")
f=$(h_median <"$H_TMP/fullscreen.txt")
echo
echo "medians of $runs runs ($idle_seconds s idle each, display $DISPLAY, 1920x1080)"
printf '%-11s %8s\n' windowed "$w" fullscreen "$f"
awk -v w="$w" -v f="$f" 'BEGIN { if (w > 0) printf "ratio       %7.2fx (goal <= 1.5x)\n", f / w }'
