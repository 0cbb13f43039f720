#!/usr/bin/env bash
# Keys held while the window comes to the front, and keys that went to the
# hidden message's box, never stay held for the game once they are let go.
# A key held in another window and let go soon after the game comes to the
# front is up at the next tick: F2, F12, P and SPACE each leave the game free
# to rest, start, pause and resume as usual. A tap of SPACE that closes the
# box starts no round.
GAME=${1:?usage: $0 path/to/zorbicle}
HERE=$(dirname "${BASH_SOURCE[0]}")
source "$HERE/../../tools/harness/x_session.sh"
source "$HERE/../lib/game.sh"

game_open "$GAME"

h_skip_without xmessage
h_spawn xmessage xmessage -geometry +10+10 "another window"
other=$(timeout 20 xdotool search --sync --onlyvisible --classname xmessage 2>/dev/null | head -n 1)
[[ -n $other ]] || h_die "the xmessage window did not appear"
xs_activate "$WIN"

# held_into_game KEY: KEY pressed while the other window is in front, held
# while the game comes to the front, let go 0.3 s later.
held_into_game() {
  xs_activate "$other"
  xdotool keydown "$1"
  sleep 0.2
  xs_activate "$WIN"
  sleep 0.3
  xdotool keyup "$1"
}

# A round without turns ends on its 39th tick, about two seconds.
wait_round_over() { xs_expect_title "$IDLE" 5 || h_die "$1: the round did not end"; }

h_log "F2 held into the game: one game, then the game rests"
held_into_game F2
wait_round_over "F2 held into the game"
xs_title_stays "$IDLE" 1.5 || h_fail "after F2 was let go, rounds still start by themselves"

h_log "F12 held into the game: a game can start afterwards"
held_into_game F12
xs_press F2 "$PLAYING" || h_fail "after F12 was let go, F2 starts no game"
xs_title_stays "$PLAYING" 0.5 || h_fail "after F12 was let go, the round is reset at once"
wait_round_over "after F12"

h_log "P held into the game: SPACE still resumes"
xs_press F2 "$PLAYING" || h_die "F2 starts no game"
held_into_game p  # the other window in front pauses the round first
xs_expect_title "$PAUSED" 2 || h_die "the round did not pause with another window in front"
xs_press space "$PLAYING" || h_fail "after P was let go, SPACE does not resume"
xs_title_stays "$PLAYING" 0.5 || h_fail "after P was let go, the round pauses again by itself"
wait_round_over "after P"

h_log "SPACE held into the game: the next round runs once"
held_into_game space
wait_round_over "SPACE held into the game"
xs_title_stays "$IDLE" 1.5 || h_fail "after SPACE was let go, rounds still start by themselves"
xs_press F2 "$PLAYING" || h_die "F2 starts no game"
xs_press p "$PAUSED" || h_fail "after SPACE was let go, P does not pause"
xs_press space "$PLAYING" || h_die "SPACE does not resume"
xs_press F12 "$IDLE" || h_die "F12 did not stop the round"

h_log "the box closed with a tap of SPACE, between rounds"
xs_press F2 "$PLAYING" || h_die "F2 starts no game"
wait_round_over "before the box"
xs_activate "$WIN"
game_logo_gesture
box=$(game_open_message_box 5) || h_die "the hidden message did not show"
sleep 0.3
xs_activate "$box" || true
xdotool keydown space
sleep 0.1
xdotool keyup space
sleep 0.5
[[ -z $(game_wait_box 0.3) ]] || h_fail "the box did not close on a tap of SPACE"
xs_activate "$WIN"
xs_title_stays "$IDLE" 1.5 || h_fail "the SPACE that closed the box started a round"
xs_press space "$PLAYING" || h_fail "SPACE no longer starts the next round"

h_expect_game_running "at the end of the test"
h_finish
