#!/usr/bin/env bash
# Installs the Debian packages that the named parts of the build need, and nothing else.
# usage: install-deps.sh GROUP...   (program: the calculator alone; test: the unit, end-to-end
# and install tests, the Debian package check and the benchmarks; fuzz: the clang fuzz build;
# deb: what `make deb` needs besides the program's own)
set -euo pipefail

declare -A debian_packages=(
  [program]="g++ cmake ninja-build pkg-config libncurses-dev"
  [test]="libgtest-dev libvterm-dev libbenchmark-dev groff-base clang-format dpkg-dev file lintian man-db ncurses-term dc qalc"
  [fuzz]="clang libclang-rt-dev"
  [deb]="dpkg-dev file"
)
# The same needs by pkg-config module, or by tool where a library has no module.
declare -A portable_needs=(
  [program]="a C++20 compiler (GCC 11 or later), CMake 3.15 or later, Ninja, pkg-config; module: ncursesw"
  [test]="groff, clang-format, dpkg-dev, file, lintian, man-db, the terminfo descriptions of common terminals (ncurses-term), dc and qalc (the benchmark's peers); modules: gtest gtest_main vterm benchmark"
  [fuzz]="clang++ with libFuzzer and its sanitizer runtimes"
  [deb]="dpkg-dev (dpkg-buildflags, dpkg-shlibdeps), file"
)

[ $# -gt 0 ] || { echo "usage: install-deps.sh program|test|fuzz|deb..." >&2; exit 2; }
packages=()
for group in "$@"; do
  [ -n "${debian_packages[$group]+set}" ] || { echo "velmor: unknown dependency group '$group'" >&2; exit 2; }
  read -r -a more <<<"${debian_packages[$group]}"
  packages+=("${more[@]}")
done

# Without Debian's tools nothing can be checked here: say what the build needs and let CMake
# report what is missing.
if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "velmor: no dpkg-query and apt-get here, so the packages are not checked; the build needs:" >&2
  for group in "$@"; do
    echo "velmor:   $group: ${portable_needs[$group]}" >&2
  done
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo_cmd=(sudo)
else
  echo "velmor: missing Debian packages: ${missing[*]}" >&2
  echo "velmor: install them as root with:  apt-get update && $line" >&2
  exit 1
fi
echo "velmor: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" </dev/null
