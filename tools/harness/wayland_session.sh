# shellcheck shell=bash
# A Wayland session of the script's own, beside x_session.sh: sway on its
# headless backend (software rendering, no input devices, no XWayland) with
# one output of the size and scale asked for, a standing virtual keyboard,
# keys typed with wtype, a virtual pointer and keyboard of our own (clicks,
# and keys on the Linux key codes as a real keyboard sends them), windows and their
# captions read from sway's tree, screenshots taken with grim. Sources
# common.sh and pixels.sh, so a script needs only this file.
#
# sway refuses to run as root. Sourced by a script run as root, this file
# first starts the script again, with the same arguments, as user 1000 in a
# user namespace of its own (no account, no privileges needed), before
# common.sh makes a scratch folder or sets a trap; it skips (77) where the
# kernel allows no user namespaces. Source it first, with no arguments.
#
# Variables
#   WAYLAND_DISPLAY, SWAYSOCK, XDG_RUNTIME_DIR   exported by ws_start: ours
#   WS_SWAY_PID     our sway
#   WS_TITLE        the caption ws_wait_title read last
#   WS_HOLD         how long ws_hold and ws_press hold a key, in seconds:
#                   0.15 unless set
#
# The session
#   ws_start [WIDTHxHEIGHT [SCALE]]   sway with one output (1920x1080 at scale
#                                2 unless given) and the standing keyboard,
#                                ready; exports what a client needs to find it
#                                and nothing else (no DISPLAY, no
#                                SDL_VIDEODRIVER, the dummy audio driver,
#                                caches in the scratch folder)
#   ws_start_input TOOL          a mouse and a plain keyboard: TOOL is
#                                tests/e2e_wayland's virtual_input, kept
#                                running so that clients keep them
#   ws_workspace NAME            shows workspace NAME: the windows of the one
#                                left lose the keyboard focus
# The program under test
#   ws_launch LOG COMMAND...     h_run_game, then waits up to 30 s for its
#                                window (dies if there is none)
#   ws_window [TITLE]            sway's tree node of GAME_PID's window (the
#                                first, or the one so titled), as JSON: name,
#                                app_id, type (floating_con when it floats),
#                                rect, window_rect, focused...; nothing if none
#   ws_window_field FILTER [TITLE]   one field of it, e.g. .app_id
#   ws_has_window [TITLE]
#   ws_wait_window SECONDS [TITLE]   returns 1 if none shows by then
#   ws_window_box [TITLE]        "X Y WIDTH HEIGHT" of its content, in the
#                                desktop's units (device pixels / scale)
# Captions
#   ws_title [TITLE]             the caption (of the window so titled)
#   ws_wait_title TITLE [SECONDS]   polls the game window's caption until it
#                                reads TITLE, 5 s unless given; returns 1
#                                then, quietly
#   ws_expect_title TITLE [SECONDS] the same, a failure if it never does
# Keys and the pointer
#   ws_hold KEY...               presses the keys (XKB names: F2, space, q,
#                                Shift_L) in order, holds them WS_HOLD s and
#                                lets go in reverse order. Each wtype is a
#                                keyboard of its own: the compositor hands the
#                                focus over to it, out and in at once
#   ws_press KEY TITLE [SECONDS] ws_hold until the caption reads TITLE, up to
#                                three times; a failure if it never does
#   ws_move_to X Y               the pointer to (X, Y) in the desktop's units
#   ws_click BUTTON              press and release: 272 left, 273 right
#   ws_key_down CODE / ws_key_up CODE   a key by Linux key code (57 SPACE)
#                                on the keyboard of ws_start_input
# Screenshots
#   ws_shot NAME [TITLE]         the window's content in device pixels as
#                                $H_TMP/NAME.ppm, prepared for the px_ readers;
#                                prints the path. Dies if the program has ended
#
# On failure the clean-up keeps sway's tree (tree.json), the whole output
# (screen.png) and sway's log (sway.err).

if (($(id -u) == 0)); then
  if unshare --user --map-user=1000 --map-group=1000 true 2>/dev/null; then
    exec unshare --user --map-user=1000 --map-group=1000 bash "$0" "$@"
  fi
  echo "[$(basename "$0" .sh)] SKIP: sway does not run as root and no user namespace can be made here"
  exit 77
fi

# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck source=pixels.sh
source "$(dirname "${BASH_SOURCE[0]}")/pixels.sh"

WS_SWAY_PID=
WS_TITLE=
WS_HOLD=${WS_HOLD:-0.15}
WS_INPUT_FD=
WS_INPUT_OUT=

ws_start() {
  local size=${1:-1920x1080} scale=${2:-2}
  export XDG_RUNTIME_DIR=$H_TMP/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  cat >"$H_TMP/sway.conf" <<CONF
output HEADLESS-1 resolution $size scale $scale
xwayland disable
CONF
  unset DISPLAY WAYLAND_DISPLAY SWAYSOCK SDL_VIDEODRIVER
  export HOME=$H_TMP XDG_CACHE_HOME=$H_TMP/cache XDG_CONFIG_HOME=$H_TMP/config SDL_AUDIODRIVER=dummy
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    h_spawn sway sway --config "$H_TMP/sway.conf"
  WS_SWAY_PID=$H_LAST_PID
  h_until 30 ws_sway_answers || h_die "sway did not start within 30 s: $(tail -n 3 "$H_TMP/sway.err")"
  # Before any client: SDL 2.26 does not survive a seat whose first keyboard
  # arrives after it started. wtype waits ten minutes, holding nothing.
  h_spawn keyboard wtype -s 600000
  h_until 10 ws_has_keyboard || h_die "the virtual keyboard did not appear"
}

# Sets WAYLAND_DISPLAY and SWAYSOCK once sway's sockets are there and it
# answers on its IPC socket.
ws_sway_answers() {
  local socket
  socket=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1)
  [[ -n $socket && -S $XDG_RUNTIME_DIR/wayland-1 ]] || return 1
  export WAYLAND_DISPLAY=wayland-1 SWAYSOCK=$socket
  swaymsg -t get_version >/dev/null 2>&1
}

ws_has_keyboard() {
  (($(swaymsg -t get_inputs 2>/dev/null | jq '[.[] | select(.type == "keyboard")] | length') > 0))
}

ws_start_input() {
  mkfifo "$H_TMP/input.in"
  # Opened for reading and writing, the pipe is open at once, with no reader
  # to wait for; a background job's input would be /dev/null, so the tool
  # opens the pipe itself.
  exec {WS_INPUT_FD}<>"$H_TMP/input.in"
  # shellcheck disable=SC2016 # expanded by the inner shell
  h_spawn input bash -c 'exec "$0" <"$1"' "$1" "$H_TMP/input.in"
  WS_INPUT_OUT=$H_TMP/input.out
  h_until 10 grep -q '^ready$' "$WS_INPUT_OUT" ||
    h_die "the virtual pointer did not start: $(cat "$H_TMP/input.err")"
}

ws_workspace() { swaymsg workspace "$1" >/dev/null; }

# --- The program under test ----------------------------------------------------

ws_launch() {
  h_run_game "$@"
  if ! ws_wait_window 30; then
    h_game_running || h_die "$1 stopped before its window showed: $(head -c 300 "$GAME_LOG.err")"
    h_die "no window of $1 within 30 s"
  fi
}

ws_window() {
  swaymsg -t get_tree 2>/dev/null | jq -c --argjson pid "$GAME_PID" --arg title "${1:-}" \
    'first(.. | objects | select(.pid? == $pid and (.type == "con" or .type == "floating_con"))
      | select($title == "" or .name == $title))'
}

ws_window_field() { ws_window "${2:-}" | jq -r "$1" 2>/dev/null; }

ws_has_window() { [[ -n $(ws_window "${1:-}") ]]; }

ws_wait_window() { h_until "$1" ws_has_window "${2:-}"; }

ws_window_box() {
  ws_window_field \
    '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"' \
    "${1:-}"
}

# --- Captions --------------------------------------------------------------------

# shellcheck disable=SC2120 # the window is optional
ws_title() { ws_window_field .name "${1:-}"; }

# The title now is WANT; the title read stays in WS_TITLE.
ws_title_is() {
  WS_TITLE=$(ws_title)
  [[ $WS_TITLE == "$1" ]]
}

ws_wait_title() { h_until "${2:-5}" ws_title_is "$1"; }

ws_expect_title() {
  ws_wait_title "$@" && return 0
  h_fail "title: expected '$1' within ${2:-5} s, got '$WS_TITLE'"
}

# --- Keys and the pointer -------------------------------------------------------

ws_hold() {
  local args=() key i
  for key in "$@"; do args+=(-P "$key"); done
  args+=(-s "$(h_ms "$WS_HOLD")")
  for ((i = $#; i >= 1; i--)); do args+=(-p "${!i}"); done
  wtype "${args[@]}"
}

ws_press() {
  local key=$1 want=$2 n
  for ((n = 0; n < 3; n++)); do
    ws_hold "$key"
    ws_wait_title "$want" "${3:-3}" && return 0
  done
  h_fail "$key: expected the caption '$want', got '$WS_TITLE'"
}

# ws_input COMMAND: one command to the input tool; returns once the
# compositor has it.
ws_input() {
  local before
  before=$(grep -c '^ok$' "$WS_INPUT_OUT")
  echo "$*" >&"$WS_INPUT_FD"
  h_until 5 ws_input_done "$before"
}

ws_input_done() { (($(grep -c '^ok$' "$WS_INPUT_OUT") > $1)); }

ws_move_to() {
  local size
  # The pointer's position is a fraction of the whole output layout.
  size=$(swaymsg -t get_outputs |
    jq -r '"\([.[].rect | .x + .width] | max) \([.[].rect | .y + .height] | max)"')
  # shellcheck disable=SC2086 # two numbers
  ws_input move "$1" "$2" $size || h_fail "the virtual pointer did not move"
}

ws_click() {
  ws_input press "$1" && sleep 0.05 && ws_input release "$1" ||
    h_fail "the virtual pointer did not click"
}

ws_key_down() { ws_input keydown "$1" || h_fail "the virtual keyboard did not press $1"; }

ws_key_up() { ws_input keyup "$1" || h_fail "the virtual keyboard did not release $1"; }

# --- Screenshots ---------------------------------------------------------------

ws_shot() {
  local file=$H_TMP/$1.ppm x y w h
  h_expect_game_running "screenshot $1"
  read -r x y w h <<<"$(ws_window_box "${2:-}")"
  grim -t ppm -g "$x,$y ${w}x$h" "$file" 2>"$H_TMP/grim.log" ||
    h_die "screenshot $1 failed: $(cat "$H_TMP/grim.log")"
  px_prepare "$file"
  printf '%s\n' "$file"
}

# What the desktop showed when it went wrong, while our sway runs.
ws_save_screen() {
  [[ -n $WS_SWAY_PID ]] && h_alive "$WS_SWAY_PID" || return 0
  swaymsg -t get_tree >"$H_TMP/tree.json" 2>&1
  grim "$H_TMP/screen.png" 2>/dev/null
  return 0
}
h_on_failure ws_save_screen
