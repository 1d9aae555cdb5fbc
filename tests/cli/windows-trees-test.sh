#!/bin/sh
# crc32sum.exe -r under Wine over a tree made on the Linux side, where
# names exist that Windows' own rules would rewrite: a trailing dot or
# blank, reserved device names, paths past 260 characters. Each is summed
# as the file it is. Links that loop are found by identity (Wine shows
# Linux links as plain folders), and a reader that goes away ends the run.
#   windows-trees-test.sh WINE-RUN CRC32SUM.EXE
set -u
run=$1 program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "windows-trees: $*" >&2; exit 1; }
crc() { rhash --crc32 --simple "$1" | cut -c1-8 | tr a-f A-F; }

mkdir t
for name in a 'a.' 'b ' 'c..' aux.txt con NUL com1.txt; do
  printf '%s' "content of $name" > "t/$name"
done
deep=t/deep
for i in 1 2 3 4; do deep=$deep/$(printf %070d $i); done
mkdir -p "$deep"
printf deep > "$deep/f"

expected=$(find t -type f | LC_ALL=C sort | while IFS= read -r f; do
  printf '%s  %s\n' "$(crc "$f")" "$(printf '%s' "$f" | tr / '\\')"
done)
timeout 120 "$run" "$program" -r t >out 2>err
status=$?
out=$(tr -d '\r' <out)
[ "$status" -eq 0 ] || fail "-r t: exit $status: $(cat err)"
got=$(printf '%s\n' "$out" | LC_ALL=C sort)
want=$(printf '%s\n' "$expected" | LC_ALL=C sort)
[ "$got" = "$want" ] || fail "-r t gave
$got
where the files are
$want"

# The listing verifies by the names it holds, long ones included.
printf '%s\n' "$out" | grep -v -e ' t\\a\.$' -e ' t\\b $' -e ' t\\c\.\.$' -e aux -e con -e NUL \
  -e com1 > list.sum
timeout 120 "$run" "$program" -c list.sum >check.out 2>&1 ||
  fail "-c of the listing: $(cat check.out)"

# a/up leads back to the tree's top, a/self to its own folder.
mkdir -p L/a
printf x > L/a/x
ln -s .. L/a/up
ln -s ../a L/a/self
timeout 120 "$run" "$program" -r L >out 2>err
status=$?
out=$(tr -d '\r' <out)
[ "$status" -eq 1 ] || fail "loops: exit $status"
[ "$out" = "$(crc L/a/x)  L\\a\\x" ] || fail "loops: got '$out'"
loops=$(tr -d '\r' <err | grep -c 'a link back to a folder being walked')
[ "$loops" -eq 2 ] || fail "loops: said '$(cat err)'"

# A reader that goes away after the first line ends the run with the
# write error.
mkdir many
i=0
while [ $i -lt 400 ]; do head -c 20000 /dev/zero > many/$i; i=$((i + 1)); done
( timeout 120 "$run" "$program" -r many 2>pipe.err; echo $? > pipe.status ) | head -c 1 > /dev/null
[ "$(cat pipe.status)" = 1 ] || fail "closed pipe: exit $(cat pipe.status)"
grep -q 'write error' pipe.err || fail "closed pipe: said '$(cat pipe.err)'"
echo "windows-trees: odd names, long paths and loops are walked as the files they are"
