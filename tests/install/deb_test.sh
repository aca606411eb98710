#!/usr/bin/env bash
# Builds the Debian package with `make deb`, checks what it holds, installs it into this machine
# with dpkg, runs the installed program and finds its manual page, purges it and checks that no
# file of it is left, and lints it. Needs root. The package is purged on every way out, so the
# machine is left as it was found even when a check fails.
# Usage: deb_test.sh [SOURCE_DIR]   (the folder of the Makefile; by default this one's repository)
set -u

source_dir=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
build_dir="$source_dir/build-deb"

fail() {
  echo "deb test: FAILED: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "must run as root: it installs the package into this machine"
for tool in make dpkg dpkg-deb dpkg-query lintian man readelf ldd zcat; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (make deps-test installs it)"
done

# An installed velmor is someone's own: replacing and purging it would not leave the machine as
# it was, so the check refuses.
status=$(dpkg-query -W -f='${db:Status-Status}' velmor 2>/dev/null)
[ -z "$status" ] || [ "$status" = not-installed ] ||
  fail "a velmor package is already installed here (status: $status); purge it first"

work=$(mktemp -d "${TMPDIR:-/tmp}/velmor-deb.XXXXXX") || fail "cannot make a temporary folder"
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    echo "deb test: purging the package" >&2
    dpkg --purge velmor </dev/null >"$work/purge.log" 2>&1 || cat "$work/purge.log" >&2
  fi
  rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# ---- Build ------------------------------------------------------------------------------------

# The make that may run this must not hand its job server or flags to the make run here.
unset MAKEFLAGS MFLAGS MAKELEVEL
make -s -C "$source_dir" deb </dev/null || fail "make deb did not succeed"

# The version is the one the program prints, and the file is named after it and the machine.
version=$("$build_dir/velmor" --version </dev/null) || fail "the built program cannot print its version"
version=${version#velmor }
arch=$(dpkg --print-architecture)
deb="$build_dir/velmor_${version}_${arch}.deb"
[ -f "$deb" ] || fail "make deb made no $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmor ] || fail "the package is named '$(field Package)', not velmor"
[ "$(field Version)" = "$version" ] || fail "the package is of version '$(field Version)', the program of $version"
[ "$(field Architecture)" = "$arch" ] || fail "the package is for '$(field Architecture)', this machine is $arch"

# ---- What the package holds -------------------------------------------------------------------

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb cannot unpack $deb"
files=$(cd "$root" && find . ! -type d | sed 's|^\.||' | sort)
expected=$(printf '%s\n' /usr/bin/velmor /usr/share/doc/velmor/changelog.gz \
  /usr/share/doc/velmor/copyright /usr/share/man/man1/velmor.1.gz | sort)
[ "$files" = "$expected" ] || fail "the package holds:
$files
instead of:
$expected"

# Owned by root, folders and the program 0755, the other files 0644, whatever the umask of the
# one who built it.
modes=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sed 's|\./usr/|/usr/|; s|/$||' | sort -k 3)
expected_modes=$( (cd "$root" && find . -mindepth 1 -type d | sed 's|^\.|drwxr-xr-x root/root |'
  echo "-rwxr-xr-x root/root /usr/bin/velmor"
  printf '%s\n' "$expected" | grep -vx /usr/bin/velmor | sed 's|^|-rw-r--r-- root/root |') | sort -k 3)
[ "$modes" = "$expected_modes" ] || fail "the package's modes and owners are:
$modes
instead of:
$expected_modes"

bin="$root/usr/bin/velmor"
leftover=$(LC_ALL=C readelf -S -W "$bin" | grep -oE '\.(symtab|debug_[a-z_]+)' | sort -u | tr '\n' ' ')
[ -z "$leftover" ] || fail "/usr/bin/velmor is not stripped: it keeps $leftover"
zcat "$root/usr/share/man/man1/velmor.1.gz" | cmp -s - "$source_dir/docs/velmor.1" ||
  fail "velmor.1.gz is not docs/velmor.1 compressed"
zcat "$root/usr/share/doc/velmor/changelog.gz" | cmp -s - "$source_dir/packaging/changelog" ||
  fail "changelog.gz is not packaging/changelog compressed"

# The copyright file: machine-readable, naming the licence, and holding LICENSE's terms word for
# word (its lines put back as they are in LICENSE: the leading space gone, " ." an empty line).
copyright="$root/usr/share/doc/velmor/copyright"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file does not start with the machine-readable format's Format line"
grep -qx 'License: Expat' "$copyright" && grep -q 'MIT licence' "$copyright" ||
  fail "the copyright file does not name the MIT (Expat) licence"
sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" >"$work/terms.want"
sed -n '/^ Permission is hereby granted/,$p' "$copyright" | sed 's/^ \.$//; s/^ //' >"$work/terms.got"
cmp -s "$work/terms.got" "$work/terms.want" || {
  diff "$work/terms.want" "$work/terms.got" >&2
  fail "the licence text of the copyright file is not LICENSE's"
}

# The description: the manual page's one-line summary, then the README's first paragraph.
summary=$(sed -n 's/^velmor \\- //p' "$source_dir/docs/velmor.1" | head -n 1)
description=$(field Description)
[ "$(printf '%s\n' "$description" | head -n 1)" = "$summary" ] ||
  fail "the description's summary is not '$summary'"
paragraph=$(awk 'NR > 2 && /^$/ { exit } NR > 2' "$source_dir/README.md" | tr -s ' \n' '  ')
extended=$(printf '%s\n' "$description" | tail -n +2 | sed 's/^ //' | tr -s ' \n' '  ')
[ "$extended" = "$paragraph" ] || fail "the extended description is not the README's first paragraph:
$extended"

# Depends: exactly the packages that hold the libraries the program links (its NEEDED entries),
# as dpkg-shlibdeps reads them off the binary.
owner() { # owner PATH: the package that holds the library, under either name of a merged /usr
  local p found
  for p in "$1" "/usr$1" "${1#/usr}"; do
    found=$(dpkg-query -S "$p" 2>/dev/null) || continue
    printf '%s\n' "$found" | sed -n '1s/: .*//p' | tr ',' '\n' | sed 's/^ *//; s/:.*//'
    return 0
  done
  return 1
}
linked=$(for soname in $(LC_ALL=C readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(ldd "$bin" | awk -v so="$soname" '$1 == so && $2 == "=>" { print $3 }')
  [ -n "$path" ] || { echo "?$soname"; continue; }
  owner "$path" || echo "?$path"
done | sort -u)
case "$linked" in *'?'*) fail "no package holds the linked libraries: $(echo "$linked" | grep '?' | tr '\n' ' ')" ;; esac
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | sort -u)
[ "$depends" = "$linked" ] || fail "the package depends on:
$depends
but the program links the libraries of:
$linked"
printf '%s\n' "$linked" | grep -q '^libncursesw' && printf '%s\n' "$linked" | grep -q '^libstdc++' ||
  fail "the program does not link ncursesw and the C++ runtime: $(echo $linked)"

# ---- Installed into the machine ---------------------------------------------------------------

# The folders the package brings that were not here before must go with it.
new_dirs=()
while IFS= read -r dir; do
  [ -d "$dir" ] || new_dirs+=("$dir")
done < <(cd "$root" && find . -mindepth 1 -type d | sed 's|^\.||')

# Slim machines tell dpkg to leave out manual pages and documents; the check is of the package,
# so its own are taken in whatever this machine's dpkg is told.
installed=1
dpkg --path-include='/usr/share/man/man1/velmor.1.gz' --path-include='/usr/share/doc/velmor/*' \
  -i "$deb" </dev/null >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  fail "dpkg -i did not succeed"
}
[ "$(dpkg-query -W -f='${db:Status-Status}' velmor)" = installed ] || fail "dpkg does not list velmor as installed"
for f in $expected; do
  [ -f "$f" ] || fail "the installed package has no $f"
done

out=$(/usr/bin/velmor --version </dev/null 2>"$work/err")
status=$?
[ "$status" -eq 0 ] && [ "$out" = "velmor $version" ] ||
  fail "the installed velmor --version printed '$out' with status $status: $(cat "$work/err")"
pages=$(man -aw velmor 2>"$work/err") || fail "man -w velmor finds no page: $(cat "$work/err")"
printf '%s\n' "$pages" | grep -qx /usr/share/man/man1/velmor.1.gz ||
  fail "man -w velmor does not find the installed page, only: $pages"

# ---- Purged: nothing of it is left ------------------------------------------------------------

dpkg --purge velmor </dev/null >"$work/purge.log" 2>&1 || {
  cat "$work/purge.log" >&2
  fail "dpkg --purge did not succeed"
}
installed=0
status=$(dpkg-query -W -f='${db:Status-Status}' velmor 2>/dev/null)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after the purge dpkg lists velmor as $status"
for f in $expected; do
  [ ! -e "$f" ] && [ ! -L "$f" ] || fail "the purge left $f"
done
for dir in "${new_dirs[@]}"; do
  [ ! -e "$dir" ] || fail "the purge left the folder $dir"
done
left=$(ls /var/lib/dpkg/info/velmor.* /var/lib/dpkg/info/velmor:*.* 2>/dev/null)
[ -z "$left" ] || fail "the purge left dpkg's records: $left"
if man -aw velmor 2>/dev/null | grep -qx /usr/share/man/man1/velmor.1.gz; then
  fail "man still finds /usr/share/man/man1/velmor.1.gz after the purge"
fi

# ---- Lint -------------------------------------------------------------------------------------

# Errors fail the check; warnings and the rest are shown.
echo "deb test: lintian $deb"
lintian --fail-on error --display-info --pedantic "$deb" </dev/null || fail "lintian reports errors"

echo "deb test: passed"
