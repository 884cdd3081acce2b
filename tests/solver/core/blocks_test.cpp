// Blocks, tables and the placement primitives.
#include <gtest/gtest.h>

#include "solver/fixture.h"

using namespace kel;
using namespace kel::test;

TEST(SolverBlocks, LoadsBecomeBlocks) {
  School s;
  auto c = s.cls("5А");
  auto gone = s.cls("5Б");
  auto t = s.teacher("Иванова Анна Петровна");
  auto tGone = s.teacher("Петров Пётр");
  auto m = s.subject("Математика", 10);
  auto e = s.subject("Английский язык", 8);
  auto r = s.room("Каб. 21");
  t->Room = r->ID;
  auto l3 = s.load(c, m, t, 3, 1);
  s.load(c, m, t, 0);
  s.load(gone, m, t, 2);
  auto lg = s.load(c, e, tGone, 2, 0, 2, 3);
  s.p->Normalize();
  s.p->DeleteClass(gone->ID);
  s.p->DeleteTeacher(tGone->ID);
  auto sv = s.solver();
  // Four blocks are expected: l3's three hours with one double split into a two-hour and a
  // one-hour block, the zero-hour load and the deleted class's load give none, and lg's two single
  // hours give two. unplHours 5 is the 3 + 2 hours still unplaced.
  ASSERT_EQ(sv->U.size(), 4u);
  const unit &a = sv->U[0], &b = sv->U[1], &g = sv->U[2];
  EXPECT_EQ(a.loadID, l3->ID);
  EXPECT_EQ(a.ln, 2);
  EXPECT_EQ(b.ln, 1);
  // a.r is 0 though the load names no room: the teacher's Room was set to r above. diff carries
  // the 10 given to the subject.
  EXPECT_EQ(a.t, 0);
  EXPECT_EQ(a.r, 0);
  EXPECT_EQ(a.g, 0);
  EXPECT_EQ(a.gm, 1);
  EXPECT_EQ(a.diff, 10.0);
  EXPECT_EQ(a.d, -1);
  EXPECT_EQ(a.p, -1);
  EXPECT_EQ(g.loadID, lg->ID);
  EXPECT_EQ(g.t, -1);  // the teacher was deleted
  // With the teacher deleted, the teacher's room is not taken over either, so r stays -1.
  EXPECT_EQ(g.r, -1);
  EXPECT_EQ(g.g, 2);
  EXPECT_EQ(g.gm, 3);
  EXPECT_EQ(sv->unplHours, 5);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

TEST(SolverBlocks, NoLoadGetsMoreBlocksThanSlots) {
  School s;
  auto c = s.cls("5А");
  auto m = s.subject("Математика");
  s.load(c, m, nullptr, 2'000'000'000, 10);
  s.load(c, m, nullptr, 1);
  auto sv = s.solver();
  ASSERT_EQ(sv->SL, 35);
  // Two billion hours with ten doubles are capped at SL = 35 blocks, ten of them doubles, plus one
  // block for the second load. Stats still count every requested hour, 2,000,000,001, which still
  // fits in int32.
  ASSERT_EQ(sv->U.size(), 35u + 1u);
  int doubles = 0;
  for (const unit& u : sv->U) doubles += u.ln == 2;
  EXPECT_EQ(doubles, 10);
  auto st = sv->Stats();
  EXPECT_EQ(st.Total, 2'000'000'001);
  EXPECT_EQ(st.Unplaced, 2'000'000'001);
  // The bound is 4000 × 2,000,000,001, about 8e12, far beyond int32, so it holds only if the cost
  // sum does not wrap.
  EXPECT_GE(sv->TotalCost(), 4000.0 * 2'000'000'001);
}

TEST(SolverBlocks, ClosedSlotsAndWishes) {
  School s(5, 7);
  // DayPer lists periods per day, and only Monday is cut here, to 5.
  s.p->DayPer = List<int32_t>{5, 0, 0, 0, 0, 0};
  auto c = s.cls("5А", 0, 0);
  auto t1 = s.teacher("Методист");
  auto t2 = s.teacher("Без первых");
  t1->MethodDay = 2;
  t2->NoFirst = true;
  c->Busy.resize(kWeekFlags, false);
  c->Busy[BusyIdx(3, 4)] = true;
  auto sv = s.solver();
  // Both tables hold SL cells per teacher and NP per day. With NP = 7, for example, day 2, period
  // 0 is offset 14 within a teacher's row.
  auto tb = [&](int t, int d, int p) { return sv->tBusy[size_t(t) * sv->SL + d * sv->NP + p]; };
  auto ta = [&](int t, int d, int p) { return sv->tAvoid[size_t(t) * sv->SL + d * sv->NP + p]; };
  for (int p = 0; p < 7; p++) EXPECT_TRUE(tb(0, 1, p)) << p;  // Tuesday is the method day
  EXPECT_FALSE(tb(0, 2, 0));
  EXPECT_EQ(sv->tMeth[0], -1);
  // NoFirst does not close period 0 for t2; it only marks it in tAvoid, and period 1 stays plain.
  EXPECT_FALSE(tb(1, 2, 0));
  EXPECT_TRUE(ta(1, 2, 0));
  EXPECT_FALSE(ta(1, 2, 1));
  // Monday has 5 lessons: periods 5 and 6 are closed for everyone
  EXPECT_EQ(sv->dayPer[0], 5);
  // cBusy is indexed day × 7 + period for the one class, so 5 and 6 are Monday's closed periods
  // and 3*7+4 is the flag set at BusyIdx(3, 4).
  EXPECT_TRUE(sv->cBusy[5]);
  EXPECT_TRUE(sv->cBusy[6]);
  EXPECT_FALSE(sv->cBusy[4]);
  // The cut Monday closes period 6 for teachers too.
  EXPECT_TRUE(tb(1, 0, 6));
  EXPECT_TRUE(sv->cBusy[3 * 7 + 4]);
}

TEST(SolverBlocks, GroupsAndWholeClass) {
  School s;
  auto c = s.cls("5А", 6);
  auto e = s.subject("Английский язык");
  auto m = s.subject("Математика");
  // g1 and g2 are groups 1 and 2 of a two-group split, while w is a whole-class load.
  auto g1 = s.load(c, e, s.teacher("А"), 1, 0, 1, 2);
  auto g2 = s.load(c, e, s.teacher("Б"), 1, 0, 2, 2);
  auto w = s.load(c, m, s.teacher("В"), 1);
  auto sv = s.solver();
  int a = blockOf(*sv, g1), b = blockOf(*sv, g2), x = blockOf(*sv, w);
  put(*sv, a, 0, 2);
  // Different groups may share a period, but the whole-class block may not join them.
  EXPECT_TRUE(sv->canPlace(b, 0, 2));
  EXPECT_FALSE(sv->canPlace(x, 0, 2));
  put(*sv, b, 0, 2);
  EXPECT_EQ(sv->cDay[0], 1);  // two groups in one period use one period of the day
  // cAll at index 2, day 0 and period 2, counts both group blocks.
  EXPECT_EQ(sv->cAll[2], 2);
  sv->unplace(a);
  sv->unplace(b);
  put(*sv, x, 0, 2);
  // The reverse also holds: with the whole class placed, no group fits that period.
  EXPECT_FALSE(sv->canPlace(a, 0, 2));
  EXPECT_EQ(sv->CheckInvariants(), "");
}

TEST(SolverBlocks, SubjectLimitAllowsOneDouble) {
  School s;
  auto c = s.cls("5А");
  auto trud = s.subject("Труд", 3, 1);
  auto e = s.subject("Английский язык", 8, 1);
  auto l = s.load(c, trud, s.teacher("А"), 3, 1);
  auto g1 = s.load(c, e, s.teacher("Б"), 2, 0, 1, 2);
  auto g2 = s.load(c, e, s.teacher("В"), 2, 0, 2, 2);
  auto sv = s.solver();
  int dbl = blockOf(*sv, l, 0), single = blockOf(*sv, l, 1);
  EXPECT_TRUE(sv->canPlace(dbl, 0, 0));
  put(*sv, dbl, 0, 0);
  // After the double on day 0, the single is refused on day 0 and accepted on day 1.
  EXPECT_FALSE(sv->canPlace(single, 0, 3));
  EXPECT_TRUE(sv->canPlace(single, 1, 3));
  // the limit counts each group on its own
  put(*sv, blockOf(*sv, g1, 0), 1, 0);
  // g1's second hour is refused on day 1, while g2's first hour is still allowed there.
  EXPECT_FALSE(sv->canPlace(blockOf(*sv, g1, 1), 1, 1));
  EXPECT_TRUE(sv->canPlace(blockOf(*sv, g2, 0), 1, 1));
}

TEST(SolverBlocks, DailyLimits) {
  School s;
  auto c = s.cls("5А", 2);
  auto t = s.teacher("А", 1);
  auto m = s.subject("М", 5, 5);
  auto l = s.load(c, m, t, 2);
  // l2 has no teacher, so only the class limit of 2 applies; the subject's 5 does not bind.
  auto l2 = s.load(c, m, nullptr, 2);
  auto sv = s.solver();
  put(*sv, blockOf(*sv, l, 0), 0, 0);
  EXPECT_FALSE(sv->canPlace(blockOf(*sv, l, 1), 0, 1));  // teacher limit 1
  put(*sv, blockOf(*sv, l2, 0), 0, 1);
  EXPECT_FALSE(sv->canPlace(blockOf(*sv, l2, 1), 0, 2));  // class limit 2
  EXPECT_TRUE(sv->canPlace(blockOf(*sv, l2, 1), 1, 2));
}

TEST(SolverBlocks, RoomCapacityAndConflicts) {
  School s;
  auto gym = s.room("Спортзал", 2);
  auto pe = s.subject("Физ-ра");
  std::vector<LoadP> l;
  // Three classes, each with its own teacher, all want the gym, which has room for 2.
  for (const char* n : {"5А", "5Б", "5В"}) l.push_back(s.load(s.cls(n), pe, s.teacher(n), 1, 0, 0, 0, gym));
  auto sv = s.solver();
  int a = blockOf(*sv, l[0]), b = blockOf(*sv, l[1]), x = blockOf(*sv, l[2]);
  put(*sv, a, 0, 0);
  put(*sv, b, 0, 0);
  EXPECT_FALSE(sv->canPlace(x, 0, 0));
  std::vector<int32_t> buf;
  // With two occupants and room for two, the list names only a. Pinning a moves it to b, and
  // pinning both leaves no way to make room, so the result is false with an empty list.
  EXPECT_TRUE(sv->conflicts(x, 0, 0, buf));
  EXPECT_EQ(buf, std::vector<int32_t>{a});
  sv->SetPin(a, true);
  EXPECT_TRUE(sv->conflicts(x, 0, 0, buf));
  EXPECT_EQ(buf, std::vector<int32_t>{b});
  sv->SetPin(b, true);
  EXPECT_FALSE(sv->conflicts(x, 0, 0, buf));
  EXPECT_TRUE(buf.empty());
  EXPECT_FALSE(sv->conflicts(x, 0, 7, buf));  // outside the grid
}

TEST(SolverBlocks, ConflictsOrderAndPinned) {
  School s;
  auto c = s.cls("5А");
  auto c2 = s.cls("5Б");
  auto t = s.teacher("Учитель");
  auto m = s.subject("М");
  auto e = s.subject("Англ");
  auto own = s.load(c, e, s.teacher("Другой"), 1, 0, 1, 2);
  auto other = s.load(c2, m, t, 1);
  auto mine = s.load(c, m, t, 1);
  auto sv = s.solver();
  int o = blockOf(*sv, own), x = blockOf(*sv, other), i = blockOf(*sv, mine);
  put(*sv, o, 0, 3);
  put(*sv, x, 0, 3);
  std::vector<int32_t> buf;
  ASSERT_TRUE(sv->conflicts(i, 0, 3, buf));
  EXPECT_EQ(buf, (std::vector<int32_t>{o, x}));  // class first, then teacher
  sv->SetPin(x, true);
  // A pinned blocker makes the placement fail: the result is false, and the list keeps only the
  // unpinned blocker o.
  EXPECT_FALSE(sv->conflicts(i, 0, 3, buf));
  EXPECT_EQ(buf, std::vector<int32_t>{o});
}

// A room occupant that is already a blocker frees its place in the room: nothing else is
// displaced for the room.
TEST(SolverBlocks, RoomRuleCountsOnlyOtherOccupants) {
  School s;
  auto r = s.room("Каб. 21", 2);
  auto c = s.cls("5А");
  auto m = s.subject("М");
  auto z = s.load(s.cls("5Б"), m, s.teacher("Б"), 1, 0, 0, 0, r);
  auto k = s.load(c, s.subject("Ф"), s.teacher("В"), 1, 0, 0, 0, r);
  auto a = s.load(c, m, s.teacher("А"), 1, 0, 0, 0, r);
  auto sv = s.solver();
  int bz = blockOf(*sv, z), bk = blockOf(*sv, k), i = blockOf(*sv, a);
  put(*sv, bz, 0, 0);
  put(*sv, bk, 0, 0);
  std::vector<int32_t> buf;
  // i clashes with bk through class 5А. Once bk goes, the room holds only bz, one of its 2 places,
  // so bz is not listed.
  ASSERT_TRUE(sv->conflicts(i, 0, 0, buf));
  EXPECT_EQ(buf, std::vector<int32_t>{bk});
}

TEST(SolverBlocks, StoredLessonsComeBack) {
  School s;
  auto c = s.cls("5А");
  auto m = s.subject("М", 5, 2);
  auto t = s.teacher("А");
  t->Busy.resize(kWeekFlags, false);
  t->Busy[BusyIdx(1, 0)] = true;
  auto l = s.load(c, m, t, 3);
  // As the checks below bear out, the arguments after the load are day, period, length and pin.
  s.lesson(l, 0, 0, 1, true);
  s.lesson(l, 1, 0, 1, true);  // closed for the teacher: stays unplaced, unpinned
  s.lesson(l, 2, 3, 1, false);
  s.lesson(l, 3, 3, 2, false);  // no double in this load
  s.lesson(l, 0, INT32_MAX, 1, false);  // a hand-edited file
  auto sv = s.solver();
  auto b = blocksOf(*sv, l);
  // Three blocks for three hours. Only the first and third stored lessons land; the rest leave
  // their block unplaced or are not used.
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(sv->U[b[0]].d, 0);
  EXPECT_TRUE(sv->U[b[0]].pin);
  EXPECT_EQ(sv->U[b[1]].d, -1);
  EXPECT_FALSE(sv->U[b[1]].pin);
  EXPECT_EQ(sv->U[b[2]].d, 2);
  EXPECT_EQ(sv->U[b[2]].p, 3);
  // canPlace answers false for INT32_MAX as day or as period.
  EXPECT_FALSE(sv->canPlace(b[1], 0, INT32_MAX));
  EXPECT_FALSE(sv->canPlace(b[1], INT32_MAX, 0));
  EXPECT_FALSE(sv->U[b[2]].pin);
  auto ls = sv->Lessons();
  // Lessons reports only placed blocks: the pinned one on day 0 and the unpinned one on day 2.
  ASSERT_EQ(ls.size(), 2u);
  EXPECT_EQ(ls[0]->Load, l->ID);
  EXPECT_EQ(ls[0]->Day, 0);
  EXPECT_EQ(ls[0]->Per, 0);
  EXPECT_EQ(ls[0]->Len, 1);
  EXPECT_TRUE(ls[0]->Pinned);
  EXPECT_EQ(ls[1]->Day, 2);
  EXPECT_FALSE(ls[1]->Pinned);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

TEST(SolverBlocks, PlaceUnplaceRestoresTables) {
  School s;
  auto c = s.cls("5А");
  auto m = s.subject("М");
  auto l = s.load(c, m, s.teacher("А"), 2, 1);
  auto sv = s.solver();
  auto before = allLists(*sv);
  auto cAll = sv->cAll, tOcc = sv->tOcc, cDay = sv->cDay, sCnt = sv->sCnt;
  auto cDiff = sv->cDiff840;
  sv->unplace(0);  // not placed: nothing happens
  EXPECT_EQ(sv->unplHours, 2);
  // Block 0 is the load's double, so placing it at day 2, period 3 clears both unplaced hours and
  // adds 2 to cDay[2].
  put(*sv, 0, 2, 3);
  EXPECT_EQ(sv->unplHours, 0);
  EXPECT_EQ(sv->cDay[2], 2);
  sv->unplace(0);
  // Unplacing must return every table to its starting state exactly.
  EXPECT_EQ(allLists(*sv), before);
  EXPECT_EQ(sv->cAll, cAll);
  EXPECT_EQ(sv->tOcc, tOcc);
  EXPECT_EQ(sv->cDay, cDay);
  EXPECT_EQ(sv->sCnt, sCnt);
  EXPECT_EQ(sv->cDiff840, cDiff);
  EXPECT_EQ(sv->U[0].d, -1);
  (void)l;
}

TEST(SolverBlocks, Clamp) {
  EXPECT_EQ(clamp(5, 1, 3), 3);
  EXPECT_EQ(clamp(0, 1, 3), 1);
  EXPECT_EQ(clamp(2, 1, 3), 2);
  EXPECT_EQ(clamp(0, 3, 1), 3);  // lo is tested first
  // With lo > hi, 0 is below 3 and gives 3. 5 is not below 3, so it is then checked against hi and
  // gives 1.
  EXPECT_EQ(clamp(5, 3, 1), 1);
}

TEST(SolverBlocks, Accessors) {
  School s;
  auto c = s.cls("5А");
  auto t = s.teacher("А");
  auto r = s.room("Каб. 1");
  auto l = s.load(c, s.subject("М"), t, 2, 0, 0, 0, r);
  auto sv = s.solver();
  int i = blockOf(*sv, l, 0), j = blockOf(*sv, l, 1);
  put(*sv, i, 1, 2);
  put(*sv, j, 2, 2);
  // Each of the two hours is its own block, put on days 1 and 2 at period 2.
  EXPECT_EQ(std::vector<int32_t>(sv->ClassUnits(0, 1, 2).begin(), sv->ClassUnits(0, 1, 2).end()),
            std::vector<int32_t>{i});
  EXPECT_EQ(sv->TeacherUnits(0, 1, 2).size(), 1u);
  EXPECT_EQ(sv->RoomUnits(0, 1, 2).size(), 1u);
  struct Bad {
    int e, d, p;
  };
  // Each tuple has one value out of range: index -1 or 1 with one class, teacher and room, day -1
  // or 5, or period -1 or 7.
  for (Bad b : {Bad{-1, 1, 2}, Bad{1, 1, 2}, Bad{0, -1, 2}, Bad{0, 5, 2}, Bad{0, 1, -1}, Bad{0, 1, 7}}) {
    EXPECT_TRUE(sv->ClassUnits(b.e, b.d, b.p).empty());
    EXPECT_TRUE(sv->TeacherUnits(b.e, b.d, b.p).empty());
    EXPECT_TRUE(sv->RoomUnits(b.e, b.d, b.p).empty());
    EXPECT_FALSE(sv->TeacherFree(b.e, b.d, b.p));
  }
  // TeacherFree is false where block i sits and true one period later.
  EXPECT_FALSE(sv->TeacherFree(0, 1, 2));
  EXPECT_TRUE(sv->TeacherFree(0, 1, 3));

  sv->SetPin(i, true);
  EXPECT_TRUE(sv->U[i].pin);
  // ClearUnpinned keeps the pinned i in place and unplaces j.
  sv->ClearUnpinned();
  EXPECT_EQ(sv->U[i].d, 1);
  EXPECT_EQ(sv->U[j].d, -1);
  sv->Unplace(i);
  EXPECT_EQ(sv->U[i].d, -1);
  // Unplace also clears the pin, so Lessons is then empty.
  EXPECT_FALSE(sv->U[i].pin);
  EXPECT_TRUE(sv->Lessons().empty());
  // Only blocks 0 and 1 exist, so index 99 throws std::out_of_range.
  EXPECT_THROW(sv->SetPin(99, true), std::out_of_range);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

TEST(SolverRng, SameSequenceForASeed) {
  Rng a(42), b(42), c(43);
  bool differ = false;
  for (int k = 0; k < 100; k++) {
    uint32_t x = a.next();
    EXPECT_EQ(x, b.next());
    differ = differ || x != c.next();
  }
  // Seed 43 must differ from seed 42 somewhere in 100 draws.
  EXPECT_TRUE(differ);
  // the sequence is part of reproducible runs: keep it
  Rng r(1);
  EXPECT_EQ(r.next(), 0x7FF78DE4u);
  int seen[7] = {};
  for (int k = 0; k < 7000; k++) {
    int v = r.below(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    seen[v]++;
    double u = r.uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  // 7000 draws give 1000 per value on average, and each must pass 800, a loose check that below(7)
  // reaches all seven values evenly.
  for (int v : seen) EXPECT_GT(v, 800);
  // below(1) has only one possible value, 0.
  EXPECT_EQ(r.below(1), 0);
}
