#!/usr/bin/env bash
# Pausing a round with P and by losing the focus to another window; only
# SPACE resumes. A paused round neither moves nor loses a move: after the
# pauses the no-turn round ends exactly as an uninterrupted one.
GAME=${1:?usage: $0 path/to/zorbicle}
HERE=$(dirname "${BASH_SOURCE[0]}")
source "$HERE/../../tools/harness/x_session.sh"
source "$HERE/../lib/game.sh"


game_open "$GAME"
base=$(xs_shot base)

# Another client to take the focus away, opened before the round starts.
h_skip_without xmessage
h_spawn xmessage xmessage -geometry +10+10 "another window"
other=$(timeout 20 xdotool search --sync --onlyvisible --classname xmessage 2>/dev/null | head -n 1)
[[ -n $other ]] || h_die "the xmessage window did not appear"
xs_activate "$WIN"
h_expect_eq "caption while idle, after another window opened" "Zorbicle" "$(xs_title)"

# expect_still ARENA WHAT: the arena looks as in the screenshot ARENA for
# half a second.
expect_still() {
  local first=$1 second
  sleep 0.5
  second=$(xs_shot "$2")
  h_expect_eq "$2: arena pixels changed in 0.5 s" 0 "$(px_count_diff "$first" "$second" 0 0 480 300)"
}

# F2 with P held starts the round paused, before its first move, so that
# the round's 39 ticks are not used up while the test waits.
h_log "F2 with P held"
xdotool keydown p F2
xs_expect_title "$PAUSED" 5 || h_die "F2 with P held did not start a paused round"
xdotool keyup F2 p
start=$(xs_shot paused-at-start)
h_expect_eq "arena pixels painted before the first move" 0 "$(px_count_diff "$base" "$start" 0 0 480 300)"

# --- P pauses; letting go of it does not resume --------------------------
h_log "pause with P"
xs_press space "Zorbicle - Playing" || h_die "SPACE did not resume the round"
xs_press p "$PAUSED" || h_die "P did not pause the round"
xs_title_stays "$PAUSED" 0.5
paused=$(xs_shot paused-by-p)
moved=$(px_count_diff "$start" "$paused" 0 0 480 300)
((moved > 0)) || h_fail "SPACE did not resume: no move before P"
expect_still "$paused" paused-by-p-later

# --- Losing the focus pauses; getting it back does not resume -------------
# SPACE stays held until the other window takes the focus.
h_log "pause by focus loss"
xdotool keydown space
xs_expect_title "Zorbicle - Playing" 5 || h_die "SPACE did not resume the round"
xs_activate "$other"
xdotool keyup space
xs_expect_title "$PAUSED" 5 || h_die "the round went on with another window in front"
xs_activate "$WIN"
xs_title_stays "$PAUSED" 0.5
refocused=$(xs_shot refocused)
moved=$(px_count_diff "$paused" "$refocused" 0 0 480 300)
((moved > 0)) || h_fail "SPACE did not resume: no move before the focus went to another window"
expect_still "$refocused" refocused-later

# --- SPACE resumes; the round ends as if never paused ---------------------
h_log "resume"
xs_press space "Zorbicle - Playing" || h_die "SPACE did not resume the round"
xs_expect_title "Zorbicle" 15 || h_die "the resumed round did not end"
game_check_no_turn_round "$base" resumed-end

h_expect_game_running "at the end of the test"
h_finish
