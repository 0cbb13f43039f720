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

# Player 1's first cell (3, 2), painted at pulse level 159, and its second,
# (4, 2), at 171.
h_expect_eq "device pixels (24..35, 12..23), cell (3, 2)" "0 159 0: 144" "$(px_colours "$after" 24 12 12 12)"
h_expect_eq "device pixels (36..47, 12..23), cell (4, 2)" "0 171 0: 144" "$(px_colours "$after" 36 12 12 12)"
# Player 2's first cell (78, 2) in its own colour at the same level.
h_expect_eq "device pixels (924..935, 12..23), cell (78, 2)" "159 80 159: 144" \
  "$(px_colours "$after" 924 12 12 12)"

# Around the cell: above, below and left of it the arena is as it was before
# the round, and the start cell (2, 2) is never painted.
for ring in "24 11 12 1" "24 24 12 1" "23 12 1 12" "12 12 12 12"; do
  read -r x y w h <<<"$ring"
  h_expect_eq "device pixels ($x, $y) ${w}x$h unchanged" \
    "$(px_pixels "$before" "$x" "$y" "$w" "$h")" "$(px_pixels "$after" "$x" "$y" "$w" "$h")"
done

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
