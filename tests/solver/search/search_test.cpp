// The greedy start, single annealing steps and Run.
#include <gtest/gtest.h>

#include <cmath>

#include "model/demo.h"
#include "solver/fixture.h"

using namespace kel;
using namespace kel::test;

namespace {

// Two classes sharing teachers, with groups and a double.
School smallSchool() {
  // Each class gets 4 maths, 4 Russian, two English groups of 2 hours and 2 hours of labour as one
  // double: 13 blocks per class and 26 in all. Both classes share every teacher.
  School s;
  auto a = s.cls("5А", 6), b = s.cls("5Б", 6);
  auto m = s.subject("Математика", 10), r = s.subject("Русский язык", 8, 2), e = s.subject("Английский", 8);
  auto tr = s.subject("Труд", 3, 2);
  auto tm = s.teacher("Математик"), tru = s.teacher("Русист"), e1 = s.teacher("Англ1"), e2 = s.teacher("Англ2");
  auto tt = s.teacher("Трудовик");
  for (auto& c : {a, b}) {
    s.load(c, m, tm, 4);
    s.load(c, r, tru, 4);
    s.load(c, e, e1, 2, 0, 1, 2);
    s.load(c, e, e2, 2, 0, 2, 2);
    s.load(c, tr, tt, 2, 1);
  }
  return s;
}

struct Reports {
  std::vector<Progress> all;
  // The lambda captures `this`, so the `Reports` must outlive the run that calls it.
  ProgressFn fn() {
    return [this](const Progress& p) { all.push_back(p); };
  }
};

}  // namespace

// The clock is read only once per 512 steps, so even a spent time limit lets 511 steps run. One
// final report follows with `Frac` 1.
TEST(SolverRun, ZeroLimitStillRuns511Steps) {
  School s = smallSchool();
  auto sv = s.solver(5);
  StepClock clock(1);
  Reports rep;
  sv->Run(0, true, rep.fn(), nullptr, &clock);
  EXPECT_EQ(sv->runInfo.steps, 511);
  ASSERT_EQ(rep.all.size(), 1u);
  const Progress& p = rep.all[0];
  EXPECT_EQ(p.Frac, 1.0);
  // The final report's cost equals the running cost, which equals a fresh full count.
  EXPECT_EQ(p.Cost, sv->cur);
  EXPECT_EQ(sv->cur, sv->TotalCost());
  auto st = sv->Stats();
  EXPECT_EQ(p.Unplaced, st.Unplaced);
  EXPECT_EQ(p.Windows, st.Windows);
  EXPECT_EQ(p.ClassGaps, st.ClassGaps);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

// The stop flag is read at the same check as the clock, so a flag set beforehand still lets 511
// steps run. The cost ends no higher than a greedy start from the same seed.
TEST(SolverRun, PresetStopFlagEndsAtTheFirstCheck) {
  School s = smallSchool();
  auto start = s.solver(9);
  start->greedy();
  const double greedyCost = start->TotalCost();
  auto sv = s.solver(9);
  std::atomic<int32_t> stop{1};
  StepClock clock(1);
  Reports rep;
  // With a 1 ns clock, a limit of 10^12 ns is never reached, so only the flag stops the run.
  sv->Run(1'000'000'000'000, true, rep.fn(), &stop, &clock);
  EXPECT_EQ(sv->runInfo.steps, 511);
  EXPECT_EQ(rep.all.size(), 1u);
  EXPECT_LE(sv->cur, greedyCost);  // the best seen is left in place
  EXPECT_EQ(sv->CheckInvariants(), "");
}

// With every block pinned no step is taken: the places stay as they were, and one final report is
// still sent.
TEST(SolverRun, AllPinnedMakesNoStep) {
  School s = smallSchool();
  auto sv = s.solver(3);
  sv->greedy();
  for (int i = 0; i < int(sv->U.size()); i++) sv->SetPin(i, true);
  auto before = places(*sv);
  const double cost = sv->TotalCost();
  StepClock clock(1000);
  Reports rep;
  sv->Run(1'000'000'000, true, rep.fn(), nullptr, &clock);
  EXPECT_EQ(sv->runInfo.steps, 0);
  EXPECT_EQ(places(*sv), before);
  ASSERT_EQ(rep.all.size(), 1u);
  EXPECT_EQ(rep.all[0].Frac, 1.0);
  EXPECT_DOUBLE_EQ(rep.all[0].Cost, cost);
}

TEST(SolverRun, FreshKeepsPinnedAndImproveKeepsThePlacement) {
  School s = smallSchool();
  auto sv = s.solver(4);
  sv->greedy();
  ASSERT_EQ(sv->unplHours, 0);
  const int pinned = 0;
  sv->SetPin(pinned, true);
  const auto at = std::make_pair(sv->U[0].d, sv->U[0].p);
  // Saving the placement and pins into the project makes every solver built from `s.p` start from
  // them.
  s.p->Lessons = sv->Lessons();

  // improving: greedy adds only what is missing
  auto again = NewSolver(s.p);
  again->Seed(1);
  const int moved = 3;
  // With one block unplaced, `greedy` may place only that block; every other block must keep its
  // place.
  again->Unplace(moved);
  auto before = places(*again);
  again->greedy();
  auto after = places(*again);
  for (size_t i = 0; i < after.size(); i++)
    if (int(i) != moved) {
      EXPECT_EQ(after[i], before[i]) << i;
    }
  EXPECT_GE(again->U[moved].d, 0);

  // fresh: the pinned block stays, the rest is placed anew
  auto fresh = NewSolver(s.p);
  fresh->Seed(2);
  StepClock clock(1);
  // A zero limit still runs 511 steps, yet the pinned block must end exactly where it was saved.
  fresh->Run(0, true, nullptr, nullptr, &clock);
  EXPECT_TRUE(fresh->U[0].pin);
  EXPECT_EQ(std::make_pair(fresh->U[0].d, fresh->U[0].p), at);
  EXPECT_EQ(fresh->CheckInvariants(), "");
}

TEST(SolverRun, ProgressWhileRunning) {
  School s = smallSchool();
  auto sv = s.solver(6);
  // A limit of 2 s at 2 ms per reading gives 1000 readings. With reports more than 120 ms apart,
  // one comes every 61 readings, so 999 / 61 = 16 reports plus the final one gives 17.
  StepClock clock(2'000'000);  // 2 ms per reading: one reading per 512 steps
  Reports rep;
  sv->Run(2'000'000'000, true, rep.fn(), nullptr, &clock);
  ASSERT_GE(rep.all.size(), 10u);
  double lastFrac = -1;
  for (size_t k = 0; k + 1 < rep.all.size(); k++) {
    const Progress& p = rep.all[k];
    EXPECT_GE(p.Frac, 0.0);
    EXPECT_LT(p.Frac, 1.0);
    EXPECT_GT(p.Frac, lastFrac);
    lastFrac = p.Frac;
    // This school reaches a timetable without windows or class gaps before the first report.
    EXPECT_EQ(p.Windows, 0);
    EXPECT_EQ(p.ClassGaps, 0);
    EXPECT_GE(p.Unplaced, 0);
  }
  EXPECT_EQ(rep.all.back().Frac, 1.0);
  // reports come more than 120 ms apart: every 61 readings
  EXPECT_EQ(rep.all.size(), 999u / 61 + 1);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

TEST(SolverRun, SameSeedSameTimetable) {
  School s = smallSchool();
  std::vector<std::pair<int, int>> first;
  // Two runs with the same seed and identical fake clocks must give the same places.
  for (int k = 0; k < 2; k++) {
    auto sv = s.solver(77);
    StepClock clock(100'000);
    sv->Run(50'000'000, true, nullptr, nullptr, &clock);
    if (k == 0) {
      first = places(*sv);
    } else {
      EXPECT_EQ(places(*sv), first);
    }
  }
}

TEST(SolverRun, ClassStartingTooLateForADouble) {
  School s(5, 7);
  // The class starts at period 6 of 7, so a double starting there would need period 7, which is
  // off the grid, and the load's first block stays unplaced.
  auto c = s.cls("11А", 0, 6);
  auto l = s.load(c, s.subject("Физика"), s.teacher("Ф"), 3, 1);
  auto sv = s.solver(1);
  StepClock clock(1);
  sv->Run(0, true, nullptr, nullptr, &clock);
  EXPECT_EQ(sv->U[size_t(blockOf(*sv, l, 0))].d, -1);
  EXPECT_EQ(sv->runInfo.steps, 511);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

// A cost bar of 10^12 accepts any cost rise, so each refusal here comes from the blockers alone,
// and a refused move changes no place.
TEST(SolverStep, NeverThreeBlockersNorAPinnedOne) {
  School s;
  auto c = s.cls("5А");
  auto e = s.subject("Англ", 8);
  std::vector<LoadP> g;
  for (int k = 1; k <= 3; k++) g.push_back(s.load(c, e, s.teacher("E" + std::to_string(k)), 1, 0, k, 3));
  auto tm = s.teacher("М");
  auto w = s.load(c, s.subject("М"), tm, 1);
  auto x = s.load(s.cls("5Б"), s.subject("М"), tm, 1);
  auto sv = s.solver();
  for (auto& l : g) put(*sv, blockOf(*sv, l), 0, 0);
  const int i = blockOf(*sv, w), j = blockOf(*sv, x);
  std::vector<int32_t> buf;
  auto before = places(*sv);
  EXPECT_FALSE(sv->tryMove(i, 0, 0, 1e12, buf));  // three group lessons in the way
  EXPECT_EQ(places(*sv), before);
  // `j` is `tm`'s lesson in 5Б, pinned, so `w` cannot take its slot.
  put(*sv, j, 1, 1);
  sv->SetPin(j, true);
  before = places(*sv);
  EXPECT_FALSE(sv->tryMove(i, 1, 1, 1e12, buf));  // the teacher's pinned lesson
  EXPECT_EQ(places(*sv), before);
  put(*sv, i, 2, 0);
  sv->SetPin(i, true);
  EXPECT_FALSE(sv->tryMove(i, 3, 0, 1e12, buf));  // a pinned block never moves
  EXPECT_EQ(sv->U[i].d, 2);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

TEST(SolverStep, SwapOrUnplace) {
  for (bool fits : {true, false}) {
    School s;
    auto c = s.cls("5А");
    auto tA = s.teacher("А"), tB = s.teacher("Б");
    auto a = s.load(c, s.subject("М"), tA, 1);
    auto b = s.load(c, s.subject("Р"), tB, 1);
    tB->Busy.resize(kWeekFlags, false);
    // Whether `b` can take `a`'s old place decides between a swap and unplacing `b`.
    if (!fits) tB->Busy[BusyIdx(0, 0)] = true;  // b cannot go to a's old place
    auto sv = s.solver();
    int i = blockOf(*sv, a), j = blockOf(*sv, b);
    put(*sv, i, 0, 0);
    put(*sv, j, 2, 3);
    std::vector<int32_t> buf;
    // `tryMove` adjusts `cur` by the step's change, so `cur` is set to the full cost first and the
    // change is checked against a fresh count afterwards.
    sv->cur = sv->TotalCost();
    const double before = sv->cur;
    ASSERT_TRUE(sv->tryMove(i, 2, 3, 1e12, buf));
    EXPECT_EQ(sv->U[i].d, 2);
    EXPECT_EQ(sv->U[i].p, 3);
    EXPECT_EQ(sv->U[j].d, fits ? 0 : -1);
    EXPECT_EQ(sv->U[j].p, fits ? 0 : -1);
    EXPECT_NEAR(sv->cur - before, sv->TotalCost() - before, 1e-6);
    EXPECT_EQ(sv->CheckInvariants(), "");
  }
}

// A blocker without a teacher swapped into the old place: the touched days of the swap have
// no teacher-day for it.
TEST(SolverStep, SwapWithTeacherlessBlocker) {
  School s;
  auto c = s.cls("5А");
  auto a = s.load(c, s.subject("М"), s.teacher("А"), 1);
  auto b = s.load(c, s.subject("Р"), nullptr, 1);
  auto sv = s.solver();
  int i = blockOf(*sv, a), j = blockOf(*sv, b);
  put(*sv, i, 0, 0);
  put(*sv, j, 3, 2);
  std::vector<int32_t> buf;
  sv->cur = sv->TotalCost();
  const double before = sv->cur;
  ASSERT_TRUE(sv->tryMove(i, 3, 2, 1e12, buf));
  EXPECT_EQ(sv->U[j].d, 0);
  // The swapped blocker has no teacher, so the touched teacher-days must hold no negative entry
  // for it.
  for (int k = 0; k < sv->tdN; k++) EXPECT_GE(sv->tdS[k], 0);
  EXPECT_NEAR(sv->cur - before, sv->TotalCost() - before, 1e-6);
}

TEST(SolverStep, RejectedStepRestoresThePlacement) {
  School s = smallSchool();
  auto sv = s.solver(12);
  sv->greedy();
  std::vector<int32_t> buf;
  int rejected = 0;
  for (int k = 0; k < 400; k++) {
    int i = sv->rng.below(int(sv->U.size())), d = sv->rng.below(sv->D), p = sv->rng.below(sv->NP);
    auto before = places(*sv);
    sv->cur = sv->TotalCost();
    // With a bar of 0, an accepted step never raises the cost, and a rejected one restores every
    // place exactly.
    if (!sv->tryMove(i, d, p, 0, buf)) {
      EXPECT_EQ(places(*sv), before);
      rejected++;
    } else {
      EXPECT_LE(sv->TotalCost(), sv->cur + 1e-6);
    }
  }
  EXPECT_GT(rejected, 0);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

// Random hand edits, steps and queries on the demo school: the tables always agree with the
// blocks' places, the running cost follows the whole cost, and queries change nothing.
TEST(SolverInvariants, RandomSequences) {
  auto p = DemoProject();
  auto sv = NewSolver(p);
  sv->Seed(2024);
  Rng r(99);
  std::vector<int32_t> buf;
  const int nu = int(sv->U.size());
  for (int k = 0; k < 3000; k++) {
    const int i = r.below(nu), d = r.below(sv->D), per = r.below(sv->NP);
    // Placing is weighted twice. Unplacing fires on only a quarter of its draws, and a pin is set
    // on only a fifth of its draws, and only on placed blocks.
    switch (r.below(7)) {
      case 0:
      case 1:
        if (sv->U[i].d < 0 && sv->canPlace(i, d, per)) sv->place(i, d, per);
        break;
      case 2:
        if (r.below(4) == 0) sv->unplace(i);
        break;
      case 3: {
        sv->cur = sv->TotalCost();
        const double before = sv->cur;
        if (sv->tryMove(i, d, per, r.below(2) ? 50.0 : 0.0, buf)) {
          ASSERT_NEAR(sv->cur - before, sv->TotalCost() - before, 1e-6) << k;
        }
        break;
      }
      case 4: {
        auto lists = allLists(*sv);
        auto pl = places(*sv);
        sv->MoveStatus(i, d, per);
        ASSERT_EQ(allLists(*sv), lists) << k;
        ASSERT_EQ(places(*sv), pl) << k;
        break;
      }
      case 5:
        sv->ApplyMove(i, d, per);
        break;
      case 6:
        if (sv->U[i].d >= 0) sv->SetPin(i, r.below(5) == 0);
        break;
    }
    if (k % 100 == 99) {
      ASSERT_EQ(sv->CheckInvariants(), "") << "after step " << k;
    }
  }
  StepClock clock(50'000);
  // After the run, the running cost must equal the full count exactly, not just within a
  // tolerance.
  sv->Run(100'000'000, false, nullptr, nullptr, &clock);
  EXPECT_EQ(sv->CheckInvariants(), "");
  EXPECT_EQ(sv->cur, sv->TotalCost());
}

TEST(SolverRun, DemoAfterAShortRun) {
  auto sv = NewSolver(DemoProject());
  sv->Seed(5);
  StepClock clock(200'000);
  // At 0.2 ms per reading, 300 ms gives 1500 readings, one per 512 steps, so the run takes 1500 ×
  // 512 − 1 steps.
  sv->Run(300'000'000, true, nullptr, nullptr, &clock);
  EXPECT_EQ(sv->CheckInvariants(), "");
  auto st = sv->Stats();
  EXPECT_EQ(st.Total, 396);
  EXPECT_LE(st.Unplaced, 10);
  EXPECT_EQ(sv->runInfo.steps, 1500 * 512 - 1);
}
