#!/usr/bin/env bash
# The Debian package as `cmake --build BUILD --target package` makes it, made
# by CPack into a folder of its own: its name, its dependencies worked out
# from the executable's libraries, no lintian error, and, unpacked with
# dpkg-deb -x, a program that runs and the files a desktop and a software
# centre look for, valid. Under a private X server, the window's class is the
# one the desktop entry names, so docks group the window with its launcher.
#
# Usage: deb.sh BUILD_DIR CPACK VERSION APP_ID
set -u
BUILD=${1:?usage: $0 build-dir cpack version app-id}
CPACK=${2:?} VERSION=${3:?} APP_ID=${4:?}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/../lib/x_session.sh"

TMP=$(mktemp -d "${TMPDIR:-/tmp}/zorbicle-package.XXXXXX")
FAILURES=0
PIDS=()
log() { printf '[package] %s\n' "$*"; }
fail() {
  printf '[package] FAIL: %s\n' "$*" >&2
  FAILURES=$((FAILURES + 1))
}
die() {
  fail "$@"
  exit 1
}
expect_eq() { [[ "$2" == "$3" ]] || fail "$1: expected '$2', got '$3'"; }
cleanup() {
  local status=$?
  xs_stop_all PIDS
  if ((status == 0 && FAILURES == 0)) || ((status == 77)); then
    rm -rf "$TMP"
  else
    log "kept $TMP"
  fi
  ((status == 0 && FAILURES > 0)) && exit 1
  exit "$status"
}
xs_traps cleanup

xs_skip_without log dpkg dpkg-deb dpkg-shlibdeps file lintian appstreamcli desktop-file-validate \
  gzip "$CPACK"

# --- The package --------------------------------------------------------------
# Under a umask that lets the group write, as some desktops set it: the
# package's files and folders must come out rw-r--r-- and rwxr-xr-x all the same.
(umask 0002 && "$CPACK" --config "$BUILD/CPackConfig.cmake" -B "$TMP/out") >"$TMP/cpack.log" 2>&1 ||
  die "cpack failed: $(tail -n 20 "$TMP/cpack.log")"
DEB=$TMP/out/zorbicle_${VERSION}_$(dpkg --print-architecture).deb
[[ -f $DEB ]] || die "no $(basename "$DEB"); cpack made: $(cd "$TMP/out" && ls -- *.deb 2>&1)"

expect_eq "package name" zorbicle "$(dpkg-deb -f "$DEB" Package)"
expect_eq "package version" "$VERSION" "$(dpkg-deb -f "$DEB" Version)"
expect_eq "section" games "$(dpkg-deb -f "$DEB" Section)"
depends=$(dpkg-deb -f "$DEB" Depends)
log "Depends: $depends"
for package in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fonts-dejavu-core; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends names no $package: $depends"
done

# Errors and warnings fail the test; the rest is shown for the record.
lintian --pedantic --display-info --fail-on error,warning "$DEB" >"$TMP/lintian.log" 2>&1 ||
  fail "lintian: $(grep -E '^[EW]:' "$TMP/lintian.log" || cat "$TMP/lintian.log")"
grep -E '^[EWIP]:' "$TMP/lintian.log" | sed 's/^/[package] lintian: /'

# --- Unpacked: what is where --------------------------------------------------
ROOT=$TMP/root
dpkg-deb -x "$DEB" "$ROOT" || die "dpkg-deb -x failed"
expected=(
  usr/games/zorbicle
  usr/share/applications/zorbicle.desktop
  "usr/share/metainfo/$APP_ID.metainfo.xml"
  usr/share/man/man6/zorbicle.6.gz
  usr/share/doc/zorbicle/copyright
  usr/share/doc/zorbicle/changelog.gz
)
for size in 16 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/zorbicle.png"); done
for file in "${expected[@]}"; do
  [[ -f $ROOT/$file ]] || fail "not in the package: /$file"
done
unexpected=$(cd "$ROOT" && find . -type f -o -type l | sed 's|^\./||' | sort |
  grep -vxF -f <(printf '%s\n' "${expected[@]}"))
[[ -z $unexpected ]] || fail "in the package besides the game's files: $(tr '\n' ' ' <<<"$unexpected")"

# --- The program, from the unpacked tree ---------------------------------------
GAME=$ROOT/usr/games/zorbicle
run() {
  STATUS=0
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    timeout 20 "$GAME" "$@" >"$TMP/run.out" 2>"$TMP/run.err" || STATUS=$?
}
if [[ -x $GAME ]]; then
  run --version
  expect_eq "exit status of zorbicle --version" 0 "$STATUS"
  expect_eq "zorbicle --version" "zorbicle $VERSION" "$(cat "$TMP/run.out")"
  run --help
  expect_eq "exit status of zorbicle --help" 0 "$STATUS"
  grep -q '^Usage: zorbicle' "$TMP/run.out" || fail "zorbicle --help printed no usage"
  run --scale 9
  expect_eq "exit status of zorbicle --scale 9" 2 "$STATUS"
  expect_eq "lines on stderr for zorbicle --scale 9" 1 "$(wc -l <"$TMP/run.err")"
  [[ ! -s $TMP/run.out ]] || fail "zorbicle --scale 9 wrote to stdout: $(cat "$TMP/run.out")"
else
  fail "usr/games/zorbicle is not executable"
fi

# --- What desktops and software centres read -----------------------------------
desktop=$ROOT/usr/share/applications/zorbicle.desktop
metainfo=$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml
if [[ -f $desktop ]]; then
  desktop-file-validate "$desktop" >"$TMP/desktop.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$TMP/desktop.log")"
  # Every command the entry runs is the packaged program, on the PATH.
  while IFS= read -r exec; do
    command=${exec#Exec=}
    command=${command%% *}
    [[ -x $ROOT/usr/games/$command || -x $ROOT/usr/bin/$command ]] ||
      fail "the desktop entry runs '$command', which the package does not put on the PATH"
  done < <(grep '^Exec=' "$desktop")
  grep -qxF 'Exec=zorbicle --computer 2,3,4' "$desktop" ||
    fail "no action that plays against the computer"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [[ -f $ROOT/usr/share/icons/hicolor/256x256/apps/$icon.png ]] ||
    fail "no icon '$icon' in the hicolor theme"
fi
if [[ -f $metainfo ]]; then
  appstreamcli validate --no-net --strict "$metainfo" >"$TMP/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$TMP/appstream.log")"
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  [[ -f $ROOT/usr/share/applications/$launchable ]] ||
    fail "the metadata launches '$launchable', which the package does not have"
  expect_eq "the metadata's newest release" "$VERSION" \
    "$(grep -m 1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)"
  grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metadata names no MIT licence"
fi
man=$ROOT/usr/share/man/man6/zorbicle.6.gz
if [[ -f $man ]]; then
  read -r macro name section _ version_words < <(gzip -dc "$man" | grep -m 1 '^\.TH')
  expect_eq "the manual page's title line" ".TH ZORBICLE 6" "$macro ${name//\"/} ${section//\"/}"
  [[ $version_words == *"Zorbicle $VERSION"* ]] || fail "the manual page is not of version $VERSION: $version_words"
fi
changelog=$ROOT/usr/share/doc/zorbicle/changelog.gz
if [[ -f $changelog ]]; then
  expect_eq "the changelog's newest entry" "zorbicle ($VERSION)" \
    "$(gzip -dc "$changelog" | head -n 1 | cut -d' ' -f1-2)"
fi
copyright=$ROOT/usr/share/doc/zorbicle/copyright
if [[ -f $copyright ]]; then
  head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format"
fi

# --- The window's class, as docks see it ---------------------------------------
if [[ -x $GAME && -f $desktop ]] && command -v Xvfb >/dev/null && command -v xdotool >/dev/null &&
  command -v xprop >/dev/null; then
  xs_start_xvfb PIDS "$TMP/display" 800x600 "$TMP/xvfb.log" "$TMP/xvfb.log"
  xs_until 10 test -s "$TMP/display" || die "Xvfb did not start: $(cat "$TMP/xvfb.log")"
  xs_use_display "$TMP/display"
  xs_spawn PIDS "$TMP/game.log" "$TMP/game.log" "$GAME"
  window=$(xs_wait_window 20)
  if [[ -n $window ]]; then
    class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
    expect_eq "the window's class against the desktop entry's StartupWMClass" \
      "$(sed -n 's/^StartupWMClass=//p' "$desktop")" "$class"
  else
    fail "the unpacked game opened no window: $(head -c 500 "$TMP/game.log")"
  fi
else
  log "Xvfb, xdotool or xprop missing: the window's class is not checked"
fi

((FAILURES == 0)) && log "ok: $(basename "$DEB")"
