#!/usr/bin/env bash
# The programmer's hidden message: Q, Z and X held together show it in a
# message box, but only once a right-click with Shift and Ctrl on the logo
# has armed it, and only while no round is running.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PAUSED="Zorbicle - Paused - Press [SPACE] to continue..."
LOGO="100 320"  # window pixels inside the logo (1..256 x 301..347)

e2e_start

# wait_for_box SECONDS: prints the box's window id once it shows.
wait_for_box() {
  local deadline line
  deadline=$(($(e2e_now_ms) + $(e2e_ms "$1")))
  while (($(e2e_now_ms) < deadline)); do
    line=$(e2e_message_boxes | head -n 1)
    if [[ -n $line ]]; then
      awk '{ print $1 }' <<<"$line"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

dismiss_box() {
  e2e_activate "$1"
  xdotool key Return
  local n
  for ((n = 0; n < 100; n++)); do
    [[ -z $(e2e_message_boxes) ]] && return 0
    sleep 0.05
  done
  e2e_fail "the message box did not close on Return"
}

# expect_no_box WHAT KEY...: holding the keys shows no message box.
expect_no_box() {
  local what=$1 box
  shift
  xdotool keydown "$@"
  box=$(wait_for_box 0.5)
  xdotool keyup "$@"
  [[ -z $box ]] && box=$(wait_for_box 0.2)
  if [[ -n $box ]]; then
    e2e_fail "$what: the hidden message showed"
    dismiss_box "$box"
  fi
}

# click MODIFIERS BUTTON X Y: a mouse press in the game's window with the
# modifier keys held ("-" for none).
click() {
  local modifiers=$1 button=$2 x=$3 y=$4
  xdotool mousemove --window "$WIN" "$x" "$y"
  [[ $modifiers == - ]] || xdotool keydown ${modifiers//+/ }
  xdotool click "$button"
  [[ $modifiers == - ]] || xdotool keyup ${modifiers//+/ }
}

e2e_log "chord before the logo gesture"
expect_no_box "chord before any gesture" q z x

# Presses that must not arm the message: wrong button, wrong modifiers, or
# outside the logo image (the arena; the logo panel right of the image).
#   modifiers   button  x    y
not_arming=(
  "shift+ctrl 1 $LOGO"
  "ctrl       3 $LOGO"
  "shift      3 $LOGO"
  "-          3 $LOGO"
  "shift+ctrl 3 240 150"
  "shift+ctrl 3 300 320"
)
for row in "${not_arming[@]}"; do
  read -r modifiers button x y <<<"$row"
  e2e_log "not arming: $modifiers button $button at ($x,$y)"
  click "$modifiers" "$button" "$x" "$y"
  e2e_activate "$WIN"
  expect_no_box "after $modifiers button $button at ($x,$y)" q z x
done

e2e_log "arming: shift+ctrl right-click on the logo"
click shift+ctrl 3 $LOGO
e2e_activate "$WIN"
expect_no_box "two keys of the chord (Q and Z)" q z

e2e_log "chord while idle"
xdotool keydown q z x
box=$(wait_for_box 5)
# Let go while the box is up, or it comes back at the next tick.
xdotool keyup q z x
if [[ -z $box ]]; then
  e2e_fail "after the logo gesture, Q+Z+X while idle showed no window titled 'Message from the programmer...'"
else
  dismiss_box "$box"
  sleep 1
  e2e_expect_game_running "after the message box was dismissed with Return"
  e2e_activate "$WIN"
  e2e_expect_game_running "after the game window was activated again"
  e2e_expect_eq "caption after the message box" "Zorbicle" "$(e2e_title)"
  [[ -z $(wait_for_box 0.5) ]] || e2e_fail "the message box came back after the chord was let go"
  # The tick goes on: the credits line moves.
  before=$(e2e_shot after-box-1)
  sleep 0.3
  after=$(e2e_shot after-box-2)
  moving=$(e2e_count_diff "$before" "$after" 1 351 660 19)
  ((moving > 0)) || e2e_fail "the credits stopped moving after the message box was dismissed"
fi

# A new round, started paused (F2 with P held) so that no head moves while
# the test waits: the chord shows nothing while paused, nor while playing.
e2e_log "chord while paused"
xdotool keydown p F2
e2e_wait_title "$PAUSED" 5 || e2e_die "F2 with P held did not start a paused round"
xdotool keyup F2 p
expect_no_box "chord while paused" q z x

# The chord held from before SPACE until after P: a few ticks of play.
e2e_log "chord while playing"
before=$(e2e_shot before-play)
xdotool keydown q z x
sleep 0.1
e2e_press space "Zorbicle - Playing"
# A box up would hold the tick, and P would not pause.
e2e_press p "$PAUSED"
box=$(wait_for_box 0.3)
xdotool keyup q z x
if [[ -n $box ]]; then
  e2e_fail "chord while playing: the hidden message showed"
  dismiss_box "$box"
fi
played=$(e2e_count_diff "$before" "$(e2e_shot after-play)" 0 0 480 300)
((played > 0)) || e2e_fail "chord while playing: SPACE did not resume the round, no head moved"
[[ $(e2e_title) == "$PAUSED" ]] || e2e_die "the round is not paused after the chord while playing"
e2e_press space "Zorbicle - Playing" || e2e_die "SPACE did not resume the round"
e2e_press F12 "Zorbicle" || e2e_die "F12 did not stop the round"

e2e_finish
