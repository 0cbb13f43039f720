#!/usr/bin/env bash
# Closing the window, as its close box does, ends the game within a second
# and with status 0, whatever it is doing: idle, playing, paused, or with the
# hidden message's box open over it.
#
#   close.sh path/to/zorbicle
GAME=${1:?usage: $0 path/to/zorbicle}
HERE=$(dirname "${BASH_SOURCE[0]}")
source "$HERE/../../tools/harness/x_session.sh"
source "$HERE/../lib/game.sh"

h_skip_without Xvfb openbox xdotool wmctrl xwininfo xprop

xs_start 1280x800
game_without_leak_check
xs_start_wm

# Each state in a game of its own: get there, then close.
to_idle() { :; }
to_playing() { xs_press F2 "$PLAYING"; }
to_paused() { xs_press F2 "$PLAYING" && xs_press p "$PAUSED"; }
to_message_box() {
  local box
  game_logo_gesture
  box=$(game_open_message_box) || { h_fail "the hidden message's box did not open"; return 1; }
  h_log "message box $box open"
}

for state in idle playing paused message_box; do
  h_run_game "game-$state" "$GAME"
  xs_find_window 20 || h_die "$state: no visible window titled 'Zorbicle' within 20 s"
  xs_activate "$WIN"
  if ! "to_$state" || ! h_game_running; then
    h_fail "$state: could not get there, the close not tried"
    h_show_game_stderr
    h_stop "$GAME_PID"
    continue
  fi
  xs_close_and_expect_exit "$state" 1
  # Nothing of the game may stay on the screen, the box included.
  [[ -z $(game_message_boxes) ]] || h_fail "$state: the message box outlived the game"
done

h_finish
