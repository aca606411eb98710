#!/usr/bin/env bash
# The layer check on small trees: allowed includes pass; an upward include, an include of a
# screen header other than the dialogs from ops, and a folder that is no layer each fail.
set -euo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# make_tree <name> <file under src> <line>...: a tree with one file of the given lines.
make_tree() {
  local tree=$scratch/$1 file=$2
  shift 2
  mkdir -p "$tree/src/$(dirname "$file")"
  printf '%s\n' "$@" >"$tree/src/$file"
  echo "$tree"
}

expect() {
  local want=$1 tree=$2 out
  if out=$(bash "$check" "$tree" 2>&1); then got=pass; else got=fail; fi
  if [[ $got != "$want" ]]; then
    echo "expected $want, got $got for $(find "$tree/src" -type f | sed "s|$tree/||"):"
    cat "$(find "$tree/src" -type f | head -1)"
    echo "$out"
    exit 1
  fi
}

expect pass "$(make_tree down ops/a.cpp '#include "state/calculator.h"' '#include "screen/dialogs.h"' \
  '#include "ops/b.h"' '#include <vector>')"
expect pass "$(make_tree app app/main.cpp '#include "engine/main_loop.h"' '#include "terminal/t.h"')"
expect fail "$(make_tree up numtext/a.cpp '#include "state/calculator.h"')"
expect fail "$(make_tree displays ops/a.cpp '#include "screen/displays.h"')"
expect fail "$(make_tree indented screen/a.h '  #  include "engine/dispatch.h"')"
expect fail "$(make_tree sideways terminal/a.cpp '#include "numtext/format_number.h"')"
# The terminal's shared parts stay below the full screen: reading keys needs no terminal session,
# and the session needs nothing of the screen's output.
expect pass "$(make_tree session tty/a.cpp '#include "keys/key_decoder.h"' '#include "platform/utf8.h"')"
expect fail "$(make_tree keys_up keys/a.cpp '#include "tty/terminal_input.h"')"
expect fail "$(make_tree tty_up tty/a.cpp '#include "terminal/terminal_display.h"')"
expect fail "$(make_tree files_up files/a.cpp '#include "platform/utf8.h"')"
expect fail "$(make_tree stray core/a.cpp '#include "state/calculator.h"')"
echo "layer check: all cases as expected"
