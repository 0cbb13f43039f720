#!/usr/bin/env bash
# The hidden message's box, opened and dismissed with RETURN again and again
# as a curious player would: the game outlives every box and still plays.
# A box torn down while the window system still has something on its way to
# it must not take the game with it.
#
#   message_box.sh path/to/zorbicle [TIMES=30]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

GAME=${1:?usage: $0 path/to/zorbicle [TIMES]}
TIMES=${2:-30}
rb_skip_without Xvfb openbox xdotool wmctrl xwininfo xprop

rb_start_x
rb_start_wm
rb_start_game game "$GAME"
rb_find_window 20 || rb_die "no visible window titled 'Zorbicle' within 20 s"
rb_activate "$WIN"
rb_logo_gesture

# An error about a box already gone may surface only at the game's next
# exchange with the X server, so the game is looked at after every step.
expect_running() {
  rb_game_running && return 0
  wait "$RB_GAME_PID"
  rb_fail "the game ended (status $?) $1"
  rb_show_game_stderr
  rb_finish
}

for ((n = 1; n <= TIMES; n++)); do
  box=$(rb_open_message_box)
  expect_running "while box $n of $TIMES was opening, $((n - 1)) dismissed before"
  [[ -n $box ]] || rb_die "box $n: Q, Z and X showed no message box"
  rb_dismiss_box "$box" || break
  sleep 0.3
  expect_running "after box $n of $TIMES was dismissed"
done
rb_log "$TIMES boxes opened and dismissed"

rb_activate "$WIN"
rb_press F2 "$PLAYING"
rb_close_and_expect_exit "after $TIMES boxes" 1
rb_finish
