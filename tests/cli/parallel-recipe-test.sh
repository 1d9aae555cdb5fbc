#!/bin/sh
# The README's recipe for trees that outgrow one machine, in its local form:
# GNU parallel hands the names to several crc32sum jobs at once (local job
# slots stand in for hosts); their outputs, joined, are the listing one
# `crc32sum -r` makes, in another order, and verify as it does. The names
# are awkward on purpose: blanks at the ends, quotes, a backslash, a line
# feed, a leading dash, UTF-8.
#   parallel-recipe-test.sh CRC32SUM
set -eu
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "parallel_recipe: $*" >&2; exit 1; }
cd "$work"

mkdir -p "tree/sub dir/deep" tree/many
printf a >"tree/sub dir/it's here.txt"
printf b >'tree/back\slash'
printf c >"tree/new
line"
printf d >tree/-dash
printf e >"tree/many/é ü"
printf f >"tree/sub dir/deep/  two  blanks "
for i in $(seq 1 40); do printf '%s' "$i" >"tree/many/$i"; done

"$program" -r tree | LC_ALL=C sort >single
# The recipe, with hosts: --sshlogin host1,host2,: --workdir /the/same/path
find tree -type f -print0 |
  parallel --will-cite -0 -X -j 4 -n 5 "$program" >joined
[ "$(grep -c '' joined)" -eq 46 ] || fail "the jobs printed $(grep -c '' joined) lines"
LC_ALL=C sort joined | cmp -s - single || fail "the joined listing differs from a -r run's"
"$program" -c --quiet joined || fail "the joined listing does not verify"
echo "parallel_recipe: 46 files over several jobs, joined, equal one -r run and verify"
