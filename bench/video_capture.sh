#!/usr/bin/env bash
# intro-run --video of the intro's 1,176 passes (one round of the scroller, 16.779 s at the
# CRT's 70.086 Hz) in each container, beside the `ffmpeg` command that makes the same video
# from the same pictures (intro-run's --png pictures, read raw): the time each takes (the
# median of ROUNDS runs, in turn), intro-run's as a ratio to the command's and to the video's
# own length (under 1: faster than real time), their peak memory and sizes; and whether every
# frame of intro-run's lossless .mkv decodes to exactly its picture. The ratio to the command
# is the median of the ratios of the runs in turn.
#
#   bench/video_capture.sh [BUILD_DIR]      (default: build; ROUNDS=N for other than 3)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tool_answers.sh
answer_build_script bench/video_capture.sh \
  "The time intro-run takes to write the video of one round of the scroller in each
container (MP4, WebM, Matroska), beside the ffmpeg command that encodes the same pictures
the same way (ROUNDS runs each, default 3), against the video's own length; peak memory,
sizes, and whether every frame of the lossless .mkv is exact." "$@"
build_dir=${1:-${BUILD_DIR:-build}}
rounds=${ROUNDS:-3}
intro_run="$build_dir/apps/intro-run"
[[ -x $intro_run ]] || { echo "bench/video_capture.sh: no $intro_run; build first" >&2; exit 1; }
for tool in ffmpeg /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench/video_capture.sh: needs $tool" >&2; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The pictures of passes 1..1176, raw: 0RGB words as intro-run's own, bytes B G R 0.
mkdir "$out/png"
pngs=()
for pass in $(seq 1176); do pngs+=(--png "$pass:$out/png/$pass.png"); done
"$intro_run" "${pngs[@]}" >/dev/null
ffmpeg -v error -i "$out/png/%d.png" -f rawvideo -pix_fmt bgr0 "$out/pictures.raw"
rm -r "$out/png"
raw=(-f rawvideo -pix_fmt bgr0 -video_size 320x200 -framerate 125875/1796 -i "$out/pictures.raw")

# The command, as intro-run encodes each container (capture/ffmpeg_video_encoder.cpp).
bt709=(-colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv)
to_yuv=(-vf "scale=1600:1200:flags=neighbor:out_color_matrix=bt709:out_range=tv,format=yuv420p")
declare -A encode=(
  [mp4]="libx264 -preset superfast -threads 6 -x264-params lookahead-threads=4
    -movflags +faststart"
  [webm]="libvpx-vp9 -deadline realtime -cpu-used 8 -row-mt 1 -tile-columns 2 -crf 32 -b:v 0
    -lag-in-frames 0 -threads 8"
)

# Seconds and peak KB of one run, appended to FILE.
timed() {
  local file=$1
  shift
  /usr/bin/time -o "$file" -a -f "%e %M" "$@" >/dev/null 2>"$out/stderr" ||
    { cat "$out/stderr" >&2; exit 1; }
}

median() {  # of the first column (n = 1), or the second, of FILE
  sort -n -k"$1" "$2" | awk -v n="$1" '{ v[NR] = $n } END { print v[int((NR + 1) / 2)] }'
}

seconds=$(awk 'BEGIN { printf "%.3f", 1176 * 1796 / 125875 }')
echo "one round: 1176 pictures, ${seconds} s of video; the median of $rounds runs of each, in turn"
for container in mp4 webm mkv; do
  ours="$out/intro-run.$container" theirs="$out/ffmpeg.$container"
  : >"$out/ours" && : >"$out/theirs"
  if [[ $container == mkv ]]; then
    args=(-c:v ffv1 -level 3 -slices 4 -aspect 4:3)
  else
    # shellcheck disable=SC2206
    args=("${to_yuv[@]}" -c:v ${encode[$container]} "${bt709[@]}")
  fi
  for _ in $(seq "$rounds"); do
    timed "$out/theirs" ffmpeg -v error -y "${raw[@]}" "${args[@]}" "$theirs"
    timed "$out/ours" "$intro_run" --video "$ours"
  done
  # The ratio pair by pair, so that it holds when the machine's load drifts.
  paste "$out/ours" "$out/theirs" | awk '{ print $1 / $3 }' >"$out/ratios"
  awk -v c="$container" -v seconds="$seconds" -v ratio="$(median 1 "$out/ratios")" \
      -v a="$(median 1 "$out/ours")" -v b="$(median 1 "$out/theirs")" \
      -v ma="$(median 2 "$out/ours")" -v mb="$(median 2 "$out/theirs")" \
      -v sa="$(stat -c %s "$ours")" -v sb="$(stat -c %s "$theirs")" \
    'BEGIN { printf "%-4s intro-run %6.2f s, ffmpeg %6.2f s: %.2f of the command, %.2f of real time;",
             c, a, b, ratio, a / seconds
             printf " peak %d MB / %d MB, %.1f MB / %.1f MB\n", ma / 1024, mb / 1024, sa / 1e6, sb / 1e6 }'
done

# Every frame of the .mkv decoded against the pictures themselves.
frames_md5() { ffmpeg -v error "$@" -map 0:v -pix_fmt rgb24 -f md5 -; }
if [[ $(frames_md5 -i "$out/intro-run.mkv") == "$(frames_md5 "${raw[@]}")" ]]; then
  echo "mkv: every frame decodes to exactly its picture"
else
  echo "mkv: the frames differ from the pictures"
  exit 1
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
