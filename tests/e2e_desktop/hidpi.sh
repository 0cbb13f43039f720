#!/usr/bin/env bash
# On a desktop whose Xft.dpi is 192 the game opens at twice its size and
# paints every arena cell as a 12 x 12 block of device pixels; other settings
# round to the nearest whole scale.
#
# Usage: hidpi.sh path/to/zorbicle
GAME=${1:?usage: $0 path/to/zorbicle}
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

desk_skip_without Xvfb openbox xdotool xrdb import xwininfo xprop od awk
[[ -x /usr/bin/convert ]] || { desk_log "SKIP: ImageMagick's convert is missing"; exit 77; }

desk_start_x

set_dpi() {
  echo "Xft.dpi: $1" | xrdb -nocpp -merge || desk_die "xrdb could not set Xft.dpi"
  desk_expect_eq "Xft.dpi on the server" "$1" "$(xrdb -query | awk '$1 == "Xft.dpi:" { print $2 }')"
}

# --- 192 dpi: twice the size, cells of 12 x 12 device pixels ---------------
set_dpi 192
desk_launch game "$GAME"
desk_expect_eq "window size at 192 dpi" 1324x742 "$(desk_window_size)"
desk_expect_eq "title before a game" "Zorbicle" "$(desk_title)"
before=$(desk_shot idle)

desk_hold F2
desk_wait_title "Zorbicle - Playing" 3
sleep 0.3  # a few more cells; the first ones stay until the next round
after=$(desk_shot playing)

# Player 1's first cell (3, 2), painted at pulse level 159, and its second,
# (4, 2), at 171.
desk_expect_eq "device pixels (24..35, 12..23), cell (3, 2)" "0 159 0: 144" "$(desk_colours "$after" 24 12 12 12)"
desk_expect_eq "device pixels (36..47, 12..23), cell (4, 2)" "0 171 0: 144" "$(desk_colours "$after" 36 12 12 12)"
# Player 2's first cell (78, 2) in its own colour at the same level.
desk_expect_eq "device pixels (924..935, 12..23), cell (78, 2)" "159 80 159: 144" \
  "$(desk_colours "$after" 924 12 12 12)"

# Around the cell: above, below and left of it the arena is as it was before
# the round, and the start cell (2, 2) is never painted.
for ring in "24 11 12 1" "24 24 12 1" "23 12 1 12" "12 12 12 12"; do
  read -r x y w h <<<"$ring"
  desk_expect_eq "device pixels ($x, $y) ${w}x$h unchanged" \
    "$(desk_pixels "$before" "$x" "$y" "$w" "$h")" "$(desk_pixels "$after" "$x" "$y" "$w" "$h")"
done

# The round with no turns runs its course and ends; the trails stay.
desk_wait_title "Zorbicle" 5
end=$(desk_shot ended)
desk_cells "$end" 2
for t in 1 2 9 20 38; do
  level=$(desk_level "$t")
  desk_expect_eq "cell ($((2 + t)), 2), painted in tick $t" "0 $level 0" "${CELL[$((2 + t)),2]}"
done
desk_game_running || desk_fail "the game is no longer running"
desk_close_game

# --- other settings round to the nearest whole scale -----------------------
for row in "144 1324x742" "120 662x371" "96 662x371"; do
  read -r dpi size <<<"$row"
  set_dpi "$dpi"
  desk_launch "game-$dpi" "$GAME"
  desk_expect_eq "window size at $dpi dpi" "$size" "$(desk_window_size)"
  desk_close_game
done

desk_finish
