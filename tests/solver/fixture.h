// Small hand-made schools for the solver tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model.h"
#include "solver/solver.h"
#include "support/builder.h"

namespace kel::test {

// Each helper adds a record to the one project `p`. `solver()` normalizes the project and builds a
// new solver from it, so records or fields changed after one `solver()` call reach only solvers
// built later.
struct School {
  ProjectP p = NewProject();

  // The grid is `days` by `periods`, five by seven unless given; tests index days and periods from
  // 0.
  explicit School(int days = 5, int periods = 7) {
    p->Days = days;
    p->Periods = periods;
  }

  // `start` is the first period, counted from 0, that the class may use: a class with start 2 is
  // refused period 1. A `maxPerDay` of 0 is the default and, in these tests, sets no daily limit.
  ClassP cls(const std::string& name, int maxPerDay = 0, int start = 0) {
    auto c = test::addRecord(*p, p->Classes);
    c->Name = name;
    c->MaxPerDay = maxPerDay;
    c->Start = start;
    return c;
  }
  TeacherP teacher(const std::string& name, int maxPerDay = 0) {
    auto t = test::addRecord(*p, p->Teachers);
    t->Name = name;
    t->MaxPerDay = maxPerDay;
    return t;
  }
  SubjectP subject(const std::string& name, int difficulty = 5, int maxPerDay = 1) {
    auto s = test::addRecord(*p, p->Subjects);
    s->Name = name;
    s->Difficulty = difficulty;
    s->MaxPerDay = maxPerDay;
    return s;
  }
  RoomP room(const std::string& name, int capacity = 1) {
    auto r = test::addRecord(*p, p->Rooms);
    r->Name = name;
    r->Capacity = capacity;
    return r;
  }
  // Absent class, subject or teacher are passed as ID 0, so a null teacher makes a teacherless
  // load. `doubles` counts double blocks within `hours`: 3 hours with 1 double gives one double
  // and one single. `group` of `groupsOf` splits the class, and 0, 0 means the whole class.
  LoadP load(const ClassP& c, const SubjectP& s, const TeacherP& t, int hours, int doubles = 0,
             int group = 0, int groupsOf = 0, const RoomP& r = nullptr) {
    auto l = test::addLoad(*p, c ? c->ID : 0, s ? s->ID : 0, t ? t->ID : 0, hours, doubles, group, groupsOf);
    l->Room = r ? r->ID : 0;
    return l;
  }
  void lesson(const LoadP& l, int day, int per, int len = 1, bool pinned = false) {
    test::addLesson(*p, l->ID, day, per, len, pinned);
  }
  // The seed is fixed so that two solvers with the same seed and the same clock reach the same
  // timetable.
  SolverP solver(uint64_t seed = 1) {
    p->Normalize();
    auto sv = NewSolver(p);
    sv->Seed(seed);
    return sv;
  }
};

// The blocks of one load, in index order.
inline std::vector<int> blocksOf(const Solver& sv, const LoadP& l) {
  // Blocks are matched by load ID over the whole unit list, so `k` in `blockOf` counts a load's
  // blocks in unit index order; `at()` throws when the load has fewer blocks.
  std::vector<int> out;
  for (int i = 0; i < int(sv.U.size()); i++)
    if (sv.U[size_t(i)].loadID == l->ID) out.push_back(i);
  return out;
}

inline int blockOf(const Solver& sv, const LoadP& l, int k = 0) { return blocksOf(sv, l).at(size_t(k)); }

// Places block i, which must fit.
inline void put(Solver& sv, int i, int d, int p) {
  // A failed ASSERT here returns only from `put`, not from the test, which then goes on with the
  // block left where it was.
  ASSERT_TRUE(sv.canPlace(i, d, p)) << "block " << i << " at " << d << "," << p;
  sv.place(i, d, p);
}

// Every slot list in order, to compare states exactly.
inline std::vector<std::vector<int32_t>> allLists(const Solver& sv) {
  std::vector<std::vector<int32_t>> out;
  // Class, teacher and room lists are flattened in that order and kept in their stored order, so a
  // comparison also catches a list that was only reordered.
  for (const SlotLists* sl : {&sv.cSlot, &sv.tSlot, &sv.rSlot})
    for (size_t k = 0; k < sl->lists(); k++) {
      auto s = (*sl)[k];
      out.emplace_back(s.begin(), s.end());
    }
  return out;
}

inline std::vector<std::pair<int, int>> places(const Solver& sv) {
  std::vector<std::pair<int, int>> out;
  // Unplaced blocks show day and period -1 in these tests.
  for (const unit& u : sv.U) out.push_back({u.d, u.p});
  return out;
}

// A clock that moves on by a fixed step each time it is read.
struct StepClock final : Clock {
  int64_t now = 0;
  int64_t step;
  explicit StepClock(int64_t stepNs) : step(stepNs) {}
  // The step is added before the value is returned, so the first reading is `step`, not 0.
  int64_t nowNs() override { return now += step; }
};

}  // namespace kel::test
