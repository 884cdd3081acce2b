/*
 * Exercises the core Project model: the defaults of NewProject, how Normalize clamps week
 * settings, records and loads, how SyncLessons trims placed lessons to what still fits, cascading
 * deletes, lookups with their placeholder names, and the text helpers in model/text.h. Tests build
 * either a normalized project from fresh() or a bare Project, and add loads and lessons through
 * the addLoad and addLesson helpers. Several tests mutate a record after Normalize and check that
 * the change is seen through the shared pointers the project holds.
 */
#include <gtest/gtest.h>

#include <climits>

#include "model/model.h"
#include "model/text.h"
#include "support/builder.h"

using namespace kel;

namespace {

using test::addLesson;
using test::addLoad;

// Normalizing right away gives every test the same settled starting state.
ProjectP fresh() {
  auto p = NewProject();
  p->Normalize();
  return p;
}

}  // namespace

// bell gives an empty string outside the 14 bells; PerDay falls back to Periods, 7, for a zero
// entry, an index past the six entries, or an entry above Periods such as 9, while 5 is kept.
TEST(Model, NewProjectDefaults) {
  auto p = fresh();
  EXPECT_EQ(p->Bells.size(), 14u);
  EXPECT_EQ(p->bell(0), "08:30–09:15");
  EXPECT_EQ(p->bell(20), "");
  EXPECT_EQ(p->bell(-1), "");
  EXPECT_EQ(p->DayPer.vec(), std::vector<int32_t>(6, 0));
  EXPECT_EQ(p->CalcSec, 20);
  EXPECT_EQ(p->NextID, 1);
  for (int d = 0; d < 6; d++) EXPECT_EQ(p->PerDay(d), 7);
  EXPECT_EQ(p->PerDay(9), 7);
  p->DayPer[1] = 5;
  p->DayPer[2] = 7;
  p->DayPer[3] = 9;
  EXPECT_EQ(p->PerDay(1), 5);
  EXPECT_EQ(p->PerDay(2), 7);
  EXPECT_EQ(p->PerDay(3), 7);
}

TEST(Model, NormalizeWeekSettings) {
  struct Case {
    int days, periods, wantDays, wantPeriods;
  } cases[] = {{0, 0, 5, 7}, {7, 15, 5, 7}, {6, 14, 6, 14}, {1, 1, 1, 1}, {-3, -1, 5, 7}};
  // Days must lie in 1 to 6 and Periods in 1 to 14; outside those ranges they reset to 5 and 7, so
  // 7 and 15 become 5 and 7 while 6 and 14 stay.
  for (auto c : cases) {
    Project p;
    p.Days = c.days;
    p.Periods = c.periods;
    p.Normalize();
    EXPECT_EQ(p.Days, c.wantDays);
    EXPECT_EQ(p.Periods, c.wantPeriods);
  }
  // DayPer is cut to six entries and keeps only values from 1 up to Periods - 1, so with Periods 6
  // the 6, 7 and -1 all become 0; Bells longer than 14 stay as they are.
  Project p;
  p.Periods = 6;
  p.DayPer = List<int32_t>{1, 6, 7, -1, 5, 0, 3, 3};
  p.Bells.assign(std::vector<std::string>(20, "x"));
  p.Normalize();
  EXPECT_EQ(p.DayPer.vec(), (std::vector<int32_t>{1, 0, 0, 0, 5, 0}));
  EXPECT_EQ(p.Bells.size(), 20u);
  // Fewer than 14 bells are padded with empty strings, keeping the given ones in place.
  Project q;
  q.Bells = List<std::string>{"a", "b", "c"};
  q.Normalize();
  ASSERT_EQ(q.Bells.size(), 14u);
  EXPECT_EQ(q.Bells[2], "c");
  EXPECT_EQ(q.Bells[3], "");
}

// MethodDay 6 and -2 reset to 0 while -1 is kept; an empty Short is derived from the name with the
// double space collapsed, but a given Short stays; Busy and Avoid grow to 84 flags keeping
// existing ones; NextID rises to one past the largest ID, 9, and is never lowered.
TEST(Model, NormalizeRecords) {
  auto p = fresh();
  auto t = std::make_shared<Teacher>();
  t->ID = 3;
  t->Name = "Иванова  Анна Петровна";
  t->MethodDay = 6;
  t->Avoid = List<bool>{true};
  p->Teachers.push_back(t);
  auto t2 = std::make_shared<Teacher>(*t);
  t2->MethodDay = -1;
  t2->Short = "АП";
  p->Teachers.push_back(t2);
  auto t3 = std::make_shared<Teacher>(*t);
  t3->MethodDay = -2;
  p->Teachers.push_back(t3);
  auto s = std::make_shared<Subject>();
  s->ID = 4;
  s->Name = "Алгебра";
  s->Difficulty = 40;
  p->Subjects.push_back(s);
  auto r = std::make_shared<Room>();
  r->ID = 9;
  p->Rooms.push_back(r);
  p->NextID = 5;
  p->Normalize();

  EXPECT_EQ(t->MethodDay, 0);
  EXPECT_EQ(t2->MethodDay, -1);
  EXPECT_EQ(t3->MethodDay, 0);
  EXPECT_EQ(t->Short, "Иванова А.П.");
  EXPECT_EQ(t2->Short, "АП");
  EXPECT_EQ(t->Rate, 18);
  EXPECT_EQ(t->MaxPerDay, 7);
  EXPECT_EQ(t->Busy.size(), 84u);
  ASSERT_EQ(t->Avoid.size(), 84u);
  EXPECT_TRUE(t->AvoidAt(0, 0));
  EXPECT_FALSE(t->AvoidAt(0, 1));
  EXPECT_EQ(s->MaxPerDay, 1);
  EXPECT_EQ(s->Difficulty, 40);
  EXPECT_EQ(s->Short, "Алгебра");
  EXPECT_EQ(r->Capacity, 1);
  EXPECT_EQ(p->NextID, 10);

  p->NextID = 20;
  p->Normalize();
  EXPECT_EQ(p->NextID, 20);

  // a second call changes nothing
  std::string once = EncodeProject(*p);
  p->Normalize();
  EXPECT_EQ(EncodeProject(*p), once);
}

// Doubles are capped at Hours / 2 and negatives go to 0, so 5 hours allow 2 and INT32_MAX allows
// INT32_MAX / 2; GroupsOf is capped at 8, a group with GroupsOf 0 becomes group 2 of 2, and a load
// with no positive group loses its GroupsOf.
TEST(Model, NormalizeLoads) {
  struct Case {
    int hours, doubles, group, groupsOf;
    int wantHours, wantDoubles, wantGroup, wantGroupsOf;
  } cases[] = {
      {5, 3, 0, 0, 5, 2, 0, 0},   {3, 2, 0, 0, 3, 1, 0, 0},  {-2, 0, 0, 0, 0, 0, 0, 0},
      {-2, 5, 0, 0, 0, 0, 0, 0},  {4, -1, 0, 0, 4, 0, 0, 0}, {2, 0, 3, 0, 2, 0, 2, 2},
      {2, 0, 1, 12, 2, 0, 1, 8},  {2, 0, 0, 3, 2, 0, 0, 0},  {2, 0, -1, 3, 2, 0, 0, 0},
      {INT32_MAX, INT32_MAX, 0, 0, INT32_MAX, INT32_MAX / 2, 0, 0},
  };
  for (auto c : cases) {
    Project p;
    auto l = addLoad(p, 1, 2, 3, c.hours, c.doubles, c.group, c.groupsOf);
    p.Normalize();
    EXPECT_EQ(l->Hours, c.wantHours);
    EXPECT_EQ(l->Doubles, c.wantDoubles);
    EXPECT_EQ(l->Group, c.wantGroup);
    EXPECT_EQ(l->GroupsOf, c.wantGroupsOf);
  }
}

// Four hours with one double allow one double and two singles; the pinned lesson and s1 take the
// singles and d1 the double, so s2, d2 and s3 are dropped.
TEST(Model, SyncLessonsKeepsPinnedFirstWithinQuota) {
  auto p = fresh();
  auto l = addLoad(*p, 1, 2, 3, 4, 1);
  auto s1 = addLesson(*p, l->ID, 0, 0, 1);
  auto s2 = addLesson(*p, l->ID, 0, 1, 1);
  auto pin = addLesson(*p, l->ID, 1, 0, 1, true);
  auto d1 = addLesson(*p, l->ID, 2, 0, 2);
  auto d2 = addLesson(*p, l->ID, 3, 0, 2);
  auto s3 = addLesson(*p, l->ID, 4, 0, 1);
  p->SyncLessons();
  ASSERT_EQ(p->Lessons.size(), 3u);
  EXPECT_EQ(p->Lessons[0], pin);
  EXPECT_EQ(p->Lessons[1], s1);
  EXPECT_EQ(p->Lessons[2], d1);
  (void)s2, (void)d2, (void)s3;
}

// Ten hours with three doubles leave room for all of these, so each drop comes from position,
// length or a missing load; a double at period 5 ends exactly at 7 and stays.
TEST(Model, SyncLessonsDropsWhatNoLongerFits) {
  auto p = fresh();
  p->Days = 6;
  auto l = addLoad(*p, 1, 2, 3, 10, 3);
  addLesson(*p, l->ID, 0, 6, 2);   // past the day's 7 lessons
  auto ok = addLesson(*p, l->ID, 0, 5, 2);
  addLesson(*p, l->ID, 0, -1, 1);
  addLesson(*p, l->ID, 0, 0, 3);
  addLesson(*p, 999, 0, 0, 1);     // no such load
  auto sat = addLesson(*p, l->ID, 5, 0, 1);
  p->SyncLessons();
  ASSERT_EQ(p->Lessons.size(), 2u);
  EXPECT_EQ(p->Lessons[0], ok);
  EXPECT_EQ(p->Lessons[1], sat);
  // A Saturday lesson is removed once Days is 5 and does not come back when Days returns to 6.
  p->Days = 5;
  p->SyncLessons();
  EXPECT_EQ(p->Lessons.size(), 1u);
  p->Days = 6;
  p->SyncLessons();
  EXPECT_EQ(p->Lessons.size(), 1u);
  // per + len computed without overflow
  auto big = addLesson(*p, l->ID, 0, INT32_MAX, 2);
  p->SyncLessons();
  EXPECT_EQ(p->Lessons.size(), 1u);
  (void)big;
}

// DeleteRoom clears the room from every subject, teacher, class and load but keeps lessons;
// DeleteTeacher zeroes load teachers and class heads but keeps loads; DeleteClass and
// DeleteSubject remove their loads together with those loads' lessons.
TEST(Model, Deletes) {
  auto p = fresh();
  auto room = std::make_shared<Room>();
  room->ID = p->NewID();
  p->Rooms.push_back(room);
  auto subj = std::make_shared<Subject>();
  subj->ID = p->NewID();
  subj->Room = room->ID;
  p->Subjects.push_back(subj);
  auto tch = std::make_shared<Teacher>();
  tch->ID = p->NewID();
  tch->Room = room->ID;
  p->Teachers.push_back(tch);
  auto c1 = std::make_shared<Class>();
  c1->ID = p->NewID();
  c1->Head = tch->ID;
  c1->Room = room->ID;
  auto c2 = std::make_shared<Class>(*c1);
  c2->ID = p->NewID();
  p->Classes.push_back(c1);
  p->Classes.push_back(c2);
  auto l1 = addLoad(*p, c1->ID, subj->ID, tch->ID, 2);
  auto l2 = addLoad(*p, c2->ID, subj->ID, tch->ID, 2);
  l2->Room = room->ID;
  p->Normalize();
  addLesson(*p, l1->ID, 0, 0, 1);
  addLesson(*p, l2->ID, 0, 0, 1);

  p->DeleteRoom(room->ID);
  EXPECT_TRUE(p->Rooms.empty());
  EXPECT_EQ(subj->Room, 0);
  EXPECT_EQ(tch->Room, 0);
  EXPECT_EQ(c1->Room, 0);
  EXPECT_EQ(l2->Room, 0);
  EXPECT_EQ(p->Lessons.size(), 2u);

  p->DeleteTeacher(tch->ID);
  EXPECT_TRUE(p->Teachers.empty());
  EXPECT_EQ(l1->Teacher, 0);
  EXPECT_EQ(c1->Head, 0);
  EXPECT_EQ(p->Loads.size(), 2u);
  EXPECT_EQ(p->Lessons.size(), 2u);

  p->DeleteClass(c1->ID);
  ASSERT_EQ(p->Classes.size(), 1u);
  EXPECT_EQ(p->Classes[0], c2);
  ASSERT_EQ(p->Loads.size(), 1u);
  EXPECT_EQ(p->Loads[0], l2);
  ASSERT_EQ(p->Lessons.size(), 1u);
  EXPECT_EQ(p->Lessons[0]->Load, l2->ID);

  p->DeleteSubject(subj->ID);
  EXPECT_TRUE(p->Loads.empty());
  EXPECT_TRUE(p->Lessons.empty());
  EXPECT_FALSE(p->Lessons.isNull());
}

// Both teachers share ID 7 and lookups return the first; missing IDs give "—" for names, an empty
// room name and a null load.
TEST(Model, LookupsAndNames) {
  auto p = fresh();
  auto a = std::make_shared<Teacher>();
  a->ID = 7;
  a->Name = "Первый";
  a->Short = "П";
  auto b = std::make_shared<Teacher>(*a);
  b->Name = "Второй";
  p->Teachers.push_back(a);
  p->Teachers.push_back(b);
  EXPECT_EQ(p->Teacher(7), a);
  EXPECT_EQ(p->TeacherName(7), "Первый");
  EXPECT_EQ(p->TeacherShort(7), "П");
  EXPECT_EQ(p->TeacherName(8), "—");
  EXPECT_EQ(p->ClassName(1), "—");
  EXPECT_EQ(p->SubjectName(1), "—");
  EXPECT_EQ(p->SubjectShort(1), "—");
  EXPECT_EQ(p->RoomName(1), "");
  EXPECT_EQ(p->Load(1), nullptr);
}

TEST(Model, DayNamesStayInTheWeek) {
  struct Case {
    int day;
    const char *name, *shortName;
  } cases[] = {
      {0, "Понедельник", "Пн"}, {4, "Пятница", "Пт"},   {5, "Суббота", "Сб"},
      {-1, "Понедельник", "Пн"}, {6, "Суббота", "Сб"}, {INT_MIN, "Понедельник", "Пн"}, {INT_MAX, "Суббота", "Сб"},
  };
  // Any day below 0 maps to Monday and any above 5 to Saturday, even at the int limits.
  for (const Case& c : cases) {
    EXPECT_STREQ(dayName(c.day), c.name) << c.day;
    EXPECT_STREQ(dayShortName(c.day), c.shortName) << c.day;
  }
}

TEST(Model, HourSumsAndRooms) {
  auto p = fresh();
  auto g1 = addLoad(*p, 1, 5, 10, 3, 0, 1, 2);
  auto g2 = addLoad(*p, 1, 5, 11, 2, 0, 2, 2);
  addLoad(*p, 1, 6, 10, 4);
  addLoad(*p, 2, 6, 10, 1);
  // ClassHours counts only the first group load of a split subject, 3 + 4 = 7, while TeacherHours
  // and TotalHours add every load's hours, 3 + 4 + 1 = 8 and 3 + 2 + 4 + 1 = 10.
  EXPECT_EQ(p->ClassHours(1), 7);
  EXPECT_EQ(p->TeacherHours(10), 8);
  EXPECT_EQ(p->TeacherHours(11), 2);
  EXPECT_EQ(p->TotalHours(), 10);
  (void)g1, (void)g2;

  auto room = std::make_shared<Room>();
  room->ID = 50;
  p->Rooms.push_back(room);
  auto subj = std::make_shared<Subject>();
  subj->ID = 5;
  subj->Room = 99;  // deleted room
  subj->Color = -1;
  p->Subjects.push_back(subj);
  auto t = std::make_shared<Teacher>();
  t->ID = 10;
  t->Room = 50;
  p->Teachers.push_back(t);
  // The subject's room 99 no longer exists, so g1 falls back to its teacher's room 50; g2's
  // teacher 11 does not exist, giving 0.
  EXPECT_EQ(p->EffRoom(*g1), 50);
  EXPECT_EQ(p->EffRoom(*g2), 0);
  // A negative color index and index 25 both resolve to named colors, and an unknown subject gets
  // the fill shown below.
  EXPECT_STREQ(p->subjColor(5).Name, "Серый");
  subj->Color = 25;
  EXPECT_STREQ(p->subjColor(5).Name, "Мятный");
  EXPECT_EQ(p->subjColor(77).Fill, 0xECEEF2u);
  EXPECT_EQ(p->TeacherSubjects(10), ", —");  // the subject exists with an empty short name
  subj->Short = "Англ";
  EXPECT_EQ(p->TeacherSubjects(10), "Англ, —");
  EXPECT_EQ(p->TeacherSubjects(12), "");
}

// normBusy pads an empty list to 84 flags and cuts a longer one to 84 keeping its values;
// BusyIdx(2, 3) is 2 * 14 + 3 = 31.
TEST(Model, BusyLists) {
  EXPECT_EQ(normBusy(List<bool>()).size(), 84u);
  List<bool> many;
  many.resize(100, true);
  auto n = normBusy(many);
  EXPECT_EQ(n.size(), 84u);
  EXPECT_TRUE(n[83]);
  Teacher t;
  for (int d = 0; d < 6; d++)
    for (int q = 0; q < kDayPeriods; q++) EXPECT_FALSE(t.AvoidAt(d, q));
  EXPECT_EQ(BusyIdx(2, 3), 31);
}

TEST(Model, TextFunctions) {
  EXPECT_EQ(itoa(0), "0");
  EXPECT_EQ(itoa(-45), "-45");
  EXPECT_EQ(itoa(INT32_MIN), "-2147483648");
  EXPECT_EQ(signedStr(3), "+3");
  EXPECT_EQ(signedStr(0), "0");
  EXPECT_EQ(signedStr(-2), "-2");

  struct A {
    const char* in;
    int32_t v;
    bool ok;
  } atoiCases[] = {{"007", 7, true},       {" 1000000 ", 1000000, true}, {"1000001", 0, false},
                   {"", 0, false},         {"   ", 0, false},           {"+5", 0, false},
                   {"-5", 0, false},       {"1 2", 0, false},           {"12ab", 0, false},
                   {"0", 0, true},         {"\xC2\xA0" "42\t", 42, true}, {"99999999999999999999", 0, false}};
  // atoi accepts only unsigned decimal digits up to 1000000 with optional whitespace around them,
  // including a no-break space and a tab; signs, inner spaces, letters, blanks and overflow fail
  // with 0.
  for (auto c : atoiCases) {
    auto [v, ok] = kel::atoi(c.in);
    EXPECT_EQ(v, c.v) << c.in;
    EXPECT_EQ(ok, c.ok) << c.in;
  }

  struct S {
    const char* in;
    const char* out;
  } shortCases[] = {{"   ", ""},
                    {"Иванов", "Иванов"},
                    {"Иванов Пётр", "Иванов П."},
                    {"Иванов Пётр Сергеевич", "Иванов П.С."},
                    {"  Smith   john  paul  extra ", "Smith j.p."}};
  // ShortName keeps the surname and adds initials of the next two words in their own case,
  // dropping any further word.
  for (auto c : shortCases) EXPECT_EQ(ShortName(c.in), c.out) << c.in;

  Load whole;
  EXPECT_EQ(GroupLabel(whole), "весь класс");
  Load g;
  g.Group = 1;
  g.GroupsOf = 2;
  EXPECT_EQ(GroupLabel(g), "1 из 2");
}

// Case mapping covers Cyrillic with Ё and accented Latin, yet Ё and Е stay distinct; cutRunes
// counts code points, so a four-byte emoji counts as one, and each byte of a truncated sequence
// becomes its own U+FFFD.
TEST(Text, Unicode) {
  EXPECT_EQ(toLower("АБВ ЁЖ Abc ÀÉ"), "абв ёж abc àé");
  EXPECT_EQ(toUpper("ёлка"), "ЁЛКА");
  EXPECT_TRUE(equalFold("Days", "dAYS"));
  EXPECT_TRUE(equalFold("Учитель", "УЧИТЕЛЬ"));
  EXPECT_FALSE(equalFold("Ё", "Е"));
  EXPECT_EQ(trimSpace("\xE3\x80\x80 x y\u2003\n"), "x y");
  EXPECT_EQ(runeCount("Жук"), 3u);
  EXPECT_EQ(firstRunes("Жуки", 2), "Жу");
  // cut on code points with a mark, never inside a sequence
  EXPECT_EQ(cutRunes("Жуки", 2), "Жу…");
  EXPECT_EQ(cutRunes("Жуки", 4), "Жуки");
  EXPECT_EQ(cutRunes("a\xF0\x9F\x98\x80" "b", 2), "a\xF0\x9F\x98\x80…");
  EXPECT_EQ(cutRunes("", 0), "");
  EXPECT_TRUE(utf8Valid("Жук"));
  EXPECT_FALSE(utf8Valid("\xED\xA0\x80"));   // surrogate
  EXPECT_FALSE(utf8Valid("\xC0\xAF"));       // overlong
  EXPECT_EQ(utf8Sanitize("a\xE2\x82"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
  // The emoji takes a surrogate pair, so two code points give three UTF-16 units; a lone surrogate
  // converts back to U+FFFD.
  std::u16string u = utf8ToUtf16("Ж\xF0\x9F\x98\x80");
  EXPECT_EQ(u.size(), 3u);
  EXPECT_EQ(utf16ToUtf8(u), "Ж\xF0\x9F\x98\x80");
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
