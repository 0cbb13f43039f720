#!/usr/bin/env bash
# Started without any display server, the game says so in one line on
# stderr and exits with status 1 instead of running unseen.
set -u
game=${1:?usage: $0 path/to/zorbicle}
dir=$(mktemp -d "${TMPDIR:-/tmp}/zorbicle-no_display.XXXXXX")
trap 'rm -rf "$dir"' EXIT

# An empty runtime directory, so that no default Wayland socket is found
# either; SDL_VIDEODRIVER unset, so that SDL picks a driver itself.
mkdir -m 700 "$dir/runtime"
cd "$dir" || exit 1
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$dir/runtime" \
  "$game" >"$dir/out" 2>"$dir/err"
status=$?

failures=0
fail() {
  echo "[no_display] FAIL: $*" >&2
  failures=$((failures + 1))
}
((status == 124)) && fail "the game was still running after 20 s without a display"
((status == 1)) || fail "exit status: expected 1, got $status"
lines=$(wc -l <"$dir/err")
((lines == 1)) || fail "stderr: expected exactly one line, got $lines: $(head -c 500 "$dir/err")"
[[ -s $dir/out ]] && fail "stdout: expected nothing, got: $(head -c 200 "$dir/out")"
compgen -G "$dir/core*" >/dev/null && fail "a core file was left behind"

if ((failures)); then
  exit 1
fi
echo "[no_display] all checks passed: $(cat "$dir/err")"
