#include <gtest/gtest.h>

#include "pages/subst/core.h"
#include "solver/fixture.h"

using namespace kel;
using kel::test::School;

namespace {

constexpr const char* kMonday = "02.03.2026";  // March 2026 begins on a Sunday

// Records what the page's window would be asked to do.
struct Page : SubstCore {
  std::vector<std::string> boxes, statuses;
  std::vector<bool> statusErr;
  int stores = 0;
  void scheduleChanged() override { stores++; }
  void status(const std::string& t, bool e) override {
    statuses.push_back(t);
    statusErr.push_back(e);
  }
  void info(const std::string& t) override { boxes.push_back(t); }
};

// Class A's maths teacher X is absent on Monday at period 3 (0-based). Around him:
// T1 maths in B on Monday 2, 5, 6 (right before: 100 + 15 - 6 = 109);
// T2 maths in C on Monday 0, 6 (100 - 4 = 96); T3 Russian in A, lessons only on Tuesday
// (40 - 30 = 10); T4 art in B, lessons only on Tuesday (10 - 30 = -20).
struct Fixture {
  School s;
  ClassP A = s.cls("5А"), B = s.cls("5Б"), C = s.cls("5В");
  SubjectP math = s.subject("Математика", 5, 6), rus = s.subject("Русский язык", 5, 6),
           art = s.subject("ИЗО", 5, 6);
  TeacherP X = s.teacher("Иванов Иван Иванович"), T1 = s.teacher("Петров Пётр Петрович"),
           T2 = s.teacher("Сидорова Анна Павловна"), T3 = s.teacher("Орлова Мария Ивановна"),
           T4 = s.teacher("Козлов Олег Романович");
  LoadP lx, l1, l2, l3, l4;
  Page page;

  Fixture() {
    lx = s.load(A, math, X, 1);
    s.lesson(lx, 0, 3);
    l1 = s.load(B, math, T1, 3);
    s.lesson(l1, 0, 2);
    s.lesson(l1, 0, 5);
    s.lesson(l1, 0, 6);
    l2 = s.load(C, math, T2, 2);
    s.lesson(l2, 0, 0);
    s.lesson(l2, 0, 6);
    l3 = s.load(A, rus, T3, 1);
    s.lesson(l3, 1, 0);
    l4 = s.load(B, art, T4, 1);
    s.lesson(l4, 1, 1);
  }
  Page& open(const std::string& date = kMonday) {
    page.proj = s.p;
    page.tt = TimetableView(s.solver());
    page.setDate(date);
    return page;
  }
  void tickAndRecompute(const TeacherP& t, bool on = true) {
    ASSERT_TRUE(page.tick(t->ID, on));
    page.reportTick();
  }
};

TEST(SubstRanking, ScoresAndReasonsOfThePartsCases) {
  Fixture f;
  Page& p = f.open();
  ASSERT_EQ(p.day, 0);
  Subst r{kMonday, 0, 3, f.lx->ID, f.X->ID, 0};
  auto c = p.candidates(r, {f.X->ID});
  ASSERT_EQ(c.size(), 4u);
  struct Want {
    int32_t id;
    int score;
    const char* why;
    int count;
  } want[] = {
      {f.T1->ID, 109, "ведёт этот же предмет, без окна", 3},
      {f.T2->ID, 96, "ведёт этот же предмет", 2},
      {f.T3->ID, 10, "работает в этом классе, у него выходной", 0},
      {f.T4->ID, -20, "свободен на этом уроке, у него выходной", 0},
  };
  for (size_t i = 0; i < 4; i++) {
    EXPECT_EQ(c[i].id, want[i].id) << i;
    EXPECT_EQ(c[i].score, want[i].score) << i;
    EXPECT_EQ(c[i].why, want[i].why) << i;
    EXPECT_EQ(c[i].count, want[i].count) << i;
  }
  // A teacher busy in that period, or absent, is no candidate; nor is anyone for a lost load.
  Subst atTwo{kMonday, 0, 2, f.lx->ID, f.X->ID, 0};
  for (const candidate& k : p.candidates(atTwo, {f.X->ID})) EXPECT_NE(k.id, f.T1->ID);
  EXPECT_EQ(p.candidates(r, {f.X->ID, f.T1->ID}).size(), 3u);
  Subst lost{kMonday, 0, 3, 999, f.X->ID, 0};
  EXPECT_TRUE(p.candidates(lost, {f.X->ID}).empty());
}

TEST(SubstRanking, AdjacencyCountsOnceBeforeOrAfterAndTiesKeepTeacherOrder) {
  Fixture f;
  // T2 gets a lesson right after period 3 as well as one right before: still one bonus.
  f.s.lesson(f.l2, 0, 4);
  f.s.lesson(f.l2, 0, 2);
  f.l2->Hours = 4;
  f.l1->Hours = 3;
  // T1 no longer adjacent: move his period-2 lesson to period 1.
  f.s.p->Lessons[1]->Per = 1;
  Page& p = f.open();
  Subst r{kMonday, 0, 3, f.lx->ID, f.X->ID, 0};
  auto c = p.candidates(r, {f.X->ID});
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(c[0].id, f.T2->ID);
  EXPECT_EQ(c[0].score, 100 + 15 - 8);
  EXPECT_EQ(c[0].why, "ведёт этот же предмет, без окна");
  EXPECT_EQ(c[1].id, f.T1->ID);
  EXPECT_EQ(c[1].score, 100 - 6);

  // Two teachers with nothing that day and no link: equal scores, project order.
  School s;
  auto A = s.cls("1А");
  auto m = s.subject("Чтение", 5, 6);
  auto x = s.teacher("Отсутствующий");
  auto z = s.teacher("Яковлев"), a = s.teacher("Абрамов");
  auto lx = s.load(A, m, x, 1);
  s.lesson(lx, 0, 0);
  Page q;
  q.proj = s.p;
  q.tt = TimetableView(s.solver());
  q.setDate(kMonday);
  auto t = q.candidates(Subst{kMonday, 0, 0, lx->ID, x->ID, 0}, {x->ID});
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].id, z->ID);
  EXPECT_EQ(t[1].id, a->ID);
  EXPECT_EQ(t[0].score, -20);
}

TEST(SubstRecompute, TickingBuildsRecordsWithTheBestFreeSubstituteAndStores) {
  Fixture f;
  Page& p = f.open();
  f.tickAndRecompute(f.X);
  ASSERT_EQ(p.entries.size(), 1u);
  const Subst& r = *p.entries[0];
  EXPECT_EQ(r.Date, kMonday);
  EXPECT_EQ(r.Day, 0);
  EXPECT_EQ(r.Per, 3);
  EXPECT_EQ(r.Load, f.lx->ID);
  EXPECT_EQ(r.Absent, f.X->ID);
  EXPECT_EQ(r.Teacher, f.T1->ID);
  ASSERT_EQ(f.s.p->Subs.size(), 1u);
  EXPECT_EQ(f.s.p->Subs[0], p.entries[0]);  // the page and the project share the record
  EXPECT_EQ(p.stores, 1);
  EXPECT_EQ(p.statuses.back(), "Уроков к замене: 1, без замены: 0");
  EXPECT_FALSE(p.statusErr.back());

  // Unticking the only absent teacher removes every record of the date.
  f.tickAndRecompute(f.X, false);
  EXPECT_TRUE(p.entries.empty());
  EXPECT_TRUE(f.s.p->Subs.empty());
}

TEST(SubstRecompute, DoubleLessonGivesTwoRecordsCoveredOneAfterTheOther) {
  School s;
  auto A = s.cls("7А");
  auto m = s.subject("Физика", 5, 6);
  auto x = s.teacher("Отсутствующий"), y = s.teacher("Физик");
  auto lx = s.load(A, m, x, 2, 1);
  s.lesson(lx, 0, 2, 2);
  auto ly = s.load(s.cls("7Б"), m, y, 1);
  s.lesson(ly, 0, 0);
  Page p;
  p.proj = s.p;
  p.tt = TimetableView(s.solver());
  p.setDate(kMonday);
  ASSERT_TRUE(p.tick(x->ID, true));
  p.reportTick();
  ASSERT_EQ(p.entries.size(), 2u);
  EXPECT_EQ(p.entries[0]->Per, 2);
  EXPECT_EQ(p.entries[1]->Per, 3);
  EXPECT_EQ(p.entries[0]->Teacher, y->ID);
  EXPECT_EQ(p.entries[1]->Teacher, y->ID);
}

TEST(SubstRecompute, TwoAbsentInOnePeriodNeverShareTheAutomaticChoice) {
  Fixture f;
  // Y teaches maths in B at period 3 too; T1 is the best for both.
  auto Y = f.s.teacher("Яшин Юрий");
  auto ly = f.s.load(f.C, f.math, Y, 1);
  f.s.lesson(ly, 0, 3);
  Page& p = f.open();
  ASSERT_TRUE(p.tick(f.X->ID, true));
  ASSERT_TRUE(p.tick(Y->ID, true));
  p.reportTick();
  ASSERT_EQ(p.entries.size(), 2u);
  EXPECT_EQ(p.entries[0]->Load, f.lx->ID);  // same period: the order of the blocks
  EXPECT_EQ(p.entries[0]->Teacher, f.T1->ID);
  EXPECT_EQ(p.entries[1]->Teacher, f.T2->ID);
  // The candidate list of one record leaves out the other's substitute, not its own.
  auto c0 = p.candidateList(0);
  ASSERT_FALSE(c0.empty());
  EXPECT_EQ(c0[0].id, f.T1->ID);
  for (const candidate& c : c0) EXPECT_NE(c.id, f.T2->ID);
  auto c1 = p.candidateList(1);
  for (const candidate& c : c1) EXPECT_NE(c.id, f.T1->ID);

  // A candidate with a score of 0 or less is never chosen: with T1, T2 absent too, T3 (10)
  // takes the first and T4 (-20) is not used for the second.
  ASSERT_TRUE(p.tick(f.T1->ID, true));
  ASSERT_TRUE(p.tick(f.T2->ID, true));
  p.reportTick();
  int covered = 0, notHeld = 0;
  for (const SubstP& e : p.entries) {
    if (e->Per != 3) continue;
    EXPECT_NE(e->Teacher, f.T4->ID);
    (e->Teacher == f.T3->ID ? covered : notHeld)++;
  }
  EXPECT_EQ(covered, 1);
  EXPECT_EQ(notHeld, 1);
  EXPECT_TRUE(p.statusErr.back());
}

TEST(SubstRecompute, KeepRuleKeepsChoicesUnlessTheSubstituteIsAbsent) {
  Fixture f;
  auto Y = f.s.teacher("Яшин Юрий");
  auto ly = f.s.load(f.C, f.rus, Y, 1);
  f.s.lesson(ly, 0, 4);
  Page& p = f.open();
  f.tickAndRecompute(f.X);
  ASSERT_EQ(p.entries.size(), 1u);
  p.sel = 0;
  p.assign(0);  // not held
  EXPECT_EQ(p.entries[0]->Teacher, 0);
  f.tickAndRecompute(Y);
  ASSERT_EQ(p.entries.size(), 2u);
  EXPECT_EQ(p.entries[0]->Per, 3);
  EXPECT_EQ(p.entries[0]->Teacher, 0) << "a lesson marked not held stays so";
  EXPECT_EQ(p.entries[1]->Per, 4);

  // The choice survives another tick; once its teacher is absent himself it is made anew.
  int32_t sub4 = p.entries[1]->Teacher;
  ASSERT_NE(sub4, 0);
  p.sel = 0;
  p.assign(f.T2->ID);
  f.tickAndRecompute(f.T4);
  EXPECT_EQ(p.entries[0]->Teacher, f.T2->ID);
  f.tickAndRecompute(f.T2);
  EXPECT_EQ(p.entries[0]->Teacher, f.T1->ID);
}

TEST(SubstStore, OtherDatesKeepTheirOrderAndTheDateGoesLast) {
  Fixture f;
  auto& subs = f.s.p->Subs;
  kel::test::addSubst(*f.s.p, "01.03.2026", 6, 0, f.l1->ID, f.T1->ID, 0);
  kel::test::addSubst(*f.s.p, kMonday, 0, 3, f.lx->ID, f.X->ID, f.T3->ID);
  kel::test::addSubst(*f.s.p, "03.03.2026", 1, 0, f.l3->ID, f.T3->ID, 0);
  Page& p = f.open();
  ASSERT_EQ(p.entries.size(), 1u);
  EXPECT_TRUE(p.teachers[0].ticked);  // X is ticked from the stored record
  EXPECT_EQ(p.teachers[0].lessons, "1");
  p.sel = 0;
  p.assign(f.T2->ID);
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_EQ(subs[0]->Date, "01.03.2026");
  EXPECT_EQ(subs[1]->Date, "03.03.2026");
  EXPECT_EQ(subs[2]->Date, kMonday);
  EXPECT_EQ(subs[2]->Teacher, f.T2->ID);
  EXPECT_EQ(p.statuses.back(), "Замена назначена: Сидорова А.П.");
  EXPECT_EQ(p.boxes.back(),
            "Замена назначена.\n\n4-й урок (11:35–12:20), класс 5А, Математика\nВместо: Иванов Иван Иванович\n"
            "Заменяет: Сидорова Анна Павловна\n\nСохранено на 02.03.2026. Для печати листа замен нажмите «Печать».");
  p.assign(0);
  EXPECT_EQ(p.statuses.back(), "Отмечено: урок не проводится");
  EXPECT_EQ(p.boxes.back(),
            "Готово: урок не проводится.\n\n4-й урок (11:35–12:20), класс 5А, Математика\nОтсутствует: Иванов Иван "
            "Иванович\n\nЗамена сохранена в расписании на 02.03.2026.");
  p.sel = -1;
  p.assign(f.T2->ID);
  EXPECT_EQ(p.boxes.back(), kSelectLessonFirst);
}

TEST(SubstDate, SetDateAndShiftDayOverWeekendsAndSixDayWeeks) {
  Fixture f;
  Page& p = f.open(" 06.03.2026 ");  // a Friday
  EXPECT_EQ(p.dateStr, "06.03.2026");
  EXPECT_EQ(p.day, 4);
  EXPECT_EQ(p.calMon, (Date{2026, 3, 1}));
  p.setDate("31.02.2026");
  EXPECT_EQ(p.day, -1);
  EXPECT_EQ(p.dateStr, "06.03.2026");
  EXPECT_EQ(p.teachers[1].lessons, "—");
  p.setDate("07.03.2026");  // Saturday, five-day week
  EXPECT_EQ(p.day, -2);
  p.shiftDay(+1);
  EXPECT_EQ(p.dateStr, "09.03.2026");
  p.shiftDay(-1);
  EXPECT_EQ(p.dateStr, "06.03.2026");
  f.s.p->Days = 6;
  p.setDate("08.03.2026");
  EXPECT_EQ(p.day, -2) << "a Sunday is never a school day";
  p.shiftDay(-1);
  EXPECT_EQ(p.dateStr, "07.03.2026");
  EXPECT_EQ(p.day, 5);
  p.shiftDay(+1);
  EXPECT_EQ(p.dateStr, "09.03.2026");
  // Over a year's end, and from a text that is no date (today's next school day).
  p.setDate("31.12.2026");
  p.shiftDay(+1);
  EXPECT_EQ(p.dateStr, "01.01.2027");
  // Ticking on a day that is no school day changes nothing.
  p.setDate("08.03.2026");
  p.tick(f.X->ID, true);
  p.reportTick();
  EXPECT_EQ(p.statuses.back(), kNeedSchoolDay);
  EXPECT_TRUE(p.statusErr.back());
  EXPECT_TRUE(f.s.p->Subs.empty());
}

TEST(SubstDate, StoredNumbersOutsideTheGridIndexNothing) {
  Fixture f;
  kel::test::addSubst(*f.s.p, kMonday, 0, INT32_MAX, f.lx->ID, f.X->ID, 0);
  kel::test::addSubst(*f.s.p, kMonday, -5, -1, f.lx->ID, f.X->ID, -3);
  Page& p = f.open();
  EXPECT_EQ(p.entries.size(), 2u);
  EXPECT_FALSE(p.teachers[0].ticked);  // no live record
  EXPECT_TRUE(p.candidates(*p.entries[0], {}).empty());
  EXPECT_TRUE(p.candidates(*p.entries[1], {}).empty());
  p.sel = 0;  // no row: the page never selects it
  f.tickAndRecompute(f.X);
  ASSERT_EQ(p.entries.size(), 1u);
  EXPECT_EQ(p.entries[0]->Per, 3);
}

TEST(SubstExtend, SeveralDaysCountsAndTheirTotals) {
  Fixture f;
  Page& p = f.open("04.03.2026");  // Wednesday
  EXPECT_EQ(p.extendDays(1), 1);
  EXPECT_EQ(p.extendDays(2), 2);
  EXPECT_EQ(p.extendDays(3), 10);
  EXPECT_EQ(p.extendDays(0), 0);
  p.tick(f.X->ID, true);
  p.extendAbsence(3);  // two weeks: X teaches on Mondays only
  EXPECT_EQ(p.dateStr, "04.03.2026");
  EXPECT_EQ(p.boxes.back(),
            "Отсутствие отмечено по 18.03.2026 (учебных дней: 10).\n\nУроков к замене: 2, без замены: 0.\n"
            "Дни отмечены точкой в календаре слева — щёлкните день, чтобы проверить замены.");
  EXPECT_EQ(substCount(*f.s.p, "09.03.2026").total, 1);
  EXPECT_EQ(substCount(*f.s.p, "16.03.2026").total, 1);
  p.setDate("06.03.2026");
  p.extendAbsence(2);
  EXPECT_EQ(p.statuses.back(), kLastSchoolDay);
  EXPECT_TRUE(p.statusErr.back());
}

}  // namespace
