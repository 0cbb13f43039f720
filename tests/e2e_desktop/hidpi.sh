#!/usr/bin/env bash
# On a desktop whose Xft.dpi is 192 the game opens at twice its size and
# paints every arena cell as a 12 x 12 block of device pixels; other settings
# round to the nearest whole scale.
#
# Usage: hidpi.sh path/to/zorbicle
GAME=${1:?usage: $0 path/to/zorbicle}
HERE=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../tools/harness/x_session.sh
source "$HERE/../../tools/harness/x_session.sh"
# shellcheck source=../lib/game.sh
source "$HERE/../lib/game.sh"

h_skip_without Xvfb openbox xdotool xrdb import xwininfo xprop od awk /usr/bin/convert

xs_start 1920x1200
xs_start_wm

set_dpi() {
  echo "Xft.dpi: $1" | xrdb -nocpp -merge || h_die "xrdb could not set Xft.dpi"
  h_expect_eq "Xft.dpi on the server" "$1" "$(xrdb -query | awk '$1 == "Xft.dpi:" { print $2 }')"
}

# --- 192 dpi: twice the size, cells of 12 x 12 device pixels ---------------
set_dpi 192
xs_launch game "$GAME"
h_expect_eq "window size at 192 dpi" 1324x742 "$(xs_window_size)"
h_expect_eq "title before a game" "Zorbicle" "$(xs_title)"
before=$(xs_shot idle)

xs_hold F2
xs_expect_title "Zorbicle - Playing" 3
sleep 0.3  # a few more cells; the first ones stay until the next round
after=$(xs_shot playing)

game_expect_first_cells_at_scale_2 "$before" "$after"

# The round with no turns runs its course and ends; the trails stay.
xs_expect_title "Zorbicle" 5
end=$(xs_shot ended)
px_cells "$end" 2
for t in 1 2 9 20 38; do
  h_expect_eq "cell ($((2 + t)), 2), painted in tick $t" "$(game_trail_colour 1 "$t")" "${CELL[$((2 + t)),2]}"
done
h_game_running || h_fail "the game is no longer running"
xs_close_game

# --- other settings round to the nearest whole scale -----------------------
for row in "144 1324x742" "120 662x371" "96 662x371"; do
  read -r dpi size <<<"$row"
  set_dpi "$dpi"
  xs_launch "game-$dpi" "$GAME"
  h_expect_eq "window size at $dpi dpi" "$size" "$(xs_window_size)"
  xs_close_game
done

h_finish
