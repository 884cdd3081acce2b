/*
 * Puts the home page on screen. Create makes the buttons, two list views and two scrolling cards;
 * Layout measures the buttons and lists, runs HomeGeom::layout and moves each control into the box
 * it set. Refresh refills the checks and recent lists from the project and the settings. Paint
 * draws the hero, the date card and the figure cards itself, and hands the steps and right cards
 * to their ScrollCards, which call back into paintSteps and paintRight.
 */
#include "pages/home/home_win.h"

#include <algorithm>

#include "kit/gfx_win.h"
#include "kit/icons_win.h"
#include "model/text.h"
#include "shell/app_win.h"

namespace kel {

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;

// A list's header and one row: the least height a list is of use at.
int listLeast(const ListView& lv) {
  int header = 0;
  // The header's height comes from asking it to lay itself out in a large rectangle; without a
  // header, the font bound alone counts.
  if (HWND hd = reinterpret_cast<HWND>(SendMessage(lv.hwnd, LVM_GETHEADER, 0, 0))) {
    RECT big{0, 0, 10000, 10000};
    WINDOWPOS wp{};
    HDLAYOUT lay{&big, &wp};
    if (SendMessage(hd, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&lay))) header = wp.cy;
  }
  // A header of at least the font's height plus 8, then one row of at least 26 or the font's
  // height plus 4.
  return std::max(header, fontHeight(fontUI) + S(8)) + std::max(S(26), fontHeight(fontUI) + S(4));
}
}  // namespace

std::optional<LocalTime> fileModified(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA a{};
  // The last-write time is in UTC; it is turned into local time before being split into fields.
  if (path.empty() || !::GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &a)) return std::nullopt;
  FILETIME local{};
  SYSTEMTIME st{};
  if (!::FileTimeToLocalFileTime(&a.ftLastWriteTime, &local) || !::FileTimeToSystemTime(&local, &st))
    return std::nullopt;
  return LocalTime{{st.wYear, st.wMonth, st.wDay}, st.wHour, st.wMinute, st.wSecond};
}

void HomePage::Create(HWND parent) {
  bDemo = NewButton(parent, "Открыть пример школы", iconPlay, kindPrimary);
  bNew = NewButton(parent, "Новое расписание", iconPlus, kindSecondary);
  bOpen = NewButton(parent, "Открыть файл…", iconFolder, kindSecondary);
  for (ButtonP& b : bSteps) b = NewButton(parent, "Перейти", iconChevronRight, kindGhost);
  bSubst = NewButton(parent, "Замены на сегодня", iconSwap, kindSecondary);
  bSchedule = NewButton(parent, "Расписание", iconTable, kindPrimary);
  stepsScroll.Create(parent);
  rightScroll.Create(parent);
  for (ScrollCard* c : {&stepsScroll, &rightScroll}) {
    // Either card's relayout lays out the whole page again at its current rectangle.
    c->relayout = [this] { Layout(x, y, w, h); };
    scrolls.push_back(c);
  }
  stepsScroll.paint = [this](HDC dc) { paintSteps(dc); };
  rightScroll.paint = [this](HDC dc) { paintRight(dc); };
  lvR = NewListView(parent, {{"Файл", 7}, {"Изменён", 4}}, false);
  lvR->Color = [this](int row, int) -> uint32_t {
    // The row of the open project's file is drawn in the dark accent.
    return row >= 0 && size_t(row) < recent.size() && equalFold(recent[size_t(row)], app.path) ? colAccentDark : 0;
  };
  lv = NewListView(parent, {{"Что проверить", 10}}, false);
  lv->Color = [this](int row, int) { return issueColor(issues, row); };
  for (const ButtonP& b : {bDemo, bNew, bOpen}) keep(b->hwnd);
  for (const ButtonP& b : bSteps) keep(b->hwnd);
  keepAll({bSubst->hwnd, bSchedule->hwnd, lvR->hwnd, lv->hwnd});
}

void HomePage::Layout(int px, int py, int pw, int ph) {
  setRect(px, py, pw, ph);
  std::array<ButtonP, 5> hb = {bDemo, bNew, bOpen, bSubst, bSchedule};
  std::array<int, 5> hw{};
  std::array<int, 6> sw{};
  for (size_t i = 0; i < hb.size(); i++) hw[i] = hb[i]->Width();
  for (size_t i = 0; i < bSteps.size(); i++) sw[i] = bSteps[i]->Width();
  // The cards' current offsets and the lists' least height are set before layout, which clamps and
  // uses them.
  stepsOffset = stepsScroll.offset();
  rightOffset = rightScroll.offset();
  // Both lists share the larger least height, so neither is squeezed below a header and a row.
  listMinH = std::max(listLeast(*lv), listLeast(*lvR));
  layout(px, py, pw, ph, hw, sw, dpi);
  for (size_t i = 0; i < hb.size(); i++) hb[i]->Move(hero[i].x, hero[i].y, hero[i].w, hero[i].h);
  for (size_t i = 0; i < bSteps.size(); i++) bSteps[i]->Move(steps[i].x, steps[i].y, steps[i].w, steps[i].h);
  lv->Move(checksBox.x, checksBox.y, checksBox.w, checksBox.h);
  lvR->Move(recentBox.x, recentBox.y, recentBox.w, recentBox.h);
  // The clamped offset goes back to the card before it frames its view and holds the step buttons.
  stepsScroll.g.offset = stepsOffset;
  stepsScroll.Frame(stepsView, stepsContent, A + leftW - S(11));
  std::vector<HWND> stepBtns;
  for (const ButtonP& b : bSteps) stepBtns.push_back(b->hwnd);
  stepsScroll.Hold(stepBtns);
  rightScroll.g.offset = rightOffset;
  rightScroll.Frame(rightView, rightContent, A2 + C2 - S(11));
  rightScroll.Hold({lv->hwnd, lvR->hwnd});
}

Area HomePage::stepText(int i) const {
  int left = A + S(54);
  // The text stops 116 short of the card's right edge or 8 before the step's button, whichever is
  // further left; a narrow card gives width 0, never a negative one.
  int right = std::min(A + leftW - S(116), steps[size_t(i)].x - S(8));
  return {left, stepY[size_t(i)] + R / 2 - S(18), std::max(right - left, 0), S(36)};
}

void HomePage::Refresh() {
  app.solver();
  issues = Validate(*app.proj);
  std::vector<int> ids;
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < issues.size(); i++) {
    // Each id is the row's index in issues, the vector that issueColor and the error pill read.
    ids.push_back(int(i));
    rows.push_back({issues[i].Text});
  }
  lv->Fill(ids, rows);
  recent.clear();
  ids.clear();
  rows.clear();
  for (const RecentRow& r : recentRows(app.cfg.Recent, app.path, fileModified)) {
    // Recent ids are indexes into recent, so a selected row maps straight back to its path.
    ids.push_back(int(recent.size()));
    rows.push_back({r.name, r.changed});
    recent.push_back(r.path);
  }
  lvR->Fill(ids, rows);
  // The recent list shows only when it has rows and this page is on screen, so a refresh while
  // another page is current keeps it hidden.
  lvR->Show(!recent.empty() && app.current() == this);
}

void HomePage::Show(bool on) {
  base::Show(on);
  if (!on) tips.clear();
  // After base::Show, an empty recent list is hidden again, leaving its place to the painted hint.
  if (on && recent.empty()) lvR->Show(false);
}

void HomePage::Paint(HDC hdc) {
  drawn.clear();
  tips.begin();
  const Project& p = *app.proj;
  SolveFigures f = solveFigures(app.sv.get());

  gradRound(hdc, A, B, C, heroH, S(8), mix(colAccent, kWhite, 0.88), mix(colAccent2, kWhite, 0.88));
  strokeRound(hdc, A, B, C, heroH, S(8), mix(colAccent, kWhite, 0.7), 1);
  HeroTexts ht = heroTexts(p);
  tipLine(tips, app.hwnd, hdc, ht.title, {A + S(18), B + S(12), C * 55 / 100, S(28)}, fontTitle, colInk);
  tipLine(tips, app.hwnd, hdc, ht.line, {A + S(18), B + S(42), C * 55 / 100, S(20)}, fontUI, colMuted);
  DateCard dc = dateCard(p, today());
  // The date card's column, 320 wide, is right-aligned inside the hero's right padding.
  int rx = A + C - S(18) - S(320);
  tipLine(tips, app.hwnd, hdc, dc.top, {rx, B + S(12), S(320), S(24)}, fontBold, colInk, DT_RIGHT);
  tipLine(tips, app.hwnd, hdc, dc.bottom, {rx, B + S(38), S(320), S(20)}, fontUI, colMuted, DT_RIGHT);

  std::array<FigureCard, 4> cards = figureCards(p, f);
  for (int i = 0; i < 4; i++) {
    Area a = figure(i, dpi);
    const FigureCard& c = cards[size_t(i)];
    box(hdc, a.x, a.y, a.w, a.h, S(8), colLine, colCardBg);
    fillRound(hdc, a.x + S(14), statY + S(18), S(40), S(40), S(10), colAccentSoft);
    drawIcon(hdc, c.icon, a.x + S(24), statY + S(28), S(20), colAccent);
    int tw = a.w - S(76);
    tipLine(tips, app.hwnd, hdc, c.caption, {a.x + S(66), statY + S(10), tw, S(18)}, fontSmall, colMuted);
    tipLine(tips, app.hwnd, hdc, c.figure, {a.x + S(64), statY + S(26), tw, S(32)}, fontHuge, colInk);
    tipLine(tips, app.hwnd, hdc, c.note, {a.x + S(66), statY + S(56), tw, S(16)}, fontSmall, colMuted);
  }
  // Stored before the card paints, since paintSteps reads shownSteps rather than computing the
  // steps again.
  shownSteps = homeSteps(p, f);
  stepsScroll.Paint(hdc);
  rightScroll.Paint(hdc);
  tips.end();
}

void HomePage::paintSteps(HDC hdc) {
  const std::array<HomeStep, 6>& st = shownSteps;
  forget({A, botY, leftW, botH});
  box(hdc, A, botY, leftW, botH, S(8), colLine, colCardBg);
  cardTitle(hdc, A, botY + S(4), leftW, iconCheck, "Шаги — по порядку");
  // The DC state saved here is restored at the end, so the card's clipping does not reach later
  // painting.
  int saved = stepsScroll.ClipPaint(hdc);
  const Area card{A, botY, leftW, botH};
  const Area& view = stepsScroll.view();
  for (int i = 0; i < 6; i++) {
    int top = stepY[size_t(i)];
    if (i > 0) fillRect(hdc, A + S(14), top, leftW - S(28), 1, colLine);
    int cx = A + S(16), cyy = top + (R - S(26)) / 2, d = S(26);
    // A done step shows a check on green; an open one shows its number, counted from 1.
    if (st[size_t(i)].done) {
      fillCircle(hdc, cx, cyy, d, colSuccess);
      drawIcon(hdc, iconCheck, A + S(21), cyy + S(5), S(16), kWhite);
    } else {
      fillCircle(hdc, cx, cyy, d, colAccentSoft);
      textC(hdc, itoa(i + 1), cx, cyy, d, d, fontBold, colAccentDark);
    }
    Area t = stepText(i);
    tipLine(stepsScroll.tips, app.hwnd, hdc, st[size_t(i)].title, {t.x, t.y, t.w, S(18)}, fontBold, colInk);
    tipLine(stepsScroll.tips, app.hwnd, hdc, st[size_t(i)].sub, {t.x, t.y + S(18), t.w, S(18)}, fontSmall, colMuted);
    drew("step " + itoa(i + 1) + " text", t, card, &view);
  }
  RestoreDC(hdc, saved);
}

void HomePage::paintRight(HDC hdc) {
  forget({A2, botY, C2, botH});
  box(hdc, A2, botY, C2, botH, S(8), colLine, colCardBg);
  const char* checksTitle = "Проверка данных";
  cardTitle(hdc, A2, botY + S(4), C2, iconInfo, checksTitle);
  int saved = rightScroll.ClipPaint(hdc);
  fillRect(hdc, A2 + S(14), splitY, C2 - S(28), 1, colLine);
  cardTitle(hdc, A2, splitY + S(2), C2, iconFolder, "Недавние файлы");
  // With rows, a right-aligned hint sits on the title line; without them, a line is painted where
  // the hidden list would be.
  if (!recent.empty())
    tipLine(rightScroll.tips, app.hwnd, hdc, "двойной щелчок — открыть", {A2 + S(14), splitY + S(12), C2 - S(28), S(20)},
            fontSmall, colMuted, DT_RIGHT);
  else
    tipLine(rightScroll.tips, app.hwnd, hdc, "Здесь появятся расписания, которые вы открывали",
            {A2 + S(20), splitY + S(48), C2 - S(40), S(20)}, fontSmall, colMuted);
  RestoreDC(hdc, saved);
  // The pill is painted after RestoreDC, outside the scrolled part, beside the checks title as
  // measured in the bold font.
  std::string pl = errorPill(issues);
  if (!pl.empty()) {
    const int px = A2 + S(48) + textWidth(hdc, fontBold, checksTitle);
    drew("error pill", {px, botY + S(14), pill(hdc, px, botY + S(14), pl, colDangerBg, colDanger), S(20)},
         {A2, botY, C2, botH});
  }
}

NotifyResult HomePage::Notify(NMHDR* hdr, LPARAM) {
  // Only a double-click on the recent list is handled; anything else returns the empty result.
  if (!hdr || hdr->hwndFrom != lvR->hwnd || hdr->code != UINT(NM_DBLCLK)) return {};
  int row = lvR->Sel();
  if (row >= 0 && size_t(row) < recent.size()) {
    std::string path = recent[size_t(row)];
    if (openRecent(app, path)) app.sysInvalidate();
  }
  // Reported as handled even when no row was selected or the file did not open.
  return {0, true};
}

bool HomePage::Command(int id, int, HWND) {
  auto is = [id](const ButtonP& b) { return b && b->ID == id; };
  if (is(bDemo)) {
    if (homeDemo(app)) Refresh();
  } else if (is(bNew)) {
    app.newProject();
  } else if (is(bOpen)) {
    app.open();
    // After the open dialog, the lists are refreshed only if the home page is still the current
    // one.
    if (app.cur == pageHome) Refresh();
  } else if (is(bSubst)) {
    showTodaysSubs(app, today());
  } else if (is(bSchedule)) {
    app.switchPage(pageSchedule);
  } else {
    for (size_t i = 0; i < bSteps.size(); i++)
      if (is(bSteps[i])) {
        // The step's page comes from steps computed at the click, not from shownSteps.
        app.switchPage(homeSteps(*app.proj, solveFigures(app.sv.get()))[i].page);
        return true;
      }
    // Not one of this page's buttons: false, and no repaint.
    return false;
  }
  app.sysInvalidate();
  return true;
}

}  // namespace kel
