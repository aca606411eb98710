#!/usr/bin/env bash
# The shell examples of README's key mode part and of the manual's example blocks print what the
# documents say they print: each "$ command" line is run with velmor being the program built
# here, in a scratch folder holding README's example VELMOR.PRG, and its standard output must be
# the lines written under it up to the next "$ " line.
# Usage: doc_examples_test.sh VELMOR SOURCE_DIR
set -u

velmor=${1:?usage: doc_examples_test.sh VELMOR SOURCE_DIR}
source_dir=${2:?usage: doc_examples_test.sh VELMOR SOURCE_DIR}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmor-doc-examples.XXXXXX") || exit 1
trap 'rm -rf -- "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/run"
ln -s "$velmor" "$scratch/bin/velmor"
printf 'VELMOR.PRG 1\n3: 32 - 5 * 9 /\n' >"$scratch/run/VELMOR.PRG"

# README: the first sh block after the key mode heading.
awk '/^## Key mode/ { part = 1 } part && /^```sh$/ { inside = 1; next }
     inside && /^```$/ { exit } inside' "$source_dir/README.md" >"$scratch/readme.txt"
# The manual: every .EX block (KEY MODE's and EXAMPLES'), with the escapes they use written out.
awk '/^\.EX/ { inside = 1; next } /^\.EE/ { inside = 0 } inside' "$source_dir/docs/velmor.1" |
  sed -e 's/\\(aq/'"'"'/g' -e 's/\\-/-/g' -e 's/\\en/\\n/g' -e 's/\\e/\\/g' >"$scratch/manual.txt"

failures=0
examples=0
check() {  # file
  local command="" expected="" line
  run_one() {
    [ -z "$command" ] && return
    examples=$((examples + 1))
    local got
    got=$(cd "$scratch/run" && PATH="$scratch/bin:$PATH" bash -c "$command" 2>/dev/null)
    if [ "$got" != "$expected" ]; then
      failures=$((failures + 1))
      printf '%s: $ %s\n  documented:\n%s\n  printed:\n%s\n' "$1" "$command" "$expected" "$got" >&2
    fi
  }
  while IFS= read -r line; do
    if [ "${line#\$ }" != "$line" ]; then
      run_one "$1"
      command=${line#\$ } expected=""
    elif [ -n "$command" ]; then
      expected=${expected:+$expected$'\n'}$line
    fi
  done <"$scratch/$1"
  run_one "$1"
}
check readme.txt
check manual.txt

if [ "$examples" -lt 10 ]; then
  echo "doc examples test: only $examples examples found; the documents' layout changed" >&2
  exit 1
fi
[ "$failures" -eq 0 ] || { echo "doc examples test: $failures of $examples examples differ" >&2; exit 1; }
echo "doc examples test: $examples examples print what the documents say"
