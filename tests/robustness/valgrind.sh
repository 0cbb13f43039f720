#!/usr/bin/env bash
# The real window under memcheck: start, a 2-player round to its end, a
# second round paused and resumed, then the window closed as its close box
# does. No invalid read, write or jump on uninitialised memory, and nothing
# definitely lost, except what valgrind.supp lists as the system libraries'
# own.
#
#   valgrind.sh GAME SANITIZED SOURCE_DIR PLAIN_DIR CMAKE CXX
#
# memcheck cannot run a sanitizer build: when SANITIZED is ON, GAME is not
# used and a plain RelWithDebInfo build of the game is made (or brought up to
# date) in PLAIN_DIR with CMAKE and the compiler CXX, and run instead.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [[ $# -ne 6 ]]; then
  echo "usage: $0 GAME SANITIZED SOURCE_DIR PLAIN_DIR CMAKE CXX" >&2
  exit 2
fi
GAME=$1 SANITIZED=$2 SOURCE_DIR=$3 PLAIN_DIR=$4 CMAKE=$5 CXX=$6
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rb_skip_without valgrind Xvfb openbox xdotool wmctrl xprop

case ${SANITIZED^^} in
  ON | TRUE | YES | 1)
    rb_skip_without ninja
    rb_log "sanitizer build: building a plain one in $PLAIN_DIR"
    if [[ ! -f $PLAIN_DIR/CMakeCache.txt ]]; then
      "$CMAKE" -S "$SOURCE_DIR" -B "$PLAIN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER="$CXX" -DZORBICLE_SANITIZE=OFF -DBUILD_TESTING=OFF -DZORBICLE_BENCH=OFF \
        >"$RB_TMP/configure.log" 2>&1 ||
        rb_die "configuring the plain build failed: $(tail -n 20 "$RB_TMP/configure.log")"
    fi
    "$CMAKE" --build "$PLAIN_DIR" --target zorbicle >"$RB_TMP/build.log" 2>&1 ||
      rb_die "building the plain game failed: $(tail -n 30 "$RB_TMP/build.log")"
    GAME=$PLAIN_DIR/app/zorbicle
    ;;
esac
[[ -x $GAME ]] || rb_die "not an executable: $GAME"

rb_start_x
rb_start_wm

# Errors count only outside the suppressions; leaks only when definitely
# lost, each one an error. A child forked by a library (D-Bus starting its
# bus) would report the parent's heap as its own: not followed.
rb_start_game game valgrind --tool=memcheck --error-exitcode=99 \
  --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --child-silent-after-fork=yes --num-callers=40 --gen-suppressions=all \
  --suppressions="$HERE/valgrind.supp" --log-file="$RB_TMP/memcheck.log" "$GAME"

# memcheck runs the game several times slower: longer waits, longer holds.
RB_HOLD=0.25
rb_find_window 90 || rb_die "no visible window titled 'Zorbicle' within 90 s under valgrind"
rb_activate "$WIN"

rb_log "round 1: F2, no turns, to its end"
rb_press F2 "$PLAYING" || rb_die "F2 did not start a game"
rb_wait_title Zorbicle 30 || rb_die "the round did not end within 30 s"

rb_log "round 2: SPACE, paused with P, resumed with SPACE"
rb_press space "$PLAYING" || rb_die "SPACE did not start the next round"
rb_press p "$PAUSED" || rb_die "P did not pause the round"
rb_press space "$PLAYING" || rb_die "SPACE did not resume the round"
sleep 0.5

rb_log "closing the window"
wmctrl -i -c "$WIN" || rb_fail "wmctrl could not close window $WIN"
# The leak check runs after the game has ended: allow it time.
rb_wait_exit 120 || rb_die "the game was still running 120 s after its window was closed"
rb_log "memcheck's verdict: status $RB_STATUS ($RB_TOOK ms after the close)"
grep -E 'ERROR SUMMARY|definitely lost:' "$RB_TMP/memcheck.log" | sed 's/^==[0-9]*== */    /'

if ((RB_STATUS == 99)); then
  rb_fail "memcheck found errors outside valgrind.supp; its report:"
  # The report without valgrind's banner, suppression stubs included.
  sed -n '/^==[0-9]*== Command:/,$p' "$RB_TMP/memcheck.log" | sed 1,2d | head -n 400 >&2
else
  rb_expect_clean_status "under valgrind" "$RB_STATUS" 0 || rb_show_game_stderr
fi

rb_finish
