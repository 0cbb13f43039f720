#!/usr/bin/env bash
# Closing the window, as its close box does, ends the game within a second
# and with status 0, whatever it is doing: idle, playing, paused, or with the
# hidden message's box open over it.
#
#   close.sh path/to/zorbicle
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

GAME=${1:?usage: $0 path/to/zorbicle}
rb_skip_without Xvfb openbox xdotool wmctrl xwininfo xprop

rb_start_x
rb_start_wm

# Each state in a game of its own: get there, then close.
to_idle() { :; }
to_playing() { rb_press F2 "$PLAYING"; }
to_paused() { rb_press F2 "$PLAYING" && rb_press p "$PAUSED"; }
to_message_box() {
  local box
  rb_logo_gesture
  box=$(rb_open_message_box) || { rb_fail "the hidden message's box did not open"; return 1; }
  rb_log "message box $box open"
}

for state in idle playing paused message_box; do
  rb_start_game "game-$state" "$GAME"
  rb_find_window 20 || rb_die "$state: no visible window titled 'Zorbicle' within 20 s"
  rb_activate "$WIN"
  if ! "to_$state" || ! rb_game_running; then
    rb_fail "$state: could not get there, the close not tried"
    rb_show_game_stderr
    rb_stop_pid "$RB_GAME_PID"
    continue
  fi
  rb_close_and_expect_exit "$state" 1
  # Nothing of the game may stay on the screen, the box included.
  [[ -z $(rb_message_boxes) ]] || rb_fail "$state: the message box outlived the game"
done

rb_finish
