#!/bin/sh
# The command-line program imports no GUI library: it must run where there
# is no desktop, and load nothing it does not use.
#   imports-test.sh OBJDUMP CRC32CHECK.EXE
set -eu
objdump=$1 program=$2
imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
[ -n "$imports" ] || { echo "crc32sum_imports: no import table read" >&2; exit 1; }
for gui in user32.dll gdi32.dll comctl32.dll winspool.drv comdlg32.dll; do
  case " $imports" in
    *" $gui "*) echo "crc32sum_imports: crc32sum.exe imports $gui (all: $imports)" >&2; exit 1 ;;
  esac
done
echo "crc32sum_imports: crc32sum.exe imports $imports"
