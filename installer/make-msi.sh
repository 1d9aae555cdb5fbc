#!/bin/sh
# Makes a Windows Installer package from CRC32Check.wxs beside this script:
# wixl in FILES, the folder of the files the package holds, then the
# programs' versions written into the package.
#   make-msi.sh FILES ARCH VERSION WEB-SITE OUT.msi
# ARCH is x86 or x64; VERSION is the product's (MAJOR.MINOR.PATCH).
set -eu
files=$1 arch=$2 version=$3 website=$4 out=$5
wxs="$(cd "$(dirname "$0")" && pwd)/CRC32Check.wxs"
case $out in /*) ;; *) out="$(pwd)/$out" ;; esac
fail() { printf 'make-msi: %s\n' "$*" >&2; exit 1; }

# The little-endian 16-bit words that follow a key of a program's version
# resource (its UTF-16 name, the terminating null and the padding to four
# bytes): the fixed file information after VS_VERSION_INFO, the language
# and code page after Translation.
resource_words() {  # PROGRAM KEY FIRST-BYTES COUNT
  key=$(printf '%s' "$2" | sed 's/./&\\x00/g')
  at=$(LC_ALL=C grep -obUaP "$key\\x00\\x00(?:\\x00\\x00)?\\K$3" "$1" | head -n 1 | cut -d: -f1)
  [ -n "$at" ] || fail "$1 has no $2 in its version resource"
  od -An -tu2 -j"$at" -N$(($4 * 2)) "$1"
}

(cd "$files" && wixl -a "$arch" -D Arch="$arch" -D Version="$version" -D WebSite="$website" \
  -o "$out" "$wxs") || fail "wixl failed"

# wixl records every file as unversioned, with a hash of its contents. The
# programs are versioned files: Windows Installer compares them with a file
# in their place by version and language (File table), and keeps hashes for
# unversioned files only (MsiFileHash table).
for program in CRC32Check.exe crc32sum.exe; do
  # VS_FIXEDFILEINFO: signature, structure version, then the version.
  fixed=$(resource_words "$files/$program" VS_VERSION_INFO '\xbd\x04\xef\xfe' 8)
  file_version=$(echo "$fixed" | awk '{ print $6 "." $5 "." $8 "." $7 }')
  language=$(resource_words "$files/$program" Translation '[\x00-\xff]' 1)
  language=${language##* }
  msibuild "$out" \
    -q "UPDATE File SET Version = '$file_version', Language = '$language' WHERE File = '$program'" \
    -q "DELETE FROM MsiFileHash WHERE File_ = '$program'" || fail "msibuild failed on $out"
done
