#!/usr/bin/env bash
# F12 resets: after a round and during one the window goes back to how it
# looked at start (empty arena, no result, every score "0"); SPACE then has
# no game to continue, and F12 is ignored while paused.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PAUSED="Zorbicle - Paused - Press [SPACE] to continue..."

e2e_start
base=$(e2e_shot base)

# Pixels differing from the start-up look, everywhere but the credits line.
changed_since_start() {
  e2e_count_diff "$base" "$(e2e_shot "$1")" 0 0 662 350
}

# After F12 the reset shows within a few ticks.
expect_start_look() {
  local what=$1 n changed
  for ((n = 0; n < 20; n++)); do
    changed=$(changed_since_start "$what-$n")
    ((changed == 0)) && return 0
    sleep 0.2
  done
  e2e_fail "$what: $changed pixels still differ from the window at start (arena, result, scores)"
}

e2e_log "F12 after a round"
e2e_press F2 "Zorbicle - Playing" || e2e_die "F2 did not start a game"
e2e_wait_title "Zorbicle" 15 || e2e_die "the round did not end"
changed=$(changed_since_start after-round)
((changed > 0)) || e2e_fail "a finished round left the window as it was at start"
e2e_hold F12
expect_start_look "F12 after a round"
e2e_expect_eq "caption after F12" "Zorbicle" "$(e2e_title)"

e2e_log "SPACE after the reset"
e2e_hold space
e2e_title_stays "Zorbicle" 1
expect_start_look "SPACE after a reset"

e2e_log "F12 during a round"
e2e_press F2 "Zorbicle - Playing" || e2e_die "F2 did not start a game"
sleep 0.3
e2e_press F12 "Zorbicle" || e2e_die "F12 did not stop the round"
expect_start_look "F12 during a round"
e2e_title_stays "Zorbicle" 0.5
expect_start_look "half a second after F12"

e2e_log "F12 while paused"
e2e_press F2 "Zorbicle - Playing" || e2e_die "F2 did not start a game"
e2e_press p "$PAUSED" || e2e_die "P did not pause the round"
paused=$(e2e_shot paused)
e2e_hold F12
e2e_title_stays "$PAUSED" 0.5
e2e_expect_eq "arena pixels changed by F12 while paused" 0 \
  "$(e2e_count_diff "$paused" "$(e2e_shot paused-f12)" 0 0 662 350)"

e2e_finish
