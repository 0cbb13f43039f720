#!/usr/bin/env bash
# Started without any display server, the game says so in one line on
# stderr and exits with status 1 instead of running unseen.
GAME=${1:?usage: $0 path/to/zorbicle}
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/harness/common.sh"

# An empty runtime directory, so that no default Wayland socket is found
# either; SDL_VIDEODRIVER unset, so that SDL picks a driver itself.
mkdir -m 700 "$H_TMP/runtime"
cd "$H_TMP" || exit 1
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$H_TMP/runtime" \
  "$GAME" >"$H_TMP/game.out" 2>"$H_TMP/game.err"
status=$?

((status == 124)) && h_fail "the game was still running after 20 s without a display"
((status == 1)) || h_fail "exit status: expected 1, got $status"
lines=$(wc -l <"$H_TMP/game.err")
((lines == 1)) || h_fail "stderr: expected exactly one line, got $lines: $(head -c 500 "$H_TMP/game.err")"
[[ -s $H_TMP/game.out ]] && h_fail "stdout: expected nothing, got: $(head -c 200 "$H_TMP/game.out")"
compgen -G "$H_TMP/core*" >/dev/null && h_fail "a core file was left behind"

h_log "the game's one line: $(cat "$H_TMP/game.err")"
h_finish
