#!/usr/bin/env bash
# Every include of the project's own headers points down the layers: a folder includes only
# from itself and the folders listed before it here (the map of the tree in docs/reference.md).
#   tests/includes_point_down.sh SOURCE_DIR
set -euo pipefail
cd "$1"
order=(util message zip com_image pc vga bars scroller intro tester keyboard capture terminal
       ansi_screens maker apps
       release bench tests)
declare -A rank
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done

status=0
while IFS=: read -r file line text; do
  from=${file%%/*}
  target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"/]*\)\/.*/\1/p' <<<"$text")
  [ -n "$target" ] || continue
  if [ -z "${rank[$from]:-}" ] || [ -z "${rank[$target]:-}" ]; then
    echo "$file:$line: includes from $target, a folder that is in no layer" >&2
    status=1
  elif [ "${rank[$target]}" -gt "${rank[$from]}" ]; then
    echo "$file:$line: $from includes from $target, a layer above it" >&2
    status=1
  fi
done < <(find "${order[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.S' \) -print0 |
         xargs -0 grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"')
exit $status
