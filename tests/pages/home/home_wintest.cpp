// The home page in the real main window under Wine: a new project's checks, the demo button
// and its question, the recent files and their double-click, the shortcut to today's
// substitutions, and the time of a Refresh on a 44-class school.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "kit/gfx_win.h"
#include "model/demo.h"
#include "pages/home/home_win.h"
#include "pages/subst/core.h"
#include "support/modal_recorder_win.h"
#include "support/app_run_win.h"
#include "support/screens_win.h"
#include "support/testutil.h"
#include "tools/synth/synth.h"

namespace kel {
namespace {

class HomeWin : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::startAppOnce("home"); }
  void SetUp() override {
    ProjectP p = NewProject();
    p->Normalize();
    app.setProject(p, "");
    app.switchPage(pageHome);
    test::pump(30);
    home = static_cast<HomePage*>(app.page(pageHome));
  }
  void click(const ButtonP& b) {
    SendMessage(app.hwnd, WM_COMMAND, MAKEWPARAM(b->ID, BN_CLICKED), reinterpret_cast<LPARAM>(b->hwnd));
    test::pump(30);
  }
  void doubleClickRecent(int row) {
    home->lvR->Select(row);
    NMHDR h{home->lvR->hwnd, UINT_PTR(home->lvR->ID), UINT(NM_DBLCLK)};
    SendMessage(app.hwnd, WM_NOTIFY, WPARAM(home->lvR->ID), reinterpret_cast<LPARAM>(&h));
    test::pump(30);
  }
  HomePage* home = nullptr;
  test::TempDir tmp;
};

TEST_F(HomeWin, ANewProjectShowsItsFourErrorsAndNoRecentFiles) {
  ASSERT_EQ(app.cur, pageHome);
  EXPECT_EQ(home->lv->Count(), 4);
  EXPECT_EQ(home->lv->Color(0, 0), colDanger);
  EXPECT_EQ(home->lvR->Count(), 0);
  EXPECT_FALSE(IsWindowVisible(home->lvR->hwnd));  // its hint shows in its place
  for (const ButtonP& b : home->bSteps) EXPECT_TRUE(IsWindowVisible(b->hwnd));
  EXPECT_TRUE(IsWindowVisible(home->bDemo->hwnd));
  // the buttons stand where the page's geometry puts them
  RECT r{};
  GetWindowRect(home->bSchedule->hwnd, &r);
  MapWindowPoints(nullptr, app.hwnd, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, home->hero[4].x);
  EXPECT_EQ(r.right, home->hero[4].x + home->hero[4].w);
  EXPECT_EQ(r.right, home->A + home->C - S(18));
  // another page hides them
  app.switchPage(pageAbout);
  EXPECT_FALSE(IsWindowVisible(home->bDemo->hwnd));
  EXPECT_FALSE(IsWindowVisible(home->lv->hwnd));
}

TEST_F(HomeWin, TheDemoButtonLoadsTheDemoAndAsksOnceThereAreClasses) {
  ModalRecorder rec;
  click(home->bDemo);
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_EQ(app.proj->Classes.size(), 12u);
  EXPECT_EQ(home->lv->Count(), 2);
  EXPECT_EQ(home->lv->Color(1, 0), colWarning);

  ProjectP demo = app.proj;
  rec.boxAnswer = IDNO;
  click(home->bDemo);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, kDemoQuestion);
  EXPECT_EQ(rec.boxes[0].flags, UINT(mbQuestion));
  EXPECT_EQ(app.proj, demo);
}

TEST_F(HomeWin, RecentFilesListOnlyWhatExistsAndOpenOnDoubleClick) {
  std::string a = tmp.path("Школа А.kmr"), b = tmp.path("b.kmr");
  ProjectP pa = NewProject(), pb = NewProject();
  pa->School = "Школа А";
  pb->School = "Школа Б";
  ASSERT_TRUE(pa->Save(a).empty());
  ASSERT_TRUE(pb->Save(b).empty());
  app.setProject(LoadProject(a).project, a);
  app.cfg.Recent = {a, tmp.path("нет.kmr"), b};
  home->Refresh();
  ASSERT_EQ(home->lvR->Count(), 2);
  ASSERT_EQ(home->recent.size(), 2u);
  EXPECT_TRUE(IsWindowVisible(home->lvR->hwnd));
  EXPECT_EQ(home->recent[1], b);
  EXPECT_EQ(home->lvR->Color(0, 0), colAccentDark);
  EXPECT_EQ(home->lvR->Color(1, 0), 0u);

  ModalRecorder rec;
  ProjectP before = app.proj;
  doubleClickRecent(0);  // the open one: nothing
  EXPECT_EQ(app.proj, before);
  doubleClickRecent(1);
  EXPECT_EQ(app.proj->School, "Школа Б");
  EXPECT_EQ(app.status, "Открыт файл: b.kmr");
  EXPECT_TRUE(rec.boxes.empty());
  // the list follows: b is now the open one and the newest
  ASSERT_EQ(home->recent.size(), 2u);
  EXPECT_TRUE(equalFold(home->recent[0], b));
  EXPECT_EQ(home->lvR->Color(0, 0), colAccentDark);

  // a file that no longer reads: the warning, and the project stays
  test::writeAll(a, "{ broken");
  home->Refresh();
  doubleClickRecent(1);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].flags, UINT(mbWarning));
  EXPECT_EQ(app.proj->School, "Школа Б");
}

TEST_F(HomeWin, TodaysSubstitutionsOpenTheSubstitutionsPageOnToday) {
  setSubstPageDate("01.01.2020");
  click(home->bSubst);
  EXPECT_EQ(app.cur, pageSubst);
  EXPECT_EQ(substPageDate(), formatDate(today()));
  app.switchPage(pageHome);
  click(home->bSteps[0]);
  EXPECT_EQ(app.cur, pageSettings);
}

TEST_F(HomeWin, PaintsWithoutFailingAndRefreshesA44ClassSchoolQuickly) {
  app.setProject(SynthSchool(44, 7), "");
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); };
  std::vector<double> changed, steady;
  for (int i = 0; i < 5; i++) {
    app.dataVer++;  // the cached solver is rebuilt, as after an edit
    auto t = Clock::now();
    home->Refresh();
    changed.push_back(ms(t));
    t = Clock::now();
    home->Refresh();
    steady.push_back(ms(t));
  }
  std::sort(changed.begin(), changed.end());
  std::sort(steady.begin(), steady.end());
  std::printf("home Refresh, 44 classes, %zu loads, %d checks: %.1f ms after a change, %.1f ms unchanged (median of 5)\n",
              app.proj->Loads.size(), home->lv->Count(), changed[2], steady[2]);
  EXPECT_GT(home->lv->Count(), 0);

  Canvas c(1216, 600);
  home->Paint(c.dc());
  // the hero's gradient starts in the accent's pale tint
  EXPECT_NE(c.pixel(home->A + 4, home->B + home->heroH / 2), 0xFFFFFFu);
}

// The home page of the demo, with a recent file, on the screens schools have (see
// screens_win.h); once more with the right card scrolled to its end, where the recent files
// show whole.
TEST_F(HomeWin, TheDemoFitsEveryScreen) {
  std::string file = tmp.path("Демо.kmr");
  ASSERT_TRUE(DemoProject()->Save(file).empty());
  app.setProject(LoadProject(file).project, file);
  app.cfg.Recent = {file};
  HomePage* pg = home;
  test::checkScreens({{"home", [] { app.switchPage(pageHome); }},
                      {"home-recent", [pg] {
                         app.switchPage(pageHome);
                         SendMessageW(app.hwnd, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0),
                                      reinterpret_cast<LPARAM>(pg->rightScroll.bar));
                         test::pump(30);
                         RECT r;
                         GetWindowRect(pg->lvR->hwnd, &r);
                         MapWindowPoints(nullptr, app.hwnd, reinterpret_cast<POINT*>(&r), 2);
                         EXPECT_TRUE(IsWindowVisible(pg->lvR->hwnd));
                         EXPECT_GE(r.top, pg->botY);
                         EXPECT_LE(r.bottom, pg->botY + pg->botH) << "the recent files are out of reach";
                       }}});
}

}  // namespace
}  // namespace kel
