#!/usr/bin/env bash
# Checks the Windows Installer package as IT deploys it:
#   packaging/windows/test-msi.sh LUMORA.msi STAGE
# STAGE is the package folder the MSI was built from. The package's tables are read with msiinfo; then, in a Wine
# prefix of its own that is thrown away afterwards, the package is installed, upgraded, refused as a downgrade and
# removed with msiexec /qn, as software distribution runs it. Packages one version below and above are built from
# STAGE for the upgrade and the downgrade. Prints one line per check and exits 1 when one failed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
msi=$(realpath "$1")
stage=$(realpath "$2")

failed=0
pass() { echo "ok      $1"; }
fail() {
    echo "FAILED  $1${2:+: $2}"
    failed=1
}
# expect NAME ACTUAL WANTED
expect() {
    if [[ $2 == "$3" ]]; then pass "$1"; else fail "$1" "got \"$2\", want \"$3\""; fi
}

table() { msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4; }
property() { table "$1" Property | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }

upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/{\1}/p' "$here/lumora.wxs")
version=$(property "$msi" ProductVersion)
IFS=. read -r major minor patch <<<"$version"
if ((patch > 0)); then
    older=$major.$minor.$((patch - 1))
elif ((minor > 0)); then
    older=$major.$((minor - 1)).0
else
    older=$((major - 1)).0.0
fi
newer=$major.$minor.$((patch + 1))

echo "== the tables of $(basename "$msi")"
expect "UpgradeCode is the fixed one" "$(property "$msi" UpgradeCode)" "$upgrade_code"
expect "per machine (ALLUSERS)" "$(property "$msi" ALLUSERS)" 1
expect "components not 64-bit" \
    "$(table "$msi" Component | awk -F'\t' 'int($4 / 256) % 2 == 0 { print $1 }' | tr '\n' ' ')" ""
# 1 HKEY_CURRENT_USER, 2 HKEY_LOCAL_MACHINE; -1 (HKMU) and anything wixl makes of other names is dropped on install.
expect "registry roots other than HKLM and HKCU" \
    "$(table "$msi" Registry | awk -F'\t' '$2 != 1 && $2 != 2 { print $3 "\\" $4 }' | tr '\n' ' ')" ""
expect "services installed" "$(table "$msi" ServiceInstall)" ""
expect "cabinet embedded" "$(table "$msi" Media | cut -f4 | grep -vc '^#' || true)" 0
# Every file of STAGE once, at its path below the install folder: the file's own name, its component's folder
# and that folder's parents up to INSTALLDIR.
installed_paths() {
    {
        table "$1" Directory | sed 's/^/D\t/'
        table "$1" Component | sed 's/^/C\t/'
        table "$1" File | sed 's/^/F\t/'
    } | awk -F'\t' '
        $1 == "D" { parent[$2] = $3; name[$2] = $4; sub(/.*\|/, "", name[$2]) }
        $1 == "C" { folder[$2] = $4 }
        $1 == "F" { files[$2] = $4; component[$2] = $3 }
        END {
            for (f in files) {
                path = files[f]
                sub(/.*\|/, "", path)
                for (d = folder[component[f]]; d != "INSTALLDIR" && d != ""; d = parent[d]) {
                    if (name[d] != ".") path = name[d] "/" path
                }
                print path
            }
        }' | LC_ALL=C sort
}
expect "every file of the package folder once" \
    "$(diff <(installed_paths "$msi") <(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) | tr '\n' ' ')" ""
expect "upgrade rows on the fixed UpgradeCode" \
    "$(table "$msi" Upgrade | awk -F'\t' -v code="$upgrade_code" '$1 != code { print }')" ""
expect "newer version refused (downgrade row)" \
    "$(table "$msi" Upgrade | awk -F'\t' '$7 == "WIX_DOWNGRADE_DETECTED" { print $2, $5 }')" "$version 2"
expect "older versions removed (upgrade row)" \
    "$(table "$msi" Upgrade | awk -F'\t' '$7 == "WIX_UPGRADE_DETECTED" { print $2 "-" $3, $5 }')" "-$version 1"
expect "downgrade stops the install" "$(table "$msi" LaunchCondition | cut -f1)" "NOT WIX_DOWNGRADE_DETECTED"

# The package one version lower and one higher, from the same folder.
work=$(mktemp -d /tmp/msi-wine-XXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No Mono or Gecko install dialogs, and no menu entries or file types of the test's on the host's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The installed programs are to find their DLLs in the install folder alone, not in a Qt that the caller's WINEPATH
# names.
unset WINEPATH
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
"$here/build-msi.sh" "$stage" "$older" "$work/older.msi"
"$here/build-msi.sh" "$stage" "$newer" "$work/newer.msi"

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# msiexec's exit code: a Linux shell sees only its low byte (1603 arrives as 67), cmd's %ERRORLEVEL% has it whole.
msiexec() {
    wine cmd /c "start /wait msiexec $* & echo exit=%ERRORLEVEL%" 2>/dev/null | tr -d '\r' | sed -n 's/^exit=//p'
}
# reg_value KEY [NAME]: the value as reg shows it, nothing when it is missing; without NAME the key's default.
reg_value() {
    local which=(/ve)
    [[ $# -gt 1 ]] && which=(/v "$2")
    wine reg query "$1" "${which[@]}" 2>/dev/null | tr -d '\r' |
        sed -n 's/^    [^ ].*    REG_[A-Z_]*    \{0,1\}//p' | head -n 1 || true
}
# The uninstall entries of Lumora as "version" lines, read from the registry files once Wine has written them.
entries() {
    wineserver -w
    awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\/ { key = 1; name = ""; next }
         /^\[/ { key = 0 }
         key && /^"DisplayName"="Lumora"$/ { name = 1 }
         key && name && /^"DisplayVersion"=/ { v = $0; sub(/^[^=]*="/, "", v); sub(/"$/, "", v); print v; name = 0 }' \
        "$WINEPREFIX/system.reg"
}
program_files="$WINEPREFIX/drive_c/Program Files/Lumora"
classes='HKLM\Software\Classes'
# Wine puts the Start-menu entry of a per-machine package into the user's Start menu, Windows into the one of all
# users: either counts.
shortcut() { find "$WINEPREFIX/drive_c" -name 'Lumora – Anfrage an das Talvor.lnk'; }
# Nothing of Lumora may be left: no file or folder with its name, no registry key or value.
leftovers() {
    wineserver -w
    {
        (cd "$WINEPREFIX/drive_c" && find . -ipath '*lumora*')
        grep -il lumora "$WINEPREFIX"/*.reg
    } | tr '\n' ' '
}

echo "== under Wine (prefix $WINEPREFIX)"
wine wineboot --init >/dev/null 2>&1
# A Windows has a program that opens .xml files; installing Lumora must leave it so.
wine reg add "$classes\\.xml" /ve /d xmlfile /f >/dev/null 2>&1

start=$(date +%s%N)
expect "msiexec /i /qn" "$(msiexec /i "$(windows_path "$msi")" /qn /norestart)" 0
install_ms=$((($(date +%s%N) - start) / 1000000))
expect "files installed unchanged" \
    "$(cd "$stage" && find . -type f | while IFS= read -r f; do
        cmp -s "$f" "$program_files/$f" || echo "$f"
    done | tr '\n' ' ')" ""
expect "one uninstall entry" "$(entries)" "$version"
expect "Start-menu entry" "$(shortcut | grep -c . || true)" 1
expect "it starts lumora.exe" "$(grep -ac 'Lumora\\lumora.exe' "$(shortcut)" || true)" 1
expect "Open command" "$(reg_value "$classes\\Lumora.Anfrage\\shell\\open\\command")" \
    '"C:\Program Files\Lumora\lumora.exe" "%1"'
expect "offered in Open With for .xml" \
    "$(wine reg query "$classes\\.xml\\OpenWithProgids" /v Lumora.Anfrage >/dev/null 2>&1 && echo yes)" yes
expect ".xml still opens with its program" "$(reg_value "$classes\\.xml")" xmlfile
expect "install folder remembered" "$(reg_value 'HKLM\Software\Lumora' InstallDir)" 'C:\Program Files\Lumora\'
# lumora-tool as installed, on the inquiry whose fields the Linux build's tests pin down.
fixture="$root/tests/fixtures/inquiry/full"
(cd "$WINEPREFIX/drive_c" &&
    wine "C:\\Program Files\\Lumora\\lumora-tool.exe" json "$(windows_path "$fixture.xml")" >"$work/full.json" 2>"$work/err") || true
if cmp -s "$work/full.json" "$fixture.json"; then
    pass "lumora-tool json as on Linux"
else
    fail "lumora-tool json as on Linux" "$(diff "$work/full.json" "$fixture.json" | head -n 5; head -n 5 "$work/err")"
fi
# Printing loads the module installed beside the tool.
(cd "$WINEPREFIX/drive_c" &&
    wine "C:\\Program Files\\Lumora\\lumora-tool.exe" pdf "$(windows_path "$fixture.xml")" 'C:\anfrage.pdf' \
        >/dev/null 2>"$work/err") || true
expect "lumora-tool pdf prints 7 pages" \
    "$(grep -ao '/Type */Page[s]*' "$WINEPREFIX/drive_c/anfrage.pdf" 2>/dev/null | grep -c 'Page$' || head -n 3 "$work/err")" 7
rm -f "$WINEPREFIX/drive_c/anfrage.pdf"

start=$(date +%s%N)
expect "msiexec /x /qn" "$(msiexec /x "$(windows_path "$msi")" /qn /norestart)" 0
uninstall_ms=$((($(date +%s%N) - start) / 1000000))
expect "nothing left after /x" "$(leftovers)" ""
expect ".xml still opens with its program after /x" "$(reg_value "$classes\\.xml")" xmlfile

# An upgrade goes to the folder the version before was installed in, though its command line names none.
expect "older version into C:\\Lumora-Test" \
    "$(msiexec /i "$(windows_path "$work/older.msi")" /qn 'INSTALLDIR=C:\Lumora-Test')" 0
expect "upgrade" "$(msiexec /i "$(windows_path "$msi")" /qn)" 0
expect "one uninstall entry after the upgrade" "$(entries)" "$version"
expect "upgrade in the folder before" \
    "$(cmp -s "$stage/lumora.exe" "$WINEPREFIX/drive_c/Lumora-Test/lumora.exe" && [[ ! -e $program_files ]] && echo yes)" yes
expect "one Start-menu entry after the upgrade" "$(shortcut | grep -c . || true)" 1

expect "newer version" "$(msiexec /i "$(windows_path "$work/newer.msi")" /qn)" 0
expect "downgrade refused" "$(msiexec /i "$(windows_path "$msi")" /qn)" 1603
expect "the newer version stays" "$(entries)" "$newer"
expect "msiexec /x of the newer version" "$(msiexec /x "$(windows_path "$work/newer.msi")" /qn)" 0
expect "nothing left after the upgrades" "$(leftovers)" ""

echo "MSI $(du -k "$msi" | cut -f1) KB; under Wine: install $install_ms ms, uninstall $uninstall_ms ms"
exit "$failed"
