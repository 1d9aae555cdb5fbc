#!/bin/sh
# A second build of the same sources gives the same packages, byte for
# byte: the sources are copied to another folder (other paths, other file
# times), configured with the same preset in another build folder, later,
# in another time zone and without the compiler cache, and only the
# programs and packages are built (no test suites). The packages this
# build's folder makes are compared with the copy's:
#   host: the .deb; win32: the ZIP and both MSIs; win64: both MSIs.
#   rebuild-test.sh SOURCE-DIR BUILD-DIR PRESET SOURCE-DATE-EPOCH [WIN64-BUILD-DIR]
# The win32 ZIP holds the 64-bit programs too: both ZIPs take them from
# WIN64-BUILD-DIR (the win64 test proves those rebuild the same).
set -eu
source=$1 build=$2 preset=$3 epoch=$4 win64=${5:-}
fail() { echo "package_rebuild: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sources as they stand (edits not yet committed included), under a
# path of another length.
copy="$work/another/folder/sources"
mkdir -p "$copy"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy")
else
  (cd "$source" && tar --exclude=./build -cf - .) | (cd "$copy" && tar -xf -)
fi

case $preset in
  host) targets="crc32sum" ;;
  win32 | win64) targets="CRC32Check crc32sum windows_installer" ;;
  *) fail "unknown preset $preset" ;;
esac
again="$work/build-again"
options="-DBUILD_TESTING=OFF"
[ -z "$win64" ] || options="$options -DCRC32_WIN64_BUILD_DIR=$win64"
# shellcheck disable=SC2086 # $options and $targets hold separate words
(cd "$copy" && export SOURCE_DATE_EPOCH="$epoch" TZ=Pacific/Kiritimati CCACHE_DISABLE=1 &&
  cmake --preset "$preset" -B "$again" $options >"$work/configure.log" 2>&1 &&
  cmake --build "$again" --target $targets >"$work/build.log" 2>&1) ||
  { tail -n 30 "$work/configure.log" "$work/build.log" >&2; fail "the second build failed"; }

# The packages CPack makes, from each build folder; the MSIs the builds made.
packages() {  # BUILD-DIR OUT
  mkdir -p "$2"
  case $preset in
    host) (cd "$1" && cpack -G DEB -B "$2/cpack" >"$2/cpack.log" 2>&1) ;;
    win32) (cd "$1" && cpack -G ZIP -B "$2/cpack" >"$2/cpack.log" 2>&1) ;;
    *) true ;;
  esac || { cat "$2/cpack.log" >&2; fail "cpack failed in $1"; }
  for package in "$2"/cpack/*.deb "$2"/cpack/*.zip "$1"/packages/*.msi; do
    [ ! -f "$package" ] || cp "$package" "$2/"
  done
}
packages "$build" "$work/first"
packages "$again" "$work/second"

count=0
for first in "$work"/first/*.deb "$work"/first/*.zip "$work"/first/*.msi; do
  [ -f "$first" ] || continue
  name=$(basename "$first")
  second="$work/second/$name"
  [ -f "$second" ] || fail "the second build made no $name"
  cmp -s "$first" "$second" ||
    fail "$name differs between the builds: $(cmp "$first" "$second" | head -n 1)"
  printf '%s  %s (both builds)\n' "$(sha256sum <"$first" | cut -d' ' -f1)" "$name"
  count=$((count + 1))
done
case $preset in host) expected=1 ;; win32) expected=3 ;; win64) expected=2 ;; esac
[ $count = $expected ] || fail "$count packages compared, $expected expected"
echo "package_rebuild: the $preset packages are the same bytes from a second build"
