#!/usr/bin/env bash
# A 2-player game without a single turn, then its next round: both heads run
# along row 2 towards each other, swap cells in the round's 39th tick and
# both die. Their trails show every tick of the round in its pulse brightness.
GAME=${1:?usage: $0 path/to/zorbicle}
HERE=$(dirname "${BASH_SOURCE[0]}")
source "$HERE/../../tools/harness/x_session.sh"
source "$HERE/../lib/game.sh"

game_open "$GAME"
base=$(xs_shot base)

# Score rows (side panel y 129..): the players in the game scored, the
# others still show their "0".
check_scores_changed() {
  local shot=$1 n changed
  for n in 1 2 3 4; do
    changed=$(px_count_diff "$base" "$shot" 545 $((129 + 16 * (n - 1))) 116 15)
    if ((n <= 2 && changed == 0)); then
      h_fail "score of player $n unchanged after the round"
    elif ((n > 2 && changed != 0)); then
      h_fail "score of player $n, not in the game, changed ($changed pixels)"
    fi
  done
}

h_log "round 1: F2"
xs_press F2 "Zorbicle - Playing" || h_die "F2 did not start a game"
xs_expect_title "Zorbicle" 15 || h_die "the no-turn round did not end"
game_check_no_turn_round "$base" round1-end
check_scores_changed "$H_TMP/round1-end.ppm"

# The next round with SPACE: its start hides the result and clears the
# arena. A screenshot early in the round shows only the new trails so far:
# no result text and nothing of the last round ahead of the heads.
h_log "round 2: SPACE"
xs_press space "Zorbicle - Playing" || h_die "SPACE did not start the next round"
shot=$(xs_shot round2-early)
px_cells "$shot" 1
ran1=$(game_trail_run 1 2 2 1 0 1)
ran2=$(game_trail_run 2 79 2 -1 0 1)
if ((ran1 >= 38)); then
  h_log "note: screenshot too late in round 2 to see its cleared arena"
else
  stray=$(px_diff "$base" "$shot" 0 0 480 300 |
    px_outside "12 6 $((6 * ran1)) 6" "$((468 - 6 * ran2)) 6 $((6 * ran2)) 6" | px_summarise)
  [[ -z $stray ]] || h_fail "round 2 after $ran1 ticks: arena not cleared ahead of the heads: $stray"
fi
xs_expect_title "Zorbicle" 15 || h_die "the second round did not end"
game_check_no_turn_round "$base" round2-end

h_expect_game_running "at the end of the test"
h_finish
