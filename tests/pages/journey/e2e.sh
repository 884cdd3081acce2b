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
# KEL_E2E_SHOT=FILE: a screenshot of the moment a step fails
if [ -n "${KEL_E2E_SHOT:-}" ]; then
  eval "lib_$(declare -f fail)"
  fail() { import -window root "$KEL_E2E_SHOT" 2>/dev/null || true; lib_fail "$@"; }
fi

# ---- helpers ----
clickat() {
  xdotool mousemove --window "$w" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.5
}
# at CMD ARGS...: the point kel_probe answers, once the page shows it
point() { local o; o=$(probe "$@" 2>/dev/null | tr -d '\r') && [ -n "$o" ] && echo "$o"; }
at() { await 10 point "$@"; }
press() { local xy; xy=$(at button "$1") || fail "no button «$1»"; read -r bx by <<<"$xy"; clickat "$bx" "$by"; }
tab() { local xy; xy=$(at tab "$1") || fail "no tab $1"; read -r tx ty <<<"$xy"; clickat "$tx" "$ty"; }
# typein X Y TEXT: the field at that point gets TEXT in place of its own
typein() {
  clickat "$1" "$2"
  xdotool key --clearmodifiers End
  for _ in $(seq 1 40); do xdotool key BackSpace; done
  xdotool type --delay 150 "$3"
  sleep 0.3
}
# field CLASS N TEXT: the same for the N-th visible window of the class
field() {
  local xy; xy=$(at child "$1" "$2") || fail "no $1 $2"
  read -r fx fy <<<"$xy"
  typein "$fx" "$fy" "$3"
}
# save: Ctrl+S, once the main window takes the keys
save() {
  ready >/dev/null || fail "the main window does not take the keys"
  xdotool key --clearmodifiers ctrl+s
}
# py EXPR: EXPR over the saved project p
py() { /usr/bin/python3 -c "import json,sys; p=json.load(open(sys.argv[1],encoding='utf-8-sig')); print($1)" "$project"; }
# saved EXPR WANT: waits until EXPR over the saved project is WANT
is_saved() { [ -f "$project" ] && [ "$(py "$1" 2>/dev/null)" = "$2" ]; }
saved() { await 20 is_saved "$1" "$2"; }
# menu_pick KEYS...: the popup menu that shows now, answered with KEYS
menu_pick() {
  await 10 probe menu || fail "no menu showed"
  xdotool key --clearmodifiers "$@"
}
# dialog TITLE PATH: the file dialog titled TITLE answered with PATH, typed in place of the
# name it offers
dialog() {
  ready "$1" >/dev/null || fail "the dialog «$1» did not appear"
  xdotool key --clearmodifiers End $(printf 'BackSpace %.0s' $(seq 1 80))
  xdotool type --delay 30 "$(winpath "$2")"
  xdotool key --clearmodifiers Return
}

school="Licei 7"
project="$docs/Kelmora/$school.kmr"

# Names are typed in Latin letters: xdotool types a character that the keyboard map lacks by
# remapping a key for a moment, and Wine sometimes reads the key before it sees the new map.
# The Cyrillic names come with the imported table and the program's own texts.

# ---- 1. a new project, its settings ----
start
w=$(window "Kelmora — составление расписания") || fail "the main window did not appear"
ready >/dev/null || fail "the main window does not take the keys"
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
saved 'p["school"]' "$school" || fail "Ctrl+S wrote no $project with the school's name"
[ "$(py 'p["bells"][0]')" = "08:00–08:45" ] || fail "the bells were not filled from 08:00"
[ "$(py 'p["calcSec"]')" = 10 ] || fail "the solve time is not 10 seconds"


# ---- 2. «Школа»: two classes, three teachers, three subjects and a room ----
# type_records SEGMENT C0 C1 C2 C3 NAMES...: the School page of that segment (reached from the
# tab, or from its segment when the counts are C0..C3), each name typed into the first field
# of the form and added with Enter
type_records() {
  local seg=$1
  shift 5
  local xy
  xy=$(at segment "$seg" "${counts[@]}") || fail "no School segment $seg"
  read -r sx sy <<<"$xy"
  clickat "$sx" "$sy"
  local name
  xy=$(at field) || fail "no form on School page $seg"
  read -r fx fy <<<"$xy"
  for name in "$@"; do
    typein "$fx" "$fy" "$name"
    xdotool key Return
    sleep 0.7
  done
}
tab 1
counts=(0 0 0 0)
type_records 0 "${counts[@]}" "5A" "5B"
counts=(2 0 0 0)
type_records 1 "${counts[@]}" "Ivanova Anna" "Petrov Igor" "Sidorova Maria"
counts=(2 3 0 0)
type_records 2 "${counts[@]}" "Matematika" "Russkii" "Istoriya"
counts=(2 3 3 0)
type_records 3 "${counts[@]}" "101"
save
saved '[r["name"] for r in p["rooms"] or []]' "['101']" || fail "the room typed is not in the file"
[ "$(py '[c["name"] for c in p["classes"]]')" = "['5A', '5B']" ] || fail "the classes typed are not in the file"
got=$(py 'len(p["teachers"]), len(p["subjects"])')
[ "$got" = "3 3" ] || fail "the teachers and subjects typed are not in the file: $got"

# ---- 3. «Нагрузка»: the load imported from a table through the menu ----
table="$work/load.csv"
cat >"$table" <<'CSV'
"Класс","Предмет","ФИО учителя","Часов в неделю","Группа","Кабинет"
"5A","Matematika","Ivanova Anna",5,,
"5A","Russkii","Petrov Igor",4,,
"5A","Istoriya","Sidorova Maria",2,,101
"5B","Matematika","Ivanova Anna",5,,
"5B","Russkii","Petrov Igor",4,,
"5B","Istoriya","Sidorova Maria",2,,101
CSV
tab 2
press Excel
menu_pick Down Return
dialog "Загрузить из Excel" "$table"
# the preview question, ready for its default button Yes
question=$(ready Kelmora) || fail "the import's preview question did not appear"
grep -q "^Файл: load.csv" <<<"$question" || fail "the import showed no preview but: $question"
xdotool key --clearmodifiers Return
save
saved 'sum(l["hours"] for l in p["loads"]), len(p["loads"])' "22 6" ||
  fail "the imported load is not in the file: $(py 'len(p["loads"])') loads"
[ "$(py 'len(p["classes"]), len(p["teachers"]), len(p["subjects"])')" = "2 3 3" ] ||
  fail "the import made records of its own in place of the typed ones"

# ---- 4. «Расписание»: «Составить расписание» ----
tab 3
press "Составить расписание"
# «Остановить» while it runs, the build button again after it
await 10 point button "Остановить" >/dev/null || fail "the solve did not start"
await 60 point button "Составить расписание" >/dev/null || fail "the solve did not end"
save
placed() { [ "$(py 'len(p["lessons"] or [])' 2>/dev/null || echo 0)" -gt 0 ]; }
await 20 placed || fail "the solve placed no lesson"

# ---- 5. one lesson dragged to another cell of its class's Monday ----
read -r from to < <(/usr/bin/python3 - "$project" <<'PY'
import json, sys
p = json.load(open(sys.argv[1], encoding="utf-8-sig"))
cls = {c["name"]: c["id"] for c in p["classes"]}["5A"]
loads = {l["id"]: l for l in p["loads"]}
days = p["dayPer"][0] if p["dayPer"] and 0 < p["dayPer"][0] < p["periods"] else p["periods"]
def busy(pred):
    return {l["per"] + j for l in p["lessons"] if l["day"] == 0 and pred(loads[l["load"]]) for j in range(max(l["len"], 1))}
mine = [l for l in p["lessons"] if l["day"] == 0 and l["len"] == 1 and loads[l["load"]]["class"] == cls]
for l in mine:
    t, r = loads[l["load"]]["teacher"], loads[l["load"]]["room"]
    taken = busy(lambda x: x["class"] == cls) | busy(lambda x: x["teacher"] == t)
    if r:
        taken |= busy(lambda x: x["room"] == r)
    free = [q for q in range(days) if q not in taken]
    if free:
        print(l["per"], min(free, key=lambda q: abs(q - l["per"])))
        break
PY
) || true
[ -n "${to:-}" ] || fail "no lesson of 5A on Monday with a free cell to go to"
read -r gx gy gw gh < <(at client KelGrid 0) || fail "no timetable grid"
# the grid's metrics at 96 DPI: period column 84, header row 36, rows 46; two columns share the rest
cw=$(( (gw - 84) / 2 ))
[ "$cw" -gt 118 ] || cw=118
[ "$cw" -lt 230 ] || cw=230
x=$((gx + 84 + cw / 2))
y0=$((gy + 36 + from * 46 + 23))
y1=$((gy + 36 + to * 46 + 23))
before=$(py 'sorted((l["load"], l["day"], l["per"]) for l in p["lessons"])')
xdotool mousemove --window "$w" "$x" "$y0"
sleep 0.3
xdotool mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove --window "$w" "$x" $((y0 + (y1 - y0) * step / 5))
  sleep 0.15
done
sleep 0.3
xdotool mouseup 1
save
moved() { [ "$(py 'sorted((l["load"], l["day"], l["per"]) for l in p["lessons"])')" != "$before" ]; }
await 20 moved || fail "the dragged lesson did not move (Monday, period $((from + 1)) to $((to + 1)))"
after=$(py 'sorted((l["load"], l["day"], l["per"]) for l in p["lessons"])')
moved=$(/usr/bin/python3 -c "
import ast, sys
b, a = ast.literal_eval(sys.argv[1]), ast.literal_eval(sys.argv[2])
gone = [x for x in b if x not in a]; new = [x for x in a if x not in b]
ok = len(gone) == 1 and len(new) == 1 and gone[0][0] == new[0][0] and new[0][1:] == (0, $to)
print('True' if ok else f'gone {gone}, new {new}')" "$before" "$after")
[ "$moved" = True ] || fail "the drag from period $((from + 1)) to $((to + 1)) did not move just that lesson: $moved"

# ---- 6. «Замены»: a teacher ticked absent on Monday 1 March 2027 ----
tab 4
field Edit 0 "01.03.2027"
sleep 0.5
read -r lx ly lw lh < <(at client SysListView32 0) || fail "no absent-teacher list"
clickat $((lx + 60)) $((ly + 24 + 13))
xdotool key space
save
ticked() { [ "$(py 'len([s for s in p["subs"] or [] if s["date"] == "01.03.2027"])')" -gt 0 ]; }
await 20 ticked || fail "ticking a teacher absent made no substitution record"

# ---- 7. the day sheet and the timetable workbook ----
sheet_name="Замены 01.03.2027.html"
find "$WINEPREFIX/drive_c" -name "$sheet_name" -delete 2>/dev/null || true
press "Печать и отчёты"
menu_pick Down Return
written() { find "$WINEPREFIX/drive_c" -name "$sheet_name" 2>/dev/null | grep .; }
sheet=$(await 20 written | head -n 1) || fail "the day sheet $sheet_name was not written"
cp "$sheet" "$work/day.html"

book="$work/timetable.xlsx"
tab 3
press Excel
dialog "Сохранить расписание в Excel" "$book"
waitfile "$book" || fail "the workbook was not written"
stop

# ---- 8. what was written ----
/usr/bin/python3 - "$project" "$book" "$work/day.html" <<'PY' || fail "the written files do not hold the journey"
import json, sys
import openpyxl
p = json.load(open(sys.argv[1], encoding="utf-8-sig"))
assert p["school"] == "Licei 7" and p["bells"][0] == "08:00–08:45", "settings"
name = {t["id"]: t["name"] for t in p["teachers"]}
subs = [s for s in p["subs"] if s["date"] == "01.03.2027"]
absent = {name[s["absent"]] for s in subs}
assert len(absent) == 1, absent
placed = sum(max(l["len"], 1) for l in p["lessons"])
assert placed > 0, "no lesson placed"
wb = openpyxl.load_workbook(sys.argv[2])
cells = {str(c.value) for ws in wb.worksheets for row in ws.iter_rows() for c in row if c.value is not None}
for want in ("5A", "5B", "Matematika"):
    assert any(want in c for c in cells), f"{want} is not in the workbook"
html = open(sys.argv[3], encoding="utf-8").read()
assert "01.03.2027" in html, "the day sheet has not its date"
teacher = absent.pop()
assert teacher.split()[0] in html, f"the day sheet does not name {teacher}"
print(f"journey: {len(p['loads'])} loads, {placed} hours placed, {len(subs)} substitutions, "
      f"{len(wb.worksheets)} sheets")
PY
echo "e2e journey: ok"
