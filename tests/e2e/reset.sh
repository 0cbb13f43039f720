#!/usr/bin/env bash
# F12 resets: after a round and during one the window goes back to how it
# looked at start (empty arena, no result, every score "0"); SPACE then has
# no game to continue, and F12 is ignored while paused.
GAME=${1:?usage: $0 path/to/zorbicle}
HERE=$(dirname "${BASH_SOURCE[0]}")
source "$HERE/../../tools/harness/x_session.sh"
source "$HERE/../lib/game.sh"


game_open "$GAME"
base=$(xs_shot base)

# Pixels differing from the start-up look, everywhere but the credits line.
changed_since_start() {
  px_count_diff "$base" "$(xs_shot "$1")" 0 0 662 350
}

# After F12 the reset shows within a few ticks.
expect_start_look() {
  local what=$1 n changed
  for ((n = 0; n < 20; n++)); do
    changed=$(changed_since_start "$what-$n")
    ((changed == 0)) && return 0
    sleep 0.2
  done
  h_fail "$what: $changed pixels still differ from the window at start (arena, result, scores)"
}

h_log "F12 after a round"
xs_press F2 "Zorbicle - Playing" || h_die "F2 did not start a game"
xs_expect_title "Zorbicle" 15 || h_die "the round did not end"
changed=$(changed_since_start after-round)
((changed > 0)) || h_fail "a finished round left the window as it was at start"
xs_hold F12
expect_start_look "F12 after a round"
h_expect_eq "caption after F12" "Zorbicle" "$(xs_title)"

h_log "SPACE after the reset"
xs_hold space
xs_title_stays "Zorbicle" 1
expect_start_look "SPACE after a reset"

h_log "F12 during a round"
xs_press F2 "Zorbicle - Playing" || h_die "F2 did not start a game"
sleep 0.3
xs_press F12 "Zorbicle" || h_die "F12 did not stop the round"
expect_start_look "F12 during a round"
xs_title_stays "Zorbicle" 0.5
expect_start_look "half a second after F12"

h_log "F12 while paused"
xs_press F2 "Zorbicle - Playing" || h_die "F2 did not start a game"
xs_press p "$PAUSED" || h_die "P did not pause the round"
paused=$(xs_shot paused)
xs_hold F12
xs_title_stays "$PAUSED" 0.5
h_expect_eq "arena pixels changed by F12 while paused" 0 \
  "$(px_count_diff "$paused" "$(xs_shot paused-f12)" 0 0 662 350)"

h_expect_game_running "at the end of the test"
h_finish
