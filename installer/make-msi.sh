#!/bin/sh
# Makes a Windows Installer package from CRC32Check.wxs beside this script
# (per machine) or CRC32Check-user.wxs (SCOPE user, for one user): wixl in
# a scratch copy of FILES, the folder of the files the package holds, then
# the tables wixl cannot write completed.
#   make-msi.sh FILES ARCH VERSION WEB-SITE OUT.msi [machine|user]
# ARCH is x86 or x64; VERSION is the product's (MAJOR.MINOR.PATCH).
#
# The same inputs give the same bytes. The package is dated
# SOURCE_DATE_EPOCH (the build passes its last commit's date; 1980-01-01
# without it): wixl writes the summary's dates from the clock, so it runs
# under a clock stopped at that date (faketime), and the cabinet's from the
# files' times, so the copies carry that date. The product code is one per
# scope, architecture and version; the package code, which must change
# whenever the package does, is made from everything that goes in.
set -eu
files=$1 arch=$2 version=$3 website=$4 out=$5 scope=${6:-machine}
here="$(cd "$(dirname "$0")" && pwd)"
case $scope in
  machine) wxs="$here/CRC32Check.wxs" ;;
  user) wxs="$here/CRC32Check-user.wxs" ;;
  *) printf 'make-msi: unknown scope %s\n' "$scope" >&2; exit 2 ;;
esac
case $out in /*) ;; *) out="$(pwd)/$out" ;; esac
epoch=${SOURCE_DATE_EPOCH:-315532800}
fail() { printf 'make-msi: %s\n' "$*" >&2; exit 1; }
command -v faketime >/dev/null || fail "faketime is missing: run scripts/setup"

# A GUID from the SHA-1 of standard input, with the version (5) and variant
# bits of a name-based UUID, so that it reads as one.
guid_of_input() {
  h=$(sha1sum | cut -c1-32 | tr a-f A-F)
  part() { printf '%s' "$h" | cut -c"$1"; }
  variant=$(printf '%X' $(((0x$(part 17) & 3) | 8)))
  printf '%s-%s-5%s-%s%s-%s\n' "$(part 1-8)" "$(part 9-12)" "$(part 14-16)" "$variant" \
    "$(part 18-20)" "$(part 21-32)"
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$files"/* "$scratch/"
chmod 0644 "$scratch"/*
touch -d "@$epoch" "$scratch"/*

product_code=$(printf 'CRC32Check %s %s %s\n' "$scope" "$arch" "$version" | guid_of_input)
package_code=$({
  printf '%s\n' "$scope" "$arch" "$version" "$website" "$epoch"
  wixl --version
  cat "$0" "$wxs"
  for f in $(cd "$scratch" && LC_ALL=C ls); do printf '%s\n' "$f"; cat "$scratch/$f"; done
} | guid_of_input)

# Both tools keep the clock's date; in UTC, whatever the build machine's zone.
export TZ=UTC
at_epoch() { faketime -f "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" "$@"; }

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

(cd "$scratch" && at_epoch wixl -a "$arch" -D Arch="$arch" -D Version="$version" \
  -D WebSite="$website" -D ProductCode="$product_code" -o "$out" "$wxs") || fail "wixl failed"

# wixl records every file as unversioned, with a hash of its contents. The
# programs are versioned files: Windows Installer compares them with a file
# in their place by version and language (File table), and keeps hashes for
# unversioned files only (MsiFileHash table).
for program in CRC32Check.exe crc32sum.exe; do
  # VS_FIXEDFILEINFO: signature, structure version, then the version.
  fixed=$(resource_words "$scratch/$program" VS_VERSION_INFO '\xbd\x04\xef\xfe' 8)
  file_version=$(echo "$fixed" | awk '{ print $6 "." $5 "." $8 "." $7 }')
  language=$(resource_words "$scratch/$program" Translation '[\x00-\xff]' 1)
  language=${language##* }
  at_epoch msibuild "$out" \
    -q "UPDATE File SET Version = '$file_version', Language = '$language' WHERE File = '$program'" \
    -q "DELETE FROM MsiFileHash WHERE File_ = '$program'" || fail "msibuild failed on $out"
done

# Programs and Features: the size (ARPSIZE, in KiB) of the files installed,
# and the folder, set by an immediate action once costing has resolved
# INSTALLDIR (wixl makes it a deferred one at the end).
bytes=0
for f in CRC32Check.exe crc32sum.exe README.md LICENSE; do
  bytes=$((bytes + $(wc -c <"$scratch/$f")))
done
at_epoch msibuild "$out" \
  -q "INSERT INTO Property (Property, Value) VALUES ('ARPSIZE', '$(((bytes + 1023) / 1024))')" \
  -q "UPDATE CustomAction SET Type = 51 WHERE Action = 'SetInstallLocation'" \
  -q "UPDATE InstallExecuteSequence SET Sequence = 1001 WHERE Action = 'SetInstallLocation'" ||
  fail "msibuild failed on $out"
if [ "$scope" = user ]; then
  at_epoch msibuild "$out" -q "INSERT INTO RemoveFile (FileKey, Component_, DirProperty, InstallMode)
    VALUES ('RemoveUserPrograms', 'Window', 'UserProgramsFolder', 2)" || fail "msibuild failed on $out"
fi

# The package code, in the summary; its other fields as wixl wrote them.
summary() { msiinfo suminfo "$out" | sed -n "s/^$1: //p"; }
at_epoch msibuild "$out" -s "$(summary Subject)" "$(summary Author)" "$(summary Template)" \
  "{$package_code}" || fail "msibuild failed on $out"
