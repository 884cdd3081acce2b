#!/usr/bin/env bash
# The real Kelmora.exe under wine64, driven with xdotool: a solved demo file opens, the tab
# «Замены» moves on to the next school day, the first teacher with lessons that day is ticked,
# Ctrl+S saves, and the saved file holds that teacher's lessons of the day as substitution
# records. The solved demo file is made by the native kmr (skipped, 77, without it).
#   e2e.sh KELMORA.EXE KEL_PROBE.EXE KMR
set -euo pipefail
exe=$1
probe=$2
kmr=${3:-}
[ -x "$kmr" ] || { echo "e2e: no native kmr at '$kmr': skipped"; exit 77; }
. "$(dirname "$0")/../../support/e2e-lib.sh"

project="$docs/Замены.kmr"
"$kmr" demo "$work/demo.kmr" >/dev/null
"$kmr" solve "$work/demo.kmr" "$project" --seconds 1 --seed 5 >/dev/null

# The next school day after today, and the first teacher (in project order) teaching then.
read -r date row teacher < <(/usr/bin/python3 - "$project" <<'PY'
import datetime, json, sys
p = json.load(open(sys.argv[1]))
d = datetime.date.today() + datetime.timedelta(days=1)
while d.weekday() >= min(p["days"], 6):
    d += datetime.timedelta(days=1)
loads = {l["id"]: l for l in p["loads"]}
busy = {loads[x["load"]]["teacher"] for x in p["lessons"] if x["day"] == d.weekday()}
row = next(i for i, t in enumerate(p["teachers"]) if t["id"] in busy)
print(d.strftime("%d.%m.%Y"), row, p["teachers"][row]["id"])
PY
)

start "$(winpath "$project")"
w=$(window "^Замены — Kelmora$") || fail "the main window with the demo file did not appear"
ready >/dev/null || fail "the main window does not take the keys"
read -r tx ty < <(probe tab 4 | tr -d '\r')
xdotool mousemove --window "$w" "$tx" "$ty" click 1
page() { local o; o=$(probe subst | tr -d '\r') && echo "$o"; }
coords=$(await 10 page) || fail "kel_probe found no substitutions page"
read -r _ nx ny < <(echo "$coords" | grep '^next')
read -r _ rx ry < <(echo "$coords" | grep '^teacher')
xdotool mousemove --window "$w" "$nx" "$ny" click 1
sleep 0.7
# select the first row, walk down to the teacher's row, tick it with the space bar
xdotool mousemove --window "$w" "$rx" "$ry" click 1
sleep 0.3
for _ in $(seq 1 "$row"); do xdotool key --clearmodifiers Down; sleep 0.05; done
xdotool key --clearmodifiers space
sleep 0.7
xdotool key --clearmodifiers ctrl+s
await 10 grep -qs "\"$date\"" "$project" || fail "Ctrl+S saved no substitution of $date"
stop

/usr/bin/python3 - "$project" "$date" "$teacher" <<'PY' || fail "the saved file does not hold the day's substitutions"
import datetime, json, sys
p = json.load(open(sys.argv[1]))
date, teacher = sys.argv[2], int(sys.argv[3])
wd = datetime.datetime.strptime(date, "%d.%m.%Y").weekday()
subs = [s for s in p["subs"] if s["date"] == date]
loads = {l["id"]: l for l in p["loads"]}
want = sorted((x["per"] + j, x["load"]) for x in p["lessons"]
              if x["day"] == wd and loads[x["load"]]["teacher"] == teacher for j in range(x["len"]))
got = sorted((s["per"], s["load"]) for s in subs)
assert got == want, (got, want)
assert all(s["absent"] == teacher and s["day"] == wd for s in subs), subs
assert all(s["teacher"] != teacher and s["teacher"] >= 0 for s in subs), subs
print("e2e: %d records on %s for teacher %d" % (len(subs), date, teacher))
PY
echo "e2e: ok"
