/*
 * Tests the study-plan helpers: ClassGrade reading a grade from a class name, SanPiNMax and
 * ClassNorm giving a weekly hour cap per grade and week length, ClassSubjectHours summing a
 * subject's hours in a class, PlanSubjects, and the Tariff rows that group a teacher's loads.
 * Projects are built through the School helper, whose cls, subject, teacher and load calls return
 * records already added to the project.
 */
#include <gtest/gtest.h>

#include "model/plan.h"
#include "model/validate/builder.h"

using namespace kel;
using kel::test::School;

TEST(ClassGrade, Names) {
  struct Case {
    const char* name;
    int grade;
  };
  const Case cases[] = {
      {"5А", 5},
      {" 05 Б ", 5},
      {"\u00a0\t7в\u3000", 7},
      {"11", 11},
      {"11А", 11},
      {"12Б", 0},
      {"111", 0},
      {"А5", 0},
      {"", 0},
      {"   ", 0},
      {"Подготовительный", 0},
      {"0", 0},
      {"00011", 11},
      {"99999999999999999999", 0},
      {"5²", 5},                    // a superscript is no decimal digit: reading stops
      {"\u0665А", 0},               // Arabic-Indic five
      {"5\u0661", 0},               // an ASCII digit followed by a digit of another script
      {"\uff15", 0},                // fullwidth five
      {"\xf0\x9d\x9f\x93", 0},      // mathematical bold five (U+1D7D3)
      {"\xff" "5", 0},              // invalid UTF-8 before the digit
  };
  // ClassGrade trims Unicode spaces, reads leading ASCII digits, zeros included, and returns 0
  // unless the number is 1 to 11; a digit of another script anywhere in the run gives 0, while a
  // superscript only ends the reading.
  for (auto& k : cases) EXPECT_EQ(ClassGrade(k.name), k.grade) << k.name;
}

// Any week other than six days uses the five-day table, so grade 5 is capped at 29 with 5 or 1
// days and at 32 with 6.
TEST(ClassNorm, ByGradeAndWeek) {
  EXPECT_EQ(SanPiNMax(0, 5), 0);
  EXPECT_EQ(SanPiNMax(12, 6), 0);
  EXPECT_EQ(SanPiNMax(-1, 5), 0);
  const int shortWeek[] = {21, 23, 23, 23, 29, 30, 32, 33, 33, 34, 34};
  const int sixDays[] = {21, 26, 26, 26, 32, 33, 35, 36, 36, 37, 37};
  for (int g = 1; g <= 11; g++) {
    EXPECT_EQ(SanPiNMax(g, 5), shortWeek[g - 1]);
    EXPECT_EQ(SanPiNMax(g, 1), shortWeek[g - 1]);
    EXPECT_EQ(SanPiNMax(g, 6), sixDays[g - 1]);
  }

  School six(6, 7);
  auto& c10 = six.cls("10А");
  auto n = ClassNorm(*six.p, c10);
  EXPECT_EQ(n.Max, 37);
  EXPECT_EQ(n.Caption, "для 10-х классов при 6-дневке");
  auto& prep = six.cls("Подготовительный");
  n = ClassNorm(*six.p, prep);
  EXPECT_EQ(n.Max, 0);
  EXPECT_EQ(n.Caption, "");
  EXPECT_EQ(ClassNorm(*six.p, six.cls("1А")).Max, 21);

  School five(5, 7);
  n = ClassNorm(*five.p, five.cls("5А"));
  EXPECT_EQ(n.Max, 29);
  EXPECT_EQ(n.Caption, "для 5-х классов при 5-дневке");
  EXPECT_EQ(ClassNorm(*five.p, five.cls("1Б")).Max, 21);

  // A four-day week takes the five-day cap, 30 for grade 6, while the caption still names 4 days.
  School four(4, 7);
  n = ClassNorm(*four.p, four.cls("6В"));
  EXPECT_EQ(n.Max, 30);
  EXPECT_EQ(n.Caption, "для 6-х классов при 4-дневке");
}

// English adds the whole-class 2 hours to the larger group's 3, giving 5, and any group load marks
// Split; the other class's 9 hours and an unknown subject count nothing.
TEST(ClassSubjectHours, GroupsAgainstClassHours) {
  School s;
  auto& c = s.cls("7Б");
  auto& eng = s.subject("Английский язык");
  auto& mat = s.subject("Математика");
  auto& other = s.cls("7В");
  s.load(c.ID, eng.ID, 0, 2);
  s.load(c.ID, eng.ID, 0, 3, 1, 2);
  s.load(c.ID, eng.ID, 0, 3, 2, 2);
  s.load(c.ID, mat.ID, 0, 4);
  s.load(other.ID, eng.ID, 0, 9);
  EXPECT_EQ(ClassSubjectHours(*s.p, c.ID, eng.ID).Hours, 5);
  EXPECT_TRUE(ClassSubjectHours(*s.p, c.ID, eng.ID).Split);
  EXPECT_EQ(ClassSubjectHours(*s.p, c.ID, mat.ID).Hours, 4);
  EXPECT_FALSE(ClassSubjectHours(*s.p, c.ID, mat.ID).Split);
  EXPECT_EQ(ClassSubjectHours(*s.p, c.ID, 999).Hours, 0);
  EXPECT_FALSE(ClassSubjectHours(*s.p, c.ID, 999).Split);
}

// Group 2 of 2 sums to 3 + 1 = 4, beating group 1 of 2 with 2 and group 1 of 3 with 3.
TEST(ClassSubjectHours, UnequalGroupsTakeTheLargestWhileClassHoursTakesTheFirst) {
  School s;
  auto& c = s.cls("8А");
  auto& eng = s.subject("Английский язык");
  s.load(c.ID, eng.ID, 0, 2, 1, 2);
  s.load(c.ID, eng.ID, 0, 3, 2, 2);
  s.load(c.ID, eng.ID, 0, 1, 2, 2);  // a second load of group 2 of 2 adds to that group
  s.load(c.ID, eng.ID, 0, 3, 1, 3);  // group 1 of 3 is another group
  auto h = ClassSubjectHours(*s.p, c.ID, eng.ID);
  EXPECT_EQ(h.Hours, 4);
  EXPECT_TRUE(h.Split);
  // ClassHours counts the first load of each (subject, groups) pair: 2 (of 2) + 3 (of 3).
  EXPECT_EQ(s.p->ClassHours(c.ID), 5);
}

// Only subjects with a load appear, each once, in project order rather than load order; a
// zero-hour load still counts and the unknown subject 999 is skipped.
TEST(PlanSubjects, UsedSubjectsInProjectOrder) {
  School s;
  auto& c = s.cls("5А");
  auto& a = s.subject("А");
  s.subject("Б");
  s.subject("В");
  auto& d = s.subject("Г");
  s.load(c.ID, d.ID, 0, 1);
  s.load(c.ID, a.ID, 0, 0);
  s.load(c.ID, d.ID, 0, 1);
  s.load(c.ID, 999, 0, 1);
  std::vector<std::string> names;
  for (auto& x : PlanSubjects(*s.p)) names.push_back(x->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"А", "Г"}));
}

// Only teacher t has a row, since the teacherless load belongs to none; hours 1 + 2 + 3 + 4 + 5 +
// 5 = 20 against rate 18 give Diff 2, and the deleted class, 5А, 5Б and 10А make 4 classes.
TEST(Tariff, ItemsSortedByGradeThenClassName) {
  School s;
  auto& c10 = s.cls("10А");
  auto& c5b = s.cls("5Б");
  auto& c5a = s.cls("5А");
  auto& mat = s.subject("Математика", 1, "Мат.");
  auto& eng = s.subject("Английский язык", 1, "Англ.");
  auto& t = s.teacher("Иванова Анна Петровна", 18);
  s.load(c10.ID, mat.ID, t.ID, 4);
  s.load(c5b.ID, mat.ID, t.ID, 5);
  s.load(c5a.ID, eng.ID, t.ID, 3, 1, 2);
  s.load(999, mat.ID, t.ID, 1);       // a deleted class comes first
  s.load(c5a.ID, 998, t.ID, 2);       // a deleted subject
  s.load(c5a.ID, mat.ID, t.ID, 5);
  s.load(c5a.ID, mat.ID, 0, 7);       // no teacher: in no row
  auto rows = Tariff(*s.p);
  ASSERT_EQ(rows.size(), 1u);
  auto& r = rows[0];
  EXPECT_EQ(r.T.get(), &t);
  EXPECT_EQ(r.Hours, 20);
  EXPECT_EQ(r.Classes, 4);
  EXPECT_EQ(r.Diff(), 2);
  ASSERT_EQ(r.Items.size(), 6u);
  EXPECT_EQ(r.Items[1].Group, "гр. 1");
  EXPECT_EQ(r.Items[0].Group, "");
  EXPECT_EQ(r.What(), "— Мат. 1, 5А Англ. (гр. 1) 3, 5А — 2, 5А Мат. 5, 5Б Мат. 5, 10А Мат. 4");
}

TEST(Tariff, WhatOfTheExampleRow) {
  School s;
  auto& c5 = s.cls("5А");
  auto& c7 = s.cls("7Б");
  auto& mat = s.subject("Математика", 1, "Мат.");
  auto& eng = s.subject("Английский язык", 1, "Англ.");
  auto& t = s.teacher("Петров", 27);
  s.load(c7.ID, eng.ID, t.ID, 3, 1, 2);
  s.load(c5.ID, mat.ID, t.ID, 5);
  auto rows = Tariff(*s.p);
  // Items follow grade, so 5А comes before 7Б; 5 + 3 hours against rate 27 give -19.
  EXPECT_EQ(rows.at(0).What(), "5А Мат. 5, 7Б Англ. (гр. 1) 3");
  EXPECT_EQ(rows.at(0).Diff(), -19);
  EXPECT_EQ(signedStr(rows.at(0).Diff()), "-19");
}

// Teachers without loads get rate 18 and Diff -18; names compare in lower case with Latin before
// Cyrillic, ё after я, and equal names such as иванов and Иванов keep their creation order.
TEST(Tariff, RowsSortedByLowerCaseNameStably) {
  School s;
  const char* names[] = {"ёжиков", "Яковлев", "иванов", "Иванов", "Ёлкин", "Абрамов", "яковлев", "Zimmer", "adams"};
  for (auto n : names) s.teacher(n);
  auto rows = Tariff(*s.p);
  std::vector<std::string> got;
  for (auto& r : rows) {
    got.push_back(r.T->Name);
    EXPECT_EQ(r.Hours, 0);
    EXPECT_EQ(r.Classes, 0);
    EXPECT_TRUE(r.Items.empty());
    EXPECT_EQ(r.What(), "");
    EXPECT_EQ(r.Diff(), -18);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"adams", "Zimmer", "Абрамов", "иванов", "Иванов", "Яковлев", "яковлев",
                                           "ёжиков", "Ёлкин"}));
}

// Only positive values get a plus sign; zero prints bare.
TEST(SignedStr, Signs) {
  EXPECT_EQ(signedStr(3), "+3");
  EXPECT_EQ(signedStr(0), "0");
  EXPECT_EQ(signedStr(-4), "-4");
}
