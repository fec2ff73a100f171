#!/usr/bin/env bash
# CPU use of the intro's window under Xvfb (no GPU), against the floor: bare_window
# (bench/bare_window.cpp), a plain SDL2 window making the same kind of picture changes at the
# same 70 frames a second. An absolute figure does not carry from machine to machine, and other
# programs on the machine change it from minute to minute: what counts is the ratio within one
# run. Beside them, DOSBox running INTRO.COM as ./run --dos starts it
# (scripts/intro.dosbox.conf).
#
#   bench/window_cpu.sh [BUILD_DIR]      (default: build)
#
# The floor and the intro take turns, ROUNDS times (default 2), ten seconds each, so that a
# change in the machine's load falls on both. Prints each program's share of one core (its
# threads' time on a CPU, from /proc/PID/task/*/schedstat, to the nanosecond), then the ratios
# to the floor.
#
# Needs Xvfb and xvfb-run (scripts/setup.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tool_answers.sh
answer_build_script bench/window_cpu.sh \
  "CPU use of the intro's window under Xvfb against a bare SDL2 window doing the same
drawing, and DOSBox running INTRO.COM; ROUNDS (default 2) turns of ten seconds each." "$@"
# start_cpu_benchmark, cpu_over_seconds and share.
source bench/cpu_over_seconds.sh
start_cpu_benchmark "$@"

bare_ns=0
intro_ns=0
for ((round = 1; round <= rounds; ++round)); do
  bare=$(cpu_over_seconds "$build_dir/bench/bare_window")
  intro=$(cpu_over_seconds "$build_dir/apps/intro/intro")
  echo "round $round: bare_window $(share "$bare" 1) %, intro $(share "$intro" 1) %"
  bare_ns=$((bare_ns + bare))
  intro_ns=$((intro_ns + intro))
done

dosbox_ns=
intro_com=$(realpath "$build_dir/INTRO.COM")
if command -v dosbox >/dev/null; then
  dosbox_ns=$(cpu_over_seconds dosbox -conf scripts/intro.dosbox.conf \
    -c "mount c \"$(dirname "$intro_com")\"" -c "c:" -c "$(basename "$intro_com")" -c "exit") ||
    dosbox_ns=
fi

echo
printf "%-46s %6s %% of one core\n" "bare_window (the floor: SDL2, 640 x 480, 176 rows)" \
  "$(share "$bare_ns" "$rounds")"
printf "%-46s %6s %% of one core\n" "intro (SDL window, 640 x 480)" \
  "$(share "$intro_ns" "$rounds")"
if [ -n "$dosbox_ns" ]; then
  printf "%-46s %6s %% of one core\n" "DOSBox running INTRO.COM" "$(share "$dosbox_ns" 1)"
else
  echo "DOSBox running INTRO.COM: not measured (DOSBox is missing or did not start)"
fi
awk -v b="$bare_ns" -v i="$intro_ns" -v d="${dosbox_ns:-0}" -v r="$rounds" 'BEGIN {
  printf "ratio intro / bare_window:  %.2f (goal: at most 1.30)\n", i / b
  if (d > 0) printf "ratio DOSBox / bare_window: %.1f\n", d * r / b
}'
