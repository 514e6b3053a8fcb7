#!/usr/bin/env bash
# Tests lumora-mail.exe under Wine against a stand-in for a mail program's MAPI DLL, in a throwaway Wine prefix:
# the codes it passes on, what the mail program receives (a path outside the code page, a subject with umlauts, the
# address, the flags), and that without a registered mail program it ends with 26 at once instead of waiting for
# the OK of a system box. Needs no Windows Qt.
#   tests/windows/mail-helper-test.sh [lumora-mail.exe]   (without one it is compiled here)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8

cc=x86_64-w64-mingw32-gcc
helper=${1:-}
if [[ -z $helper ]]; then
    helper="$work/lumora-mail.exe"
    $cc -O2 -Wall -Wextra -Werror -municode -mwindows -o "$helper" "$root/src/mailhelper/lumora-mail.c"
fi
$cc -O2 -Wall -Wextra -Werror -shared -I "$root/src/mailhelper" -o "$work/fake-mapi.dll" \
    "$root/tests/windows/fake-mapi.c"
wine wineboot --init >/dev/null 2>&1

failures=0
check() { # NAME EXPECTED ACTUAL
    if [[ $2 == "$3" ]]; then
        echo "PASS   $1"
    else
        echo "FAIL!  $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}

folder="$work/Łódź"
mkdir -p "$folder"
attachment="$folder/Anfrage Müller & Söhne.xml"
echo '<ANFRAGE/>' >"$attachment"
attachment_windows=$(winepath -w "$attachment")
subject='Anfrage: Klinikum Süd – Größe & Maß'
body=$'Sehr geehrte Damen und Herren,\r\n\r\nanbei unsere Anfrage.'
log="$work/mapi.log"
export FAKE_MAPI_LOG
FAKE_MAPI_LOG=$(winepath -w "$log")

send() { # runs the helper; prints its exit code
    local code=0
    timeout 60 wine "$helper" --to anfragen@talvor.example --subject "$subject" --body "$body" \
        --attach "$attachment_windows" || code=$?
    echo "$code"
}

# No mail program registered: 26, without MAPI and without a box that waits. A new Wine prefix registers Wine's own
# mail client, which says yes and drops the attachment: it goes first.
wine reg delete 'HKLM\Software\Clients\Mail' /ve /f >/dev/null 2>&1
start=$(date +%s)
check "no mail program: exit code" 26 "$(send)"
check "no mail program: within a few seconds" yes "$( (($(date +%s) - start <= 10)) && echo yes || echo no)"
check "no mail program: MAPI not called" no "$([[ -f $log ]] && echo yes || echo no)"

wine reg add 'HKLM\Software\Clients\Mail' /ve /d LumoraTestMail /f >/dev/null 2>&1
wine reg add 'HKLM\Software\Clients\Mail\LumoraTestMail' /v DLLPath /d "$(winepath -w "$work/fake-mapi.dll")" /f \
    >/dev/null 2>&1

for code in 0 1 3 26; do
    rm -f "$log"
    export FAKE_MAPI_CODE=$code
    check "MAPI code $code: exit code" "$code" "$(send)"
done

expected="flags=9
subject=$subject
body=$body
class=1
name=anfragen@talvor.example
address=SMTP:anfragen@talvor.example
path=$attachment_windows
file=Anfrage Müller & Söhne.xml"
check "fields reach the mail program intact" "$expected" "$(cat "$log" 2>/dev/null)"

# Without the attachment argument the helper refuses to run.
code=0
wine "$helper" --subject x >/dev/null 2>&1 || code=$?
check "wrong usage" 64 "$code"

((failures == 0)) && echo "mail helper: all passed" || echo "mail helper: $failures failed"
((failures == 0))
