# shellcheck shell=bash
# X-session helpers shared by the test libraries (tests/e2e, tests/e2e_desktop,
# tests/robustness): a private Xvfb on a free display, openbox, processes
# stopped newest first, the game's window found and driven with xdotool, and
# its pixels read back from PPM screenshots.
#
# Nothing here logs or fails a test by itself: each folder's lib.sh wraps
# these functions with its own messages, log files and failure counting.
# Where a helper keeps its process ids, it takes the NAME of the caller's
# array and appends to it.

XS_LAST_PID=
XS_TITLE=
XS_ERROR=

xs_now_ms() { echo $(($(date +%s%N) / 1000000)); }

# xs_skip_without LOG_FUNCTION TOOL...: exits with 77, which CTest counts as
# skipped, when a tool is missing; LOG_FUNCTION says which.
xs_skip_without() {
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

# Installs CLEANUP_FUNCTION as the exit trap; an interrupt exits with 130,
# which runs it.
xs_traps() {
  # shellcheck disable=SC2064 # the function's name, fixed now
  trap "$1" EXIT
  trap 'exit 130' INT TERM
}

# xs_retry COUNT PAUSE COMMAND...: runs COMMAND up to COUNT times, PAUSE
# seconds apart, until it succeeds; false if it never does.
xs_retry() {
  local count=$1 pause=$2 n
  shift 2
  for ((n = 0; n < count; n++)); do
    "$@" && return 0
    sleep "$pause"
  done
  return 1
}

# xs_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds;
# false if it never does within SECONDS (whole seconds).
xs_until() {
  local deadline=$(($(xs_now_ms) + $1 * 1000))
  shift
  until "$@"; do
    (($(xs_now_ms) > deadline)) && return 1
    sleep 0.05
  done
}

# Any process with this id, an ended child not yet waited for included.
xs_signalable() { kill -0 "$1" 2>/dev/null; }

# Alive and not yet a zombie: an ended child stays one until it is waited for.
xs_alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ ${stat%% *} != Z ]]
}

# xs_stop_pid PID [TRIES PAUSE ALIVE_FUNCTION]: SIGTERM, then SIGKILL if
# ALIVE_FUNCTION still says so after TRIES checks PAUSE seconds apart; reaps
# the process. By default 40 checks 50 ms apart with xs_signalable.
xs_stop_pid() {
  local pid=$1 tries=${2:-40} pause=${3:-0.05} alive=${4:-xs_signalable} n
  if "$alive" "$pid"; then
    kill -TERM "$pid" 2>/dev/null
    for ((n = 0; n < tries; n++)); do
      "$alive" "$pid" || break
      sleep "$pause"
    done
    "$alive" "$pid" && kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
}

# xs_stop_all ARRAY [TRIES PAUSE ALIVE_FUNCTION]: stops the processes whose
# ids the array named ARRAY holds, in reverse order of start.
xs_stop_all() {
  local -n xs_stop_all_pids=$1
  local i
  shift
  for ((i = ${#xs_stop_all_pids[@]} - 1; i >= 0; i--)); do
    xs_stop_pid "${xs_stop_all_pids[i]}" "$@"
  done
}

# xs_spawn ARRAY OUT ERR COMMAND...: runs COMMAND in the background, stdout to
# OUT and stderr to ERR (both to OUT when ERR is the same path); appends its
# id to the array named ARRAY and sets XS_LAST_PID.
xs_spawn() {
  local -n xs_spawn_pids=$1
  local out=$2 err=$3
  shift 3
  if [[ $err == "$out" ]]; then
    "$@" >"$out" 2>&1 &
  else
    "$@" >"$out" 2>"$err" &
  fi
  XS_LAST_PID=$!
  xs_spawn_pids+=("$XS_LAST_PID")
}

# xs_start_xvfb ARRAY DISPLAY_FILE WIDTHxHEIGHT OUT ERR: starts Xvfb, which
# picks a free display number and writes it to DISPLAY_FILE once it is ready.
# Does not wait; see xs_use_display.
xs_start_xvfb() {
  # Descriptor 3 is open while xs_spawn runs, so the server inherits it.
  xs_spawn "$1" "$4" "$5" Xvfb -displayfd 3 -screen 0 "${3}x24" -nolisten tcp -noreset 3>"$2"
}

# xs_use_display DISPLAY_FILE: exports DISPLAY for the server that wrote the
# file. The game should find this server and nothing else, and stay silent.
xs_use_display() {
  export DISPLAY=":$(head -n 1 "$1")"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
}

# A window manager has claimed the root window.
xs_has_window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# xs_wait_window SECONDS [XDOTOOL_SEARCH_OPTION...]: the first visible window
# titled "Zorbicle", waiting up to SECONDS for one; prints nothing if none.
xs_wait_window() {
  local limit=$1
  shift
  timeout "$limit" xdotool search --sync --onlyvisible "$@" --name '^Zorbicle$' 2>/dev/null | head -n 1
}

# A visible window titled "Zorbicle" at this moment, if there is one.
xs_visible_window() { xdotool search --onlyvisible --name '^Zorbicle$' 2>/dev/null | head -n 1; }

xs_activate() { timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1; }

xs_title() { xdotool getwindowname "$1" 2>/dev/null; }

# xs_wait_title WINDOW TITLE MS: polls the caption until it reads TITLE;
# false once MS milliseconds have passed. Leaves the caption last read in
# XS_TITLE.
xs_wait_title() {
  local win=$1 want=$2 deadline
  deadline=$(($(xs_now_ms) + $3))
  while :; do
    XS_TITLE=$(xs_title "$win")
    [[ $XS_TITLE == "$want" ]] && return 0
    (($(xs_now_ms) > deadline)) && return 1
    sleep 0.05
  done
}

# xs_hold_for SECONDS KEY...: holds keys down for SECONDS.
xs_hold_for() {
  local seconds=$1
  shift
  xdotool keydown "$@"
  sleep "$seconds"
  xdotool keyup "$@"
}

# xs_windows_titled TITLE: the lines of the window tree for windows so titled.
xs_windows_titled() { xwininfo -root -tree 2>/dev/null | grep -F "\"$1\""; }

# xs_import_ppm WINDOW FILE ERROR_LOG [SECONDS]: screenshot of the window as
# an 8-bit PPM, given up after SECONDS if set.
xs_import_ppm() {
  if [[ -n ${4:-} ]]; then
    timeout "$4" import -window "$1" -depth 8 ppm:- >"$2" 2>"$3"
  else
    import -window "$1" -depth 8 ppm:- >"$2" 2>"$3"
  fi
}

# xs_ppm_rows FILE: keeps the pixels of an 8-bit PPM as text, one image row
# per line, in FILE with .rows for .ppm, for xs_pixels. False, with the reason
# in XS_ERROR, if FILE is not such a PPM.
xs_ppm_rows() {
  local file=$1 magic size depth width header
  { read -r magic; read -r size; read -r depth; } <"$file"
  if [[ $magic != P6 || $depth != 255 ]]; then
    # shellcheck disable=SC2034 # read by the caller
    XS_ERROR="$file is not an 8-bit PPM ($magic $size $depth)"
    return 1
  fi
  width=${size%% *}
  header=$((${#magic} + ${#size} + ${#depth} + 3))
  od -An -v -tu1 -w$((width * 3)) -j "$header" "$file" >"${file%.ppm}.rows"
}

# xs_pixels FILE X Y W H: one line "x y r g b" per pixel of the rectangle.
xs_pixels() {
  local file=$1 x=$2 y=$3 w=$4 h=$5
  sed -n "$((y + 1)),$((y + h))p" "${file%.ppm}.rows" |
    awk -v x0="$x" -v y0="$y" -v w="$w" '
      { for (x = x0; x < x0 + w; x++) print x, y0 + NR - 1, $(3 * x + 1), $(3 * x + 2), $(3 * x + 3) }'
}

# xs_cells FILE SCALE: reads the arena of a screenshot as 80 x 50 cells of
# SCALE*6 pixels into the caller's associative array CELL["X,Y"]: "r g b"
# where all of the cell's pixels share one colour, "mixed" elsewhere.
xs_cells() {
  local file=$1 scale=$2 x y colour
  CELL=()
  while read -r x y colour; do
    # shellcheck disable=SC2034 # read by the scripts
    CELL[$x,$y]=$colour
  done < <(xs_pixels "$file" 0 0 $((480 * scale)) $((300 * scale)) | awk -v s=$((6 * scale)) '
    {
      X = int($1 / s) + 1; Y = int($2 / s) + 1; c = $3 " " $4 " " $5
      if (!((X, Y) in colour)) colour[X, Y] = c
      else if (colour[X, Y] != c) colour[X, Y] = "mixed"
    }
    END { for (Y = 1; Y <= 50; Y++) for (X = 1; X <= 80; X++) print X, Y, colour[X, Y] }')
}

# xs_keep_screenshots DIR: the PPM screenshots in DIR as PNG, to look at what
# went wrong; drops the PPMs and their .rows.
xs_keep_screenshots() {
  local shot
  for shot in "$1"/*.ppm; do
    [[ -e $shot ]] && /usr/bin/convert "$shot" "${shot%.ppm}.png" 2>/dev/null &&
      rm -f "$shot" "${shot%.ppm}.rows"
  done
}
