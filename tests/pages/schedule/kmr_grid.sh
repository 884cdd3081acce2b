#!/usr/bin/env bash
# kmr moves and kmr place-menu over the solved demo school, read back with Python's json.
#   kmr_grid.sh KMR
set -euo pipefail
kmr=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$kmr" demo "$dir/demo.kmr" >/dev/null
"$kmr" solve "$dir/demo.kmr" "$dir/solved.kmr" --seconds 1 --seed 3 >/dev/null
"$kmr" moves "$dir/solved.kmr" 0 >"$dir/moves.json"
"$kmr" place-menu "$dir/solved.kmr" teachers 0 0 0 >"$dir/menu.json"
if "$kmr" moves "$dir/solved.kmr" 100000 2>"$dir/err"; then echo "a block out of range was accepted" >&2; exit 1; fi
grep -q "нет такого урока" "$dir/err"
/usr/bin/python3 - "$dir" <<'PY'
import json, sys
d = sys.argv[1]
p = json.load(open(d + "/solved.kmr", encoding="utf-8"))
m = json.load(open(d + "/moves.json", encoding="utf-8"))
assert len(m["slots"]) == p["days"] * p["periods"], len(m["slots"])
assert {s["verdict"] for s in m["slots"]} <= {"free", "swap", "displace", "blocked"}
own = [s for s in m["slots"] if s["day"] == m["day"] and s["period"] == m["period"]]
assert own and own[0]["verdict"] == "blocked" and own[0]["reason"] == "", own
menu = json.load(open(d + "/menu.json", encoding="utf-8"))
items = menu["items"]
assert items[0]["text"] == "Поставить на Понедельник, 1-й урок:" and items[0]["greyed"], items[0]
assert items[1].get("separator"), items[1]
ids = [i["id"] for i in items[2:] if "id" in i]
assert ids == list(range(100, 100 + len(ids))) and len(ids) <= 45, ids
for i in items[2:]:
    if "id" in i:
        assert i["greyed"] == (i["verdict"] == "blocked"), i
print("kmr grid: ok")
PY
