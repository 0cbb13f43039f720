#!/usr/bin/env bash
# The game's sounds in the real window, read back from SDL's disk audio
# driver (it keeps every sample played, 16-bit mono at 44100 Hz): a round
# played with --sound hums for its length and ends on a louder crash; with M
# pressed first the same; with the sounds left off, nothing plays at all (the
# audio device does not even open). Where no audio device opens, the round
# plays as ever, silent, and nothing is said about it. F1's help over a round
# played again (R after the round) holds it still and quiet until a key takes
# the help down.
#
# Usage: sound.sh path/to/zorbicle
GAME=${1:?usage: $0 path/to/zorbicle}
HERE=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../tools/harness/x_session.sh
source "$HERE/../../tools/harness/x_session.sh"
# shellcheck source=../lib/game.sh
source "$HERE/../lib/game.sh"

h_skip_without Xvfb openbox xdotool od awk

xs_start 1280x800
xs_start_wm

# loudness FILE: the samples above a hundredth of full scale, and the peak.
loudness() {
  [[ -s $1 ]] || {
    echo 0 0
    return
  }
  od -An -v -td2 -w2 "$1" | awk '
    { v = $1 < 0 ? -$1 : $1; if (v > 327) n++; if (v > p) p = v } END { print n + 0, p + 0 }'
}

# play NAME DRIVER KEYS-FIRST OPTION...: a two-player round without turns
# (about two seconds) on that audio driver, the keys pressed before it; the
# samples written go to $H_TMP/NAME.raw.
play() {
  local name=$1 driver=$2 first=$3
  shift 3
  local out=$H_TMP/$name.raw
  # Each game with a settings file of its own: M in one is kept for the next.
  export XDG_CONFIG_HOME=$H_TMP/config-$name
  xs_launch "$name" env SDL_AUDIODRIVER="$driver" SDL_DISKAUDIOFILE="$out" "$GAME" "$@"
  [[ $first == - ]] || xs_hold "$first"
  xs_press F2 "$PLAYING" || h_die "$name: F2 did not start a round"
  xs_wait_title "$IDLE" 5 || h_die "$name: the round did not end"
  # The crash and the result sound out after the round's end.
  sleep 1
  h_expect_game_running "$name: after the round"
  xs_close_game
  # The disk driver announces itself on stderr; the game says nothing.
  h_expect_eq "$name: lines on stderr but the disk driver's" 0 \
    "$(grep -vc -e 'SDL disk i/o audio driver' -e 'Writing to file \[' "$GAME_LOG.err")"
  read -r loud peak < <(loudness "$out")
  h_log "$name: $loud samples above 1/100 of full scale, peak $peak"
}

# name          audio driver  key first  option    sound
cases=(
  "with_option  disk          -          --sound   on"
  "with_m       disk          m          -         on"
  "off          disk          -          -         off"
  "no_device    none_at_all   -          --sound   off"
)
for row in "${cases[@]}"; do
  read -r name driver first option sound <<<"$row"
  if [[ $option == - ]]; then
    play "$name" "$driver" "$first"
  else
    play "$name" "$driver" "$first" "$option"
  fi
  if [[ $sound == on ]]; then
    # The hum alone is a tenth of full scale; a crash reaches past it.
    ((loud >= 44100)) || h_fail "$name: under a second of sound in a two-second round ($loud samples)"
    ((peak >= 5000)) || h_fail "$name: nothing louder than the hum (peak $peak)"
    ((peak <= 20000)) || h_fail "$name: too loud (peak $peak)"
  else
    h_expect_eq "$name: samples not silent" "0 0" "$loud $peak"
  fi
done

# part FILE FROM TO: the loudness of the samples written between two sizes
# of the file.
part() {
  tail -c +$(($2 + 1)) "$1" | head -c $(($3 - $2)) >"$H_TMP/part.raw"
  loudness "$H_TMP/part.raw"
}
size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }

REPLAYING="Zorbicle - Replay - Press [R] to stop"
out=$H_TMP/help.raw
export XDG_CONFIG_HOME=$H_TMP/config-help
xs_launch help env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" "$GAME" --sound
xs_press F2 "$PLAYING" || h_die "help: F2 did not start a round"
xs_wait_title "$IDLE" 5 || h_die "help: the round did not end"
sleep 1
xs_press r "$REPLAYING" || h_die "help: R did not play the round again"
replay_from=$(size_of "$out")
sleep 0.4
replay_to=$(size_of "$out")
xs_hold F1
# What the mixer had queued before the help came up plays out first.
sleep 0.3
help_from=$(size_of "$out")
sleep 1
help_to=$(size_of "$out")
h_expect_eq "help: the caption under the help" "$REPLAYING" "$(xs_title)"
# R takes the help down and does nothing else: the round plays on.
xs_hold r
sleep 0.3
h_expect_eq "help: the caption once the help is down" "$REPLAYING" "$(xs_title)"
after_from=$(size_of "$out")
sleep 0.4
after_to=$(size_of "$out")
xs_close_game
read -r loud _ < <(part "$out" "$replay_from" "$replay_to")
((loud > 0)) || h_fail "help: the round played again was silent before the help"
h_expect_eq "help: samples not silent under the help" "0 0" \
  "$(part "$out" "$help_from" "$help_to")"
# 16-bit samples at 44100 Hz: half a second is 44100 bytes.
((help_to - help_from >= 44100)) || h_fail "help: the audio stopped under the help"
read -r loud _ < <(part "$out" "$after_from" "$after_to")
((loud > 0)) || h_fail "help: the round played again was silent after the help"

h_finish
