#!/bin/sh
# crc32sum's manual page as the build makes it: groff and man read it
# without a warning (man as lintian runs it), its NAME line gives the
# one-line description apropos and whatis show, and each option that
# crc32sum --help names has an entry of its own.
#   man-page-test.sh MAN-PAGE CRC32SUM
set -eu
page=$1 program=$2
fail() { echo "crc32sum_man: $*" >&2; exit 1; }

warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns: $warnings"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || fail "man failed: $warnings"
[ -z "$warnings" ] || fail "man warns: $warnings"

whatis=$(lexgrog "$page") || fail "lexgrog cannot read the NAME section: $whatis"
case $whatis in
  *': "crc32sum - '?*) ;;
  *) fail "the NAME line reads as: $whatis" ;;
esac

# An entry is the tag line after .TP; "\-" in it is "-".
entries=$(awk 'tag { print } { tag = ($0 == ".TP") }' "$page" | sed 's/\\-/-/g')
options=$("$program" --help | grep -oE -- '(^|[[:space:][(,])--?[A-Za-z][A-Za-z0-9-]*' |
  sed 's/^[^-]*//' | sort -u)
[ -n "$options" ] || fail "no options found in crc32sum --help"
for option in $options; do
  printf '%s\n' "$entries" | grep -qE -- "(^|[ \"])$option(\$|[ \",=])" ||
    fail "$option, in crc32sum --help, has no entry in the manual page"
done
# Where --help says an option goes with some modes only ("with -c or
# --check-names: ..."), its entry, or the heading of its section, names
# each of them.
"$program" --help | sed -n 's/^ *\(-[A-Za-z], \)\{0,1\}\(--[a-z0-9-]*\)  *with \([^:]*\):.*/\2 \3/p' |
while read -r option modes; do
  text=$(sed 's/\\-/-/g' "$page" | awk -v option="$option" '
    /^\.SS/ { heading = $0 }
    tag { inside = index($0, option) > 0; if (inside) entry = heading "\n" $0; tag = 0; next }
    /^\.TP/ || /^\.S[HS]/ { inside = 0; tag = ($0 == ".TP"); next }
    inside { entry = entry "\n" $0 }
    END { print entry }')
  for mode in $(printf '%s\n' "$modes" | sed 's/,/ /g; s/ or / /g'); do
    printf '%s\n' "$text" | grep -qF -- "$mode" ||
      fail "--help says $option goes with $mode; its entry in the manual page does not"
  done
done

echo "crc32sum_man: the page reads without warnings and has an entry for each of:" $options
