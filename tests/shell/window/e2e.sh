#!/usr/bin/env bash
# The real Kelmora.exe under wine64, driven with xdotool as a user would: it starts with a
# private settings folder and Documents, Ctrl+S writes the project into the work folder, a
# theme switch writes config.json, and the saved file given on the command line opens again.
# Needs the Wine environment of scripts/test (WINEPREFIX, DISPLAY, a running wineserver).
#   e2e.sh KELMORA.EXE KEL_PROBE.EXE
set -euo pipefail
exe=$1
probe=$2
. "$(dirname "$0")/../../support/e2e-lib.sh"

# 1. A fresh start; Ctrl+S saves the project into Documents\Kelmora at once.
start
w=$(window "Kelmora — составление расписания") || fail "the main window did not appear"
ready >/dev/null || fail "the main window does not take the keys"
project="$docs/Kelmora/Расписание.kmr"
xdotool key --clearmodifiers ctrl+s
waitfile "$project" || fail "Ctrl+S wrote no $project"
grep -q '"school"' "$project" || fail "the project file has no school"
window "^Расписание — Kelmora$" >/dev/null || fail "the title did not follow the saved file"

# 2. A theme switch through setTheme is written at once.
probe theme 11 || fail "kel_probe theme failed"
await 10 grep -q '"theme": 11' "$cfg" 2>/dev/null || fail "config.json does not hold theme 11"
grep -q 'Расписание.kmr' "$cfg" || fail "config.json does not remember the saved project"
stop

# 3. The saved file named on the command line opens (no last project to fall back on).
rm -f "$cfg"
start "$(winpath "$project")"
window "^Расписание — Kelmora$" >/dev/null || fail "the project named on the command line did not open"
stop
echo "e2e: ok"
