#!/usr/bin/env bash
# INTRO.COM under the X86 runner against the native build, as whole processes: intro-run
# --com INTRO.COM and intro-run, each for the joint cycle of 29,400 passes, in turn (X86 run,
# native run, X86 run, ...) PAIRS times (default 11), after one pair not counted. Each pair's
# ratio of CPU time (user + system) is taken, so that a change in the machine's load falls on
# both; prints the median, least and greatest ratio, and each build's median seconds.
#
#   bench/x86_vs_native.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tool_answers.sh
answer_build_script bench/x86_vs_native.sh \
  "CPU time of intro-run --com INTRO.COM against intro-run for the same 29,400 passes, run in
turn PAIRS times (default 11): the median ratio of the pairs." "$@"
build_dir=$(realpath "${1:-${BUILD_DIR:-build}}")
pairs=${PAIRS:-11}
passes=29400
intro_run=$build_dir/apps/intro-run
intro_com=$build_dir/INTRO.COM

# CPU seconds (user + system) of one run of intro-run with the given options.
# (bash's own `time`, to the millisecond: a native run takes about a tenth of a second).
cpu_seconds() {
  local TIMEFORMAT='%3U %3S' times
  times=$({ time "$intro_run" --frames "$passes" "$@" >/dev/null; } 2>&1)
  awk '{ printf "%.3f\n", $1 + $2 }' <<<"$times"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

cpu_seconds --com "$intro_com" >/dev/null
cpu_seconds >/dev/null
ratios=() x86=() native=()
for ((i = 0; i < pairs; ++i)); do
  a=$(cpu_seconds --com "$intro_com")
  b=$(cpu_seconds)
  x86+=("$a") native+=("$b")
  ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f\n", a / b }')")
done
printf 'X86 runner  %s s (median CPU of %d runs of %d passes)\n' \
  "$(printf '%s\n' "${x86[@]}" | median)" "$pairs" "$passes"
printf 'native      %s s\n' "$(printf '%s\n' "${native[@]}" | median)"
printf 'ratio       %s (median of pairs; least %s, greatest %s)\n' \
  "$(printf '%s\n' "${ratios[@]}" | median)" \
  "$(printf '%s\n' "${ratios[@]}" | sort -g | head -1)" \
  "$(printf '%s\n' "${ratios[@]}" | sort -g | tail -1)"
