# What the package tests share, sourced (". FILE") after `root` and `fail`
# are set: reading a package's tables, a fresh Wine prefix of the test's
# own, installing and removing with msiexec, and reading the registry.

# A table of a package, without its three header lines.
table() { msiinfo export "$1" "$2" | tail -n +4 | tr -d '\r'; }
property() { table "$1" Property | sed -n "s/^$2	//p"; }
code() { property "$1" ProductCode; }

quiet() { "$@" </dev/null >/dev/null 2>&1; }

# A fresh prefix in a new folder $work (WINEARCH set first), with one
# server for the whole test, ended and removed when the test exits.
make_wine_prefix() {
  work=$(mktemp -d)
  WINEPREFIX="$work/prefix"
  # No menu entries for the host's desktop from the shortcut.
  WINEDLLOVERRIDES="winemenubuilder.exe=d"
  . "$root/scripts/wine-env"
  trap cleanup EXIT
  mkdir "$WINEPREFIX"
  quiet wineserver -p
  quiet wineboot -i || fail "cannot make a Wine prefix in $WINEPREFIX"
  quiet wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
  quiet wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
}
cleanup() {
  quiet wineserver -k || true
  quiet wineserver -w || true
  rm -rf "$work"
}

# Installs (/i) or removes (/x) a package, logging to $work/msiexec.log.
msiexec() {
  quiet wine msiexec "$1" "$(winepath -w "$2")" /qn /l*v "$(winepath -w "$work/msiexec.log")"
}
log() { tail -n 15 "$work/msiexec.log" | tr -d '\r'; }

# A registry value ("" names the key's default) in the registry view
# $view, or nothing and a failure.
value() {
  if [ -z "$2" ]; then out=$(wine reg query "$1" /ve $view 2>/dev/null); else
    out=$(wine reg query "$1" /v "$2" $view 2>/dev/null); fi || return 1
  printf '%s\n' "$out" | tr -d '\r' | sed -n 's/^    .*    REG_[A-Z_]*    //p'
}
expect() {  # KEY NAME EXPECTED
  got=$(value "$1" "$2") || fail "no $1 $2"
  [ "$got" = "$3" ] || fail "$1 $2 is '$got', not '$3'"
}
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
