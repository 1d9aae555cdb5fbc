#!/bin/sh
# crc32sum against the tools people compare it with, on this machine:
# a cached 1 GiB file, 20,000 small files, a tree of them (-r), cold runs
# where the page cache may be dropped, and peak memory. The contenders
# run interleaved, round after round, so that all see the same machine
# state; each line gives the median of the rounds. Prints figures and
# judges nothing.
# The baseline is the build's bench/read_loop: a bare loop of 8 KiB read()
# calls (dd with bs=8k also writes each block, and takes longer). With
# --busy N, N processes spin beside every contender and the baseline for the
# whole run, as on a machine that also compiles or encodes. With --only,
# just the sections named run (file small tree cold memory devices list
# threads).
# The simulated devices (a disk with one head, an SSD) are the build's
# bench/libsimulated_reads.so, preloaded into crc32sum and cat alike.
#   bench/cli_bench.sh [--busy N] [--only "SECTION..."] [CRC32CHECK] [ROUNDS]
set -eu
busy=0
only=""
while :; do
  case ${1:-} in
    --busy) busy=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) break ;;
  esac
done
want() { [ -z "$only" ] || case " $only " in *" $1 "*) true ;; *) false ;; esac; }
program=${1:-build/host/cli/crc32sum}
rounds=${2:-7}
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
read_loop=$(dirname "$program")/../bench/read_loop
simulated=$(dirname "$program")/../bench/libsimulated_reads.so
[ -x "$read_loop" ] || { echo "cli_bench: $read_loop is missing: build the host preset" >&2; exit 1; }
work=$(mktemp -d /tmp/crc32sum-bench.XXXXXX)
spinners=""
trap '[ -z "$spinners" ] || kill $spinners; rm -rf "$work"' EXIT
cd "$work"
for _ in $(seq "$busy"); do
  sh -c 'while :; do :; done' &
  spinners="$spinners $!"
done
[ "$busy" -eq 0 ] || echo "== $busy spinning processes beside every run"

# Wall-clock seconds of one run of "$@", output discarded.
seconds() {
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Whether this machine lets the page cache be dropped (root, and a kernel
# that allows it): cold runs need it.
can_drop() { sync && echo 3 2>/dev/null >/proc/sys/vm/drop_caches; }
before_run=:

# Runs each named contender once a round; prints "name median ratio".
# $before_run runs, untimed, before each run (can_drop for cold runs).
race() {
  baseline=$1
  shift
  for round in $(seq "$rounds"); do
    for name in "$@"; do
      eval "cmd=\$cmd_$name"
      $before_run
      seconds sh -c "$cmd" >>"times.$name"
    done
  done
  base=$(median <"times.$baseline")
  for name in "$@"; do
    m=$(median <"times.$name")
    printf '  %-22s %8.3f s  %6.2f x %s\n' "$name" "$m" "$(echo "$m / $base" | bc -l)" "$baseline"
  done
  rm -f times.*
}

head -c 1073741824 /dev/urandom >big.bin
cat big.bin >/dev/null
if want file; then
echo "== a cached 1 GiB file ($rounds rounds)"
cmd_read_8k="'$read_loop' big.bin"
cmd_dd_8k="dd if=big.bin of=/dev/null bs=8k"
cmd_cat="cat big.bin"
cmd_crc32sum="'$program' big.bin"
cmd_rhash="rhash --crc32 big.bin"
cmd_cksum="cksum big.bin"
cmd_7z="7z h -scrcCRC32 big.bin"
race read_8k read_8k dd_8k cat crc32sum rhash cksum 7z
fi

mkdir small
awk 'BEGIN { srand(7); for (i = 0; i < 20000; i++) print i, 1024 + int(rand() * 64512) }' |
  while read -r i size; do head -c "$size" big.bin >"small/$i"; done
find small -type f | sort >names
cat small/* >/dev/null
if want small; then
echo "== 20,000 files of 1 to 64 KiB ($rounds rounds)"
cmd_rhash="xargs rhash --crc32 <names"
cmd_crc32sum="xargs '$program' <names"
cmd_cksum="xargs cksum <names"
race rhash rhash crc32sum cksum
fi

mkdir tree
for i in $(seq 0 199); do mkdir "tree/d$i"; done
awk '{ printf "%s tree/d%d/%s\n", $0, NR % 200, NR }' names | while read -r from to; do ln "$from" "$to"; done
cat tree/*/* >/dev/null
if want tree; then
echo "== a tree of those files in 200 folders, cached ($rounds rounds)"
cmd_rhash="rhash -r --crc32 tree"
cmd_crc32sum="'$program' -r tree"
race rhash rhash crc32sum
/usr/bin/time -f "  crc32sum -r tree: %M KiB peak resident" "$program" -r tree 2>&1 >/dev/null | tail -1
fi

if ! want cold; then
  :
elif can_drop; then
  cold_rounds=$(( rounds < 3 ? rounds : 3 ))
  echo "== nothing cached: the tree, and the 1 GiB file ($cold_rounds rounds, caches dropped before each run)"
  before_run=can_drop
  saved_rounds=$rounds
  rounds=$cold_rounds
  cmd_cat16="find tree -type f | xargs -n 200 -P 16 cat"
  cmd_crc32sum="'$program' -r tree"
  race cat16 cat16 crc32sum
  cmd_cat="cat big.bin"
  cmd_crc32sum="'$program' big.bin"
  race cat cat crc32sum
  can_drop
  /usr/bin/time -f "  crc32sum -r tree, nothing cached: %M KiB peak resident" "$program" -r tree 2>&1 >/dev/null | tail -1
  before_run=:
  rounds=$saved_rounds
else
  echo "== nothing cached: not measured (this machine does not let /proc/sys/vm/drop_caches be written)"
fi

if want memory; then
echo "== peak memory"
truncate -s 4G sparse.bin
: >empty.bin
for f in empty.bin sparse.bin; do
  /usr/bin/time -f "  $f: %M KiB peak resident" "$program" "$f" 2>&1 >/dev/null | tail -1
done
fi

if want devices; then
  [ -f "$simulated" ] || { echo "cli_bench: $simulated is missing: build the host preset" >&2; exit 1; }
  device_rounds=$(( rounds < 5 ? rounds : 5 ))
  mkdir device
  for i in $(seq 10 25); do head -c 16777216 /dev/urandom >"device/f$i"; done
  cat device/* >/dev/null
  for device in disk ssd; do
    echo "== 16 files of 16 MiB on a simulated $device, cat reading them in order ($device_rounds rounds)"
    saved_rounds=$rounds
    rounds=$device_rounds
    cmd_cat="CRC32_SIMULATED_DEVICE=$device LD_PRELOAD='$simulated' cat device/*"
    cmd_crc32sum="CRC32_SIMULATED_DEVICE=$device LD_PRELOAD='$simulated' '$program' device/*"
    cmd_crc32sum_j1="CRC32_SIMULATED_DEVICE=$device LD_PRELOAD='$simulated' '$program' -j 1 device/*"
    race cat cat crc32sum crc32sum_j1
    rounds=$saved_rounds
  done
fi

# The listing of 4,000 of the small files, once: the list section repeats
# it, and the threads section checks it.
head -n 4000 names >names4k
xargs "$program" --sfv <names4k | grep -v '^;' >once.sfv

if want list; then
  list_rounds=$(( rounds < 3 ? rounds : 3 ))
  echo "== a list of 4,000,000 lines naming 4,000 small files 1,000 times each, cached ($list_rounds rounds)"
  for _ in $(seq 1000); do cat once.sfv; done >list.sfv
  saved_rounds=$rounds
  rounds=$list_rounds
  cmd_rhash="rhash -c list.sfv"
  cmd_crc32sum="'$program' -c --quiet list.sfv"
  race rhash rhash crc32sum
  /usr/bin/time -f "  crc32sum -c of 4,000,000 lines: %M KiB peak resident" "$program" -c --quiet list.sfv 2>&1 >/dev/null | tail -1
  rounds=$saved_rounds
fi

# The most threads crc32sum runs at once, everything cached, on one core
# (taskset), sampled from /proc as it runs.
if want threads && command -v taskset >/dev/null; then
  echo "== peak threads on one core, everything cached"
  for what in "-r tree" "big.bin" "-c --quiet once.sfv"; do
    python3 - "$program" $what <<'PY'
import os, subprocess, sys, time
child = subprocess.Popen(["taskset", "-c", "0"] + sys.argv[1:], stdout=subprocess.DEVNULL)
most = 0
while child.poll() is None:
    try:
        most = max(most, len(os.listdir("/proc/%d/task" % child.pid)))
    except FileNotFoundError:
        break
    time.sleep(0.0005)
print("  crc32sum %s: %d threads at most" % (" ".join(sys.argv[2:]), most))
PY
  done
fi
