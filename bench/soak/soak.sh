#!/usr/bin/env bash
# The real window for a long session: the game on a private Xvfb display
# managed by openbox, with keys held and pressed at random for MINUTES
# minutes, as a table of players who never stop would. Every 10 s the game's
# resident memory (VmRSS) is sampled. Prints the samples, then the RSS at the
# start and the end and the largest seen; fails if the game died on the way.
#
#   bench/soak/soak.sh GAME [MINUTES=10] [SEED]
#   e.g. bench/soak/soak.sh build-bench/app/zorbicle 10
#
# The keys: F2/F3/F4, SPACE, P, F12, every player's steering keys (player 4's
# keypad as raw keycodes, with NUM LOCK on), and Q, Z, X alone or together.
# The hidden message stays unarmed (no logo gesture), so no box blocks the
# session. Not part of ctest: a measurement, minutes long.
set -u

if [[ $# -lt 1 ]]; then
  echo "usage: $0 GAME [MINUTES] [SEED]" >&2
  exit 2
fi
game=$(realpath "$1")
minutes=${2:-10}
RANDOM=${3:-$$}
sample_every=10
[[ -x $game ]] || { echo "not an executable: $game" >&2; exit 2; }

# shellcheck source=../../tools/harness/x_session.sh
source "$(dirname "$(realpath "$0")")/../../tools/harness/x_session.sh"
h_skip_without Xvfb openbox xdotool xprop
xs_start 1280x800
xs_start_wm
xs_launch game "$game"
xdotool key Num_Lock

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null; }

# A hold of 50..400 ms, now and then long enough to auto-repeat.
hold_time() {
  if ((RANDOM % 10 == 0)); then
    printf '0.%d\n' $((7 + RANDOM % 3))
  else
    printf '0.%02d\n' $((5 + RANDOM % 36))
  fi
}
hold() {
  xdotool keydown "$@" 2>/dev/null
  sleep "$(hold_time)"
  xdotool keyup "$@" 2>/dev/null
}

steering=(w a s d i j k l Up Down Left Right 80 83 84 85 88)
letters=(q z x)
declare -A presses=()
# One action: the weights are out of 100.
act() {
  local roll=$((RANDOM % 100)) key
  if ((roll < 40)); then
    key=${steering[RANDOM % ${#steering[@]}]}
    presses[steering]=$((${presses[steering]:-0} + 1))
    if ((RANDOM % 2)); then xdotool key "$key" 2>/dev/null; else hold "$key"; fi
    return
  fi
  if ((roll < 60)); then key=space
  elif ((roll < 66)); then key=p
  elif ((roll < 69)); then key=F2
  elif ((roll < 72)); then key=F3
  elif ((roll < 75)); then key=F4
  elif ((roll < 77)); then key=F12
  elif ((roll < 85)); then key=${letters[RANDOM % 3]}
  elif ((roll < 90)); then key="q z x"
  else
    presses[pause]=$((${presses[pause]:-0} + 1))
    sleep "$(hold_time)"
    return
  fi
  presses[$key]=$((${presses[$key]:-0} + 1))
  # shellcheck disable=SC2086  # "q z x" is three keys held together
  hold $key
}

start=$(h_now_ms)
end=$((start + minutes * 60000))
next_sample=$start
samples=()
died=
actions=0
printf '%8s %10s  %s\n' t_s rss_KiB caption
# Bounded: the clock ends it, and so does a count no session of this length
# could reach.
while ((actions < minutes * 60 * 100)); do
  t=$(h_now_ms)
  # Without our server its display number may go to someone else's.
  h_alive "$XS_XVFB_PID" || h_die "our Xvfb ended after $(((t - start) / 1000)) s"
  if ! h_game_running; then
    died=$(((t - start) / 1000))
    break
  fi
  if ((t >= next_sample)); then
    rss=$(rss_kib)
    samples+=("$rss")
    printf '%8d %10s  %s\n' $(((t - start) / 1000)) "$rss" "$(xs_title)"
    next_sample=$((next_sample + sample_every * 1000))
  fi
  ((t >= end)) && break
  # Keys go to the game only while it has the focus.
  ((actions % 50 == 0)) && xdotool windowactivate "$WIN" >/dev/null 2>&1
  act
  actions=$((actions + 1))
done

echo
echo "session: $minutes min, $actions actions on display $DISPLAY"
for key in "${!presses[@]}"; do printf '  %-9s %d\n' "$key" "${presses[$key]}"; done | sort
if [[ -n $died ]]; then
  h_wait_exit 0
  h_die "the game died after ${died} s (status $H_STATUS)"
fi
hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$GAME_PID/status")
printf '%s\n' "${samples[@]}" | awk -v hwm="$hwm" '
  NR == 1 { first = $1 } { last = $1; if ($1 > max) max = $1 }
  END {
    printf "rss_start_KiB %d\nrss_end_KiB   %d\nrss_max_KiB   %d\nVmHWM_KiB     %d\n", first, last, max, hwm
    printf "growth        %+d KiB (%+.1f%%)\n", last - first, first ? 100 * (last - first) / first : 0
  }'
if [[ -s $GAME_LOG.err ]]; then
  echo "the game's stderr:"
  tail -n 20 "$GAME_LOG.err"
fi
exit 0
