# shellcheck shell=bash
# shellcheck disable=SC2034 # the constants are read by the test scripts
# What the tests know of the game as it shows itself: its captions, the
# players' colours, the brightness of a trail cell painted in a given tick,
# the arena after a round without a turn, the hidden message's box and the
# logo gesture that arms it. Sourced after a session helper
# (tools/harness/x_session.sh); the functions that send keys or look for
# windows need its X session.
#
# Constants
#   IDLE PLAYING PAUSED    the captions
#   BOX_TITLE              the hidden message box's title
#   LOGO                   "x y", window pixels inside the logo
#   P1_RGB .. P4_RGB       the players' colours at full brightness, "r g b"
#
# Functions
#   game_open GAME               an X session of 1280 x 800 with openbox and
#                                GAME in it, its window active (skips, 77,
#                                without the X tools)
#   game_without_leak_check      no LeakSanitizer report at the game's exit:
#                                for tests that judge its exit status
#   game_trail_colour PLAYER TICK   "r g b" of a cell PLAYER's head painted in
#                                tick TICK of a round (1 starts it)
#   game_trail_run PLAYER X Y DX DY TICK
#                                after px_cells: how many cells in a row, from
#                                (X+DX, Y+DY) on in steps of (DX, DY), show
#                                PLAYER's colour of tick TICK, TICK+1, ...
#   game_expect_result_text SHOT WHAT   white text centred in the result band
#   game_check_no_turn_round BASE NAME  the arena after a 2-player round
#                                without a turn (BASE: a screenshot at start)
#   game_expect_first_cells_at_scale_2 BEFORE AFTER   a 2-player round's first
#                                cells in a window drawn at scale 2 from the
#                                screenshot's corner: 12 x 12 blocks of device
#                                pixels, the arena around them as BEFORE
#   game_message_boxes           the window tree's lines for message boxes
#   game_no_box                  true while no message box shows
#   game_wait_box SECONDS        prints the box's window id once it shows;
#                                returns 1 if none does
#   game_dismiss_box BOX         RETURN on the box, as a player would; a
#                                failure unless it goes
#   game_logo_gesture [X Y]      right-click with Shift and Ctrl on the logo,
#                                or at screen point (X, Y) where it is drawn
#   game_open_message_box [SECONDS]   Q, Z and X held while idle; prints the
#                                box's window id, returns 1 if none showed

IDLE="Zorbicle"
PLAYING="Zorbicle - Playing"
PAUSED="Zorbicle - Paused - Press [SPACE] to continue..."
BOX_TITLE="Message from the programmer..."
LOGO="100 320" # window pixels inside the logo (1..256 x 301..347)

P1_RGB="0 255 0"
P2_RGB="255 128 255"
P3_RGB="0 255 255"
P4_RGB="255 255 0"

game_open() {
  h_skip_without Xvfb openbox xdotool import xwininfo xprop /usr/bin/convert od awk
  xs_start 1280x800
  xs_start_wm
  xs_launch game "$1"
}

game_without_leak_check() {
  # In a sanitizer build LeakSanitizer would turn the system libraries' own
  # leaks into an exit status of 1 and spend the close's second scanning the
  # heap; leaks at exit are valgrind.sh's business.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
}

# Canvas brightness of a cell painted in tick t of a round: the pulse is 0 in
# the tick that starts it and then steps 1..8, -8..8, ... A full component
# 255 takes the first table, 128 the second.
GAME_LEVEL_255=(159 171 183 195 207 219 231 243 255)
GAME_LEVEL_128=(80 86 92 98 104 110 116 122 128)

game_trail_colour() {
  local player=$1 tick=$2 step level full component out=()
  step=$(((tick - 1 + 8) % 17 - 8))
  level=${step#-}
  case $player in
    1) full=$P1_RGB ;; 2) full=$P2_RGB ;; 3) full=$P3_RGB ;; 4) full=$P4_RGB ;;
  esac
  for component in $full; do
    case $component in
      255) out+=("${GAME_LEVEL_255[level]}") ;;
      128) out+=("${GAME_LEVEL_128[level]}") ;;
      *) out+=(0) ;;
    esac
  done
  echo "${out[*]}"
}

game_trail_run() {
  local p=$1 x=$2 y=$3 dx=$4 dy=$5 t=$6 n=0
  while :; do
    x=$((x + dx)) y=$((y + dy))
    ((x >= 1 && x <= 80 && y >= 1 && y <= 50)) || break
    [[ ${CELL[$x,$y]} == "$(game_trail_colour "$p" $((t + n)))" ]] || break
    n=$((n + 1))
  done
  echo "$n"
}

game_expect_result_text() {
  local ink centre
  read -r ink centre < <(px_pixels "$1" 0 136 480 25 |
    awk '$3 > 220 && $4 > 220 && $5 > 220 { n++; sx += $1 } END { print n + 0, n ? int(sx / n) : -1 }')
  if ((ink < 30)); then
    h_fail "$2: expected the white result text in y 136..160, found $ink white pixels"
  elif ((centre < 225 || centre > 256)); then
    h_fail "$2: result text not centred on the arena (its ink is centred at x $centre)"
  fi
}

# Players 1 and 2 ran along row 2 towards each other from (2,2) and (79,2),
# one cell a tick, and swapped cells in the 39th tick: player 1's cells
# (3,2)..(40,2), player 2's (78,2)..(41,2), nothing else painted (the start
# cells included), and "No-one wins!" in white across the middle.
game_check_no_turn_round() {
  local base=$1 name=$2 shot t stray
  shot=$(xs_shot "$name")
  px_cells "$shot" 1
  for t in $(seq 1 38); do
    h_expect_eq "$name: player 1's cell ($((2 + t)),2) painted in tick $t" \
      "$(game_trail_colour 1 "$t")" "${CELL[$((2 + t)),2]}"
    h_expect_eq "$name: player 2's cell ($((79 - t)),2) painted in tick $t" \
      "$(game_trail_colour 2 "$t")" "${CELL[$((79 - t)),2]}"
  done
  stray=$(px_diff "$base" "$shot" 0 0 480 300 |
    px_outside "12 6 456 6" "0 136 480 25" | px_summarise)
  [[ -z $stray ]] || h_fail "$name: painted outside the two trails and the result band: $stray"
  game_expect_result_text "$shot" "$name"
}

# Player 1's first cell (3, 2) and its second, (4, 2), at pulse levels 159 and
# 171; player 2's first, (78, 2), at 159. Above, below and left of the first
# the arena is as it was before the round; the start cell (2, 2) is never
# painted.
game_expect_first_cells_at_scale_2() {
  local before=$1 after=$2 ring x y w h
  h_expect_eq "device pixels (24..35, 12..23), cell (3, 2)" "$(game_trail_colour 1 1): 144" \
    "$(px_colours "$after" 24 12 12 12)"
  h_expect_eq "device pixels (36..47, 12..23), cell (4, 2)" "$(game_trail_colour 1 2): 144" \
    "$(px_colours "$after" 36 12 12 12)"
  h_expect_eq "device pixels (924..935, 12..23), cell (78, 2)" "$(game_trail_colour 2 1): 144" \
    "$(px_colours "$after" 924 12 12 12)"
  for ring in "24 11 12 1" "24 24 12 1" "23 12 1 12" "12 12 12 12"; do
    read -r x y w h <<<"$ring"
    h_expect_eq "device pixels ($x, $y) ${w}x$h unchanged" \
      "$(px_pixels "$before" "$x" "$y" "$w" "$h")" "$(px_pixels "$after" "$x" "$y" "$w" "$h")"
  done
}

# --- The hidden message --------------------------------------------------------

game_message_boxes() { xs_windows_titled "$BOX_TITLE"; }

game_no_box() { [[ -z $(game_message_boxes) ]]; }

game_wait_box() {
  local deadline line
  deadline=$(($(h_now_ms) + $(h_ms "$1")))
  while (($(h_now_ms) < deadline)); do
    line=$(game_message_boxes | head -n 1)
    if [[ -n $line ]]; then
      awk '{ print $1 }' <<<"$line"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

game_dismiss_box() {
  xs_activate "$1"
  xdotool key Return
  h_until 5 game_no_box && return 0
  h_fail "the message box did not close on Return"
}

game_logo_gesture() {
  xs_check_server
  if (($# == 2)); then
    xdotool mousemove "$1" "$2"
  else
    # shellcheck disable=SC2086 # LOGO is "x y"
    xdotool mousemove --window "$WIN" $LOGO
  fi
  xdotool keydown shift ctrl
  xdotool click 3
  xdotool keyup shift ctrl
}

game_open_message_box() {
  local box
  xs_activate "$WIN"
  xdotool keydown q z x
  box=$(game_wait_box "${1:-5}")
  # Let go while the box is up, or it comes back at the next tick.
  xdotool keyup q z x
  [[ -n $box ]] || return 1
  echo "$box"
}
