#!/bin/sh
# Builds the Debian package of crc32sum with CPack, has lintian check it
# (no error, no warning), checks what it holds, unpacks it into a scratch
# root and runs the program from there.
#   deb-test.sh BUILD-DIR SOURCE-DIR
set -eu
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_deb: $*" >&2; exit 1; }

# Under a umask that leaves folders group-writable, as many desktops have:
# the package's folders must be 0755 all the same.
(umask 002 && cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/crc32sum_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $work/out"

# --allow-root: the package checked is our own build, not a stranger's.
lintian --allow-root --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian finds errors or warnings"; }

info=$(dpkg-deb --field "$deb" Package Version Architecture Depends)
printf '%s\n' "$info" | grep -qx 'Package: crc32sum' || fail "fields: $info"
printf '%s\n' "$info" | grep -q '^Depends: .*libc6' || fail "no dependencies declared: $info"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sort | tr '\n' ' ')
expected="./usr/bin/crc32sum ./usr/share/bash-completion/completions/crc32sum"
expected="$expected ./usr/share/doc/crc32sum/README.md.gz ./usr/share/doc/crc32sum/changelog.gz"
expected="$expected ./usr/share/doc/crc32sum/copyright ./usr/share/man/man1/crc32sum.1.gz "
[ "$contents" = "$expected" ] || fail "the package holds: $contents"

dpkg-deb -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/crc32sum

# The changelog's latest entry is this version: dpkg and the package
# tools take the version from there.
gzip -dc "$doc/changelog.gz" >"$work/changelog"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
version=$(dpkg-deb --field "$deb" Version)
[ "$logged" = "$version" ] ||
  fail "the package is $version, its changelog's latest entry $logged (cmake/debian/changelog)"

# The copyright file carries the licence word for word, and its holders.
holders=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
grep -qx "Copyright: $holders" "$doc/copyright" || fail "the copyright file does not name $holders"
sed -n '/^License: Expat$/,$p' "$doc/copyright" | sed '1d; s/^ //; s/^\.$//' >"$work/licence"
sed '1,4d' "$source/LICENSE" >"$work/expected-licence"
cmp -s "$work/licence" "$work/expected-licence" ||
  fail "the copyright file's licence differs from LICENSE: $(diff "$work/expected-licence" "$work/licence")"

printf 123456789 >"$work/digits.txt"
out=$(cd "$work" && root/usr/bin/crc32sum digits.txt) || fail "crc32sum: exit $?"
[ "$out" = "CBF43926  digits.txt" ] || fail "crc32sum printed '$out'"
echo "package_deb: $(basename "$deb") passes lintian and installs crc32sum, which sums: $out"
