# shellcheck shell=bash
# Shared helpers for the desktop end-to-end scripts: a private X server with a
# window manager, a program in it, keys held with xdotool and the window's
# pixels read back from screenshots. Everything started here is stopped by the
# exit trap, in reverse order.
#
# A script sources this file, calls desk_start_x and
# desk_launch, drives the game and ends with desk_finish.

set -u

source "$(dirname "${BASH_SOURCE[0]}")/../lib/x_session.sh"

DESK_NAME=${DESK_NAME:-$(basename "$0" .sh)}
DESK_FAILURES=0
DESK_PIDS=()
DESK_TMP=$(mktemp -d "${TMPDIR:-/tmp}/zorbicle-$DESK_NAME.XXXXXX")
WIN=
GAME_PID=

desk_log() { printf '[%s] %s\n' "$DESK_NAME" "$*"; }

desk_fail() {
  printf '[%s] FAIL: %s\n' "$DESK_NAME" "$*" >&2
  DESK_FAILURES=$((DESK_FAILURES + 1))
}

# A failure after which the rest of the script makes no sense.
desk_die() {
  desk_fail "$@"
  exit 1
}

# desk_expect_eq WHAT EXPECTED ACTUAL
desk_expect_eq() {
  [[ "$2" == "$3" ]] && return 0
  desk_fail "$1: expected '$2', got '$3'"
  return 1
}

# Exits with 77, which CTest counts as skipped, when a tool is missing.
desk_skip_without() { xs_skip_without desk_log "$@"; }

desk_stop() { xs_stop_pid "$1"; }

desk_cleanup() {
  local status=$?
  trap - EXIT
  if ((status != 0 && status != 77 || DESK_FAILURES != 0)) && [[ -n ${DISPLAY:-} && -s $DESK_TMP/display ]]; then
    # What the whole screen showed when it went wrong.
    xwininfo -root -tree >"$DESK_TMP/windows.txt" 2>&1
    import -window root "$DESK_TMP/screen.png" 2>/dev/null
  fi
  if ((status != 0 && status != 77 || DESK_FAILURES != 0)); then
    for pid in "${DESK_PIDS[@]}"; do
      printf '%s %s\n' "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null || echo "$pid (gone)")" \
        "$(kill -0 "$pid" 2>/dev/null && echo running || echo ended)"
    done >"$DESK_TMP/processes.txt"
  fi
  xs_stop_all DESK_PIDS
  if ((status != 0 && status != 77 || DESK_FAILURES != 0)); then
    local log
    for log in "$DESK_TMP"/*.err; do
      [[ -s $log ]] || continue
      desk_log "$(basename "$log"):"
      tail -n 20 "$log" >&2
    done
    xs_keep_screenshots "$DESK_TMP"
    desk_log "screenshots and logs kept in $DESK_TMP"
    ((status == 0)) && status=1
  else
    rm -rf "$DESK_TMP"
  fi
  exit "$status"
}
xs_traps desk_cleanup

# desk_spawn LOGNAME COMMAND...: runs a program in the background, its output
# in LOGNAME.out and LOGNAME.err, and remembers it for the clean-up.
desk_spawn() {
  local log=$1
  shift
  xs_spawn DESK_PIDS "$DESK_TMP/$log.out" "$DESK_TMP/$log.err" "$@"
}

# desk_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds;
# false if it never does within SECONDS. A busy machine gets the time it needs.
desk_until() { xs_until "$@"; }

desk_has_window_manager() { xs_has_window_manager; }

# Starts Xvfb on a free display with a large screen, and openbox; sets DISPLAY.
desk_start_x() {
  xs_start_xvfb DESK_PIDS "$DESK_TMP/display" 1920x1200 "$DESK_TMP/xvfb.out" "$DESK_TMP/xvfb.err"
  desk_until 30 test -s "$DESK_TMP/display" || desk_die "Xvfb did not start: $(tail -n 3 "$DESK_TMP/xvfb.err")"
  xs_use_display "$DESK_TMP/display"

  desk_spawn openbox openbox --sm-disable
  desk_until 30 desk_has_window_manager || desk_die "openbox did not start"
}

# desk_launch LOGNAME COMMAND...: starts the game (or a program that opens
# its window) and waits for the window; sets WIN and GAME_PID.
desk_launch() {
  desk_spawn "$@"
  GAME_PID=${DESK_PIDS[-1]}
  # Only this process's window: one that an earlier game left behind may not
  # be gone from the server yet.
  WIN=$(xs_wait_window 30 --pid "$GAME_PID")
  if [[ -z $WIN ]]; then
    desk_game_running || desk_die "$1 stopped before its window showed"
    desk_die "no visible window titled 'Zorbicle' within 30 s; windows: $(xwininfo -root -tree | grep -c '"')," \
      "$(xwininfo -root -tree | grep -i zorbicle)"
  fi
  xs_activate "$WIN" || desk_fail "could not activate window $WIN"
}

# Stops the game started last; the X server and openbox stay.
desk_close_game() {
  [[ -n $GAME_PID ]] || return 0
  desk_stop "$GAME_PID"
  desk_until 10 desk_window_gone "$WIN" || desk_fail "window $WIN outlived its program"
  local i
  for i in "${!DESK_PIDS[@]}"; do
    [[ ${DESK_PIDS[i]} == "$GAME_PID" ]] && unset 'DESK_PIDS[i]'
  done
  DESK_PIDS=("${DESK_PIDS[@]}")
  GAME_PID='' WIN=''
}

desk_window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }

desk_game_running() { [[ -n $GAME_PID ]] && kill -0 "$GAME_PID" 2>/dev/null; }

desk_title() { xs_title "$WIN"; }

# Records every caption the window shows, as the window manager hears of
# them: none is missed, however short-lived, and a busy script never races it.
desk_watch_titles() {
  desk_spawn titles xprop -id "$WIN" -spy _NET_WM_NAME
}

# The captions seen since desk_watch_titles, one a line, repeats dropped.
desk_titles() {
  sed -n 's/^_NET_WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p' "$DESK_TMP/titles.out" | uniq
}

desk_now_ms() { xs_now_ms; }

# desk_wait_title TITLE [SECONDS]: polls the caption until it reads TITLE.
desk_wait_title() {
  local want=$1 limit=${2:-5}
  xs_wait_title "$WIN" "$want" $((limit * 1000)) && return 0
  desk_fail "title: expected '$want' within $limit s, got '$XS_TITLE'"
  return 1
}

# desk_hold KEY...: holds keys long enough for the 50 ms poll to see them.
desk_hold() { xs_hold_for 0.1 "$@"; }

# desk_window_size: "WIDTHxHEIGHT" of the window's inner area.
desk_window_size() {
  xwininfo -id "$WIN" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'
}

# desk_shot NAME: screenshot of the window as an 8-bit PPM; prints its path.
# The pixels are also kept as text, one image row per line, for desk_pixels.
desk_shot() {
  local file=$DESK_TMP/$1.ppm
  xs_import_ppm "$WIN" "$file" "$DESK_TMP/import.log" ||
    desk_die "import failed: $(cat "$DESK_TMP/import.log")"
  xs_ppm_rows "$file" || desk_die "$XS_ERROR"
  printf '%s\n' "$file"
}

# desk_pixels FILE X Y W H: one line "x y r g b" per pixel of the rectangle.
desk_pixels() { xs_pixels "$@"; }

# desk_colours FILE X Y W H: the distinct colours of the rectangle, "r g b"
# each, with how many pixels have it.
desk_colours() {
  desk_pixels "$@" | awk '{ n[$3 " " $4 " " $5]++ } END { for (c in n) print c ": " n[c] }'
}

# Colour of a cell painted in tick T of a round (T = 1 starts it), for a
# player colour component of 255: the pulse is 0 there, then 1..8, -8..8 ...
desk_level() {
  local levels=(159 171 183 195 207 219 231 243 255) step
  step=$((($1 - 1 + 8) % 17 - 8))
  echo "${levels[${step#-}]}"
}

# desk_cells FILE SCALE: reads the arena of a screenshot as 80 x 50 cells of
# SCALE*6 device pixels into CELL["X,Y"]: "r g b" where all of the cell's
# pixels share one colour, "mixed" elsewhere.
# shellcheck disable=SC2034 # read by the scripts
declare -A CELL
desk_cells() { xs_cells "$1" "$2"; }

desk_finish() {
  if ((DESK_FAILURES)); then
    desk_log "$DESK_FAILURES check(s) failed"
    exit 1
  fi
  desk_log "all checks passed"
  exit 0
}
