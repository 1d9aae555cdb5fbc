#!/bin/sh
# Builds the ZIP for Windows users with CPack, checks what it holds, and runs
# the command-line program from the unpacked folder.
#   zip-test.sh BUILD-DIR WINE-RUN
set -eu
build=$1 run=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_zip: $*" >&2; exit 1; }

(cd "$build" && cpack -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
zip=$(ls "$work"/out/CRC32Check-*-win32.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || fail "no ZIP in $work/out"
listing=$(cd "$work" && 7z l -slt "$zip" | sed -n 's/^Path = //p' | sort | tr '\n' ' ')
folder=$(basename "$zip" .zip)
expected="$zip $folder/CRC32Check.exe $folder/LICENSE $folder/README.md $folder/crc32check.exe "
[ "$listing" = "$expected" ] || fail "the ZIP holds: $listing"

(cd "$work" && 7z x -y "$zip" >/dev/null) || fail "cannot unpack"
printf 123456789 >"$work/digits.txt"
out=$(cd "$work" && "$run" "$folder/crc32check.exe" digits.txt | tr -d '\r') || fail "crc32check.exe: exit $?"
[ "$out" = "CBF43926  digits.txt" ] || fail "crc32check.exe printed '$out'"
echo "package_zip: $(basename "$zip") holds both programs, the README and the licence"
