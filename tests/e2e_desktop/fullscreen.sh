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
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

desk_skip_without Xvfb openbox xdotool import xwininfo xprop xmessage od awk
[[ -x /usr/bin/convert ]] || { desk_log "SKIP: ImageMagick's convert is missing"; exit 77; }

PLAYING="Zorbicle - Playing"
PAUSED="Zorbicle - Paused - Press [SPACE] to continue..."
BOX_TITLE="Message from the programmer..."
# The content at scale 2 (1324x742) centred on 1920x1080.
LEFT=298
TOP=169

desk_start_x 1920x1080
# Another client to take the focus away later.
desk_spawn xmessage xmessage -geometry +10+10 "another window"
other=$(timeout 20 xdotool search --sync --onlyvisible --classname xmessage 2>/dev/null | head -n 1)
[[ -n $other ]] || desk_die "the xmessage window did not appear"

desk_launch game "$GAME"
desk_expect_eq "window class" 'WM_CLASS(STRING) = "zorbicle", "zorbicle"' "$(xprop -id "$WIN" WM_CLASS)"
desk_expect_eq "window size" 662x371 "$(desk_window_size)"
place() { xwininfo -id "$WIN" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "," y }'; }
windowed_at=$(place)

size_is() { [[ $(desk_window_size) == "$1" ]]; }
box_shown() { [[ -n $(xs_windows_titled "$BOX_TITLE") ]]; }

# toggle KEYS SIZE: the keys toggle fullscreen; the window takes SIZE.
toggle() {
  xs_activate "$WIN"
  xdotool key "$1"
  desk_until 5 size_is "$2" ||
    desk_fail "after $1: window size expected $2, got $(desk_window_size)"
}

# --- F11: the screen filled, scale 2, centred on black ---------------------
toggle F11 1920x1080
sleep 0.3  # the first frame at the new scale
full=$(desk_shot fullscreen)
for strip in "0 0 1920 $TOP" "0 $((TOP + 742)) 1920 $TOP" "0 $TOP $LEFT 742" "$((LEFT + 1324)) $TOP $LEFT 742"; do
  read -r x y w h <<<"$strip"
  desk_expect_eq "black around the content, ($x, $y) ${w}x$h" "0 0 0: $((w * h))" \
    "$(desk_colours "$full" "$x" "$y" "$w" "$h")"
done
# The side panel's legend: text rendered at scale 2 has edges that fall
# inside 2x2 blocks; a scale-1 frame enlarged would have none.
split=$(desk_pixels "$full" $((LEFT + 970)) $((TOP + 10)) 340 160 | awk -v x0="$LEFT" -v y0="$TOP" '
  { k = int(($1 - x0) / 2) "," int(($2 - y0) / 2); c = $3 " " $4 " " $5
    if (!(k in first)) first[k] = c; else if (first[k] != c) mixed[k] = 1 }
  END { n = 0; for (k in mixed) n++; print n }')
((split > 100)) || desk_fail "the legend looks enlarged rather than drawn at scale 2 ($split split blocks)"

# --- a round in cells of 12 device pixels, where the content is ------------
desk_hold F2
desk_wait_title "$PLAYING" 3 || desk_die "F2 did not start a round in fullscreen"
desk_wait_title Zorbicle 5 || desk_die "the round did not end"
ended=$(desk_shot ended)
for t in 1 2 20 38; do
  x=$((LEFT + 12 * (1 + t))) y=$((TOP + 12))
  desk_expect_eq "device pixels ($x, $y) 12x12, cell ($((2 + t)), 2) of tick $t" "0 $(desk_level "$t") 0: 144" \
    "$(desk_colours "$ended" "$x" "$y" 12 12)"
done

# --- the logo gesture hits the logo as drawn; the box shows -------------------
xdotool mousemove $((LEFT + 2 * 100)) $((TOP + 2 * 320))
xdotool keydown shift ctrl
xdotool click 3
xdotool keyup shift ctrl
xdotool keydown q z x
desk_until 5 box_shown || desk_fail "no box after the gesture on the logo"
xdotool keyup q z x
box=$(xs_windows_titled "$BOX_TITLE" | awk '{ print $1 }' | head -n 1)
if [[ -n $box ]]; then
  xs_activate "$box"
  xdotool key Return
  desk_until 5 eval '! box_shown' || desk_fail "RETURN did not close the box"
fi

# --- losing the focus in fullscreen pauses a round -------------------------
xs_activate "$WIN"
desk_hold space
desk_wait_title "$PLAYING" 3 || desk_die "SPACE did not start the next round"
xs_activate "$other"
desk_wait_title "$PAUSED" 3 || desk_fail "the round went on with another window in front"

# --- F11 again: the window's own size and place -----------------------------
toggle F11 662x371
desk_expect_eq "place after fullscreen" "$windowed_at" "$(place)"
back=$(desk_shot windowed)
desk_expect_eq "screenshot size after fullscreen" "662 371" "$(sed -n 2p "$back")"

# --- Alt+Enter does the same ------------------------------------------------
toggle alt+Return 1920x1080
toggle alt+Return 662x371
desk_game_running || desk_fail "the game is no longer running"

desk_finish
