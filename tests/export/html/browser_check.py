"""Opens every page that kmr writes in headless Chromium, as a user would: no console error, the
timetable page's tabs clicked one by one, a class picked from its list, print emulation and a
printed PDF, and a screenshot of each page in the work folder.

Chromium is driven through its DevTools protocol over a pipe (--remote-debugging-pipe), so no
port is opened and nothing but the standard library is needed.

usage: browser_check.py KMR WORKDIR SCHOOL.kmr
"""
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

KMR, WORK, SCHOOL = sys.argv[1:4]
os.makedirs(WORK, exist_ok=True)
failures = []

# A4 with Chromium's default margins of 0.4 in, in CSS pixels.
PAPER_W, PAPER_H, MARGIN = 8.27, 11.69, 0.4
PRINT_W = int((PAPER_W - 2 * MARGIN) * 96)
PRINT_H = int((PAPER_H - 2 * MARGIN) * 96)


def check(cond, what):
    if not cond:
        failures.append(what)
    return cond


def out(name):
    return os.path.join(WORK, name)


def kmr(*args):
    subprocess.run([KMR, *args], check=True, stdout=subprocess.DEVNULL)


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        p = shutil.which(name)
        if p:
            return p
    return None


class Browser:
    """One headless Chromium; commands and events as JSON texts ended by NUL on fds 3 and 4."""

    def __init__(self, exe, profile):
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()

        def fds():
            # move both ends well clear of 3 and 4 first, then put them in place
            import fcntl
            a = fcntl.fcntl(to_child_r, fcntl.F_DUPFD, 20)
            b = fcntl.fcntl(from_child_w, fcntl.F_DUPFD, 20)
            os.dup2(a, 3)
            os.dup2(b, 4)

        args = [
            exe, "--headless", "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check",
            "--disable-gpu", "--disable-dev-shm-usage", "--disable-extensions", "--hide-scrollbars",
            "--user-data-dir=" + profile, "about:blank",
        ]
        # Chromium's sandbox needs user namespaces and refuses to run as root; its documented
        # way out is --no-sandbox (the pages are our own files).
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.log = open(os.path.join(profile, "chromium.log"), "wb")
        self.proc = subprocess.Popen(args, preexec_fn=fds, pass_fds=(3, 4), stdin=subprocess.DEVNULL,
                                     stdout=self.log, stderr=self.log)
        os.close(to_child_r)
        os.close(from_child_w)
        self.buf = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def _read(self, timeout):
        import select
        end = time.monotonic() + timeout
        while b"\0" not in self.buf:
            left = end - time.monotonic()
            if left <= 0:
                raise TimeoutError("no answer from Chromium")
            r, _, _ = select.select([self.from_child], [], [], left)
            if r:
                chunk = os.read(self.from_child, 1 << 20)
                if not chunk:
                    raise RuntimeError("Chromium closed its pipe")
                self.buf += chunk
        msg, self.buf = self.buf.split(b"\0", 1)
        return json.loads(msg)

    def send(self, method, params=None, session=True, timeout=60):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        os.write(self.to_child, json.dumps(msg).encode() + b"\0")
        while True:
            m = self._read(timeout)
            if m.get("id") == self.next_id:
                if "error" in m:
                    raise RuntimeError(f"{method}: {m['error']}")
                return m.get("result", {})
            self.events.append(m)

    def wait_event(self, method, timeout=60):
        for i, e in enumerate(self.events):
            if e.get("method") == method:
                return self.events.pop(i)
        end = time.monotonic() + timeout
        while True:
            m = self._read(max(0.1, end - time.monotonic()))
            if m.get("method") == method:
                return m
            self.events.append(m)

    def drain(self, seconds):
        end = time.monotonic() + seconds
        try:
            while time.monotonic() < end:
                self.events.append(self._read(max(0.05, end - time.monotonic())))
        except TimeoutError:
            pass

    def open_tab(self):
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.send(domain + ".enable")
        return target

    def close_tab(self, target):
        self.send("Target.closeTarget", {"targetId": target}, session=False)
        self.session = None

    def goto(self, path, width=1280, height=900):
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.events.clear()
        self.send("Page.navigate", {"url": "file://" + os.path.abspath(path)})
        self.wait_event("Page.loadEventFired")
        self.drain(0.3)

    def js(self, expr):
        r = self.send("Runtime.evaluate", {"expression": expr, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in r:
            raise RuntimeError(f"script failed: {expr[:80]}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def console_errors(self):
        errs = []
        for e in self.events:
            m, p = e.get("method"), e.get("params", {})
            if m == "Runtime.exceptionThrown":
                errs.append(p["exceptionDetails"].get("exception", {}).get("description", "exception"))
            elif m == "Runtime.consoleAPICalled" and p.get("type") in ("error", "assert"):
                errs.append(" ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", [])))
            elif m == "Log.entryAdded" and p.get("entry", {}).get("level") == "error":
                errs.append(p["entry"].get("text", ""))
        return errs

    def click(self, selector):
        """A real mouse click in the middle of the first element that matches."""
        box = self.js(f"""(() => {{ const e = document.querySelector({json.dumps(selector)});
            if (!e) return null; e.scrollIntoView({{block: 'center'}}); const r = e.getBoundingClientRect();
            return [r.x + r.width / 2, r.y + r.height / 2]; }})()""")
        if not box:
            raise RuntimeError(f"nothing to click at {selector}")
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent",
                      {"type": kind, "x": box[0], "y": box[1], "button": "left", "clickCount": 1})
        self.drain(0.3)

    def screenshot(self, path, full=True):
        params = {"format": "png", "captureBeyondViewport": full}
        if full:
            size = self.js("[document.documentElement.scrollWidth, Math.min(document.documentElement.scrollHeight, 6000)]")
            params["clip"] = {"x": 0, "y": 0, "width": size[0], "height": size[1], "scale": 1}
        data = self.send("Page.captureScreenshot", params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def pdf(self, path):
        data = self.send("Page.printToPDF", {
            "paperWidth": PAPER_W, "paperHeight": PAPER_H, "marginTop": MARGIN, "marginBottom": MARGIN,
            "marginLeft": MARGIN, "marginRight": MARGIN, "printBackground": False,
        }, timeout=120)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def quit(self):
        try:
            self.send("Browser.close", session=False, timeout=10)
        except Exception:
            pass
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def pdf_text(path, first=None, last=None):
    args = ["pdftotext", "-layout"]
    if first:
        args += ["-f", str(first), "-l", str(last or first)]
    return subprocess.run(args + [path, "-"], capture_output=True, text=True, check=True).stdout


def colored_share(pdf, page, work):
    """The share of clearly colored pixels on a printed page, rendered at 40 DPI."""
    base = os.path.join(work, "page")
    subprocess.run(["pdftoppm", "-r", "40", "-f", str(page), "-l", str(page), "-singlefile", pdf, base],
                   check=True)
    with open(base + ".ppm", "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    w, h, px = int(parts[1]), int(parts[2]), parts[4]
    colored = 0
    for i in range(0, w * h * 3, 3):
        r, g, b = px[i], px[i + 1], px[i + 2]
        if max(r, g, b) - min(r, g, b) > 40:
            colored += 1
    return colored / (w * h)


def norm(s):
    return re.sub(r"\s+", " ", s).strip()


# Print emulation: what the page's print rules do, read from the DOM.
PRINT_STATE = """(() => {
  const vis = e => getComputedStyle(e).display !== 'none';
  const cards = [...document.querySelectorAll('.card')].map(c => {
    const s = getComputedStyle(c), h = c.querySelector('h2');
    return {title: h ? h.childNodes[0].textContent.trim() : '', height: c.getBoundingClientRect().height,
            avoid: s.breakInside === 'avoid' || s.pageBreakInside === 'avoid',
            shown: vis(c) && [...document.querySelectorAll('section')].every(x => !x.contains(c) || vis(x))};
  });
  const chips = [...document.querySelectorAll('.l')];
  const chip = chips.length ? getComputedStyle(chips[0]) : null;
  return {
    sections: [...document.querySelectorAll('section')].map(s => [s.id, vis(s)]),
    nav: [...document.querySelectorAll('nav')].some(vis),
    pick: [...document.querySelectorAll('.pick')].some(vis),
    cards,
    chips: chips.length,
    chipExact: chips.every(c => { const s = getComputedStyle(c);
      return (s.printColorAdjust || s.webkitPrintColorAdjust) === 'exact'; }),
    chipBackground: chip ? chip.backgroundColor : '',
  };
})()"""


def print_checks(b, name, pdf):
    """Print emulation through the DOM at the printed width, then the real PDF."""
    b.send("Emulation.setDeviceMetricsOverride",
           {"width": PRINT_W, "height": PRINT_H, "deviceScaleFactor": 1, "mobile": False})
    b.send("Emulation.setEmulatedMedia", {"media": "print"})
    st = b.js(PRINT_STATE)
    for sid, shown in st["sections"]:
        check(shown, f"{name}: section #{sid} is not printed")
    check(not st["nav"], f"{name}: the tab bar is printed")
    check(not st["pick"], f"{name}: a pick list is printed")
    for c in st["cards"]:
        check(c["avoid"], f"{name}: card «{c['title']}» may break across pages")
    if st["chips"]:
        check(st["chipExact"], f"{name}: lesson chips lose their colors in print")
        check(st["chipBackground"] not in ("", "rgba(0, 0, 0, 0)", "rgb(255, 255, 255)"),
              f"{name}: a lesson chip prints without its fill ({st['chipBackground']})")
    # One PDF, with an out-of-flow marker (it changes no layout) at the top and the bottom of
    # each card, printed as tiny white text: where each card starts and ends.
    b.send("Emulation.setEmulatedMedia", {"media": ""})
    b.js("""document.querySelectorAll('.card').forEach((c, i) => {
      if (getComputedStyle(c).position === 'static') c.style.position = 'relative';
      for (const [edge, tag] of [['top', 'S'], ['bottom', 'E']]) {
        const m = document.createElement('span');
        m.textContent = 'KELMARK' + tag + i + 'X';
        m.style.cssText = 'position:absolute;left:2px;' + edge + ':0;font-size:2px;line-height:2px;color:#fff';
        c.appendChild(m);
      }
    })""")
    b.pdf(pdf)
    pages = pdf_pages(pdf)
    raw = pdf_text(pdf)
    where = {}
    for pg, txt in enumerate(raw.split("\f"), start=1):
        for tag, i in re.findall(r"KELMARK([SE])(\d+)X", txt):
            where.setdefault(int(i), {})[tag] = pg
    text = norm(re.sub(r"KELMARK[SE]\d+X", " ", raw))
    for c in st["cards"]:
        if c["title"]:
            check(norm(c["title"]) in text, f"{name}: card «{c['title']}» is missing from the PDF")
    split = []
    for i, c in enumerate(st["cards"]):
        w = where.get(i, {})
        if not check("S" in w and "E" in w, f"{name}: card {i} «{c['title']}» not found in the PDF"):
            continue
        if w["S"] != w["E"] and c["height"] <= PRINT_H:
            split.append(f"«{c['title'] or 'card ' + str(i)}» on pages {w['S']}-{w['E']}")
    check(not split, f"{name}: cards that fit a page are split across pages: {split[:5]}")
    tall = [c for c in st["cards"] if c["height"] > PRINT_H]
    return st, pages, [c['title'] or '(untitled)' for c in tall], text


def main():
    exe = find_chromium()
    if not exe:
        print("browser_check: Chromium is not installed (scripts/setup installs the package chromium)")
        return 1
    for tool in ("pdfinfo", "pdftotext", "pdftoppm"):
        if not shutil.which(tool):
            print(f"browser_check: {tool} is missing (package poppler-utils)")
            return 1

    # The pages, written by kmr as the program writes them.
    demo, demo_solved = out("demo.kmr"), out("demo-solved.kmr")
    kmr("demo", demo)
    kmr("solve", demo, demo_solved, "--seconds", "1", "--seed", "7")
    kmr("export", "html", demo_solved, out("timetable-demo.html"))
    big, big_solved = out("synth44.kmr"), out("synth44-solved.kmr")
    kmr("synth", "--classes", "44", "--seed", "3", big)
    kmr("solve", big, big_solved, "--seconds", "1", "--seed", "7")
    kmr("export", "html", big_solved, out("timetable-44.html"))
    kmr("subs-html", SCHOOL, "02.03.2026", out("day-subs.html"))
    kmr("subs-html", SCHOOL, "04.03.2026", out("day-empty.html"))
    kmr("subs-report", SCHOOL, "01.03.2026", "31.03.2026", out("report-month.html"))

    profile = tempfile.mkdtemp(prefix="kel-chromium-")
    try:
        b = Browser(exe, profile)
        try:
            b.send("Browser.getVersion", session=False, timeout=60)
        except Exception as e:
            log = open(os.path.join(profile, "chromium.log"), errors="replace").read()[-2000:]
            print(f"browser_check: Chromium did not start: {e}\n{log}")
            return 1
        try:
            run_pages(b)
        finally:
            b.quit()
    finally:
        shutil.rmtree(profile, ignore_errors=True)

    for f in failures:
        print("FAIL:", f)
    print(f"browser_check: {'ok' if not failures else str(len(failures)) + ' failures'}; screenshots and PDFs in {WORK}")
    return 1 if failures else 0


def run_pages(b):
    tmp = tempfile.mkdtemp(prefix="kel-pdf-")
    for name in ("timetable-demo", "timetable-44"):
        t0 = time.monotonic()
        page = out(name + ".html")
        tab = b.open_tab()
        b.goto(page)
        errs = b.console_errors()
        check(not errs, f"{name}: console errors on load: {errs}")
        b.screenshot(out(name + ".png"), full=False)
        tabs = b.js("[...document.querySelectorAll('nav button')].map(x => [x.getAttribute('data-t'), x.textContent])")
        check(len(tabs) == 4, f"{name}: {len(tabs)} tabs instead of 4")
        for sid, label in tabs:
            b.click(f"nav button[data-t='{sid}']")
            state = b.js("""[...document.querySelectorAll('section')].map(s => [s.id,
                getComputedStyle(s).display !== 'none' && s.getBoundingClientRect().height > 0,
                s.querySelectorAll('table').length])""")
            shown = [s for s, vis, _ in state if vis]
            check(shown == [sid], f"{name}: after clicking «{label}» the shown sections are {shown}")
            tables = {s: n for s, _, n in state}
            check(tables.get(sid, 0) > 0, f"{name}: the view «{label}» has no table")
            on = b.js("[...document.querySelectorAll('nav button.on')].map(x => x.getAttribute('data-t'))")
            check(on == [sid], f"{name}: the tab «{label}» is not marked as chosen ({on})")
            b.screenshot(out(f"{name}-{sid}.png"), full=False)
        # a class picked from the list is brought into view
        b.click("nav button[data-t='cls']")
        picks = b.js("[...document.querySelectorAll('#cls .pick a')].map(a => [a.getAttribute('href'), a.textContent])")
        check(len(picks) > 1, f"{name}: the class list is empty")
        if picks:
            href, cname = picks[len(picks) // 2]
            b.js("window.scrollTo(0, 0)")
            b.click(f"#cls .pick a[href='{href}']")
            b.drain(0.3)
            seen = b.js(f"""(() => {{ const c = document.querySelector({json.dumps(href)});
                const r = c.getBoundingClientRect(); return [location.hash, r.top, r.bottom, innerHeight,
                c.querySelector('h2').childNodes[0].textContent]; }})()""")
            check(seen[0] == href, f"{name}: picking «{cname}» did not go to {href} ({seen[0]})")
            check(-1 <= seen[1] < seen[3], f"{name}: the card of «{cname}» is not in view after picking it ({seen[1]})")
            check(seen[4].strip() == cname.strip(), f"{name}: the card shown is «{seen[4]}», not «{cname}»")
            b.screenshot(out(f"{name}-picked.png"), full=False)
        st, pages, tall, text = print_checks(b, name, out(name + ".pdf"))
        share = colored_share(out(name + ".pdf"), 1, tmp)
        check(share > 0.01, f"{name}: the printed first page has almost no color ({share:.4f})")
        print(f"{name}: {len(st['cards'])} cards, {st['chips']} lesson chips, PDF {pages} pages"
              f" (cards taller than a page: {tall}), colored share of page 1 {share:.3f},"
              f" {time.monotonic() - t0:.1f} s")
        check(norm(" ".join(label for _, label in tabs)) not in text, f"{name}: the tab bar is in the PDF")
        b.close_tab(tab)

    for name, expect in (("day-subs", "урок снят"), ("day-empty", "Замен нет"), ("report-month", None)):
        page = out(name + ".html")
        tab = b.open_tab()
        b.goto(page, width=1100, height=800)
        errs = b.console_errors()
        check(not errs, f"{name}: console errors on load: {errs}")
        b.screenshot(out(name + ".png"))
        body = norm(b.js("document.body.innerText"))
        if expect:
            check(expect in body, f"{name}: «{expect}» is not on the page")
        st, pages, tall, ptext = print_checks(b, name, out(name + ".pdf"))
        if expect:
            check(expect in ptext, f"{name}: «{expect}» is not in the PDF")
        check(pages >= 1, f"{name}: the PDF has no page")
        print(f"{name}: {len(st['cards'])} cards, PDF {pages} page(s)")
        b.close_tab(tab)
    shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
