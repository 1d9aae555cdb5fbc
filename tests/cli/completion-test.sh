#!/bin/sh
# crc32sum's bash completion, run by the bash-completion framework as it
# runs an installed one: options from a prefix, exactly the options the
# manual page has entries for, files by default, lists after -c, and only
# names after "--".
#   completion-test.sh COMPLETION MAN-PAGE
set -eu
completion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") page=$2
framework=/usr/share/bash-completion/bash_completion
fail() { echo "crc32sum_completion: $*" >&2; exit 1; }
[ -f "$framework" ] || fail "no bash-completion framework at $framework (scripts/setup installs it)"
# The options with an entry in the manual page: the tag line after .TP,
# where "\-" is "-".
entries=$(awk 'tag { print } { tag = ($0 == ".TP") }' "$page" | sed 's/\\-/-/g' |
  grep -oE -- '(^|[ "])--?[A-Za-z][A-Za-z0-9-]*' | sed 's/^[^-]*//' | LC_ALL=C sort | tr '\n' ' ')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir photos
touch album.sfv photos.crc notes.doc ./-odd

# What completing the last of the words offers, sorted, on one line.
offered() {
  bash --norc --noprofile -c '
    . "$1" && . "$2" || exit 1
    shift 2
    COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)) COMP_LINE="$*" COMP_POINT=${#COMP_LINE}
    _crc32sum
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "' \
    completion-test "$framework" "$completion" "$@"
}

# Each case: what is offered | the words, the last one being completed.
while IFS='|' read -r expected words; do
  # eval: the words are split on blanks, and '' is an empty word
  got=$(eval offered crc32sum $words) || fail "the completion failed on: crc32sum $words"
  [ "$got" = "$expected" ] || fail "crc32sum $words: offered '$got', not '$expected'"
done <<'EOF'
--recursive |--rec
--check --check-names |--check
--no-progress |--no
-L |-L
-odd album.sfv notes.doc photos photos.crc |''
notes.doc |--sfv -r no
album.sfv photos photos.crc |-c ''
album.sfv photos photos.crc |-cw ''
album.sfv photos photos.crc |--quiet --check x.sfv ''
-odd |-- -
-odd album.sfv notes.doc photos photos.crc |-- -c ''
EOF

# Every option offered has an entry in the manual page, and each entry is
# offered: the two are written from the same list.
# An option that takes a value is offered with its "=".
all=$(offered crc32sum - | sed 's/= / /g')
[ "$all" = "$entries" ] || fail "completion offers '$all'; the manual page has entries for '$entries'"
echo "crc32sum_completion: completes options, files and lists; offers the manual page's options"
