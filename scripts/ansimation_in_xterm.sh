#!/usr/bin/env bash
# A display file played in Debian's xterm under Xvfb as a board sends it: its bytes up to the
# SAUCE record, CP437 turned into UTF-8 (xterm has no CP437), at 38,400 bps as the file's own
# speed sequence asks of SyncTERM; then a picture of the screen it ends on, and with MIDWAY.png
# one of it halfway through.
#
#   scripts/ansimation_in_xterm.sh FILE PICTURE.png [MIDWAY.png]
#
# Needs xterm, Xvfb, xwd (x11-apps), python3 and the DejaVu fonts (fonts-dejavu-core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/tool_answers.sh
answer_options scripts/ansimation_in_xterm.sh "usage: scripts/ansimation_in_xterm.sh FILE PICTURE.png [MIDWAY.png]
A display file played in xterm under Xvfb at 38,400 bps, and a picture of its last screen." "$@"
[ $# -eq 2 ] || [ $# -eq 3 ] || usage_error scripts/ansimation_in_xterm.sh "takes FILE, PICTURE.png and MIDWAY.png at most"
file=$(realpath "$1")
picture=$(realpath -m "$2")
midway=${3:+$(realpath -m "$3")}
work=$(mktemp -d)
source scripts/xvfb_display.sh
start_xvfb 'rm -rf "$work"'

# The bytes before the 1Ah that opens the SAUCE record, in UTF-8.
python3 - "$file" "$work/shown" <<'PYTHON'
import sys
data = open(sys.argv[1], 'rb').read()
end = data.find(b'\x1a')
open(sys.argv[2], 'wb').write((data if end < 0 else data[:end]).decode('cp437').encode('utf-8'))
PYTHON
# 3,840 bytes a second, in tenths of a second.
cat > "$work/play.py" <<'PYTHON'
import sys, time
data = open(sys.argv[1], 'rb').read()
for at in range(0, len(data), 384):
    sys.stdout.buffer.write(data[at:at + 384])
    sys.stdout.flush()
    time.sleep(0.1)
    if at < len(data) // 2 <= at + 384:
        open(sys.argv[2] + '.half', 'w').write('half')
open(sys.argv[2], 'w').write('played')
PYTHON
xterm -T ansimation -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 12 -bg black -fg grey66 \
  -xrm 'XTerm*cursorColor: black' -u8 \
  -e sh -c "python3 $work/play.py $work/shown $work/played; sleep 60" &
xterm_pid=$!
shot() { xwd -silent -name ansimation | scripts/xwd_to_png.py "$1"; }
if [ -n "$midway" ]; then
  for _ in $(seq 600); do [ -e "$work/played.half" ] && break; sleep 0.05; done
  shot "$midway"
fi
for _ in $(seq 600); do [ -e "$work/played" ] && break; sleep 0.1; done
[ -e "$work/played" ] || { echo "the file did not play to its end" >&2; exit 1; }
sleep 0.5
shot "$picture"
kill "$xterm_pid"
echo "wrote $picture${midway:+ and $midway}"
