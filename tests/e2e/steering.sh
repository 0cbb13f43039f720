#!/usr/bin/env bash
# Steering keys: one key-down turns a head, a reversal is refused, and each
# of the four players steers with their own keys (the keypad with NUM LOCK on).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_start
base=$(e2e_shot base)

start_game() {
  e2e_press "$1" "Zorbicle - Playing" || e2e_die "$1 did not start a game"
}

# --- Player 1 turns down (S) a few ticks into a 2-player round -------------
# Player 1 runs right along row 2 to column c, then down column c to the
# bottom edge; player 2 runs left along row 2 until it dies on player 1's
# trail or the round ends with player 1's crash.
e2e_log "player 1 turns down"
start_game F2
sleep 0.25
xdotool key s
e2e_wait_title "Zorbicle" 15 || e2e_die "the round with player 1's turn did not end"
shot=$(e2e_shot turn-down)
e2e_cells "$shot"
right=$(e2e_trail_run 1 2 2 1 0 1)
c=$((2 + right))
down=$(e2e_trail_run 1 "$c" 2 0 1 $((right + 1)))
left=$(e2e_trail_run 2 79 2 -1 0 1)
e2e_log "player 1 turned down in column $c"
if ((right < 1 || down < 1)); then
  e2e_fail "player 1 did not turn down: $right cells right along row 2, then $down down column $c"
else
  # Player 1 leaves the arena in tick c+47; player 2 reaches (c,2) in 79-c.
  p1_dies=$((c + 47)) p2_dies=$((79 - c))
  end=$((p1_dies < p2_dies ? p1_dies : p2_dies))
  e2e_expect_eq "player 1's cells down column $c" $(((end < c + 46 ? end : c + 46) - c + 2)) "$down"
  e2e_expect_eq "player 2's cells along row 2" $((p1_dies < p2_dies ? end : 78 - c)) "$left"
  stray=$(e2e_diff "$base" "$shot" 0 0 480 300 |
    e2e_outside "12 6 $((6 * c - 12)) 6" "$((6 * c - 6)) 6 6 $((6 * down + 6))" \
      "$((468 - 6 * left)) 6 $((6 * left)) 6" "0 136 480 25" | e2e_summarise_pixels)
  [[ -z $stray ]] || e2e_fail "turn down: painted outside the two trails and the result band: $stray"
  e2e_expect_result_text "$shot" "turn down"
fi

# --- A reversal is refused --------------------------------------------------
# A (left) while heading right is used up and refused: the round goes as if
# no key had been pressed.
e2e_log "player 1 tries to reverse"
start_game F2
xdotool key a
e2e_wait_title "Zorbicle" 15 || e2e_die "the round with the refused reversal did not end"
e2e_check_no_turn_round "$base" reversal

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
e2e_log "four players turn"
xdotool key Num_Lock
if command -v xset >/dev/null; then
  xset q | grep -q 'Num Lock: *on' || e2e_fail "could not switch NUM LOCK on"
fi
start_game F4
sleep 0.25
keys=()
for row in "${cases[@]}"; do
  read -r _ key _ <<<"$row"
  keys+=("$key")
done
xdotool key --delay 0 "${keys[@]}"
e2e_wait_title "Zorbicle" 15 || e2e_die "the 4-player round did not end"
shot=$(e2e_shot four-players)
e2e_cells "$shot"
for row in "${cases[@]}"; do
  read -r p key x y dx dy <<<"$row"
  along=$(e2e_trail_run "$p" "$x" "$y" "$dx" 0 1)
  turned=$(e2e_trail_run "$p" $((x + dx * along)) "$y" 0 "$dy" $((along + 1)))
  # Nobody else comes near a head in the first ticks after its turn.
  if ((along < 1 || turned < 5)); then
    e2e_fail "player $p ($key): expected a run along row $y and then at least 5 cells" \
      "$( ((dy > 0)) && echo down || echo up); got $along along, then $turned"
  fi
done

e2e_finish
