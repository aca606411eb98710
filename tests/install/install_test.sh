#!/usr/bin/env bash
# Installs the built tree into a scratch DESTDIR with `make install`, checks that the program is
# stripped and runs, lints the man page and uninstalls again through the manifest.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u

build_dir=${1:?usage: install_test.sh BUILD_DIR SOURCE_DIR}
source_dir=${2:?usage: install_test.sh BUILD_DIR SOURCE_DIR}
prefix=/usr/local
manifest="$build_dir/install_manifest.txt"

fail() {
  echo "install test: FAILED: $*" >&2
  exit 1
}

# The make that runs these tests must not hand its job server or flags to the makes run here.
unset MAKEFLAGS MFLAGS MAKELEVEL

stage=$(mktemp -d "${TMPDIR:-/tmp}/velmor-install.XXXXXX") || fail "cannot make a temporary folder"

# Installing rewrites the build tree's manifest; keep the one of a real install so that a later
# `make uninstall` still removes the right files.
had_manifest=0
if [ -f "$manifest" ]; then
  cp -p -- "$manifest" "$stage/manifest.saved" || fail "cannot keep $manifest"
  had_manifest=1
fi
cleanup() {
  if [ "$had_manifest" -eq 1 ]; then
    cp -p -- "$stage/manifest.saved" "$manifest"
  else
    rm -f -- "$manifest"
  fi
  rm -rf -- "$stage"
}
trap cleanup EXIT

root="$stage/root"
bin="$root$prefix/bin/velmor"
page="$root$prefix/share/man/man1/velmor.1"

command -v make >/dev/null 2>&1 || fail "make is not installed"
if ! make -s -C "$source_dir" install BUILD="$build_dir" DESTDIR="$root" PREFIX="$prefix" \
    >"$stage/install.log" 2>&1; then
  cat "$stage/install.log" >&2
  fail "make install into DESTDIR=$root did not succeed"
fi

[ -f "$bin" ] || fail "the program was not installed as $bin"
[ -x "$bin" ] || fail "$bin is not executable"
# Stripped: neither a symbol table nor debugging sections are left in the installed program.
command -v readelf >/dev/null 2>&1 || fail "readelf is not installed (Debian package binutils)"
sections=$(LC_ALL=C readelf -S -W "$bin") || fail "readelf cannot read $bin"
leftover=$(printf '%s\n' "$sections" | grep -oE '\.(symtab|debug_[a-z_]+)' | sort -u | tr '\n' ' ')
[ -z "$leftover" ] || fail "$bin is not stripped: it keeps $leftover"
[ -f "$page" ] || fail "the man page was not installed as $page"
cmp -s "$page" "$source_dir/docs/velmor.1" || fail "$page differs from docs/velmor.1"

# The manifest must name exactly the two installed files (without DESTDIR) for uninstall to work.
expected=$(printf '%s\n' "$prefix/bin/velmor" "$prefix/share/man/man1/velmor.1" | sort)
listed=$(sort "$manifest" 2>/dev/null)
[ "$listed" = "$expected" ] || fail "install_manifest.txt lists:
$listed
instead of:
$expected"

# --version: exactly the version line on standard output, status 0.
out=$("$bin" --version </dev/null 2>"$stage/err")
status=$?
[ "$status" -eq 0 ] || fail "velmor --version exited with $status instead of 0"
[ "$out" = "velmor 1.0" ] || fail "velmor --version printed '$out' instead of 'velmor 1.0'"

# --help: the usage line first, status 0.
out=$("$bin" --help </dev/null 2>"$stage/err")
status=$?
[ "$status" -eq 0 ] || fail "velmor --help exited with $status instead of 0"
first_line=$(printf '%s\n' "$out" | head -n 1)
[ "$first_line" = "usage: velmor [--fresh] [--lines] [--help | --version]" ] ||
  fail "velmor --help began with '$first_line' instead of the usage line"

# The first of --help and --version wins; anything else beside them is still a usage error.
out=$("$bin" --version --help </dev/null 2>"$stage/err")
status=$?
[ "$status" -eq 0 ] && [ "$out" = "velmor 1.0" ] ||
  fail "velmor --version --help printed '$out' with status $status instead of the version line"
out=$("$bin" --help --version </dev/null 2>"$stage/err")
status=$?
first_line=$(printf '%s\n' "$out" | head -n 1)
[ "$status" -eq 0 ] && [ "$first_line" = "usage: velmor [--fresh] [--lines] [--help | --version]" ] ||
  fail "velmor --help --version began with '$first_line' with status $status instead of the usage line"
"$bin" --version --bogus >/dev/null 2>"$stage/err" </dev/null
status=$?
[ "$status" -eq 2 ] || fail "velmor --version --bogus exited with $status instead of 2"
# --fresh beside them changes nothing; beside an unknown argument it is still a usage error.
out=$("$bin" --fresh --version </dev/null 2>"$stage/err")
status=$?
[ "$status" -eq 0 ] && [ "$out" = "velmor 1.0" ] ||
  fail "velmor --fresh --version printed '$out' with status $status instead of the version line"
"$bin" --fresh --bogus >/dev/null 2>"$stage/err" </dev/null
status=$?
[ "$status" -eq 2 ] || fail "velmor --fresh --bogus exited with $status instead of 2"

# Output that cannot be written is an error: status 1 and one line on standard error saying so.
for option in --help --version; do
  for target in full closed; do
    if [ "$target" = full ]; then
      [ -w /dev/full ] || continue
      "$bin" "$option" >/dev/full 2>"$stage/err" </dev/null
    else
      "$bin" "$option" >&- 2>"$stage/err" </dev/null
    fi
    status=$?
    [ "$status" -eq 1 ] || fail "velmor $option with standard output $target exited with $status instead of 1"
    lines=$(wc -l <"$stage/err")
    [ "$lines" -eq 1 ] && grep -q "^velmor: cannot write to standard output: " "$stage/err" ||
      fail "velmor $option with standard output $target said '$(cat "$stage/err")' on standard error"
  done
done

# An unknown argument is a usage error: status 2, a message on standard error, nothing on output.
out=$("$bin" --bogus </dev/null 2>"$stage/err")
status=$?
[ "$status" -eq 2 ] || fail "velmor --bogus exited with $status instead of 2"
[ -s "$stage/err" ] || fail "velmor --bogus said nothing on standard error"
[ -z "$out" ] || fail "velmor --bogus printed '$out' on standard output"

# The man page must format without a single warning, and keep all of its sections.
command -v groff >/dev/null 2>&1 || fail "groff is not installed (Debian package groff-base)"
if ! LC_ALL=C groff -ww -z -man "$page" 2>"$stage/lint" || [ -s "$stage/lint" ]; then
  cat "$stage/lint" >&2
  fail "groff reports problems in the man page"
fi
LC_ALL=C groff -man -Tascii -P-cbou "$page" >"$stage/page.txt" 2>/dev/null ||
  fail "groff cannot render the man page"
for section in NAME SYNOPSIS DESCRIPTION KEYS "NUMBER ENTRY" FILES "EXIT STATUS" ENVIRONMENT \
    COPYRIGHT "SEE ALSO"; do
  grep -qx "$section" "$stage/page.txt" || fail "the rendered man page has no $section section"
done

# make uninstall, given the same DESTDIR, removes exactly what the manifest lists: both files,
# and not a file it did not install that lies beside them.
: >"$root$prefix/bin/velmor-other"
if ! make -s -C "$source_dir" uninstall BUILD="$build_dir" DESTDIR="$root" >"$stage/uninstall.log" 2>&1; then
  cat "$stage/uninstall.log" >&2
  fail "make uninstall did not succeed"
fi
[ ! -e "$bin" ] || fail "make uninstall left $bin"
[ ! -e "$page" ] || fail "make uninstall left $page"
[ -e "$root$prefix/bin/velmor-other" ] || fail "make uninstall removed a file it had not installed"

echo "install test: passed"
