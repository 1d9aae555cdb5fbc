#!/bin/sh
# Builds the ZIP for Windows users with CPack, checks what it holds (the
# 32-bit programs and the 64-bit ones beside them, each of its machine type),
# that no two of its names are one name on Windows, and runs the 32-bit
# command-line program from the unpacked folder.
#   zip-test.sh BUILD-DIR WINE-RUN
set -eu
build=$1 run=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_zip: $*" >&2; exit 1; }

# The machine field of a PE file's header: 14c for x86, 8664 for x86-64.
machine() {
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  printf '%x' "0x$(od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' ')"
}

(cd "$build" && cpack -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
zip=$(ls "$work"/out/CRC32Check-*-windows.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || fail "no ZIP in $work/out"
listing=$(cd "$work" && 7z l -slt "$zip" | sed -n 's/^Path = //p' | LC_ALL=C sort | tr '\n' ' ')
folder=$(basename "$zip" .zip)
expected="$zip $folder/CRC32Check.exe $folder/CRC32Check64.exe $folder/LICENSE $folder/README.md"
expected="$expected $folder/crc32sum.exe $folder/crc32sum64.exe "
[ "$listing" = "$expected" ] || fail "the ZIP holds: $listing"
# Windows' file names ignore letter case: two names that differ only in
# case are one file there, and unpacking would replace one with the other.
same=$(printf '%s\n' $listing | tr '[:upper:]' '[:lower:]' | LC_ALL=C sort | uniq -d)
[ -z "$same" ] || fail "names that Windows takes for one: $same"

(cd "$work" && 7z x -y "$zip" >/dev/null) || fail "cannot unpack"
for program in CRC32Check crc32sum; do
  [ "$(machine "$work/$folder/$program.exe")" = 14c ] || fail "$program.exe is not a 32-bit program"
  [ "$(machine "$work/$folder/${program}64.exe")" = 8664 ] || fail "${program}64.exe is not a 64-bit program"
done
printf 123456789 >"$work/digits.txt"
out=$(cd "$work" && "$run" "$folder/crc32sum.exe" digits.txt | tr -d '\r') || fail "crc32sum.exe: exit $?"
[ "$out" = "CBF43926  digits.txt" ] || fail "crc32sum.exe printed '$out'"
echo "package_zip: $(basename "$zip") holds both programs in both builds, the README and the licence"
