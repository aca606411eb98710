#!/usr/bin/env bash
# Installs the Debian packages Velmor needs to build and test, and nothing else.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libncurses-dev libtermkey-dev libgtest-dev
          libvterm-dev libbenchmark-dev clang libclang-rt-dev groff-base)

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
