#!/usr/bin/env bash
# Pausing a round with P and by losing the focus to another window; only
# SPACE resumes. A paused round neither moves nor loses a move: after the
# pauses the no-turn round ends exactly as an uninterrupted one.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PAUSED="Zorbicle - Paused - Press [SPACE] to continue..."

e2e_start
base=$(e2e_shot base)

# Another client to take the focus away, opened before the round starts.
e2e_skip_without xmessage
e2e_spawn xmessage xmessage -geometry +10+10 "another window"
other=$(timeout 20 xdotool search --sync --onlyvisible --classname xmessage 2>/dev/null | head -n 1)
[[ -n $other ]] || e2e_die "the xmessage window did not appear"
e2e_activate "$WIN"
e2e_expect_eq "caption while idle, after another window opened" "Zorbicle" "$(e2e_title)"

# expect_still ARENA WHAT: the arena looks as in the screenshot ARENA for
# half a second.
expect_still() {
  local first=$1 second
  sleep 0.5
  second=$(e2e_shot "$2")
  e2e_expect_eq "$2: arena pixels changed in 0.5 s" 0 "$(e2e_count_diff "$first" "$second" 0 0 480 300)"
}

# F2 with P held starts the round paused, before its first move, so that
# the round's 39 ticks are not used up while the test waits.
e2e_log "F2 with P held"
xdotool keydown p F2
e2e_wait_title "$PAUSED" 5 || e2e_die "F2 with P held did not start a paused round"
xdotool keyup F2 p
start=$(e2e_shot paused-at-start)
e2e_expect_eq "arena pixels painted before the first move" 0 "$(e2e_count_diff "$base" "$start" 0 0 480 300)"

# --- P pauses; letting go of it does not resume --------------------------
e2e_log "pause with P"
e2e_press space "Zorbicle - Playing" || e2e_die "SPACE did not resume the round"
e2e_press p "$PAUSED" || e2e_die "P did not pause the round"
e2e_title_stays "$PAUSED" 0.5
paused=$(e2e_shot paused-by-p)
moved=$(e2e_count_diff "$start" "$paused" 0 0 480 300)
((moved > 0)) || e2e_fail "SPACE did not resume: no move before P"
expect_still "$paused" paused-by-p-later

# --- Losing the focus pauses; getting it back does not resume -------------
# SPACE stays held until the other window takes the focus.
e2e_log "pause by focus loss"
xdotool keydown space
e2e_wait_title "Zorbicle - Playing" 5 || e2e_die "SPACE did not resume the round"
e2e_activate "$other"
xdotool keyup space
e2e_wait_title "$PAUSED" 5 || e2e_die "the round went on with another window in front"
e2e_activate "$WIN"
e2e_title_stays "$PAUSED" 0.5
refocused=$(e2e_shot refocused)
moved=$(e2e_count_diff "$paused" "$refocused" 0 0 480 300)
((moved > 0)) || e2e_fail "SPACE did not resume: no move before the focus went to another window"
expect_still "$refocused" refocused-later

# --- SPACE resumes; the round ends as if never paused ---------------------
e2e_log "resume"
e2e_press space "Zorbicle - Playing" || e2e_die "SPACE did not resume the round"
e2e_wait_title "Zorbicle" 15 || e2e_die "the resumed round did not end"
e2e_check_no_turn_round "$base" resumed-end

e2e_finish
