#!/usr/bin/env bash
# Kelmora.exe copied alone into an empty folder starts in a Wine prefix made just for it (no
# settings, no fonts mapped, nothing of the test prefix): the main window shows and closes.
#   clean_start.sh KELMORA.EXE KEL_PROBE.EXE
# Needs a display (DISPLAY); it runs a wineserver of its own and stops it.
set -euo pipefail
: "${DISPLAY:?no display}"
exe=$1
probe=$2
wine64=/usr/lib/wine/wine64
server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
work=$(mktemp -d "${TMPDIR:-/tmp}/kel-clean.XXXXXX")
mkdir -p "$work/app" "$work/home"
cp "$exe" "$work/app/Kelmora.exe"
export WINEPREFIX="$work/prefix" HOME="$work/home" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
unset KEL_TEST_NO_MODAL
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  "$server" -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "clean start: $*" >&2; exit 1; }

"$wine64" wineboot -i >/dev/null 2>&1 || true
cd "$work/app"
"$wine64" Kelmora.exe >/dev/null 2>&1 &
app=$!
win=""
for _ in $(seq 1 120); do
  win=$(xdotool search --onlyvisible --name "Kelmora" 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  kill -0 "$app" 2>/dev/null || fail "Kelmora.exe ended before its main window showed"
  sleep 0.5
done
[ -n "$win" ] || fail "the main window did not show within 60 s"
"$wine64" "$probe" close >/dev/null 2>&1 || true
for _ in $(seq 1 40); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
kill -0 "$app" 2>/dev/null && fail "the main window did not close"
wait "$app" || fail "Kelmora.exe exited with an error"
app=""
echo "clean start: ok"
