#!/usr/bin/env bash
# intro-run's peak memory (resident set, by /usr/bin/time) over a short and a ten times longer
# run, with each kind of output that streams as the run goes: it should not grow with the
# number of passes. Outputs go to /dev/null, so that no disk fills.
#
#   bench/run_memory.sh [BUILD_DIR]      (default: build; PASSES=N for other than 20,000)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tool_answers.sh
answer_build_script bench/run_memory.sh \
  "intro-run's peak memory with --trace and with --gif over a run and one ten times longer,
native and INTRO.COM: it must not grow with the number of passes (PASSES, default 20,000)." "$@"
build_dir=${1:-${BUILD_DIR:-build}}
passes=${PASSES:-20000}
intro_run="$build_dir/apps/intro-run"
[[ -x $intro_run ]] || { echo "bench/run_memory.sh: no $intro_run; build first" >&2; exit 1; }

peak_kb() {  # peak resident KB of one run
  /usr/bin/time -f %M "$intro_run" "$@" 2>&1 >/dev/null | tail -1
}
for build in native com; do
  com=()
  [[ $build == com ]] && com=(--com "$build_dir/INTRO.COM")
  for output in "--trace /dev/null" "--gif /dev/null --to PASSES"; do
    short=${output//PASSES/$((passes / 10))}
    long=${output//PASSES/$passes}
    # shellcheck disable=SC2086
    a=$(peak_kb "${com[@]}" --frames $((passes / 10)) $short)
    # shellcheck disable=SC2086
    b=$(peak_kb "${com[@]}" --frames "$passes" $long)
    awk -v build="$build" -v output="${output%% *}" -v a="$a" -v b="$b" -v n="$passes" \
      'BEGIN { printf "%-6s %-7s %7d passes: %7d KB, %8d passes: %7d KB (%.2f times)\n",
               build, output, n / 10, a, n, b, b / a }'
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
