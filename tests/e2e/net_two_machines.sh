#!/usr/bin/env bash
# Two game processes on this machine play one game over the network, in the
# real windows under one Xvfb: the host prints its address and join code, the
# joiner joins with them, the host starts a 2-player game with F2, each
# machine steers its own player, SPACE on the joiner starts the next round.
# Both tell the same game (--transcript) and record the same file. The host
# closing its window ends the game on the joiner with a message.
#
#   net_two_machines.sh path/to/zorbicle [direct|relay|joiner_killed|four]
#
# In the first round of the direct game a stranger floods the host with raw
# datagrams: the host says so once and plays on.
# With "relay", the joiner reaches the host through a UDP relay that delays
# packets 50 ms +- 20 ms each way (RELAY_MS and RELAY_JITTER_MS change that),
# drops 2 %, duplicates 2 % and so reorders them.
# With "joiner_killed", the joiner is killed in the first round: its player
# goes to the computer on the host within a second and the round ends there.
# With "four", three joiners: a 4-player game on four machines.
GAME=${1:?usage: $0 path/to/zorbicle [direct|relay|joiner_killed|four]}
MODE=${2:-direct}
HERE=$(dirname "${BASH_SOURCE[0]}")
source "$HERE/../../tools/harness/x_session.sh"
source "$HERE/../lib/game.sh"

h_skip_without Xvfb openbox xdotool xwininfo wmctrl python3
game_without_leak_check
xs_start 1280x800
xs_start_wm

# A port of our own: the relay and the host each want one.
free_port() { python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
HOST_PORT=$(free_port)
JOIN_PORT=$HOST_PORT

window_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Zorbicle' 2>/dev/null | head -n 1; }
has_window() { [[ -n $(window_of "$1") ]]; }
title_of() { xdotool getwindowname "$1" 2>/dev/null; }
title_is() { [[ $(title_of "$1") == "$2" ]]; }
title_holds() { [[ $(title_of "$1") == *"$2"* ]]; }
title_starts() { [[ $(title_of "$1") == "$2"* ]]; }
expect_title() {
  h_until "${3:-10}" title_starts "$1" "$2" || h_fail "expected a caption beginning '$2', got '$(title_of "$1")'"
}
hold_on() {
  xs_activate "$1"
  shift
  xdotool keydown "$@"
  sleep 0.12
  xdotool keyup "$@"
}

h_log "the host opens its game"
h_spawn host "$GAME" --host "$HOST_PORT" --seed 99 --transcript --record "$H_TMP/host.zrec"
HOST_PID=$H_LAST_PID
h_until 20 grep -q "hosting on" "$H_TMP/host.out" || h_die "the host printed no address: $(cat "$H_TMP/host.err")"
line=$(head -n 1 "$H_TMP/host.out")
[[ $line =~ ^zorbicle:\ hosting\ on\ [0-9.]+:$HOST_PORT,\ join\ code\ ([0-9]{6})$ ]] ||
  h_die "the host's line is not as expected: '$line'"
CODE=${BASH_REMATCH[1]}
h_until 20 has_window "$HOST_PID" || h_die "the host shows no window"
HOST_WIN=$(window_of "$HOST_PID")
expect_title "$HOST_WIN" "Zorbicle - hosting on"
[[ $(title_of "$HOST_WIN") == *"join code $CODE"* ]] || h_fail "the caption does not show the join code"

if [[ $MODE == relay ]]; then
  JOIN_PORT=$(free_port)
  h_spawn relay python3 "$HERE/udp_relay.py" "$JOIN_PORT" "$HOST_PORT" "${RELAY_MS:-50}" "${RELAY_JITTER_MS:-20}" 0.02 0.02 7
  RELAY_PID=$H_LAST_PID
  sleep 0.5
fi

h_log "a joiner with a wrong code is turned away"
h_spawn stranger "$GAME" --join "127.0.0.1:$HOST_PORT" 000000
STRANGER_PID=$H_LAST_PID
if [[ $CODE == 000000 ]]; then h_stop "$STRANGER_PID"; else
  h_until 15 grep -q "join code is wrong" "$H_TMP/stranger.err" ||
    h_fail "the wrong code was not refused: $(cat "$H_TMP/stranger.err")"
  h_stop "$STRANGER_PID"
fi

# The joiners: one, or three for "four".
JOINERS=1
START_KEY=F2
[[ $MODE == four ]] && JOINERS=3 START_KEY=F4
PLAYERS=$((JOINERS + 1))
JOINER_PIDS=() JOINER_WINS=()
for ((j = 1; j <= JOINERS; j++)); do
  h_log "joiner $j joins"
  h_spawn "joiner$j" "$GAME" --join "127.0.0.1:$JOIN_PORT" "$CODE" --transcript --record "$H_TMP/joiner$j.zrec"
  JOINER_PIDS+=("$H_LAST_PID")
  h_until 20 has_window "$H_LAST_PID" || h_die "joiner $j shows no window"
  JOINER_WINS+=("$(window_of "$H_LAST_PID")")
  expect_title "${JOINER_WINS[-1]}" "Zorbicle - in the game as player $((j + 1))"
  h_until 10 title_holds "$HOST_WIN" "$((j + 1)) machines in" ||
    h_fail "the host does not count joiner $j: $(title_of "$HOST_WIN")"
done
JOINER_PID=${JOINER_PIDS[0]} JOINER_WIN=${JOINER_WINS[0]}

# As people do, the host waits a moment: long enough to learn the round trip.
sleep 1.5
h_log "$START_KEY on the host starts a $PLAYERS-player game on every machine"
hold_on "$HOST_WIN" "$START_KEY"
expect_title "$HOST_WIN" "Zorbicle - Playing - player 1"
for ((j = 1; j <= JOINERS; j++)); do expect_title "${JOINER_WINS[j - 1]}" "Zorbicle - Playing - player $((j + 1))"; done
if [[ $MODE == joiner_killed ]]; then
  h_log "the joiner is killed: the computer takes player 2, the host's round goes on"
  sleep 0.5
  kill -KILL "$JOINER_PID"
  h_until 3 grep -q "player 2 left: the computer steers player 2" "$H_TMP/host.err" ||
    h_fail "the host did not hand player 2 to the computer: $(cat "$H_TMP/host.err")"
  h_until 1 title_is "$HOST_WIN" "Zorbicle - Playing - player 1" ||
    h_fail "the host's round stopped: '$(title_of "$HOST_WIN")'"
  expect_title "$HOST_WIN" "Zorbicle - player 1" 30
  grep -q "player 2 to the computer" "$H_TMP/host.out" || h_fail "the transcript tells no hand-over"
  wmctrl -i -c "$HOST_WIN"
  h_until 10 bash -c "! kill -0 $HOST_PID 2>/dev/null" || h_fail "the host did not exit"
  h_log "$(grep network: "$H_TMP/host.err")"
  h_finish
fi

if [[ $MODE == direct ]]; then
  h_log "a stranger floods the host with raw datagrams: told once, the round goes on"
  python3 - "$HOST_PORT" <<'FLOOD'
import os, socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
for n in range(300):
    s.sendto(os.urandom(n % 200 + 1), ("127.0.0.1", int(sys.argv[1])))
FLOOD
  h_until 3 grep -q "refused a packet from 127.0.0.1:[0-9]*: not a packet of this game" "$H_TMP/host.err" ||
    h_fail "the host told nothing of the stranger's datagrams: $(cat "$H_TMP/host.err")"
  (($(grep -c "not a packet of this game" "$H_TMP/host.err") == 1)) ||
    h_fail "the flood was told more than once: $(grep -c "not a packet of this game" "$H_TMP/host.err") lines"
  title_starts "$HOST_WIN" "Zorbicle - Playing" || h_fail "the host's round stopped: $(title_of "$HOST_WIN")"
fi

# Each steers its own player: player 2 down and left, player 3 up, player 1 down.
xs_activate "$JOINER_WIN"
xdotool key --delay 300 k j
if ((JOINERS > 1)); then
  xs_activate "${JOINER_WINS[1]}"
  xdotool key Up
fi
xs_activate "$HOST_WIN"
xdotool key --delay 300 s
expect_title "$HOST_WIN" "Zorbicle - player 1" 30
for ((j = 1; j <= JOINERS; j++)); do expect_title "${JOINER_WINS[j - 1]}" "Zorbicle - player $((j + 1))" 30; done

h_log "SPACE on the last joiner starts the next round everywhere"
hold_on "${JOINER_WINS[-1]}" space
expect_title "$HOST_WIN" "Zorbicle - Playing - player 1"
expect_title "$HOST_WIN" "Zorbicle - player 1" 30
for ((j = 1; j <= JOINERS; j++)); do expect_title "${JOINER_WINS[j - 1]}" "Zorbicle - player $((j + 1))" 30; done

h_log "the host closes its window: the game ends on every joiner"
wmctrl -i -c "$HOST_WIN" || h_fail "could not close the host's window"
h_until 10 bash -c "! kill -0 $HOST_PID 2>/dev/null" || h_fail "the host did not exit"
for ((j = 1; j <= JOINERS; j++)); do
  expect_title "${JOINER_WINS[j - 1]}" "Zorbicle - the host left the game" 10
  wmctrl -i -c "${JOINER_WINS[j - 1]}"
  h_until 10 bash -c "! kill -0 ${JOINER_PIDS[j - 1]} 2>/dev/null" || h_fail "joiner $j did not exit"
done
[[ -n ${RELAY_PID:-} ]] && { h_stop "$RELAY_PID"; h_log "$(cat "$H_TMP/relay.out")"; }

h_log "host: $(grep network: "$H_TMP/host.err")"
# A turn shows on its own screen within two ticks of the key, however far
# the others are.
for err in "$H_TMP"/host.err "$H_TMP"/joiner*.err; do
  [[ $(grep network: "$err") =~ own\ turns\ on\ screen\ within\ ([0-9]+)\ ticks ]] ||
    h_fail "$(basename "$err" .err) told no turn-to-screen figure"
  ((BASH_REMATCH[1] <= 2)) || h_fail "$(basename "$err" .err): own turns took ${BASH_REMATCH[1]} ticks to show"
done
host_told=$(grep -v '^zorbicle:' "$H_TMP/host.out")
grep -q "round 2 starts, $PLAYERS players" <<<"$host_told" || h_fail "the host told no second round: $host_told"
for ((j = 1; j <= JOINERS; j++)); do
  h_log "joiner $j: $(grep network: "$H_TMP/joiner$j.err")"
  joiner_told=$(cat "$H_TMP/joiner$j.out")
  if [[ $host_told != "$joiner_told" ]]; then
    h_fail "joiner $j told another game: $(diff <(echo "$host_told") <(echo "$joiner_told"))"
  fi
  cmp -s "$H_TMP/host.zrec" "$H_TMP/joiner$j.zrec" || h_fail "joiner $j's recording differs"
done
h_log "$(wc -l <<<"$host_told") lines told alike, recordings of $(stat -c %s "$H_TMP/host.zrec") bytes alike"
h_finish
