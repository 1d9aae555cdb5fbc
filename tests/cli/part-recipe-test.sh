#!/bin/sh
# The README's recipe for one large file summed by several machines, in
# its local form: GNU parallel runs crc32sum --range on each part at once
# (local job slots stand in for hosts), and --combine joins the part lines,
# shuffled, into the line one crc32sum of the whole file prints. Then the
# part listing of a sender finds the one part of a copy that was changed.
#   part-recipe-test.sh CRC32SUM
set -eu
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "part_recipe: $*" >&2; exit 1; }
cd "$work"

# 5 GiB, sparse, with bytes of its own in three places (one past 4 GiB).
truncate -s 5G disk.img
for at in 1000 2147483647 4500000000; do
  printf 'data at %s' "$at" | dd of=disk.img bs=1 seek="$at" conv=notrunc status=none
done

size=$(stat -c %s disk.img) part=$((1024 * 1024 * 1024))
seq 0 $part $((size - 1)) | sed "s/\$/:$part/" |
  parallel --will-cite -j 4 "$program" --range={} disk.img > parts
[ "$(grep -c '' parts)" -eq 5 ] || fail "the jobs printed $(grep -c '' parts) part lines"
whole=$("$program" disk.img)
joined=$(shuf parts | "$program" --combine)
[ "$joined" = "$whole" ] || fail "--combine gave '$joined', the whole file '$whole'"

# The sender's listing, one pass; one byte of the copy changed in part 3.
"$program" --part-size=1G disk.img > published
cmp -s published "$(LC_ALL=C sort -n parts > sorted && echo sorted)" ||
  fail "--part-size and the ranges disagree"
cp --sparse=always disk.img copy.img
sed 's/ disk\.img$/ copy.img/' published > copy.parts
printf X | dd of=copy.img bs=1 seek=2200000000 conv=notrunc status=none
if "$program" -c copy.parts > verdicts; then fail "a changed copy verified"; fi
failed=$(grep -c ': FAILED$' verdicts)
[ "$failed" -eq 1 ] || fail "$failed parts failed, not 1: $(cat verdicts)"
grep -qx 'copy.img (2147483648+1073741824): FAILED' verdicts || fail "$(cat verdicts)"
echo "part_recipe: 5 parts of 5 GiB joined from parallel jobs; the changed part found"
