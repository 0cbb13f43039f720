# Shared by the robustness tests: a private X server (Xvfb on a free display
# number), a window manager when the test wants one, the game started in it,
# keys sent with xdotool, and the clean-up that stops every process the
# script started, newest first.
#
# A test script sources this file, calls rb_start_x and the rest, and ends
# with rb_finish. Status 77 means a tool it needs is not installed.

set -u

source "$(dirname "${BASH_SOURCE[0]}")/../lib/x_session.sh"

RB_NAME=$(basename "${BASH_SOURCE[1]:-$0}" .sh)
RB_FAILURES=0
RB_PIDS=()
RB_GAME_PID=
RB_GAME_LOG=
RB_WM_PID=
RB_XVFB_PID=
RB_STATUS=
RB_TOOK=
RB_TMP=$(mktemp -d "${TMPDIR:-/tmp}/zorbicle-$RB_NAME.XXXXXX")
WIN=

PLAYING="Zorbicle - Playing"
PAUSED="Zorbicle - Paused - Press [SPACE] to continue..."
BOX_TITLE="Message from the programmer..."
LOGO="100 320"  # window pixels inside the logo

rb_log() { printf '[%s] %s\n' "$RB_NAME" "$*"; }

rb_fail() {
  printf '[%s] FAIL: %s\n' "$RB_NAME" "$*" >&2
  RB_FAILURES=$((RB_FAILURES + 1))
}

# A failure after which the rest of the script makes no sense.
rb_die() {
  rb_fail "$@"
  exit 1
}

rb_skip_without() { xs_skip_without rb_log "$@"; }

# SIGTERM, then SIGKILL after 2 s; reaps the process.
rb_stop_pid() { xs_stop_pid "$1" 100 0.02 xs_alive; }

rb_cleanup() {
  local status=$?
  trap - EXIT
  xs_stop_all RB_PIDS 100 0.02 xs_alive
  if ((status != 0 && status != 77 || RB_FAILURES != 0)); then
    rb_log "logs kept in $RB_TMP"
    ((status == 0)) && status=1
  else
    rm -rf "$RB_TMP"
  fi
  exit "$status"
}
xs_traps rb_cleanup

rb_now_ms() { xs_now_ms; }

# Starts Xvfb on a free display and exports DISPLAY. The game should find
# this server and nothing else, and stay silent.
rb_start_x() {
  xs_start_xvfb RB_PIDS "$RB_TMP/display" 1280x800 "$RB_TMP/xvfb.log" "$RB_TMP/xvfb.log"
  RB_XVFB_PID=$XS_LAST_PID
  xs_retry 200 0.05 test -s "$RB_TMP/display"
  [[ -s $RB_TMP/display ]] || rb_die "Xvfb did not start: $(tail -n 3 "$RB_TMP/xvfb.log")"
  xs_use_display "$RB_TMP/display"
  # In a sanitizer build, leaks at exit are valgrind.sh's business: here
  # LeakSanitizer would turn the system libraries' own into a status of 1 and
  # spend the close's second scanning the heap.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
}

# rb_start_wm [OPENBOX_CONFIG]: openbox, ready once it has claimed the root window.
rb_start_wm() {
  local args=(--sm-disable)
  [[ $# -gt 0 ]] && args+=(--config-file "$1")
  xs_spawn RB_PIDS "$RB_TMP/openbox.log" "$RB_TMP/openbox.log" openbox "${args[@]}"
  RB_WM_PID=$XS_LAST_PID
  xs_retry 200 0.05 xs_has_window_manager && return 0
  rb_die "openbox did not start: $(tail -n 3 "$RB_TMP/openbox.log")"
}

# Stops the window manager; the windows stay, unmanaged.
rb_stop_wm() {
  [[ -n $RB_WM_PID ]] && rb_stop_pid "$RB_WM_PID"
  RB_WM_PID=
  # The root window keeps the old manager's mark after it has gone; without
  # removing it, the next rb_start_wm would think its manager ready at once.
  xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
}

# rb_start_game LOG COMMAND...: starts the game in the background, its output
# in $RB_TMP/LOG.out and LOG.err; sets RB_GAME_PID.
rb_start_game() {
  local log=$1
  shift
  RB_GAME_LOG=$RB_TMP/$log
  xs_spawn RB_PIDS "$RB_TMP/$log.out" "$RB_TMP/$log.err" "$@"
  RB_GAME_PID=$XS_LAST_PID
}

# Alive and not yet a zombie: an ended child stays one until it is waited for.
rb_alive() { xs_alive "$1"; }

rb_game_running() { [[ -n $RB_GAME_PID ]] && rb_alive "$RB_GAME_PID"; }

# rb_find_window SECONDS: sets WIN to the game's visible window; fails early
# if the game ends first.
rb_find_window() {
  local deadline=$(($(rb_now_ms) + $1 * 1000))
  WIN=
  rb_check_x
  while (($(rb_now_ms) < deadline)); do
    WIN=$(xs_visible_window)
    [[ -n $WIN ]] && return 0
    rb_game_running || return 1
    sleep 0.1
  done
  return 1
}

rb_activate() { xs_activate "$1" || rb_fail "could not activate window $1"; }

rb_title() { xs_title "$WIN"; }

# rb_wait_title TITLE [SECONDS]: polls the caption until it reads TITLE.
rb_wait_title() {
  local want=$1 deadline=$(($(rb_now_ms) + ${2:-5} * 1000))
  while (($(rb_now_ms) < deadline)); do
    [[ $(rb_title) == "$want" ]] && return 0
    sleep 0.05
  done
  return 1
}

# Should our server end early, its display number may go to someone else's:
# send nothing more.
rb_check_x() {
  rb_alive "$RB_XVFB_PID" || rb_die "our Xvfb on $DISPLAY has ended"
}

# rb_hold KEY...: holds keys long enough for the 50 ms poll to see them.
rb_hold() {
  rb_check_x
  xs_hold_for "${RB_HOLD:-0.1}" "$@"
}

# rb_press KEY TITLE: holds KEY until the caption reads TITLE; a slow tick
# (under valgrind) may miss one press, so up to three.
rb_press() {
  local key=$1 want=$2 try
  for try in 1 2 3; do
    rb_hold "$key"
    rb_wait_title "$want" 3 && return 0
  done
  rb_fail "$key: expected the caption '$want', got '$(rb_title)'"
  return 1
}

# rb_rows Y H: rows Y..Y+H-1 of the game window's pixels, one line of
# "r g b r g b ..." per row (the window is kFormWidth = 662 pixels wide).
rb_rows() {
  import -window "$WIN" -depth 8 rgb:- 2>/dev/null | od -An -v -tu1 -w$((662 * 3)) |
    sed -n "$(($1 + 1)),$(($1 + $2))p"
}

# rb_white_pixels X Y W H: near-white pixels in the rectangle, text on the
# side panel.
rb_white_pixels() {
  rb_rows "$2" "$4" | awk -v x0="$1" -v w="$3" '
    { for (x = x0; x < x0 + w; x++) if ($(3 * x + 1) > 215 && $(3 * x + 2) > 215 && $(3 * x + 3) > 215) n++ }
    END { print n + 0 }'
}

# X windows titled as the hidden message's box.
rb_message_boxes() { xs_windows_titled "$BOX_TITLE"; }

# rb_wait_box SECONDS: prints the box's window id once it shows.
rb_wait_box() {
  local deadline=$(($(rb_now_ms) + $1 * 1000)) line
  while (($(rb_now_ms) < deadline)); do
    line=$(rb_message_boxes | head -n 1)
    if [[ -n $line ]]; then
      awk '{ print $1 }' <<<"$line"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# The logo gesture: a right-click with Shift and Ctrl held on the logo.
rb_logo_gesture() {
  rb_check_x
  xdotool mousemove --window "$WIN" ${LOGO}
  xdotool keydown shift ctrl
  xdotool click 3
  xdotool keyup shift ctrl
}

# rb_open_message_box [SECONDS]: Q, Z and X held while idle, once the logo
# gesture has armed the message; prints the box's window id.
rb_open_message_box() {
  local box
  rb_activate "$WIN"
  xdotool keydown q z x
  box=$(rb_wait_box "${1:-5}")
  # Let go while the box is up, or it comes back at the next tick.
  xdotool keyup q z x
  [[ -n $box ]] || return 1
  echo "$box"
}

# rb_dismiss_box BOX: Return on the box, as a player would; it must go.
rb_dismiss_box() {
  local n
  rb_activate "$1"
  xdotool key Return
  for ((n = 0; n < 100; n++)); do
    [[ -z $(rb_message_boxes) ]] && return 0
    sleep 0.05
  done
  rb_fail "the message box did not close on Return"
  return 1
}

# rb_wait_exit SECONDS: waits for the game to end; sets RB_TOOK to how long
# that took in ms and RB_STATUS to its exit status. Returns 1, the game still
# running, after SECONDS.
rb_wait_exit() {
  local start deadline
  start=$(rb_now_ms)
  deadline=$((start + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')))
  while rb_alive "$RB_GAME_PID"; do
    (($(rb_now_ms) > deadline)) && return 1
    sleep 0.01
  done
  RB_TOOK=$(($(rb_now_ms) - start))
  wait "$RB_GAME_PID"
  RB_STATUS=$?
}

# rb_close_and_expect_exit WHAT SECONDS: closes the game's window as its close
# box does and expects the process to end within SECONDS with status 0.
rb_close_and_expect_exit() {
  local what=$1 limit=$2
  rb_check_x
  wmctrl -i -c "$WIN" || rb_fail "$what: wmctrl could not close window $WIN"
  if ! rb_wait_exit "$limit"; then
    rb_fail "$what: the game was still running $limit s after its window was closed"
    return 1
  fi
  rb_log "$what: ended $RB_TOOK ms after the close, status $RB_STATUS"
  rb_expect_clean_status "$what" "$RB_STATUS" 0 || rb_show_game_stderr
}

# The last lines the game wrote to stderr, to see why it failed.
rb_show_game_stderr() {
  [[ -s $RB_GAME_LOG.err ]] || return 0
  rb_log "the game's stderr ($RB_GAME_LOG.err):"
  tail -n 15 "$RB_GAME_LOG.err" | sed 's/^/    /' >&2
}

# rb_expect_clean_status WHAT STATUS EXPECTED: no signal, and the status expected.
rb_expect_clean_status() {
  local what=$1 status=$2 want=$3
  if ((status > 128)); then
    rb_fail "$what: the game died of signal $((status - 128)) ($(kill -l $((status - 128)) 2>/dev/null))"
  elif ((status != want)); then
    rb_fail "$what: exit status $status, expected $want"
  else
    return 0
  fi
  return 1
}

rb_finish() {
  if ((RB_FAILURES)); then
    rb_log "$RB_FAILURES check(s) failed"
    exit 1
  fi
  rb_log "all checks passed"
  exit 0
}
