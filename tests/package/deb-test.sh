#!/bin/sh
# Builds the Debian package of crc32sum with CPack, unpacks it into a
# scratch root and runs the program from there.
#   deb-test.sh BUILD-DIR
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_deb: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/crc32sum_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $work/out"
info=$(dpkg-deb --field "$deb" Package Version Architecture Depends)
printf '%s\n' "$info" | grep -qx 'Package: crc32sum' || fail "fields: $info"
printf '%s\n' "$info" | grep -q '^Depends: .*libc6' || fail "no dependencies declared: $info"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sort | tr '\n' ' ')
expected="./usr/bin/crc32sum ./usr/share/doc/crc32sum/LICENSE ./usr/share/doc/crc32sum/README.md "
[ "$contents" = "$expected" ] || fail "the package holds: $contents"

dpkg-deb -x "$deb" "$work/root"
printf 123456789 >"$work/digits.txt"
out=$(cd "$work" && root/usr/bin/crc32sum digits.txt) || fail "crc32sum: exit $?"
[ "$out" = "CBF43926  digits.txt" ] || fail "crc32sum printed '$out'"
echo "package_deb: $(basename "$deb") installs crc32sum, which sums: $out"
