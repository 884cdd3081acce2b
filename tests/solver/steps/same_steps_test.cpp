// The annealing loop against the loop of before (tools/solver_ref), side by side: for the same
// seed both make the same draws and the same timetable, checked every 1000 steps.
#include <gtest/gtest.h>

#include <cstring>

#include "model/demo.h"
#include "solver/fixture.h"
#include "solver/solver.h"
#include "tools/solver_ref/ref_solver.h"
#include "tools/synth/synth.h"

using namespace kel;

namespace {

uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Everything a step can change: places, the order inside every slot list, the costs and the
// state of the random source.
struct Snap {
  int64_t steps = 0;
  uint64_t cur = 0, best = 0;
  int64_t unpl = 0;
  uint32_t next = 0;
  std::vector<int32_t> places;
  uint64_t lists = 0;
  bool operator==(const Snap&) const = default;
};

uint64_t hashLists(const SlotLists& sl, uint64_t h) {
  for (size_t k = 0; k < sl.lists(); k++) {
    for (int32_t v : sl[k]) h = (h ^ uint64_t(uint32_t(v))) * 0x100000001B3ull;
    h = (h ^ 0xFFFFFFFFull) * 0x100000001B3ull;
  }
  return h;
}

Snap snap(const Solver& s, int64_t steps, double cur, double best) {
  Snap n;
  n.steps = steps;
  n.cur = bits(cur);
  n.best = bits(best);
  n.unpl = s.unplHours;
  Rng r = s.rng;
  n.next = r.next();
  for (const unit& u : s.U) {
    n.places.push_back(u.d);
    n.places.push_back(u.p);
  }
  n.lists = hashLists(s.rSlot, hashLists(s.tSlot, hashLists(s.cSlot, 0xCBF29CE484222325ull)));
  return n;
}

struct Recorder final : StepProbe {
  const Solver* s = nullptr;
  std::vector<Snap> snaps;
  void at(int64_t steps, double cur, double best) override { snaps.push_back(snap(*s, steps, cur, best)); }
};

struct TickClock final : Clock {
  int64_t now = 0;
  int64_t nowNs() override { return now += 1'000'000; }
};

// Two classes of 70 one-hour subjects each (more than the subject day masks hold), sharing
// ten teachers, with groups in one of them and a room of capacity 2.
ProjectP wideSchool() {
  kel::test::School s(6, 14);
  auto a = s.cls("5А"), b = s.cls("5Б");
  std::vector<TeacherP> t;
  for (int k = 0; k < 10; k++) t.push_back(s.teacher("Учитель " + std::to_string(k)));
  auto hall = s.room("Зал", 2);
  for (int k = 0; k < 70; k++) {
    auto subj = s.subject("Предмет " + std::to_string(k), 1 + k % 10, 1 + k % 2);
    s.load(a, subj, t[size_t(k % 10)], 1, 0, 0, 0, k % 7 == 0 ? hall : nullptr);
    if (k % 5 == 0) {
      s.load(b, subj, t[size_t((k + 3) % 10)], 1, 0, 1, 2);
      s.load(b, subj, t[size_t((k + 4) % 10)], 1, 0, 2, 2);
    } else {
      s.load(b, subj, t[size_t((k + 1) % 10)], k % 3 == 0 ? 2 : 1, k % 3 == 0 ? 1 : 0);
    }
  }
  s.p->Normalize();
  return s.p;
}

struct Case {
  const char* name;
  int classes;  // 0: the demo school, -1: the wide school
  bool groups;
  uint64_t seed;
  bool pinned = false;  // pin a seventh of the greedy start and keep the rest as the start
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SameSteps : public ::testing::TestWithParam<Case> {};

TEST_P(SameSteps, TwoHundredThousandSteps) {
  const Case& c = GetParam();
  ProjectP p = c.classes == 0 ? DemoProject() : c.classes < 0 ? wideSchool() : SynthSchool(c.classes, 1, c.groups);
  auto sv = NewSolver(p);
  sv->Seed(c.seed);
  if (c.pinned) {
    sv->greedy();
    for (int i = 0; i < int(sv->U.size()); i += 7)
      if (sv->U[size_t(i)].d >= 0) sv->SetPin(i, true);
  }
  RefSolver ref(*sv);

  Recorder rNew, rRef;
  rNew.s = sv.get();
  rRef.s = &ref;
  sv->probe = &rNew;
  ref.probe = &rRef;
  // 391 readings of a clock that moves 1 ms a reading: 200,191 steps of a whole cooling
  TickClock ckNew, ckRef;
  ref.Run(391'000'000, !c.pinned, nullptr, nullptr, &ckRef);
  sv->Run(391'000'000, !c.pinned, nullptr, nullptr, &ckNew);

  ASSERT_EQ(rRef.snaps.size(), 200u);
  ASSERT_EQ(rNew.snaps.size(), rRef.snaps.size());
  for (size_t k = 0; k < rRef.snaps.size(); k++) {
    const Snap &a = rNew.snaps[k], &b = rRef.snaps[k];
    ASSERT_TRUE(a == b) << c.name << ": first difference by step " << b.steps << " (cur "
                        << (a.cur == b.cur) << ", best " << (a.best == b.best) << ", places "
                        << (a.places == b.places) << ", lists " << (a.lists == b.lists) << ", rng "
                        << (a.next == b.next) << ")";
  }
  EXPECT_EQ(sv->runInfo.steps, ref.runInfo.steps);
  EXPECT_EQ(bits(sv->cur), bits(ref.cur));
  auto la = sv->Lessons(), lb = ref.Lessons();
  ASSERT_EQ(la.size(), lb.size());
  for (size_t k = 0; k < la.size(); k++) {
    EXPECT_EQ(la[k]->Load, lb[k]->Load);
    EXPECT_EQ(la[k]->Day, lb[k]->Day);
    EXPECT_EQ(la[k]->Per, lb[k]->Per);
    EXPECT_EQ(la[k]->Len, lb[k]->Len);
  }
  auto sa = sv->Stats(), sb = ref.Stats();
  EXPECT_EQ(sa.Unplaced, sb.Unplaced);
  EXPECT_EQ(sa.Windows, sb.Windows);
  EXPECT_EQ(sa.ClassGaps, sb.ClassGaps);
  EXPECT_EQ(sa.Unmet, sb.Unmet);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(Schools, SameSteps,
                         ::testing::Values(Case{"demo", 0, false, 11}, Case{"synth44", 44, false, 12},
                                           Case{"synth60", 60, false, 13}, Case{"groups30", 30, true, 14},
                                           Case{"demoPinned", 0, false, 15, true},
                                           Case{"wide", -1, false, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
