#!/usr/bin/env bash
# kmr subst on the solved demo school: the records of a Monday for two absent teachers, their
# ranked candidates, and the saved project, checked by Python's own JSON reader.
#   kmr_subst.sh KMR WORK
set -euo pipefail
kmr=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
"$kmr" demo "$work/demo.kmr"
"$kmr" solve "$work/demo.kmr" "$work/solved.kmr" --seconds 1 --seed 3 >/dev/null
ids=$(/usr/bin/python3 -c '
import json, sys
p = json.load(open(sys.argv[1]))
print(",".join(str(t["id"]) for t in p["teachers"][:2]))' "$work/solved.kmr")
"$kmr" subst "$work/solved.kmr" 01.03.2027 "$ids" "$work/out.kmr" >"$work/out.json"
/usr/bin/python3 - "$work/out.json" "$work/out.kmr" "$ids" <<'PY'
import json, sys
out = json.load(open(sys.argv[1]))
proj = json.load(open(sys.argv[2]))
absent = [int(x) for x in sys.argv[3].split(",")]
assert out["date"] == "01.03.2027" and out["weekday"] == 0, out
recs = out["records"]
assert recs, "no records"
pers = [r["per"] for r in recs]
assert pers == sorted(pers), pers
for r in recs:
    assert r["absent"] in absent, r
    scores = [c["score"] for c in r["candidates"]]
    assert scores == sorted(scores, reverse=True), scores
    assert all(c["teacher"] not in absent for c in r["candidates"]), r
    if r["teacher"]:
        assert any(c["teacher"] == r["teacher"] and c["score"] > 0 for c in r["candidates"]), r
# two records of one period never share a substitute
seen = set()
for r in recs:
    if r["teacher"]:
        key = (r["per"], r["teacher"])
        assert key not in seen, key
        seen.add(key)
subs = [s for s in proj["subs"] if s["date"] == "01.03.2027"]
assert [(s["per"], s["load"], s["absent"], s["teacher"]) for s in subs] == \
    [(r["per"], r["load"], r["absent"], r["teacher"]) for r in recs], "saved records differ"
assert all(s["day"] == 0 for s in subs)
print("kmr subst: %d records" % len(recs))
PY
# a Sunday and an impossible date are refused with the page's texts
if "$kmr" subst "$work/solved.kmr" 07.03.2027 "$ids" 2>"$work/err"; then exit 1; fi
grep -q "Сначала укажите учебный день" "$work/err"
if "$kmr" subst "$work/solved.kmr" 31.02.2027 "$ids" 2>/dev/null; then exit 1; fi
