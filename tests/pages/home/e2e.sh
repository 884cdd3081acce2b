#!/usr/bin/env bash
# The real Kelmora.exe under wine64, driven with xdotool as a user would: it starts on the
# home page, the demo button loads the demo school, and the lessons per day changed on the
# settings page reach the saved file.
# Needs the Wine environment of scripts/test (WINEPREFIX, DISPLAY, a running wineserver).
#   e2e.sh KELMORA.EXE KEL_PROBE.EXE
set -euo pipefail
exe=$1
probe=$2
. "$(dirname "$0")/../../support/e2e-lib.sh"

# clickat X Y: a click at a client point of the main window
clickat() {
  xdotool mousemove --window "$w" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.5
}
# the middle of a visible button, as the program lays it out, once the page shows it
shows() { local o; o=$(probe button "$1" | tr -d '\r') && echo "$o"; }
button() { await 10 shows "$1"; }
# json EXPR: EXPR over the saved project p
json() { /usr/bin/python3 -c "import json,sys; p=json.load(open(sys.argv[1],encoding='utf-8-sig')); print($1)" "$project"; }

start
w=$(window "Kelmora — составление расписания") || fail "the main window did not appear"
ready >/dev/null || fail "the main window does not take the keys"

# 1. The program starts on «Главная»: its demo button shows.
at=$(button "Открыть пример школы") || fail "the home page's demo button does not show at start"

# 2. The demo button loads the demo school; Ctrl+S writes it under the school's name.
read -r x y <<<"$at"
clickat "$x" "$y"
project="$docs/Kelmora/МБОУ Демо-школа № 1.kmr"
ready >/dev/null || fail "the main window does not take the keys"
xdotool key --clearmodifiers ctrl+s
waitfile "$project" || fail "the demo school was not saved as $project"
classes() { [ "$(json 'len(p["classes"])' 2>/dev/null)" = 12 ]; }
await 10 classes || fail "the saved demo has not 12 classes"
periods=$(json 'p["periods"]')

# 3. «Настройки»: one more lesson per day in «Уроков в день, не более» (the school form's
# second list), then Ctrl+S.
read -r tx ty < <(probe tab 5 | tr -d '\r')
clickat "$tx" "$ty"
button "Заполнить звонки" >/dev/null || fail "the settings page did not open"
read -r cx cy < <(probe child ComboBox 1 | tr -d '\r') || fail "no list on the settings page"
clickat "$cx" "$cy"
xdotool key Down
sleep 0.3
xdotool key Return
sleep 0.5
xdotool key --clearmodifiers ctrl+s
want=$((periods + 1))
periods_saved() { [ "$(json 'p["periods"]' 2>/dev/null)" = "$want" ]; }
await 10 periods_saved || fail "the file holds $(json 'p["periods"]') lessons per day, not $want"
stop
echo "e2e: ok"
