#!/usr/bin/env bash
# One networked game across two desktops on this machine: the host in an X
# session (Xvfb, openbox, keys from xdotool) and a joiner on a Wayland desktop
# (headless sway at scale 2, keys from wtype). The host starts the game with
# F2, each machine steers its own player, SPACE on the Wayland machine starts
# the next round on both. Both windows are photographed while the game runs,
# both tell the same game (--transcript) and record the same file, and the
# host leaving ends the game on the Wayland machine with the message.
#
# With "four", two more joiners in the X session: a 4-player game on four
# machines, one of them on Wayland.
#
# Usage: net_mixed.sh path/to/zorbicle [two|four]
# With NET_MIXED_SHOTS=DIR, the screenshots are kept there as PNG files.
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../tools/harness/wayland_session.sh
source "$HERE/../../tools/harness/wayland_session.sh"
# shellcheck source=../lib/game.sh
source "$HERE/../lib/game.sh"
GAME=${1:?usage: $0 path/to/zorbicle [two|four]}
MODE=${2:-two}

h_skip_without sway swaymsg wtype grim jq Xvfb openbox xdotool wmctrl python3 convert
game_without_leak_check

ws_start 1920x1080 2

# The X desktop beside it, for the programs started with x_env.
h_spawn xvfb Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$H_TMP/display"
h_until 30 test -s "$H_TMP/display" || h_die "Xvfb did not start: $(tail -n 3 "$H_TMP/xvfb.err")"
X_DISPLAY=":$(head -n 1 "$H_TMP/display")"
# The X session's programs: env runs them in its own place, so a spawned
# program's id is the game's own.
X_ENV=(env -u WAYLAND_DISPLAY -u SWAYSOCK DISPLAY="$X_DISPLAY")
x_env() { "${X_ENV[@]}" "$@"; }
h_spawn openbox "${X_ENV[@]}" openbox --sm-disable
x_has_wm() { x_env xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
h_until 30 x_has_wm || h_die "openbox did not start: $(tail -n 3 "$H_TMP/openbox.err")"

x_window_of() { x_env xdotool search --all --onlyvisible --pid "$1" --name '^Zorbicle' 2>/dev/null | head -n 1; }
x_has_window() { [[ -n $(x_window_of "$1") ]]; }
x_title() { x_env xdotool getwindowname "$1" 2>/dev/null; }
x_title_starts() { [[ $(x_title "$1") == "$2"* ]]; }
x_expect_title() {
  h_until "${3:-10}" x_title_starts "$1" "$2" || h_fail "X: expected a caption beginning '$2', got '$(x_title "$1")'"
}
x_hold() {
  local win=$1
  shift
  x_env xdotool windowactivate --sync "$win" >/dev/null 2>&1
  x_env xdotool keydown "$@"
  sleep 0.12
  x_env xdotool keyup "$@"
}
x_shot() {
  local file=$H_TMP/$2.ppm
  x_env timeout 20 import -window "$1" -depth 8 ppm:- >"$file" 2>"$H_TMP/import.err" ||
    h_die "no screenshot of $2: $(cat "$H_TMP/import.err")"
  px_prepare "$file"
  printf '%s\n' "$file"
}
# The arena's cells of a screenshot at SCALE, one "X,Y colour" a line.
cells_of() {
  local x y
  px_cells "$1" "$2"
  for y in $(seq 1 50); do for x in $(seq 1 80); do echo "$x,$y ${CELL[$x,$y]}"; done; done
}
# The Wayland window's caption, whoever's it is: sway's tree of one program.
w_title_starts() { [[ $(ws_title) == "$1"* ]]; }
w_expect_title() {
  h_until "${2:-10}" w_title_starts "$1" || h_fail "Wayland: expected a caption beginning '$1', got '$(ws_title)'"
}

PORT=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

h_log "the host opens its game on X"
h_spawn host "${X_ENV[@]}" "$GAME" --host "$PORT" --seed 7 --transcript --record "$H_TMP/host.zrec"
HOST_PID=$H_LAST_PID
h_until 20 grep -q "hosting on" "$H_TMP/host.out" || h_die "the host printed no address: $(cat "$H_TMP/host.err")"
[[ $(head -n 1 "$H_TMP/host.out") =~ join\ code\ ([0-9]{6})$ ]] || h_die "no join code: $(head -n 1 "$H_TMP/host.out")"
CODE=${BASH_REMATCH[1]}
h_until 20 x_has_window "$HOST_PID" || h_die "the host shows no window"
HOST_WIN=$(x_window_of "$HOST_PID")

h_log "a joiner on Wayland"
ws_launch wayland "$GAME" --join "127.0.0.1:$PORT" "$CODE" --transcript --record "$H_TMP/wayland.zrec"
h_expect_eq "the Wayland window's app id" zorbicle "$(ws_window_field .app_id)"
w_expect_title "Zorbicle - in the game as player 2"
JOINERS=(wayland) X_JOINER_PIDS=() X_JOINER_WINS=()
PLAYERS=2 START=F2
if [[ $MODE == four ]]; then
  PLAYERS=4 START=F4
  for j in 3 4; do
    h_log "joiner $j on X"
    h_spawn "x$j" "${X_ENV[@]}" "$GAME" --join "127.0.0.1:$PORT" "$CODE" --transcript --record "$H_TMP/x$j.zrec"
    X_JOINER_PIDS+=("$H_LAST_PID")
    h_until 20 x_has_window "$H_LAST_PID" || h_die "joiner $j shows no window"
    X_JOINER_WINS+=("$(x_window_of "$H_LAST_PID")")
    x_expect_title "${X_JOINER_WINS[-1]}" "Zorbicle - in the game as player $j"
    JOINERS+=("x$j")
  done
fi
x_title_holds() { [[ $(x_title "$1") == *"$2"* ]]; }
h_until 10 x_title_holds "$HOST_WIN" "$PLAYERS machines in" ||
  h_fail "the host does not count $PLAYERS machines: $(x_title "$HOST_WIN")"
sleep 1.5 # long enough to learn the round trips

h_log "$START on the host starts a $PLAYERS-player game on every machine"
x_hold "$HOST_WIN" "$START"
x_expect_title "$HOST_WIN" "Zorbicle - Playing - player 1"
w_expect_title "Zorbicle - Playing - player 2"
# Player 2 turns down on Wayland, player 1 down on X: both windows show it.
ws_hold k
x_hold "$HOST_WIN" s
sleep 0.6
x_shot "$HOST_WIN" host_playing >/dev/null
ws_shot wayland_playing >/dev/null
x_expect_title "$HOST_WIN" "Zorbicle - player 1" 30
w_expect_title "Zorbicle - player 2" 30

h_log "SPACE on the Wayland machine starts the next round on both"
for _ in 1 2 3; do
  ws_hold space
  h_until 3 x_title_starts "$HOST_WIN" "Zorbicle - Playing" && break
done
x_expect_title "$HOST_WIN" "Zorbicle - Playing - player 1" 1
x_expect_title "$HOST_WIN" "Zorbicle - player 1" 30
w_expect_title "Zorbicle - player 2" 30
sleep 0.3
x_after=$(x_shot "$HOST_WIN" host_after)
w_after=$(ws_shot wayland_after)

# The same arena on both, cell for cell: the Wayland window draws each cell
# as a 12 x 12 block, the X window as 6 x 6; cells under the result's text
# are left out.
differ=$(join <(cells_of "$x_after" 1 | sort) <(cells_of "$w_after" 2 | sort) |
  awk '$2 != "mixed" && $5 != "mixed" && ($2 != $5 || $3 != $6 || $4 != $7)' | wc -l)
trail=$(cells_of "$x_after" 1 | awk '$2 != "mixed" && $2 + $3 + $4 > 0' | wc -l)
h_log "cells alike on both arenas: $trail lit; different: $differ"
((differ == 0)) || h_fail "the two arenas differ in $differ cells"
((trail > 20)) || h_fail "the arena shows almost no trail ($trail cells)"

[[ -z ${NET_MIXED_SHOTS:-} ]] || for f in "$H_TMP"/*.ppm; do convert "$f" "$NET_MIXED_SHOTS/$(basename "$f" .ppm).png"; done
h_log "the host closes its window: the game ends on the Wayland machine"
x_env wmctrl -i -c "$HOST_WIN" || h_fail "could not close the host's window"
h_until 10 bash -c "! kill -0 $HOST_PID 2>/dev/null" || h_fail "the host did not exit"
w_expect_title "Zorbicle - the host left the game" 10
ws_shot wayland_ended >/dev/null
swaymsg kill >/dev/null 2>&1
h_until 10 bash -c "! kill -0 $GAME_PID 2>/dev/null" || h_fail "the Wayland machine did not exit"

host_told=$(grep -v '^zorbicle:' "$H_TMP/host.out")
grep -q "round 2 starts, $PLAYERS players" <<<"$host_told" || h_fail "the host told no second round: $host_told"
for ((i = 0; i < ${#X_JOINER_WINS[@]}; i++)); do
  x_expect_title "${X_JOINER_WINS[i]}" "Zorbicle - the host left the game" 10
  x_env wmctrl -i -c "${X_JOINER_WINS[i]}"
  h_until 10 bash -c "! kill -0 ${X_JOINER_PIDS[i]} 2>/dev/null" || h_fail "an X joiner did not exit"
done
for j in "${JOINERS[@]}"; do
  told=$(cat "$H_TMP/$j.out")
  [[ $host_told == "$told" ]] || h_fail "$j told another game: $(diff <(echo "$host_told") <(echo "$told") | head)"
  cmp -s "$H_TMP/host.zrec" "$H_TMP/$j.zrec" || h_fail "$j's recording differs"
done
h_log "host: $(grep network: "$H_TMP/host.err")"
h_log "$(wc -l <<<"$host_told") lines told alike on X and Wayland"
h_finish
