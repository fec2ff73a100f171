#!/usr/bin/env bash
# The layer check refuses each kind of dependency that runs up: planted one at a time in a
# copy of the tree, an include in either form and a JavaScript import, static or dynamic; and,
# in a small build of its own, a link.
#   tests/layers_point_down_test.sh SOURCE_DIR LAYERS_FILE CMAKE
set -euo pipefail
source_dir=$1
layers_file=$2
cmake=$3
check=$source_dir/tests/layers_point_down.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The tree's layered folders, copied.
mkdir "$scratch/tree"
while read -r kind name _; do
  if [ "$kind" = folder ] && [ "$name" != . ]; then cp -r "$source_dir/$name" "$scratch/tree/"; fi
done <"$layers_file"
cp -r "$source_dir/scripts" "$scratch/tree/"
"$check" "$scratch/tree" "$layers_file" || fail "the copy as it stands is refused"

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
  echo "$line" >"$scratch/tree/$file"
  if out=$("$check" "$scratch/tree" "$layers_file" 2>&1); then
    fail "$file ($line) passes"
  elif [ "$out" != "$said" ]; then
    fail "$file ($line): the check says '$out', not '$said'"
  fi
  rm "$scratch/tree/$file"
done

# A build whose lower folder links a library of the folder it adds after it.
mkdir -p "$scratch/links/low" "$scratch/links/high"
cat >"$scratch/links/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(layers LANGUAGES NONE)
include($source_dir/tests/build_layers.cmake)
add_subdirectory(low)
add_subdirectory(high)
write_build_layers(\${CMAKE_BINARY_DIR}/layers.txt)
CMAKE
echo 'add_library(low INTERFACE)
target_link_libraries(low INTERFACE high)' >"$scratch/links/low/CMakeLists.txt"
echo 'add_library(high INTERFACE)' >"$scratch/links/high/CMakeLists.txt"
"$cmake" -S "$scratch/links" -B "$scratch/links/build" >/dev/null
map=$scratch/links/build/layers.txt
if out=$("$check" "$scratch/links" "$map" 2>&1); then
  fail "a link that runs up passes"
elif [ "$out" != "$map: target low: low links from high, a layer above it" ]; then
  fail "a link that runs up: the check says '$out'"
fi
exit $((failures > 0))
