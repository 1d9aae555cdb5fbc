#!/bin/sh
# The Windows Installer package of a build, in a fresh Wine prefix of its
# own (32-bit for the x86 package, 64-bit for the x64 one): installed, it
# puts every file, key and shortcut in place, and its Explorer verb's
# command shows a file's size and CRC-32 in the window; its Programs and
# Features entry names its folder and size; the package made again from the
# same files is the same bytes; a newer version replaces it in place, an
# older one is refused; removed, it leaves nothing behind. In a 64-bit
# prefix the 32-bit build's package is installed first and must be
# replaced.
#   msi-test.sh MSI MAKE-MSI FILES VERSION WEB-SITE WINDOW-SHOWS INSTALLED-PRODUCT [X86-MSI]
# FILES is the folder of the files the package holds, from which the build
# made it with MAKE-MSI; WINDOW-SHOWS and INSTALLED-PRODUCT are this build's
# helpers; SOURCE_DATE_EPOCH is the build's.
# Needs a display (the window opens).
set -eu
msi=$1 maker=$2 files=$3 version=$4 website=$5 shows=$6 info=$7 other=${8:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { printf 'package_msi: %s\n' "$*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs a display (xvfb-run -a ...)"
[ -z "$other" ] || [ -f "$other" ] || fail "$other is missing: build the win32 preset first"

# What Wine does not judge, read from the package's tables: the platform
# its summary names, the bitness of every component (Windows refuses a
# 64-bit component in a 32-bit package), the folder and the context.
. "$root/tests/package/msi-wine.sh"
case $(msiinfo suminfo "$msi" | sed -n 's/^Template: //p') in
  'Intel;1033') arch=x86 WINEARCH=win32 bits=0 folder=ProgramFilesFolder ;;
  'x64;1033') arch=x64 WINEARCH=win64 bits=1 folder=ProgramFiles64Folder ;;
  *) fail "$msi names no platform this test knows" ;;
esac
[ "$(table "$msi" Component | awk -F '\t' '{ print int($4 / 256) % 2 }' | sort -u)" = $bits ] ||
  fail "not every component of the $arch package is of its bitness"
table "$msi" Directory | grep -q "^INSTALLDIR	$folder	" ||
  fail "the $arch package does not install into $folder"
[ "$(property "$msi" ALLUSERS)" = 1 ] || fail "the package does not install per machine"
# The programs are versioned files (their resources: MAJOR.MINOR.0.PATCH,
# US English), so they are compared by version, not by a hash.
recorded=$(echo "$version" | awk -F . '{ print $1 "." $2 ".0." $3, 1033 }')
for program in CRC32Check.exe crc32sum.exe; do
  [ "$(table "$msi" File | awk -F '\t' -v p=$program '$1 == p { print $5, $6 }')" = "$recorded" ] ||
    fail "$program is not recorded with its version and language"
  ! table "$msi" MsiFileHash | grep -q "^$program	" || fail "$program has a hash"
done
# The folder for Programs and Features is set once costing has resolved it,
# by an immediate action (type 51) before anything is installed.
[ "$(table "$msi" CustomAction | awk -F '\t' '$1 == "SetInstallLocation" { print $2, $3, $4 }')" = \
  '51 ARPINSTALLLOCATION [INSTALLDIR]' ] || fail "no immediate action sets ARPINSTALLLOCATION"
[ "$(table "$msi" InstallExecuteSequence | awk -F '\t' '
  $1 == "CostFinalize" { cost = $3 } $1 == "SetInstallLocation" { set = $3 }
  $1 == "InstallValidate" { valid = $3 } END { print cost < set && set < valid }')" = 1 ] ||
  fail "ARPINSTALLLOCATION is not set between CostFinalize and InstallValidate"

make_wine_prefix

# The packages: this build's, its version made again from the same files
# (the same bytes: the package code and the dates come from what goes in),
# and the next version with another README.
next=$(echo "$version" | awk -F . '{ print $1 "." $2 "." $3 + 1 }')
make_package() {  # OUT VERSION FILES
  sh "$maker" "$3" $arch "$2" "$website" "$1" || fail "cannot make $1"
}
cp "$msi" "$work/first.msi"
cp -R "$files" "$work/next-files"
echo "This is the README of $next." >>"$work/next-files/README.md"
make_package "$work/rebuilt.msi" "$version" "$files"
cmp -s "$msi" "$work/rebuilt.msi" || fail "the package made again from the same files differs"
make_package "$work/next.msi" "$next" "$work/next-files"

drive="$WINEPREFIX/drive_c"
programs="$drive/Program Files/CRC32Check"
dir='C:\Program Files\CRC32Check\'
# Each package writes to its own view of the registry; in a 64-bit prefix
# the Programs and Features entries of both may be in either.
view=/reg:32 views=/reg:32
if [ $arch = x64 ]; then view=/reg:64 views='/reg:64 /reg:32'; fi
# The products in Programs and Features: "PRODUCT-CODE VERSION" lines.
entries() {
  for v in $views; do wine reg query "$uninstall" /s "$v" 2>/dev/null; done | tr -d '\r' | awk '
    /^HKEY/ { key = $0; sub(/.*\\/, "", key) }
    $1 == "DisplayName" && $3 == "CRC32Check" { named[key] = 1 }
    $1 == "DisplayVersion" { shown[key] = $3 }
    END { for (key in named) print key, shown[key] }'
}
shortcuts() {
  find "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs" \
    "$drive"/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs -name CRC32Check.lnk \
    2>/dev/null
}

# A version is a product code of its own; a package code changes with
# whatever goes in (here only the README, the version kept).
[ "$(code "$work/next.msi")" != "$(code "$msi")" ] || fail "the next version has the same product code"
make_package "$work/changed.msi" "$version" "$work/next-files"
package_code() { msiinfo suminfo "$1" | sed -n 's/^Revision number (UUID): //p'; }
[ "$(package_code "$work/changed.msi")" != "$(package_code "$msi")" ] ||
  fail "a package with another README has the same package code"

# The install: files, the verb, App Paths, the entry and its icon, the
# shortcut.
if [ -n "$other" ]; then
  msiexec /i "$other" && [ -f "$drive/Program Files (x86)/CRC32Check/CRC32Check.exe" ] ||
    fail "the x86 package does not install"
fi
msiexec /i "$msi" || fail "msiexec /i $msi failed: $(log)"
[ "$(entries)" = "$(code "$msi") $version" ] || fail "Programs and Features shows: $(entries)"
[ ! -e "$drive/Program Files (x86)/CRC32Check" ] || fail "the x86 product's files are left"
[ "$(LC_ALL=C ls "$programs" | tr '\n' ' ')" = "CRC32Check.exe LICENSE README.md crc32sum.exe " ] ||
  fail "$programs holds: $(ls "$programs")"
for file in CRC32Check.exe crc32sum.exe README.md LICENSE; do
  cmp -s "$programs/$file" "$files/$file" || fail "$file is not the build's"
done
expect 'HKLM\Software\Classes\*\shell\CRC32Check' '' 'Check CRC32'
expect 'HKLM\Software\Classes\*\shell\CRC32Check\command' '' "\"${dir}CRC32Check.exe\" \"%1\""
apppath='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\crc32sum.exe'
expect "$apppath" '' "${dir}crc32sum.exe"
entry="$uninstall\\$(code "$msi")"
expect "$entry" DisplayName CRC32Check
expect "$entry" DisplayVersion "$version"
expect "$entry" Publisher Tessivar
expect "$entry" URLInfoAbout "$website"
expect "$entry" InstallLocation "$dir"
# Its size in KiB, from ARPSIZE. (Wine writes EstimatedSize as 0 whatever
# the package says, and ARPSIZE as Size; Windows Installer sets
# EstimatedSize from its own costing of the files.)
kib=$(cat "$programs"/* | wc -c | awk '{ print int(($1 + 1023) / 1024) }')
expect "$entry" Size "$kib"
# Programs and Features shows an installed package's icon from its
# registration, not from the Uninstall key.
icon=$(wine "$info" "$(code "$msi")" ProductIcon | tr -d '\r') || fail "no product icon"
cmp -s "$(winepath -u "$icon")" "$files/app.ico" || fail "the product icon $icon is not app.ico"
# The shortcut starts the installed program. Per machine, Windows puts it
# in the common Start menu; Wine's Windows Installer in the user's.
[ "$(shortcuts | wc -l)" -eq 1 ] || fail "shortcuts: $(shortcuts)"
grep -aqF "${dir}CRC32Check.exe" "$(shortcuts)" ||
  fail "the shortcut does not start ${dir}CRC32Check.exe"

# The verb's command with %1 replaced by a file's full name, as Explorer
# starts it: the window shows the file, its size and its CRC-32.
mkdir "$work/My files"
printf 123456789 >"$work/My files/digits (1).txt"
file=$(winepath -w "$work/My files/digits (1).txt")
command=$(value 'HKLM\Software\Classes\*\shell\CRC32Check\command' '')
wine "$shows" "${command%%\%1*}$file${command#*%1}" "$file" 9 CBF43926 ||
  fail "the verb's command did not show $file in the window"

# Upgrades: each package over the one before, and the product installed
# after it. The next version replaces it (one entry, the new files); the
# older one is refused.
while read -r package outcome after; do
  if msiexec /i "$work/$package"; then result=installs; else result=refused; fi
  [ $result = "$outcome" ] || fail "$package: expected it $outcome, it $result: $(log)"
  [ "$(entries)" = "$(code "$work/$after") $(property "$work/$after" ProductVersion)" ] ||
    fail "after $package, Programs and Features shows: $(entries)"
done <<EOF
next.msi installs next.msi
first.msi refused next.msi
EOF
cmp -s "$programs/README.md" "$work/next-files/README.md" || fail "the upgrade left the old README"

# The removal leaves nothing: no file or folder (the program folder, the
# shortcut, the cached package and icon), no key or value.
msiexec /x "$work/next.msi" || fail "msiexec /x failed: $(log)"
left=$(cd "$drive" && find . -iname '*crc32*'; find windows/Installer -mindepth 1)
[ -z "$left" ] || fail "left behind: $left"
for hive in HKLM HKCU; do
  quiet wine reg export $hive "$(winepath -w "$work/$hive.reg")" /y || fail "cannot export $hive"
  keys=$(iconv -f UTF-16 -t UTF-8 "$work/$hive.reg" | grep -i -e crc32check -e crc32sum || true)
  [ -z "$keys" ] || fail "left in $hive: $keys"
done
echo "package_msi: the $arch package installs, starts its verb, upgrades and removes itself cleanly"
