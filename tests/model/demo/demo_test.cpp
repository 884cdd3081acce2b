/*
 * Checks the demo project that DemoProject builds: its header figures, the order in which
 * identifiers were handed out, the hours of every class and teacher, the load lines, a save and
 * load round trip, and what Validate, ClassNorm and Tariff report for it. Each test builds its own
 * project, so no test depends on another's changes. The expected numbers are fixed figures of the
 * demo data and hang together, for instance loads 77 through 260 give 184 loads and NextID 261, so
 * a change to the demo content must update them all at once.
 */
#include <gtest/gtest.h>

#include <map>

#include "model/demo.h"
#include "model/plan.h"
#include "model/validate.h"

using namespace kel;

namespace {

// Looks a class up by name rather than by position, so the expectations below read as class names;
// a missing name records a failure and returns -1, which no expected positive count equals, so the
// later comparison also fails.
int64_t classHours(const Project& p, const std::string& name) {
  for (auto& c : p.Classes)
    if (c->Name == name) return p.ClassHours(c->ID);
  ADD_FAILURE() << "no class " << name;
  return -1;
}

}  // namespace

// The demo has no lessons or substitutions yet, only loads; NextID is one past the last load's ID,
// 260.
TEST(Demo, Figures) {
  auto p = DemoProject();
  EXPECT_EQ(p->School, "МБОУ «Демо-школа № 1»");
  EXPECT_EQ(p->Year, "2026–2027");
  EXPECT_EQ(p->Days, 5);
  EXPECT_EQ(p->Periods, 7);
  EXPECT_EQ(p->CalcSec, 20);
  EXPECT_EQ(p->WinWeight, 1);
  EXPECT_EQ(p->Version, 1);
  EXPECT_EQ(p->Bells.size(), 14u);
  EXPECT_EQ(p->DayPer.vec(), std::vector<int32_t>(6, 0));
  EXPECT_EQ(p->Classes.size(), 12u);
  EXPECT_EQ(p->Teachers.size(), 23u);
  EXPECT_EQ(p->Subjects.size(), 19u);
  EXPECT_EQ(p->Rooms.size(), 22u);
  EXPECT_EQ(p->Loads.size(), 184u);
  EXPECT_TRUE(p->Lessons.empty());
  EXPECT_TRUE(p->Subs.empty());
  EXPECT_EQ(p->TotalHours(), 396);
  EXPECT_EQ(p->NextID, 261);
}

// Subjects take IDs 1 to 19 and the gym 20; after that teachers and rooms interleave, the first
// teacher 21 getting the room created right after it, 22, up to the last teacher 63 and the last
// room 64; classes then take 65 to 76 and loads 77 to 260.
TEST(Demo, IdentifiersInCreationOrder) {
  auto p = DemoProject();
  for (int i = 0; i < 19; i++) EXPECT_EQ(p->Subjects[i]->ID, i + 1);
  EXPECT_EQ(p->Rooms[0]->ID, 20);
  EXPECT_EQ(p->Rooms[0]->Name, "Спортзал");
  EXPECT_EQ(p->Rooms[0]->Capacity, 2);
  EXPECT_EQ(p->Subjects[17]->Name, "Физическая культура");
  EXPECT_EQ(p->Subjects[17]->Room, 20);
  EXPECT_EQ(p->Subjects[18]->Color, 6);  // row 18 modulo 12
  EXPECT_EQ(p->Teachers[0]->ID, 21);
  EXPECT_EQ(p->Rooms[1]->ID, 22);
  EXPECT_EQ(p->Rooms[1]->Name, "Каб. 21");
  EXPECT_EQ(p->Teachers[0]->Room, 22);
  // Both physical-education teachers come without a room; the last teacher is ОБЗР.
  EXPECT_EQ(p->Teachers[20]->Room, 0);
  EXPECT_EQ(p->Teachers[21]->Room, 0);
  EXPECT_EQ(p->Teachers[22]->ID, 63);
  EXPECT_EQ(p->Rooms[21]->ID, 64);
  EXPECT_EQ(p->Rooms[21]->Name, "Каб. 14");
  EXPECT_EQ(p->Classes[0]->ID, 65);
  EXPECT_EQ(p->Classes[11]->ID, 76);
  EXPECT_EQ(p->Loads[0]->ID, 77);
  EXPECT_EQ(p->Loads[183]->ID, 260);
  // No class gets a start, home room, head teacher or busy flag in the demo.
  for (auto& c : p->Classes) {
    EXPECT_EQ(c->Start, 0);
    EXPECT_EQ(c->Room, 0);
    EXPECT_EQ(c->Head, 0);
    EXPECT_EQ(c->Busy.vec(), std::vector<bool>(kWeekFlags, false));
  }
}

TEST(Demo, ClassHoursWithinNorm) {
  auto p = DemoProject();
  const std::map<std::string, int64_t> want = {
      {"5А", 27}, {"5Б", 27}, {"6А", 29}, {"6Б", 29}, {"7А", 31},  {"7Б", 31},
      {"8А", 32}, {"8Б", 32}, {"9А", 32}, {"9Б", 32}, {"10А", 29}, {"11А", 29},
  };
  // Index 0 and 3 are the grade 5 and 6 classes, capped at 6 lessons a day; index 4 is 7А, capped
  // at 7.
  for (auto& [name, hours] : want) EXPECT_EQ(classHours(*p, name), hours) << name;
  EXPECT_EQ(p->Classes[0]->MaxPerDay, 6);
  EXPECT_EQ(p->Classes[3]->MaxPerDay, 6);
  EXPECT_EQ(p->Classes[4]->MaxPerDay, 7);
}

// Rows follow the order of p->Teachers; closed lists the days on which every period is marked
// busy, so {0, 4} means Monday and Friday are fully closed.
TEST(Demo, TeacherHoursRatesAndClosedDays) {
  auto p = DemoProject();
  struct Row {
    const char* name;
    int64_t hours;
    int32_t rate;
    std::vector<int> closed;
  };
  const Row rows[] = {
      {"Гранова Ульяна Ростиславовна", 22, 18, {}},  {"Белозёрова Алла Тимофеевна", 23, 18, {}},
      {"Корнилова Римма Фёдоровна", 17, 18, {}},     {"Ярцева Лилия Германовна", 16, 18, {}},
      {"Дронов Глеб Аркадьевич", 20, 18, {}},        {"Шелестова Инна Вадимовна", 24, 18, {}},
      {"Курганов Ефим Леонидович", 28, 27, {}},      {"Вяткина Зоя Эдуардовна", 18, 18, {}},
      {"Ладыгина Эльвира Марковна", 18, 18, {}},     {"Сомова Нелли Яковлевна", 18, 18, {}},
      {"Травина Ангелина Ильинична", 18, 18, {}},    {"Бурцев Роман Всеволодович", 16, 16, {}},
      {"Золотарёва Майя Львовна", 20, 18, {}},       {"Кречетов Тимур Евсеевич", 18, 18, {}},
      {"Щеглова Нинель Остаповна", 16, 16, {}},      {"Рябинина Таисия Кирилловна", 10, 10, {2}},
      {"Полозов Давид Матвеевич", 18, 18, {4}},      {"Ивашин Мирон Савельевич", 8, 8, {0, 4}},
      {"Осокина Злата Богдановна", 14, 14, {0}},     {"Лаптев Фрол Никитич", 14, 14, {}},
      {"Воронцов Лука Демидович", 15, 15, {}},       {"Ермишина Василиса Гордеевна", 15, 15, {}},
      {"Тетерин Прохор Власович", 10, 10, {}},
  };
  // An assertion rather than an expectation, so the loop never reads past rows when the teacher
  // count differs.
  ASSERT_EQ(std::size(rows), p->Teachers.size());
  for (size_t i = 0; i < std::size(rows); i++) {
    auto t = p->Teachers[i];
    EXPECT_EQ(t->Name, rows[i].name);
    EXPECT_EQ(p->TeacherHours(t->ID), rows[i].hours) << t->Name;
    EXPECT_EQ(t->Rate, rows[i].rate) << t->Name;
    EXPECT_EQ(t->MaxPerDay, 7);
    EXPECT_EQ(t->MethodDay, 0);
    EXPECT_TRUE(t->Avoid.empty());
    EXPECT_EQ(t->Short, ShortName(t->Name));
    // Build the expected flags by marking all kDayPeriods periods of each closed day through
    // BusyIdx.
    std::vector<bool> busy(kWeekFlags, false);
    for (int d : rows[i].closed)
      for (int per = 0; per < kDayPeriods; per++) busy[BusyIdx(d, per)] = true;
    EXPECT_EQ(t->Busy.vec(), busy) << t->Name;
  }
  EXPECT_EQ(p->Teachers[0]->Short, "Гранова У.Р.");
}

TEST(Demo, LoadLines) {
  auto p = DemoProject();
  // The first class: English in two groups, physical education, then the grade-5 plan.
  const char* subjects5[] = {"Английский язык", "Английский язык", "Физическая культура", "Русский язык",
                             "Литература", "Математика", "История", "География", "Биология", "Музыка",
                             "Изобразительное искусство", "Труд (технология)"};
  // The first 12 loads all belong to class 65, the first class; load 12 already belongs to class
  // 66.
  for (size_t i = 0; i < std::size(subjects5); i++) {
    EXPECT_EQ(p->Loads[i]->Class, 65);
    EXPECT_EQ(p->SubjectName(p->Loads[i]->Subject), subjects5[i]) << i;
  }
  EXPECT_EQ(p->Loads[12]->Class, 66);
  auto& g1 = *p->Loads[0];
  auto& g2 = *p->Loads[1];
  EXPECT_EQ(GroupLabel(g1), "1 из 2");
  EXPECT_EQ(GroupLabel(g2), "2 из 2");
  EXPECT_NE(g1.Teacher, g2.Teacher);
  EXPECT_EQ(p->TeacherName(g1.Teacher), "Вяткина Зоя Эдуардовна");
  EXPECT_EQ(p->Loads[11]->Doubles, 1);  // technology, one double

  // No load has its own room, so EffRoom falls back to the gym, 20, for physical education and to
  // the teacher's room otherwise; the 24 group loads are English in two groups, two per class over
  // 12 classes.
  int doubles = 0, groupLoads = 0;
  for (auto& l : p->Loads) {
    EXPECT_EQ(l->Room, 0);
    doubles += l->Doubles;
    if (l->Group > 0) {
      groupLoads++;
      EXPECT_EQ(l->GroupsOf, 2);
      EXPECT_EQ(p->SubjectName(l->Subject), "Английский язык");
    }
    int32_t room = p->EffRoom(*l);
    if (p->SubjectName(l->Subject) == "Физическая культура")
      EXPECT_EQ(room, 20);
    else
      EXPECT_EQ(room, p->Teacher(l->Teacher)->Room) << p->SubjectName(l->Subject);
  }
  EXPECT_EQ(doubles, 6);
  EXPECT_EQ(groupLoads, 24);

  // Grades 10 and 11 have physical education with the ОБЗР teacher, 2 hours.
  auto pe11 = p->Loads[184 - 16 + 2];
  // The index 184 - 16 + 2 = 170 counts 16 loads back from the end and skips two, landing past
  // 11А's two English group loads on its physical education load.
  EXPECT_EQ(p->ClassName(pe11->Class), "11А");
  EXPECT_EQ(p->SubjectName(pe11->Subject), "Физическая культура");
  EXPECT_EQ(p->TeacherName(pe11->Teacher), "Тетерин Прохор Власович");
  EXPECT_EQ(pe11->Hours, 2);
  EXPECT_EQ(p->SubjectName(p->Loads.back()->Subject), "ОБЗР");
}

// The bytes match only if decoding loses nothing that encoding wrote and Normalize changes nothing
// in the decoded demo.
TEST(Demo, SavesAndLoadsBack) {
  auto p = DemoProject();
  auto bytes = EncodeProject(*p);
  auto r = DecodeProject(bytes);
  ASSERT_TRUE(r.project) << r.err;
  r.project->Normalize();
  EXPECT_EQ(EncodeProject(*r.project), bytes);
}

// Only 6А and 6Б draw warnings, both at level 1, because 29 hours leave one free lesson under
// their 30-hour norm; every teacher's hours sit in the LoadNormal state for their rate.
TEST(Demo, ValidateGivesTheTwoSixthGradeWarnings) {
  auto p = DemoProject();
  auto issues = Validate(*p);
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].Level, 1);
  EXPECT_EQ(issues[0].Text, "Класс 6А: почти нет свободных уроков (29 из 30)");
  EXPECT_EQ(issues[1].Level, 1);
  EXPECT_EQ(issues[1].Text, "Класс 6Б: почти нет свободных уроков (29 из 30)");
  for (auto& t : p->Teachers) EXPECT_EQ(LoadState(p->TeacherHours(t->ID), t->Rate).State, LoadNormal) << t->Name;
}

// Every class stays at or under its ClassNorm cap; the table checks the А classes of grades 5 to
// 10 for a five-day week, and all 19 subjects appear in PlanSubjects.
TEST(Demo, ClassesWithinTheirNorm) {
  auto p = DemoProject();
  const std::map<std::string, int> norm = {{"5А", 29}, {"6А", 30}, {"7А", 32}, {"8А", 33}, {"9А", 33}, {"10А", 34}};
  for (auto& c : p->Classes) {
    auto n = ClassNorm(*p, *c);
    EXPECT_LE(p->ClassHours(c->ID), n.Max) << c->Name;
    if (norm.count(c->Name)) {
      EXPECT_EQ(n.Max, norm.at(c->Name)) << c->Name;
    }
  }
  EXPECT_EQ(ClassNorm(*p, *p->Classes[0]).Caption, "для 5-х классов при 5-дневке");
  EXPECT_EQ(PlanSubjects(*p).size(), 19u);
}

// Diff is hours minus rate, 23 - 18 = +5 and 16 - 18 = -2; Classes counts distinct classes, so 6А,
// 6Б and 8А give 3 for six items.
TEST(Demo, TariffFirstAndLastRows) {
  auto p = DemoProject();
  auto rows = Tariff(*p);
  ASSERT_EQ(rows.size(), 23u);
  auto& first = rows.front();
  EXPECT_EQ(first.T->Name, "Белозёрова Алла Тимофеевна");
  EXPECT_EQ(first.T->Rate, 18);
  EXPECT_EQ(first.Hours, 23);
  EXPECT_EQ(signedStr(first.Diff()), "+5");
  EXPECT_EQ(first.Classes, 3);
  EXPECT_EQ(first.What(), "6А Рус. яз. 6, 6А Литер. 3, 6Б Рус. яз. 6, 6Б Литер. 3, 8А Рус. яз. 3, 8А Литер. 2");
  auto& last = rows.back();
  EXPECT_EQ(last.T->Name, "Ярцева Лилия Германовна");
  EXPECT_EQ(last.Hours, 16);
  EXPECT_EQ(signedStr(last.Diff()), "-2");
  EXPECT_EQ(last.Classes, 3);
  EXPECT_EQ(last.What(), "9Б Рус. яз. 3, 9Б Литер. 3, 10А Рус. яз. 2, 10А Литер. 3, 11А Рус. яз. 2, 11А Литер. 3");
  // An English teacher's items carry the group.
  for (auto& r : rows) {
    // English items put the group label after the short subject name and before the hours.
    if (r.T->Name == "Вяткина Зоя Эдуардовна") {
      EXPECT_EQ(r.What(), "5А Англ. яз. (гр. 1) 3, 5Б Англ. яз. (гр. 1) 3, 6А Англ. яз. (гр. 1) 3, "
                          "6Б Англ. яз. (гр. 1) 3, 7А Англ. яз. (гр. 1) 3, 7Б Англ. яз. (гр. 1) 3");
    }
  }
}
