#!/usr/bin/env bash
# The DLLs a built Kelmora.exe imports must all be part of Windows 7 itself: a library that
# Wine happens to ship (zlib1.dll, say) would keep the program from starting on a real machine.
#   imports.sh KELMORA.EXE OBJDUMP
set -euo pipefail
exe=$1
objdump=$2
# what a plain Windows 7 has in its system folder (no API-set forwarders: the api-ms-win-crt-*
# ones come only with the universal C runtime update)
system="advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll dwmapi.dll gdi32.dll
gdiplus.dll imm32.dll kernel32.dll msimg32.dll msvcrt.dll ntdll.dll ole32.dll oleaut32.dll
psapi.dll rpcrt4.dll secur32.dll setupapi.dll shell32.dll shlwapi.dll user32.dll userenv.dll
uxtheme.dll version.dll winmm.dll winspool.drv ws2_32.dll"
dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr -d '\r' | tr 'A-Z' 'a-z')
[ -n "$dlls" ] || { echo "imports: no import table in $exe" >&2; exit 1; }
bad=0
for d in $dlls; do
  grep -qxF "$d" < <(tr ' ' '\n' <<<"$system" | tr -s '\n') || { echo "imports: $exe needs $d, which Windows 7 does not have" >&2; bad=1; }
done
[ "$bad" = 0 ] || exit 1
echo "imports: ok ($(echo $dlls))"
