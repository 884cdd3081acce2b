"""Every export of kmr over a school whose stored texts are 999, 1,000 and 1,001 characters long
(Cyrillic, a four-byte character as the thousandth), read back by independent readers: openpyxl
for the workbooks, html.parser for the pages, json for the pictures' content. A text of at most
1,000 characters must appear whole; a longer one only as its first 1,000 and "…".

usage: check_long.py KMR WORKDIR SCHOOL.kmr
"""
import json
import os
import re
import subprocess
import sys
from html.parser import HTMLParser

import openpyxl

KMR, WORK, SCHOOL = sys.argv[1:4]
os.makedirs(WORK, exist_ok=True)
failures = []
CLEF = "\U0001D11E"


def check(cond, what):
    if not cond:
        failures.append(what)


def text(k, n):
    """Text number k, n characters: "Ё<k>-" and Cyrillic letters, the thousandth one a clef."""
    s = f"Ё{k}-" + "я" * (n - len(f"Ё{k}-"))
    if n >= 1000:
        s = s[:999] + CLEF + s[1000:]
    return s


lengths = []  # lengths[k]: the length of text k


def long_text():
    k = len(lengths)
    lengths.append((1001, 1000, 999)[k % 3])
    return text(k, lengths[k])


with open(SCHOOL, encoding="utf-8") as f:
    school = json.load(f)
school["school"] = long_text()
school["year"] = long_text()
school["bells"] = [long_text() for _ in school["bells"]]
for r in school["rooms"]:
    r["name"] = long_text()
for t in school["teachers"]:
    t["name"] = long_text()
    t["short"] = long_text()
for c in school["classes"]:
    c["name"] = long_text()
for s in school["subjects"]:
    s["name"] = long_text()
    s["short"] = long_text()
project = os.path.join(WORK, "long.kmr")
with open(project, "w", encoding="utf-8") as f:
    json.dump(school, f, ensure_ascii=False)

MARK = re.compile("Ё(\\d+)-([я" + CLEF + "]*)(…?)")


def check_texts(what, strings):
    """Every stored text met in strings is whole (up to 1,000) or cut after 1,000 with "…"."""
    seen = set()
    for s in strings:
        for m in MARK.finditer(s):
            k = int(m.group(1))
            n = lengths[k]
            written = m.group(0)
            want = text(k, n) if n <= 1000 else text(k, n)[:1000] + "…"
            check(written == want,
                  f"{what}: text {k} of {n} characters written as {len(written)}, ending {written[-3:]!r}")
            seen.add(n)
    check(seen == {999, 1000, 1001}, f"{what}: texts of {sorted(seen)} characters only")


class PageText(HTMLParser):
    def __init__(self):
        super().__init__()
        self.strings = []

    def handle_starttag(self, tag, attrs):
        self.strings += [v for _, v in attrs if v]

    def handle_data(self, data):
        self.strings.append(data)


def page(path):
    p = PageText()
    with open(path, encoding="utf-8") as f:
        p.feed(f.read())
    p.close()
    return p.strings


def units(s):
    """The UTF-16 units Excel counts."""
    return len(s.encode("utf-16-le")) // 2


def workbook(path):
    strings = []
    wb = openpyxl.load_workbook(path)
    for ws in wb.worksheets:
        for row in ws.iter_rows():
            for c in row:
                if isinstance(c.value, str):
                    check(units(c.value) <= 32767, f"{path}: {ws.title}!{c.coordinate} has {units(c.value)} units")
                    strings.append(c.value)
    return strings


def strings_of(v):
    if isinstance(v, str):
        yield v
    elif isinstance(v, dict):
        for x in v.values():
            yield from strings_of(x)
    elif isinstance(v, list):
        for x in v:
            yield from strings_of(x)


def kmr(*args, stdout=None):
    return subprocess.run([KMR, *args], check=True, stdout=stdout).stdout


def out(name):
    return os.path.join(WORK, name)


for kind, name in [("html", "timetable.html"), ("xlsx", "timetable.xlsx"), ("tariff", "tariff.xlsx"),
                   ("plan", "plan.xlsx")]:
    kmr("export", kind, project, out(name))
kmr("subs-html", project, "02.03.2026", out("day.html"))
kmr("subs-report", project, "01.03.2026", "31.03.2026", out("report.xlsx"), stdout=subprocess.DEVNULL)
kmr("subs-report", project, "01.03.2026", "31.03.2026", out("report.html"), stdout=subprocess.DEVNULL)

for name in ["timetable.html", "day.html", "report.html"]:
    check_texts(name, page(out(name)))
for name in ["timetable.xlsx", "tariff.xlsx", "plan.xlsx", "report.xlsx"]:
    check_texts(name, workbook(out(name)))
pictures = []
for args in [("week-class", str(school["classes"][0]["id"])), ("week-teacher", str(school["teachers"][0]["id"])),
             ("day", "02.03.2026")]:
    pictures += strings_of(json.loads(kmr("picture", project, *args, stdout=subprocess.PIPE)))
check_texts("pictures", pictures)

# A teacher with 40 loads of subjects whose short names are 500 four-byte characters (1,000 units): the
# tariff's «Классы и предметы» passes a cell's 32,767 units and is written as its beginning
# that fits and "…".
busy = json.loads(json.dumps(school))
teacher, cls = busy["teachers"][0], busy["classes"][0]
names = [f"{k:02}" + CLEF * 500 for k in range(40)]
for k, name in enumerate(names):
    busy["subjects"].append({"id": 1000 + k, "name": f"Предмет {k}", "short": name})
    busy["loads"].append({"id": 2000 + k, "class": cls["id"], "subject": 1000 + k, "teacher": teacher["id"], "hours": 1})
busy["nextId"] = 3000
with open(out("busy.kmr"), "w", encoding="utf-8") as f:
    json.dump(busy, f, ensure_ascii=False)
kmr("export", "tariff", out("busy.kmr"), out("busy-tariff.xlsx"))
workbook(out("busy-tariff.xlsx"))
DETAIL = "Классы и предметы (часов)"
tariff = list(openpyxl.load_workbook(out("busy-tariff.xlsx")).worksheets[0].iter_rows(values_only=True))
head = next((r for r in tariff if DETAIL in r), ())
rows = [r for r in tariff if r[0] in (teacher["name"], teacher["name"][:1000] + "…")]
check(head and len(rows) == 1, f"busy tariff: {'a' if head else 'no'} header, {len(rows)} rows of the teacher")
if head and rows:
    v = rows[0][head.index(DETAIL)]
    check(v.endswith("…") and 32766 <= units(v) <= 32767 and any(n in v for n in names) and "\ufffd" not in v,
          f"busy tariff: «Классы и предметы» of {units(v)} units, ending {v[-3:]!r}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
