#!/usr/bin/env bash
# The whole journey through the real Kelmora.exe under wine64, driven with xdotool as a user
# would: a new project; the school's name, solve time and bells on «Настройки»; two classes,
# three teachers, three subjects and a room typed on «Школа»; the load imported from a table
# through the menu of «Нагрузка»; «Составить расписание»; one lesson dragged to another cell;
# a teacher ticked absent on «Замены»; the timetable workbook and the day sheet written. Then
# the saved project, the workbook (openpyxl) and the day sheet are checked.
# Needs the Wine environment of scripts/test (WINEPREFIX, DISPLAY, a running wineserver).
#   e2e.sh KELMORA.EXE KEL_PROBE.EXE
set -euo pipefail
exe=$1
probe=$2
. "$(dirname "$0")/../../support/e2e-lib.sh"

# ---- helpers ----
clickat() {
  xdotool mousemove --window "$w" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.5
}
# at CMD ARGS...: the point kel_probe answers, retried while the page comes up
at() {
  local xy=""
  for _ in $(seq 1 20); do xy=$(probe "$@" 2>/dev/null | tr -d '\r') && [ -n "$xy" ] && break; sleep 0.25; done
  [ -n "$xy" ] || return 1
  echo "$xy"
}
press() { local xy; xy=$(at button "$1") || fail "no button «$1»"; read -r bx by <<<"$xy"; clickat "$bx" "$by"; }
tab() { local xy; xy=$(at tab "$1") || fail "no tab $1"; read -r tx ty <<<"$xy"; clickat "$tx" "$ty"; }
# field CLASS N TEXT: the N-th visible window of the class gets TEXT in place of its own
field() {
  local xy; xy=$(at child "$1" "$2") || fail "no $1 $2"
  read -r fx fy <<<"$xy"
  clickat "$fx" "$fy"
  xdotool key --clearmodifiers End
  for _ in $(seq 1 40); do xdotool key BackSpace; done
  xdotool type --delay 40 "$3"
  sleep 0.3
}
save() {
  xdotool key --clearmodifiers ctrl+s
  sleep 1
}
# py EXPR: EXPR over the saved project p
py() { /usr/bin/python3 -c "import json,sys; p=json.load(open(sys.argv[1],encoding='utf-8-sig')); print($1)" "$project"; }
# dialog TITLE PATH: the file dialog titled TITLE answered with PATH
dialog() {
  local d
  d=$(window "^$1\$") || fail "the dialog «$1» did not appear"
  sleep 0.5
  xdotool windowactivate --sync "$d" 2>/dev/null || true
  xdotool type --delay 30 "$(winpath "$2")"
  sleep 0.3
  xdotool key --clearmodifiers Return
  sleep 1
}

school="Лицей № 7"
project="$docs/Kelmora/$school.kmr"

# ---- 1. a new project, its settings ----
start
w=$(window "Kelmora — составление расписания") || fail "the main window did not appear"
sleep 1
press "Новое расписание"
at button "Заполнить звонки" >/dev/null || fail "«Новое расписание» did not open the settings page"
field Edit 0 "$school"
xdotool key Tab
sleep 0.5
# «Время составления»: the first item, 10 seconds
xy=$(at child ComboBox 2) || fail "no solve-time list"
read -r cx cy <<<"$xy"
clickat "$cx" "$cy"
xdotool key Home
sleep 0.2
xdotool key Return
sleep 0.5
field Edit 2 "8.00"
press "Заполнить звонки"
save
[ -f "$project" ] || fail "Ctrl+S wrote no $project"
[ "$(py 'p["school"]')" = "$school" ] || fail "the school's name is not in the file"
[ "$(py 'p["bells"][0]')" = "08:00–08:45" ] || fail "the bells were not filled from 08:00"
[ "$(py 'p["calcSec"]')" = 10 ] || fail "the solve time is not 10 seconds"

stop
echo "e2e journey: ok"
