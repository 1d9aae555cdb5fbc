#!/bin/sh
# crc32sum.exe under Wine: sums of a file by name and as redirected
# standard input, the details of a version fixture, and a list verified,
# with the exit statuses a script relies on.
#   under-wine.sh WINE-RUN CRC32CHECK.EXE FIXTURE
set -u
run=$1 program=$2 fixture=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 123456789 > digits.txt
fail() { echo "under-wine: $*" >&2; exit 1; }

out=$("$run" "$program" digits.txt | tr -d '\r') || fail "sum: exit $?"
[ "$out" = "CBF43926  digits.txt" ] || fail "sum: got '$out'"

# A file large enough to be read in pieces on two threads.
head -c 41943045 /dev/urandom > large.bin
expected=$(rhash --crc32 --simple large.bin | cut -c1-8 | tr a-f A-F)
out=$("$run" "$program" large.bin | tr -d '\r') || fail "large: exit $?"
[ "$out" = "$expected  large.bin" ] || fail "large: got '$out', rhash says $expected"

# The same file as redirected standard input: read once, in order.
out=$("$run" "$program" < large.bin | tr -d '\r') || fail "standard input: exit $?"
[ "$out" = "$expected  -" ] || fail "standard input: got '$out', rhash says $expected"

# A name that opens a character device is refused, never read (a port or
# a keyboard would wait for good).
for device in COM1 aux.txt CON; do
  timeout 60 "$run" "$program" "$device" >/dev/null 2>device.err
  status=$?
  [ $status -eq 1 ] || fail "$device: exit $status"
  err=$(tr -d '\r' <device.err)
  [ "$err" = "crc32sum: $device: Is a character device: not read" ] || fail "$device: said '$err'"
done

out=$("$run" "$program" --details "$(winepath -w "$fixture" 2>/dev/null || echo "$fixture")" | tr -d '\r')
printf '%s\n' "$out" | grep -qx 'Version  : 1.06.0008' || fail "details: got '$out'"

printf 'digits.txt CBF43926\r\n' > good.sfv
printf 'digits.txt 00000000\n' > bad.sfv
"$run" "$program" -c good.sfv >/dev/null || fail "good list: exit $?"
"$run" "$program" -c bad.sfv >/dev/null; [ $? -eq 1 ] || fail "bad list: not 1"
"$run" "$program" --bogus 2>/dev/null; [ $? -eq 2 ] || fail "bad usage: not 2"

# The tagged and base64 forms, written and read back.
out=$("$run" "$program" --tag --base64 digits.txt | tr -d '\r')
[ "$out" = "CRC32 (digits.txt) = y/Q5Jg==" ] || fail "--tag --base64: got '$out'"
printf '%s\n' "$out" > tagged.sum
"$run" "$program" --base64 digits.txt > base64.sum
rhash --crc32 --bsd digits.txt > rhash.sum
for list in tagged.sum base64.sum rhash.sum; do
  "$run" "$program" -c --strict "$list" >/dev/null || fail "$list: exit $?"
done
# Parts of a file past 4 GiB: a range there, and parts joined.
truncate -s 5G big.img
printf 'past four GiB' | dd of=big.img bs=1 seek=4294967300 conv=notrunc status=none
expected=$(dd if=big.img bs=1M skip=4096 count=1 status=none | rhash --crc32 --simple - |
  cut -c1-8 | tr a-f A-F)
out=$("$run" "$program" --range=4G:1M big.img | tr -d '\r')
[ "$out" = "4294967296+1048576/5368709120  $expected  big.img" ] || fail "range: got '$out'"
whole=$("$run" "$program" big.img | tr -d '\r')
"$run" "$program" --part-size=2G big.img > parts || fail "parts: exit $?"
joined=$(tac parts | "$run" "$program" --combine | tr -d '\r')
[ "$joined" = "$whole" ] || fail "--combine gave '$joined', the whole file '$whole'"
rm big.img

echo "under-wine: crc32sum.exe sums, details, verifies and exits as it should"
