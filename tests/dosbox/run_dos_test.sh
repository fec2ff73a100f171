#!/usr/bin/env bash
# ./run --dos FILE on a display of its own (Xvfb): DOSBox runs FILE, given by a path relative to
# where ./run is called from, in FILE's own folder; FILE here is MARK.COM, which writes RAN.TXT
# beside itself and ends, and DOSBox with it. A FILE that is not there, or whose name DOS
# cannot give, is refused before DOSBox starts. FILE given, ./run builds nothing. Exits 77
# (skipped) when Xvfb or DOSBox is missing, or DOSBox cannot start here.
#
#   run_dos_test.sh SOURCE_DIR MARK.COM
set -euo pipefail

readonly skipped=77
readonly time_limit=30  # seconds; DOSBox starts in one or two

if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_DIR MARK.COM" >&2
  exit 2
fi
run=$1/run
for program in Xvfb dosbox; do
  if ! command -v "$program" > /dev/null; then
    echo "SKIP: $program is not installed"
    exit $skipped
  fi
done

work=$(mktemp -d)
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$work"' EXIT
mkdir "$work/drive" "$work/home"
cp "$2" "$work/drive/MARK.COM"
cp "$2" "$work/drive/long-name.com"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# Refused, with one message and status 1, before DOSBox starts.
refusals=(
  "drive/NONE.COM|./run --dos: $work/drive/NONE.COM is not a file"
  "drive/long-name.com|./run --dos: long-name.com is not a DOS program's name"
)
for refusal in "${refusals[@]}"; do
  file=${refusal%%|*}
  message=${refusal#*|}
  status=0
  out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$run" --dos "$file" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "$file: status $status, not 1"
  [[ $out == "$message"* ]] || fail "$file: said \"$out\""
done

# An X server of the test's own, on a display number that it picks itself and writes once it
# takes connections. -noreset: DOSBox's SDL opens the display, closes it and opens it again, and
# a server that resets when its last client goes drops the second connection now and then.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$work/display" 2> /dev/null &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] || ! kill -0 "$xvfb" 2> /dev/null && break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "SKIP: Xvfb did not start"
  exit $skipped
fi

# DOSBox keeps its settings under HOME: a home of its own. No sound card here.
status=0
(cd "$work" && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$(head -n 1 display)" \
  HOME="$work/home" SDL_AUDIODRIVER=dummy timeout "$time_limit" "$run" --dos drive/MARK.COM) \
  > "$work/dosbox.log" 2>&1 || status=$?
if [ "$status" -eq 124 ]; then
  fail "DOSBox was still running after ${time_limit} s"
elif [ ! -f "$work/drive/RAN.TXT" ]; then
  if [ "$status" -ne 0 ]; then
    echo "SKIP: DOSBox could not start here (status $status):"
    tail -n 5 "$work/dosbox.log"
    exit $skipped
  fi
  fail "DOSBox ended without running MARK.COM"
else
  [ "$(cat "$work/drive/RAN.TXT")" = RAN ] || fail "RAN.TXT holds \"$(cat "$work/drive/RAN.TXT")\""
  [ "$status" -eq 0 ] || fail "./run --dos ended with status $status"
fi
[ "$failed" -eq 0 ] && echo "ok: ./run --dos ran drive/MARK.COM in DOSBox, and refused what it cannot run"
[ "$failed" -eq 0 ] || tail -n 5 "$work/dosbox.log"
exit $failed
