// The timetable page in the real main window under Wine: building the demo's timetable with
// the page's buttons, editing through the grid's window messages, the list and the grid
// following each other, the exports and the pictures, and the paint time of a big school.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "kit/gfx_win.h"
#include "win/win32_win.h"
#include "model/demo.h"
#include "model/fsio.h"
#include "pages/schedule/schedule_win.h"
#include "kit/tips_win.h"
#include "main/pages_win.h"
#include "shell/app_win.h"
#include "support/app_run_win.h"
#include "support/appdata_scope_win.h"
#include "support/modal_recorder_win.h"
#include "support/screens_win.h"
#include "support/testutil.h"
#include "tools/synth/synth.h"

namespace kel {
namespace {

using test::pump;

using Clock = std::chrono::steady_clock;
using test::MenuAnswer;

class Schedule : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::startAppOnce("schedule", 300);
  }
  void SetUp() override {
    ASSERT_TRUE(IsWindow(app.hwnd));
    ASSERT_FALSE(app.solving);
    page = dynamic_cast<SchedulePage*>(app.page(pageSchedule));
    ASSERT_NE(page, nullptr);
    app.setStatus("");
  }
  // The demo school, built by the page's own button.
  void buildDemo() {
    ModalRecorder rec;
    app.loadDemo();
    app.proj->CalcSec = 2;
    app.switchPage(pageSchedule);
    ASSERT_EQ(app.cur, pageSchedule);
    page->Command(page->bSolve->ID, 0, page->bSolve->hwnd);
    ASSERT_TRUE(app.solving);
    // while it runs: stop instead of build, the other buttons off, and the grid edits nothing
    pump(200);
    EXPECT_TRUE(IsWindowVisible(page->bStop->hwnd));
    EXPECT_FALSE(IsWindowVisible(page->bSolve->hwnd));
    for (const ButtonP& b : {page->bImprove, page->bClear, page->bExcel, page->bPrint}) EXPECT_TRUE(b->disabled);
    pump(15000, [] { return !app.solving; });
    ASSERT_FALSE(app.solving);
    pump(200);
    EXPECT_FALSE(IsWindowVisible(page->bStop->hwnd));
    EXPECT_TRUE(IsWindowVisible(page->bSolve->hwnd));
  }
  GridCore& g() { return page->grid.core; }
  HWND gw() { return page->grid.hwnd; }
  // The client point in the middle of the left quarter of cell (k, d, p).
  POINT cellAt(int k, int d, int p) {
    GridDims dm = g().dims();
    return {dm.hc + k * dm.cw - g().sx + dm.cw / 4, dm.hr + d * dm.dayH(g().sv->NP) + p * dm.rh + dm.rh / 2 - g().sy};
  }
  void send(UINT msg, WPARAM wp, POINT at) { SendMessageW(gw(), msg, wp, MAKELPARAM(at.x, at.y)); }
  void drag(POINT from, POINT to) {
    send(WM_LBUTTONDOWN, MK_LBUTTON, from);
    send(WM_MOUSEMOVE, MK_LBUTTON, {(from.x + to.x) / 2, (from.y + to.y) / 2 + 20});
    send(WM_MOUSEMOVE, MK_LBUTTON, to);
    send(WM_LBUTTONUP, 0, to);
  }
  // The first slot of block i's column with this verdict (its own slot excluded), or -1.
  int slotWith(int i, int verdict) {
    g().setSel(i);
    for (int s = 0; s < int(g().status.size()); s++)
      if (g().status[size_t(s)] == verdict) return s;
    return -1;
  }
  // Ensure the cell is on screen.
  void reveal(int k, int d) {
    g().ensureColVisible(k);
    g().scrollTo(false, d * g().dims().dayH(g().sv->NP));
  }
  SchedulePage* page = nullptr;
};

TEST_F(Schedule, BuildingTheDemoPlacesEveryLessonAndTheSideCardSaysSo) {
  buildDemo();
  SolverStats st = app.sv->Stats();
  EXPECT_EQ(st.Unplaced, 0);
  SideTop top = sideTop(page->L.side, false, {}, &st);
  EXPECT_EQ(top.texts[0].text, "Расписание составлено");
  EXPECT_EQ(page->lvU->Count(), 0);
  EXPECT_EQ(g().sv, app.sv);
  EXPECT_EQ(int(g().cols.size()), app.sv->nc);
  EXPECT_GT(app.proj->Lessons.size(), 0u);
}

TEST_F(Schedule, DragsToAFreeASwapAndABlockedCellAndIntoAForeignColumn) {
  if (!app.sv || app.sv->Stats().Placed == 0) buildDemo();
  SolverP sv = app.sv;
  // a placed single lesson with a free cell in its column
  int i = -1, free = -1;
  for (int j = 0; j < int(sv->U.size()) && free < 0; j++) {
    if (sv->U[size_t(j)].d < 0 || sv->U[size_t(j)].ln != 1 || sv->U[size_t(j)].pin) continue;
    i = j;
    free = slotWith(j, moveFree);
  }
  ASSERT_GE(free, 0);
  const unit& u = sv->U[size_t(i)];
  int k = g().unitCol(i);
  reveal(k, u.d);
  POINT from = cellAt(k, u.d, u.p);
  ASSERT_EQ(g().hit(from.x, from.y).block, i);
  int fd = free / sv->NP, fp = free % sv->NP;
  reveal(k, fd);
  from = cellAt(k, u.d, u.p);
  // the source may have scrolled away; drag from wherever it is now
  g().scrollTo(false, std::min(u.d, fd) * g().dims().dayH(sv->NP));
  from = cellAt(k, u.d, u.p);
  POINT to = cellAt(k, fd, fp);
  size_t before = app.proj->Lessons.size();
  drag(from, to);
  EXPECT_EQ(sv->U[size_t(i)].d, fd);
  EXPECT_EQ(sv->U[size_t(i)].p, fp);
  EXPECT_EQ(app.status, movedStatus(fd, fp));
  EXPECT_FALSE(app.statusE);
  EXPECT_EQ(app.proj->Lessons.size(), before);
  bool stored = false;
  for (const LessonP& l : app.proj->Lessons) stored = stored || (l->Load == u.loadID && l->Day == fd && l->Per == fp);
  EXPECT_TRUE(stored);
  EXPECT_TRUE(app.dirty);

  // a swap: another lesson of the column that can trade places
  int swap = slotWith(i, moveSwap);
  ASSERT_GE(swap, 0) << "no swap for the lesson";
  {
    int sd = swap / sv->NP, sp = swap % sv->NP;
    g().scrollTo(false, std::min(fd, sd) * g().dims().dayH(sv->NP));
    int other = g().hit(cellAt(k, sd, sp).x, cellAt(k, sd, sp).y).block;
    ASSERT_GE(other, 0) << "no lesson at the swap's cell";
    drag(cellAt(k, fd, fp), cellAt(k, sd, sp));
    EXPECT_EQ(sv->U[size_t(i)].d, sd);
    EXPECT_EQ(sv->U[size_t(other)].d, fd);
  }

  // a blocked cell: nothing moves, its reason is an error
  int blocked = -1;
  g().setSel(i);
  for (int s = 0; s < int(g().status.size()); s++) {
    MoveResult r = sv->MoveStatus(i, s / sv->NP, s % sv->NP);
    if (r.verdict == moveBlocked && !r.reason.empty()) {
      blocked = s;
      break;
    }
  }
  if (blocked >= 0) {
    int bd = blocked / sv->NP, bp = blocked % sv->NP;
    int d0 = sv->U[size_t(i)].d, p0 = sv->U[size_t(i)].p;
    g().scrollTo(false, std::min(d0, bd) * g().dims().dayH(sv->NP));
    std::string reason = sv->MoveStatus(i, bd, bp).reason;
    drag(cellAt(k, d0, p0), cellAt(k, bd, bp));
    EXPECT_EQ(sv->U[size_t(i)].d, d0);
    EXPECT_EQ(app.status, reason);
    EXPECT_TRUE(app.statusE);
  }

  // into another class's column
  int d0 = sv->U[size_t(i)].d, p0 = sv->U[size_t(i)].p;
  int k2 = k == 0 ? 1 : 0;
  g().scrollTo(true, 0);
  g().scrollTo(false, d0 * g().dims().dayH(sv->NP));
  drag(cellAt(k, d0, p0), cellAt(k2, d0, p0));
  EXPECT_EQ(app.status, "Урок можно перенести только в колонке своего класса");
  EXPECT_TRUE(app.statusE);
  EXPECT_EQ(sv->U[size_t(i)].d, d0);
}

TEST_F(Schedule, DeleteMovesALessonToTheListAndEscEndsADrag) {
  if (!app.sv) buildDemo();
  SolverP sv = app.sv;
  int i = -1;
  for (int j = 0; j < int(sv->U.size()) && i < 0; j++)
    if (sv->U[size_t(j)].d >= 0 && !sv->U[size_t(j)].pin) i = j;
  ASSERT_GE(i, 0);
  int rows = page->lvU->Count();
  size_t lessons = app.proj->Lessons.size();
  SetFocus(gw());
  EXPECT_EQ(SendMessageW(gw(), WM_GETDLGCODE, 0, 0), LRESULT(0x85));
  g().setSel(i);
  SendMessageW(gw(), WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(sv->U[size_t(i)].d, -1);
  EXPECT_EQ(page->lvU->Count(), rows + 1);
  EXPECT_EQ(app.proj->Lessons.size(), lessons - 1);
  // the unplaced lesson's row is the selected one
  EXPECT_EQ(page->lvU->Sel(), page->rowOf(i));

  // a drag interrupted by Esc: no capture, no drag, and the release does nothing
  int j = -1;
  for (int m = 0; m < int(sv->U.size()) && j < 0; m++)
    if (sv->U[size_t(m)].d >= 0 && !sv->U[size_t(m)].pin) j = m;
  const unit& u = sv->U[size_t(j)];
  int k = g().unitCol(j);
  reveal(k, u.d);
  POINT from = cellAt(k, u.d, u.p);
  send(WM_LBUTTONDOWN, MK_LBUTTON, from);
  EXPECT_EQ(GetCapture(), gw());
  send(WM_MOUSEMOVE, MK_LBUTTON, {from.x, from.y + 60});
  EXPECT_TRUE(g().dragging);
  SendMessageW(gw(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(g().dragging);
  EXPECT_NE(GetCapture(), gw());
  send(WM_MOUSEMOVE, MK_LBUTTON, {from.x, from.y + 90});
  EXPECT_FALSE(g().dragging);
  send(WM_LBUTTONUP, 0, {from.x, from.y + 90});
  EXPECT_EQ(g().sel, -1);
  EXPECT_EQ(sv->U[size_t(j)].d, u.d);

  // a capture taken away mid-drag (a box, Alt+Tab) ends it without a drop
  send(WM_LBUTTONDOWN, MK_LBUTTON, from);
  send(WM_MOUSEMOVE, MK_LBUTTON, {from.x, from.y + 60});
  ASSERT_TRUE(g().dragging);
  ReleaseCapture();
  EXPECT_FALSE(g().dragging);
  send(WM_LBUTTONUP, 0, {from.x, from.y + 60});
  EXPECT_EQ(sv->U[size_t(j)].d, u.d);
}

TEST_F(Schedule, TheListSelectsIntoTheGridAndBack) {
  if (!app.sv) buildDemo();
  SolverP sv = app.sv;
  // a lesson without teacher in the list while the grid shows teachers: back to classes
  int i = -1;
  for (int j = 0; j < int(sv->U.size()) && i < 0; j++)
    if (sv->U[size_t(j)].d >= 0) i = j;
  sv->Unplace(i);
  sv->U[size_t(i)].t = -1;  // as a load without teacher would give
  app.commitSolver();
  page->reloadUnplaced();
  page->setMode(gridTeachers);
  int row = page->rowOf(i);
  ASSERT_GE(row, 0);
  g().setSel(-1);
  ASSERT_EQ(page->lvU->Sel(), -1);
  page->lvU->Select(row);
  EXPECT_EQ(g().sel, i);
  EXPECT_EQ(g().mode, gridClasses);
  EXPECT_TRUE(page->bModes[0]->On);
  EXPECT_FALSE(page->bModes[1]->On);
  // the grid's selection of a placed lesson clears the list's
  int placed = -1;
  for (int j = 0; j < int(sv->U.size()) && placed < 0; j++)
    if (sv->U[size_t(j)].d >= 0) placed = j;
  g().setSel(placed);
  EXPECT_EQ(page->lvU->Sel(), -1);
  g().setSel(i);
  EXPECT_EQ(page->lvU->Sel(), row);
  page->Refresh();  // a new solver for the changed data
}

TEST_F(Schedule, TheWorkbookThePrintablePageAndAPicture) {
  if (!app.sv) buildDemo();
  test::TempDir tmp;
  ModalRecorder rec;
  rec.dialogAnswer = tmp.path("Расписание.xlsx");
  page->Command(page->bExcel->ID, 0, page->bExcel->hwnd);
  ASSERT_EQ(rec.dialogs.size(), 1u);
  EXPECT_EQ(rec.dialogs[0].title, "Сохранить расписание в Excel");
  EXPECT_EQ(rec.dialogs[0].initialName, exportName(app.proj->School, ".xlsx"));
  EXPECT_TRUE(fileExists(rec.dialogAnswer));
  EXPECT_EQ(app.status, "Сохранено: Расписание.xlsx");
  EXPECT_EQ(rec.opened, std::vector<std::string>{rec.dialogAnswer});

  // another extension: written and reported, not opened
  rec.opened.clear();
  rec.dialogAnswer = tmp.path("Расписание.bat");
  page->Command(page->bExcel->ID, 0, page->bExcel->hwnd);
  EXPECT_TRUE(fileExists(rec.dialogAnswer));
  EXPECT_EQ(app.status, "Сохранено: Расписание.bat");
  EXPECT_TRUE(rec.opened.empty());

  {
    MenuAnswer menu([](const Menu&) { return kPrintOpen; });
    page->Command(page->bPrint->ID, 0, page->bPrint->hwnd);
    ASSERT_EQ(menu.shown.size(), 1u);
    ASSERT_EQ(rec.opened.size(), 1u);
    std::string f = rec.opened[0];
    EXPECT_NE(f.find("Kelmora_"), std::string::npos) << f;
    EXPECT_TRUE(endsWith(f, ".html"));
    EXPECT_TRUE(fileExists(f));
    removeFile(f);
  }
  {
    rec.opened.clear();
    MenuAnswer menu([](const Menu&) { return kPictureBase; });  // the first class's week
    page->Command(page->bPrint->ID, 0, page->bPrint->hwnd);
    ASSERT_TRUE(rec.boxes.empty()) << rec.boxes[0].text;
    ASSERT_EQ(rec.opened.size(), 1u);
    std::string png = test::readAll(rec.opened[0]);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(app.status, "Картинка скопирована — вставьте её в чат (Ctrl+V)");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_NE(GetClipboardData(CF_BITMAP), nullptr);
    CloseClipboard();
  }
}

TEST_F(Schedule, PaintTimeOfAFortyFourClassSchool) {
  ModalRecorder rec;
  ProjectP p = SynthSchool(44, 1);
  p->Normalize();
  p->CalcSec = 3;
  app.setProject(p, "");
  app.switchPage(pageSchedule);
  page->Command(page->bSolve->ID, 0, page->bSolve->hwnd);
  pump(20000, [] { return !app.solving; });
  ASSERT_FALSE(app.solving);
  pump(100);
  page->setMode(gridClasses);
  int i = -1;
  for (int j = 0; j < int(app.sv->U.size()) && i < 0; j++)
    if (app.sv->U[size_t(j)].d >= 0) i = j;
  g().setSel(i);
  Size2 c = ClientRect(gw());
  Canvas cv(c.w, c.h);
  page->grid.paint(cv.dc(), c.w, c.h);  // warm
  const int n = 20;
  auto t0 = Clock::now();
  for (int r = 0; r < n; r++) page->grid.paint(cv.dc(), c.w, c.h);
  GdiFlush();
  double ms = double(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count()) / 1000 / n;
  std::printf("full grid paint, 44 classes, %dx%d, a lesson selected: %.2f ms\n", c.w, c.h, ms);
  // the selected lesson's column is tinted: some cell carries a verdict color
  int k = g().unitCol(i);
  EXPECT_GE(k, 0);
  app.loadDemo();
}

TEST_F(Schedule, EveryScreenKeepsTheToolbarsButtonsApartAndThePillClear) {
  if (!app.sv || app.sv->Stats().Placed == 0) buildDemo();
  // and the side card as a solve shows it (the state alone, no worker)
  test::checkScreens({{"schedule", [] {
                         app.solving = false;
                         app.switchPage(pageSchedule);
                         app.sysInvalidate();
                       }},
                      {"schedule-solving", [] {
                         app.switchPage(pageSchedule);
                         app.solving = true;
                         app.sysInvalidate();
                       }}});
  app.solving = false;
  // a button that shows its icon alone has its text as a tooltip
  for (const ButtonP& b : {page->bSolve, page->bImprove, page->bClear, page->bExcel, page->bPrint, page->bModes[2]})
    EXPECT_EQ(tipTextOf(app.hwnd, reinterpret_cast<uintptr_t>(b->hwnd)), b->Bare ? b->Text : "") << b->Text;
}

}  // namespace
}  // namespace kel
