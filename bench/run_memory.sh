#!/usr/bin/env bash
# intro-run's peak memory (resident set, by /usr/bin/time) over a short and a ten times longer
# run, with each kind of output that streams as the run goes: it should not grow with the
# number of passes. Outputs go to /dev/null, so that no disk fills.
#
#   bench/run_memory.sh [BUILD_DIR] [PASSES]      (default: build 20000)
set -euo pipefail
case "${1:-}" in
  --help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  --version) echo "run_memory.sh $(sed -n 's/^project(.* VERSION \([0-9.]*\).*/\1/p' \
                 "$(dirname "$0")/../CMakeLists.txt")"; exit 0 ;;
  -*) echo "run_memory.sh: unknown option $1" >&2
      echo "Try 'bench/run_memory.sh --help' for more information." >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
build_dir=${1:-${BUILD_DIR:-build}}
passes=${2:-20000}
intro_run="$build_dir/apps/intro-run"
[[ -x $intro_run ]] || { echo "run_memory.sh: no $intro_run; build first" >&2; exit 1; }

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
