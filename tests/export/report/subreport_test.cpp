/*
 * Checks BuildSubReport. It keeps the substitutions whose parsed date lies in the inclusive range,
 * counts them (Total) and those with covering teacher 0 (Cancel), and builds one row per teacher
 * with covered, absent and not-held counts and day-month dates. Rows are sorted by lower-cased
 * full name, keeping creation order on ties. All lists the kept records by date and then period,
 * keeping project order on ties, and the project's list is never changed.
 */
#include <gtest/gtest.h>

#include "export/report.h"
#include "fixture.h"

using namespace kel;
using kel::test::School;

namespace {

const Date mar1{2026, 3, 1}, mar31{2026, 3, 31};

struct Staff : School {
  int32_t ivanov = teacher("Иванов Иван Иванович");
  int32_t petrova = teacher("Петрова Анна Сергеевна");
  // The lower-case surname checks that sorting ignores case.
  int32_t sidorov = teacher("сидоров Пётр");
  int32_t c5a = cls("5А");
  int32_t math = subject("Математика");
  int32_t rus = subject("Русский язык");
  int32_t lMath = load(c5a, math, ivanov, 5);
  int32_t lRus = load(c5a, rus, petrova, 4);
};

// A linear search that returns nullptr when the teacher has no row.
const SubRow* rowFor(const SubReport& r, int32_t id) {
  for (const auto& row : r.Rows)
    if (row.Teacher == id) return &row;
  return nullptr;
}

}  // namespace

TEST(SubReport, SumsGivenMissedAndNotHeld) {
  Staff s;
  // Arguments are date, day, period, load, absent teacher and covering teacher.
  s.sub("03.03.2026", 1, 0, s.lMath, s.ivanov, s.petrova);
  s.sub("03.03.2026", 1, 1, s.lMath, s.ivanov, s.sidorov);
  // Covering teacher 0 means the lesson was not held.
  s.sub("04.03.2026", 2, 2, s.lMath, s.ivanov, 0);
  s.sub("10.03.2026", 1, 3, s.lRus, s.petrova, s.sidorov);
  s.sub("11.03.2026", 2, 0, s.lRus, s.petrova, 0);

  SubReport r = BuildSubReport(*s.p, mar1, mar31);
  EXPECT_EQ(r.From, mar1);
  EXPECT_EQ(r.To, mar31);
  // Total counts every record in range, including the two not held.
  EXPECT_EQ(r.Total, 5);
  EXPECT_EQ(r.Cancel, 2);
  EXPECT_EQ(r.All.size(), 5u);

  // ordered by lower-cased full name: Иванов, Петрова, сидоров
  ASSERT_EQ(r.Rows.size(), 3u);
  EXPECT_EQ(r.Rows[0].Teacher, s.ivanov);
  EXPECT_EQ(r.Rows[1].Teacher, s.petrova);
  EXPECT_EQ(r.Rows[2].Teacher, s.sidorov);

  const SubRow& iv = r.Rows[0];
  EXPECT_EQ(iv.Gave, 0);
  // Got counts every absence, covered or not: two covered plus one not held gives 3, with
  // Cancelled 1.
  EXPECT_EQ(iv.Got, 3);
  EXPECT_EQ(iv.Cancelled, 1);
  EXPECT_EQ(iv.Dates, (std::vector<std::string>{"03.03", "04.03"}));

  const SubRow& pe = r.Rows[1];
  EXPECT_EQ(pe.Gave, 1);
  // Petrova covered once on 03.03, and was absent on 10.03 and 11.03, once with the lesson not
  // held.
  EXPECT_EQ(pe.Got, 2);
  EXPECT_EQ(pe.Cancelled, 1);
  EXPECT_EQ(pe.Dates, (std::vector<std::string>{"03.03", "10.03", "11.03"}));

  const SubRow& si = r.Rows[2];
  EXPECT_EQ(si.Gave, 2);
  EXPECT_EQ(si.Got, 0);
  EXPECT_EQ(si.Dates, (std::vector<std::string>{"03.03", "10.03"}));
}

TEST(SubReport, OneLessonNotHeld) {
  Staff s;
  s.sub("05.03.2026", 3, 1, s.lMath, s.ivanov, 0);
  SubReport r = BuildSubReport(*s.p, mar1, mar31);
  EXPECT_EQ(r.Total, 1);
  EXPECT_EQ(r.Cancel, 1);
  ASSERT_EQ(r.Rows.size(), 1u);  // teacher 0 never gets a row
  EXPECT_EQ(r.Rows[0].Teacher, s.ivanov);
  EXPECT_EQ(r.Rows[0].Got, 1);
  EXPECT_EQ(r.Rows[0].Cancelled, 1);
  EXPECT_EQ(r.Rows[0].Gave, 0);
}

TEST(SubReport, DatesInOrderOfFirstAppearance) {
  Staff s;
  s.sub("05.03.2026", 3, 0, s.lMath, s.ivanov, s.sidorov);   // Иванов absent on 05.03
  s.sub("03.03.2026", 1, 0, s.lRus, s.petrova, s.ivanov);    // then covering on 03.03
  s.sub("05.03.2026", 3, 1, s.lMath, s.ivanov, s.sidorov);
  SubReport r = BuildSubReport(*s.p, mar1, mar31);
  const SubRow* iv = rowFor(r, s.ivanov);
  ASSERT_NE(iv, nullptr);
  // Dates follow first appearance in the project list, not the calendar.
  EXPECT_EQ(iv->Dates, (std::vector<std::string>{"05.03", "03.03"}));
  EXPECT_EQ(rowFor(r, s.sidorov)->Dates, (std::vector<std::string>{"05.03"}));
}

TEST(SubReport, AllSortedByDateThenPeriodKeepingSubsOrder) {
  Staff s;
  auto a = s.sub("10.03.2026", 1, 4, s.lMath, s.ivanov, 0);
  auto b = s.sub("02.03.2026", 0, 5, s.lMath, s.ivanov, 0);
  auto c = s.sub("10.03.2026", 1, 0, s.lRus, s.petrova, 0);
  auto d = s.sub("02.03.2026", 0, 5, s.lRus, s.petrova, 0);  // same date and period as b
  auto e = s.sub("28.02.2026", 5, 0, s.lRus, s.petrova, 0);  // before the range
  SubReport r = BuildSubReport(*s.p, mar1, mar31);
  // b and d share a date and period and keep their list order; on 10.03, c at period 0 comes
  // before a at period 4.
  EXPECT_EQ(r.All, (std::vector<SubstP>{b, d, c, a}));
  // dates compare as days, not as texts: 02.03 comes before 10.03 and 28.02 is out
  (void)e;
  // the project's list is read, never reordered
  EXPECT_EQ(s.p->Subs.vec(), (std::vector<SubstP>{a, b, c, d, e}));
}

TEST(SubReport, RangeIsInclusive) {
  Staff s;
  s.sub("28.02.2026", 5, 0, s.lMath, s.ivanov, s.petrova);
  s.sub("01.03.2026", 5, 0, s.lMath, s.ivanov, s.petrova);
  s.sub("31.03.2026", 1, 0, s.lMath, s.ivanov, s.petrova);
  // Both ends of the range are included.
  s.sub("01.04.2026", 2, 0, s.lMath, s.ivanov, s.petrova);
  SubReport r = BuildSubReport(*s.p, mar1, mar31);
  ASSERT_EQ(r.All.size(), 2u);
  EXPECT_EQ(r.All[0]->Date, "01.03.2026");
  EXPECT_EQ(r.All[1]->Date, "31.03.2026");
}

TEST(SubReport, SkipsUnusableRecordsWithoutTouchingThem) {
  Staff s;
  int32_t gone = s.teacher("Удалённая Нагрузка");
  int32_t lGone = s.load(s.c5a, s.math, gone, 2);
  s.sub("03.03.2026", 1, 0, lGone, gone, s.sidorov);
  // The substitution keeps pointing at a load that no longer exists, so it is skipped.
  s.p->DeleteLoad(lGone);
  s.sub("5.3.2026", 3, 0, s.lMath, s.ivanov, s.petrova);    // not a date text
  s.sub("31.04.2026", 3, 0, s.lMath, s.ivanov, s.petrova);  // no such day
  // Days 0 to 5 are accepted and day 6 is rejected.
  s.sub("04.03.2026", 6, 0, s.lMath, s.ivanov, s.petrova);  // day outside the week
  s.sub("04.03.2026", -1, 0, s.lMath, s.ivanov, s.petrova);
  s.sub("04.03.2026", 2, 14, s.lMath, s.ivanov, s.petrova);  // period outside the grid
  s.sub("04.03.2026", 2, -1, s.lMath, s.ivanov, s.petrova);
  s.sub("04.03.2026", 2, INT32_MAX, s.lMath, s.ivanov, s.petrova);
  // A null entry must be skipped, not dereferenced.
  s.p->Subs.push_back(nullptr);
  // Period 13 is accepted while 14 is rejected, and the padded date still parses.
  s.sub(" 06.03.2026\t", 4, 13, s.lRus, s.petrova, s.ivanov);  // the only good one
  size_t stored = s.p->Subs.size();

  SubReport r = BuildSubReport(*s.p, mar1, mar31);
  // The skipped records, the null entry among them, stay in the project.
  EXPECT_EQ(s.p->Subs.size(), stored);
  EXPECT_EQ(r.Total, 1);
  EXPECT_EQ(r.Cancel, 0);
  ASSERT_EQ(r.Rows.size(), 2u);
  EXPECT_EQ(rowFor(r, s.sidorov), nullptr);
  EXPECT_EQ(rowFor(r, gone), nullptr);
  // the day and month come from the parsed date, not from the raw text
  EXPECT_EQ(rowFor(r, s.petrova)->Dates, (std::vector<std::string>{"06.03"}));
  EXPECT_EQ(rowFor(r, s.ivanov)->Dates, (std::vector<std::string>{"06.03"}));
}

TEST(SubReport, MissingTeachersSortByDashAndEqualNamesKeepOrder) {
  Staff s;
  int32_t twinA = s.teacher("Петрова Анна Сергеевна");
  int32_t latin = s.teacher("Adams John");
  // An absent ID that matches no teacher still gets a row, shown as "—".
  s.sub("02.03.2026", 0, 0, s.lRus, 9999, twinA);     // absent teacher no longer exists
  s.sub("02.03.2026", 0, 1, s.lRus, s.petrova, latin);
  SubReport r = BuildSubReport(*s.p, mar1, mar31);
  ASSERT_EQ(r.Rows.size(), 4u);
  // Latin lower-case letters sort before Cyrillic.
  EXPECT_EQ(r.Rows[0].Teacher, latin);      // "adams john"
  EXPECT_EQ(r.Rows[1].Teacher, twinA);      // two equal names: made first, listed first
  EXPECT_EQ(r.Rows[2].Teacher, s.petrova);
  EXPECT_EQ(r.Rows[3].Teacher, 9999);       // "—" sorts after Cyrillic letters
}

TEST(SubReport, EmptyRange) {
  Staff s;
  SubReport r = BuildSubReport(*s.p, mar1, mar31);
  EXPECT_EQ(r.Total, 0);
  EXPECT_EQ(r.Cancel, 0);
  EXPECT_TRUE(r.Rows.empty());
  EXPECT_TRUE(r.All.empty());
  s.sub("15.04.2026", 2, 0, s.lMath, s.ivanov, s.petrova);
  // A record in April falls outside the March range.
  EXPECT_EQ(BuildSubReport(*s.p, mar1, mar31).Total, 0);
}
