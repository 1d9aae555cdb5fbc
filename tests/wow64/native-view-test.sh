#!/bin/sh
# The 32-bit programs in a 64-bit prefix, where the system redirects names
# under system32 to the 32-bit copies in syswow64: the window, the
# command-line program and its lists must describe the file the path names,
# exactly as the 64-bit command-line program sees it; a name the window's
# own Open dialog gave names the file that dialog listed, the 32-bit copy.
#   native-view-test.sh WINE-RUN WINE-PREFIX WIN32-BUILD CRC32CHECK64 FIXTURES
# WINE-RUN and WINE-PREFIX are the 64-bit build's; WIN32-BUILD is the 32-bit
# build's folder, built before.
set -eu
run=$1 prefix=$2 win32=$3 native=$4 fixtures=$5
fail() { echo "native_view: $*" >&2; exit 1; }

system="$prefix/drive_c/windows/system32"
wow="$prefix/drive_c/windows/syswow64"
[ -d "$wow" ] || fail "$prefix is not a 64-bit prefix (no syswow64)"
cli32="$win32/cli/crc32sum.exe"
for program in "$cli32" "$win32/tests/window_tests.exe" "$win32/tests/platform_tests.exe"; do
  [ -f "$program" ] || fail "$program is missing: build the win32 preset first"
done

# A probe whose two copies differ in size, CRC-32 and version, a file that
# only the 32-bit view has, and a list of the probe beside it (its 32-bit
# counterpart names a file that is nowhere).
probe=crc32check-probe.dll
only32=crc32check-only32.dll
list=crc32check-probe.crc
cleanup() { rm -f "$system/$probe" "$wow/$probe" "$wow/$only32" "$system/$list" "$wow/$list"; }
trap cleanup EXIT
cp "$fixtures/us_english64.dll" "$system/$probe"
cp "$fixtures/two_languages.dll" "$wow/$probe"
cp "$fixtures/us_english.dll" "$wow/$only32"

details() { "$run" "$1" --details "$2" | tr -d '\r'; }
# Runs the NativeView tests (or those FILTER names) of a 32-bit test
# program; fails unless some ran and all passed.
native_view_tests() {
  out=$("$run" "$1" --gtest_filter="${2:-NativeView.*}" 2>&1) || { printf '%s\n' "$out" >&2; return 1; }
  printf '%s\n' "$out" | grep -q '^\[  PASSED  \] [1-9]' || { printf '%s\n' "$out" >&2; return 1; }
}
field() { printf '%s\n' "$1" | sed -n "s/^$2 *: //p"; }

for name in kernel32.dll "$probe"; do
  path="C:\\windows\\system32\\$name"
  expected=$(details "$native" "$path") || fail "the 64-bit program cannot read $path"
  size=$(field "$expected" Size) crc=$(field "$expected" CRC32) version=$(field "$expected" Version)
  [ "$size" = "$(stat -c %s "$system/$name")" ] || fail "the 64-bit program saw $size bytes in $name"
  copy=$(details "$native" "C:\\windows\\syswow64\\$name")
  [ "$(field "$copy" CRC32)" != "$crc" ] || fail "the two copies of $name do not differ"
  echo "native_view: $name: $size bytes, CRC $crc, version '$version' (the 32-bit copy:" \
    "$(field "$copy" Size) bytes, CRC $(field "$copy" CRC32), version '$(field "$copy" Version)')"

  ours=$(details "$cli32" "$path") || fail "crc32sum.exe (32-bit) cannot read $path"
  [ "$ours" = "$expected" ] || fail "crc32sum.exe (32-bit) saw:
$ours
where 64-bit programs see:
$expected"
  listed="$path|$(field "$copy" Size)|$(field "$copy" CRC32)|$(field "$copy" Version)"
  CRC32_NATIVE_VIEW="$path|$size|$crc|$version" CRC32_DIALOG_VIEW="$listed" \
    native_view_tests "$win32/tests/window_tests.exe" 'NativeView.*:DialogView.*' ||
    fail "the 32-bit window did not show $path as it is, or picked in its dialog as listed there"
done

CRC32_NATIVE_VIEW="C:\\windows\\system32\\$probe|$(stat -c %s "$system/$probe")|-|-" \
  native_view_tests "$win32/tests/platform_tests.exe" || fail "the redirection scope failed"

# A file only the 32-bit view has, picked in the window's dialog, is that
# file; typed, it is not there.
only=$(details "$native" "C:\\windows\\syswow64\\$only32")
CRC32_DIALOG_VIEW="C:\\windows\\system32\\$only32|$(field "$only" Size)|$(field "$only" CRC32)|$(field "$only" Version)" \
  native_view_tests "$win32/tests/window_tests.exe" 'DialogView.*' ||
  fail "the 32-bit window did not check $only32 as its dialog listed it"

# A list under system32 is the 64-bit one, and so are the names beside it
# (-g: looked for beside the list).
crc=$(field "$(details "$native" "C:\\windows\\system32\\$probe")" CRC32)
printf '%08X  %s\n' "0x$crc" "$probe" >"$system/$list"
printf '%08X  %s\n' "0x$crc" nowhere.dll >"$wow/$list"
out=$("$run" "$cli32" -c -g "C:\\windows\\system32\\$list" | tr -d '\r') ||
  fail "crc32sum.exe -c failed on the list under system32: $out"
[ "$(printf '%s\n' "$out" | head -n 1)" = "$probe: OK" ] || fail "crc32sum.exe -c printed '$out'"

# A file that only the 32-bit view has is not there for the named path.
if out=$("$run" "$cli32" "C:\\windows\\system32\\$only32" 2>&1); then
  fail "crc32sum.exe found $only32 under system32: $out"
fi
echo "native_view: the 32-bit programs describe the files under system32 as 64-bit programs see them"
