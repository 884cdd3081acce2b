#!/usr/bin/env bash
# The teaching-load page of the real Kelmora.exe under wine64, driven with xdotool as a user
# would: the tab «Нагрузка», the button «Excel», the menu's first command, the open dialog
# answered by typing the path of a fixture table, Yes in the preview, Ctrl+S; then the loads in
# the saved project file, read with Python.
# Needs the Wine environment of scripts/test (WINEPREFIX, DISPLAY, a running wineserver).
#   e2e.sh KELMORA.EXE KEL_PROBE.EXE FIXTURE.csv
set -euo pipefail
exe=$1
probe=$2
fixture=$3
. "$(dirname "$0")/../../support/e2e-lib.sh"

table="$work/load_table.csv"
cp "$fixture" "$table"
project="$docs/Kelmora/Расписание.kmr"

start
w=$(window "Kelmora — составление расписания") || fail "the main window did not appear"
ready >/dev/null || fail "the main window does not take the keys"
read -r tx ty < <(probe tab 2 | tr -d "\r") || fail "kel_probe tab failed"
xdotool mousemove --window "$w" "$tx" "$ty" click 1
excel() { local o; o=$(probe button Excel 2>/dev/null | tr -d "\r") && echo "$o"; }
xy=$(await 10 excel) || fail "no button «Excel» on the load page"
read -r bx by <<<"$xy"

# the menu, its first command, the open dialog
xdotool mousemove --window "$w" "$bx" "$by" click 1
await 10 probe menu || fail "the button «Excel» showed no menu"
xdotool key --clearmodifiers Down Return
ready "Загрузить из Excel" >/dev/null || fail "the open dialog did not appear"
xdotool type --delay 30 "$(winpath "$table")"
xdotool key --clearmodifiers Return

# the preview question: Yes is its default button
question=$(ready Kelmora) || fail "the preview question did not appear"
grep -q "^Файл: load_table.csv" <<<"$question" || fail "the import showed no preview but: $question"
xdotool key --clearmodifiers Return

ready >/dev/null || fail "the main window does not take the keys after the import"
xdotool key --clearmodifiers ctrl+s
waitfile "$project" || fail "Ctrl+S wrote no $project"
stop

/usr/bin/python3 - "$project" <<'PY' || fail "the saved loads are not those of the table"
import json, sys
p = json.load(open(sys.argv[1], encoding="utf-8"))
name = lambda kind, i: {r["id"]: r["name"] for r in p[kind] or []}.get(i, "")
got = sorted((name("classes", l["class"]), name("subjects", l["subject"]), name("teachers", l["teacher"]),
              l["hours"], l["group"], l["groupsOf"], name("rooms", l["room"])) for l in p["loads"])
want = sorted([
    ("5А", "Математика", "Гришина Лидия Романовна", 5, 0, 0, "12"),
    ("5А", "Русский язык", "Тихонова Зоя Денисовна", 5, 0, 0, ""),
    ("5А", "Английский язык", "Крылова Алла Глебовна", 3, 1, 2, "21"),
    ("5А", "Английский язык", "Журавлёва Инна Марковна", 3, 2, 2, "22"),
    ("5Б", "Математика", "Гришина Лидия Романовна", 5, 0, 0, "12"),
    ("5Б", "Физкультура", "Орлов Павел Ильич", 3, 0, 0, "спортзал"),
    ("5Б", "История", "Седова, Анна", 2, 0, 0, ""),
])
if got != want:
    print("saved:", *got, sep="\n  ", file=sys.stderr)
    sys.exit(1)
PY
echo "e2e load: ok"
