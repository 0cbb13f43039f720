# shellcheck shell=bash
# An X session of the script's own: Xvfb on a free display number, openbox
# managing it, the program under test in it, keys sent and captions read with
# xdotool, the window's exact pixels read back with ImageMagick's import.
# Sources common.sh and pixels.sh, so a script needs only this file.
#
# Variables
#   DISPLAY         exported by xs_start: our server's
#   XS_XVFB_PID     our Xvfb; XS_WM_PID our openbox while it runs
#   WIN             the window of the program under test (xs_launch,
#                   xs_find_window)
#   XS_TITLE        the caption xs_wait_title read last
#   XS_HOLD         how long xs_hold and xs_press hold a key, in seconds:
#                   0.1 unless set (a 50 ms poll sees that)
#
# The session
#   xs_start [WIDTHxHEIGHT]      Xvfb (1280x800 unless given), ready; exports
#                                DISPLAY and makes the game silent and blind
#                                to any other display (no Wayland, no
#                                SDL_VIDEODRIVER, the dummy audio driver)
#   xs_start_wm [OPENBOX_RC]     openbox, ready once it has claimed the root
#                                window; with OPENBOX_RC as its configuration
#   xs_stop_wm                   stops it; the windows stay, unmanaged
#   xs_has_window_manager        a window manager has claimed the root window
#   xs_check_server              dies if our Xvfb has ended: its display number
#                                may go to someone else's, so send nothing more
# The program under test
#   xs_launch LOG COMMAND...     h_run_game, then xs_find_window 30 (dies if
#                                there is none) and xs_activate
#   xs_find_window SECONDS       sets WIN to the visible window titled
#                                "Zorbicle" of GAME_PID; returns 1 if there is
#                                none by then or the program ends first
#   xs_close_game                stops GAME_PID (SIGTERM) and expects its
#                                window gone; the server and openbox stay
#   xs_close_and_expect_exit WHAT SECONDS
#                                closes WIN as its close box does (wmctrl) and
#                                expects the program to end within SECONDS
#                                with status 0
#   xs_window_gone WINDOW
#   xs_window_size               "WIDTHxHEIGHT" of WIN's inner area
#   xs_windows_titled TITLE      the window tree's lines for windows so titled
#                                (finds SDL's message boxes, which xdotool
#                                search --name does not)
#   xs_activate WINDOW           activates it and waits; fails if it cannot
# Captions
#   xs_title [WINDOW]            the caption of WINDOW, WIN by default
#   xs_wait_title TITLE [SECONDS]   polls WIN's caption until it reads TITLE,
#                                5 s unless given; returns 1 then, quietly
#   xs_expect_title TITLE [SECONDS] the same, a failure if it never does
#   xs_title_stays TITLE SECONDS the caption keeps reading TITLE throughout
#   xs_watch_titles              from now on records every caption WIN shows,
#                                as the window manager hears of it
#   xs_titles                    those captions, one a line, repeats dropped
# Keys
#   xs_hold KEY...               holds the keys down together for XS_HOLD s.
#                                A KEY is an X keysym or a raw keycode
#                                (keypad keys: 80 = 8, 84 = 5, 88 = 2,
#                                83 = 4, 85 = 6, or xdotool toggles NUM LOCK)
#   xs_press KEY TITLE [SECONDS] xs_hold until the caption reads TITLE, each
#                                time waiting SECONDS (3 unless given), up to
#                                three times: a slow tick may miss a press.
#                                A failure if the caption never changes
# Screenshots
#   xs_shot NAME                 WIN's pixels as $H_TMP/NAME.ppm, prepared for
#                                the px_ readers (pixels.sh); prints the path.
#                                Dies if the program has ended
#
# On failure the clean-up keeps the window tree (windows.txt) and the whole
# screen (screen.png) as they were, and every PPM screenshot as PNG.

# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# shellcheck source=pixels.sh
source "$(dirname "${BASH_SOURCE[0]}")/pixels.sh"

XS_XVFB_PID=
XS_WM_PID=
XS_TITLE=
XS_HOLD=${XS_HOLD:-0.1}
WIN=

xs_start() {
  local size=${1:-1280x800}
  # Xvfb picks a free display number and writes it to descriptor 3 once it
  # is ready; the descriptor is open while h_spawn starts it.
  h_spawn xvfb Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$H_TMP/display"
  XS_XVFB_PID=$H_LAST_PID
  h_until 30 test -s "$H_TMP/display" ||
    h_die "Xvfb did not start within 30 s: $(tail -n 3 "$H_TMP/xvfb.err")"
  DISPLAY=":$(head -n 1 "$H_TMP/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
}

xs_check_server() {
  h_alive "$XS_XVFB_PID" || h_die "our Xvfb on ${DISPLAY:-no display} has ended"
}

xs_has_window_manager() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

xs_start_wm() {
  local args=(--sm-disable)
  (($# == 0)) || args+=(--config-file "$1")
  h_spawn openbox openbox "${args[@]}"
  XS_WM_PID=$H_LAST_PID
  h_until 30 xs_has_window_manager ||
    h_die "openbox did not start within 30 s: $(tail -n 3 "$H_TMP/openbox.err")"
}

xs_stop_wm() {
  [[ -z $XS_WM_PID ]] || h_stop "$XS_WM_PID"
  XS_WM_PID=
  # The root window keeps the old manager's mark after it has gone; without
  # removing it, the next xs_start_wm would think its manager ready at once.
  xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
}

xs_find_window() {
  local deadline
  deadline=$(($(h_now_ms) + $(h_ms "$1")))
  WIN=
  xs_check_server
  # Only this program's window: one that an earlier program left behind may
  # not be gone from the server yet.
  while (($(h_now_ms) < deadline)); do
    WIN=$(xdotool search --onlyvisible --pid "$GAME_PID" --name '^Zorbicle$' 2>/dev/null | head -n 1)
    [[ -n $WIN ]] && return 0
    h_game_running || return 1
    sleep 0.1
  done
  return 1
}

xs_launch() {
  h_run_game "$@"
  if ! xs_find_window 30; then
    h_game_running || h_die "$1 stopped before its window showed"
    h_die "no visible window titled 'Zorbicle' within 30 s; windows:" \
      "$(xwininfo -root -tree | grep -c '"'), $(xwininfo -root -tree | grep -i zorbicle)"
  fi
  xs_activate "$WIN"
}

xs_window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }

xs_close_game() {
  [[ -n $GAME_PID ]] || return 0
  h_stop "$GAME_PID"
  h_until 10 xs_window_gone "$WIN" || h_fail "window $WIN outlived its program"
  GAME_PID='' WIN=''
}

xs_close_and_expect_exit() {
  local what=$1 limit=$2
  xs_check_server
  wmctrl -i -c "$WIN" || h_fail "$what: wmctrl could not close window $WIN"
  if ! h_wait_exit "$limit"; then
    h_fail "$what: the game was still running $limit s after its window was closed"
    return 1
  fi
  h_log "$what: ended $H_TOOK ms after the close, status $H_STATUS"
  h_expect_clean_status "$what" "$H_STATUS" 0 || h_show_game_stderr
}

xs_window_size() {
  xwininfo -id "$WIN" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'
}

xs_windows_titled() { xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" || true; }

xs_activate() {
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || h_fail "could not activate window $1"
}

# --- Captions ----------------------------------------------------------------

# shellcheck disable=SC2120 # the window is optional
xs_title() { xdotool getwindowname "${1:-$WIN}" 2>/dev/null; }

# The title now is WANT; the title read stays in XS_TITLE.
xs_title_is() {
  XS_TITLE=$(xs_title)
  [[ $XS_TITLE == "$1" ]]
}

xs_wait_title() { h_until "${2:-5}" xs_title_is "$1"; }

xs_expect_title() {
  xs_wait_title "$@" && return 0
  h_fail "title: expected '$1' within ${2:-5} s, got '$XS_TITLE'"
}

xs_title_stays() {
  local want=$1 title deadline
  deadline=$(($(h_now_ms) + $(h_ms "$2")))
  while (($(h_now_ms) < deadline)); do
    title=$(xs_title)
    if [[ $title != "$want" ]]; then
      h_fail "title: expected it to stay '$want', it became '$title'"
      return 1
    fi
    sleep 0.05
  done
}

xs_watch_titles() { h_spawn titles xprop -id "$WIN" -spy _NET_WM_NAME; }

xs_titles() {
  sed -n 's/^_NET_WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p' "$H_TMP/titles.out" | uniq
}

# --- Keys ----------------------------------------------------------------------

xs_hold() {
  xs_check_server
  xdotool keydown "$@"
  sleep "$XS_HOLD"
  xdotool keyup "$@"
}

xs_press() {
  local key=$1 want=$2 n
  for ((n = 0; n < 3; n++)); do
    xs_hold "$key"
    xs_wait_title "$want" "${3:-3}" && return 0
  done
  h_fail "$key: expected the caption '$want', got '$XS_TITLE'"
}

# --- Screenshots ---------------------------------------------------------------

xs_shot() {
  local file=$H_TMP/$1.ppm
  h_expect_game_running "screenshot $1"
  timeout 20 import -window "$WIN" -depth 8 ppm:- >"$file" 2>"$H_TMP/import.err" ||
    h_die "screenshot $1 failed: $(cat "$H_TMP/import.err")"
  px_prepare "$file"
  printf '%s\n' "$file"
}

# What the whole screen showed when it went wrong, while our server runs.
xs_save_screen() {
  [[ -n $XS_XVFB_PID ]] && h_alive "$XS_XVFB_PID" || return 0
  xwininfo -root -tree >"$H_TMP/windows.txt" 2>&1
  import -window root "$H_TMP/screen.png" 2>/dev/null
  return 0
}
h_on_failure xs_save_screen
