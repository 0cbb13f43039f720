#!/usr/bin/env bash
# A gamepad steering a head in the real window: pad_driver runs the game with
# a virtual pad that it plugs in mid-round and presses on its own schedule
# (see pad_driver.cpp); SDL delivers the pad's events through the game's own
# event loop. F2 comes from the keyboard, as only a chosen game lets Start
# stand in for SPACE.
#
# Usage: pad.sh path/to/pad_driver
DRIVER=${1:?usage: $0 path/to/pad_driver}
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

desk_skip_without Xvfb openbox xdotool import xwininfo xprop od awk
[[ -x /usr/bin/convert ]] || { desk_log "SKIP: ImageMagick's convert is missing"; exit 77; }

LOG=$DESK_TMP/driver.out

# wait_line TEXT SECONDS: waits for the driver to report TEXT.
wait_line() {
  local deadline=$(($(desk_now_ms) + $2 * 1000))
  until grep -qF -- "$1" "$LOG"; do
    if (($(desk_now_ms) > deadline)); then
      desk_fail "the driver did not report '$1' within $2 s"
      return 1
    fi
    sleep 0.05
  done
}

desk_start_x
desk_launch driver "$DRIVER"
desk_watch_titles
desk_expect_eq "window size" 662x371 "$(desk_window_size)"
desk_expect_eq "title before a game" "Zorbicle" "$(desk_title)"
idle=$(desk_shot idle)

desk_hold F2
desk_wait_title "Zorbicle - Playing" 3
wait_line "plugged in after round tick 2" 3
wait_line "pad steers player" 3
if ! grep -qx "pad steers player 1" "$LOG"; then
  # A real pad plugged into this machine took player 1 first.
  desk_log "SKIP: $(grep -m 1 "pad steers player" "$LOG"): is another pad plugged in?"
  exit 77
fi
wait_line "pressed dpdown after tick 5" 3
wait_line "turn for player 1 direction 3" 3

# Player 1 turned down in tick 6 from (7, 2) and ran down column 7 until it
# left the arena in tick 54; player 2, running left along row 2, wins.
desk_wait_title "Zorbicle" 6 || desk_die "the round did not end"
shot=$(desk_shot round1)
desk_cells "$shot" 1
green() { echo "0 $(desk_level "$1") 0"; }
pink() {
  local full=(159 171 183 195 207 219 231 243 255) half=(80 86 92 98 104 110 116 122 128) step
  step=$((($1 - 1 + 8) % 17 - 8))
  step=${step#-}
  echo "${full[step]} ${half[step]} ${full[step]}"
}
for t in 1 2 3 4 5; do
  desk_expect_eq "player 1's cell ($((2 + t)), 2), tick $t" "$(green "$t")" "${CELL[$((2 + t)),2]}"
done
for y in $(seq 3 50); do
  desk_expect_eq "player 1's cell (7, $y), tick $((y + 3))" "$(green $((y + 3)))" "${CELL[7,$y]}"
done
# untouched CELL_X CELL_Y: the cell shows the arena's background, as before the round.
untouched() {
  desk_expect_eq "cell ($1, $2) unpainted" "$(desk_pixels "$idle" $((6 * $1 - 6)) $((6 * $2 - 6)) 6 6)" \
    "$(desk_pixels "$shot" $((6 * $1 - 6)) $((6 * $2 - 6)) 6 6)"
}
untouched 8 2   # player 1 did not go on along row 2
untouched 6 3   # nor turn early
untouched 2 2   # the start cell
for t in 1 20 54; do
  desk_expect_eq "player 2's cell ($((79 - t)), 2), tick $t" "$(pink "$t")" "${CELL[$((79 - t)),2]}"
done
untouched 24 2  # player 2 stopped when the round ended

# Start on the pad starts the next round, Back pauses it, and unplugging the
# pad while paused changes nothing.
wait_line "pressed start" 6
wait_line "pressed back" 6
wait_line "unplugged" 3
sleep 1
paused="Zorbicle - Paused - Press [SPACE] to continue..."
desk_expect_eq "title a second after the pad left" "$paused" "$(desk_title)"
desk_expect_eq "the titles, in order" \
  "Zorbicle|Zorbicle - Playing|Zorbicle|Zorbicle - Playing|$paused" "$(desk_titles | paste -sd'|')"
desk_game_running || desk_fail "the game is no longer running"

desk_finish
