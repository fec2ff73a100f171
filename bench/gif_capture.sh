#!/usr/bin/env bash
# The animated GIF of the intro's 1,176 passes (one round of the scroller): how long
# intro-run takes to write it and how large it is, at scale 1 and 2.
#
#   bench/gif_capture.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tool_answers.sh
answer_build_script bench/gif_capture.sh \
  "The time intro-run takes to write the GIF of one round of the scroller (1,176 passes),
and its size, at scale 1 and 2." "$@"
build_dir=${1:-${BUILD_DIR:-build}}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for scale in 1 2; do
  gif="$out/intro-x$scale.gif"
  start=$(date +%s.%N)
  "$build_dir/apps/intro-run" --gif "$gif" --scale "$scale" >/dev/null
  end=$(date +%s.%N)
  awk -v scale="$scale" -v start="$start" -v end="$end" -v bytes="$(stat -c %s "$gif")" \
    'BEGIN { printf "GIF of passes 1..1176 at scale %d: %.2f s to write, %d bytes (%.2f MB)\n",
             scale, end - start, bytes, bytes / 1e6 }'
done
