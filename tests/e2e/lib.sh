# Shared helpers for the end-to-end tests: a private X server with a window
# manager, the game in it, keys sent with xdotool, and the window's pixels
# read back from screenshots.
#
# A test script sources this file with the game's executable as its first
# argument, calls e2e_start, drives the game and ends with e2e_finish.

set -u

source "$(dirname "${BASH_SOURCE[0]}")/../lib/x_session.sh"

E2E_GAME=${1:?usage: $0 path/to/zorbicle}
E2E_NAME=$(basename "${BASH_SOURCE[1]:-$0}" .sh)
E2E_PIDS=()
E2E_GAME_PID=
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/zorbicle-$E2E_NAME.XXXXXX")
WIN=

# The players' colours at full brightness.
P1_RGB="0 255 0"
P2_RGB="255 128 255"
P3_RGB="0 255 255"
P4_RGB="255 255 0"

# Canvas brightness of a cell painted in tick t of a round (t = 1 is the
# tick that starts it): the pulse is 0 there and then steps 1..8, -8..8, ...
# A full component 255 becomes the first table, 128 the second.
E2E_LEVEL_255=(159 171 183 195 207 219 231 243 255)
E2E_LEVEL_128=(80 86 92 98 104 110 116 122 128)

e2e_log() { printf '[%s] %s\n' "$E2E_NAME" "$*"; }

# Failures are counted in a file, so that checks made in a subshell, as in
# $(...), count too.
e2e_fail() {
  printf '[%s] FAIL: %s\n' "$E2E_NAME" "$*" >&2
  printf '%s\n' "$*" >>"$E2E_TMP/failures"
}

e2e_failures() { if [[ -e $E2E_TMP/failures ]]; then wc -l <"$E2E_TMP/failures"; else echo 0; fi; }

# A failure after which the rest of the script makes no sense; from a
# subshell it stops the script itself too.
e2e_die() {
  e2e_fail "$@"
  ((BASHPID == $$)) || kill -TERM $$
  exit 1
}

# e2e_expect_eq WHAT EXPECTED ACTUAL
e2e_expect_eq() {
  if [[ "$2" != "$3" ]]; then
    e2e_fail "$1: expected '$2', got '$3'"
    return 1
  fi
}

e2e_skip_without() { xs_skip_without e2e_log "$@"; }

e2e_cleanup() {
  local status=$?
  trap - EXIT
  # Stop in reverse order of start: game and helpers, window manager, server.
  xs_stop_all E2E_PIDS
  if ((status == 77)); then
    rm -rf "$E2E_TMP"
  elif ((status != 0 || $(e2e_failures) != 0)); then
    if [[ -s $E2E_TMP/game.err ]]; then
      e2e_log "game's stderr:"
      tail -n 20 "$E2E_TMP/game.err" >&2
    fi
    # Screenshots as PNG, to look at what went wrong.
    xs_keep_screenshots "$E2E_TMP"
    e2e_log "screenshots and logs kept in $E2E_TMP"
    ((status == 0)) && status=1
  else
    rm -rf "$E2E_TMP"
  fi
  exit "$status"
}
xs_traps e2e_cleanup

# e2e_spawn LOGNAME COMMAND...: runs a helper in the background and
# remembers it for the clean-up.
e2e_spawn() {
  local log=$1
  shift
  xs_spawn E2E_PIDS "$E2E_TMP/$log.out" "$E2E_TMP/$log.err" "$@"
}

# Starts Xvfb on a free display, openbox and the game; sets DISPLAY and WIN.
e2e_start() {
  e2e_skip_without Xvfb openbox xdotool import xwininfo /usr/bin/convert od awk
  xs_start_xvfb E2E_PIDS "$E2E_TMP/display" 1280x800 "$E2E_TMP/xvfb.out" "$E2E_TMP/xvfb.err"
  xs_retry 200 0.1 test -s "$E2E_TMP/display"
  [[ -s $E2E_TMP/display ]] || e2e_die "Xvfb did not start within 20 s: $(tail -n 3 "$E2E_TMP/xvfb.err")"
  xs_use_display "$E2E_TMP/display"  # the beep silent too

  e2e_spawn openbox openbox --sm-disable
  xs_retry 200 0.1 xs_has_window_manager || e2e_die "openbox did not start within 20 s: $(tail -n 3 "$E2E_TMP/openbox.out" "$E2E_TMP/openbox.err")"

  e2e_spawn game "$E2E_GAME"
  E2E_GAME_PID=${E2E_PIDS[-1]}
  WIN=$(xs_wait_window 30)
  [[ -n $WIN ]] || e2e_die "no visible window titled 'Zorbicle' within 30 s"
  e2e_activate "$WIN"
}

e2e_game_running() { [[ -n $E2E_GAME_PID ]] && kill -0 "$E2E_GAME_PID" 2>/dev/null; }

# e2e_expect_game_running WHAT: stops the test if the game has exited.
e2e_expect_game_running() {
  e2e_game_running && return 0
  local status=unknown
  if ((BASHPID == $$)) && [[ -n $E2E_GAME_PID ]]; then
    wait "$E2E_GAME_PID"
    status=$?
  fi
  e2e_die "$1: the game has exited (status $status)"
}

e2e_activate() { xs_activate "$1" || e2e_fail "could not activate window $1"; }

e2e_title() { xs_title "$WIN"; }

e2e_now_ms() { xs_now_ms; }

# Seconds, with or without a fraction, as milliseconds.
e2e_ms() { awk -v s="$1" 'BEGIN { printf "%d\n", s * 1000 }'; }

# e2e_wait_title TITLE [SECONDS]: polls the caption until it reads TITLE.
e2e_wait_title() {
  local want=$1 limit=${2:-5}
  xs_wait_title "$WIN" "$want" "$(e2e_ms "$limit")" && return 0
  e2e_fail "title: expected '$want' within $limit s, got '$XS_TITLE'"
  return 1
}

# e2e_title_stays TITLE SECONDS: the caption keeps reading TITLE throughout.
e2e_title_stays() {
  local want=$1 title deadline
  deadline=$(($(e2e_now_ms) + $(e2e_ms "$2")))
  while (($(e2e_now_ms) < deadline)); do
    title=$(e2e_title)
    if [[ $title != "$want" ]]; then
      e2e_fail "title: expected it to stay '$want', it became '$title'"
      return 1
    fi
    sleep 0.05
  done
}

# e2e_hold KEY...: holds keys long enough for the 50 ms poll to see them.
e2e_hold() { xs_hold_for 0.1 "$@"; }

# e2e_press KEY TITLE [SECONDS]: holds a command key until the caption reads
# TITLE (at least 0.1 s, so that a tick sees it), then lets go.
e2e_press() {
  local key=$1 want=$2 status=0
  xdotool keydown "$key"
  sleep 0.1
  e2e_wait_title "$want" "${3:-5}" || status=1
  xdotool keyup "$key"
  return "$status"
}

# e2e_shot NAME: screenshot of the game's window as an 8-bit PPM; prints its
# path. The pixels are also kept as text, one image row per line, for the
# readers below.
e2e_shot() {
  local file=$E2E_TMP/$1.ppm
  e2e_expect_game_running "screenshot $1"
  xs_import_ppm "$WIN" "$file" "$E2E_TMP/import.err" 20 ||
    e2e_die "screenshot $1 failed: $(cat "$E2E_TMP/import.err")"
  xs_ppm_rows "$file" || e2e_die "$XS_ERROR"
  printf '%s\n' "$file"
}

# e2e_pixels FILE X Y W H: one line "x y r g b" per pixel of the rectangle.
e2e_pixels() { xs_pixels "$@"; }

# e2e_max_component FILE X Y W H: the largest colour component in the rectangle.
e2e_max_component() {
  e2e_pixels "$@" | awk 'BEGIN { m = 0 } { for (i = 3; i <= 5; i++) if ($i > m) m = $i } END { print m }'
}

# e2e_count_near FILE X Y W H "R G B" TOLERANCE: pixels whose components all
# lie within TOLERANCE of the colour.
e2e_count_near() {
  local rgb
  read -r -a rgb <<<"$6"
  e2e_pixels "$1" "$2" "$3" "$4" "$5" |
    awk -v r="${rgb[0]}" -v g="${rgb[1]}" -v b="${rgb[2]}" -v t="$7" '
      function d(a, b) { return a > b ? a - b : b - a }
      d($3, r) <= t && d($4, g) <= t && d($5, b) <= t { n++ }
      END { print n + 0 }'
}

# e2e_diff FILE1 FILE2 X Y W H: "x y" of every pixel of the rectangle that
# differs between the two screenshots.
e2e_diff() {
  paste -d' ' <(e2e_pixels "$1" "$3" "$4" "$5" "$6") <(e2e_pixels "$2" "$3" "$4" "$5" "$6") |
    awk '$3 != $8 || $4 != $9 || $5 != $10 { print $1, $2 }'
}

# e2e_count_diff FILE1 FILE2 X Y W H: how many pixels of the rectangle differ.
e2e_count_diff() { e2e_diff "$@" | wc -l; }

# e2e_cells FILE: reads the arena as 80 x 50 cells into CELL["X,Y"]: "r g b"
# for a cell whose 36 pixels share one colour, "mixed" for the others.
declare -A CELL
e2e_cells() { xs_cells "$1" 1; }

# e2e_trail_colour PLAYER TICK: the colour of a cell that PLAYER's head
# painted in tick TICK of a round.
e2e_trail_colour() {
  local p=$1 t=$2 step level full rgb out=()
  step=$(((t - 1 + 8) % 17 - 8))
  level=${step#-}
  case $p in
    1) full=$P1_RGB ;; 2) full=$P2_RGB ;; 3) full=$P3_RGB ;; 4) full=$P4_RGB ;;
  esac
  for rgb in $full; do
    case $rgb in
      255) out+=("${E2E_LEVEL_255[level]}") ;;
      128) out+=("${E2E_LEVEL_128[level]}") ;;
      *) out+=(0) ;;
    esac
  done
  echo "${out[*]}"
}

# e2e_trail_run PLAYER X Y DX DY TICK: after e2e_cells, how many cells in a
# row, from (X+DX, Y+DY) on in steps of (DX, DY), show PLAYER's colour of
# tick TICK, TICK+1, ... in turn.
e2e_trail_run() {
  local p=$1 x=$2 y=$3 dx=$4 dy=$5 t=$6 n=0
  while :; do
    x=$((x + dx)) y=$((y + dy))
    ((x >= 1 && x <= 80 && y >= 1 && y <= 50)) || break
    [[ ${CELL[$x,$y]} == "$(e2e_trail_colour "$p" $((t + n)))" ]] || break
    n=$((n + 1))
  done
  echo "$n"
}

# e2e_check_no_turn_round BASE NAME: the arena after a 2-player round without
# a turn. Players 1 and 2 ran along row 2 towards each other from (2,2) and
# (79,2), one cell a tick, and swapped cells in the 39th tick: player 1's
# cells (3,2)..(40,2), player 2's (78,2)..(41,2), nothing else painted (the
# start cells included), and "No-one wins!" in white across the middle.
e2e_check_no_turn_round() {
  local base=$1 name=$2 shot t stray ink centre
  shot=$(e2e_shot "$name")
  e2e_cells "$shot"
  for t in $(seq 1 38); do
    e2e_expect_eq "$name: player 1's cell ($((2 + t)),2) painted in tick $t" \
      "$(e2e_trail_colour 1 "$t")" "${CELL[$((2 + t)),2]}"
    e2e_expect_eq "$name: player 2's cell ($((79 - t)),2) painted in tick $t" \
      "$(e2e_trail_colour 2 "$t")" "${CELL[$((79 - t)),2]}"
  done
  stray=$(e2e_diff "$base" "$shot" 0 0 480 300 |
    e2e_outside "12 6 456 6" "0 136 480 25" | e2e_summarise_pixels)
  [[ -z $stray ]] || e2e_fail "$name: painted outside the two trails and the result band: $stray"
  e2e_expect_result_text "$shot" "$name"
}

# e2e_outside "X Y W H"...: passes on the "x y" lines outside every rectangle.
e2e_outside() {
  awk -v boxes="$*" '
    BEGIN { n = split(boxes, v, " ") }
    {
      for (i = 1; i <= n; i += 4)
        if ($1 >= v[i] && $1 < v[i] + v[i + 2] && $2 >= v[i + 1] && $2 < v[i + 1] + v[i + 3]) next
      print
    }'
}

# Reads "x y" lines; prints nothing for none, else their count and a few.
e2e_summarise_pixels() {
  awk 'NR <= 3 { s = s " (" $1 "," $2 ")" } END { if (NR) print NR " pixels, e.g." s }'
}

# e2e_expect_result_text SHOT WHAT: white text centred in the result band.
e2e_expect_result_text() {
  local ink centre
  read -r ink centre < <(e2e_pixels "$1" 0 136 480 25 |
    awk '$3 > 220 && $4 > 220 && $5 > 220 { n++; sx += $1 } END { print n + 0, n ? int(sx / n) : -1 }')
  if ((ink < 30)); then
    e2e_fail "$2: expected the white result text in y 136..160, found $ink white pixels"
  elif ((centre < 225 || centre > 256)); then
    e2e_fail "$2: result text not centred on the arena (its ink is centred at x $centre)"
  fi
}

# e2e_message_boxes: X windows titled as the hidden message's box.
e2e_message_boxes() { xs_windows_titled "Message from the programmer..."; }

e2e_finish() {
  e2e_expect_game_running "at the end of the test"
  if (($(e2e_failures))); then
    e2e_log "$(e2e_failures) check(s) failed"
    exit 1
  fi
  e2e_log "all checks passed"
  exit 0
}
