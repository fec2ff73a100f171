#!/usr/bin/env bash
# intro-run --video of the intro's 1,176 passes (one round of the scroller, 16.779 s at the
# CRT's 70.086 Hz) in each container: how long it takes to write, as a ratio to the video's
# own length (under 1: faster than real time), and how large it is.
#
#   bench/video_capture.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tool_answers.sh
answer_build_script bench/video_capture.sh \
  "The time intro-run takes to write the video of one round of the scroller in each
container (MP4, WebM, Matroska), against the video's own length, and its size." "$@"
build_dir=${1:-${BUILD_DIR:-build}}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# 1,176 frames of 1,796 / 125,875 s.
seconds=$(awk 'BEGIN { printf "%.3f", 1176 * 1796 / 125875 }')
for container in mp4 webm mkv; do
  video="$out/intro.$container"
  start=$(date +%s.%N)
  "$build_dir/apps/intro-run" --video "$video" >/dev/null
  end=$(date +%s.%N)
  awk -v container="$container" -v start="$start" -v end="$end" -v seconds="$seconds" \
      -v bytes="$(stat -c %s "$video")" \
    'BEGIN { printf "%-4s of passes 1..1176 (%.3f s): %.2f s to write, %.2f of real time, %d bytes (%.2f MB)\n",
             container, seconds, end - start, (end - start) / seconds, bytes, bytes / 1e6 }'
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
