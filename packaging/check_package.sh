#!/usr/bin/env bash
# Checks the Debian package as a player's machine would meet it: the menu entry and the AppStream
# metadata pass their validators, lintian finds no error, the manual page names every option the
# game's --help lists, and the game unpacked into a scratch root starts and plays a headless
# minute from there.
#   packaging/check_package.sh build/package/hailstone_<version>_<arch>.deb
set -euo pipefail
deb=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
fail() {
    echo "package check: $*" >&2
    failed=1
}

dpkg -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "the desktop entry is refused (above)"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$root.appstream" 2>&1 ||
    { cat "$root.appstream" >&2; fail "the AppStream metadata is refused (above)"; }
rm -f "$root.appstream"

# lintian's errors fail; its warnings and notes are shown.
lintian_report=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
[ -n "$lintian_report" ] && echo "$lintian_report"
if grep -q '^E: ' <<<"$lintian_report"; then
    fail "lintian reports errors (the E: lines above)"
fi

# What the game opens at run time rather than links (libcurl, the fonts) comes from a package the
# package depends on (or on one of its alternatives); dpkg-shlibdeps finds the linked libraries.
depends=$(dpkg-deb -f "$deb" Depends)
for file in "$(ldconfig -p | awk '/libcurl\.so\.4 / {print $NF; exit}')" \
    "$(fc-match -f '%{file}' 'DejaVu Sans')" "$(fc-match -f '%{file}' 'DejaVu Sans:bold')" \
    "$(fc-match -f '%{file}' 'Noto Sans CJK JP')" "$(fc-match -f '%{file}' 'Noto Sans CJK JP:bold')" \
    "$(fc-match -f '%{file}' ':charset=ac00 d7a3 3042 30a2')"; do
    owner=$(dpkg-query -S "$(readlink -f "$file")" 2>/dev/null | head -1 | cut -d: -f1)
    if [ -z "$owner" ] || ! grep -qE "(^|, |\| )$owner( |,|$)" <<<"$depends"; then
        fail "$file (package ${owner:-none}) is opened at run time but not in Depends: $depends"
    fi
done

# apt can install it: every dependency is a package it knows (simulated; nothing is installed).
apt-get install --simulate --no-install-recommends "$(realpath "$deb")" >"$root.apt" 2>&1 ||
    { cat "$root.apt" >&2; fail "apt cannot install the package's dependencies (above)"; }
rm -f "$root.apt"

game=$root/usr/bin/hailstone
version=$("$game" --version) || fail "hailstone --version fails from the unpacked package"
echo "unpacked: $version"

# Every option --help lists is in the manual page (groff writes a minus as \-).
manual=$(zcat "$root"/usr/share/man/man6/hailstone.6.gz | sed 's/\\-/-/g')
for option in $("$game" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" <<<"$manual" || fail "the manual page does not mention $option"
done
for command in "save export" "save import" "save backups" "save restore" "simulate merge"; do
    grep -q "$command" <<<"$manual" || fail "the manual page does not mention \"$command\""
done

data=$(mktemp -d)
if summary=$("$game" --data-dir "$data" --headless --seconds 60 --seed 3 --json); then
    echo "unpacked: a headless minute: $summary"
    grep -q '"saved":true' <<<"$summary" || fail "the headless minute did not save"
else
    fail "the headless minute fails from the unpacked package"
fi
rm -rf "$data"

[ $failed -eq 0 ] && echo "package check: $(basename "$deb") passes"
exit $failed
