#!/usr/bin/env bash
# The School pages of the real Kelmora.exe under wine64, typed into with xdotool as a user
# would: from a new project two classes, a teacher, a subject and a room are added with Enter,
# and the project file that the autosave writes holds them.
# Needs the Wine environment of scripts/test (WINEPREFIX, DISPLAY, a running wineserver).
#   e2e.sh KELMORA.EXE KEL_PROBE.EXE
set -euo pipefail
exe=$1
probe=$2
. "$(dirname "$0")/../../support/e2e-lib.sh"

start
w=$(window "Kelmora — составление расписания") || fail "the main window did not appear"
ready >/dev/null || fail "the main window does not take the keys"
project="$docs/Kelmora/Расписание.kmr"

click() {
  xdotool mousemove --window "$w" "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.5
}
point() { probe "$@" | tr -d '\r'; }

# The tab «Школа» opens the classes page.
read -r tx ty < <(point tab 1)
click "$tx" "$ty"

# add NAMES C0 C1 C2 C3 SEGMENT: opens the segment (its badges count C0 … C3), types the
# names into the first field and presses Enter.
add() {
  local names=$1 seg=$2 sx sy fx fy
  shift 2
  read -r sx sy < <(point segment "$seg" "$@")
  click "$sx" "$sy"
  read -r fx fy < <(point field)
  click "$fx" "$fy"
  xdotool type --delay 150 "$names"
  sleep 0.3
  xdotool key Return
  sleep 0.8
}
add "5А, 5Б" 0 0 0 0 0
add "Иванова Мария Петровна" 1 2 0 0 0
add "Математика" 2 2 1 0 0
add "Каб. 21" 3 2 1 1 0

# The autosave writes the first file into the work folder 1.2 s after the last change.
await 20 grep -qs 'Каб. 21' "$project" || fail "the autosave wrote no $project with the room"

/usr/bin/python3 - "$project" <<'PY' || fail "the saved project does not hold what was typed"
import json, sys
p = json.load(open(sys.argv[1], encoding="utf-8"))
def key(d, name):
    for k, v in d.items():
        if k.lower() == name:
            return v
    raise KeyError(name)
classes = [key(c, "name") for c in key(p, "classes")]
assert classes == ["5А", "5Б"], classes
(t,) = key(p, "teachers")
assert key(t, "name") == "Иванова Мария Петровна", t
assert key(t, "short") == "Иванова М.П.", t
assert key(t, "rate") == 18, t
(s,) = key(p, "subjects")
assert key(s, "name") == "Математика" and key(s, "short") == "Математика", s
assert key(s, "difficulty") == 5 and key(s, "maxperday") == 1, s
(r,) = key(p, "rooms")
assert key(r, "name") == "Каб. 21" and key(r, "capacity") == 1, r
ids = [key(x, "id") for x in key(p, "classes") + key(p, "teachers") + key(p, "subjects") + key(p, "rooms")]
assert len(set(ids)) == len(ids), ids
PY
stop
echo "e2e: ok"
