#!/bin/sh
# The per-user Windows Installer package of a build, in a fresh Wine prefix
# of its own. Wine's installer always runs elevated, so what needs no
# administrator rights is read from the package's tables: no per-machine
# folder or registry root, ALLUSERS unset, the summary's "no elevation
# needed" bit. What Wine can show, it shows: installed beside the
# per-machine package, it puts its files in the user's Programs folder and
# its verb and App Paths in the user's hive, with an entry of its own in
# Programs and Features naming its folder, and its verb's command shows a
# file in the window; a newer version replaces it in place, an older one is
# refused; removed, it takes all of its own and leaves the per-machine
# install as it was. In a 64-bit prefix the 32-bit build's per-user package
# is installed first and must be replaced.
#   msi-user-test.sh USER-MSI MACHINE-MSI MAKE-MSI FILES VERSION WEB-SITE WINDOW-SHOWS [X86-USER-MSI]
# FILES is the folder of the files the packages hold, from which the build
# made them with MAKE-MSI; WINDOW-SHOWS is this build's helper.
# Needs a display (the window opens).
set -eu
msi=$1 machine=$2 maker=$3 files=$4 version=$5 website=$6 shows=$7 other=${8:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { printf 'package_msi_user: %s\n' "$*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "needs a display (xvfb-run -a ...)"
[ -z "$other" ] || [ -f "$other" ] || fail "$other is missing: build the win32 preset first"

. "$root/tests/package/msi-wine.sh"
case $(msiinfo suminfo "$msi" | sed -n 's/^Template: //p') in
  'Intel;1033') arch=x86 WINEARCH=win32 bits=0 view=/reg:32 ;;
  'x64;1033') arch=x64 WINEARCH=win64 bits=1 view=/reg:64 ;;
  *) fail "$msi names no platform this test knows" ;;
esac

# Without administrator rights: ALLUSERS unset (so no per-machine install
# whatever the user's rights), the summary's word count with bit 8 ("no
# elevation needed", which keeps Windows from asking for an administrator),
# every folder under the user's profile or the Start menu, every registry
# value under HKCU (root 1).
[ -z "$(property "$msi" ALLUSERS)" ] || fail "ALLUSERS is set: $(property "$msi" ALLUSERS)"
words=$(msiinfo suminfo "$msi" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
[ $((words & 8)) = 8 ] || fail "the summary's word count ($words) asks for elevation"
folders=$(table "$msi" Directory | cut -f1 | grep -v -x -e TARGETDIR -e LocalAppDataFolder \
  -e UserProgramsFolder -e INSTALLDIR -e ProgramMenuFolder || true)
[ -z "$folders" ] || fail "folders outside the user's: $folders"
[ "$(table "$msi" Registry | cut -f2 | sort -u)" = 1 ] || fail "registry values outside HKCU"
[ "$(table "$msi" Component | awk -F '\t' '{ print int($4 / 256) % 2 }' | sort -u)" = $bits ] ||
  fail "not every component of the $arch package is of its bitness"
[ "$(property "$msi" UpgradeCode)" != "$(property "$machine" UpgradeCode)" ] ||
  fail "the per-user package shares the per-machine one's upgrade code"

make_wine_prefix

next=$(echo "$version" | awk -F . '{ print $1 "." $2 "." $3 + 1 }')
cp -R "$files" "$work/next-files"
echo "This is the README of $next." >>"$work/next-files/README.md"
sh "$maker" "$work/next-files" $arch "$next" "$website" "$work/next.msi" user ||
  fail "cannot make the next version's package"

# The products in Programs and Features, sorted: "PRODUCT-CODE VERSION".
entries() {
  for v in /reg:64 /reg:32; do wine reg query "$uninstall" /s "$v" 2>/dev/null; done | tr -d '\r' |
    awk '/^HKEY/ { key = $0; sub(/.*\\/, "", key) }
         $1 == "DisplayName" && $3 == "CRC32Check" { named[key] = 1 }
         $1 == "DisplayVersion" { shown[key] = $3 }
         END { for (key in named) print key, shown[key] }' | sort
}
products() { printf '%s\n' "$@" | sort; }

drive="$WINEPREFIX/drive_c"
msiexec /i "$machine" || fail "the per-machine package does not install: $(log)"
machine_files=$(cd "$drive" && find "Program Files" -path '*CRC32Check*' | sort)
if [ -n "$other" ]; then
  msiexec /i "$other" || fail "the x86 per-user package does not install: $(log)"
fi
msiexec /i "$msi" || fail "msiexec /i $msi failed: $(log)"
[ "$(entries)" = "$(products "$(code "$machine") $version" "$(code "$msi") $version")" ] ||
  fail "Programs and Features shows: $(entries)"

# The user's places: %LOCALAPPDATA%\Programs\CRC32Check, HKCU.
local_app_data=$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')
programs=$(winepath -u "$local_app_data\\Programs\\CRC32Check")
dir="$local_app_data\\Programs\\CRC32Check\\"
[ "$(LC_ALL=C ls "$programs" | tr '\n' ' ')" = "CRC32Check.exe LICENSE README.md crc32sum.exe " ] ||
  fail "$programs holds: $(ls "$programs" 2>&1)"
for file in CRC32Check.exe crc32sum.exe README.md LICENSE; do
  cmp -s "$programs/$file" "$files/$file" || fail "$file is not the build's"
done
verb='HKCU\Software\Classes\*\shell\CRC32Check'
expect "$verb" '' 'Check CRC32'
expect "$verb\\command" '' "\"${dir}CRC32Check.exe\" \"%1\""
expect 'HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\crc32sum.exe' '' "${dir}crc32sum.exe"
entry="$uninstall\\$(code "$msi")"
expect "$entry" InstallLocation "$dir"
expect "$entry" Size "$(cat "$programs"/* | wc -c | awk '{ print int(($1 + 1023) / 1024) }')"

mkdir "$work/My files"
printf 123456789 >"$work/My files/digits (1).txt"
file=$(winepath -w "$work/My files/digits (1).txt")
command=$(value "$verb\\command" '')
wine "$shows" "${command%%\%1*}$file${command#*%1}" "$file" 9 CBF43926 ||
  fail "the user's verb did not show $file in the window"

# The next version replaces it in place; this one is then refused.
msiexec /i "$work/next.msi" || fail "the next version does not install: $(log)"
[ "$(entries)" = "$(products "$(code "$machine") $version" "$(code "$work/next.msi") $next")" ] ||
  fail "after the next version, Programs and Features shows: $(entries)"
cmp -s "$programs/README.md" "$work/next-files/README.md" || fail "the upgrade left the old README"
if msiexec /i "$msi"; then fail "the older package installs over the newer one"; fi

# Removed, it leaves nothing of its own (Wine leaves the emptied Programs
# folder, and its Start menu shortcut is the per-machine one's: Wine puts
# per-machine shortcuts in the user's menu too); the per-machine install
# stays as it was.
msiexec /x "$work/next.msi" || fail "msiexec /x failed: $(log)"
[ "$(entries)" = "$(code "$machine") $version" ] || fail "after removal, Programs and Features shows: $(entries)"
left=$(cd "$drive/users" && find . -iname '*crc32*' ! -name CRC32Check.lnk)
[ -z "$left" ] || fail "left in the profile: $left"
[ "$(cd "$drive" && find "Program Files" -path '*CRC32Check*' | sort)" = "$machine_files" ] ||
  fail "the per-machine files changed"
quiet wine reg export HKCU "$(winepath -w "$work/HKCU.reg")" /y || fail "cannot export HKCU"
keys=$(iconv -f UTF-16 -t UTF-8 "$work/HKCU.reg" | grep -i -e crc32check -e crc32sum || true)
[ -z "$keys" ] || fail "left in HKCU: $keys"
value 'HKLM\Software\Classes\*\shell\CRC32Check\command' '' >/dev/null ||
  fail "the per-machine verb went with the per-user package"
echo "package_msi_user: the $arch per-user package installs beside the per-machine one, upgrades and removes itself cleanly"
