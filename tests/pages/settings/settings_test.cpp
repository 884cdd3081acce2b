#include <gtest/gtest.h>

#include "kit/gfx.h"
#include "pages/settings/settings.h"
#include "support/builder.h"

using namespace kel;
using kel::test::addLesson;
using kel::test::addLoad;
using kel::test::addRecord;

namespace {

TEST(SettingsTime, ParseAndWrite) {
  for (const char* s : {"8.30", "08:30", "0830", " 8:30 ", "08.30"}) {
    auto [m, ok] = parseHM(s);
    EXPECT_TRUE(ok) << s;
    EXPECT_EQ(m, 510) << s;
  }
  for (const char* s : {"830", "24:00", "8:3", "", "8:60", "08:30x", "a8:30", "123:00", ":30", "08–30", "-1:30"})
    EXPECT_FALSE(parseHM(s).second) << s;
  EXPECT_EQ(parseHM("0:05").first, 5);
  EXPECT_EQ(parseHM("23:59").first, 1439);
  EXPECT_EQ(hm(525), "08:45");
  EXPECT_EQ(hm(1450), "00:10");
  EXPECT_EQ(hm(0), "00:00");
  EXPECT_EQ(twoDig(0), "00");
  EXPECT_EQ(twoDig(9), "09");
  EXPECT_EQ(twoDig(10), "10");
}

TEST(SettingsBells, FillFromHalfPastEight) {
  auto b = fillBells(510, 45, 10, 20, 23);
  const char* want[] = {"08:30–09:15", "09:25–10:10", "10:30–11:15", "11:35–12:20", "12:30–13:15",
                        "13:25–14:10", "14:20–15:05", "15:15–16:00", "16:10–16:55", "17:05–17:50",
                        "18:00–18:45", "18:55–19:40", "19:50–20:35", "20:45–21:30"};
  for (int i = 0; i < kBellCount; i++) EXPECT_EQ(b[i], want[i]) << i;
  // lists with nothing selected fall to their floors: 30-minute lessons, 5-minute breaks
  auto f = fillBells(480, -1, -1, -1, 3);
  EXPECT_EQ(f[0], "08:00–08:30");
  EXPECT_EQ(f[1], "08:35–09:05");
  EXPECT_EQ(f[2], "09:10–09:40");
  EXPECT_EQ(f[3], "09:55–10:25");  // a 15-minute big break after the 3rd
  EXPECT_EQ(fillBells(510, 45, 10, 20, 34)[2], "10:20–11:05");
  EXPECT_EQ(fillBells(510, 45, 10, 20, 34)[3], "11:25–12:10");
}

// The added lesson's bell follows every bell that the bells' rule reads, as it was stored.
TEST(SettingsBells, ProposalForTheAddedLesson) {
  struct {
    const char* prev;
    int len, brk;
    const char* want;
  } const cases[] = {
      {"13:10–13:55", 45, 10, "14:05–14:50"},
      {"8:00-8:45", 45, 10, "08:55–09:40"},  // a hyphen, one-digit hours
      {"08:00–08:45", 40, 5, "08:50–09:30"},
      {" 08:00 — 08:45 ", 45, 15, "09:00–09:45"},
      {"8:00 - 8:45", -1, -1, "08:50–09:20"},  // nothing selected: the floors
      {"23:10–23:55", 45, 10, "00:05–00:50"},
      {"13:10–1355", 45, 10, ""},  // bells that do not read
      {"13:10–", 45, 10, ""},
      {"13:55–13:10", 45, 10, ""},
      {"", 45, 10, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(proposeBell(c.prev, c.len, c.brk), c.want) << c.prev;
    EXPECT_EQ(bellReads(c.prev), *c.want != '\0') << c.prev;
  }
  // «+ урок» after a stored "8:00-8:45"
  ProjectP p = NewProject();
  p->Normalize();
  p->Periods = 4;
  p->Bells[3] = "8:00-8:45";
  p->Bells[4] = "";
  SettingsValues shown = shownSettings(*p), form = shown;
  ASSERT_TRUE(addLesson(*p, form, shown, 45, 10));
  EXPECT_EQ(form.bells[4], "08:55–09:40");
}

TEST(SettingsLists, StoredValuesWithoutItemShowTheNearest) {
  ProjectP p = NewProject();
  p->Normalize();
  struct Case {
    int days, periods, win, sec;
    int showDays, showPeriods, showWin, showSec;
  } cases[] = {
      {3, 2, 7, 15, 5, 4, 2, 20},
      {6, 9, -3, 300, 6, 9, 0, 300},
      {1, 14, 1, INT32_MAX, 5, 14, 1, 20},
  };
  for (const Case& c : cases) {
    p->Days = c.days;
    p->Periods = c.periods;
    p->WinWeight = c.win;
    p->CalcSec = c.sec;
    SettingsValues v = shownSettings(*p);
    EXPECT_EQ(v.days, c.showDays);
    EXPECT_EQ(v.periods, c.showPeriods);
    EXPECT_EQ(v.win, c.showWin);
    EXPECT_EQ(v.sec, c.showSec);
  }
}

// A school of 7 periods with one class and one teacher (maximum 7 a day, and 5) and lessons
// in the 7th period on Monday and in the 6th on Tuesday.
struct Apply : ::testing::Test {
  ProjectP p = NewProject();
  ClassP c7, c5;
  TeacherP t7;
  void SetUp() override {
    p->Normalize();
    c7 = addRecord(*p, p->Classes);
    c5 = addRecord(*p, p->Classes);
    t7 = addRecord(*p, p->Teachers);
    auto s = addRecord(*p, p->Subjects);
    c7->MaxPerDay = 7;
    c5->MaxPerDay = 5;
    c5->Start = 6;
    t7->MaxPerDay = 7;
    auto l = addLoad(*p, c7->ID, s->ID, t7->ID, 4);
    addLesson(*p, l->ID, 0, 6);
    addLesson(*p, l->ID, 1, 5);
    addLesson(*p, l->ID, 2, 0);
    p->Normalize();
    p->SyncLessons();
    ASSERT_EQ(p->Lessons.size(), 3u);
  }
};

TEST_F(Apply, UnchangedFormWritesNothing) {
  p->School = "Моя школа";
  SettingsValues shown = shownSettings(*p);
  EXPECT_EQ(shown.school, "");
  EXPECT_EQ(shown.days, 5);
  EXPECT_EQ(shown.periods, 7);
  EXPECT_EQ(shown.sec, 20);
  EXPECT_EQ(shown.win, 1);
  EXPECT_EQ(shown.dayPer[0], 7);
  std::string before = EncodeProject(*p);
  SettingsValues form = shown;
  form.bells[3] = " " + form.bells[3] + " ";  // blanks around are no change
  ApplyResult r = applySettings(*p, form, shown);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(r.status, "");
  EXPECT_EQ(EncodeProject(*p), before);
}

TEST_F(Apply, SchoolNameComparedWithWhatTheFieldShowed) {
  p->School = "Моя школа № 5";
  SettingsValues shown = shownSettings(*p);
  EXPECT_EQ(shown.school, "Моя школа № 5");
  EXPECT_FALSE(applySettings(*p, shown, shown).changed);

  SettingsValues form = shown;
  form.school = "  Лицей  ";
  ApplyResult r = applySettings(*p, form, shown);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.status, "Сохранено");
  EXPECT_FALSE(r.error);
  EXPECT_EQ(p->School, "Лицей");
  // what the form holds now is the base of the next test
  EXPECT_FALSE(applySettings(*p, form, r.shown).changed);

  // an emptied name keeps the old one
  form.school = "";
  form.year = " 2027 ";
  r = applySettings(*p, form, r.shown);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(p->School, "Лицей");
  EXPECT_EQ(p->Year, "2027");
}

// Every field of the form counts on its own, the lesson count of a day beyond the week does not.
TEST_F(Apply, EachFieldAloneIsAChange) {
  const SettingsValues shown = shownSettings(*p);
  struct Case {
    const char* field;
    void (*edit)(SettingsValues&);
    bool changed;
  } cases[] = {
      {"school", [](SettingsValues& v) { v.school = "Лицей"; }, true},
      {"year", [](SettingsValues& v) { v.year = "2030–2031"; }, true},
      {"days", [](SettingsValues& v) { v.days = 6; }, true},
      {"periods", [](SettingsValues& v) { v.periods = 8; }, true},
      {"sec", [](SettingsValues& v) { v.sec = 60; }, true},
      {"win", [](SettingsValues& v) { v.win = 2; }, true},
      {"last bell", [](SettingsValues& v) { v.bells[kBellCount - 1] = "20:45–21:25"; }, true},
      {"Friday", [](SettingsValues& v) { v.dayPer[4] = 5; }, true},
      {"Saturday of a 5-day week", [](SettingsValues& v) { v.dayPer[5] = 5; }, false},
      {"Monday's list emptied", [](SettingsValues& v) { v.dayPer[0] = -1; }, false},
  };
  for (const Case& c : cases) {
    ProjectP q = DecodeProject(EncodeProject(*p)).project;
    ASSERT_TRUE(q);
    SettingsValues form = shown;
    c.edit(form);
    ASSERT_NE(form, shown) << c.field;
    EXPECT_EQ(applySettings(*q, form, shown).changed, c.changed) << c.field;
  }
}

// A typed bell must read as a lesson's start and end; one that does not is refused with a
// box naming the lesson and nothing of the form is written. One that reads is stored as the
// timetable grid reads it: two-digit hours and an en dash.
TEST_F(Apply, BellsThatDoNotReadAreRefused) {
  struct Case {
    const char* bell;
    const char* stored;  // null: refused
  } cases[] = {
      {"08:30–09:15", "08:30–09:15"}, {"8:30–9:15", "08:30–09:15"},   {"08:30 - 09:15", "08:30–09:15"},
      {"23:00—23:59", "23:00–23:59"}, {"8:00-8:45", "08:00–08:45"},   {" 0:05 -0:50 ", "00:05–00:50"},
      {"8:00 – 18:45", "08:00–18:45"},
      {"25:99", nullptr},      {"8:5", nullptr},       {"8:5–9:15", nullptr},     {"24:00–24:30", nullptr},
      {"09:15–08:30", nullptr}, {"09:15–09:15", nullptr}, {"08:30–", nullptr},   {"08.30–09.15", nullptr},
      {"0830–0915", nullptr},  {"08:30–09:60", nullptr}, {"ноль", nullptr},      {"108:30–109:15", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bellReads(c.bell), c.stored != nullptr) << c.bell;
    if (c.stored) {
      EXPECT_EQ(normalBell(c.bell), c.stored) << c.bell;
    }
    SettingsValues shown = shownSettings(*p);
    SettingsValues form = shown;
    form.year = "2030";
    form.bells[2] = c.bell;
    std::string before = EncodeProject(*p);
    ApplyResult r = applySettings(*p, form, shown);
    if (c.stored) {
      EXPECT_TRUE(r.changed) << c.bell;
      EXPECT_EQ(r.refusal, "");
      EXPECT_EQ(p->Bells[2], c.stored);
      EXPECT_EQ(r.shown.bells[2], c.stored);  // the field shows what was stored
      continue;
    }
    EXPECT_FALSE(r.changed) << c.bell;
    EXPECT_EQ(r.refusal, std::string("Звонок 3-го урока «") + c.bell +
                             "» не понятен. Введите начало и конец урока, например 08:30–09:15.");
    EXPECT_EQ(r.badBell, 2);
    EXPECT_EQ(EncodeProject(*p), before) << c.bell;
  }
  // an empty bell is a period without a time, and a stored text nobody edited stays
  p->Bells[5] = "после обеда";
  p->Bells[6] = "8:00-8:45";
  SettingsValues shown = shownSettings(*p);
  SettingsValues form = shown;
  form.bells[1] = "  ";
  form.year = "2031";
  ApplyResult r = applySettings(*p, form, shown);
  EXPECT_EQ(r.refusal, "");
  EXPECT_EQ(p->Bells[1], "");
  EXPECT_EQ(p->Bells[5], "после обеда");
  EXPECT_EQ(p->Bells[6], "8:00-8:45");
  EXPECT_EQ(p->Year, "2031");
}

TEST_F(Apply, TheSchoolNameLosesControlCharacters) {
  p->School = "Лицей";
  SettingsValues shown = shownSettings(*p);
  SettingsValues form = shown;
  form.school = "\x01\x7F";
  EXPECT_TRUE(applySettings(*p, form, shown).changed);
  EXPECT_EQ(p->School, "Лицей");  // nothing left: an empty name keeps the old one
  form.school = "Гимназия\x02 №\t5\x1F";
  applySettings(*p, form, shownSettings(*p));
  EXPECT_EQ(p->School, "Гимназия № 5");
}

TEST_F(Apply, ValuesWithoutItemSurviveOtherEdits) {
  p->Days = 3;
  p->WinWeight = 9;
  p->CalcSec = 15;
  SettingsValues shown = shownSettings(*p);
  EXPECT_EQ(shown.days, 5);
  EXPECT_EQ(shown.win, 2);
  EXPECT_EQ(shown.sec, 20);
  EXPECT_FALSE(applySettings(*p, shown, shown).changed);  // leaving the fields writes nothing

  SettingsValues form = shown;
  form.school = "Гимназия";
  ApplyResult r = applySettings(*p, form, shown);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(p->Days, 3);
  EXPECT_EQ(p->WinWeight, 9);
  EXPECT_EQ(p->CalcSec, 20);  // the time shown is the time stored
  EXPECT_EQ(p->Lessons.size(), 3u);

  // a real edit writes the shown value
  form.days = 6;
  r = applySettings(*p, form, r.shown);
  EXPECT_EQ(p->Days, 6);
  EXPECT_TRUE(r.gridChanged);
}

TEST_F(Apply, FewerPeriodsTakeLessonsOutAndRepairMaxima) {
  SettingsValues shown = shownSettings(*p);
  SettingsValues form = shown;
  form.periods = 6;
  ApplyResult r = applySettings(*p, form, shown);
  EXPECT_TRUE(r.changed);
  EXPECT_TRUE(r.gridChanged);
  EXPECT_EQ(r.removed, 1);
  EXPECT_TRUE(r.error);
  EXPECT_EQ(r.status, "Уроков вне новой сетки снято: 1");
  EXPECT_EQ(p->Periods, 6);
  EXPECT_EQ(c7->MaxPerDay, 6);
  EXPECT_EQ(t7->MaxPerDay, 6);
  EXPECT_EQ(c5->MaxPerDay, 5);
  EXPECT_EQ(c5->Start, 5);
  EXPECT_EQ(r.shown.dayPer[0], 6);  // the day lists follow the new count

  // raising them: maxima equal to the old count follow, others stay
  form = r.shown;
  form.periods = 8;
  r = applySettings(*p, form, r.shown);
  EXPECT_EQ(r.status, "Сохранено");
  EXPECT_EQ(c7->MaxPerDay, 8);
  EXPECT_EQ(c5->MaxPerDay, 5);
}

TEST_F(Apply, DayListsAndTheShorterWeek) {
  SettingsValues shown = shownSettings(*p);
  SettingsValues form = shown;
  form.dayPer[1] = 5;  // Tuesday to 5 lessons takes out the lesson in its 6th period
  form.dayPer[2] = 7;  // the full day stores 0
  ApplyResult r = applySettings(*p, form, shown);
  EXPECT_EQ(p->DayPer[1], 5);
  EXPECT_EQ(p->DayPer[2], 0);
  EXPECT_FALSE(r.gridChanged);
  EXPECT_EQ(r.removed, 1);
  EXPECT_TRUE(r.error);
  EXPECT_EQ(r.status, "Уроков вне новой сетки снято: 1");

  // a day list of a day beyond the week is not compared
  form = r.shown;
  form.dayPer[5] = 2;
  EXPECT_FALSE(applySettings(*p, form, r.shown).changed);

  // a nothing-selected list stores its floor: 5 days, 4 periods, 5 seconds, weight 0
  form = r.shown;
  form.days = form.periods = form.sec = form.win = -1;
  r = applySettings(*p, form, r.shown);
  EXPECT_EQ(p->Days, 5);
  EXPECT_EQ(p->Periods, 4);
  EXPECT_EQ(p->CalcSec, 5);
  EXPECT_EQ(p->WinWeight, 0);
  EXPECT_EQ(p->DayPer[1], 0);  // the old entry is beyond the new day: a full day
}

TEST_F(Apply, AddAndRemoveTheLastPeriod) {
  SettingsValues shown = shownSettings(*p);
  SettingsValues form = shown;
  form.bells[6] = "13:10–13:55";
  form.bells[7] = "";
  ASSERT_TRUE(addLesson(*p, form, shown, 45, 10));
  EXPECT_EQ(form.bells[7], "14:05–14:50");
  ApplyResult r = applySettings(*p, form, shown);
  EXPECT_EQ(p->Periods, 8);
  EXPECT_EQ(p->Bells[7], "14:05–14:50");

  // a bell already typed stays
  form = r.shown;
  form.bells[8] = "15:00–15:45";
  shown = r.shown;
  addLesson(*p, form, shown, 45, 10);
  EXPECT_EQ(form.bells[8], "15:00–15:45");
  r = applySettings(*p, form, shown);
  EXPECT_EQ(p->Periods, 9);

  // removing: the count of lessons that reach the last period decides the question
  EXPECT_EQ(lessonsAtLast(*p), 0);
  p->Periods = 7;
  EXPECT_EQ(lessonsAtLast(*p), 1);
  EXPECT_EQ(removeQuestion(*p, 1), "Убрать 7-й урок?\n\nВ расписании на нём стоит уроков: 1 — они будут сняты.");
  p->Periods = 9;
  form = r.shown;
  shown = r.shown;
  ASSERT_TRUE(removeLesson(*p, form, shown));
  r = applySettings(*p, form, shown);
  EXPECT_EQ(p->Periods, 8);

  // a stored count below the list's range still goes up by one
  p->Periods = 3;
  shown = shownSettings(*p);
  EXPECT_EQ(shown.periods, 4);
  form = shown;
  ASSERT_TRUE(addLesson(*p, form, shown, 45, 10));
  applySettings(*p, form, shown);
  EXPECT_EQ(p->Periods, 4);
  EXPECT_FALSE(removeLesson(*p, form, shown));
  p->Periods = 14;
  EXPECT_FALSE(addLesson(*p, form, shown, 45, 10));
  EXPECT_EQ(addCaption(7), "Добавить 8-й урок");
  EXPECT_EQ(removeCaption(7), "Убрать 7-й урок");
}

TEST(SettingsGeom, CardsSlotsAndHotSpots) {
  SettingsGeom g;
  g.columns(0, 160, 1240, 600, 96);
  EXPECT_EQ(g.cy, 170);
  EXPECT_EQ(g.ch, 580);
  EXPECT_EQ(g.aw, 1200 * 34 / 100);
  EXPECT_EQ(g.bw, 396);
  EXPECT_EQ(g.tw, 1200 - 408 - 396);
  EXPECT_EQ(g.bx, 20 + 408);
  EXPECT_EQ(g.tx, 428 + 396 + 10);
  g.days(400, 96);
  EXPECT_EQ(g.dayW, (408 - 28 - 30) / 6);
  EXPECT_EQ(g.dayX[1], 24 + 58 + 6);
  g.bells(330, 7, 96);
  EXPECT_EQ(g.bellW, (396 - 38) / 2);
  // 8 slots in 4 rows
  int top = 330 + 46, pitch = std::min((170 + 580 - top - 40) / 4, 34);
  EXPECT_EQ(g.bellX[0], 428 + 14);
  EXPECT_EQ(g.bellX[4], 442 + 179 + 10);
  EXPECT_EQ(g.bellY[5], top + pitch);
  EXPECT_EQ(g.remY, top + 4 * pitch + 4);
  EXPECT_EQ(g.bellEdit(1, 16, 96), (Area{442 + 44, top + pitch + (28 - 18) / 2, 179 - 52, 18}));

  using H = SettingsGeom;
  EXPECT_EQ(g.hit(g.bellX[7], g.bellY[7], 80, 96).kind, H::hitAdd);
  EXPECT_EQ(g.hit(g.bellX[7] + g.bellW, g.bellY[7], 80, 96).kind, H::hitNone);
  EXPECT_EQ(g.hit(442, g.remY, 80, 96).kind, H::hitRemove);
  EXPECT_EQ(g.hit(442 + 20 + 80 + 3, g.remY + 23, 80, 96).kind, H::hitRemove);
  EXPECT_EQ(g.hit(442 + 20 + 80 + 4, g.remY, 80, 96).kind, H::hitNone);
  auto s = g.swatch(7, 96);
  EXPECT_EQ(s.cw, (g.tw - 28) / 6);
  EXPECT_EQ(s.y, 170 + 44 + 70);
  H::Hit h = g.hit(s.x - 4, s.y + 55, 80, 96);
  EXPECT_EQ(h.kind, H::hitSwatch);
  EXPECT_EQ(h.swatch, 7);

  g.bells(330, 14, 96);  // no add slot at 14
  EXPECT_NE(g.hit(g.bellX[13], g.bellY[13], 80, 96).kind, H::hitAdd);
  g.bells(330, 4, 96);  // no remove link at 4
  EXPECT_EQ(g.hit(442, g.remY, 80, 96).kind, H::hitNone);
}

}  // namespace

// ---- the shell's hook ----

#include "shell/app/fakes.h"

namespace {

// An application whose current page has a typed value not applied yet.
struct PendingApp : kel::test::TestApp {
  std::string pending;
  std::vector<int> flushed;
  void pageFlush(int page) override {
    flushed.push_back(page);
    if (!pending.empty()) {
      proj->School = pending;
      pending.clear();
      changed();
    }
  }
};

TEST(SettingsFlush, PendingEditsReachTheFileOnCtrlSAndClosing) {
  PendingApp app;
  app.initConfig();
  app.initProject();
  app.showFirstPage();
  app.switchPage(pageSettings);
  app.pending = "Лицей";
  EXPECT_TRUE(app.onLoopKey(kWmKeyDown, 'S', true));
  EXPECT_EQ(app.flushed, std::vector<int>{pageSettings});
  std::string file = app.workFile("Лицей.kmr");
  ASSERT_TRUE(app.mem.files.count(file));
  EXPECT_NE(app.mem.files[file].find("\"Лицей\""), std::string::npos);

  app.pending = "Гимназия";
  EXPECT_TRUE(app.onClose());
  EXPECT_EQ(app.flushed.size(), 2u);
  EXPECT_NE(app.mem.files[file].find("\"Гимназия\""), std::string::npos);
}

// A card too short for its bells (14 periods at 150 % in a low window): the rows keep a slot and
// a gap apart and run below the card, which then scrolls; scrolled, the rows keep their pitch.
TEST(SettingsGeom, BellRowsNeverOverlapAndScrollAsOne) {
  SettingsGeom g;
  g.columns(0, 240, 1280, 460, 144);
  g.bells(g.cy + 400, 14, 144);
  int pitch = g.bellY[1] - g.bellY[0];
  EXPECT_EQ(pitch, scaled(30, 144));
  Area body = g.body(g.bx, g.bw, 144);
  EXPECT_EQ(body, (Area{g.bx, g.cy + 60, g.bw, g.ch - 66}));
  EXPECT_GT(g.bellsEnd(144), body.y + body.h);
  int end = g.bellsEnd(144);
  g.bells(g.cy + 400 - 100, 14, 144, 100);
  EXPECT_EQ(g.bellY[1] - g.bellY[0], pitch);
  EXPECT_EQ(g.bellsEnd(144), end - 100);
  // a field too narrow for a whole bell: the slots stand in one column, as wide as the card
  g.bells(g.cy + 400, 7, 144, 0, g.bellW - scaled(52, 144) + 1);
  EXPECT_EQ(g.bellW, g.bw - scaled(28, 144));
  for (int i = 0; i < kBellCount; i++) EXPECT_EQ(g.bellX[size_t(i)], g.bx + scaled(14, 144)) << i;
  EXPECT_EQ(g.bellY[7] - g.bellY[6], pitch);
  g.bells(g.cy + 400, 7, 144, 0, 1);  // a field wide enough: two columns
  EXPECT_EQ(g.bellW, (g.bw - scaled(38, 144)) / 2);
  // the day lists and their hint end below the school card's lists
  g.days(g.cy + 300, 144);
  EXPECT_EQ(g.schoolEnd(144), g.cy + 300 + scaled(122, 144));
}

}  // namespace

namespace {

// A theme picked while the settings file is read-only: the theme shows for this run, and the
// error stays instead of the theme's name, which would say it was stored.
TEST(SettingsTheme, AFailedWriteKeepsItsErrorOverTheThemesName) {
  kel::test::TestApp app;
  app.initConfig();
  app.initProject();
  app.showFirstPage();
  app.switchPage(pageSettings);
  pickTheme(app, 3);
  EXPECT_EQ(app.status, std::string("Тема «") + themeNames[3] + "»");
  app.mem.readOnlyFiles = {app.cfgFile.path};
  pickTheme(app, 5);
  EXPECT_EQ(app.appliedTheme, 5);
  EXPECT_EQ(app.status, "Не удалось сохранить настройки: " + app.cfgFile.path + ": файл только для чтения");
  EXPECT_TRUE(app.statusE);
}

// A folder standing where the settings file goes: a theme picked says it was not stored.
TEST(SettingsTheme, AFolderInPlaceOfTheSettingsFileIsReported) {
  kel::test::TestApp app;
  app.mem.dirs.insert(kel::joinPath(app.appData, "config.json"));
  app.initConfig();
  app.initProject();
  app.showFirstPage();
  app.switchPage(pageSettings);
  pickTheme(app, 3);
  EXPECT_EQ(app.appliedTheme, 3);
  EXPECT_TRUE(startsWith(app.status, "Не удалось сохранить настройки: ")) << app.status;
  EXPECT_TRUE(app.statusE);
  EXPECT_FALSE(app.mem.files.count(app.cfgFile.path));
}

}  // namespace
