/*
 * Runs the timetable page's windows. Create builds the grid child window, the toolbar buttons and
 * the unplaced list; Layout positions them from scheduleLayout; Paint draws the cards and the side
 * texts computed in schedule.cpp. The page and its Grid talk in both directions: the grid's core
 * holds the selection and its own solver pointer, while the page mirrors that selection in the
 * list and redraws the lower part of the side card. The loading flag stops list selection
 * notifications and grid selection changes from echoing back and forth. Refresh hands the grid the
 * application's current solver and rebuilds everything that depends on it.
 */
#include "pages/schedule/schedule_win.h"

#include "export/export.h"
#include "kit/gfx_win.h"
#include "kit/icons.h"
#include "win/win32_win.h"
#include "model/fsio.h"
#include "pages/common/export_win.h"
#include "pages/picture/picture_win.h"
#include "shell/app_win.h"
#include "shell/names.h"

namespace kel {

namespace {

// SideFont::UI and any unlisted value both map to fontUI.
HFONT fontOf(SideFont f) {
  switch (f) {
    case SideFont::Bold: return fontBold;
    case SideFont::Small: return fontSmall;
    case SideFont::SmallBold: return fontSmallBold;
    default: return fontUI;
  }
}

void place(const ButtonP& b, const Area& a, bool bare) {
  b->SetBare(bare);
  b->Move(a.x, a.y, a.w, a.h);
}

}  // namespace

// grid.page and scheduleGrid are set before the grid window is created, so they are already in
// place when its first messages arrive.
void SchedulePage::Create(HWND parent) {
  grid.page = this;
  scheduleGrid = &grid;
  registerGridClass();
  grid.hwnd = createWin(0, L"KelGrid", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL, 0, 0, 10, 10, parent,
            newID());
  app.scheduleGridWnd = grid.hwnd;
  keep(grid.hwnd);
  bSolve = NewButton(parent, "Составить расписание", iconPlay, kindPrimary);
  bStop = NewButton(parent, "Остановить", iconStop, kindDanger);
  bImprove = NewButton(parent, "Улучшить", iconWand, kindSecondary);
  bClear = NewButton(parent, "Очистить", iconTrash, kindDanger);
  bExcel = NewButton(parent, "Excel", iconSheet, kindSecondary);
  bPrint = NewButton(parent, "Печать, сайт, чат", iconPrinter, kindSecondary);
  bModes[0] = NewButton(parent, "Классы", iconPeople, kindToggle);
  bModes[1] = NewButton(parent, "Учителя", iconPerson, kindToggle);
  bModes[2] = NewButton(parent, "Кабинеты", iconDoor, kindToggle);
  bModes[0]->SetOn(true);
  lvU = NewListView(parent, {{"Класс", 2}, {"Предмет", 4}, {"Учитель", 4}}, false);
  for (const ButtonP& b : bModes) keep(b->hwnd);
  for (const ButtonP& b : {bSolve, bImprove, bClear, bStop, bExcel, bPrint}) keep(b->hwnd);
  keep(lvU->hwnd);
}

// Leaving the page drops its tooltips. On showing, the page picks stop or solve from app.solving,
// because Refresh swaps the two only while this page is current.
void SchedulePage::Show(bool on) {
  base::Show(on);
  if (!on) tips.clear();
  if (on) {
    bStop->Show(app.solving);
    bSolve->Show(!app.solving);
  }
}

void SchedulePage::Layout(int px, int py, int pw, int ph) {
  setRect(px, py, pw, ph);
  ScheduleWidths nat;
  nat.solve = bSolve->Width();
  nat.improve = bImprove->Width();
  nat.clear = bClear->Width();
  nat.excel = bExcel->Width();
  nat.print = bPrint->Width();
  for (size_t i = 0; i < 3; i++) nat.modes[i] = bModes[i]->Width();
  // The solve button's icon-only width is used as the bare width for every button.
  nat.bare = bSolve->BareWidth();
  L = scheduleLayout(px, py, pw, ph, nat);
  place(bSolve, L.bSolve, L.bare.solve);
  place(bStop, L.bStop, L.bare.solve);
  place(bImprove, L.bImprove, L.bare.improve);
  place(bClear, L.bClear, L.bare.clear);
  place(bExcel, L.bExcel, L.bare.excel);
  place(bPrint, L.bPrint, L.bare.print);
  for (size_t i = 0; i < 3; i++) {
    place(bModes[i], L.modes[i], L.bare.modes[i]);
    // a toggle that starts on its left neighbour's right border leaves that pixel to it
    const Area& a = L.modes[i];
    // The toggles share a border when they are on the same row and the earlier one ends where this
    // one begins, as the -1 gap arranges. The region drops column 0 so the neighbour's border
    // stays visible, and a null region restores the full window after a re-layout removes the
    // overlap. Once set, the region belongs to the system.
    const bool shared = i > 0 && a.y == L.modes[i - 1].y && a.x == L.modes[i - 1].x + L.modes[i - 1].w - 1;
    ::SetWindowRgn(bModes[i]->hwnd, shared ? ::CreateRectRgn(1, 0, a.w, a.h) : nullptr, TRUE);
  }
  MoveWin(grid.hwnd, L.gridWin.x, L.gridWin.y, L.gridWin.w, L.gridWin.h);
  lvU->Move(L.list.x, L.list.y, L.list.w, L.list.h);
  // The scroll ranges are recomputed because the grid window's size may have changed.
  grid.core.updateScroll();
}

void SchedulePage::Paint(HDC hdc) {
  drawn.clear();
  tips.begin();
  // drawn and tips are rebuilt on every paint. Tooltips for cut texts are collected between begin
  // and end.
  for (const Area& a : {L.toolbar, L.gridCard, L.side}) box(hdc, a.x, a.y, a.w, a.h, S(8), colLine, colCardBg);
  SolverStats st;
  bool have = app.sv != nullptr;
  if (have) st = app.sv->Stats();
  // The stats are copied into a local, so the pointer given to sideTop is valid for this call.
  // Progress is queried only while a solve runs.
  SideTop top = sideTop(L.side, app.solving, app.solving ? app.progress() : Progress{}, have ? &st : nullptr);
  if (top.bar) bar(hdc, top.barBox.x, top.barBox.y, top.barBox.w, top.barBox.h, top.frac, top.barColor);
  for (const SideText& t : top.texts) {
    const Area& b = t.box;
    if (t.wrap) tipWrap(tips, mainWnd, hdc, t.text, b, fontOf(t.font), t.color);
    else tipLine(tips, mainWnd, hdc, t.text, b, fontOf(t.font), t.color);
  }
  const int x0 = L.side.x + S(14), w0 = L.side.w - S(28);
  fillRect(hdc, L.side.x + S(10), L.listY, L.side.w - S(20), 1, colLine);
  const char* unplaced = "Не расставлены";
  tipLine(tips, mainWnd, hdc, unplaced, {x0, L.listY + S(6), w0 - S(60), S(22)}, fontBold, colInk);
  drew("unplaced caption", {x0, L.listY + S(6), std::min(textWidth(hdc, fontBold, unplaced), w0 - S(60)), S(22)},
       L.side);
  // The pill counts the list's rows as last reloaded, not the solver's figures.
  PillLook pl = unplacedPill(lvU->Count());
  int pw = textWidth(hdc, fontSmallBold, pl.text) + S(16);
  pill(hdc, L.side.x + L.side.w - S(14) - pw, L.listY + S(7), pl.text, pl.bg, pl.fg);
  drew("unplaced pill", {L.side.x + L.side.w - S(14) - pw, L.listY + S(7), pw, S(20)}, L.side);
  paintInfo(hdc);
  tips.end();
}

void SchedulePage::paintInfo(HDC hdc) {
  const Area& sd = L.side;
  const int x0 = sd.x + S(14), w0 = sd.w - S(28);
  // The info area is cleared from infoY to the card's bottom first, because invalidateSide
  // repaints only that part.
  fillRect(hdc, sd.x + S(2), L.infoY, sd.w - S(4), sd.y + sd.h - S(2) - L.infoY, colCardBg);
  int y = L.infoY;
  // This uses the grid's solver, since sel indexes the blocks of the solver the grid holds.
  SolverP sv = grid.core.sv;
  if (grid.core.validSel()) {
    SelInfo info = selInfo(*sv, grid.core.sel);
    fillRoundA(hdc, x0, y, w0, S(28), S(6), argb(info.fill));
    tipLine(tips, mainWnd, hdc, info.subject, {x0 + S(10), y, w0 - S(20), S(28)}, fontBold, info.text);
    y += S(34);
    for (const InfoRow& r : info.rows) {
      tipLine(tips, mainWnd, hdc, r.label, {x0, y, S(70), S(19)}, fontSmall, colMuted);
      tipLine(tips, mainWnd, hdc, r.value, {x0 + S(70), y, w0 - S(70), S(19)}, fontSmallBold, colInk);
      y += S(20);
    }
    y += S(4);
  } else {
    // texts that would run past the card end with "…" on their last line that fits
    const int bottom = sd.y + sd.h - S(8);
    auto wrapped = [&](const std::string& s, uint32_t color) {
      bool cut = false;
      // textWrapFit returns the height it drew and sets cut when the text was clipped. A cut text
      // gets a tooltip with its whole text, and a zero height leaves y where it was.
      int th = textWrapFit(hdc, s, x0, y, w0, bottom - y, fontSmall, color, &cut);
      if (cut) tips.put(mainWnd, {x0, y, w0, std::max(th, S(16))}, s);
      if (th > 0) y += th + S(8);
    };
    wrapped(kScheduleGuidance, colMuted);
    if (app.sv) {
      std::string avoid = avoidSummary(app.sv->AvoidList());
      if (!avoid.empty()) wrapped(avoid, colWarning);
    }
  }
  // The hint box is drawn only when all 44 units fit above the card's bottom margin.
  if (!hint.empty() && y + S(44) <= sd.y + sd.h - S(2)) {
    fillRoundA(hdc, x0, y, w0, S(44), S(6), argb(colPageBg));
    bool cut = false;
    textWrapFit(hdc, hint, x0 + S(8), y + S(4), w0 - S(16), S(36), fontSmall, colInk, &cut);
    if (cut) tips.put(mainWnd, {x0, y, w0, S(44)}, hint);
  }
  const int l = sd.y + sd.h - S(28);
  // The three legend swatches sit 84 units apart on the bottom row. They appear only when at least
  // 48 units are free above that row.
  if (y + S(48) < l) {
    for (size_t i = 0; i < moveLegend.size(); i++) {
      int ex = x0 + int(i) * S(84);
      fillRoundA(hdc, ex, l + S(4), S(12), S(12), S(3), argb(verdictColor(moveLegend[i].verdict)));
      tipLine(tips, mainWnd, hdc, moveLegend[i].label, {ex + S(16), l, S(68), S(20)}, fontSmall, colMuted);
    }
  }
}

void SchedulePage::invalidateSide() {
  // The width works out to side.w. The area runs from infoY to the bottom, which is exactly what
  // paintInfo redraws.
  InvalidateR(mainWnd, L.side.x, L.infoY, L.side.x + L.side.w - L.side.x, L.side.y + L.side.h - L.infoY);
}

// A linear search over the list's block IDs. It returns -1 when the block is not listed, for
// example because it is placed.
int SchedulePage::rowOf(int block) const {
  for (size_t r = 0; r < lvU->ids.size(); r++)
    if (lvU->ids[r] == block) return int(r);
  return -1;
}

void SchedulePage::reloadUnplaced() {
  // Every block of app.sv with a negative day is listed, and its index is kept as the row ID.
  // loading is set so the selection calls below are ignored by Notify.
  loading = true;
  std::vector<int> ids;
  std::vector<std::vector<std::string>> rows;
  if (SolverP sv = app.sv) {
    for (int i = 0; i < int(sv->U.size()); i++) {
      if (sv->U[size_t(i)].d >= 0) continue;
      std::array<std::string, 3> t = unplacedRow(*sv, i);
      ids.push_back(i);
      rows.push_back({t[0], t[1], t[2]});
    }
  }
  {
    // one repaint for the whole list, not one per row
    NoRedraw quiet(lvU->hwnd);
    lvU->Fill(ids, rows);
    int r = grid.core.validSel() ? rowOf(grid.core.sel) : -1;
    if (r >= 0)
      lvU->Select(r);
    else
      lvU->Unselect();
  }
  loading = false;
  // The whole window is invalidated because the pill's count may have changed.
  Invalidate(mainWnd);
}

void SchedulePage::selChanged() {
  // When called from Notify, the list already shows the row. In every case the hint is cleared and
  // the info area redrawn.
  if (!loading) {
    loading = true;
    int r = grid.core.validSel() ? rowOf(grid.core.sel) : -1;
    if (r >= 0) lvU->Select(r);
    else lvU->Unselect();
    loading = false;
  }
  hint.clear();
  invalidateSide();
}

void SchedulePage::setMode(int m) {
  GridCore& g = grid.core;
  g.mode = clamp(m, 0, 2);
  for (size_t i = 0; i < 3; i++) {
    bModes[i]->SetOn(int(i) == g.mode);
    // The toggles are repainted because their look follows SetOn.
    Invalidate(bModes[i]->hwnd);
  }
  g.setMode(g.mode);  // columns, scroll back to the left, verdicts, ranges, repaint
}

void SchedulePage::Refresh() {
  bool current = app.cur == pageSchedule;
  // While a solve runs, the buttons that act on the schedule are disabled and only a repaint
  // follows; the grid keeps the solver it had.
  if (app.solving) {
    if (current) {
      bStop->Show(true);
      bSolve->Show(false);
    }
    for (const ButtonP& b : {bImprove, bClear, bExcel, bPrint}) b->SetEnabled(false);
    Invalidate(mainWnd);
    return;
  }
  if (current) {
    bStop->Show(false);
    bSolve->Show(true);
  }
  for (const ButtonP& b : {bImprove, bClear, bExcel, bPrint}) b->SetEnabled(true);
  GridCore& g = grid.core;
  // The grid takes the current solver first, and the columns, status, list and scroll ranges are
  // then rebuilt from it.
  g.setSolver(app.solver());
  g.fillCols();
  g.computeStatus();
  reloadUnplaced();
  g.updateScroll();
  Invalidate(grid.hwnd);
}

bool SchedulePage::Command(int id, int, HWND ctl) {
  // A button matches either by its command ID or by its handle.
  auto is = [&](const ButtonP& b) { return b && (id == b->ID || ctl == b->hwnd); };
  if (is(bSolve)) {
    // Confirmation is asked only when there are placed lessons to lose. The selection and status
    // are cleared before startSolve is called, with true from this button and false from
    // «Улучшить».
    bool placed = app.sv && app.sv->Stats().Placed > 0;
    if (!placed || confirm(kRebuildQuestion)) {
      grid.core.sel = -1;
      grid.core.status.clear();
      app.startSolve(true);
    }
    return true;
  }
  if (is(bImprove)) {
    grid.core.sel = -1;
    grid.core.status.clear();
    app.startSolve(false);
    return true;
  }
  if (is(bStop)) {
    app.stopSolve();
    return true;
  }
  if (is(bClear)) {
    if (confirm(kClearQuestion)) {
      // After unpinned lessons are cleared, the change is committed and Refresh reloads the grid
      // and the list.
      app.solver()->ClearUnpinned();
      grid.core.sel = -1;
      grid.core.status.clear();
      app.commitSolver();
      Refresh();
    }
    return true;
  }
  if (is(bExcel)) {
    exportExcel();
    return true;
  }
  if (is(bPrint)) {
    exportHTMLMenu(bPrint->hwnd);
    return true;
  }
  for (size_t i = 0; i < 3; i++) {
    if (is(bModes[i])) {
      setMode(int(i));
      return true;
    }
  }
  return false;
}

NotifyResult SchedulePage::Notify(NMHDR* hdr, LPARAM lp) {
  // Only the unplaced list's item changes outside loading are handled. Each such change is
  // reported as handled, whatever its effect.
  if (!hdr || hdr->hwndFrom != lvU->hwnd || hdr->code != LVN_ITEMCHANGED || loading) return {};
  auto* nm = reinterpret_cast<NMLISTVIEW*>(lp);
  bool nowSel = (nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED);
  if (nowSel && nm->iItem >= 0 && size_t(nm->iItem) < lvU->ids.size()) {
    int b = lvU->ids[size_t(nm->iItem)];
    GridCore& g = grid.core;
    // The change is acted on only when the grid shows app.sv and the block is in range. sel is set
    // before selClassCol is called, so that call checks the new block. When that block has no
    // class column, the page switches to the classes view before setSel, and loading keeps
    // selChanged from reselecting the list row.
    if (app.sv && g.sv == app.sv && b >= 0 && b < int(app.sv->U.size())) {
      loading = true;
      g.sel = b;
      if (g.selClassCol() < 0) setMode(gridClasses);
      g.setSel(b);
      loading = false;
      int k = g.selClassCol();
      if (k >= 0) g.ensureColVisible(k);
    }
  }
  return {0, true};
}

void SchedulePage::exportExcel() {
  const ExportColors colors{colAccent, colAccent2};
  // saveAndOpen receives the dialog settings, the default file name, the error prefix and the
  // writer.
  saveAndOpen({true, "Сохранить расписание в Excel", "Книга Excel (*.xlsx)|*.xlsx", "xlsx",
               exportName(app.proj->School, ".xlsx"), app.workDir()},
              "Не удалось сохранить (возможно, файл открыт в Excel):\n",
              [&](const std::string& f) { return ExportXLSX(*app.proj, f, colors); });
}

void SchedulePage::exportHTMLMenu(HWND button) {
  PictureIds ids;
  Menu m = printMenu(*app.proj, &ids);
  RECT r{};
  ::GetWindowRect(button, &r);
  // The menu opens under the button's bottom-left corner. An ID of 0 means it was dismissed, and
  // picture IDs are handled before the print items.
  int id = popupMenu(mainWnd, m, POINT{r.left, r.bottom});
  settleHover(button);
  if (id == 0) return;
  if (pictureCmd(id, ids)) return;
  const ExportColors colors{colAccent, colAccent2};
  auto page = [&](const std::string& f) { return ExportHTML(*app.proj, f, colors); };
  if (id == kPrintOpen) {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    std::string dir = tempDir();
    // The printable page goes to the temp directory, or to the current directory when that is
    // empty. It is named from the local time, so prints made in different seconds get different
    // files.
    printAndOpen(joinPath(dir.empty() ? "." : dir, printableName(t.wHour, t.wMinute, t.wSecond)), ".html", page);
  } else if (id == kPrintSave) {
    saveAndOpen({true, "Сохранить страницу расписания", "Веб-страница (*.html)|*.html", "html",
                 exportName(app.proj->School, ".html"), app.workDir()},
                "Ошибка:\n", page);
  }
}

}  // namespace kel
