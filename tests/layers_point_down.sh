#!/usr/bin/env bash
# Every dependency points down the layers, as the build has them: a folder includes (in either
# form), imports and links only from itself and the folders the build adds before it.
#   tests/layers_point_down.sh SOURCE_DIR LAYERS_FILE
# LAYERS_FILE is the build's map of its folders, targets and links (tests/build_layers.cmake).
# scripts/, which the build does not add, holds what ./run, the benchmarks and the tests share
# about running the programs: it stands just above apps/.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
layers_file=$(realpath "$2")

declare -A rank target_folder
order=()
while read -r kind name folder; do
  case $kind in
    folder)
      [ "$name" = . ] && continue
      order+=("$name")
      [ "$name" != apps ] || order+=(scripts)
      ;;
    target) target_folder[$name]=$folder ;;
  esac
done <"$layers_file"
for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
cd "$source_dir"
folders=()
for folder in "${order[@]}"; do [ ! -d "$folder" ] || folders+=("$folder"); done

status=0
refuse() {
  echo "$1" >&2
  status=1
}
# check WHERE FROM TARGET WHAT: FROM's WHAT of TARGET, found at WHERE.
check() {
  if [ -z "${rank[$2]:-}" ] || [ -z "${rank[$3]:-}" ]; then
    refuse "$1: $4 from $3, a folder that is in no layer"
  elif [ "${rank[$3]}" -gt "${rank[$2]}" ]; then
    refuse "$1: $2 $4 from $3, a layer above it"
  fi
}

# The project's own headers: "folder/..." always, <folder/...> where folder is one of the layers.
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
while IFS=: read -r file line text; do
  if [[ $text =~ $include\"([^\"/]*)/ ]] || { [[ $text =~ $include\<([^\>/]*)/ ]] &&
                                               [ -n "${rank[${BASH_REMATCH[1]}]:-}" ]; }; then
    check "$file:$line" "${file%%/*}" "${BASH_REMATCH[1]}" includes
  fi
done < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.S' \) -print0 |
         xargs -0 grep -nE "$include[\"<]")

# JavaScript modules: every relative import, static or dynamic, by the folder it lands in.
while IFS=: read -r file line text; do
  while [[ $text =~ (from|import)[[:space:]]*\(?[[:space:]]*[\'\"](\.\.?/[^\'\"]*)[\'\"](.*) ]]; do
    text=${BASH_REMATCH[3]}
    target=$(realpath -m --relative-to=. "$(dirname "$file")/${BASH_REMATCH[2]}")
    check "$file:$line" "${file%%/*}" "${target%%/*}" imports
  done
done < <(find "${folders[@]}" -path '*/node_modules' -prune -o -type f \
              \( -name '*.mjs' -o -name '*.js' \) -print0 |
         xargs -0 grep -nE "(from|import)[[:space:]]*\(?[[:space:]]*['\"]\.\.?/")

# Links, and the objects a target takes from another.
while read -r kind name dependency; do
  [ "$kind" = link ] && [ -n "${target_folder[$dependency]:-}" ] || continue
  check "$layers_file: target $name" "${target_folder[$name]}" "${target_folder[$dependency]}" links
done <"$layers_file"
exit $status
