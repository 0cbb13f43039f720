# Sourced by footprint.sh and tick_period.sh: a private X display (Xvfb on the
# first free display number, found with -displayfd) with openbox managing it,
# and the clean-up that stops every process the script started.
#
#   start_x_session           exports DISPLAY; needs $work, a scratch folder
#   remember_pid PID          stop PID on exit as well
#   stop_pid PID              stop PID now (SIGTERM, then SIGKILL) and forget it
#   stop_started              SIGTERM, then SIGKILL, to every remembered PID

started_pids=()

remember_pid() { started_pids+=("$1"); }

# SDL turns SIGTERM into a quit request, so a program under test closes as it
# would on its window's close button; SIGKILL only if it has not after 2 s.
stop_pid() {
  local pid=$1 kept=() p
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  for p in "${started_pids[@]}"; do [[ $p == "$pid" ]] || kept+=("$p"); done
  started_pids=("${kept[@]}")
}

stop_started() {
  local i
  # Newest first: the programs under test, then openbox, then the server.
  for ((i = ${#started_pids[@]} - 1; i >= 0; i--)); do stop_pid "${started_pids[i]}"; done
  started_pids=()
}

start_x_session() {
  local fifo="$work/displayfd" number=""
  : >"$fifo"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset 9>"$fifo" >"$work/xvfb.log" 2>&1 &
  remember_pid $!
  for _ in $(seq 500); do
    number=$(head -n1 "$fifo" 2>/dev/null | tr -dc 0-9)
    [[ -n $number ]] && break
    sleep 0.01
  done
  if [[ -z $number ]]; then
    echo "Xvfb did not start; see $work/xvfb.log" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  remember_pid $!
  # openbox is ready once it has claimed the root window.
  for _ in $(seq 500); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.01
  done
  echo "openbox did not start; see $work/openbox.log" >&2
  return 1
}

# Prints the median of the numbers on standard input.
median() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "n/a"; exit }
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.6g\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
