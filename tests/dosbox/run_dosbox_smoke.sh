#!/usr/bin/env bash
# The DOSBox smoke test of INTRO.COM: in DOSBox 0.74 (machine=vgaonly, no window), a key is
# typed ahead with PUTKEY.COM and INTRO.COM is run, once per key below; each run must end with
# exit code 0. Exits 77 (skipped) when DOSBox is missing or cannot start here.
#
#   run_dosbox_smoke.sh INTRO.COM PUTKEY.COM INTROKEY.BAT
set -euo pipefail

readonly skipped=77
readonly time_limit=25  # seconds; a run takes a few

# Key (PUTKEY's hex: scan code, character) and its name in RESULTS.TXT.
keys=(
  "3920 SPACE"  # a printable key
  "2E03 CTRLC"  # Ctrl-C is a key like any other to the intro (Ctrl-Break is not)
  "3B00 F1"     # an extended key: character 0, the scan code left pending
)

if [ $# -ne 3 ]; then
  echo "usage: $0 INTRO.COM PUTKEY.COM INTROKEY.BAT" >&2
  exit 2
fi
for file in "$@"; do
  if [ ! -f "$file" ]; then
    echo "missing $file" >&2
    exit 1
  fi
done
if ! command -v dosbox > /dev/null; then
  echo "SKIP: dosbox is not installed"
  exit $skipped
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
drive="$work/drive"
mkdir "$drive"
cp "$1" "$drive/INTRO.COM"
cp "$2" "$drive/PUTKEY.COM"
cp "$3" "$drive/INTROKEY.BAT"

{
  cat << CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=vgaonly
[cpu]
core=normal
cycles=auto
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "$drive"
c:
echo started > STARTED.TXT
CONF
  for key in "${keys[@]}"; do echo "call INTROKEY.BAT $key"; done
  echo "exit"
} > "$work/dosbox.conf"

# DOSBox keeps its own settings under HOME: give it a home of its own.
status=0
HOME="$work" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout "$time_limit" dosbox -conf "$work/dosbox.conf" > "$work/dosbox.log" 2>&1 || status=$?

if [ ! -f "$drive/STARTED.TXT" ]; then
  echo "SKIP: DOSBox could not start here (status $status):"
  tail -n 5 "$work/dosbox.log"
  exit $skipped
fi
if [ "$status" -eq 124 ]; then
  echo "FAIL: DOSBox was still running after ${time_limit} s; results so far:"
  cat "$drive/RESULTS.TXT" 2> /dev/null || true
  exit 1
fi

failed=0
for key in "${keys[@]}"; do
  name=${key#* }
  line=$(tr -d '\r' < "$drive/RESULTS.TXT" 2> /dev/null | grep "^$name " || true)
  code=$(echo "$line" | awk '{print $2}')
  if [ "$code" = "0" ]; then
    echo "ok: $name typed ahead, INTRO.COM exit code 0"
  else
    echo "FAIL: $name typed ahead: ${code:-no result}, expected exit code 0"
    failed=1
  fi
done
exit $failed
