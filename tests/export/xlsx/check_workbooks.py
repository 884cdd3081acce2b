"""Independent readers over the workbooks that kmr writes: zipfile (CRCs, entry headers),
xmllint (every part well-formed) and openpyxl (sheets, values, layout, formats).

usage: check_workbooks.py KMR WORKDIR FIXTURE.kmr
"""
import os
import subprocess
import sys
import zipfile

import openpyxl

KMR, WORK, FIXTURE = sys.argv[1:4]
os.makedirs(WORK, exist_ok=True)
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def kmr(*args):
    subprocess.run([KMR, *args], check=True)


def out(name):
    return os.path.join(WORK, name)


PARTS = ["[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml"]


def check_package(path, sheets):
    with zipfile.ZipFile(path) as z:
        check(z.testzip() is None, f"{path}: bad CRC")
        names = [i.filename for i in z.infolist()]
        want = PARTS + [f"xl/worksheets/sheet{n}.xml" for n in range(1, sheets + 1)]
        check(names == want, f"{path}: entries {names}")
        for info in z.infolist():
            check(info.compress_type == zipfile.ZIP_DEFLATED, f"{path}:{info.filename} not deflated")
            check(info.extra == b"", f"{path}:{info.filename} has an extra field")
            check(info.date_time == (1980, 0, 0, 0, 0, 0), f"{path}:{info.filename} time {info.date_time}")
            data = z.read(info.filename)
            check(data.startswith(b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'),
                  f"{path}:{info.filename} declaration")
            r = subprocess.run(["xmllint", "--noout", "-"], input=data, capture_output=True)
            check(r.returncode == 0, f"{path}:{info.filename} xmllint: {r.stderr.decode(errors='replace')}")


def head_style(c):
    return (c.font.b, c.font.color is not None and c.font.color.rgb == "FFFFFFFF",
            c.fill.fill_type, c.fill.fgColor.rgb, c.alignment.wrap_text)


# ---- the fixture school ----
kmr("export", "xlsx", FIXTURE, out("timetable.xlsx"))
kmr("export", "tariff", FIXTURE, out("tariff.xlsx"))
kmr("export", "plan", FIXTURE, out("plan.xlsx"))
check_package(out("timetable.xlsx"), 4)
check_package(out("tariff.xlsx"), 2)
check_package(out("plan.xlsx"), 1)

wb = openpyxl.load_workbook(out("timetable.xlsx"))
check(wb.sheetnames == ["Классы", "Учителя", "Кабинеты", "Нагрузка"], f"sheets {wb.sheetnames}")
school = "Лицей <№2> & \"Ко\" 'А'"  # the control character is dropped
ws = wb["Классы"]
check(ws["A1"].value == school + " — расписание классов, 2026–2027", f"title {ws['A1'].value!r}")
check(ws["A1"].font.b and ws["A1"].font.sz == 14, "title font")
check(ws.freeze_panes == "C3", f"freeze {ws.freeze_panes}")
check([str(r) for r in ws.merged_cells.ranges] == ["A3:A9", "A10:A16", "A17:A23", "A24:A30", "A31:A37"],
      f"merges {ws.merged_cells.ranges}")
check(ws.max_row == 37, f"rows {ws.max_row}")
check([ws.column_dimensions[c].width for c in "ABCD"] == [5, 13, 20, 20], "grid widths")
check(ws.row_dimensions[1].height == 24 and ws.row_dimensions[2].height == 22 and ws.row_dimensions[3].height == 42,
      "grid heights")
check([ws.cell(2, c).value for c in range(1, 5)] == ["День", "Урок", "5А", "7Б"], "grid head")
check(head_style(ws["C2"]) == (True, True, "solid", "FFE86A16", True), f"header format {head_style(ws['C2'])}")
a3 = ws["A3"]
check(a3.value == "Понедельник" and a3.alignment.textRotation == 90 and a3.font.b and a3.fill.fgColor.rgb == "FFEEF1F8",
      "turned day name")
check(ws["A10"].value == "Вторник", "second day")
check(ws["B3"].value == "1\n08:30–09:15" and ws["B3"].font.b and ws["B3"].alignment.wrap_text, "period label")
check(ws["C3"].value == "Мат.\nИванова А.П. · Каб. 101" and ws["C3"].data_type == "s", f"C3 {ws['C3'].value!r}")
check(ws["C4"].value == "Англ. (гр.1)\nSmith J. · Каб. 101\nАнгл. (гр.2)\nПетров П. · Каб. 101", f"C4 {ws['C4'].value!r}")
check(ws["C3"].alignment.vertical == "top" and ws["C3"].border.left.style == "thin", "body format")
check(ws["D12"].value == ws["D13"].value == "Физ.\nПетров П. · Лаб. <физ>", "double lesson")
check(ws["D14"].value is None and ws["D14"].border.top.style == "thin", "empty bordered cell")
check(ws["C2"].font.name == "Calibri", "Calibri")

ws = wb["Учителя"]
check([ws.cell(2, c).value for c in range(3, 6)] == ["Иванова А.П.", "Smith J.", "Петров П."], "teacher heads")
check(ws["D4"].value == "5А (гр.1) · Англ.\nКаб. 101", f"teacher cell {ws['D4'].value!r}")
ws = wb["Кабинеты"]
check(ws["A1"].value == "Занятость кабинетов", "rooms title")
check(ws["D12"].value == "7Б · Физ.\nПетров П.", f"room cell {ws['D12'].value!r}")

ws = wb["Нагрузка"]
check(ws.freeze_panes == "A3", "load freeze")
check([ws.column_dimensions[c].width for c in "ABCDEFG"] == [10, 30, 32, 8, 12, 14, 16], "load widths")
check(ws.row_dimensions[2].height is None, "load head height")
row = [c.value for c in ws[4]]
check(row == ["5А", "Английский язык", "Smith John", 3, 0, "1 из 2", "Каб. 101"], f"load row {row}")
check(ws["D4"].data_type == "n" and ws["F3"].value == "весь класс", "load numbers")
check(ws["B6"].value == "Физика ", f"sanitised subject {ws['B6'].value!r}")

wb = openpyxl.load_workbook(out("tariff.xlsx"))
check(wb.sheetnames == ["Тарификация", "Подробно"], "tariff sheets")
ws = wb["Тарификация"]
check(ws["A1"].value == "Тарификация учителей — " + school + " 2026–2027", "tariff title")
check(ws.row_dimensions[2].height == 30 and ws.freeze_panes == "A3", "tariff layout")
check([ws.column_dimensions[c].width for c in "ABCDEF"] == [34, 10, 10, 12, 10, 70], "tariff widths")
rows = [[c.value for c in r] for r in ws.iter_rows(min_row=3)]
check(rows[0] == ["Smith John", 18, 3, "-15", 1, "5А Англ. (гр. 1) 3"], f"tariff row {rows[0]}")
check(rows[2] == ["Петров Пётр", 20, 4, "-16", 2, "5А Англ. (гр. 2) 2, 7Б Физ. 2"], f"tariff row {rows[2]}")
check(rows[3] == ["Итого", 56, 12, "-44", None, None], f"tariff total {rows[3]}")
check(ws["A6"].font.b and ws["A6"].fill.fgColor.rgb == "FFEEF1F8", "total format")
ws = wb["Подробно"]
check(ws.freeze_panes == "A2", "detail freeze")
check([c.value for c in ws[2]] == ["Smith John", "5А", "Англ.", "гр. 1", 3], f"detail row {[c.value for c in ws[2]]}")

wb = openpyxl.load_workbook(out("plan.xlsx"))
ws = wb["Учебный план"]
check(ws.freeze_panes == "B3" and ws.row_dimensions[2].height == 120, "plan layout")
check([ws.column_dimensions[c].width for c in "ABCDEF"] == [12, 5.5, 5.5, 5.5, 8, 8], "plan widths")
check([c.value for c in ws[2]] == ["Класс", "Математика", "Английский язык", "Физика ", "Всего", "Норма СанПиН"],
      f"plan head {[c.value for c in ws[2]]}")
check(ws["B2"].alignment.textRotation == 90 and ws["E2"].alignment.textRotation == 0, "turned subject names")
check([c.value for c in ws[3]] == ["5А", "5", "3*", None, 8, "29"], f"plan 5А {[c.value for c in ws[3]]}")
check([c.value for c in ws[4]] == ["7Б", None, None, "2", 2, "32"], f"plan 7Б {[c.value for c in ws[4]]}")
check([c.value for c in ws[5]] == ["Итого", 5, 3, 2, 10, None], f"plan total {[c.value for c in ws[5]]}")
check(ws["A6"].value == "* — с делением на группы (указаны часы одной группы)" and not ws["A6"].font.b, "footnote")

# ---- the demo school: no lessons, many loads ----
kmr("demo", out("demo.kmr"))
for kind, sheets in (("xlsx", 4), ("tariff", 2), ("plan", 1)):
    kmr("export", kind, out("demo.kmr"), out(f"demo-{kind}.xlsx"))
    check_package(out(f"demo-{kind}.xlsx"), sheets)
    openpyxl.load_workbook(out(f"demo-{kind}.xlsx"))
wb = openpyxl.load_workbook(out("demo-plan.xlsx"))
ws = wb.active
total = [c.value for c in ws[ws.max_row - 1]]
check(total[0] == "Итого" and total[-2] == sum(total[1:-2]), f"demo plan total {total}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("workbooks ok")
