#!/bin/sh
# Installs the build into a scratch prefix, builds a small project of its
# own against the installed CMake package, and runs it on a file.
#   consumer-test.sh BUILD-DIR CONSUMER-SOURCE [TOOLCHAIN-FILE RUNNER]
set -eu
build=$1 source=$2 toolchain=${3:-} runner=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_consumer: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" --component development >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "install failed"; }
if [ -n "$toolchain" ]; then
  # A cross toolchain searches packages only below its own root: name the
  # package's folder directly.
  locate="-DCMAKE_TOOLCHAIN_FILE=$toolchain -DCRC32Check_DIR=$work/prefix/lib/cmake/CRC32Check"
else
  locate="-DCMAKE_PREFIX_PATH=$work/prefix"
fi
# shellcheck disable=SC2086 # $locate holds separate arguments
cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release $locate >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "configure failed"; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "build failed"; }

printf 'hello\n' >"$work/hello.txt"
program="$work/build/consumer"
[ -n "$runner" ] && program="$work/build/consumer.exe"
out=$(cd "$work" && $runner "$program" hello.txt | tr -d '\r') || fail "consumer: exit $?"
[ "$out" = "CBF43926 363A3020" ] || fail "consumer printed '$out'"
echo "package_consumer: the installed package builds and sums: $out"
