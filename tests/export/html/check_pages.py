"""Independent readers over the pages that kmr writes: xmllint's HTML parser (the only
complaints allowed are the HTML5 element names it does not know) and Python's HTML parser for
the structure: sections, ids, chips, the two accents and the escaping of project texts.

usage: check_pages.py KMR WORKDIR FIXTURE.kmr
"""
import html.parser
import os
import re
import subprocess
import sys

KMR, WORK, FIXTURE, VERSION = sys.argv[1:5]
os.makedirs(WORK, exist_ok=True)
failures = []
HTML5 = {"header", "nav", "main", "section"}
VOID = {"meta", "br", "img", "link", "input", "hr"}


def check(cond, what):
    if not cond:
        failures.append(what)


def kmr(*args):
    subprocess.run([KMR, *args], check=True)


def out(name):
    return os.path.join(WORK, name)


def xmllint(path):
    r = subprocess.run(["xmllint", "--html", "--noout", path], capture_output=True)
    for line in r.stderr.decode(errors="replace").splitlines():
        m = re.search(r"HTML parser error : (.*)", line)
        if not m:
            continue
        tag = re.fullmatch(r"Tag (\w+) invalid", m.group(1))
        if not tag or tag.group(1) not in HTML5:
            failures.append(f"{path}: {m.group(1)}")
    check(r.returncode == 0, f"{path}: xmllint exit {r.returncode}")


class Tree(html.parser.HTMLParser):
    """Elements with their attributes, parents and text; checks that every element closes."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.elems, self.errors = [], [], []

    def handle_starttag(self, tag, attrs):
        e = {"tag": tag, "attrs": dict(attrs), "text": "", "parent": self.stack[-1] if self.stack else None}
        self.elems.append(e)
        if tag not in VOID:
            self.stack.append(e)

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1]["tag"] != tag:
            self.errors.append(f"unexpected </{tag}>")
            return
        self.stack.pop()

    def handle_data(self, data):
        for e in self.stack:
            e["text"] += data

    def find(self, tag=None, cls=None, **attrs):
        res = []
        for e in self.elems:
            if tag and e["tag"] != tag:
                continue
            if cls and cls not in e["attrs"].get("class", "").split():
                continue
            if any(e["attrs"].get(k.replace("_", "-")) != v for k, v in attrs.items()):
                continue
            res.append(e)
        return res

    def inside(self, e, anc):
        while e is not None:
            if e is anc:
                return True
            e = e["parent"]
        return False


def parse(path):
    with open(path, encoding="utf-8") as f:
        raw = f.read()
    t = Tree()
    t.feed(raw)
    t.close()
    check(not t.errors and not t.stack, f"{path}: nesting {t.errors} open {[e['tag'] for e in t.stack]}")
    return raw, t


SCHOOL = "Лицей <№2> & \"Ко\" 'А'"
SCHOOL_ESC = "Лицей &lt;№2&gt; &amp; &#34;Ко&#34; &#39;А&#39;"

# ---- the timetable page ----
kmr("export", "html", FIXTURE, out("timetable.html"))
xmllint(out("timetable.html"))
raw, t = parse(out("timetable.html"))
check(raw.startswith("<!DOCTYPE html>"), "doctype")
check("--acc:#E86A16;--acc2:#FFA53A" in raw, "accents")
check(t.find("title")[0]["text"] == "Расписание — " + SCHOOL, f"title {t.find('title')[0]['text']!r}")
check(t.find("h1")[0]["text"] == SCHOOL and "<h1>" + SCHOOL_ESC + "</h1>" in raw, "escaped heading")
check("\x01" not in raw and "\ufffe" not in raw, "control characters dropped")
check([b["attrs"].get("data-t") for b in t.find("button")] == ["cls", "tch", "room", "all"], "tab buttons")
check([b["text"] for b in t.find("button")] == ["Классы", "Учителя", "Кабинеты", "Общее"], "tab captions")
sections = t.find("section")
check([s["attrs"].get("id") for s in sections] == ["cls", "tch", "room", "all"], "sections")
check([s["attrs"].get("class") for s in sections] == ["on", None, None, None], "first section shown")
cards = t.find("div", cls="card")
check([c["attrs"].get("id") for c in cards if c["attrs"].get("id")] == ["c30", "c31", "t20", "t21", "t22"],
      f"card ids {[c['attrs'].get('id') for c in cards]}")
check([a["attrs"]["href"] for a in t.find("a")] == ["#c30", "#c31", "#t20", "#t21", "#t22"], "pick links")
chips = t.find("div", cls="l")
titles = [next(e for e in t.elems if e["parent"] is c and e["tag"] == "b")["text"] for c in chips]
c30 = t.find("div", id="c30")[0]
mine = [titles[i] for i, c in enumerate(chips) if t.inside(c, c30)]
check(mine == ["Математика", "Английский язык · гр.1", "Английский язык · гр.2"], f"5А chips {mine}")
check("Физика " in titles and "Физика · гр." not in " ".join(titles), "whole-class chip without group")
check(all(re.fullmatch(r"background:#[0-9A-F]{6};color:#[0-9A-F]{6};border-color:#[0-9A-F]{6}", c["attrs"]["style"])
          for c in chips), "chip colors")
room_cards = [c for c in cards if t.inside(c, sections[2])]
check([c["text"].split("занят")[0] for c in room_cards] == ["Каб. 101", "Лаб. <физ>"], "room cards")
big = t.find("table", cls="big")[0]
rows = [e for e in t.elems if e["tag"] == "tr" and t.inside(e, big)]
check(len(rows) == 1 + 35, f"overall rows {len(rows)}")
check(len(t.find("td", cls="day")) == 5, "day cells")
check(t.find("div", cls="foot")[0]["text"] == f"Сформировано программой Kelmora {VERSION} (Vintrel)", "footer")
check(t.find("script"), "tab script")

# ---- the day sheets ----
kmr("subs-html", FIXTURE, "05.03.2026", out("subs.html"))
kmr("subs-html", FIXTURE, "08.03.2026", out("subs-sunday.html"))
kmr("subs-html", FIXTURE, "07.03.2026", out("subs-none.html"))
for name in ("subs.html", "subs-sunday.html", "subs-none.html"):
    xmllint(out(name))
raw, t = parse(out("subs.html"))
check(t.find("div", cls="sub")[0]["text"] == SCHOOL + " · Четверг, 05.03.2026", "day sheet subtitle")
table = t.find("table", cls="subs")[0]
rows = [[td["text"] for td in t.elems if td["tag"] in ("td", "th") and td["parent"] is tr]
        for tr in t.elems if tr["tag"] == "tr" and tr["parent"] is table]
check(rows[0] == ["Урок", "Класс", "Предмет", "Отсутствует", "Замена", "Кабинет"], "day sheet head")
check(rows[1] == ["1 08:30–09:15", "5А", "Математика", "Иванова Анна Петровна", "Smith John", "Каб. 101"],
      f"day sheet row {rows[1]}")
check(rows[2] == ["3 10:30–11:15", "7Б", "Физика ", "Петров Пётр", "урок снят", "Лаб. <физ>"], f"row {rows[2]}")
check(len(rows) == 3, "only the date's records")
check(t.find("span", cls="x")[0]["text"] == "урок снят", "lesson not held")
check(re.fullmatch(r"Kelmora · \d\d\.\d\d\.\d{4} \d\d:\d\d", t.find("div", cls="foot")[0]["text"]), "stamp")
raw, t = parse(out("subs-sunday.html"))
check(t.find("div", cls="sub")[0]["text"] == SCHOOL + " · Воскресенье, 08.03.2026", "the real weekday")
raw, t = parse(out("subs-none.html"))
td = t.find("td", colspan="6")
check(len(td) == 1 and td[0]["text"] == "Замен нет", "no substitutions row")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("pages ok")
