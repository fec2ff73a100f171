#!/usr/bin/env bash
# intro-door's CPU against the window's (the intro in an SDL window under Xvfb), taking turns in
# the same run, and how long the door takes from its start to its first frame: with a terminal
# that answers its questions at once (SyncTERM's answers: the palette tier) and with one that
# never answers (the cells tier, after the answers' time is up). The door runs on a
# pseudo-terminal whose reader takes everything (bench/door_caller.py).
#
#   bench/door_cpu.sh [BUILD_DIR]      (default: build)
#
# ROUNDS (default 2) turns of ten seconds each. Needs Xvfb and xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tool_answers.sh
answer_build_script bench/door_cpu.sh \
  "intro-door's CPU against the intro's window, and the door's start to its first frame;
ROUNDS (default 2) turns of ten seconds each." "$@"
# start_cpu_benchmark, cpu_over_seconds and share.
source bench/cpu_over_seconds.sh
start_cpu_benchmark "$@"

window_total=0 palette_total=0 cells_total=0
for ((round = 1; round <= rounds; ++round)); do
  window=$(cpu_over_seconds "$build_dir/apps/intro/intro")
  read -r palette_first palette < <(bench/door_caller.py "$build_dir/apps/intro-door" "$seconds" answer)
  read -r cells_first cells < <(bench/door_caller.py "$build_dir/apps/intro-door" "$seconds" silent)
  echo "round $round: intro (window) $(share "$window" 1) %, intro-door palette tier" \
    "$(share "$palette" 1) %, cells tier $(share "$cells" 1) %"
  window_total=$((window_total + window))
  palette_total=$((palette_total + palette))
  cells_total=$((cells_total + cells))
done
echo
printf "%-44s %6s %% of one core\n" "intro (SDL window, 640 x 480)" "$(share "$window_total" "$rounds")"
printf "%-44s %6s %% of one core\n" "intro-door, palette tier (SyncTERM's answers)" \
  "$(share "$palette_total" "$rounds")"
printf "%-44s %6s %% of one core\n" "intro-door, cells tier (no answers)" "$(share "$cells_total" "$rounds")"
awk -v w="$window_total" -v p="$palette_total" -v c="$cells_total" 'BEGIN {
  printf "ratio door / window: palette tier %.2f, cells tier %.2f (goal: at most 1)\n", p / w, c / w
}'
echo "start to first frame: ${palette_first} s with answers, ${cells_first} s without (the last round)"
