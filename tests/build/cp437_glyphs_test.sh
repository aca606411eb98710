#!/usr/bin/env bash
# The glyph table generator: the repository's table gives 256 code points in order, and a short
# table or one out of order is refused rather than turned into a wrong screen.
set -euo pipefail
generator=$1 table=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake -DTABLE="$table" -DOUTPUT="$scratch/good.inc" -P "$generator"
[[ $(grep -c '^0x[0-9A-F]\{4\},$' "$scratch/good.inc") == 256 ]] || { echo "not 256 code points"; exit 1; }
[[ $(sed -n '2p;67p' "$scratch/good.inc" | tr '\n' ' ') == "0x0020, 0x0041, " ]] ||
  { echo "code 0x00 is not a blank or 0x41 is not A"; exit 1; }

refused() {
  if cmake -DTABLE="$scratch/$1.tsv" -DOUTPUT="$scratch/$1.inc" -P "$generator" >/dev/null 2>&1; then
    echo "the $1 table was taken"
    exit 1
  fi
}
grep -v '^0xFF' "$table" >"$scratch/short.tsv"
refused short
sed '/^0x41/{h;d};/^0x42/{G}' "$table" >"$scratch/swapped.tsv"
refused swapped
echo "glyph table generator: all cases as expected"
