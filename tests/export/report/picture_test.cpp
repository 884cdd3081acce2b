#include <gtest/gtest.h>

#include "export/report.h"
#include "fixture.h"

using namespace kel;
using kel::test::School;

namespace {

// A five-day week of seven periods; Wednesday has five.
struct Week : School {
  int32_t r12 = room("12");
  int32_t rLing = room("Лингафонный");
  int32_t rNameless = room("");
  int32_t ivanov = teacher("Иванов Иван Иванович");
  int32_t petrova = teacher("Петрова Анна Сергеевна");
  int32_t sidorov = teacher("Сидоров Пётр");
  int32_t c5a = cls("5А");
  int32_t c6b = cls("6Б");
  int32_t math = subject("Математика", 1, r12);
  int32_t eng = subject("Английский язык", 4);
  int32_t art = subject("ИЗО", 25);
  int32_t lMath = load(c5a, math, ivanov, 5);
  int32_t lEng1 = load(c5a, eng, petrova, 2, 1, 2);
  int32_t lEng2 = load(c5a, eng, sidorov, 2, 2, 2);
  int32_t lArt = load(c5a, art, 0, 1);
  int32_t lMath6 = load(c6b, math, ivanov, 5);

  Week() {
    p->Days = 5;
    p->Periods = 7;
    p->DayPer.vecMut() = {0, 0, 5, 0, 0, 0};
    p->Loads.at(2)->Room = rLing;  // group 2 of English has its own room
    lesson(lMath, 0, 0, 2);        // double lesson on Monday, periods 1-2
    lesson(lEng2, 1, 2);           // both groups on Tuesday, period 3,
    lesson(lEng1, 1, 2);           // group 2 placed first
    lesson(lArt, 2, 4);            // Wednesday period 5, the day's last
    lesson(lMath, 2, 5);           // Wednesday period 6: beyond the day's five
    lesson(lMath, 5, 0);           // Saturday, outside the five-day week
    lesson(lMath6, 3, 1);
  }
};

const uint32_t mintAccent = subjectPalette[1].Accent;

}  // namespace

TEST(WeekPicture, ClassWeek) {
  Week w;
  WeekPic pic = WeekPicture(*w.p, w.c5a, false);
  EXPECT_EQ(pic.Title, "Класс 5А");
  ASSERT_EQ(pic.Days.size(), 5u);
  const char* names[] = {"Понедельник", "Вторник", "Среда", "Четверг", "Пятница"};
  for (size_t i = 0; i < 5; i++) EXPECT_EQ(pic.Days[i].Name, names[i]);

  const auto& mon = pic.Days[0].Lines;
  ASSERT_EQ(mon.size(), 2u);
  for (size_t i = 0; i < 2; i++) {
    EXPECT_EQ(mon[i].Num, i == 0 ? "1" : "2");
    EXPECT_EQ(mon[i].Time, w.p->bell(int(i)));
    EXPECT_EQ(mon[i].Title, "Математика");
    EXPECT_EQ(mon[i].Sub, "Иванов И.И. · каб. 12");
    EXPECT_EQ(mon[i].Accent, mintAccent);
    EXPECT_FALSE(mon[i].Strike);
  }
  EXPECT_EQ(mon[0].Time, "08:30–09:15");

  const auto& tue = pic.Days[1].Lines;
  ASSERT_EQ(tue.size(), 1u);
  EXPECT_EQ(tue[0].Num, "3");
  EXPECT_EQ(tue[0].Title, "Английский язык (гр. 1) / Английский язык (гр. 2)");
  EXPECT_EQ(tue[0].Sub, "Петрова А.С. / Сидоров П. · каб. Лингафонный");
  EXPECT_EQ(tue[0].Accent, subjectPalette[4].Accent);

  const auto& wed = pic.Days[2].Lines;
  ASSERT_EQ(wed.size(), 1u);  // period 6 lies beyond Wednesday's five
  EXPECT_EQ(wed[0].Num, "5");
  EXPECT_EQ(wed[0].Title, "ИЗО");
  EXPECT_EQ(wed[0].Sub, "—");  // no teacher yet, no room
  EXPECT_EQ(wed[0].Accent, mintAccent);  // color 25 wraps to entry 1

  EXPECT_TRUE(pic.Days[3].Lines.empty());
  EXPECT_TRUE(pic.Days[4].Lines.empty());
}

TEST(WeekPicture, TeacherWeek) {
  Week w;
  WeekPic pic = WeekPicture(*w.p, w.ivanov, true);
  EXPECT_EQ(pic.Title, "Иванов Иван Иванович");
  ASSERT_EQ(pic.Days.size(), 5u);
  ASSERT_EQ(pic.Days[0].Lines.size(), 2u);
  EXPECT_EQ(pic.Days[0].Lines[0].Title, "5А · Математика");
  EXPECT_EQ(pic.Days[0].Lines[1].Title, "5А · Математика");
  EXPECT_EQ(pic.Days[0].Lines[1].Num, "2");
  EXPECT_EQ(pic.Days[0].Lines[0].Sub, "каб. 12");
  EXPECT_TRUE(pic.Days[1].Lines.empty());
  EXPECT_TRUE(pic.Days[2].Lines.empty());
  ASSERT_EQ(pic.Days[3].Lines.size(), 1u);
  EXPECT_EQ(pic.Days[3].Lines[0].Title, "6Б · Математика");

  // a group teacher: the group suffix, the room only when it has a name
  w.p->Loads.at(2)->Room = w.rNameless;
  pic = WeekPicture(*w.p, w.sidorov, true);
  ASSERT_EQ(pic.Days[1].Lines.size(), 1u);
  EXPECT_EQ(pic.Days[1].Lines[0].Title, "5А · Английский язык (гр. 2)");
  EXPECT_EQ(pic.Days[1].Lines[0].Sub, "");
}

TEST(WeekPicture, MissingRecords) {
  Week w;
  EXPECT_EQ(WeekPicture(*w.p, 9999, true).Title, "—");
  WeekPic none = WeekPicture(*w.p, 9999, false);
  EXPECT_EQ(none.Title, "Класс —");
  ASSERT_EQ(none.Days.size(), 5u);
  for (const auto& d : none.Days) EXPECT_TRUE(d.Lines.empty());

  // the subject goes without its loads (as a hand-edited file may have it)
  filter(w.p->Subjects, [&](const SubjectP& s) { return s->ID != w.math; });
  WeekPic pic = WeekPicture(*w.p, w.c6b, false);
  ASSERT_EQ(pic.Days[3].Lines.size(), 1u);
  EXPECT_EQ(pic.Days[3].Lines[0].Title, "—");
  EXPECT_EQ(pic.Days[3].Lines[0].Accent, subjectPalette[11].Accent);
  EXPECT_EQ(pic.Days[3].Lines[0].Sub, "Иванов И.И.");  // the subject's room went with it
}

TEST(WeekPicture, SixDayWeekAndOddDayPer) {
  Week w;
  w.p->Days = 6;
  w.p->DayPer.vecMut() = {0, 0, 7, 0, 0, 0};  // equal to Periods: the full day
  WeekPic pic = WeekPicture(*w.p, w.c5a, false);
  ASSERT_EQ(pic.Days.size(), 6u);
  EXPECT_EQ(pic.Days[5].Name, "Суббота");
  EXPECT_EQ(pic.Days[5].Lines.size(), 1u);
  EXPECT_EQ(pic.Days[2].Lines.size(), 2u);
}

TEST(SubsPicture, OneBlockByPeriod) {
  Week w;
  std::vector<SubstP> recs;
  auto add = [&](int per, int32_t load, int32_t absent, int32_t teacher) {
    auto s = std::make_shared<Subst>(Subst{"02.03.2026", 0, per, load, absent, teacher});
    recs.push_back(s);
    return s;
  };
  add(3, w.lEng2, w.sidorov, w.ivanov);
  add(0, w.lMath, w.ivanov, w.petrova);
  add(0, w.lMath, w.ivanov, 0);  // same period: keeps its place after the one before
  add(1, 9999, w.ivanov, w.petrova);   // load gone
  add(14, w.lMath, w.ivanov, w.petrova);  // period outside the grid
  add(2, w.lEng1, 777, w.sidorov);      // absent teacher gone
  auto before = recs;

  std::vector<PicDay> pic = SubsPicture(*w.p, recs);
  EXPECT_EQ(recs, before);
  ASSERT_EQ(pic.size(), 1u);
  EXPECT_EQ(pic[0].Name, "");
  const auto& l = pic[0].Lines;
  ASSERT_EQ(l.size(), 4u);

  EXPECT_EQ(l[0].Num, "1");
  EXPECT_EQ(l[0].Time, "08:30–09:15");
  EXPECT_EQ(l[0].Title, "5А · Математика");
  EXPECT_EQ(l[0].Sub, "ведёт Петрова А.С. вместо Иванов И.И. · каб. 12");
  EXPECT_EQ(l[0].Accent, mintAccent);
  EXPECT_FALSE(l[0].Strike);

  EXPECT_EQ(l[1].Num, "1");
  EXPECT_EQ(l[1].Sub, "урок снят (вместо Иванов И.И.)");  // no room for a lesson not held
  EXPECT_TRUE(l[1].Strike);

  EXPECT_EQ(l[2].Num, "3");
  EXPECT_EQ(l[2].Title, "5А · Английский язык (гр. 1)");
  EXPECT_EQ(l[2].Sub, "ведёт Сидоров П. вместо —");

  EXPECT_EQ(l[3].Num, "4");
  EXPECT_EQ(l[3].Time, "11:35–12:20");
  EXPECT_EQ(l[3].Sub, "ведёт Иванов И.И. вместо Сидоров П. · каб. Лингафонный");
}

// A room whose name already says "каб." gets no second one, whatever its letters' case.
TEST(SubsPicture, RoomNamedCabinetIsNotPrefixedTwice) {
  struct Case {
    const char* name;
    const char* shown;
  } cases[] = {
      {"Каб. 22", "Каб. 22"},          {"КАБ.7", "КАБ.7"},
      {"каб. 3а", "каб. 3а"},          {"Кабинет 5", "каб. Кабинет 5"},
      {"Спортзал", "каб. Спортзал"},
  };
  for (const Case& c : cases) {
    Week w;
    w.p->Room(w.r12)->Name = c.name;
    auto s = std::make_shared<Subst>(Subst{"02.03.2026", 0, 0, w.lMath, w.petrova, w.ivanov});
    std::vector<PicDay> day = SubsPicture(*w.p, {s});
    ASSERT_EQ(day[0].Lines.size(), 1u);
    EXPECT_EQ(day[0].Lines[0].Sub, std::string("ведёт Иванов И.И. вместо Петрова А.С. · ") + c.shown);
    EXPECT_EQ(WeekPicture(*w.p, w.ivanov, true).Days[0].Lines[0].Sub, c.shown);
  }
}

TEST(SubsPicture, EmptyList) {
  Week w;
  std::vector<PicDay> pic = SubsPicture(*w.p, {});
  ASSERT_EQ(pic.size(), 1u);
  EXPECT_EQ(pic[0].Name, "");
  EXPECT_TRUE(pic[0].Lines.empty());
}
