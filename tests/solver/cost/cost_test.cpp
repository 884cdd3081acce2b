// The cost terms, worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "solver/fixture.h"

using namespace kel;
using namespace kel::test;

// Two days of four periods; one class, one teacher; M twice, R once.
TEST(SolverCost, TotalCostOfASmallCase) {
  School s(2, 4);
  auto c = s.cls("5А");
  auto t = s.teacher("Т");
  auto m = s.load(c, s.subject("М", 6, 1), t, 2);
  auto r = s.load(c, s.subject("Р", 4, 2), t, 1);
  auto sv = s.solver();
  EXPECT_EQ(sv->wWin, 12.0);
  EXPECT_DOUBLE_EQ(sv->cTarget[0], 7.36);  // 16 / (0.92 + 1.08) × 0.92
  EXPECT_DOUBLE_EQ(sv->cTarget[1], 8.64);
  EXPECT_DOUBLE_EQ(sv->cAvgCnt[0], 1.5);
  EXPECT_DOUBLE_EQ(sv->tAvg[0], 1.5);
  put(*sv, blockOf(*sv, m, 0), 0, 0);
  put(*sv, blockOf(*sv, r), 0, 2);
  put(*sv, blockOf(*sv, m, 1), 1, 1);
  // class Monday: 8×0.5 + one gap 90 + 1.6×|10 − 7.36|
  EXPECT_NEAR(sv->classDayCost(0, 0), 4 + 90 + 4.224, 1e-9);
  // class Tuesday: 8×0.5 + late start 25 + 1.6×|6 − 8.64|
  EXPECT_NEAR(sv->classDayCost(0, 1), 4 + 25 + 4.224, 1e-9);
  // teacher Monday: one window 12 + 3×|2 − 1.5|; Tuesday 3×|1 − 1.5|
  EXPECT_NEAR(sv->teacherDayCost(0, 0), 13.5, 1e-9);
  EXPECT_NEAR(sv->teacherDayCost(0, 1), 1.5, 1e-9);
  EXPECT_NEAR(sv->TotalCost(), 146.448, 1e-9);

  sv->unplace(blockOf(*sv, r));
  EXPECT_NEAR(sv->TotalCost(), 4000 + (4 + 2.176) + 33.224 + 1.5 + 1.5, 1e-9);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

TEST(SolverCost, UnplacedHoursCost4000Each) {
  School s;
  auto c = s.cls("5А");
  s.load(c, s.subject("М"), s.teacher("Т"), 3);
  auto sv = s.solver();
  EXPECT_GE(sv->TotalCost(), 12000.0);
  EXPECT_LT(sv->TotalCost(), 13000.0);
}

namespace {
// The class-day terms that every case has: uneven day and difficulty off target.
double baseTerms(const Solver& sv, int c, int d) {
  int n = 0;
  for (int p = 0; p < sv.NP; p++) n += sv.cAll[size_t(c) * sv.SL + d * sv.NP + p] > 0;
  return 8 * std::abs(n - sv.cAvgCnt[size_t(c)]) +
         1.6 * std::abs(sv.cDiff(c, d) - sv.cTarget[size_t(c) * sv.D + d]);
}
}  // namespace

TEST(SolverCost, ClassDayRules) {
  struct Place {
    int load, k, d, p;  // load index, its k-th block, day, period
  };
  struct Case {
    const char* name;
    int start;
    std::vector<Place> put;
    int day;
    double extra;
  };
  // loads: 0..2 single subjects A, B, C of 1 hour; 3 English group 1 of 3; 4 English group 1
  // of 2; 5 group 2 of 2; 6 subject S of 3 hours (limit 3); 7 a double and a single of S2
  // (limit 3); 8 a two-hour subject L
  const Case cases[] = {
      {"lessons at 0, 1, 4: two gaps", 0, {{0, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 0, 4}}, 0, 180},
      {"start 1, first lesson at 3", 1, {{0, 0, 0, 3}}, 0, 50},
      {"group 1 of 3 alone", 0, {{3, 0, 0, 0}}, 0, 24},
      {"groups 1 and 2 of 2 together", 0, {{4, 0, 0, 0}, {5, 0, 0, 0}}, 0, 0},
      {"one subject at 1, 2, 5", 0, {{6, 0, 0, 1}, {6, 1, 0, 2}, {6, 2, 0, 5}}, 0, 180 + 25 + 2 + 14},
      {"double at 1-2, single at 3", 0, {{7, 0, 0, 1}, {7, 1, 0, 3}}, 0, 25 + 2},
      {"two-hour subject Monday and Tuesday", 0, {{8, 0, 0, 0}, {8, 1, 1, 0}}, 0, 5},
      {"... Tuesday itself", 0, {{8, 0, 0, 0}, {8, 1, 1, 0}}, 1, 0},
      {"Thursday and Friday", 0, {{8, 0, 3, 0}, {8, 1, 4, 0}}, 3, 5},
      {"the last day never", 0, {{8, 0, 3, 0}, {8, 1, 4, 0}}, 4, 0},
  };
  for (const Case& cs : cases) {
    School s;
    auto c = s.cls("5А", 0, cs.start);
    std::vector<LoadP> l;
    for (const char* n : {"A", "B", "C"}) l.push_back(s.load(c, s.subject(n), s.teacher(n), 1));
    auto e = s.subject("Англ", 8, 3);
    l.push_back(s.load(c, e, s.teacher("E1"), 1, 0, 1, 3));
    l.push_back(s.load(c, e, s.teacher("E2"), 1, 0, 1, 2));
    l.push_back(s.load(c, e, s.teacher("E3"), 1, 0, 2, 2));
    l.push_back(s.load(c, s.subject("S", 5, 3), s.teacher("S"), 3));
    l.push_back(s.load(c, s.subject("S2", 5, 3), s.teacher("S2"), 3, 1));
    l.push_back(s.load(c, s.subject("L"), s.teacher("L"), 2));
    auto sv = s.solver();
    for (const Place& pl : cs.put) put(*sv, blockOf(*sv, l[size_t(pl.load)], pl.k), pl.d, pl.p);
    EXPECT_NEAR(sv->classDayCost(0, cs.day) - baseTerms(*sv, 0, cs.day), cs.extra, 1e-9) << cs.name;
    EXPECT_EQ(sv->CheckInvariants(), "") << cs.name;
  }
}

// Of several blocks of a subject starting in one period the longest counts, whatever the order
// in which they were placed.
TEST(SolverCost, RepeatedSubjectTakesTheLongestBlock) {
  for (bool doubleFirst : {true, false}) {
    School s;
    auto c = s.cls("5А");
    auto e = s.subject("Англ", 8, 3);
    auto g1 = s.load(c, e, s.teacher("E1"), 2, 1, 1, 2);
    auto g2 = s.load(c, e, s.teacher("E2"), 2, 0, 2, 2);
    auto sv = s.solver();
    int dbl = blockOf(*sv, g1), a = blockOf(*sv, g2, 0), b = blockOf(*sv, g2, 1);
    if (doubleFirst) {
      put(*sv, dbl, 0, 0);
      put(*sv, a, 0, 0);
    } else {
      put(*sv, a, 0, 0);
      put(*sv, dbl, 0, 0);
    }
    put(*sv, b, 0, 2);
    // periods 1 and 2 hold one group of two: 12 each; the single at 2 follows the double: 2
    EXPECT_NEAR(sv->classDayCost(0, 0) - baseTerms(*sv, 0, 0), 24 + 2, 1e-9) << doubleFirst;
  }
}

TEST(SolverCost, TeacherDayRules) {
  School s;
  auto c = s.cls("5А");
  auto m = s.subject("М", 5, 5);
  auto noGap = s.teacher("Без окон");
  noGap->NoGaps = true;
  auto busy = s.teacher("Один день");
  busy->Busy.resize(kWeekFlags, false);
  for (int d = 1; d < 5; d++)
    for (int p = 0; p < kDayPeriods; p++) busy->Busy[BusyIdx(d, p)] = true;
  auto avoid = s.teacher("Не первым");
  avoid->NoFirst = true;
  auto meth = s.teacher("Методист");
  meth->MethodDay = -1;
  auto l1 = s.load(c, m, noGap, 2);
  auto l2 = s.load(c, m, busy, 3);
  auto l3 = s.load(c, m, avoid, 1);
  auto l4 = s.load(c, m, meth, 2);
  auto sv = s.solver();
  put(*sv, blockOf(*sv, l1, 0), 0, 0);
  put(*sv, blockOf(*sv, l1, 1), 0, 2);
  // one window at weight 1: 12 + 140, and 3×|2 − 0.4| for the day's count
  EXPECT_NEAR(sv->teacherDayCost(0, 0), 12 + 140 + 4.8, 1e-9);
  EXPECT_EQ(sv->teacherDay(0, 0).lessons, 2);
  EXPECT_EQ(sv->teacherDay(0, 0).windows, 1);
  // three hours on the one open day: average 3, a day with one lesson pays 3×2 + 10
  EXPECT_DOUBLE_EQ(sv->tAvg[1], 3.0);
  put(*sv, blockOf(*sv, l2, 0), 0, 4);
  EXPECT_NEAR(sv->teacherDayCost(1, 0), 16, 1e-9);
  put(*sv, blockOf(*sv, l3), 1, 0);
  EXPECT_NEAR(sv->teacherDayCost(2, 1), 45 + 3 * (1 - 0.2), 1e-9);
  // teacher 3 visits Thursday first (3 mod 5) and, with no marks, keeps it
  ASSERT_EQ(sv->tMeth[3], 3);
  put(*sv, blockOf(*sv, l4, 0), 3, 1);
  EXPECT_NEAR(sv->teacherDayCost(3, 3), 70 + 3 * (1 - 0.4), 1e-9);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

TEST(SolverCost, PickMethodDayVisitOrder) {
  School s;
  std::vector<TeacherP> t;
  for (int k = 0; k < 4; k++) {
    t.push_back(s.teacher("T" + std::to_string(k)));
    t.back()->MethodDay = -1;
  }
  // teacher 2 has no marks: Wednesday, the first day visited
  // teacher 3 (visits Thu, Fri, Mon, Tue, Wed): one avoided period on Monday and on Friday:
  // Friday comes first in its order
  t[3]->Avoid.resize(kWeekFlags, false);
  t[3]->Avoid[BusyIdx(0, 3)] = true;
  t[3]->Avoid[BusyIdx(4, 3)] = true;
  // teacher 1: Friday wholly closed: no automatic method day, even with wishes elsewhere
  t[1]->Busy.resize(kWeekFlags, false);
  for (int p = 0; p < kDayPeriods; p++) t[1]->Busy[BusyIdx(4, p)] = true;
  t[1]->Avoid.resize(kWeekFlags, false);
  t[1]->Avoid[BusyIdx(2, 0)] = true;
  // teacher 0: the most marked day wins
  t[0]->Busy.resize(kWeekFlags, false);
  t[0]->Busy[BusyIdx(1, 0)] = true;
  t[0]->Busy[BusyIdx(3, 0)] = true;
  t[0]->Busy[BusyIdx(3, 1)] = true;
  auto sv = s.solver();
  EXPECT_EQ(sv->pickMethodDay(2), 2);
  EXPECT_EQ(sv->pickMethodDay(3), 4);
  EXPECT_EQ(sv->pickMethodDay(1), -1);
  EXPECT_EQ(sv->pickMethodDay(0), 3);
  EXPECT_EQ(sv->tMeth[2], 2);
  EXPECT_EQ(sv->tMeth[1], -1);
}

TEST(SolverCost, TouchedDays) {
  School s(5, 7);
  s.cls("5А");
  s.cls("5Б");
  auto sv = s.solver();
  sv->cdN = sv->tdN = 0;
  sv->addCD(2, 1);
  sv->addCD(1, 1);
  sv->addCD(0, 0);
  sv->addTD(-1, 3);  // no teacher: nothing
  sv->addTD(1, 3);
  sv->addTD(1, 3);
  EXPECT_EQ(std::vector<int32_t>(sv->cdS, sv->cdS + sv->cdN), (std::vector<int32_t>{7, 6, 5, 0}));
  EXPECT_EQ(std::vector<int32_t>(sv->tdS, sv->tdS + sv->tdN), std::vector<int32_t>{8});
}

// A class with more subjects than the day masks hold takes the long way; the figures agree.
TEST(SolverCost, ClassWithManySubjects) {
  School s(5, 14);
  auto c = s.cls("10А");
  std::vector<LoadP> l;
  for (int k = 0; k < 70; k++) {
    auto subj = s.subject("S" + std::to_string(k), 1 + k % 13, 2);
    l.push_back(s.load(c, subj, nullptr, k % 3 == 0 ? 1 : 2, 0, k % 5 == 1 ? 1 + k % 2 : 0, k % 5 == 1 ? 2 : 0));
  }
  auto sv = s.solver(3);
  ASSERT_TRUE(sv->cWide[0]);
  Rng r(5);
  for (int k = 0; k < 4000; k++) {
    int i = r.below(int(sv->U.size())), d = r.below(5), p = r.below(14);
    if (sv->U[i].d < 0 && sv->canPlace(i, d, p)) {
      sv->place(i, d, p);
    } else if (r.below(3) == 0) {
      sv->unplace(i);
    }
    if (k % 500 == 499) {
      ASSERT_EQ(sv->CheckInvariants(), "") << k;
    }
  }
  EXPECT_GT(sv->U.size() - size_t(sv->unplHours), 20u);
}
