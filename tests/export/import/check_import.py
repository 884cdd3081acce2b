"""The import as a user runs it through kmr, and the template opened with openpyxl.

usage: check_import.py KMR WORKDIR DATADIR
"""
import json
import os
import subprocess
import sys

import openpyxl

kmr, work, data = sys.argv[1:4]
os.makedirs(work, exist_ok=True)
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def run(*args):
    p = subprocess.run([kmr, *args], capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr


# the template, read by an independent reader
tpl = os.path.join(work, "Шаблон нагрузки Kelmora.xlsx")
rc, _, err = run("template", tpl)
check(rc == 0, "template: " + err)
wb = openpyxl.load_workbook(tpl)
check(wb.sheetnames == ["Нагрузка", "Как заполнить"], "sheet names %r" % wb.sheetnames)
ws = wb["Нагрузка"]
rows = list(ws.iter_rows(values_only=True))
check(rows[0] == ("Класс", "Предмет", "Учитель", "Часов в неделю", "Группа", "Кабинет"), "header %r" % (rows[0],))
check(len(rows) == 6, "template rows %d" % len(rows))
check([r[3] for r in rows[1:]] == [5, 4, 3, 3, 5], "hours are numbers: %r" % [r[3] for r in rows[1:]])
check(rows[3][4] == "1/2" and rows[4][4] == "2/2", "groups %r" % [r[4] for r in rows])
check(ws.freeze_panes == "A2", "freeze %r" % ws.freeze_panes)
check([ws.column_dimensions[c].width for c in "ABCDEF"] == [10, 28, 34, 16, 14, 12], "widths")
check(ws.row_dimensions[1].height == 22, "row 1 height")
help_rows = [r[0] for r in wb["Как заполнить"].iter_rows(values_only=True)]
check(len(help_rows) == 7 and help_rows[0] == "Одна строка — один предмет в одном классе.", "hints %r" % help_rows)
check(wb["Как заполнить"].column_dimensions["A"].width == 100, "hint width")

# a new project, the template imported as a dry run and then for real
proj = os.path.join(work, "new.kmr")
out = os.path.join(work, "out.kmr")
if os.path.exists(out):
    os.remove(out)
check(run("new", proj)[0] == 0, "kmr new")
rc, so, err = run("import", tpl, proj, out, "--dry-run")
check(rc == 0, "dry run: " + err)
line = json.loads(so.splitlines()[0])
check(line["TableKind"] == "нагрузка" and line["DataRows"] == 5 and line["NewLoads"] == 5, "dry run %r" % line)
check(not os.path.exists(out), "a dry run writes nothing")
rc, so, err = run("import", tpl, proj, out)
check(rc == 0 and os.path.exists(out), "import: " + err)
check(so.splitlines()[1:] == ["новых классов: 2", "новых учителей: 4", "новых предметов: 3", "новых кабинетов: 3",
                              "строк нагрузки: 5"], "summary %r" % so)
with open(out, encoding="utf-8") as f:
    saved = json.load(f)
check(len(saved["loads"]) == 5 and saved["loads"][2]["group"] == 1, "saved loads")
rc, so, err = run("import", tpl, out, out)
check(json.loads(so.splitlines()[0])["Updated"] == 5, "second import updates: %r" % so)

# every fixture imports; its counts as one JSON line
want = {
    "load_libreoffice.xlsx": ("нагрузка", 8, 7, 1),
    "load_libreoffice.csv": ("нагрузка", 8, 7, 1),
    "teachers_openpyxl.xlsx": ("учителя", 6, 0, 0),
    "load_cp1251.csv": ("нагрузка", 5, 5, 0),
    "subjects_tab.txt": ("предметы", 5, 0, 0),
    "classes_crlf.csv": ("классы", 5, 0, 0),
    "load_cr.csv": ("нагрузка", 3, 3, 0),
}
for name, (kind, rows_, loads, faulty) in want.items():
    rc, so, err = run("import", os.path.join(data, name), proj, out, "--dry-run")
    if rc != 0:
        check(False, name + ": " + err)
        continue
    r = json.loads(so.splitlines()[0])
    got = (r["TableKind"], r["DataRows"], r["NewLoads"], r["FaultyRows"])
    check(got == (kind, rows_, loads, faulty), "%s: %r" % (name, got))

# refusals come back as the program's text on stderr
bad = os.path.join(work, "old.xls")
open(bad, "wb").close()
rc, so, err = run("import", bad, proj, out)
check(rc == 1 and err.strip().startswith("старый формат .xls"), "xls: %r" % err)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
