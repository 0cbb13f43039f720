#!/usr/bin/env bash
# Fullscreen on a 1920x1080 screen, asked for with F11 and with Alt+Enter:
# the window fills the screen, the content is drawn again at scale 2 (text
# rendered at that size, not enlarged) and centred on black; a round plays
# in cells of 12 device pixels there, the logo still answers the mouse where
# it is drawn, losing the focus still pauses a round, and leaving fullscreen
# brings back the window's size and place. The window's class names the
# desktop entry.
#
# Usage: fullscreen.sh path/to/zorbicle
GAME=${1:?usage: $0 path/to/zorbicle}
HERE=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../tools/harness/x_session.sh
source "$HERE/../../tools/harness/x_session.sh"
# shellcheck source=../lib/game.sh
source "$HERE/../lib/game.sh"

h_skip_without Xvfb openbox xdotool import xwininfo xprop xmessage od awk /usr/bin/convert

# The content at scale 2 (1324x742) centred on 1920x1080.
LEFT=298
TOP=169

xs_start 1920x1080
xs_start_wm
# Another client, to take the focus away later.
h_spawn xmessage xmessage -geometry +10+10 "another window"
other=$(timeout 20 xdotool search --sync --onlyvisible --classname xmessage 2>/dev/null | head -n 1)
[[ -n $other ]] || h_die "the xmessage window did not appear"

xs_launch game "$GAME"
h_expect_eq "window class" 'WM_CLASS(STRING) = "zorbicle", "zorbicle"' "$(xprop -id "$WIN" WM_CLASS)"
h_expect_eq "window size" 662x371 "$(xs_window_size)"
place() {
  xwininfo -id "$WIN" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "," y }'
}
windowed_at=$(place)

size_is() { [[ $(xs_window_size) == "$1" ]]; }

# toggle KEYS SIZE: the keys toggle fullscreen; the window takes SIZE.
toggle() {
  xs_activate "$WIN"
  xdotool key "$1"
  h_until 5 size_is "$2" || h_fail "after $1: window size expected $2, got $(xs_window_size)"
}

# --- F11: the screen filled, scale 2, centred on black ---------------------
toggle F11 1920x1080
sleep 0.3 # the first frame at the new scale
full=$(xs_shot fullscreen)
for strip in "0 0 1920 $TOP" "0 $((TOP + 742)) 1920 $TOP" "0 $TOP $LEFT 742" \
  "$((LEFT + 1324)) $TOP $LEFT 742"; do
  read -r x y w h <<<"$strip"
  h_expect_eq "black around the content, ($x, $y) ${w}x$h" "0 0 0: $((w * h))" \
    "$(px_colours "$full" "$x" "$y" "$w" "$h")"
done
# The side panel's legend: text rendered at scale 2 has edges that fall
# inside 2x2 blocks of device pixels; a scale-1 frame enlarged has none.
split=$(px_pixels "$full" $((LEFT + 970)) $((TOP + 10)) 340 160 | awk -v x0="$LEFT" -v y0="$TOP" '
  { k = int(($1 - x0) / 2) "," int(($2 - y0) / 2); c = $3 " " $4 " " $5
    if (!(k in first)) first[k] = c; else if (first[k] != c) mixed[k] = 1 }
  END { n = 0; for (k in mixed) n++; print n }')
((split > 100)) || h_fail "the legend looks enlarged rather than drawn at scale 2 ($split split blocks)"

# --- a round in cells of 12 device pixels, where the content is ------------
xs_press F2 "$PLAYING" || h_die "F2 did not start a round in fullscreen"
xs_wait_title "$IDLE" 5 || h_die "the round did not end"
ended=$(xs_shot ended)
for t in 1 2 20 38; do
  x=$((LEFT + 12 * (1 + t))) y=$((TOP + 12))
  h_expect_eq "device pixels ($x, $y) 12x12, cell ($((2 + t)), 2) of tick $t" \
    "$(game_trail_colour 1 "$t"): 144" "$(px_colours "$ended" "$x" "$y" 12 12)"
done

# --- the logo gesture hits the logo as drawn; the box shows ----------------
read -r logo_x logo_y <<<"$LOGO"
game_logo_gesture $((LEFT + 2 * logo_x)) $((TOP + 2 * logo_y))
if box=$(game_open_message_box 5); then
  game_dismiss_box "$box"
else
  h_fail "no box after the gesture on the logo"
fi

# --- losing the focus in fullscreen pauses a round -------------------------
xs_activate "$WIN"
xs_press space "$PLAYING" || h_die "SPACE did not start the next round"
xs_activate "$other"
xs_expect_title "$PAUSED" 3

# --- F11 again: the window's own size and place ----------------------------
toggle F11 662x371
h_expect_eq "place after fullscreen" "$windowed_at" "$(place)"
back=$(xs_shot windowed)
h_expect_eq "screenshot size after fullscreen" "662 371" "$(sed -n 2p "$back")"

# --- Alt+Enter does the same -------------------------------------------------
toggle alt+Return 1920x1080
toggle alt+Return 662x371
h_expect_game_running "at the end"

h_finish
