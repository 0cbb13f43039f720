#!/usr/bin/env bash
# The window as it first appears: caption, size, place on the screen, an
# empty arena, the side panel's texts and colours, the credits moving, and a
# size that cannot be changed.
GAME=${1:?usage: $0 path/to/zorbicle}
HERE=$(dirname "${BASH_SOURCE[0]}")
source "$HERE/../../tools/harness/x_session.sh"
source "$HERE/../lib/game.sh"

game_open "$GAME"

h_expect_eq "caption at start" "Zorbicle" "$(xs_title)"

# Inner area and its place: the window, frame included, sits in the middle
# of the 1280 x 800 screen (a pixel either way for the rounding).
geometry=$(xwininfo -id "$WIN")
width=$(awk '/^ *Width:/ { print $2 }' <<<"$geometry")
height=$(awk '/^ *Height:/ { print $2 }' <<<"$geometry")
h_expect_eq "inner size" "662x371" "${width}x${height}"
inner_left=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$geometry")
inner_top=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$geometry")
read -r frame_left frame_right frame_top frame_bottom < <(
  xprop -id "$WIN" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
if [[ -z ${frame_bottom:-} ]]; then
  h_fail "the window manager gave the window no frame extents"
else
  outer_left=$((inner_left - frame_left))
  outer_top=$((inner_top - frame_top))
  outer_width=$((width + frame_left + frame_right))
  outer_height=$((height + frame_top + frame_bottom))
  for axis in "left $outer_left $(((1280 - outer_width) / 2))" "top $outer_top $(((800 - outer_height) / 2))"; do
    read -r name actual expected <<<"$axis"
    if ((actual < expected - 1 || actual > expected + 1)); then
      h_fail "window not centred: outer $name edge at $actual, expected $expected" \
        "(outer size ${outer_width}x${outer_height}, frame $frame_left/$frame_right/$frame_top/$frame_bottom)"
    fi
  done
fi

shot=$(xs_shot start)

# Arena: the dark background picture alone, no trail and no result text.
max=$(px_max_component "$shot" 0 0 480 300)
((max <= 162)) || h_fail "arena at start: expected no colour component above 162, found $max"

# Side panel (inner area from window x 481, y 1): white command keys.
while read -r top text; do
  ink=$(px_count_near "$shot" 489 $((top + 1)) 170 14 "255 255 255" 40)
  ((ink >= 20)) || h_fail "side panel row at y $top ('$text'): expected white text, found $ink white pixels"
done <<'ROWS'
4 F2 - New 2-Player Game
20 F3 - New 3-Player Game
36 F4 - New 4-Player Game
52 [SPACE] - Next Round
68 P - Pause
84 F12 - Reset Scores
ROWS

# Score table (from y 128) and controls legend (from y 220): every row in its
# player's colour, from the start and whatever the game size.
colours=("$P1_RGB" "$P2_RGB" "$P3_RGB" "$P4_RGB")
for table in "score 128" "legend 220"; do
  read -r what first <<<"$table"
  for n in 1 2 3 4; do
    top=$((first + 16 * (n - 1) + 1))
    own=$(px_count_near "$shot" 489 "$top" 53 14 "${colours[n - 1]}" 0)
    ((own >= 5)) ||
      h_fail "$what row of player $n: expected text in (${colours[n - 1]// /,}), found $own pixels of it"
    for m in 1 2 3 4; do
      ((m == n)) && continue
      other=$(px_count_near "$shot" 489 "$top" 53 14 "${colours[m - 1]}" 0)
      ((other == 0)) || h_fail "$what row of player $n: $other pixels in player $m's colour"
    done
  done
done

# Credits: the line along the bottom moves left, 4 px a tick, in every state.
credits_shift() {
  local a b
  a=$(xs_shot credits-a)
  sleep 0.2
  b=$(xs_shot credits-b)
  # The shift k (a multiple of 4) that turns the first strip into the second.
  paste -d' ' <(px_pixels "$a" 1 351 660 19) <(px_pixels "$b" 1 351 660 19) | awk '
    { a[$1, $2] = $3 " " $4 " " $5; b[$1, $2] = $8 " " $9 " " $10
      if ($8 + $9 + $10 > 300) ink[$1, $2] = 1 }
    END {
      for (k = 4; k <= 400; k += 4) {
        ok = 1; seen = 0
        for (key in b) { split(key, p, SUBSEP)
          if (p[1] + k > 660) continue
          if (b[key] != a[p[1] + k, p[2]]) { ok = 0; break }
          if (key in ink) seen = 1 }
        if (ok && seen) { print k; exit }
      }
      print "none"
    }'
}
shift_px=$(credits_shift)
[[ $shift_px == none ]] && shift_px=$(credits_shift)  # the line may have just wrapped
[[ $shift_px != none ]] || h_fail "credits: the line along the bottom did not move left by a whole number of 4 px steps"

# A fixed-size window: the window manager offers neither resizing nor
# maximising, and a request to resize it changes nothing.
actions=$(xprop -id "$WIN" _NET_WM_ALLOWED_ACTIONS)
for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
  [[ $actions == *_NET_WM_ACTION_$action* ]] && h_fail "the window manager may $action the window ($actions)"
done
xdotool windowsize "$WIN" 800 500
sleep 0.5
size=$(xwininfo -id "$WIN" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }')
h_expect_eq "inner size after a request to resize to 800x500" "662x371" "$size"

h_expect_game_running "at the end of the test"
h_finish
