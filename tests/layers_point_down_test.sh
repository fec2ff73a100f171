#!/usr/bin/env bash
# The layer check refuses each kind of dependency that runs up, planted one at a time in a copy
# of the tree: an include in either form, a JavaScript import, static or dynamic, and a link,
# which the copy's own build then maps.
#   tests/layers_point_down_test.sh SOURCE_DIR BINARY_DIR CMAKE
set -euo pipefail
source_dir=$(cd "$1" && pwd)
binary_dir=$(cd "$2" && pwd)
cmake=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The tree without its history, its node modules and this build.
tree=$scratch/tree
mkdir "$tree"
tar -C "$source_dir" --exclude=./.git --exclude=./node_modules \
    --exclude="./${binary_dir#"$source_dir"/}" -cf - . | tar -C "$tree" -xf -
map=$scratch/build/tests/build_layers.txt
configure() { "$cmake" -S "$tree" -B "$scratch/build" >"$scratch/configure.log" 2>&1; }
check() { "$tree/tests/layers_point_down.sh" "$tree" "$map"; }
configure || { cat "$scratch/configure.log" >&2; exit 1; }
check || fail "the copy as it stands is refused"

# FILE | ITS ONE LINE | WHAT THE CHECK SAYS
cases=(
  'message/planted.h|#include "maker/board_ad.h"|message/planted.h:1: message includes from maker, a layer above it'
  'message/planted.h|#include <maker/board_ad.h>|message/planted.h:1: message includes from maker, a layer above it'
  'util/planted.cpp|#include "nowhere/thing.h"|util/planted.cpp:1: includes from nowhere, a folder that is in no layer'
  "bench/planted.mjs|import { launchBrowser } from '../tests/web/page_test.mjs';|bench/planted.mjs:1: bench imports from tests, a layer above it"
  "scripts/planted.mjs|const pictures = await import('../tests/web/pictures.mjs');|scripts/planted.mjs:1: scripts imports from tests, a layer above it"
)
for case in "${cases[@]}"; do
  IFS='|' read -r file line said <<<"$case"
  echo "$line" >"$tree/$file"
  if out=$(check 2>&1); then
    fail "$file ($line) passes"
  elif [ "$out" != "$said" ]; then
    fail "$file ($line): the check says '$out', not '$said'"
  fi
  rm "$tree/$file"
done

# The DOS program's image linking the tester, which the build adds above it.
echo 'target_link_libraries(com_image PRIVATE tester)' >>"$tree/com_image/CMakeLists.txt"
configure || { cat "$scratch/configure.log" >&2; exit 1; }
if out=$(check 2>&1); then
  fail "a link that runs up passes"
elif [ "$out" != "$map: target com_image: com_image links from tester, a layer above it" ]; then
  fail "a link that runs up: the check says '$out'"
fi
exit $((failures > 0))
