#!/usr/bin/env bash
# ./run --maker as a sysop meets it, with no display: it says where intro-maker is and serves
# the maker's page on 127.0.0.1, the port given by --port; the page it serves is the build's
# maker.html, and the intro-maker it names makes a board's ad. It runs on the test's own build
# (BUILD_DIR), built already, so it installs and builds nothing new; the server is stopped
# once checked.
#
#   run_maker_test.sh SOURCE_DIR BUILD_DIR MAKER_HTML
set -euo pipefail

readonly time_limit=240  # seconds for ./run to configure, find nothing to build, and serve

if [ $# -ne 3 ]; then
  echo "usage: $0 SOURCE_DIR BUILD_DIR MAKER_HTML" >&2
  exit 2
fi
source_dir=$1 build_dir=$2 maker_html=$3

work=$(mktemp -d)
run_group=""
# ./run and what it started (cmake, then the server it becomes) are one process group.
trap '[ -z "$run_group" ] || kill -- "-$run_group" 2> /dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  echo "./run --maker said:"
  cat "$work/out"
  exit 1
}

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER BUILD_DIR="$build_dir" \
  setsid "$source_dir/run" --maker --port 0 > "$work/out" 2>&1 < /dev/null &
run_group=$!
address=""
for _ in $(seq $((time_limit * 10))); do
  address=$(grep -o 'http://127\.0\.0\.1:[0-9]*/maker\.html' "$work/out" | head -n 1 || true)
  [ -z "$address" ] && kill -0 "$run_group" 2> /dev/null || break
  sleep 0.1
done
[ -n "$address" ] || fail "no address of the maker's page"

# The page served is the build's maker.html, byte for byte.
node -e 'fetch(process.argv[1]).then(async (answer) => {
  if (!answer.ok) throw new Error(`status ${answer.status}`);
  process.stdout.write(Buffer.from(await answer.arrayBuffer()));
}).catch((error) => { console.error(error.message); process.exit(1); })' "$address" \
  > "$work/maker.html" || fail "$address cannot be read"
cmp -s "$work/maker.html" "$maker_html" || fail "$address is not $maker_html"

# The intro-maker it names makes an ad.
intro_maker=$(sed -n 's/^intro-maker, the maker on the command line: //p' "$work/out")
[ -x "$intro_maker" ] || fail "no path of intro-maker"
"$intro_maker" --message "CALL THE RUSTY ANCHOR " --board "Rusty Anchor" --output "$work/ad" \
  > /dev/null || fail "$intro_maker failed"
for file in RUSTYANC.COM FILE_ID.DIZ RUSTYANC.ZIP rustyanc.html; do
  [ -s "$work/ad/$file" ] || fail "intro-maker made no $file"
done
grep -q '<title>Rusty Anchor</title>' "$work/ad/rustyanc.html" || fail "rustyanc.html is not the board's"
echo "ok: ./run --maker served $address and named $intro_maker, which made an ad"
