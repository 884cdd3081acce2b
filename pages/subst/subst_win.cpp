/*
 * Runs the Windows substitutions page. It creates the date field, the buttons and three list
 * views, lays them out from one computed SubstLayout, paints the two cards and the month calendar,
 * and turns commands, list notifications and clicks into SubstCore calls. Most handlers call
 * bind() first, so the page always works on the application's current project and solver.
 * SubstCore reports back through the effect methods at the end, which refill the lists from its
 * teachers, entries and cands. settingText and shownTicks keep the page's own writes to the date
 * field and the check boxes apart from the user's.
 */
#include "pages/subst/subst_win.h"

#include <algorithm>

#include "export/export.h"
#include "export/report.h"
#include "kit/gfx_win.h"
#include "kit/icons_win.h"
#include "win/win32_win.h"
#include "model/nomem.h"
#include "model/text.h"
#include "pages/common/export_win.h"
#include "pages/picture/picture_win.h"
#include "shell/app_win.h"
#include "shell/names.h"

namespace kel {

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
// The edit control's EN_CHANGE notification code; Command answers nothing else from the date
// field.
constexpr int kEnChange = 0x0300;
// The list-view state-image bits: shifted right by 12 they give the check-box image index, where 2
// means ticked.
constexpr UINT kStateBits = 0xF000;
constexpr const char* kReportSaveFailed = "Не удалось сохранить (возможно, файл открыт в Excel):\n";

void moveBtn(const ButtonP& b, const Area& r) { b->Move(r.x, r.y, r.w, r.h); }
void moveList(const ListViewP& lv, const Area& r) { lv->Move(r.x, r.y, r.w, r.h); }

// The screen point below a button's left edge, where its menu opens.
POINT under(const ButtonP& b) {
  RECT r{};
  ::GetWindowRect(b->hwnd, &r);
  return POINT{r.left, r.bottom};
}
}  // namespace

// Called at the start of handlers rather than once, so a project replaced by setProject or a
// rebuilt solver is seen; tt is remade from app.solver() on each call.
void SubstPage::bind() {
  proj = app.proj;
  tt = TimetableView(app.solver());
}

void SubstPage::Create(HWND parent) {
  fDate.parent = parent;
  date = fDate.Edit("", "дд.мм.гггг", 0);
  bPrev = NewButton(parent, "", iconChevronLeft, kindSecondary);
  bNext = NewButton(parent, "", iconChevronRight, kindSecondary);
  bToday = NewButton(parent, "Сегодня", iconCalendar, kindSecondary);
  lvT = NewListView(parent, {{"Отсутствует", 7}, {"Уроков", 2}}, true);
  lvS = NewListView(parent, columnHeads(entryColumns()), false);
  // Maps the painted row to an entries index through lvS->ids; a row without an id, or an index
  // past entries, passes nullptr so entryColor never reads out of range.
  lvS->Color = [this](int row, int col) -> uint32_t {
    int i = idAt(lvS->ids, row, -1);
    if (!proj) return 0;
    return entryColor(*proj, i >= 0 && size_t(i) < entries.size() ? entries[size_t(i)].get() : nullptr, col);
  };
  lvC = NewListView(parent, {{"Свободный учитель", 6}, {"Почему подходит", 6}, {"Уроков в этот день", 3}}, false);
  // a date switch refills the lists: they ask for the texts of the rows they show
  for (const ListViewP& lv : {lvT, lvS, lvC}) lv->TextOnDemand = true;
  bAssign = NewButton(parent, "Назначить замену", iconCheck, kindPrimary);
  bCancel = NewButton(parent, "Урок не проводится", iconCross, kindSecondary);
  bPrint = NewButton(parent, "Печать и отчёты", iconPrinter, kindSecondary);
  bMore = NewButton(parent, "Несколько дней", iconCalendar, kindGhost);
  keep(date->Edit);
  for (const ButtonP& b : {bPrev, bNext, bToday}) keep(b->hwnd);
  for (const ListViewP& lv : {lvT, lvS, lvC}) keep(lv->hwnd);
  for (const ButtonP& b : {bAssign, bCancel, bPrint, bMore}) keep(b->hwnd);
  // Only the text is set here; setDate is not called, so the lists wait for Refresh or a command.
  dateStr = formatDate(today());
}

void SubstPage::Layout(int px, int py, int pw, int ph) {
  setRect(px, py, pw, ph);
  // Every area on the page comes from the page rectangle, the widths of the three text buttons and
  // the UI font height.
  L = substLayout(px, py, pw, ph, bToday->Width(), bMore->Width(), bPrint->Width(), fontHeight(fontUI));
  moveBtn(bPrev, L.prev);
  moveBtn(bNext, L.next);
  moveBtn(bToday, L.today);
  // The date field's frame, which Paint draws as a box; the edit control itself sits inside it at
  // L.dateEdit.
  date->fx = L.dateBox.x;
  date->fy = L.dateBox.y;
  date->fw = L.dateBox.w;
  date->fh = L.dateBox.h;
  MoveWin(date->Edit, L.dateEdit.x, L.dateEdit.y, L.dateEdit.w, L.dateEdit.h);
  moveList(lvT, L.lvT);
  moveBtn(bMore, L.more);
  moveBtn(bPrint, L.print);
  // The title row is reset to the layout's print-button spot, so fitTitle moves the button only
  // when its computed row differs from that.
  T = TitleRow{};
  T.print = L.print;
  // fitTitle dereferences proj, hence the check; it measures without a paint DC here.
  if (proj) fitTitle(nullptr);
  moveList(lvS, L.lvS);
  moveList(lvC, L.lvC);
  // Place returns the x just past the button, so «Урок не проводится» follows 8 scaled pixels to
  // its right.
  int nx = bAssign->Place(L.assignX, L.assignY);
  bCancel->Place(nx + S(8), L.assignY);
}

void SubstPage::Paint(HDC hdc) {
  // Cleared before the early return, so drawn holds only what this paint records through drew.
  drawn.clear();
  if (!proj) return;
  tips.begin();
  card(hdc, L.lx, L.cy, L.lw, L.ch);
  cardTitle(hdc, L.lx, L.cy + S(4), L.lw, iconCalendar, "Дата замен");
  if (L.dateBox.w > 0) box(hdc, L.dateBox.x, L.dateBox.y, L.dateBox.w, L.dateBox.h, S(5), colFieldBorder, colFieldBg);
  Ink wd = weekdayLine(day);
  tipLine(tips, app.hwnd, hdc, wd.text, {L.lx + S(14), L.dayY, L.lw - S(28), S(26)}, fontHeading, wd.color);
  // the caption ends before «Несколько дней» on its row
  const Area absent{L.lx + S(14), L.listY, std::max(L.more.x - S(8) - L.lx - S(14), 0), S(20)};
  tipLine(tips, app.hwnd, hdc, "Кто отсутствует:", absent, fontBold, colInk);
  paintCal(hdc);

  // A window too narrow for the right card skips it, but the tips opened above are still closed.
  if (L.rw <= 0) {
    tips.end();
    return;
  }
  card(hdc, L.rx, L.cy, L.rw, L.ch);
  const std::string title = rightTitle(dateStr, day);
  fitTitle(hdc);
  drawIcon(hdc, iconSwap, L.rx + S(14), L.cy + S(16), S(16), colAccent);
  // When textL reports the title cut, a tip carries the whole text.
  if (textL(hdc, title, T.title.x, T.title.y, T.title.w, T.title.h, fontBold, colInk))
    tips.put(app.hwnd, T.title, title);
  const Area right{L.rx, L.cy, L.rw, L.ch};
  // The recorded width is the smaller of the measured text and its box.
  drew("title", {T.title.x, T.title.y, std::min(titleW, T.title.w), T.title.h}, right);
  PillLook pl = substPill(*proj, entries);
  // An empty pill means no substitutions: a note takes its place, and noteText learns whether the
  // solver has placed any lessons.
  if (!pl.text.empty()) {
    drew("pill", {T.pillX, L.cy + S(14), pill(hdc, T.pillX, L.cy + S(14), pl.text, pl.bg, pl.fg), S(20)}, right);
  } else {
    fillRoundA(hdc, L.rx + S(20), L.cy + S(60), L.rw - S(40), S(44), S(6), argb(colPageBg));
    tipLine(tips, app.hwnd, hdc, noteText(app.sv && app.sv->Stats().Placed > 0),
            {L.rx + S(28), L.cy + S(60), L.rw - S(56), S(44)}, fontUI, colMuted, DT_CENTER);
  }
  fillRect(hdc, L.rx + S(14), L.candY, L.rw - S(28), 1, colLine);
  tipLine(tips, app.hwnd, hdc, candHeading(*proj, selected()), {L.rx + S(14), L.candY + S(6), L.rw - S(28), S(22)},
          fontBold, colInk);
  tips.end();
}

void SubstPage::fitTitle(HDC hdc) {
  PillLook pl = substPill(*proj, entries);
  pillW = pl.text.empty() ? 0 : textWidth(hdc, fontSmallBold, pl.text) + S(16);
  titleW = textWidth(hdc, fontBold, rightTitle(dateStr, day));
  TitleRow r = titleRow(L, titleW, pillW, bPrint->BareWidth());
  // The button is moved or switched to its bare look only when its spot or look changed, not on
  // every paint.
  if (r.print != T.print || r.printBare != bPrint->Bare) {
    bPrint->SetBare(r.printBare);
    moveBtn(bPrint, r.print);
  }
  T = r;
}

void SubstPage::paintCal(HDC hdc) {
  const CalGeom g = cal();
  if (!g.shown) return;
  const Date m = calMonth(calMon);
  // The number of school days per week; weekday headers and in-month days at or past this column
  // get a reddish tint.
  const int days = proj->Days;
  fillRect(hdc, g.x0, g.calY, g.iw, 1, colLine);
  tipLine(tips, app.hwnd, hdc, calTitle(m), {g.x0, g.calY + S(8), g.iw - S(60), S(24)}, fontBold, colInk);
  for (int k = 0; k < 2; k++) {
    const Area& a = g.arrows[size_t(k)];
    fillRoundA(hdc, a.x, a.y, a.w, a.h, a.h / 2, argb(colAccentFaint));
    drawIcon(hdc, k == 0 ? iconChevronLeft : iconChevronRight, a.x + S(4), a.y + S(4), S(16), colAccentDark);
  }
  for (int j = 0; j < 7; j++)
    textC(hdc, calHeader(j), g.x0 + g.cw * j, g.gy - S(22), g.cw, S(20), fontSmall,
          j < days && j < kWeekDays ? colMuted : mix(colDanger, kWhite, 0.35));

  const CalMonthMarks& data = calData();
  const auto cells = calDays(m);
  const std::string todayStr = formatDate(today());
  // Diameter of the day circle; when the cells are too small for it to be positive, no circle is
  // drawn.
  const int X = std::min(g.chh, g.cw) - S(4);
  // Six weeks of seven cells; the summary below starts at 6 * g.chh for the same reason.
  for (int i = 0; i < 42; i++) {
    const Date d = cells[size_t(i)];
    const Area c = g.cell(i);
    const bool inMonth = d.m == m.m && d.y == m.y;
    // E.g. with Days = 5, cells with i % 7 of 5 or 6 are tinted red; days of the neighbouring
    // months are faded.
    uint32_t ink = inMonth ? (i % 7 >= days ? mix(colDanger, kWhite, 0.3) : colInk) : mix(colMuted, kWhite, 0.45);
    const std::string text = formatDate(d);
    // The page's date is filled with accent and white digits; today is only outlined, and only
    // when it is not the page's date.
    const bool page = text == dateStr;
    if (X > 0) {
      const int ox = c.x + (c.w - X) / 2, oy = c.y + (c.h - X) / 2;
      if (page) {
        fillRoundA(hdc, ox, oy, X, X, X / 2, argb(colAccent));
        ink = kWhite;
      } else if (text == todayStr) {
        strokeRound(hdc, ox, oy, X, X, X / 2, colAccent, 1.6f);
      }
    }
    textC(hdc, itoa(d.d), c.x, c.y, c.w, c.h - S(4), fontUI, ink);
    // Marks are indexed by day - 1 and read only for in-month cells; 2 gives a danger dot, any
    // other non-zero value a success dot, white on the filled circle.
    const int mk = inMonth ? data.marks[size_t(d.d - 1)] : 0;
    if (mk != 0) {
      const uint32_t dot = page ? kWhite : mk == 2 ? colDanger : colSuccess;
      fillCircle(hdc, c.x + (L.lw - S(28)) / 14 - S(2), c.y + c.h - S(9), S(5), dot);
    }
  }
  const std::string& summary = data.summary;
  const Area sb{g.x0, g.gy + 6 * g.chh + S(4), g.iw, S(22)};
  const std::string shown =
      calSummaryFit(summary, sb.w, [hdc](std::string_view s) { return textWidth(hdc, fontSmall, s); });
  // A tip appears when the text was cut while drawing or when calSummaryFit had already shortened
  // it.
  if (textL(hdc, shown, sb.x, sb.y, sb.w, sb.h, fontSmall, colMuted) || shown != summary)
    tips.put(app.hwnd, sb, summary);
  drew("calendar summary", sb, {L.lx, L.cy, L.lw, L.ch});
}

// The cache receives app.dataVer, subsVer and calMon, so data edits, substitution changes and
// month switches all reach it.
const CalMonthMarks& SubstPage::calData() { return calCache.get(*proj, app.dataVer, subsVer, calMon); }

// lvS ids are entries indexes, as entriesChanged fills them.
int SubstPage::selEntry() const { return idAt(lvS->ids, lvS->Sel(), -1); }

bool SubstPage::Command(int id, int code, HWND ctl) {
  if (date && ctl == date->Edit && ctl) {
    if (code != kEnChange) return false;
    // showDate is writing the field; taking that as typing would call setDate again.
    if (settingText) return true;
    const std::string text(trimSpace(GetText(date->Edit)));
    // A valid date typed back after an invalid one applies again.
    if (runeCount(text) == 10 && (text != dateStr || day == -1)) {
      bind();
      setDate(text);
    }
    app.sysInvalidate();
    return true;
  }
  // Before Create, the buttons do not exist, so no id can match.
  if (!bPrev) return false;
  bind();
  if (id == bPrev->ID) {
    shiftDay(-1);
  } else if (id == bNext->ID) {
    shiftDay(+1);
  } else if (id == bToday->ID) {
    dateStr = formatDate(today());
    showDate();
    setDate(dateStr);
  } else if (id == bAssign->ID) {
    // sel is taken from the list's current row before assigning, rather than trusted from earlier.
    sel = selEntry();
    const int c = lvC->Sel();
    if (!selected())
      info(kPickLessonFirst);
    else if (c >= 0 && size_t(c) < cands.size())
      assign(cands[size_t(c)].id);
    else
      info(cands.empty() ? kNoFreeTeachers : kNoCandidatesYet);
  } else if (id == bCancel->ID) {
    sel = selEntry();
    // Teacher id 0 is what the «Урок не проводится» button sends.
    assign(0);
  } else if (id == bPrint->ID) {
    print();
  } else if (id == bMore->ID) {
    more();
  } else {
    return false;
  }
  app.sysInvalidate();
  return true;
}

NotifyResult SubstPage::Notify(NMHDR* hdr, LPARAM) {
  // Notifications arriving while loading, or before Create, are ignored.
  if (loading || !hdr || !lvT) return {};
  if (hdr->hwndFrom == lvT->hwnd && hdr->code == LVN_ITEMCHANGED) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
    const bool ticked = ((nm->uNewState & kStateBits) >> 12) == 2;
    // Any check-box change on a known row is recorded in shownTicks, including the page's own
    // SetChecked calls.
    if (((nm->uNewState ^ nm->uOldState) & kStateBits) && nm->iItem >= 0 && size_t(nm->iItem) < shownTicks.size())
      shownTicks[size_t(nm->iItem)] = ticked ? 1 : 0;
    // Only a change from an existing image counts as a tick; the list first giving a row its check
    // box (old state image 0) does not.
    if (((nm->uNewState ^ nm->uOldState) & kStateBits) && (nm->uOldState & kStateBits)) {
      // A row without an id yields teacher id 0.
      int tid = idAt(lvT->ids, nm->iItem, 0);
      bind();
      tick(tid, ticked);
      reportTick();
      app.sysInvalidate();
    }
    return {0, true};
  }
  if (hdr->hwndFrom == lvS->hwnd && hdr->code == LVN_ITEMCHANGED) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
    // Only a row becoming selected refills the candidates; deselection leaves them as they are.
    if ((nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED)) {
      sel = idAt(lvS->ids, nm->iItem, -1);
      bind();
      fillCands();
    }
    return {0, true};
  }
  // A double-click assigns the clicked candidate, like «Назначить замену».
  if (hdr->hwndFrom == lvC->hwnd && hdr->code == UINT(NM_DBLCLK)) {
    const int c = lvC->Sel();
    if (c >= 0 && size_t(c) < cands.size()) {
      bind();
      sel = selEntry();
      assign(cands[size_t(c)].id);
      app.sysInvalidate();
    }
    return {0, true};
  }
  return {};
}

void SubstPage::Show(bool show) {
  base::Show(show);
  // Hidden pages drop their tips so none stay open over another page.
  if (!show) tips.clear();
  // The lessons list shows only when there is at least one substitution.
  if (show && proj) ShowWin(lvS->hwnd, substCount(*proj, entries).total > 0);
}

void SubstPage::Refresh() {
  bind();
  refresh();
}

bool SubstPage::Click(int px, int py) {
  if (!proj) return false;
  CalHit h = calHit(cal(), calMonth(calMon), px, py);
  // Kinds -1 and 1 are the arrows and move the month by that many; 2 is a day cell; anything else
  // returns false so the application handles the click.
  if (h.kind == -1 || h.kind == 1) {
    calMon = monthAdd(calMonth(calMon), h.kind);
  } else if (h.kind == 2) {
    bind();
    dateStr = formatDate(h.date);
    showDate();
    setDate(dateStr);
  } else {
    return false;
  }
  app.sysInvalidate();
  return true;
}

// Any hit on the calendar, arrow or day, shows the hand cursor.
bool SubstPage::Hand(int px, int py) { return calHit(cal(), calMonth(calMon), px, py).kind != 0; }

void SubstPage::more() {
  // The several-days menu needs at least one ticked teacher and a valid day.
  if (absentSet().empty() || day < 0) {
    info(kTickFirst);
    return;
  }
  POINT pt = under(bMore);
  int choice = popupMenu(app.hwnd, moreMenu(), pt);
  // The menu took the mouse capture, so the button's hover is settled before continuing.
  settleHover(bMore->hwnd);
  extendAbsence(choice);
  app.sysInvalidate();
}

void SubstPage::print() {
  POINT pt = under(bPrint);
  const int choice = popupMenu(app.hwnd, printMenu(dateStr, substCount(*proj, entries).total > 0), pt);
  settleHover(bPrint->hwnd);
  const Project& p = *proj;
  const ExportColors colors{colAccent, colAccent2};
  // Choice 1 writes the day's sheet as HTML to the temp folder and opens it; 2 saves a picture; 3
  // and 4 build the month report, saved as xlsx or opened as HTML.
  if (choice == 1) {
    printAndOpen(joinPath(tempDir(), "Замены " + dateStr + ".html"), ".html", [&](const std::string& f) {
      return ExportSubsHTML(p, dateStr, sheetDay(dateStr, day), entries, f, colors);
    });
  } else if (choice == 2) {
    const std::string title = pictureTitle(dateStr);
    pictureDone(pictureOrNoMemory(
        [&] { return savePicture(title, title, pictureSubtitle(p, day), SubsPicture(p, entries)); }));
  } else if (choice == 3 || choice == 4) {
    auto [t, ok] = parseDate(dateStr);
    // An unparseable date falls back to today for the month's bounds.
    if (!ok) t = today();
    const std::string label = monthLabel(dateStr);
    MonthRange mr = MonthBounds(t);
    // built before the dialog, which a month without records never shows: out of memory here,
    // it fails as its export would
    SubReport rep;
    Error err = orNoMemory(kExportNoMemoryText, [&] {
      rep = BuildSubReport(p, mr.first, mr.last);
      return Error();
    });
    if (!err.empty()) {
      // The message prefix follows the chosen output: saving to Excel or printing.
      app.sysMsgBox((choice == 3 ? kReportSaveFailed : "Ошибка:\n") + err, BoxStyle::Error);
      return;
    }
    // An empty month only informs and opens no file dialog.
    if (rep.Total == 0) {
      info("За " + label + " замен нет.");
      return;
    }
    if (choice == 3)
      saveAndOpen({true, "Сохранить учёт замен", "Книга Excel (*.xlsx)|*.xlsx", "xlsx", "Замены за " + label + ".xlsx",
                   app.workDir()},
                  kReportSaveFailed,
                  [&](const std::string& f) { return ExportSubReportXLSX(p, rep, f, colors); });
    else
      printAndOpen(joinPath(tempDir(), "Замены за " + label + ".html"), ".html",
                   [&](const std::string& f) { return ExportSubReportHTML(p, rep, f, colors); });
  }
}

// ---- SubstCore's effects ----

void SubstPage::scheduleChanged() { app.scheduleChanged(); }
void SubstPage::status(const std::string& text, bool error) { app.setStatus(text, error); }
void SubstPage::info(const std::string& text) { MsgBox(text, mbInfo); }

void SubstPage::showDate() {
  if (!date) return;
  // The flag around SetText makes Command's EN_CHANGE branch return at once.
  settingText = true;
  date->SetText(dateStr);
  settingText = false;
}

void SubstPage::teachersChanged() {
  if (!lvT) return;
  // the same teachers keep their rows: only the day's counts and the ticks change
  NoRedraw quiet(lvT->hwnd);
  std::vector<int> ids;
  std::vector<std::vector<std::string>> rows;
  for (const TeacherRow& r : teachers) {
    ids.push_back(r.id);
    rows.push_back({r.name, r.lessons});
  }
  lvT->Fill(ids, rows);
  // a row rewritten in place keeps its tick; a new row has none yet, which the list tells
  shownTicks.resize(teachers.size(), -1);
  for (size_t i = 0; i < teachers.size(); i++) {
    // A known row is taken from shownTicks; only an unknown one is read from the list.
    const bool on = shownTicks[i] < 0 ? lvT->Checked(int(i)) : shownTicks[i] == 1;
    // Only rows whose shown tick differs from the teacher's are written.
    if (on != teachers[i].ticked) lvT->SetChecked(int(i), teachers[i].ticked);
    shownTicks[i] = teachers[i].ticked ? 1 : 0;
  }
}

void SubstPage::entriesChanged() {
  if (!lvS) return;
  int selRow = -1;
  std::vector<int> ids;
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < entries.size(); i++) {
    if (!liveSubst(*proj, *entries[i])) continue;
    // sel is an entries index; it becomes the position among listed rows. E.g. entries 0–3 with
    // entry 1 not live and sel = 2 give ids {0, 2, 3} and selRow = 1.
    if (int(i) == sel) selRow = int(ids.size());
    ids.push_back(int(i));
    rows.push_back(entryRow(*proj, *entries[i]));
  }
  {
    NoRedraw quiet(lvS->hwnd);
    lvS->Fill(ids, rows);
    if (selRow >= 0)
      lvS->Select(selRow);
    else
      lvS->Unselect();
  }
  // Hidden when there are no substitutions or when another page is current.
  ShowWin(lvS->hwnd, substCount(*proj, entries).total > 0 && app.cur == pageSubst);
}

void SubstPage::candsChanged() {
  if (!lvC) return;
  SubstP r = selected();
  std::vector<int> ids;
  std::vector<std::vector<std::string>> rows;
  for (const candidate& c : cands) {
    ids.push_back(c.id);
    // Each row is built against the selected lesson's teacher, or 0 when no lesson is selected.
    rows.push_back(candRow(*proj, c, r ? r->Teacher : 0));
  }
  lvC->Fill(ids, rows);
  // The refill clears any selection, so Assign first asks for a candidate.
  lvC->Unselect();
  app.sysInvalidate();
}

}  // namespace kel

