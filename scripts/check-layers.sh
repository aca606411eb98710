#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer its own layer may not depend on.
# Usage: check-layers.sh [source root]   (default: the tree this script is in)
set -euo pipefail -o noglob
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}

# Each layer and what its files may include besides their own folder: a folder, or one header
# of a folder. "*" allows everything. A folder of src/ that is not listed here is an error.
declare -A allowed=(
  [numtext]=""
  [platform]=""
  [state]="platform numtext"
  [settings]="state platform numtext"
  [screen]="state platform numtext"
  [ops]="state platform numtext screen/dialogs.h"
  [engine]="state settings platform numtext screen ops"
  [batch]="engine state settings platform numtext screen ops"
  [files]=""
  [keys]="platform"
  [tty]="keys platform"
  [terminal]="tty keys files platform"
  [lines]="engine state settings platform numtext screen ops tty keys files"
  [app]="*"
)

include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
status=0
for dir in $(find "$root/src" -mindepth 1 -maxdepth 1 -type d | sort); do
  layer=$(basename "$dir")
  if [[ ! -v allowed[$layer] ]]; then
    echo "src/$layer: not a layer"
    status=1
    continue
  fi
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    # A match in the shell itself: a sed for each of a thousand lines costs seconds.
    [[ ${rest#*:} =~ $include_line ]] || continue
    header=${BASH_REMATCH[1]}
    [[ $header == */* ]] || continue
    folder=${header%%/*}
    [[ $folder == "$layer" ]] && continue
    ok=0
    for a in ${allowed[$layer]}; do
      if [[ $a == "*" || $a == "$folder" || $a == "$header" ]]; then ok=1; break; fi
    done
    if [[ $ok == 0 ]]; then
      echo "${file#"$root"/}:$line: $layer may not include $header"
      status=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' --include='*.inc' \
             -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" || true)
done
exit $status
