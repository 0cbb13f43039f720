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
for tool in Xvfb openbox xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

here=$(dirname "$(realpath "$0")")
# shellcheck source=x_session.sh
source "$here/x_session.sh"
work=$(mktemp -d)
trap 'stop_started; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
start_x_session 1920x1080
export SDL_AUDIODRIVER=dummy

# Nanoseconds on the CPU, all threads of the process summed.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d\n", sum }'
}

window_size() { xwininfo -id "$1" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'; }

# One run: prints the CPU share in percent, idling windowed or fullscreen.
measure() {
  local mode=$1 pid win n0 n1 w0 w1
  "$game" >"$work/out.log" 2>&1 &
  pid=$!
  remember_pid "$pid"
  win=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  if [[ -z $win ]]; then
    echo "the game showed no window:" >&2
    cat "$work/out.log" >&2
    return 1
  fi
  xdotool windowactivate --sync "$win" >/dev/null 2>&1
  if [[ $mode == fullscreen ]]; then
    xdotool key F11
    for _ in $(seq 100); do [[ $(window_size "$win") == 1920x1080 ]] && break; sleep 0.05; done
    [[ $(window_size "$win") == 1920x1080 ]] || { echo "F11 did not make the window fullscreen" >&2; return 1; }
  fi
  # Settled: the window manager's and the game's first redraws are done.
  sleep 1
  n0=$(cpu_ns "$pid")
  w0=$(date +%s%N)
  sleep "$idle_seconds" &
  remember_pid $!
  wait $!
  stop_pid $!
  n1=$(cpu_ns "$pid")
  w1=$(date +%s%N)
  stop_pid "$pid"
  awk -v n="$(((n1 - n0) / 1000))" -v w="$(((w1 - w0) / 1000))" 'BEGIN { printf "%.3f\n", 100 * n / w }'
}

: >"$work/windowed.txt"
: >"$work/fullscreen.txt"
printf '%-5s %-11s %8s\n' run mode cpu_%
for ((run = 1; run <= runs; run++)); do
  for mode in windowed fullscreen; do
    cpu=$(measure "$mode")
    printf '%-5s %-11s %8s\n' "$run" "$mode" "$cpu"
    echo "$cpu" >>"$work/$mode.txt"
  done
done

w=$(median <"$work/windowed.txt")
f=$(median <"$work/fullscreen.txt")
echo
echo "medians of $runs runs ($idle_seconds s idle each, display $DISPLAY, 1920x1080)"
printf '%-11s %8s\n' windowed "$w" fullscreen "$f"
awk -v w="$w" -v f="$f" 'BEGIN { if (w > 0) printf "ratio       %7.2fx (goal <= 1.5x)\n", f / w }'
