#!/usr/bin/python3
"""Opens the substitution report files with independent readers.

check_report.py DIR --run CMD ...          CMD (the test executable) writes the files into
                                          DIR, a folder of the build folder named by
                                          KEL_REPORT_FILES
check_report.py DIR --kmr KMR PROJECT     kmr writes them from a project file

Workbooks: zipfile testzip, xmllint on every part, openpyxl for sheets, cells and formats.
Pages: xmllint's HTML parser and a tag-balance check with html.parser.
"""
import html.parser
import json
import os
import subprocess
import sys
import zipfile

import openpyxl

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def xml_parts(path):
    with zipfile.ZipFile(path) as z:
        check(z.testzip() is None, f"{path}: CRC")
        names = z.namelist()
        for n in names:
            r = subprocess.run(["xmllint", "--noout", "-"], input=z.read(n), capture_output=True)
            check(r.returncode == 0, f"{path}:{n}: xmllint {r.stderr.decode(errors='replace')}")
        return names


def fill_rgb(cell):
    return (cell.fill.fgColor.rgb or "") if cell.fill and cell.fill.fill_type == "solid" else ""


def check_workbook(path, rows, all_rows, title, accent):
    names = xml_parts(path)
    check(names[:5] == ["[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                        "xl/_rels/workbook.xml.rels", "xl/styles.xml"], f"{path}: part order {names}")
    wb = openpyxl.load_workbook(path)
    check(wb.sheetnames == ["Итоги", "Все замены"], f"{path}: sheets {wb.sheetnames}")
    s = wb["Итоги"]
    check(s.freeze_panes == "A3", f"{path}: Итоги freeze {s.freeze_panes}")
    widths = [s.column_dimensions[c].width for c in "ABCDE"]
    check(widths == [36, 16, 18, 14, 40], f"{path}: Итоги widths {widths}")
    check(s.row_dimensions[1].height == 24 and s.row_dimensions[2].height == 22, f"{path}: heights")
    check(s["A1"].value == title, f"{path}: title {s['A1'].value!r}")
    check(s["A1"].font.b and s["A1"].font.sz == 14, f"{path}: title font")
    head = [c.value for c in s[2]]
    check(head == ["Учитель", "Заменял, ч.", "Его заменяли, ч.", "Снято уроков", "Даты"], f"{path}: head {head}")
    for c in s[2]:
        check(c.font.b and c.font.color is not None and c.font.color.rgb == "FFFFFFFF", f"{path}: head font {c.coordinate}")
        check(fill_rgb(c) == "FF" + accent, f"{path}: head fill {c.coordinate} {fill_rgb(c)}")
        check(c.alignment.wrap_text and c.alignment.horizontal == "center", f"{path}: head alignment")
    got = [[c.value for c in r] for r in s.iter_rows(min_row=3)]
    check(got == rows, f"{path}: Итоги rows {got}")
    last = s.max_row
    for c in s[last][:4]:
        check(c.font.b and fill_rgb(c) == "FFEEF1F8", f"{path}: total format {c.coordinate}")
    for r in s.iter_rows(min_row=3, max_row=last - 1):
        for c in r:
            check(c.border.left.style == "thin" and c.alignment.vertical == "top", f"{path}: body {c.coordinate}")

    a = wb["Все замены"]
    check(a.freeze_panes == "A2", f"{path}: Все замены freeze {a.freeze_panes}")
    widths = [a.column_dimensions[c].width for c in "ABCDEF"]
    check(widths == [12, 8, 10, 26, 32, 32], f"{path}: Все замены widths {widths}")
    got = [[c.value for c in r] for r in a.iter_rows()]
    check(got == all_rows, f"{path}: Все замены rows {got}")


class Balance(html.parser.HTMLParser):
    VOID = {"meta", "br", "img", "input", "link", "hr"}

    def __init__(self):
        super().__init__()
        self.stack, self.errors, self.text = [], [], []

    def handle_starttag(self, tag, attrs):
        if tag not in self.VOID:
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.errors.append(f"</{tag}> closes {self.stack[-1:]}")
        else:
            self.stack.pop()

    def handle_data(self, data):
        self.text.append(data)


def check_page(path, want_texts, accent):
    r = subprocess.run(["xmllint", "--html", "--noout", path], capture_output=True)
    bad = [l for l in r.stderr.decode(errors="replace").splitlines() if "parser error" in l
           and not any(f"Tag {t} invalid" in l for t in ("header", "nav", "main", "section"))]
    check(r.returncode == 0 and not bad, f"{path}: xmllint --html {bad}")
    with open(path, encoding="utf-8") as f:
        src = f.read()
    b = Balance()
    b.feed(src)
    b.close()
    check(not b.errors and not b.stack, f"{path}: tags {b.errors} open {b.stack}")
    text = "".join(b.text)
    for t in want_texts:
        check(t in text, f"{path}: missing text {t!r}")
    check("--acc:#" + accent in src.replace(" ", ""), f"{path}: accent")


def picture(kmr, project, *args):
    r = subprocess.run([kmr, "picture", project, *args], check=True, capture_output=True)
    return json.loads(r.stdout)


def check_pictures(kmr, project):
    w = picture(kmr, project, "week-class", "20")
    check(w["title"] == "Класс 5А", f"picture title {w['title']}")
    check([d["name"] for d in w["days"]] == ["Понедельник", "Вторник", "Среда", "Четверг", "Пятница"], "picture days")
    nums = [[l["num"] for l in d["lines"]] for d in w["days"]]
    check(nums == [["1", "2"], ["1", "3"], ["1", "5"], ["1", "4"], []], f"picture periods {nums}")
    t = picture(kmr, project, "week-teacher", "10")
    titles = [l["title"] for l in t["days"][0]["lines"]]
    check(titles == ["5А · Математика"] * 2, f"teacher picture {titles}")
    d = picture(kmr, project, "day", "02.03.2026")
    lines = d["days"][0]["lines"]
    check(d["title"] == "Замены на 02.03.2026" and [l["strike"] for l in lines] == [False, True],
          f"day picture {d}")
    r = subprocess.run([kmr, "picture", project, "day", "2.3.2026"], capture_output=True)
    check(r.returncode == 1 and r.stderr.decode().count("\n") == 1, "a bad date is refused on one line")
    for kind, id, want in (("week-class", "999", "нет класса с номером 999\n"),
                           ("week-class", "10", "нет класса с номером 10\n"),
                           ("week-teacher", "20", "нет учителя с номером 20\n")):
        r = subprocess.run([kmr, "picture", project, kind, id], capture_output=True)
        check(r.returncode == 1 and r.stderr.decode() == want and not r.stdout,
              f"picture of an unknown id: {r.returncode} {r.stderr.decode()!r}")


def main():
    args = sys.argv[1:]
    out = args.pop(0)
    os.makedirs(out, exist_ok=True)
    if args[:1] == ["--run"]:
        env = dict(os.environ, KEL_REPORT_FILES=os.path.basename(out))
        subprocess.run(args[1:], check=True, capture_output=True, env=env)
        school = "Школа <№5> & 'сад'"
        month = os.path.join(out, "Замены за март 2026")
        rows = [["Иванов Иван Иванович", 0, 2, 1, "10.03, 03.03"],
                ["Петрова <Анна> & \"Сергеевна\"", 1, 1, 0, "10.03, 03.03"],
                ["—", 1, 0, 0, "03.03"],
                ["Итого", 2, 3, 1, None]]
        all_rows = [["Дата", "Урок", "Класс", "Предмет", "Отсутствовал", "Заменял"],
                    ["03.03.2026", 1, "5А", "Математика", "Иванов Иван Иванович", "урок снят"],
                    ["03.03.2026", 2, "5А", "Математика", "Петрова <Анна> & \"Сергеевна\"", "—"],
                    ["10.03.2026", 3, "5А", "Математика", "Иванов Иван Иванович", "Петрова <Анна> & \"Сергеевна\""]]
        check_workbook(month + ".xlsx", rows, all_rows, "Замены за март 2026 — " + school, "0F766E")
        check_page(month + ".html", [school, "Петрова <Анна> & \"Сергеевна\"", "урок снят", "Kelmora · 01.04.2026 09:05"],
                   "0F766E")
        head = all_rows[:1]
        check_workbook(os.path.join(out, "empty.xlsx"), [["Итого", 0, 0, 0, None]], head,
                       "Замены за февраль 2026 — " + school, "0F766E")
        check_page(os.path.join(out, "empty.html"), ["За этот период замен нет"], "0F766E")
    elif args[:1] == ["--kmr"]:
        kmr, project = args[1], args[2]
        xlsx, page = os.path.join(out, "март.xlsx"), os.path.join(out, "март.html")
        for f in (xlsx, page):
            subprocess.run([kmr, "subs-report", project, "01.03.2026", "31.03.2026", f], check=True,
                           capture_output=True)
        school = "Школа «Ромашка» <№5> & Co"
        rows = [["Иванов Иван Иванович", 1, 3, 1, "10.03, 02.03, 03.03"],
                ["Петрова Анна Сергеевна", 1, 1, 0, "10.03, 03.03"],
                ["Сидоров Пётр", 1, 1, 1, "02.03, 31.03"],
                ["Итого", 3, 5, 2, None]]
        all_rows = [["Дата", "Урок", "Класс", "Предмет", "Отсутствовал", "Заменял"],
                    ["02.03.2026", 1, "5А", "Математика", "Иванов Иван Иванович", "Сидоров Пётр"],
                    ["02.03.2026", 2, "5А", "Математика", "Иванов Иван Иванович", "урок снят"],
                    ["03.03.2026", 3, "5А", "Английский язык", "Петрова Анна Сергеевна", "Иванов Иван Иванович"],
                    ["10.03.2026", 1, "5А", "Математика", "Иванов Иван Иванович", "Петрова Анна Сергеевна"],
                    ["31.03.2026", 5, "5А", "ИЗО", "Сидоров Пётр", "урок снят"]]
        check_workbook(xlsx, rows, all_rows, "Замены за март 2026 — " + school, "E86A16")
        check_page(page, [school, "всего 5 ч., снято 2", "Все замены"], "E86A16")
        check_pictures(kmr, project)
    for f in failures:
        print("FAIL", f)
    sys.exit(1 if failures else 0)


main()
