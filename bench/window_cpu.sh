#!/usr/bin/env bash
# CPU use of the intro's window over ten seconds of running under Xvfb (no GPU), beside
# DOSBox running INTRO.COM as ./run --dos starts it (scripts/intro.dosbox.conf) for the same
# ten seconds, where the build has INTRO.COM.
#
#   bench/window_cpu.sh [BUILD_DIR]      (default: build)
#
# Needs Xvfb and xvfb-run (scripts/setup.sh installs them). Prints one line a program:
# the share of one core it used, from its user and system time in /proc.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath "${1:-${BUILD_DIR:-build}}")
seconds=10

if [ -z "${INSIDE_XVFB:-}" ]; then
  # -noreset: the server must not restart between the two programs, or DOSBox finds no display.
  exec env INSIDE_XVFB=1 xvfb-run -a -s "-noreset -screen 0 1024x768x24" "$0" "$build_dir"
fi

# CPU time of a process and all it has waited for, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Runs "$@" in the background, waits a second for it to settle, then measures it.
measure() {
  local name=$1; shift
  local log
  log=$(mktemp)
  "$@" >"$log" 2>&1 &
  local pid=$!
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name: ended before it could be measured:"
    tail -5 "$log"
    rm -f "$log"
    return
  fi
  rm -f "$log"
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v name="$name" -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    'BEGIN { printf "%-32s %5.1f %% of one core over %d s\n", name, 100 * ticks / hz / s, s }'
}

measure "intro (SDL window, 640 x 480)" "$build_dir/apps/intro/intro"
intro_com=$(sed -n 's/^INTRO_COM:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
if [ -f "${intro_com:-$build_dir/INTRO.COM}" ]; then
  intro_com=$(realpath "${intro_com:-$build_dir/INTRO.COM}")
  measure "DOSBox running INTRO.COM" dosbox -conf scripts/intro.dosbox.conf \
    -c "mount c \"$(dirname "$intro_com")\"" -c "c:" -c "$(basename "$intro_com")" -c "exit"
else
  echo "DOSBox running INTRO.COM        (not measured: this build has no INTRO.COM)"
fi
