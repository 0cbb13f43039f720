#!/usr/bin/env bash
# A gamepad steering a head in the real window: pad_driver runs the game with
# a virtual pad that it plugs in mid-round and presses on its own schedule
# (see pad_driver.cpp); SDL delivers the pad's events through the game's own
# event loop. F2 comes from the keyboard, as only a chosen game lets Start
# stand in for SPACE.
#
# Usage: pad.sh path/to/pad_driver
DRIVER=${1:?usage: $0 path/to/pad_driver}
HERE=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../tools/harness/x_session.sh
source "$HERE/../../tools/harness/x_session.sh"
# shellcheck source=../lib/game.sh
source "$HERE/../lib/game.sh"

h_skip_without Xvfb openbox xdotool import xwininfo xprop od awk /usr/bin/convert

LOG=$H_TMP/driver.out

# wait_line TEXT SECONDS: waits for the driver to report TEXT.
wait_line() {
  local deadline=$(($(h_now_ms) + $2 * 1000))
  until grep -qF -- "$1" "$LOG"; do
    if (($(h_now_ms) > deadline)); then
      h_fail "the driver did not report '$1' within $2 s"
      return 1
    fi
    sleep 0.05
  done
}

xs_start 1920x1200
xs_start_wm
xs_launch driver "$DRIVER"
xs_watch_titles
h_expect_eq "window size" 662x371 "$(xs_window_size)"
h_expect_eq "title before a game" "Zorbicle" "$(xs_title)"
idle=$(xs_shot idle)

xs_hold F2
xs_expect_title "Zorbicle - Playing" 3
wait_line "plugged in after round tick 2" 3
wait_line "pad steers player" 3
if ! grep -qx "pad steers player 1" "$LOG"; then
  # A real pad plugged into this machine took player 1 first.
  h_skip "$(grep -m 1 "pad steers player" "$LOG"): is another pad plugged in?"
fi
# The game lit the pad for player 1, in player 1's green.
wait_line "pad lights: player 1 colour 0 255 0" 3
wait_line "pressed dpdown after tick 5" 3
wait_line "turn for player 1 direction 3" 3

# Player 1 turned down in tick 6 from (7, 2) and ran down column 7 until it
# left the arena in tick 54; player 2, running left along row 2, wins.
xs_expect_title "Zorbicle" 6 || h_die "the round did not end"
shot=$(xs_shot round1)
px_cells "$shot" 1
green() { game_trail_colour 1 "$1"; }
pink() { game_trail_colour 2 "$1"; }
for t in 1 2 3 4 5; do
  h_expect_eq "player 1's cell ($((2 + t)), 2), tick $t" "$(green "$t")" "${CELL[$((2 + t)),2]}"
done
for y in $(seq 3 50); do
  h_expect_eq "player 1's cell (7, $y), tick $((y + 3))" "$(green $((y + 3)))" "${CELL[7,$y]}"
done
# untouched CELL_X CELL_Y: the cell shows the arena's background, as before the round.
untouched() {
  h_expect_eq "cell ($1, $2) unpainted" "$(px_pixels "$idle" $((6 * $1 - 6)) $((6 * $2 - 6)) 6 6)" \
    "$(px_pixels "$shot" $((6 * $1 - 6)) $((6 * $2 - 6)) 6 6)"
}
untouched 8 2   # player 1 did not go on along row 2
untouched 6 3   # nor turn early
untouched 2 2   # the start cell
for t in 1 20 54; do
  h_expect_eq "player 2's cell ($((79 - t)), 2), tick $t" "$(pink "$t")" "${CELL[$((79 - t)),2]}"
done
untouched 24 2  # player 2 stopped when the round ended
# Player 1 crashed: its pad rumbled, once.
wait_line "pad rumbles" 3
h_expect_eq "rumbles in round 1" 1 "$(grep -c "pad rumbles" "$LOG")"

# Start on the pad starts the next round, Back pauses it, and unplugging the
# pad while paused changes nothing.
wait_line "pressed start" 6
wait_line "pressed back" 6
wait_line "unplugged" 3
sleep 1
paused="Zorbicle - Paused - Press [SPACE] to continue..."
h_expect_eq "title a second after the pad left" "$paused" "$(xs_title)"
h_expect_eq "the titles, in order" \
  "Zorbicle|Zorbicle - Playing|Zorbicle|Zorbicle - Playing|$paused" "$(xs_titles | paste -sd'|')"
h_game_running || h_fail "the game is no longer running"

h_finish
