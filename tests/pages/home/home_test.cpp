/*
 * The tests cover the home page's text and layout helpers on projects built in memory, from the
 * steps list, hero lines and figure cards to the date card, the recent-files rows and the HomeGeom
 * geometry, checking their exact strings and rectangles. They then cover the home actions on the
 * TestApp fake. There the answers queue replies to questions, boxes records each message box
 * shown, and mem holds files, with a failWrite hook that can make writes fail.
 */
#include <gtest/gtest.h>

#include "kit/gfx.h"
#include "kit/icons.h"
#include "model/demo.h"
#include "pages/home/home.h"
#include "pages/subst/core.h"
#include "shell/app/fakes.h"
#include "solver/solver.h"
#include "support/builder.h"

using namespace kel;
using kel::test::addLoad;
using kel::test::addRecord;
using kel::test::addSubst;

namespace {

// Normalize runs on the fresh project before any test reads it, so the expected figures are those
// of a normalized empty project.
ProjectP newProject() {
  ProjectP p = NewProject();
  p->Normalize();
  return p;
}

TEST(HomeSteps, NewProjectHasNothingDone) {
  ProjectP p = newProject();
  // An empty SolveFigures stands for no solve yet, and the six steps come in the order of the
  // pages array below.
  auto s = homeSteps(*p, {});
  const char* titles[] = {"Настройки школы", "Школа → Предметы", "Школа → Классы", "Школа → Учителя и их пожелания",
                          "Нагрузка: кто, что и сколько часов", "Составить расписание"};
  const int pages[] = {pageSettings, pageSubjects, pageClasses, pageTeachers, pageLoad, pageSchedule};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(s[i].title, titles[i]);
    EXPECT_FALSE(s[i].done) << i;
    EXPECT_EQ(s[i].page, pages[i]);
  }
  EXPECT_EQ(s[0].sub, "5-дневка, до 7 уроков в день, звонки");
  EXPECT_EQ(s[1].sub, "0 предметов");
  EXPECT_EQ(s[4].sub, "0 строк, 0 ч. в неделю");
  EXPECT_EQ(s[5].sub, "нажмите «Составить расписание»");

  HeroTexts h = heroTexts(*p);
  EXPECT_EQ(h.title, "Добро пожаловать в Kelmora");
  EXPECT_EQ(h.line, "Откройте пример школы, чтобы посмотреть, как всё работает, или начните своё расписание.");

  auto f = figureCards(*p, {});
  EXPECT_EQ(f[3].figure, "—");
  EXPECT_EQ(f[3].note, "окон у учителей: 0");
  EXPECT_EQ(f[0].icon, iconPeople);

  // The default theme is applied first so that the expected colours are that theme's.
  applyTheme(themeDefault);
  auto issues = Validate(*p);
  // An empty project yields four errors, and each of them gets colDanger. issueColor gives 0 for
  // an index outside the list, whether 4 or -1.
  EXPECT_EQ(errorCount(issues), 4);
  EXPECT_EQ(errorPill(issues), "ошибок: 4");
  for (int i = 0; i < 4; i++) EXPECT_EQ(issueColor(issues, i), colDanger);
  EXPECT_EQ(issueColor(issues, 4), 0u);
  EXPECT_EQ(issueColor(issues, -1), 0u);
}

TEST(HomeSteps, DemoSchoolAndItsSolve) {
  ProjectP p = DemoProject();
  auto s = homeSteps(*p, {});
  for (int i = 0; i < 5; i++) EXPECT_TRUE(s[i].done) << i;
  EXPECT_FALSE(s[5].done);
  // The demo has 184 load rows worth 396 hours a week, and a fresh solver reports the same 396 as
  // its total below.
  EXPECT_EQ(s[4].sub, "184 строк, 396 ч. в неделю");
  EXPECT_EQ(heroTexts(*p).title, p->School);
  EXPECT_EQ(heroTexts(*p).line, "Пройдите шаги ниже по порядку. Все изменения сохраняются автоматически.");

  applyTheme(themeDefault);
  auto issues = Validate(*p);
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issueColor(issues, 0), colWarning);
  EXPECT_EQ(errorPill(issues), "");

  // a fresh solver places nothing yet
  SolverP sv = NewSolver(p);
  // Nothing is placed yet, so the card shows "0%" while the last step still asks the user to press
  // the button.
  SolveFigures f = solveFigures(sv.get());
  EXPECT_TRUE(f.has);
  EXPECT_EQ(f.total, 396);
  EXPECT_EQ(homeSteps(*p, f)[5].sub, "нажмите «Составить расписание»");
  EXPECT_EQ(figureCards(*p, f)[3].figure, "0%");

  // a load without an existing teacher
  p->Loads[0]->Teacher = 999999;
  s = homeSteps(*p, {});
  EXPECT_FALSE(s[4].done);
  EXPECT_EQ(s[4].sub, "184 строк, 396 ч. в неделю · без учителя: 1");
}

TEST(HomeSteps, SolveFiguresDecideTheLastStepAndCard) {
  ProjectP p = newProject();
  struct Case {
    SolveFigures f;
    std::string sub, figure;
    bool done;
  } cases[] = {
      {{true, 100, 99, 1, 3}, "расставлено 99 из 100 ч.", "99%", false},
      {{true, 100, 100, 0, 0}, "расставлено 100 из 100 ч.", "100%", true},
      {{true, 0, 0, 0, 0}, "нажмите «Составить расписание»", "—", false},
      {{true, 5, 0, 5, 0}, "нажмите «Составить расписание»", "0%", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(homeSteps(*p, c.f)[5].sub, c.sub);
    EXPECT_EQ(homeSteps(*p, c.f)[5].done, c.done);
    EXPECT_EQ(figureCards(*p, c.f)[3].figure, c.figure);
  }
  EXPECT_EQ(figureCards(*p, cases[0].f)[3].note, "окон у учителей: 3");
}

TEST(HomeSteps, SchoolNameAndTeacherRates) {
  ProjectP p = newProject();
  // An empty school name alone leaves the settings step undone.
  p->School = "";
  EXPECT_FALSE(homeSteps(*p, {})[0].done);
  p->School = "Лицей № 2";
  EXPECT_TRUE(homeSteps(*p, {})[0].done);

  auto c = addRecord(*p, p->Classes);
  auto s = addRecord(*p, p->Subjects);
  auto t1 = addRecord(*p, p->Teachers);
  auto t2 = addRecord(*p, p->Teachers);
  t1->Rate = 18;
  t2->Rate = 18;
  // t1 gets 18 hours against a rate of 18 and t2 gets 3 against 18, so one teacher is off rate.
  // The hours card sums 18 + 3 = 21.
  addLoad(*p, c->ID, s->ID, t1->ID, 18);
  addLoad(*p, c->ID, s->ID, t2->ID, 3);
  auto f = figureCards(*p, {});
  EXPECT_EQ(f[1].figure, "2");
  EXPECT_EQ(f[1].note, "не по ставке: 1");
  EXPECT_EQ(f[2].figure, "21");
  EXPECT_EQ(f[2].note, "часов в неделю");
}

TEST(HomeDateCard, DaysOffAndSubstitutions) {
  ProjectP p = newProject();
  auto c = addRecord(*p, p->Classes);
  auto s = addRecord(*p, p->Subjects);
  auto t = addRecord(*p, p->Teachers);
  auto l = addLoad(*p, c->ID, s->ID, t->ID, 2);
  // Only the second day, Tuesday, gets 5 lessons. The Saturday card of a six-day week then shows
  // the default 7.
  p->DayPer[1] = 5;

  // Saturday 5 December 2026 in a five-day week
  DateCard sat = dateCard(*p, {2026, 12, 5});
  EXPECT_EQ(sat.top, "Сегодня суббота, 5 декабря");
  EXPECT_EQ(sat.bottom, "выходной — уроков нет");
  p->Days = 6;
  EXPECT_EQ(dateCard(*p, {2026, 12, 5}).bottom, "7 уроков · замен: 0");
  EXPECT_EQ(dateCard(*p, {2026, 12, 6}).bottom, "выходной — уроков нет");  // Sunday

  // Tuesday 1 December: two records, one without substitute, and one of a deleted load
  addSubst(*p, "01.12.2026", 1, 0, l->ID, t->ID, 0);
  addSubst(*p, "01.12.2026", 1, 1, l->ID, t->ID, t->ID);
  addSubst(*p, "01.12.2026", 1, 2, 777777, t->ID, 0);
  addSubst(*p, "02.12.2026", 2, 0, l->ID, t->ID, 0);
  DateCard tue = dateCard(*p, {2026, 12, 1});
  EXPECT_EQ(tue.top, "Сегодня вторник, 1 декабря");
  EXPECT_EQ(tue.bottom, "5 уроков · замен: 2 (без замены 1)");
  EXPECT_EQ(dateCard(*p, {2026, 1, 12}).top, "Сегодня понедельник, 12 января");
}

TEST(HomeRecent, RowsSkipMissingFilesAndMarkTheOpenOne) {
  // gone.kmr has no time and is skipped. The open file matches despite different case, and names
  // lose only the final ".kmr", so "x.y" keeps its inner dot and "plain" stays as it is.
  std::vector<std::string> recent = {"C:\\Школа\\Лицей.kmr", "C:\\gone.kmr", "D:\\a.b\\plain", "C:\\x.y.kmr"};
  FileTimeFn mtime = [](const std::string& path) -> std::optional<LocalTime> {
    if (path == "C:\\gone.kmr") return std::nullopt;
    return LocalTime{{2026, 3, 5}, 9, 7, 30};
  };
  auto rows = recentRows(recent, "c:\\школа\\лицей.KMR", mtime);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "Лицей  (открыт)");
  EXPECT_TRUE(rows[0].open);
  EXPECT_EQ(rows[0].changed, "05.03.2026 09:07");
  EXPECT_EQ(rows[1].name, "plain");
  EXPECT_FALSE(rows[1].open);
  EXPECT_EQ(rows[2].name, "x.y");
  EXPECT_EQ(rows[2].path, "C:\\x.y.kmr");
}

TEST(HomeGeom, LayoutOfAThousandBySixHundredPage) {
  HomeGeom g;
  // With the page at y 160, 1000 wide and 600 high, the content is 980 wide from x 10. The hero
  // buttons run left from 28 with gaps of 8, giving 28, 186 and 334. The last two sit against the
  // right side: hero[4] at 990 - 18 - 110 = 862 and hero[3] at 862 - 8 - 160 = 694. The bottom
  // starts at 160 + 112 + 20 + 78 + 10 = 380 and is 370 high, so R = min(48, 322 / 6) = 48.
  g.layout(0, 160, 1000, 600, {150, 140, 120, 160, 110}, {90, 90, 90, 90, 90, 90}, 96);
  EXPECT_EQ(g.heroH, 112);
  EXPECT_EQ(g.hero[0], (Area{28, 234, 150, 30}));
  EXPECT_EQ(g.hero[1], (Area{186, 234, 140, 30}));
  EXPECT_EQ(g.hero[2], (Area{334, 234, 120, 30}));
  EXPECT_EQ(g.hero[4], (Area{10 + 980 - 18 - 110, 234, 110, 30}));
  EXPECT_EQ(g.hero[3], (Area{862 - 8 - 160, 234, 160, 30}));
  EXPECT_EQ(g.statY, 160 + 112 + 20);
  EXPECT_EQ(g.botY, 292 + 78 + 10);
  EXPECT_EQ(g.botH, 600 - 40 - 78 - 112);
  EXPECT_EQ(g.leftW, 970 * 48 / 100);
  EXPECT_EQ(g.R, std::min(48, (370 - 48) / 6));
  EXPECT_EQ(g.stepY[5], 380 + 44 + 5 * g.R);
  EXPECT_EQ(g.steps[0], (Area{10 + 465 - 12 - 90, 424 + (g.R - 30) / 2, 90, 30}));
  EXPECT_EQ(g.splitY, 380 + 370 * 52 / 100);
  EXPECT_EQ(g.checksBox, (Area{10 + 465 + 10 + 8, 424, 980 - 465 - 10 - 16, 370 * 52 / 100 - 52}));
  EXPECT_EQ(g.recentBox, (Area{493, g.splitY + 40, 489, 380 + 370 - g.splitY - 48}));
  EXPECT_EQ(g.figure(0, 96), (Area{10, 292, (980 - 30) / 4, 78}));
  EXPECT_EQ(g.figure(3, 96).x, 10 + 3 * (237 + 10));
}

// A page too low for both lists, as at 1280 × 800 at 144 DPI: each keeps its least height,
// and the right card's part under its title scrolls down to the recent files' last row.
TEST(HomeGeom, TheListsKeepTheirLeastHeightOnALowPage) {
  HomeGeom g;
  g.listMinH = 78;
  const std::array<int, 5> hero{300, 260, 230, 270, 190};
  const std::array<int, 6> steps{130, 130, 130, 130, 130, 130};
  g.layout(0, 150, 1280, 520, hero, steps, 144);
  // This check proves the page really is too low for the 52/48 split, so the heights below come
  // from listMinH.
  ASSERT_LT(g.botH * 52 / 100 - 78, 78);  // the shares the lists had
  EXPECT_EQ(g.checksBox.h, 78);
  EXPECT_EQ(g.recentBox.h, 78);
  EXPECT_EQ(g.rightView, (Area{g.A2, g.botY + 60, g.C2, g.botH - 66}));
  EXPECT_EQ(g.rightContent, 78 + 78 + 84);
  EXPECT_EQ(g.checksBox.y, g.botY + 66);
  EXPECT_EQ(g.recentBox.y, g.checksBox.y + 78 + 12 + 60);
  EXPECT_EQ(g.checksBox.x + g.checksBox.w, g.A2 + g.C2 - 18);  // clear of the bar, 15 px wide at 16 from the edge
  // An offset far past the end is clamped so that the recent box's bottom, plus 6, meets the
  // view's bottom.
  g.rightOffset = 100000;
  g.layout(0, 150, 1280, 520, hero, steps, 144);
  EXPECT_EQ(g.rightOffset, g.rightContent - g.rightView.h);
  EXPECT_EQ(g.recentBox.y + g.recentBox.h + 6, g.rightView.y + g.rightView.h);

  // with room for both the shares stay, and nothing scrolls
  g.rightOffset = 50;
  g.layout(0, 150, 1280, 900, hero, steps, 144);
  EXPECT_EQ(g.checksBox.h, g.botH * 52 / 100 - 78);
  EXPECT_EQ(g.recentBox.y + g.recentBox.h, g.botY + g.botH - 12);
  EXPECT_EQ(g.rightContent, g.rightView.h);
  EXPECT_EQ(g.rightOffset, 0);
}

// ---- actions over the application ----

struct HomeActions : ::testing::Test {
  kel::test::TestApp app;
  void SetUp() override {
    app.initConfig();
    app.initProject();
    app.showFirstPage();
  }
  // Puts a normalized empty project with the given school into app.mem at path, so openRecent has
  // a file to read.
  void writeProject(const std::string& path, const std::string& school) {
    ProjectP p = newProject();
    p->School = school;
    ASSERT_TRUE(saveProjectFile(app.mem, *p, path).empty());
  }
};

// The fresh project has no classes, so the demo loads its 12 classes without asking. The second
// call finds classes, asks kDemoQuestion, and the No answer keeps the project.
TEST_F(HomeActions, DemoAsksOnlyWhenThereAreClasses) {
  EXPECT_TRUE(homeDemo(app));
  EXPECT_TRUE(app.boxes.empty());
  EXPECT_EQ(app.proj->Classes.size(), 12u);

  app.answers = {false};
  EXPECT_FALSE(homeDemo(app));
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, kDemoQuestion);
  EXPECT_EQ(app.boxes[0].second, BoxStyle::Question);
}

// Every write fails, so the changed project cannot be saved. With the answer No it keeps its
// school, and the last box is a warning question.
TEST_F(HomeActions, DemoNeverReplacesAProjectThatCannotBeSaved) {
  app.proj->School = "Своя";
  app.changed();
  app.mem.failWrite = [](const std::string&) { return true; };
  app.answers = {false};
  homeDemo(app);
  EXPECT_EQ(app.proj->School, "Своя");
  ASSERT_FALSE(app.boxes.empty());
  EXPECT_EQ(app.boxes.back().second, BoxStyle::WarnQuestion);
}

TEST_F(HomeActions, RecentFileOpensAndTheOpenOneDoesNothing) {
  writeProject("/p/a.kmr", "Школа А");
  EXPECT_TRUE(openRecent(app, "/p/a.kmr"));
  EXPECT_EQ(app.proj->School, "Школа А");
  EXPECT_EQ(app.path, "/p/a.kmr");
  EXPECT_EQ(app.status, "Открыт файл: a.kmr");
  // The same path in other case counts as the open file, so nothing is opened again.
  EXPECT_FALSE(openRecent(app, "/P/A.KMR"));
}

TEST_F(HomeActions, UnreadableRecentFileWarnsAndKeepsTheProject) {
  app.mem.files["/p/bad.kmr"] = "{ not json";
  app.proj->School = "Своя";
  EXPECT_FALSE(openRecent(app, "/p/bad.kmr"));
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].second, BoxStyle::Warning);
  EXPECT_TRUE(app.boxes[0].first.starts_with("Не удалось открыть файл:\n"));
  EXPECT_EQ(app.proj->School, "Своя");
}

TEST_F(HomeActions, DirtyProjectIsSavedBeforeTheRecentFileReplacesIt) {
  writeProject("/p/a.kmr", "Школа А");
  app.proj->School = "Своя";
  app.changed();
  EXPECT_TRUE(openRecent(app, "/p/a.kmr"));
  // The changed project was saved before the switch, as a work file named after its own school.
  std::string first = app.workFile("Своя.kmr");
  ASSERT_TRUE(app.mem.files.count(first));
  EXPECT_NE(app.mem.files[first].find("Своя"), std::string::npos);

  // a save that fails: the closing question, and No keeps the project
  app.proj->School = "Другая";
  app.changed();
  writeProject("/p/b.kmr", "Школа Б");
  app.mem.failWrite = [](const std::string&) { return true; };
  // The save fails, so the user gets kCloseQuestion. No keeps the project, and Yes then opens
  // b.kmr without saving it.
  app.answers = {false};
  EXPECT_FALSE(openRecent(app, "/p/b.kmr"));
  EXPECT_EQ(app.proj->School, "Другая");
  EXPECT_EQ(app.boxes.back().first, kCloseQuestion);
  EXPECT_EQ(app.boxes.back().second, BoxStyle::WarnQuestion);
  app.answers = {true};
  EXPECT_TRUE(openRecent(app, "/p/b.kmr"));
  EXPECT_EQ(app.proj->School, "Школа Б");
}

TEST_F(HomeActions, TodaysSubstitutionsSetThePageDate) {
  setSubstPageDate("01.01.2026");
  showTodaysSubs(app, {2026, 3, 5});
  EXPECT_EQ(substPageDate(), "05.03.2026");
  EXPECT_EQ(app.cur, pageSubst);
  // The page date is shared beyond this test, so it is set back to today for the tests that
  // follow.
  setSubstPageDate(formatDate(today()));
}

}  // namespace
