#!/usr/bin/env bash
# intro-door in Debian's xterm under Xvfb, as a caller's terminal would show it: pictures of
# the door in its palette tier (xterm honours OSC 4) and in the cells tier that xterm gets by
# itself (it does not answer CTerm's question), a second picture a moment later to show that
# the bars move, and one after a key has ended it, with the terminal put back.
#
#   scripts/door_in_xterm.sh OUT_DIR [BUILD_DIR]
#
# Writes OUT_DIR/door-xterm.png, door-xterm-later.png, door-xterm-cells.png and
# door-xterm-ended.png. Needs xterm, Xvfb, xdotool and xwd.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tool_answers.sh
answer_options scripts/door_in_xterm.sh "usage: scripts/door_in_xterm.sh OUT_DIR [BUILD_DIR]
intro-door in xterm under Xvfb: pictures of it running, and after a key ended it." "$@"
[ $# -ge 1 ] && [ $# -le 2 ] || usage_error scripts/door_in_xterm.sh "takes OUT_DIR and a build folder at most"
out=$(realpath "$1")
door=$(realpath "${2:-${BUILD_DIR:-build}}")/apps/intro-door
mkdir -p "$out"

source scripts/xvfb_display.sh
start_xvfb

# Runs the door with "$@" in an xterm titled $title; the shell after it says how it ended.
start_xterm() {
  title=$1
  shift
  xterm -T "$title" -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 12 -bg black -fg grey80 \
    -e sh -c "$door --utf8 $*; echo \"intro-door ended with status \$?\"; sleep 60" &
  xterm_pid=$!
  sleep 3
}
shot() { xwd -silent -name "$1" | scripts/xwd_to_png.py "$2"; }

start_xterm door-palette --palette on --message "'Call THE VAULT BBS - telnet vault.example.org - 24 hours, 7 days, 3 nodes'"
shot door-palette "$out/door-xterm.png"
sleep 0.4
shot door-palette "$out/door-xterm-later.png"
xdotool search --name door-palette windowfocus --sync
xdotool key q
sleep 1
shot door-palette "$out/door-xterm-ended.png"
kill "$xterm_pid"

start_xterm door-cells
shot door-cells "$out/door-xterm-cells.png"
kill "$xterm_pid"

if cmp -s "$out/door-xterm.png" "$out/door-xterm-later.png"; then
  echo "the bars did not move" >&2
  exit 1
fi
echo "wrote $out/door-xterm.png, door-xterm-later.png, door-xterm-cells.png and door-xterm-ended.png"
