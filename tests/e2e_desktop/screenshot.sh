#!/usr/bin/env bash
# Takes the README's screenshot: the game under a private X server, a few
# seconds into a 4-player round in which every head has turned a few times,
# saved as a PNG of the window alone (no frame, no desktop).
#
# Usage: screenshot.sh OUTPUT.png [path/to/zorbicle]
#        (the game defaults to build/app/zorbicle in the source tree)
OUT=${1:?usage: $0 output.png [path/to/zorbicle]}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
GAME=${2:-$HERE/../../build/app/zorbicle}
# shellcheck source=../../tools/harness/x_session.sh
source "$HERE/../../tools/harness/x_session.sh"

h_skip_without Xvfb openbox xdotool import xwininfo xprop xset
[[ -x $GAME ]] || h_die "no game at $GAME: build it first, or pass its path"
case $OUT in /*) ;; *) OUT=$PWD/$OUT ;; esac

xs_start 1920x1200
xs_start_wm

# Player 4 steers with the keypad, which needs NUM LOCK. The keypad keys go
# as raw X keycodes: their keysyms would make xdotool toggle NUM LOCK itself.
xdotool key Num_Lock
xset q | grep -q 'Num Lock: *on' || h_die "could not switch NUM LOCK on"
KP8=80 KP4=83 KP6=85

# The heads start in the four corners; each draws a stair in its own quarter
# of the arena, the others mirroring player 1 (right, then down):
#   tick  player 1  player 2  player 3  player 4
turns=(
  "12     s         k         Up        $KP8"
  "19     d         j         Right     $KP4"
  "29     s         k         Up        $KP8"
  "35     a         l         Left      $KP6"
  "49     s         k         Up        $KP8"
  "53     d         j         Right     $KP4"
)
SHOT_TICK=60

# One round, the picture taken at SHOT_TICK; true if the round was still on.
play_and_shoot() {
  local start row tick keys wait
  xs_hold F4
  xs_wait_title "Zorbicle - Playing" 3 || return 1
  start=$(h_now_ms)
  # Each turn at its own time from the start, so that delays do not add up.
  for row in "${turns[@]}" "$SHOT_TICK"; do
    read -r tick keys <<<"$row"
    wait=$((start + tick * 50 - $(h_now_ms)))
    ((wait > 0)) && sleep "$(awk -v ms="$wait" 'BEGIN { print ms / 1000 }')"
    # shellcheck disable=SC2086 # one key name per word
    [[ -n $keys ]] && xdotool key --delay 0 $keys
  done
  local title
  title=$(xs_title)
  import -window "$WIN" "png:$H_TMP/shot.png" 2>"$H_TMP/import.log" ||
    h_die "import failed: $(cat "$H_TMP/import.log")"
  [[ $title == "Zorbicle - Playing" ]]
}

# A head that crashed on a busy machine spoils the picture: try again.
for attempt in 1 2 3; do
  xs_launch "game-$attempt" "$GAME"
  if play_and_shoot; then
    cp "$H_TMP/shot.png" "$OUT" || h_die "cannot write $OUT"
    h_log "wrote $OUT ($(identify -format '%wx%h' "$OUT" 2>/dev/null))"
    exit 0
  fi
  h_log "attempt $attempt: the round was over before the picture was taken"
  xs_close_game
done
h_die "no picture of a round in play after 3 attempts"
