#!/usr/bin/env bash
# A 2-player game without a single turn, then its next round: both heads run
# along row 2 towards each other, swap cells in the round's 39th tick and
# both die. Their trails show every tick of the round in its pulse brightness.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start
base=$(e2e_shot base)

# Score rows (side panel y 129..): the players in the game scored, the
# others still show their "0".
check_scores_changed() {
  local shot=$1 n changed
  for n in 1 2 3 4; do
    changed=$(e2e_count_diff "$base" "$shot" 545 $((129 + 16 * (n - 1))) 116 15)
    if ((n <= 2 && changed == 0)); then
      e2e_fail "score of player $n unchanged after the round"
    elif ((n > 2 && changed != 0)); then
      e2e_fail "score of player $n, not in the game, changed ($changed pixels)"
    fi
  done
}

e2e_log "round 1: F2"
e2e_press F2 "Zorbicle - Playing" || e2e_die "F2 did not start a game"
e2e_wait_title "Zorbicle" 15 || e2e_die "the no-turn round did not end"
e2e_check_no_turn_round "$base" round1-end
check_scores_changed "$E2E_TMP/round1-end.ppm"

# The next round with SPACE: its start hides the result and clears the
# arena. A screenshot early in the round shows only the new trails so far:
# no result text and nothing of the last round ahead of the heads.
e2e_log "round 2: SPACE"
e2e_press space "Zorbicle - Playing" || e2e_die "SPACE did not start the next round"
shot=$(e2e_shot round2-early)
e2e_cells "$shot"
ran1=$(e2e_trail_run 1 2 2 1 0 1)
ran2=$(e2e_trail_run 2 79 2 -1 0 1)
if ((ran1 >= 38)); then
  e2e_log "note: screenshot too late in round 2 to see its cleared arena"
else
  stray=$(e2e_diff "$base" "$shot" 0 0 480 300 |
    e2e_outside "12 6 $((6 * ran1)) 6" "$((468 - 6 * ran2)) 6 $((6 * ran2)) 6" | e2e_summarise_pixels)
  [[ -z $stray ]] || e2e_fail "round 2 after $ran1 ticks: arena not cleared ahead of the heads: $stray"
fi
e2e_wait_title "Zorbicle" 15 || e2e_die "the second round did not end"
e2e_check_no_turn_round "$base" round2-end

e2e_finish
