#!/usr/bin/env bash
# A long run of each build: one million passes of the native build and 100,000 of INTRO.COM
# under the X86 runner. The bars repeat every 200 passes and the scroller every 1,176, so
# frame memory and the DAC after pass 29,400 x k must equal those after pass 29,400.
#
#   bench/soak.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tool_answers.sh
answer_build_script bench/soak.sh \
  "A long run of each build (a million passes of the native build, 100,000 of INTRO.COM):
frame memory and the DAC must repeat every 29,400 passes." "$@"
build_dir=${1:-${BUILD_DIR:-build}}
intro_run=$build_dir/apps/intro-run
intro_com=$build_dir/INTRO.COM
readonly period=29400
for needed in "$intro_run" "$intro_com"; do
  [ -f "$needed" ] || { echo "bench/soak.sh: $build_dir is not a build folder: $needed is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# soak NAME PASSES [intro-run options...]
soak() {
  local name=$1 passes=$2
  shift 2
  local dumps=() k
  for ((k = 1; period * k <= passes; ++k)); do dumps+=(--dump "$((period * k)):$work/$name.$k"); done
  local start end
  start=$(date +%s.%N)
  "$intro_run" --frames "$passes" "${dumps[@]}" "$@" >"$work/$name.json" || { echo "$name: intro-run failed" >&2; return 1; }
  end=$(date +%s.%N)
  local differing=0
  for ((k = 2; period * k <= passes; ++k)); do
    cmp -s "$work/$name.1" "$work/$name.$k" || { echo "$name: pass $((period * k)) differs from pass $period"; differing=$((differing + 1)); }
  done
  awk -v name="$name" -v passes="$passes" -v dumps="$((k - 1))" -v bad="$differing" -v start="$start" -v end="$end" \
    'BEGIN { s = end - start; printf "%-9s %8d passes in %6.1f s (%6.0f a second): %d dumps, %d differ from the first\n", name, passes, s, passes / s, dumps, bad }'
  return "$differing"
}

status=0
soak native 1000000 || status=1
soak INTRO.COM 100000 --com "$intro_com" || status=1
exit $status
