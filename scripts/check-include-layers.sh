#!/usr/bin/env bash
# Fails when a source file includes one from a folder above its own in the
# order the core builds up: each folder may use only the folders before it.
# Folders on one line stand side by side and do not use each other.
set -euo pipefail
cd "$(dirname "$0")/../src"

layers=(
  "files"
  "records"
  "conversion"
  "kinematics"
  "presentation"
  "document"
  "export stereonet import"
  "analysis"
  "app cli"
)

rank_of() {
  local i
  for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do
      [ "$folder" = "$1" ] && { echo "$i"; return; }
    done
  done
  echo -1
}

status=0
while IFS= read -r -d '' file; do
  own=${file%%/*}
  own_rank=$(rank_of "$own")
  if [ "$own_rank" -lt 0 ]; then
    echo "$file: the folder '$own' has no place in the layers of scripts/check-include-layers.sh"
    status=1
    continue
  fi
  while IFS= read -r included; do
    folder=${included%%/*}
    [ "$folder" = "$own" ] && continue
    rank=$(rank_of "$folder")
    [ "$rank" -lt 0 ] && continue  # a system or library header
    if [ "$rank" -ge "$own_rank" ]; then
      echo "$file includes $included: '$folder' is not below '$own'"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | tr '\n' '\0')

[ "$status" -eq 0 ] && echo "Include layers: every include goes downward."
exit "$status"
