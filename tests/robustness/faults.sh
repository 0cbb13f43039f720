#!/usr/bin/env bash
# Faults of the machine around the game: no display, no sound, no fonts, a
# window manager that never gives the window the focus, no window manager at
# all. Each ends in one clear line on standard error or in a game that goes
# on without the missing part; never in a crash.
#
#   faults.sh path/to/zorbicle
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

GAME=${1:?usage: $0 path/to/zorbicle}
rb_skip_without Xvfb openbox xdotool wmctrl xwininfo xprop import od awk

rb_start_x
rb_start_wm

# A session's runtime folder, private and empty: no Wayland compositor in it.
RUNTIME_DIR=$RB_TMP/runtime
mkdir -m 700 "$RUNTIME_DIR"

# expect_one_line WHAT FILE PATTERN: FILE holds exactly one line, matching PATTERN.
expect_one_line() {
  local what=$1 file=$2 pattern=$3 lines
  lines=$(wc -l <"$file")
  if ((lines != 1)); then
    rb_fail "$what: expected one line on stderr, got $lines:"
    sed 's/^/    /' "$file" >&2
  elif ! grep -Eq "$pattern" "$file"; then
    rb_fail "$what: stderr '$(cat "$file")' does not match /$pattern/"
  fi
}

# start_and_find WHAT LOG [VAR=VALUE...]: the game with these variables set,
# up to its visible window.
start_and_find() {
  local what=$1 log=$2
  shift 2
  rb_start_game "$log" env "$@" "$GAME"
  rb_find_window 20 && return 0
  rb_fail "$what: no visible window titled 'Zorbicle' within 20 s"
  rb_stop_pid "$RB_GAME_PID"
  sed 's/^/    /' "$RB_TMP/$log.err" >&2
  return 1
}

# --- No display --------------------------------------------------------------
# SDL would fall back to an invisible window; the game must say why it cannot
# start instead. With and without a login session's runtime folder (a console
# or ssh login has one; cron and su do not).
no_display_cases=(
  "login session|XDG_RUNTIME_DIR=$RUNTIME_DIR"
  "no session|-u XDG_RUNTIME_DIR"
)
for row in "${no_display_cases[@]}"; do
  what="no display, ${row%%|*}"
  rb_log "$what"
  # shellcheck disable=SC2086  # the second field is a list of env arguments
  timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY ${row#*|} "$GAME" \
    >"$RB_TMP/nodisplay.out" 2>"$RB_TMP/nodisplay.err"
  status=$?
  if ((status == 124)); then
    rb_fail "$what: still running after 30 s"
    continue
  fi
  rb_expect_clean_status "$what" "$status" 1
  expect_one_line "$what" "$RB_TMP/nodisplay.err" '^zorbicle: .*display'
  [[ -s $RB_TMP/nodisplay.out ]] && rb_fail "$what: wrote to stdout: $(head -n 3 "$RB_TMP/nodisplay.out")"
done

# --- No sound ----------------------------------------------------------------
# The logo gesture beeps. Where no audio device opens the beep is silent and
# nothing else changes: the window looks the same, the tick goes on, rounds
# still play, and the gesture still arms the hidden message.
audio_cases=(
  "SDL_AUDIODRIVER=none"
  "SDL_AUDIODRIVER=no-such-driver"
)
if [[ ! -e /dev/snd ]]; then
  # No sound card: ALSA asked for by name, and SDL's own choice, which must
  # pass over the missing card without a word on stderr.
  audio_cases+=("SDL_AUDIODRIVER=alsa" "-u SDL_AUDIODRIVER")
fi
for audio in "${audio_cases[@]}"; do
  what="no sound ($audio)"
  rb_log "$what"
  # shellcheck disable=SC2086  # a list of env arguments
  start_and_find "$what" audio $audio || continue
  rb_activate "$WIN"
  before=$(rb_rows 0 350 | md5sum)
  rb_logo_gesture
  sleep 0.5
  if ! rb_game_running; then
    rb_fail "$what: the game ended at the logo gesture"
    rb_show_game_stderr
    continue
  fi
  after=$(rb_rows 0 350 | md5sum)
  [[ $before == "$after" ]] || rb_fail "$what: the logo gesture changed the window above the credits"
  [[ $(rb_title) == Zorbicle ]] || rb_fail "$what: caption '$(rb_title)' after the logo gesture"
  credits=$(rb_rows 351 19 | md5sum)
  sleep 0.3
  [[ $credits != "$(rb_rows 351 19 | md5sum)" ]] || rb_fail "$what: the credits stopped after the logo gesture"
  rb_activate "$WIN"
  rb_press F2 "$PLAYING" && rb_press F12 Zorbicle
  # The box is left open: dismissing it is message_box.sh's business.
  rb_open_message_box >/dev/null || rb_fail "$what: Q, Z and X after the logo gesture showed no message box"
  rb_close_and_expect_exit "$what" 1
  if [[ $audio == "-u SDL_AUDIODRIVER" && -s $RB_TMP/audio.err ]]; then
    rb_fail "$what: the silent beep wrote to stderr:"
    sed 's/^/    /' "$RB_TMP/audio.err" >&2
  fi
done

# --- No fonts ----------------------------------------------------------------
# fontconfig with a configuration that names no font folders knows of no font
# at all. The game either finds a font by itself or says it cannot.
fonts_conf=$RB_TMP/fonts.conf
printf '<?xml version="1.0"?>\n<fontconfig>\n</fontconfig>\n' >"$fonts_conf"
what="no fonts"
rb_log "$what"
rb_start_game fonts env FONTCONFIG_FILE="$fonts_conf" "$GAME"
if rb_find_window 20; then
  rb_log "$what: the game started with a font of its own choosing"
  rb_activate "$WIN"
  # "F2 - New 2-Player Game", white on the side panel.
  ink=$(rb_white_pixels 489 5 170 14)
  ((ink >= 20)) || rb_fail "$what: the side panel's first line shows $ink white pixels, expected text"
  rb_press F2 "$PLAYING" && rb_press F12 Zorbicle
  # The message box finds its font the same way.
  rb_logo_gesture
  rb_open_message_box >/dev/null || rb_fail "$what: no message box after the logo gesture and Q, Z, X"
  rb_close_and_expect_exit "$what" 1
elif rb_wait_exit 10; then
  rb_log "$what: the game ended, status $RB_STATUS"
  rb_expect_clean_status "$what" "$RB_STATUS" 1
  expect_one_line "$what" "$RB_TMP/fonts.err" '^zorbicle: .*font'
else
  rb_fail "$what: neither a window nor an exit within 30 s"
fi

# --- A window manager that never gives the window the focus --------------------
# The window is never activated; keys go to whatever has the focus. The game
# starts, stays idle, and closes as usual.
rb_stop_wm
cat >"$RB_TMP/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus>
    <focusNew>no</focusNew>
    <followMouse>no</followMouse>
  </focus>
</openbox_config>
EOF
rb_start_wm "$RB_TMP/rc.xml"
what="no focus"
rb_log "$what"
xdotool mousemove 0 0
if start_and_find "$what" nofocus; then
  sleep 0.5
  focus=$(xdotool getwindowfocus 2>/dev/null)
  [[ $focus != "$WIN" ]] || rb_fail "$what: the window manager gave the game the focus after all"
  rb_hold F2
  sleep 0.5
  rb_game_running || rb_fail "$what: the game ended without its window being closed"
  [[ $(rb_title) == Zorbicle ]] || rb_fail "$what: caption '$(rb_title)', expected it to stay idle"
  rb_close_and_expect_exit "$what" 1
fi

# --- No window manager at all ------------------------------------------------
# No frame, no close box: the game still opens its window, stays idle, and
# ends cleanly when the session ends it (SIGTERM).
rb_stop_wm
what="no window manager"
rb_log "$what"
if start_and_find "$what" nowm; then
  sleep 1
  rb_game_running || rb_fail "$what: the game ended by itself"
  [[ $(rb_title) == Zorbicle ]] || rb_fail "$what: caption '$(rb_title)', expected it to stay idle"
  kill -TERM "$RB_GAME_PID"
  if rb_wait_exit 1; then
    rb_log "$what: ended $RB_TOOK ms after SIGTERM, status $RB_STATUS"
    rb_expect_clean_status "$what" "$RB_STATUS" 0
  else
    rb_fail "$what: still running 1 s after SIGTERM"
  fi
fi

rb_finish
