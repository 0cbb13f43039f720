#!/usr/bin/env bash
# The hidden message's box, opened and dismissed with RETURN again and again
# as a curious player would: the game outlives every box and still plays.
# A box torn down while the window system still has something on its way to
# it must not take the game with it.
#
#   message_box.sh path/to/zorbicle [TIMES=30]
GAME=${1:?usage: $0 path/to/zorbicle [TIMES]}
HERE=$(dirname "${BASH_SOURCE[0]}")
source "$HERE/../../tools/harness/x_session.sh"
source "$HERE/../lib/game.sh"

TIMES=${2:-30}
h_skip_without Xvfb openbox xdotool wmctrl xwininfo xprop

xs_start 1280x800
game_without_leak_check
xs_start_wm
h_run_game game "$GAME"
xs_find_window 20 || h_die "no visible window titled 'Zorbicle' within 20 s"
xs_activate "$WIN"
game_logo_gesture

# An error about a box already gone may surface only at the game's next
# exchange with the X server, so the game is looked at after every step.
expect_running() {
  h_game_running && return 0
  wait "$GAME_PID"
  h_fail "the game ended (status $?) $1"
  h_show_game_stderr
  h_finish
}

for ((n = 1; n <= TIMES; n++)); do
  box=$(game_open_message_box)
  expect_running "while box $n of $TIMES was opening, $((n - 1)) dismissed before"
  [[ -n $box ]] || h_die "box $n: Q, Z and X showed no message box"
  game_dismiss_box "$box" || break
  sleep 0.3
  expect_running "after box $n of $TIMES was dismissed"
done
h_log "$TIMES boxes opened and dismissed"

xs_activate "$WIN"
xs_press F2 "$PLAYING"
xs_close_and_expect_exit "after $TIMES boxes" 1
h_finish
