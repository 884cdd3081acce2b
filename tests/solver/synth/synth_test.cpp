// The generated schools that the benchmarks use.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "model/validate.h"
#include "solver/fixture.h"
#include "tools/synth/synth.h"

using namespace kel;

// Checks the schools that SynthSchool and SynthSubs generate: the shape of a 44-class school
// (class names per grade, gyms, teacher hours and wishes, English groups, doubles, whether every
// class fits its week, validation), that one seed always encodes to the same project and another
// seed to a different one, and that substitution records fall on consecutive school days, point at
// existing loads and teachers, and read back to the same bytes. Each test builds its own project,
// so they share no state.
TEST(Synth, ShapeOfA44ClassSchool) {
  auto p = SynthSchool(44, 1);
  ASSERT_EQ(p->Classes.size(), 44u);
  EXPECT_EQ(p->Days, 5);
  std::map<std::string, int> perGrade;
  // The grade is the name without its one-letter suffix, so "11Г" counts under "11"; 11 grades of
  // 4 classes make the 44.
  for (auto& c : p->Classes) perGrade[c->Name.substr(0, c->Name.size() - std::string("А").size())]++;
  EXPECT_EQ(perGrade.size(), 11u);
  for (auto& [g, n] : perGrade) EXPECT_EQ(n, 4) << g;
  EXPECT_EQ(p->Classes[0]->Name, "1А");
  EXPECT_EQ(p->Classes[43]->Name, "11Г");

  int gyms = 0;
  for (auto& r : p->Rooms) gyms += r->Capacity == 2;
  EXPECT_GE(gyms, 2);
  int outside = 0, wishes = 0, closed = 0;
  for (auto& t : p->Teachers) {
    int64_t h = p->TeacherHours(t->ID);
    EXPECT_LE(h, 27) << t->Name;
    // These are teachers with fewer than 16 hours; at most two may have so few.
    outside += h < 16;
    wishes += t->NoFirst || t->NoGaps || t->MethodDay == -1 || !t->Avoid.empty();
    for (bool b : t->Busy) closed += b;
    EXPECT_NE(t->Room, 0) << t->Name;
  }
  EXPECT_LE(outside, 2);
  EXPECT_GT(wishes, 0);
  EXPECT_GT(closed, 0);
  // English in two groups with two teachers; some double periods
  std::map<int32_t, std::set<int32_t>> engTeachers;
  int doubles = 0;
  for (auto& l : p->Loads) {
    if (l->Group > 0) {
      EXPECT_EQ(l->GroupsOf, 2);
      engTeachers[l->Class].insert(l->Teacher);
    }
    doubles += l->Doubles;
  }
  // With grades 2 to 11 having groups, 10 grades × 4 classes gives 40.
  EXPECT_EQ(engTeachers.size(), 40u);  // grades 2 to 11
  for (auto& [c, ts] : engTeachers) EXPECT_EQ(ts.size(), 2u);
  EXPECT_GT(doubles, 0);
  // every class fits into its week; nothing is wrong with the data
  for (auto& c : p->Classes) EXPECT_LE(p->ClassHours(c->ID), ClassAvailable(*p, *c)) << c->Name;
  for (auto& i : Validate(*p)) EXPECT_LT(i.Level, 2) << i.Text;
}

TEST(Synth, SameSeedSameSchool) {
  EXPECT_EQ(EncodeProject(*SynthSchool(20, 7)), EncodeProject(*SynthSchool(20, 7)));
  EXPECT_NE(EncodeProject(*SynthSchool(20, 7)), EncodeProject(*SynthSchool(20, 8)));
  for (int n : {1, 3, 11, 60}) {
    auto p = SynthSchool(n, 2);
    EXPECT_EQ(p->Classes.size(), size_t(n));
    auto sv = NewSolver(p);
    EXPECT_GT(sv->U.size(), 0u);
    // Building the solver's units from a generated school drops no hours.
    EXPECT_EQ(sv->lostHours, 0);
  }
}

TEST(Synth, SubstitutionRecordsForTheBiggestFiles) {
  auto p = SynthSchool(12, 3);
  SynthSubs(*p, 130, 3);
  ASSERT_EQ(p->Subs.size(), 130u);
  // 60 a school day from Friday 01.09.2000: Friday, then Monday, then Tuesday
  EXPECT_EQ(p->Subs[0]->Date, "01.09.2000");
  EXPECT_EQ(p->Subs[59]->Date, "01.09.2000");
  // At 60 records a day, 0–59 fall on Friday, 60–119 on Monday the 4th after the weekend, and
  // 120–129 on Tuesday.
  EXPECT_EQ(p->Subs[60]->Date, "04.09.2000");
  EXPECT_EQ(p->Subs[129]->Date, "05.09.2000");
  // Friday is day 4 and Tuesday day 1, so Monday counts as 0.
  EXPECT_EQ(p->Subs[0]->Day, 4);
  EXPECT_EQ(p->Subs[129]->Day, 1);
  for (auto& s : p->Subs) {
    LoadP l = p->Load(s->Load);
    ASSERT_TRUE(l);
    EXPECT_EQ(s->Absent, l->Teacher);
    EXPECT_TRUE(p->Teacher(s->Teacher));
    EXPECT_LT(s->Per, p->Periods);
  }
  // what is written reads back to the same bytes
  std::string bytes = EncodeProject(*p);
  LoadResult r = ReadProjectBytes(bytes);
  ASSERT_TRUE(r.project);
  EXPECT_EQ(EncodeProject(*r.project), bytes);
}
