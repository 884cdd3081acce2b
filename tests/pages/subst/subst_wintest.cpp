// The substitutions page in the real main window under Wine: typing dates, ticking an absent
// teacher, a Sunday refused, several days to the week's end, the print menu's day sheet and an
// empty month report, the calendar's day clicks and arrows, and the time of a day switch.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "win/win32_win.h"
#include "model/demo.h"
#include "model/fsio.h"
#include "pages/subst/subst_win.h"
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

// A school with its timetable built.
ProjectP solved(ProjectP p, int64_t ms) {
  p->Normalize();
  p->SyncLessons();
  SolverP sv = NewSolver(p);
  sv->Seed(7);
  std::atomic<int32_t> stop{0};
  sv->Run(ms * 1000000, true, nullptr, &stop);
  p->Lessons = sv->Lessons();
  return p;
}

using test::MenuAnswer;

class Subst : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::startAppOnce("subst", 200);
  }
  void SetUp() override {
    static ProjectP demo = solved(DemoProject(), 1500);
    if (app.proj != demo) app.setProject(demo, "");
    app.switchPage(pageSubst);
    pg = static_cast<SubstPage*>(app.page(pageSubst));
    ASSERT_NE(pg, nullptr);
    app.setStatus("");
  }
  void TearDown() override {
    app.switchPage(pageHome);
    pump(20);
  }
  void type(const std::string& text) { SetText(pg->date->Edit, text); }
  void press(const ButtonP& b) {
    SendMessage(app.hwnd, WM_COMMAND, MAKEWPARAM(b->ID, BN_CLICKED), reinterpret_cast<LPARAM>(b->hwnd));
  }
  // The first teacher with lessons on the page's day.
  int busyRow() const {
    for (size_t i = 0; i < pg->teachers.size(); i++)
      if (pg->teachers[i].lessons != "—") return int(i);
    return -1;
  }
  std::vector<SubstP> stored(const std::string& date) const {
    std::vector<SubstP> out;
    for (const SubstP& s : app.proj->Subs)
      if (s->Date == date) out.push_back(s);
    return out;
  }
  void clickAt(int x, int y) { SendMessage(app.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }

  SubstPage* pg = nullptr;
};

TEST_F(Subst, TickingATeacherCreatesRecordsAndTheStatus) {
  ModalRecorder rec;
  type("01.03.2027");
  ASSERT_EQ(pg->day, 0);
  EXPECT_FALSE(IsWindowVisible(pg->lvS->hwnd)) << "no records yet: the lessons list is hidden";
  int row = busyRow();
  ASSERT_GE(row, 0);
  pg->lvT->SetChecked(row, true);
  auto recs = stored("01.03.2027");
  ASSERT_FALSE(recs.empty());
  EXPECT_EQ(recs.size(), pg->entries.size());
  EXPECT_EQ(recs[0]->Absent, pg->lvT->ids[size_t(row)]);
  EXPECT_EQ(app.status.rfind("Уроков к замене: " + itoa(int64_t(recs.size())) + ", без замены: ", 0), 0u)
      << app.status;
  EXPECT_TRUE(app.dirty);
  EXPECT_TRUE(IsWindowVisible(pg->lvS->hwnd));
  EXPECT_EQ(pg->lvS->Count(), int(recs.size()));

  // Selecting a lesson lists its candidates; a double click assigns one like the button.
  pg->lvS->Select(0);
  EXPECT_EQ(pg->sel, pg->lvS->ids[0]);
  ASSERT_GE(pg->lvC->Count(), 2);
  pg->lvC->Select(1);
  const int32_t pick = pg->cands[1].id;
  NMHDR hdr{pg->lvC->hwnd, UINT_PTR(pg->lvC->ID), UINT(NM_DBLCLK)};
  SendMessage(app.hwnd, WM_NOTIFY, WPARAM(pg->lvC->ID), reinterpret_cast<LPARAM>(&hdr));
  EXPECT_EQ(pg->entries[size_t(pg->sel)]->Teacher, pick);
  ASSERT_FALSE(rec.boxes.empty());
  EXPECT_EQ(rec.boxes.back().text.rfind("Замена назначена.\n\n", 0), 0u) << rec.boxes.back().text;
  EXPECT_EQ(rec.boxes.back().flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));

  // An impossible date shows no day; typing the last good date back applies it again.
  type("31.02.2027");
  EXPECT_EQ(pg->day, -1);
  EXPECT_TRUE(pg->entries.empty());
  type("01.03.2027");
  EXPECT_EQ(pg->day, 0);
  EXPECT_EQ(pg->entries.size(), recs.size());

  pg->lvT->SetChecked(row, false);
  EXPECT_TRUE(stored("01.03.2027").empty());
  EXPECT_FALSE(IsWindowVisible(pg->lvS->hwnd));
}

TEST_F(Subst, ASundayIsRefusedWithItsText) {
  type("07.03.2027");
  EXPECT_EQ(pg->day, -2);
  EXPECT_EQ(weekdayLine(pg->day).text, "Выходной — уроков нет");
  ASSERT_FALSE(pg->teachers.empty());
  pg->lvT->SetChecked(0, true);
  EXPECT_EQ(app.status, "Сначала укажите учебный день");
  EXPECT_TRUE(app.statusE);
  EXPECT_TRUE(stored("07.03.2027").empty());
}

TEST_F(Subst, UntilTheWeeksEndOnAWednesdayNamesFriday) {
  ModalRecorder rec;
  MenuAnswer menus;
  type("03.03.2027");
  ASSERT_EQ(pg->day, 2);
  menus.id = 2;
  press(pg->bMore);  // nobody ticked yet
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, kTickFirst);
  EXPECT_TRUE(menus.shown.empty());

  int row = busyRow();
  ASSERT_GE(row, 0);
  const int32_t who = pg->lvT->ids[size_t(row)];
  pg->lvT->SetChecked(row, true);
  press(pg->bMore);
  ASSERT_EQ(menus.shown.size(), 1u);
  EXPECT_EQ(menus.shown[0].size(), 3u);
  EXPECT_EQ(menus.shown[0][1].text, "До конца недели");
  ASSERT_EQ(rec.boxes.size(), 2u);
  EXPECT_EQ(rec.boxes[1].text.rfind("Отсутствие отмечено по 05.03.2027 (учебных дней: 2).", 0), 0u)
      << rec.boxes[1].text;
  EXPECT_EQ(pg->dateStr, "03.03.2027");
  EXPECT_EQ(GetText(pg->date->Edit), "03.03.2027");
  for (const char* d : {"04.03.2027", "05.03.2027"})
    for (const SubstP& s : stored(d)) EXPECT_EQ(s->Absent, who) << d;
  EXPECT_TRUE(stored("06.03.2027").empty());

  // On the week's last school day only the error status.
  type("05.03.2027");
  press(pg->bMore);
  EXPECT_EQ(app.status, "Это последний учебный день недели");
  EXPECT_TRUE(app.statusE);
}

// A menu takes the mouse, so no leave message need come: when the menu closes the button drops
// its hover look unless the mouse is still over it.
TEST_F(Subst, AMenuButtonLosesItsHoverWhenTheMenuCloses) {
  ModalRecorder rec;
  MenuAnswer menus;
  menus.id = 0;
  type("02.03.2026");
  RECT r{};
  GetWindowRect(pg->bPrint->hwnd, &r);
  SetCursorPos(r.left - 40, r.bottom + 60);  // the mouse went down into the menu
  pg->bPrint->hover = true;
  press(pg->bPrint);
  ASSERT_EQ(menus.shown.size(), 1u);
  EXPECT_FALSE(pg->bPrint->hover);

  POINT mid{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  SetCursorPos(mid.x, mid.y);
  pg->bPrint->hover = true;
  ASSERT_EQ(WindowFromPoint(mid), pg->bPrint->hwnd);
  press(pg->bPrint);
  EXPECT_TRUE(pg->bPrint->hover);  // still over it
}

TEST_F(Subst, PrintMenuDaySheetAndAnEmptyMonthReportWritesNothing) {
  ModalRecorder rec;
  MenuAnswer menus;
  type("01.06.2027");
  ASSERT_TRUE(pg->entries.empty());
  test::TempDir tmp;
  rec.dialogAnswer = tmp.path("report.xlsx");
  for (int item : {3, 4}) {
    menus.id = item;
    press(pg->bPrint);
  }
  ASSERT_EQ(menus.shown.size(), 2u);
  EXPECT_TRUE(menus.shown[0][0].greyed);
  EXPECT_TRUE(menus.shown[0][1].greyed);
  EXPECT_EQ(menus.shown[0][3].text, "Учёт замен за июнь 2027 — Excel");
  ASSERT_EQ(rec.boxes.size(), 2u);
  EXPECT_EQ(rec.boxes[0].text, "За июнь 2027 замен нет.");
  EXPECT_TRUE(rec.dialogs.empty());
  EXPECT_TRUE(rec.opened.empty());
  EXPECT_FALSE(fileExists(tmp.path("report.xlsx")));

  // With records: the day sheet is written to the temporary folder and opened.
  type("01.03.2027");
  pg->lvT->SetChecked(busyRow(), true);
  menus.id = 1;
  press(pg->bPrint);
  EXPECT_FALSE(menus.shown.back()[0].greyed);
  ASSERT_EQ(rec.opened.size(), 1u);
  EXPECT_TRUE(endsWith(rec.opened[0], "Замены 01.03.2027.html")) << rec.opened[0];
  std::string html = test::readAll(rec.opened[0]);
  EXPECT_NE(html.find("Понедельник, 01.03.2027"), std::string::npos);
  // The day picture: saved under «Картинки», copied, opened.
  menus.id = 2;
  press(pg->bPrint);
  ASSERT_EQ(rec.opened.size(), 2u);
  EXPECT_TRUE(endsWith(rec.opened[1], "Замены на 01.03.2027.png")) << rec.opened[1];
  EXPECT_TRUE(fileExists(rec.opened[1]));
  EXPECT_NE(rec.opened[1].find("Картинки"), std::string::npos);
  // The month report as a workbook, into the file the dialog names.
  menus.id = 3;
  press(pg->bPrint);
  ASSERT_EQ(rec.dialogs.size(), 1u);
  EXPECT_EQ(rec.dialogs[0].initialName, "Замены за март 2027.xlsx");
  EXPECT_TRUE(fileExists(tmp.path("report.xlsx")));
  EXPECT_EQ(app.status, "Сохранено: report.xlsx");
  ASSERT_EQ(rec.opened.size(), 3u);
  EXPECT_EQ(rec.opened[2], tmp.path("report.xlsx"));
  // a report the user named "x.cmd" is written, but never handed to the shell to run
  rec.dialogAnswer = tmp.path("x.cmd");
  press(pg->bPrint);
  EXPECT_TRUE(fileExists(tmp.path("x.cmd")));
  EXPECT_EQ(app.status, "Сохранено: x.cmd");
  EXPECT_EQ(rec.opened.size(), 3u);
  pg->lvT->SetChecked(busyRow(), false);
}

TEST_F(Subst, CalendarDayClickMovesTheDateAndTurnsTheMonth) {
  type("01.03.2027");  // March 2027 begins on a Monday: the grid runs to 11 April
  CalGeom g = pg->cal();
  ASSERT_TRUE(g.shown);
  Area last = g.cell(41);
  EXPECT_TRUE(pg->Hand(last.x + 2, last.y + 2));
  clickAt(last.x + last.w / 2, last.y + last.h / 2);
  EXPECT_EQ(pg->dateStr, "11.04.2027");
  EXPECT_EQ(GetText(pg->date->Edit), "11.04.2027");
  EXPECT_EQ(pg->calMon, (Date{2027, 4, 1}));
  EXPECT_EQ(pg->day, -2);

  // The arrows turn the month only.
  Area next = pg->cal().arrows[1];
  clickAt(next.x + 2, next.y + 2);
  EXPECT_EQ(pg->calMon, (Date{2027, 5, 1}));
  EXPECT_EQ(pg->dateStr, "11.04.2027");
  Area prev = pg->cal().arrows[0];
  clickAt(prev.x + 2, prev.y + 2);
  clickAt(prev.x + 2, prev.y + 2);
  EXPECT_EQ(pg->calMon, (Date{2027, 3, 1}));
  EXPECT_FALSE(pg->Hand(g.x0 + 2, g.calY + 12));  // the title
  RedrawWindow(app.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// The calendar keeps its month between paints; what it shows still follows every store of the
// day's records (a substitute taken away in place too), a turn of the month, another project
// and a deleted load.
TEST_F(Subst, TheCalendarFollowsStoresMonthsAndData) {
  ModalRecorder rec;
  app.setProject(std::make_shared<Project>(*app.proj), "");  // a copy: the demo keeps its records
  app.switchPage(pageSubst);
  auto paint = [] { RedrawWindow(app.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
  auto expectFresh = [&](const char* after) {
    SCOPED_TRACE(after);
    const Date m = calMonth(pg->calMon);
    const CalMonthMarks& got = pg->calData();
    EXPECT_EQ(got.summary, calSummary(*app.proj, m));
    const auto marks = calMarks(*app.proj);
    for (int d = 1; d <= 31; d++) {
      auto it = validDate(m.y, m.m, d) ? marks.find(formatDate(Date{m.y, m.m, d})) : marks.end();
      EXPECT_EQ(got.marks[size_t(d - 1)], it == marks.end() ? 0 : it->second) << d;
    }
    paint();
  };
  type("10.11.2027");  // a month without records
  expectFresh("the date");
  const std::string empty = pg->calData().summary;
  EXPECT_EQ(empty, "За месяц замен: 0");
  const int row = busyRow();
  ASSERT_GE(row, 0);
  pg->lvT->SetChecked(row, true);
  ASSERT_FALSE(pg->entries.empty());
  expectFresh("a tick");
  EXPECT_NE(pg->calData().summary, empty);

  pg->lvS->Select(0);
  press(pg->bCancel);  // «Урок не проводится»: the record changes in place
  ASSERT_EQ(pg->entries[0]->Teacher, 0);
  expectFresh("a substitute taken away");
  EXPECT_EQ(pg->calData().marks[9], 2);

  Area next = pg->cal().arrows[1], prev = pg->cal().arrows[0];
  clickAt(next.x + 2, next.y + 2);
  expectFresh("the next month");
  clickAt(prev.x + 2, prev.y + 2);
  expectFresh("the month back");

  const int32_t load = pg->entries[0]->Load;
  app.proj->DeleteLoad(load);
  app.changed();
  expectFresh("a deleted load");
  pg->lvT->SetChecked(row, false);
  expectFresh("the tick taken away");
  EXPECT_EQ(pg->calData().summary, empty);
}

// Counts the messages of one kind a window gets while it lives.
class MessageCount {
 public:
  MessageCount(HWND hwnd, UINT msg) : hwnd_(hwnd), msg_(msg) {
    SetWindowSubclass(hwnd_, proc, 77, reinterpret_cast<DWORD_PTR>(this));
  }
  ~MessageCount() { RemoveWindowSubclass(hwnd_, proc, 77); }
  int n = 0;

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self) {
    auto* c = reinterpret_cast<MessageCount*>(self);
    if (msg == c->msg_) c->n++;
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  HWND hwnd_;
  UINT msg_;
};

// A day switch writes the ticks it changes and asks the absent-teacher list for none, and writes
// no cell's text into a row that stays: the lists ask for the texts they show. The ticks the user sets in
// the list and the texts shown stay right across the switches.
TEST_F(Subst, ADaySwitchWritesNoTextAndAsksForNoTicks) {
  ModalRecorder rec;
  type("01.03.2027");
  const int row = busyRow();
  ASSERT_GE(row, 0);
  pg->lvT->SetChecked(row, true);  // as a click would
  ASSERT_TRUE(pg->teachers[size_t(row)].ticked);
  auto listMatches = [&] {
    for (size_t i = 0; i < pg->teachers.size(); i++)
      if (pg->lvT->Checked(int(i)) != pg->teachers[i].ticked) return false;
    return true;
  };
  auto cell = [](const ListViewP& lv, int i, int col) {
    wchar_t buf[300] = {};
    LVITEMW it{};
    it.iSubItem = col;
    it.pszText = buf;
    it.cchTextMax = 300;
    SendMessageW(lv->hwnd, LVM_GETITEMTEXTW, WPARAM(i), reinterpret_cast<LPARAM>(&it));
    return fromW(buf);
  };
  {
    MessageCount asks(pg->lvT->hwnd, LVM_GETITEMSTATE);
    MessageCount writes(pg->lvT->hwnd, LVM_SETITEMTEXTW);
    press(pg->bNext);
    EXPECT_FALSE(pg->teachers[size_t(row)].ticked) << "no records on the next day";
    for (size_t i = 0; i < pg->teachers.size(); i++) EXPECT_EQ(cell(pg->lvT, int(i), 1), pg->teachers[i].lessons);
    press(pg->bPrev);
    EXPECT_EQ(asks.n, 0) << "of " << pg->teachers.size() << " rows";
    EXPECT_EQ(writes.n, 0) << "the lessons of the day changed, the rows stayed";
  }
  for (size_t i = 0; i < pg->teachers.size(); i++) {
    EXPECT_EQ(cell(pg->lvT, int(i), 0), pg->teachers[i].name);
    EXPECT_EQ(cell(pg->lvT, int(i), 1), pg->teachers[i].lessons);
  }
  ASSERT_FALSE(pg->entries.empty());
  EXPECT_EQ(cell(pg->lvS, 0, 4), entryRow(*app.proj, *pg->entries[size_t(pg->lvS->ids[0])])[4]);
  EXPECT_TRUE(pg->teachers[size_t(row)].ticked);
  EXPECT_TRUE(listMatches());
  pg->lvT->SetChecked(row, false);
  EXPECT_TRUE(stored("01.03.2027").empty());
  press(pg->bNext);
  press(pg->bPrev);
  EXPECT_FALSE(pg->teachers[size_t(row)].ticked);
  EXPECT_TRUE(listMatches());
  EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(Subst, TheArrowSwitchOnTheFortyFourClassSchool) {
  static ProjectP big = solved(SynthSchool(44, 1), 1500);
  app.setProject(big, "");
  app.switchPage(pageHome);
  app.switchPage(pageSubst);
  type("01.03.2027");
  ASSERT_GT(pg->teachers.size(), 50u);
  const int n = 20;
  auto t0 = Clock::now();
  for (int i = 0; i < n; i++) press(i % 2 ? pg->bPrev : pg->bNext);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / n;
  std::printf("[ figure ] day switch by the arrow, 44 classes, %zu teachers: %.2f ms\n", pg->teachers.size(), ms);
  EXPECT_EQ(pg->dateStr, "01.03.2027");
}

TEST_F(Subst, EveryScreenKeepsThePillClearOfThePrintButton) {
  ModalRecorder rec;
  type("03.03.2027");
  int row = busyRow();
  ASSERT_GE(row, 0);
  pg->lvT->SetChecked(row, true);  // records: the pill, the list, the month's figures
  ASSERT_FALSE(pg->entries.empty());
  // none covered: the longest pill and month summary
  for (auto& s : app.proj->Subs) s->Teacher = 0;
  test::checkScreens({{"subst", [] { app.switchPage(pageSubst); }}});
  EXPECT_EQ(tipTextOf(app.hwnd, reinterpret_cast<uintptr_t>(pg->bPrint->hwnd)), pg->bPrint->Bare ? pg->bPrint->Text : "");
  // the calendar's summary, when cut, has its whole text as a tooltip
  RedrawWindow(app.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const std::string summary = calSummary(*app.proj, calMonth(pg->calMon));
  for (const TextTips::Tip& t : pg->tips.tips())
    if (t.text == summary) {
      EXPECT_EQ(tipTextOf(app.hwnd, t.key), summary);
    }
}

}  // namespace
}  // namespace kel
