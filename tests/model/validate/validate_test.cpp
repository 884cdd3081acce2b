/*
 * Tests Validate and the counters it relies on, using small schools built with School. Each test
 * builds a project, runs Validate and compares its issues as "level text" lines: 2 for an error, 1
 * for a warning, and 0 for the single line that says nothing was found. Other tests call
 * ClassAvailable, TeacherAvailable, RoomCapacity, RoomHours, LoadState and LoadText directly,
 * checking worked numbers that include values at the int32 limits.
 */
#include <gtest/gtest.h>

#include <climits>

#include "model/validate.h"
#include "model/validate/builder.h"

using namespace kel;
using kel::test::School;

namespace {

// "LEVEL text" lines of the issues whose text starts with prefix.
std::vector<std::string> lines(const std::vector<Issue>& issues, const std::string& prefix = "") {
  // Keeps Validate's order; the empty default prefix matches every issue, and a prefix such as
  // "Класс " limits the check to one kind of issue.
  std::vector<std::string> out;
  for (auto& i : issues)
    if (i.Text.starts_with(prefix)) out.push_back(std::to_string(i.Level) + " " + i.Text);
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(Validate, EmptyProjectGivesFourErrors) {
  auto p = NewProject();
  p->Normalize();
  EXPECT_EQ(lines(Validate(*p)), (Lines{"2 Не заданы классы", "2 Не заданы предметы", "2 Не заданы учителя",
                                        "2 Не заполнена нагрузка (тарификация)"}));
}

// Two loads of 9 hours make 18, which equals the teacher's rate of 18, and each load fits within 5
// days × 2 per day, so nothing is reported.
TEST(Validate, CleanProjectGivesTheSingleLevelZeroLine) {
  School s;
  auto& c = s.cls("5А");
  auto& sub = s.subject("Математика", 2);
  auto& t = s.teacher("Иванов Иван Иванович");
  s.load(c.ID, sub.ID, t.ID, 9);
  s.load(c.ID, sub.ID, t.ID, 9);
  EXPECT_EQ(lines(Validate(*s.p)), (Lines{"0 Ошибок в исходных данных не найдено — можно составлять расписание"}));
}

// Errors come before warnings, and each group keeps the order in which it was found. Иванов has 0
// + 11 = 11 hours against a rate of 18, so he is 7 under. The load with teacher 0 counts for no
// teacher.
TEST(Validate, ErrorsFirstThenWarningsEachInTheOrderFound) {
  School s;
  auto& c = s.cls("5А");
  auto& sub = s.subject("Математика", 2);
  auto& t = s.teacher("Иванов Иван Иванович");
  s.load(c.ID, sub.ID, t.ID, 0);     // warning: 0 hours
  s.load(c.ID, 999, 0, 0);           // error (no teacher) and warning (0 hours)
  s.load(c.ID, sub.ID, t.ID, 11);    // error: 11 > 5 × 2
  s.teacher("Петров Пётр");          // warning: no load
  auto issues = Validate(*s.p);
  EXPECT_EQ(lines(issues), (Lines{
                               "2 Нагрузка «5А · —»: не назначен учитель",
                               "2 «5А · Математика»: 11 ч. не помещаются при лимите 2 ур./день по предмету",
                               "1 Нагрузка «5А · Математика»: 0 часов",
                               "1 Нагрузка «5А · —»: 0 часов",
                               "1 Учитель Иванов Иван Иванович: недогруз 7 ч. (11 при ставке 18)",
                               "1 Учитель Петров Пётр: нет нагрузки — назначьте предметы в разделе «Нагрузка»",
                           }));
}

// Only lines starting with « are compared. The weekly limit is days × maxPerDay. Doubles raise a
// limit of 1 to 2 per day but leave a limit of 2 alone. For example, {1, 1, 11} allows 5 × 2 = 10,
// which is less than 11, so it is an error.
TEST(Validate, WeeklySubjectLimit) {
  struct Case {
    int32_t maxPerDay, doubles, hours;
    bool error;
  };
  const Case cases[] = {
      {1, 0, 6, true},   // 5 × 1
      {1, 1, 6, false},  // doubles: 5 × 2
      {1, 1, 11, true},
      {2, 0, 6, false},  // 5 × 2
      {2, 1, 10, false},
      {2, 1, 11, true},  // doubles do not raise a limit of 2
      {1, 0, 5, false},
  };
  for (auto& k : cases) {
    School s;
    auto& c = s.cls("7Б");
    auto& sub = s.subject("Химия", k.maxPerDay);
    auto& t = s.teacher("Иванов Иван");
    s.load(c.ID, sub.ID, t.ID, k.hours).Doubles = k.doubles;
    auto got = lines(Validate(*s.p), "«");
    if (k.error)
      EXPECT_EQ(got, (Lines{"2 «7Б · Химия»: " + std::to_string(k.hours) + " ч. не помещаются при лимите " +
                            std::to_string(k.maxPerDay) + " ур./день по предмету"}))
          << k.maxPerDay << " " << k.doubles << " " << k.hours;
    else
      EXPECT_TRUE(got.empty()) << k.maxPerDay << " " << k.doubles << " " << k.hours;
  }
}

TEST(Validate, ClassAvailableLessons) {
  struct Case {
    int32_t hours;
    Lines want;
  };
  // Five days of six periods give the class 30 lessons. 28 hours passes quietly, 29 and 30 draw a
  // warning, and 31 is an error.
  const Case cases[] = {
      {28, {}},
      {29, {"1 Класс 5А: почти нет свободных уроков (29 из 30)"}},
      {30, {"1 Класс 5А: почти нет свободных уроков (30 из 30)"}},
      {31, {"2 Класс 5А: 31 ч. в неделю, а доступно только 30 уроков"}},
  };
  for (auto& k : cases) {
    School s(5, 6);
    auto& c = s.cls("5А");
    auto& sub = s.subject("Русский язык", 7);
    auto& t = s.teacher("Иванов Иван", 30);
    s.load(c.ID, sub.ID, t.ID, k.hours);
    EXPECT_EQ(lines(Validate(*s.p), "Класс "), k.want) << k.hours;
  }
  // An empty class says nothing even when it has no lesson free.
  School s(5, 6);
  auto& c = s.cls("5А");
  c.Busy = List<bool>(std::vector<bool>(kWeekFlags, true));
  EXPECT_EQ(ClassAvailable(*s.p, c), 0);
  EXPECT_TRUE(lines(Validate(*s.p), "Класс ").empty());
}

// Friday's five periods give 4 × 7 + 5. Start 1 drops the first period of each day. MaxPerDay 5
// then caps every day. Busy slots count only where they fall inside the open part of a school day
// and push it below the cap: Friday drops from 4 to 3. Start 7 leaves nothing.
TEST(Validate, ClassStartMaxPerDayAndClosedPeriods) {
  School s(5, 7);
  s.p->DayPer[4] = 5;  // Friday: five lessons
  auto& c = s.cls("9А", 7);
  EXPECT_EQ(ClassAvailable(*s.p, c), 4 * 7 + 5);
  c.Start = 1;
  EXPECT_EQ(ClassAvailable(*s.p, c), 4 * 6 + 4);
  c.MaxPerDay = 5;
  EXPECT_EQ(ClassAvailable(*s.p, c), 4 * 5 + 4);
  c.Busy[BusyIdx(0, 0)] = true;   // before Start: already out
  c.Busy[BusyIdx(1, 3)] = true;   // Tuesday: 6 open, still capped at 5
  c.Busy[BusyIdx(4, 2)] = true;   // Friday: 3 open
  c.Busy[BusyIdx(5, 2)] = true;   // Saturday is not a school day
  EXPECT_EQ(ClassAvailable(*s.p, c), 4 * 5 + 3);
  c.Start = 7;
  EXPECT_EQ(ClassAvailable(*s.p, c), 0);
}

// A negative Start counts from period 0, even at INT32_MIN, so only the busy first slot is lost:
// 84 − 1 = 83. Validate leaves the stored Start unchanged.
TEST(Validate, NegativeStartCountsFromTheFirstPeriod) {
  School s(6, 14);
  auto& c = s.cls("5А", 14);
  c.Start = INT32_MIN;
  c.Busy[BusyIdx(0, 0)] = true;
  EXPECT_EQ(ClassAvailable(*s.p, c), 6 * 14 - 1);
  c.Start = -3;
  EXPECT_EQ(ClassAvailable(*s.p, c), 6 * 14 - 1);
  Validate(*s.p);
  EXPECT_EQ(c.Start, -3);
}

// MethodDay 3 removes one whole day: 30 − 6 = 24. Values of −1 and 0 remove none. With a cap of 4,
// Wednesday's three busy periods leave 3, giving 4 × 4 + 3 = 19, so 20 hours is an error.
TEST(Validate, TeacherAvailableLessons) {
  School s(5, 6);
  auto& t = s.teacher("Иванов Иван");
  EXPECT_EQ(TeacherAvailable(*s.p, t), 30);
  t.MethodDay = 3;
  EXPECT_EQ(TeacherAvailable(*s.p, t), 24);
  t.MethodDay = -1;
  EXPECT_EQ(TeacherAvailable(*s.p, t), 30);
  t.MethodDay = 0;
  t.MaxPerDay = 4;
  t.Busy[BusyIdx(2, 0)] = t.Busy[BusyIdx(2, 1)] = t.Busy[BusyIdx(2, 2)] = true;
  EXPECT_EQ(TeacherAvailable(*s.p, t), 4 * 4 + 3);

  auto& c = s.cls("5А");
  auto& sub = s.subject("Математика", 7);
  s.load(c.ID, sub.ID, t.ID, 20);
  EXPECT_EQ(lines(Validate(*s.p), "Учитель "), (Lines{"2 Учитель Иванов Иван: 20 ч. нагрузки, а свободно только 19 уроков"}));
}

// At rate 18, 16 to 27 hours is normal. A teacher with no load gets the "no load" line rather than
// an underload, even at rate 1, where LoadState calls 0 hours normal.
TEST(Validate, TeacherLoadAgainstRate) {
  struct Case {
    int32_t hours, rate;
    Lines want;
  };
  const Case cases[] = {
      {15, 18, {"1 Учитель Иванов Иван: недогруз 3 ч. (15 при ставке 18)"}},
      {16, 18, {}},
      {27, 18, {}},
      {28, 18, {"1 Учитель Иванов Иван: перегруз 10 ч. (28 при ставке 18)"}},
      {0, 18, {"1 Учитель Иванов Иван: нет нагрузки — назначьте предметы в разделе «Нагрузка»"}},
      {0, 1, {"1 Учитель Иванов Иван: нет нагрузки — назначьте предметы в разделе «Нагрузка»"}},
  };
  for (auto& k : cases) {
    School s(6, 8);
    auto& c = s.cls("5А");
    auto& sub = s.subject("Математика", 8);
    auto& t = s.teacher("Иванов Иван", k.rate);
    if (k.hours > 0) s.load(c.ID, sub.ID, t.ID, k.hours);
    EXPECT_EQ(lines(Validate(*s.p), "Учитель "), k.want) << k.hours;
  }
}

// Capacity 1 over 5 × 7 periods gives 35. Both loads reach the room through the teacher's Room,
// giving 36. With DayPer[0] = 3 and capacity 2, the capacity becomes 2 × (3 + 28) = 62.
TEST(Validate, RoomCapacity) {
  School s(5, 7);
  auto& r = s.room("Каб. 5", 1);
  auto& c = s.cls("5А");
  auto& sub = s.subject("Математика", 7);
  auto& t = s.teacher("Иванов Иван", 40);
  t.Room = r.ID;
  s.load(c.ID, sub.ID, t.ID, 20);
  s.load(c.ID, sub.ID, t.ID, 16);
  EXPECT_EQ(RoomCapacity(*s.p, r), 35);
  EXPECT_EQ(RoomHours(*s.p, r.ID), 36);
  EXPECT_EQ(lines(Validate(*s.p), "Кабинет "), (Lines{"2 Кабинет Каб. 5: 36 ч. при вместимости 35"}));
  r.Capacity = 2;
  s.p->DayPer[0] = 3;
  EXPECT_EQ(RoomCapacity(*s.p, r), 2 * (3 + 4 * 7));
  EXPECT_TRUE(lines(Validate(*s.p), "Кабинет ").empty());
}

// A 10-hour load against rate 18 yields only the underload warning; warnings alone bring no
// level-0 line.
TEST(Validate, OnlyWarningsBringNoLevelZeroLine) {
  School s;
  auto& c = s.cls("5А");
  auto& sub = s.subject("Математика", 2);
  auto& t = s.teacher("Иванов Иван");
  s.load(c.ID, sub.ID, t.ID, 10);
  auto issues = Validate(*s.p);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].Level, 1);
}

// The two loads add up to 4294967294 and are reported in full, so the sums do not wrap at int32.
// ClassAvailable stays at the 6 × 14 = 84 slots even though MaxPerDay is INT32_MAX.
TEST(Validate, FileValuesAtTheLimitsDoNotOverflow) {
  School s(6, 14);
  auto& r = s.room("Зал", INT32_MAX);
  auto& c = s.cls("5А", INT32_MAX);
  auto& sub = s.subject("Математика", INT32_MAX);
  auto& t = s.teacher("Иванов Иван", INT32_MAX);
  t.MaxPerDay = INT32_MAX;
  t.Room = r.ID;
  s.load(c.ID, sub.ID, t.ID, INT32_MAX);
  s.load(c.ID, sub.ID, t.ID, INT32_MAX).Doubles = INT32_MAX / 2;
  EXPECT_EQ(RoomCapacity(*s.p, r), int64_t(INT32_MAX) * 84);
  EXPECT_EQ(ClassAvailable(*s.p, c), 84);
  // The weekly subject limit is 6 × INT32_MAX, above the hours of either load.
  EXPECT_EQ(lines(Validate(*s.p)),
            (Lines{"2 Класс 5А: 4294967294 ч. в неделю, а доступно только 84 уроков",
                   "2 Учитель Иванов Иван: 4294967294 ч. нагрузки, а свободно только 84 уроков"}));
}

// Even a load with an unknown subject and no teacher leaves the encoded project byte for byte the
// same after Validate.
TEST(Validate, ChangesNothing) {
  School s;
  auto& c = s.cls("5А");
  s.load(c.ID, 77, 0, 0);
  auto before = EncodeProject(*s.p);
  Validate(*s.p);
  EXPECT_EQ(EncodeProject(*s.p), before);
}

// In these cases the normal band runs from rate − 2 up to rate × 3 / 2 rounded down, for example
// 16 to 27 at rate 18 and up to 22 at rate 15. Diff is the distance to the rate itself. A rate of
// zero or below is judged as 18.
TEST(LoadState, BoundsAtRate18AndRateZeroAs18) {
  struct Case {
    int64_t hours;
    int32_t rate;
    int state;
    int64_t diff;
  };
  const Case cases[] = {
      {0, 18, LoadUnder, 18}, {15, 18, LoadUnder, 3}, {16, 18, LoadNormal, 0}, {27, 18, LoadNormal, 0},
      {28, 18, LoadOver, 10}, {15, 0, LoadUnder, 3},  {16, 0, LoadNormal, 0},  {27, 0, LoadNormal, 0},
      {28, 0, LoadOver, 10},  {28, -4, LoadOver, 10}, {22, 15, LoadNormal, 0}, {23, 15, LoadOver, 8},
      {0, 1, LoadNormal, 0},  {2, 1, LoadOver, 1},    {0, 2, LoadNormal, 0},   {0, 3, LoadUnder, 3},
      {int64_t(INT32_MAX) + INT32_MAX / 2, INT32_MAX, LoadNormal, 0},
      {int64_t(INT32_MAX) + INT32_MAX / 2 + 1, INT32_MAX, LoadOver, INT32_MAX / 2 + 1},
  };
  for (auto& k : cases) {
    auto j = LoadState(k.hours, k.rate);
    EXPECT_EQ(j.State, k.state) << k.hours << " " << k.rate;
    EXPECT_EQ(j.Diff, k.diff) << k.hours << " " << k.rate;
  }
}

// LoadText prints the stored rate, as in "10 из 0", but judges against 18, so the underload is 18
// − 10 = 8. A normal load gets no tail.
TEST(LoadState, Text) {
  EXPECT_EQ(LoadText(20, 18), "20 из 18");
  EXPECT_EQ(LoadText(15, 18), "15 из 18 · недогруз 3");
  EXPECT_EQ(LoadText(28, 18), "28 из 18 · перегруз 10");
  EXPECT_EQ(LoadText(10, 0), "10 из 0 · недогруз 8");
}
