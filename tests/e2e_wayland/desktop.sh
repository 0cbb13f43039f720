#!/usr/bin/env bash
# The game on a Wayland desktop with no X server at all: sway on its headless
# backend, one 1920x1080 output at scale 2, no XWayland. The window opens
# there, floating at its own size, and is drawn at twice its size pixel for
# pixel; a round is played with typed keys, the caption follows the game, a
# round pauses while another workspace has the focus, the logo gesture with a
# (virtual) mouse arms the hidden message, whose box is a dialog of the game
# window, and closing the window ends the game.
#
# Usage: desktop.sh path/to/zorbicle path/to/virtual_pointer
set -u
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/../../tools/harness/wayland_session.sh"
ws_leave_root "$HERE/desktop.sh" "$@"
# The pixel readers of the X11 tests serve screenshots from grim as well.
source "$HERE/../lib/x_session.sh"

GAME=${1:?usage: $0 path/to/zorbicle path/to/virtual_pointer}
POINTER=${2:?usage: $0 path/to/zorbicle path/to/virtual_pointer}
NAME=e2e_wayland
TMP=$(mktemp -d "${TMPDIR:-/tmp}/zorbicle-$NAME.XXXXXX")
PIDS=()
GAME_PID=
FAILURES=0
PLAYING="Zorbicle - Playing"
PAUSED="Zorbicle - Paused - Press [SPACE] to continue..."
BOX_TITLE="Message from the programmer..."

log() { printf '[%s] %s\n' "$NAME" "$*"; }
fail() {
  printf '[%s] FAIL: %s\n' "$NAME" "$*" >&2
  FAILURES=$((FAILURES + 1))
}
die() {
  fail "$@"
  exit 1
}
expect_eq() {
  [[ "$2" == "$3" ]] && return 0
  fail "$1: expected '$2', got '$3'"
  return 1
}

cleanup() {
  local status=$?
  trap - EXIT
  ((status == 0 && FAILURES != 0)) && status=1
  if ((status != 0 && status != 77)); then
    swaymsg -t get_tree >"$TMP/tree.json" 2>/dev/null
    grim "$TMP/screen.png" 2>/dev/null
  fi
  xs_stop_all PIDS
  if ((status != 0 && status != 77)); then
    [[ -s $TMP/game.err ]] && { log "game's stderr:"; tail -n 20 "$TMP/game.err" >&2; }
    xs_keep_screenshots "$TMP"
    log "screenshots and logs kept in $TMP"
  else
    rm -rf "$TMP"
  fi
  exit "$status"
}
xs_traps cleanup

ws_skip_without log sway swaymsg wtype grim jq od awk
[[ -x /usr/bin/convert ]] || { log "SKIP: ImageMagick's convert is missing"; exit 77; }

ws_start PIDS "$TMP" 1920x1080 2 || die "$WS_ERROR"
ws_start_keyboard PIDS "$TMP" || die "the virtual keyboard did not appear"

title() { ws_title "$GAME_PID"; }
wait_title() {
  ws_wait_title "$GAME_PID" "$1" $((${2:-5} * 1000)) && return 0
  fail "title: expected '$1' within ${2:-5} s, got '$WS_TITLE'"
  return 1
}
game_running() { xs_alive "$GAME_PID"; }

# shot NAME: the window's pixels, kept as text rows for xs_pixels; prints the
# path.
shot() {
  local file=$TMP/$1.ppm
  ws_shot "$GAME_PID" "$file" 2>"$TMP/grim.err" || die "grim failed: $(cat "$TMP/grim.err")"
  xs_ppm_rows "$file" || die "$XS_ERROR"
  printf '%s\n' "$file"
}
colours() {
  xs_pixels "$@" | awk '{ n[$3 " " $4 " " $5]++ } END { for (c in n) print c ": " n[c] }'
}
# Colour of a cell painted in tick T of a round, for a component of 255.
level() {
  local levels=(159 171 183 195 207 219 231 243 255) step
  step=$((($1 - 1 + 8) % 17 - 8))
  echo "${levels[${step#-}]}"
}

# --- the window: on Wayland, floating, its app id, twice its size ---------
ws_spawn PIDS "$TMP/game.out" "$TMP/game.err" "$GAME"
GAME_PID=$WS_LAST_PID
ws_wait_window 30 "$GAME_PID" || {
  game_running || die "the game stopped before its window showed: $(head -c 300 "$TMP/game.err")"
  die "no window of the game within 30 s"
}
expect_eq "app id" zorbicle "$(ws_window_field "$GAME_PID" .app_id)"
expect_eq "kind of window (a fixed size floats)" floating_con "$(ws_window_field "$GAME_PID" .type)"
expect_eq "window size in the desktop's units" 662x371 \
  "$(ws_window_field "$GAME_PID" '"\(.window_rect.width)x\(.window_rect.height)"')"
expect_eq "title before a game" Zorbicle "$(title)"
idle=$(shot idle)
expect_eq "screenshot size in device pixels" "1324 742" "$(sed -n 2p "$idle")"

# --- a round: every cell a 12 x 12 block of device pixels -----------------
ws_hold 0.15 F2
wait_title "$PLAYING" 3 || die "F2 did not start a round"
sleep 0.3
playing=$(shot playing)
# Player 1's first cell (3, 2) at pulse level 159 and its second at 171;
# player 2's first, (78, 2), in its own colour.
expect_eq "device pixels (24..35, 12..23), cell (3, 2)" "0 159 0: 144" "$(colours "$playing" 24 12 12 12)"
expect_eq "device pixels (36..47, 12..23), cell (4, 2)" "0 171 0: 144" "$(colours "$playing" 36 12 12 12)"
expect_eq "device pixels (924..935, 12..23), cell (78, 2)" "159 80 159: 144" \
  "$(colours "$playing" 924 12 12 12)"
for ring in "24 11 12 1" "24 24 12 1" "23 12 1 12" "12 12 12 12"; do
  read -r x y w h <<<"$ring"
  expect_eq "device pixels ($x, $y) ${w}x$h unchanged" \
    "$(xs_pixels "$idle" "$x" "$y" "$w" "$h")" "$(xs_pixels "$playing" "$x" "$y" "$w" "$h")"
done
wait_title Zorbicle 5 || die "the round did not end"
ended=$(shot ended)
declare -A CELL
xs_cells "$ended" 2
for t in 1 2 9 20 38; do
  expect_eq "cell ($((2 + t)), 2), painted in tick $t" "0 $(level "$t") 0" "${CELL[$((2 + t)),2]}"
done

# --- another workspace takes the focus: the round pauses ------------------
ws_hold 0.15 space
wait_title "$PLAYING" 3 || die "SPACE did not start the next round"
ws_workspace 2
wait_title "$PAUSED" 3 || die "the round went on without the focus"
ws_workspace 1
sleep 0.5
expect_eq "caption with the focus back" "$PAUSED" "$(title)"
ws_hold 0.15 space
wait_title "$PLAYING" 3
wait_title Zorbicle 5

# --- the logo gesture arms the hidden message; its box --------------------
ws_start_pointer PIDS "$TMP" "$POINTER" || die "no virtual pointer: $(cat "$TMP/pointer.err")"
read -r left top width height <<<"$(ws_window_box "$GAME_PID")"
# Inside the logo, at (100, 320) of the window in game pixels, which are the
# desktop's units on a scale-2 output.
ws_move_to $((left + 100)) $((top + 320))
ws_hold 0.6 Shift_L Control_L &
modifiers=$!
sleep 0.25
ws_click 273 || die "the virtual pointer did not answer"
wait "$modifiers"

# open_box: Q, Z and X held while idle show the box.
open_box() {
  ws_hold 0.4 q z x
  ws_wait_window 5 "$GAME_PID" "$BOX_TITLE" || die "Q, Z and X showed no box after the logo gesture"
}
box_gone() { ! ws_has_window "$GAME_PID" "$BOX_TITLE"; }

open_box
expect_eq "the box's app id" zorbicle "$(ws_window_field "$GAME_PID" .app_id "$BOX_TITLE")"
expect_eq "the box has the focus" true "$(ws_window_field "$GAME_PID" .focused "$BOX_TITLE")"
read -r bx by bw bh <<<"$(ws_window_box "$GAME_PID" "$BOX_TITLE")"
# A dialog of the game window: centred over it.
off=$(((bx + bw / 2) - (left + width / 2)))
((${off#-} <= 1)) || fail "the box is not centred over the game window: $off units off"
off=$(((by + bh / 2) - (top + height / 2)))
((${off#-} <= 1)) || fail "the box is not centred over the game window: $off units off"
box=$TMP/box.ppm
grim -t ppm -g "$bx,$by ${bw}x$bh" "$box" || die "grim failed on the box"
expect_eq "the box's screenshot in device pixels" "$((2 * bw)) $((2 * bh))" "$(sed -n 2p "$box")"
ws_type Return
ws_until 3 box_gone || fail "RETURN did not dismiss the box"
expect_eq "the game window has the focus again" true "$(ws_window_field "$GAME_PID" .focused)"

# The box's OK button: 88 x 26 units, centred, 16 from the box's bottom.
open_box
read -r bx by bw bh <<<"$(ws_window_box "$GAME_PID" "$BOX_TITLE")"
ws_move_to $((bx + bw / 2)) $((by + bh - 16 - 13))
ws_click 272
ws_until 3 box_gone || fail "a click on OK did not dismiss the box"
game_running || die "the game ended with the box"
expect_eq "title after the boxes" Zorbicle "$(title)"

# --- closing the window ends the game -------------------------------------
swaymsg "[pid=$GAME_PID] kill" >/dev/null
xs_until 10 eval '! xs_alive "$GAME_PID"' || die "the game outlived its window"
wait "$GAME_PID"
expect_eq "exit status after the window was closed" 0 "$?"
[[ -s $TMP/game.err ]] && fail "the game wrote to stderr: $(head -c 300 "$TMP/game.err")"

if ((FAILURES)); then
  log "$FAILURES check(s) failed"
  exit 1
fi
log "all checks passed"
