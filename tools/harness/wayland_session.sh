# shellcheck shell=bash
# Wayland-session helpers for the end-to-end tests, beside the X11 ones: a
# private sway on its headless backend (software rendering, no input devices,
# no XWayland), a standing virtual keyboard, keys typed with wtype, windows
# and their captions read from sway's tree, screenshots taken with grim.
#
# sway refuses to run as root: a script run as root starts itself again as
# an ordinary user in a user namespace of its own (ws_leave_root), so it
# needs no account and no privileges. Nothing here logs or fails a test by
# itself; as with the X11 helpers, the caller's library wraps these with its
# messages and failure counting. Where a helper keeps process ids, it takes
# the NAME of the caller's array and appends to it.
#
#   ws_leave_root SCRIPT ARG...        run as root: exec SCRIPT in a user namespace
#   ws_skip_without LOG_FUNCTION TOOL...   exit 77 (skipped) when a tool is missing
#   ws_start ARRAY DIR WxH SCALE       sway with one output; exports WAYLAND_DISPLAY...
#   ws_start_keyboard ARRAY DIR        the standing keyboard, before any client starts
#   ws_window PID [TITLE]              the tree node of the process's window (JSON)
#   ws_wait_window SECONDS PID [TITLE] until the process has such a window on screen
#   ws_title PID / ws_wait_title PID TITLE MS
#   ws_type KEY... / ws_hold SECONDS KEY...   keys pressed in order, released in reverse
#   ws_shot PID FILE                   the window's pixels as an 8-bit PPM
#   ws_workspace NAME                  switch workspaces (the game's window loses focus)
#   ws_start_pointer ARRAY DIR TOOL    a mouse: ws_move_to X Y, ws_click BUTTON
#   ws_window_box PID [TITLE]          where the window's content is

WS_LAST_PID=
WS_TITLE=
# shellcheck disable=SC2034 # read by the callers
WS_ERROR=

ws_now_ms() { echo $(($(date +%s%N) / 1000000)); }

# ws_leave_root SCRIPT ARG...: as root, runs the script again as user 1000
# in a new user namespace, where that user is all there is; the exit status
# is the script's. Does nothing for an ordinary user. Exits 77 (skipped)
# when the kernel allows no user namespaces.
ws_leave_root() {
  (($(id -u) == 0)) || return 0
  if ! unshare --user --map-user=1000 --map-group=1000 true 2>/dev/null; then
    echo "SKIP: sway does not run as root and no user namespace can be made here"
    exit 77
  fi
  exec unshare --user --map-user=1000 --map-group=1000 bash "$@"
}

# ws_skip_without LOG_FUNCTION TOOL...: exits with 77, which CTest counts as
# skipped, when a tool is missing; LOG_FUNCTION says which.
ws_skip_without() {
  local log=$1 tool missing=()
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if ((${#missing[@]})); then
    "$log" "SKIP: not installed: ${missing[*]}"
    exit 77
  fi
}

# ws_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds;
# false if it never does within SECONDS.
ws_until() {
  local deadline=$(($(ws_now_ms) + $1 * 1000))
  shift
  until "$@"; do
    (($(ws_now_ms) > deadline)) && return 1
    sleep 0.05
  done
}

# ws_spawn ARRAY OUT ERR COMMAND...: runs COMMAND in the background with its
# output in OUT and ERR; appends its id to the array named ARRAY and sets
# WS_LAST_PID.
ws_spawn() {
  local -n ws_spawn_pids=$1
  local out=$2 err=$3
  shift 3
  "$@" >"$out" 2>"$err" &
  WS_LAST_PID=$!
  ws_spawn_pids+=("$WS_LAST_PID")
}

# ws_start ARRAY DIR WIDTHxHEIGHT SCALE: starts sway with one headless output
# of that size and scale, its runtime folder, configuration and log (sway.log)
# in DIR, and waits up to 30 s for it to answer. Exports what a client needs
# to find it and nothing else: no DISPLAY, no SDL_VIDEODRIVER, audio silent,
# caches in DIR. False, with the reason in WS_ERROR, if sway did not start.
ws_start() {
  local dir=$2 size=$3 scale=$4
  export XDG_RUNTIME_DIR=$dir/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  cat >"$dir/sway.conf" <<CONF
output HEADLESS-1 resolution $size scale $scale
xwayland disable
CONF
  unset DISPLAY WAYLAND_DISPLAY SWAYSOCK SDL_VIDEODRIVER
  export HOME=$dir XDG_CACHE_HOME=$dir/cache XDG_CONFIG_HOME=$dir/config SDL_AUDIODRIVER=dummy
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    ws_spawn "$1" "$dir/sway.out" "$dir/sway.log" sway --config "$dir/sway.conf"
  if ! ws_until 30 ws_sway_answers "$dir"; then
    WS_ERROR="sway did not start within 30 s: $(tail -n 3 "$dir/sway.log")"
    return 1
  fi
}

# Sets WAYLAND_DISPLAY and SWAYSOCK once sway's sockets are there and it
# answers on its IPC socket.
ws_sway_answers() {
  local socket
  socket=$(compgen -G "$1/runtime/sway-ipc.*.sock" | head -n 1)
  [[ -n $socket && -S $1/runtime/wayland-1 ]] || return 1
  export WAYLAND_DISPLAY=wayland-1 SWAYSOCK=$socket
  swaymsg -t get_version >/dev/null 2>&1
}

# ws_start_keyboard ARRAY DIR: a virtual keyboard that stays while the test
# runs (wtype waiting ten minutes), started before any client: SDL 2.26 does
# not survive a seat whose first keyboard arrives after it started.
ws_start_keyboard() {
  ws_spawn "$1" "$2/keyboard.out" "$2/keyboard.err" wtype -s 600000
  ws_until 10 ws_has_keyboard
}

ws_has_keyboard() {
  [[ $(swaymsg -t get_inputs 2>/dev/null | jq '[.[] | select(.type == "keyboard")] | length') -gt 0 ]]
}

# ws_window PID [TITLE]: the node of sway's tree for the window of process
# PID (the first, or the one so titled), as JSON (name, app_id, type, rect,
# window_rect, focused...); nothing if none.
ws_window() {
  swaymsg -t get_tree 2>/dev/null | jq -c --argjson pid "$1" --arg title "${2:-}" \
    'first(.. | objects | select(.pid? == $pid and (.type == "con" or .type == "floating_con"))
      | select($title == "" or .name == $title))'
}

# ws_window_field PID FILTER [TITLE]: one field of the window's node, e.g.
# '.app_id'.
ws_window_field() { ws_window "$1" "${3:-}" | jq -r "$2" 2>/dev/null; }

# ws_has_window PID [TITLE]
ws_has_window() { [[ -n $(ws_window "$@") ]]; }

# ws_wait_window SECONDS PID [TITLE]
ws_wait_window() {
  local seconds=$1
  shift
  ws_until "$seconds" ws_has_window "$@"
}

ws_title() { ws_window_field "$1" '.name'; }

# ws_wait_title PID TITLE MS: polls the caption until it reads TITLE; false
# once MS milliseconds have passed. Leaves the caption last read in WS_TITLE.
ws_wait_title() {
  local pid=$1 want=$2 deadline
  deadline=$(($(ws_now_ms) + $3))
  while :; do
    WS_TITLE=$(ws_title "$pid")
    [[ $WS_TITLE == "$want" ]] && return 0
    (($(ws_now_ms) > deadline)) && return 1
    sleep 0.05
  done
}

# ws_hold SECONDS KEY...: presses the keys (XKB names: F2, space, p) in
# order, holds them for SECONDS and releases them in reverse order. Each
# wtype is a keyboard of its own, which the compositor hands the focus anew.
ws_hold() {
  local ms keys=() key i
  ms=$(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')
  shift
  for key in "$@"; do keys+=(-P "$key"); done
  keys+=(-s "$ms")
  for ((i = $#; i >= 1; i--)); do keys+=(-p "${!i}"); done
  wtype "${keys[@]}"
}

# ws_type KEY...: each key held for 0.1 s, long enough for a 50 ms poll.
ws_type() {
  local key
  for key in "$@"; do ws_hold 0.1 "$key"; done
}

# ws_shot PID FILE: the window's content, in device pixels, as an 8-bit PPM.
ws_shot() {
  local geometry
  geometry=$(ws_window_field "$1" \
    '"\(.rect.x + .window_rect.x),\(.rect.y + .window_rect.y) \(.window_rect.width)x\(.window_rect.height)"')
  grim -t ppm -g "$geometry" "$2"
}

# ws_workspace NAME: shows another workspace (or the first again), which
# takes the keyboard focus from the windows of the one left.
ws_workspace() { swaymsg workspace "$1" >/dev/null; }

# ws_start_pointer ARRAY DIR TOOL: a mouse for a desktop without input
# devices: TOOL (tests/e2e_wayland/virtual_pointer) reading commands from a
# pipe that stays open, so that clients keep their pointer between clicks.
ws_start_pointer() {
  local dir=$2 tool=$3
  mkfifo "$dir/pointer.in"
  # Opened for reading and writing, the pipe is open at once, with no
  # reader yet to wait for.
  exec {WS_POINTER_FD}<>"$dir/pointer.in"
  # A background job's input would be /dev/null: the pipe is opened inside it.
  # shellcheck disable=SC2016 # expanded by the inner shell
  ws_spawn "$1" "$dir/pointer.out" "$dir/pointer.err" bash -c 'exec "$0" <"$1"' "$tool" "$dir/pointer.in"
  WS_POINTER_OUT=$dir/pointer.out
  ws_until 10 grep -q ready "$WS_POINTER_OUT"
}

# ws_pointer COMMAND: one command to the pointer ("move X Y W H", "press
# 273"...); returns once the compositor has it.
ws_pointer() {
  local before
  before=$(grep -c '^ok$' "$WS_POINTER_OUT")
  echo "$*" >&"$WS_POINTER_FD"
  ws_until 5 ws_pointer_done "$before"
}

ws_pointer_done() { (($(grep -c '^ok$' "$WS_POINTER_OUT") > $1)); }

# ws_move_to X Y: the pointer to (X, Y) in the desktop's units, across the
# whole output layout.
ws_move_to() {
  local size
  size=$(swaymsg -t get_outputs |
    jq -r '"\([.[].rect | .x + .width] | max) \([.[].rect | .y + .height] | max)"')
  ws_pointer move "$1" "$2" $size
}

# ws_click BUTTON: press and release (Linux codes: 272 left, 273 right).
ws_click() {
  ws_pointer press "$1" && sleep 0.05 && ws_pointer release "$1"
}

# ws_window_box PID [TITLE]: "X Y WIDTH HEIGHT" of the window's content in
# the desktop's units.
ws_window_box() {
  ws_window_field "$1" \
    '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"' \
    "${2:-}"
}
