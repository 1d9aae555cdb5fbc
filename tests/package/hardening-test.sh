#!/bin/sh
# The protections of the programs users get (cmake/Hardening.cmake).
#   hardening-test.sh deb BUILD-DIR
#     crc32sum as the Debian package holds it (stripped), by hardening-check.
#   hardening-test.sh windows OBJDUMP PROGRAM...
#     Windows programs: ASLR (with high entropy for 64-bit ones) and DEP in
#     their DLL characteristics, relocations to move them by, the stack
#     protector, and no DLL beside the system's (they stay single files).
set -eu
fail() { echo "hardening: $*" >&2; exit 1; }

check_deb() {
  build=$1
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
  dpkg-deb -x "$work"/out/crc32sum_*.deb "$work/root"
  program="$work/root/usr/bin/crc32sum"

  # Control-flow marks (IBT, SHSTK) reach a program only when every object
  # linked into it has them. The C library's start files (Scrt1.o, crti.o,
  # crtn.o) of Debian 12 have none, so no program built on it is marked,
  # Debian's own included: there the mark is not asked of hardening-check,
  # and the program's own code shows its landing pads (endbr64) instead.
  start_files=$(readelf -n "$(${CC:-cc} -print-file-name=Scrt1.o)" 2>/dev/null || true)
  cf_option=""
  if ! printf '%s\n' "$start_files" | grep -q 'x86 feature: IBT, SHSTK'; then
    cf_option=--nocfprotection
    pads=$(objdump -d "$program" | grep -c 'endbr64') || true
    [ "$pads" -ge 100 ] || fail "crc32sum has $pads endbr64 landing pads: built without -fcf-protection?"
  fi

  report=$(hardening-check $cf_option "$program") || fail "hardening-check fails: $report"
  printf '%s\n' "$report"
  # Every line says yes, but two that a program may rightly not earn:
  # - Stack clash protection: hardening-check recognises only the probe
  #   loop of a variable-sized allocation (alloca), which crc32sum makes
  #   none of, and says "unknown". The probes of its large fixed frames
  #   (a page subtracted, then a store at the new stack top) are looked
  #   for here instead.
  # - Control flow integrity, when the C library's start files carry no
  #   marks (above).
  unearned=$(printf '%s\n' "$report" | sed 1d | grep -v ': yes' |
    grep -v -e '^ Stack clash protection: unknown' -e "^ Control flow integrity: no" || true)
  [ -z "$unearned" ] || fail "not protected: $unearned"
  if printf '%s\n' "$report" | grep -q '^ Stack clash protection: unknown'; then
    objdump -d --no-show-raw-insn "$program" |
      grep -A1 -E 'sub +\$0x1000,%rsp' | grep -q -E 'orq +\$0x0,\(%rsp\)' ||
      fail "crc32sum probes no large stack frame: built without -fstack-clash-protection?"
  fi
  if [ -n "$cf_option" ] && printf '%s\n' "$report" | grep -q '^ Control flow integrity: yes'; then
    fail "the C library's start files are unmarked, yet crc32sum is marked"
  fi
}

check_windows() {
  objdump=$1
  shift
  for program in "$@"; do
    name=$(basename "$program")
    headers=$("$objdump" -p "$program")
    flags="DYNAMIC_BASE NX_COMPAT"
    printf '%s\n' "$headers" | grep -q '^Magic.*20b' && flags="$flags HIGH_ENTROPY_VA"
    for flag in $flags; do
      printf '%s\n' "$headers" | grep -q "^[[:space:]]*$flag\$" || fail "$name lacks $flag"
    done
    "$objdump" -h "$program" | grep -q ' \.reloc ' || fail "$name has no relocations to move it by"
    calls=$("$objdump" -d "$program" | grep -c -E 'call.*<_*_stack_chk_fail>') || true
    [ "$calls" -gt 0 ] || fail "$name has no stack protector (no call of __stack_chk_fail)"
    dlls=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' |
      grep -i -e ssp -e gcc -e stdc -e pthread || true)
    [ -z "$dlls" ] || fail "$name needs DLLs of the compiler's: $dlls"
    printf '%s: %s, .reloc, %s calls of __stack_chk_fail\n' "$name" \
      "$(printf '%s\n' "$headers" | sed -n 's/^DllCharacteristics[[:space:]]*/DllCharacteristics /p')" \
      "$calls"
    printf '%s\n' "$headers" | sed -n '/^DllCharacteristics/,/^[A-Z]/p' | sed '1d;$d'
  done
}

case ${1:-} in
  deb) check_deb "$2" ;;
  windows) shift && check_windows "$@" ;;
  *) fail "usage: hardening-test.sh deb BUILD-DIR | windows OBJDUMP PROGRAM..." ;;
esac
