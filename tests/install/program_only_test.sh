#!/usr/bin/env bash
# Configures the program alone (BUILD_TESTING=OFF) where pkg-config knows only ncursesw and
# CMake's package search finds nothing: it must succeed, look up nothing else and set up no
# tests. The same configuration with the tests on must fail there, which shows that
# GoogleTest, libvterm and Benchmark were really out of reach.
# Usage: program_only_test.sh CMAKE SOURCE_DIR GENERATOR
set -u

cmake=${1:?usage: program_only_test.sh CMAKE SOURCE_DIR GENERATOR}
source_dir=${2:?usage: program_only_test.sh CMAKE SOURCE_DIR GENERATOR}
generator=${3:?usage: program_only_test.sh CMAKE SOURCE_DIR GENERATOR}

fail() {
  echo "program-only test: FAILED: $*" >&2
  exit 1
}

stage=$(mktemp -d "${TMPDIR:-/tmp}/velmor-program-only.XXXXXX") || fail "cannot make a temporary folder"
trap 'rm -rf -- "$stage"' EXIT

# A pkg-config search path holding the program's one module and whatever it requires.
mkdir -p "$stage/pkgconfig" "$stage/no-packages"
add_module() {
  local module=$1 dir required
  [ -e "$stage/pkgconfig/$module.pc" ] && return 0
  dir=$(pkg-config --variable=pcfiledir "$module") || fail "pkg-config does not know $module"
  ln -s "$dir/$module.pc" "$stage/pkgconfig/$module.pc"
  for required in $(pkg-config --print-requires --print-requires-private "$module" | awk '{print $1}'); do
    add_module "$required"
  done
}
add_module ncursesw

# configure NAME BUILD_TESTING: the build goes to $stage/NAME, its output to $stage/NAME.log.
configure() {
  env -u CMAKE_PREFIX_PATH -u PKG_CONFIG_PATH PKG_CONFIG_LIBDIR="$stage/pkgconfig" \
    "$cmake" -S "$source_dir" -B "$stage/$1" -G "$generator" -DBUILD_TESTING="$2" \
    -DCMAKE_FIND_ROOT_PATH="$stage/no-packages" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    >"$stage/$1.log" 2>&1
}

if ! configure off OFF; then
  cat "$stage/off.log" >&2
  fail "the program-only configuration needs more than ncursesw and pkg-config"
fi
checked=$(grep -oE '^__pkg_config_checked_[A-Za-z0-9_]+' "$stage/off/CMakeCache.txt" |
          sed 's/^__pkg_config_checked_//' | sort | tr '\n' ' ')
[ "$checked" = "NCURSESW " ] ||
  fail "the program-only configuration looked up these pkg-config modules: $checked"
[ ! -e "$stage/off/CTestTestfile.cmake" ] || fail "the program-only configuration registers tests"

if configure on ON; then
  fail "with the tests on, the configuration succeeded although the test libraries were hidden"
fi
grep -q 'need the pkg-config modules gtest gtest_main vterm benchmark,' "$stage/on.log" || {
  cat "$stage/on.log" >&2
  fail "with the tests on, the configuration did not fail on the hidden GoogleTest"
}

echo "program-only test: passed"
