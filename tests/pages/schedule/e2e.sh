#!/usr/bin/env bash
# The real Kelmora.exe builds the demo school's timetable from its page, as a user would: it
# opens the demo project file (made by kmr demo) named on the command line, the tab
# «Расписание», the button «Составить расписание»; after the solve Ctrl+S saves, and every
# lesson of the loads stands in the saved file.
#   e2e.sh KELMORA.EXE KEL_PROBE.EXE [KMR]
set -euo pipefail
exe=$1
probe=$2
here=$(cd "$(dirname "$0")" && pwd)
kmr=${3:-$here/../../../build/native/tools/kmr/kmr}
. "$here/../../support/e2e-lib.sh"

project="$docs/Демо.kmr"
if [ -x "$kmr" ]; then
  "$kmr" demo "$project" >/dev/null
else
  fail "no kmr at $kmr (build the native preset)"
fi
# a short time limit keeps the run quick; the demo fits well within it
/usr/bin/python3 - "$project" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p, encoding="utf-8"))
d["calcSec"] = 5
json.dump(d, open(p, "w", encoding="utf-8"), ensure_ascii=False, indent=1)
PY

start "$(winpath "$project")"
w=$(window "^Демо — Kelmora$") || fail "the demo project did not open"
ready >/dev/null || fail "the main window does not take the keys"
read -r tx ty < <(probe tab 3 | tr -d '\r')
xdotool mousemove --window "$w" "$tx" "$ty" click 1
# a visible control's box, once its page shows it (kel_probe child: exit 3 while hidden)
shown() { local o; o=$(probe child "$1" 2>/dev/null | tr -d '\r') && echo "$o"; }
xywh=$(await 10 shown "Составить расписание") || fail "no build button"
read -r bx by bw bh <<<"$xywh"
xdotool mousemove --window "$w" $((bx + bw / 2)) $((by + bh / 2)) click 1
# the stop button shows while the solve runs, the build button again after it
await 10 shown "Остановить" >/dev/null || fail "no stop button while solving"
await 60 shown "Составить расписание" >/dev/null || fail "the solve did not end"
xdotool mousemove --window "$w" 600 150
xdotool key --clearmodifiers ctrl+s
# every hour of the loads placed, in the saved file
placed() {
  /usr/bin/python3 - "$project" <<'PY'
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
sys.exit(sum(l["hours"] for l in d["loads"]) != sum(l["len"] for l in d.get("lessons") or []))
PY
}
await 20 placed 2>/dev/null || true  # the check below names what is missing
stop

/usr/bin/python3 - "$project" <<'PY'
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
hours = sum(l["hours"] for l in d["loads"])
placed = sum(l["len"] for l in d.get("lessons") or [])
if hours == 0 or placed != hours:
    sys.exit(f"placed {placed} of {hours} hours")
print(f"e2e: {placed} of {hours} hours placed")
PY
echo "e2e: ok"
