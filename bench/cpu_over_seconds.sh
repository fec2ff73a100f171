# What the CPU benchmarks share, sourced by bench/window_cpu.sh and bench/door_cpu.sh: their
# start, a process's CPU time over $seconds, and its share of one core.

# Sets build_dir (the first argument, else $BUILD_DIR, else build), seconds (each turn's) and
# rounds (ROUNDS, else 2), and runs the calling script again under Xvfb unless it runs there.
start_cpu_benchmark() {
  build_dir=$(realpath "${1:-${BUILD_DIR:-build}}")
  seconds=10
  rounds=${ROUNDS:-2}
  if [ -z "${INSIDE_XVFB:-}" ]; then
    # -noreset: the server must not restart between the programs, or the next finds no display.
    exec env INSIDE_XVFB=1 xvfb-run -a -s "-noreset -screen 0 1024x768x24" "$0" "$build_dir"
  fi
}

# Nanoseconds that the threads of a process have spent on a CPU.
cpu_ns() {
  local total=0 ns _
  for stat in /proc/"$1"/task/*/schedstat; do
    read -r ns _ <"$stat" && total=$((total + ns))
  done
  echo "$total"
}

# Runs "$@" in the background, lets it settle for a second, and prints the nanoseconds of CPU
# it used over the next $seconds; prints nothing (and says why) if it ends before.
cpu_over_seconds() {
  local log
  log=$(mktemp)
  "$@" >"$log" 2>&1 &
  local pid=$!
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$(basename "$1"): ended before it could be measured:" >&2
    tail -5 "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
  local before after
  before=$(cpu_ns "$pid")
  sleep "$seconds"
  after=$(cpu_ns "$pid")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $((after - before))
}

# Share of one core, in per cent, of N nanoseconds over R rounds.
share() { awk -v ns="$1" -v r="$2" -v s="$seconds" 'BEGIN { printf "%.2f", ns / 1e7 / (r * s) }'; }
