#!/usr/bin/env bash
# The steering keys are places on the keyboard, whatever its layout prints on
# them, and the legend shows what is printed there. On a French keyboard
# player 1's keys read Z S Q D, and the key printed Z steers player 1 up; back
# on a US keyboard the legend reads W S A D again, pixel for pixel.
GAME=${1:?usage: $0 path/to/zorbicle}
HERE=$(dirname "${BASH_SOURCE[0]}")
source "$HERE/../../tools/harness/x_session.sh"
source "$HERE/../lib/game.sh"

h_skip_without setxkbmap
game_open "$GAME"
setxkbmap us || h_skip "setxkbmap cannot set a US layout here"

# Player 1's legend letters, Label19(0) to Label19(3), in window pixels:
# the side panel's inner area starts at (481, 1).
declare -A BOX=([W]="596 221 13 13" [S]="613 221 10 13" [A]="629 221 10 13" [D]="645 221 11 13")

us=$(xs_shot us)
setxkbmap fr || h_skip "setxkbmap cannot set a French layout here"
sleep 1  # the window hears of the new layout and draws its legend again
fr=$(xs_shot fr)
for key in W A; do
  # shellcheck disable=SC2086 # the box is "x y w h"
  changed=$(px_count_diff "$us" "$fr" ${BOX[$key]})
  ((changed > 0)) || h_fail "the legend's $key did not change on a French keyboard"
done
for key in S D; do
  # shellcheck disable=SC2086
  h_expect_eq "the legend's $key on a French keyboard" 0 "$(px_count_diff "$us" "$fr" ${BOX[$key]})"
done

h_log "the key printed Z, where W is on a US keyboard, steers player 1 up"
xs_press F2 "$PLAYING" || h_die "F2 started no game"
xs_hold z  # player 1 leaves the arena upwards from row 2 at once
xs_expect_title "$IDLE" 2 || h_fail "the key printed Z did not steer player 1 off the arena"

setxkbmap us
sleep 1
back=$(xs_shot back)
for key in W S A D; do
  # shellcheck disable=SC2086
  h_expect_eq "the legend's $key back on a US keyboard" 0 "$(px_count_diff "$us" "$back" ${BOX[$key]})"
done

h_expect_game_running "at the end of the test"
h_finish
