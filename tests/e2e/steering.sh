#!/usr/bin/env bash
# Steering keys: one key-down turns a head, a reversal is refused, and each
# of the four players steers with their own keys (the keypad with NUM LOCK on).
GAME=${1:?usage: $0 path/to/zorbicle}
HERE=$(dirname "${BASH_SOURCE[0]}")
source "$HERE/../../tools/harness/x_session.sh"
source "$HERE/../lib/game.sh"

game_open "$GAME"
base=$(xs_shot base)

start_game() {
  xs_press "$1" "Zorbicle - Playing" || h_die "$1 did not start a game"
}

# --- Player 1 turns down (S) a few ticks into a 2-player round -------------
# Player 1 runs right along row 2 to column c, then down column c to the
# bottom edge; player 2 runs left along row 2 until it dies on player 1's
# trail or the round ends with player 1's crash.
h_log "player 1 turns down"
start_game F2
sleep 0.25
xdotool key s
xs_expect_title "Zorbicle" 15 || h_die "the round with player 1's turn did not end"
shot=$(xs_shot turn-down)
px_cells "$shot" 1
right=$(game_trail_run 1 2 2 1 0 1)
c=$((2 + right))
down=$(game_trail_run 1 "$c" 2 0 1 $((right + 1)))
left=$(game_trail_run 2 79 2 -1 0 1)
h_log "player 1 turned down in column $c"
if ((right < 1 || down < 1)); then
  h_fail "player 1 did not turn down: $right cells right along row 2, then $down down column $c"
else
  # Player 1 leaves the arena in tick c+47; player 2 reaches (c,2) in 79-c.
  p1_dies=$((c + 47)) p2_dies=$((79 - c))
  end=$((p1_dies < p2_dies ? p1_dies : p2_dies))
  h_expect_eq "player 1's cells down column $c" $(((end < c + 46 ? end : c + 46) - c + 2)) "$down"
  h_expect_eq "player 2's cells along row 2" $((p1_dies < p2_dies ? end : 78 - c)) "$left"
  stray=$(px_diff "$base" "$shot" 0 0 480 300 |
    px_outside "12 6 $((6 * c - 12)) 6" "$((6 * c - 6)) 6 6 $((6 * down + 6))" \
      "$((468 - 6 * left)) 6 $((6 * left)) 6" "0 136 480 25" | px_summarise)
  [[ -z $stray ]] || h_fail "turn down: painted outside the two trails and the result band: $stray"
  game_expect_result_text "$shot" "turn down"
fi

# --- A reversal is refused --------------------------------------------------
# A (left) while heading right is used up and refused: the round goes as if
# no key had been pressed.
h_log "player 1 tries to reverse"
start_game F2
xdotool key a
xs_expect_title "Zorbicle" 15 || h_die "the round with the refused reversal did not end"
game_check_no_turn_round "$base" reversal

# --- Every player's own keys, in a 4-player round ---------------------------
# All four turns pressed at once. Players 1 and 3 start on the left, 2 and 4
# on the right; 1 and 2 on row 2, 3 and 4 on row 49.
#   player  key (X keysym or keycode)  start x, y  step along the row  step after the turn
cases=(
  "1 s 2 2 1 1"      # S: down
  "2 k 79 2 -1 1"    # K: down
  "3 Up 2 49 1 -1"   # up arrow: up
  "4 80 79 49 -1 -1" # keypad 8 (X keycode 80): up
)
h_log "four players turn"
xdotool key Num_Lock
if command -v xset >/dev/null; then
  xset q | grep -q 'Num Lock: *on' || h_fail "could not switch NUM LOCK on"
fi
start_game F4
sleep 0.25
keys=()
for row in "${cases[@]}"; do
  read -r _ key _ <<<"$row"
  keys+=("$key")
done
xdotool key --delay 0 "${keys[@]}"
xs_expect_title "Zorbicle" 15 || h_die "the 4-player round did not end"
shot=$(xs_shot four-players)
px_cells "$shot" 1
for row in "${cases[@]}"; do
  read -r p key x y dx dy <<<"$row"
  along=$(game_trail_run "$p" "$x" "$y" "$dx" 0 1)
  turned=$(game_trail_run "$p" $((x + dx * along)) "$y" 0 "$dy" $((along + 1)))
  # Nobody else comes near a head in the first ticks after its turn.
  if ((along < 1 || turned < 5)); then
    h_fail "player $p ($key): expected a run along row $y and then at least 5 cells" \
      "$( ((dy > 0)) && echo down || echo up); got $along along, then $turned"
  fi
done

h_expect_game_running "at the end of the test"
h_finish
