// Move verdicts and their reasons, hand moves, statistics and unmet wishes.
#include <gtest/gtest.h>

#include "model/demo.h"
#include "solver/fixture.h"

using namespace kel;
using namespace kel::test;

namespace {

// `ta` teaches in `ra`, while `tb` and `tc` share `rb`, so lessons of `tb` and `tc` clash on the
// room. Class `a` starts at period 2 with at most 3 lessons a day; tests that need neither rule
// reset both.
struct Grid {
  School s{5, 7};
  ClassP a, b;
  TeacherP ta, tb, tc;
  SubjectP m, r, f, e;
  RoomP ra, rb;
  Grid() {
    // Only Monday is cut, to 6 periods. A double starting Tuesday at period 6 is refused only for
    // leaving the grid, so the zero entries set no cut here.
    s.p->DayPer = List<int32_t>{6, 0, 0, 0, 0, 0};
    a = s.cls("5А", 3, 2);
    b = s.cls("6Б");
    ta = s.teacher("Иванова Анна Петровна");
    tb = s.teacher("Петров Борис Ильич");
    tc = s.teacher("Сидорова Вера Олеговна");
    m = s.subject("Математика", 10, 1);
    r = s.subject("Русский язык", 8, 2);
    f = s.subject("Физика", 9, 1);
    e = s.subject("Английский язык", 8, 1);
    ra = s.room("Каб. 21");
    rb = s.room("Каб. 22");
    ta->Room = ra->ID;
    tb->Room = rb->ID;
    tc->Room = rb->ID;
  }
};

}  // namespace

// Each case is refused by a check that needs no trial placement. The double asked onto its own
// place (3, 2) is refused with an empty reason, and the out-of-range days and periods, including a
// start near the int limit, are all refused as off the grid.
TEST(SolverMoves, RefusalsBeforeAnyTrial) {
  Grid g;
  // A double covers its start period and the next, so a start at `p` also needs `p + 1`.
  auto dbl = g.s.load(g.a, g.r, g.ta, 2, 1);
  g.a->Busy.resize(kWeekFlags, false);
  // The class is closed on Tuesday at period 3, which a double starting at 2 covers.
  g.a->Busy[BusyIdx(1, 3)] = true;
  g.ta->Busy.resize(kWeekFlags, false);
  // The teacher is off on Wednesday at period 4, which a double starting at 3 covers.
  g.ta->Busy[BusyIdx(2, 4)] = true;
  auto sv = g.s.solver();
  int i = blockOf(*sv, dbl);
  put(*sv, i, 3, 2);
  struct Case {
    int d, p;
    const char* want;
  };
  const Case cases[] = {
      {3, 2, ""},
      {1, 6, "Урок не помещается в сетку"},
      {5, 2, "Урок не помещается в сетку"},
      {-1, 2, "Урок не помещается в сетку"},
      {1, -1, "Урок не помещается в сетку"},
      {1, INT32_MAX, "Урок не помещается в сетку"},
      {0, 5, "Понедельник: в этот день только 6 уроков (Настройки)"},
      {1, 1, "Класс 5А начинает занятия с 3-го урока"},
      {1, 2, "Время закрыто для класса 5А"},
      {2, 3, "Учитель Иванова Анна Петровна в это время не работает"},
  };
  for (const Case& c : cases) {
    MoveResult res = sv->MoveStatus(i, c.d, c.p);
    EXPECT_EQ(res.verdict, moveBlocked) << c.d << "," << c.p;
    EXPECT_EQ(res.reason, c.want) << c.d << "," << c.p;
  }
  // Friday from period 2 is open to the class and the teacher, so the move is free.
  EXPECT_EQ(sv->MoveStatus(i, 4, 2).verdict, moveFree);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

// Class limits are lifted here. `i` and `j` take 5А's Monday periods 0 and 1. `k` is `ta`'s 6Б
// lesson on Tuesday at 0, and `q` is a 6Б lesson in room `rb` on Wednesday at 0.
TEST(SolverMoves, VerdictsAndReasons) {
  Grid g;
  g.a->MaxPerDay = 0;
  g.a->Start = 0;
  auto own1 = g.s.load(g.a, g.m, g.ta, 1);
  auto own2 = g.s.load(g.a, g.f, g.tb, 1);
  auto other = g.s.load(g.b, g.r, g.ta, 1);
  auto roomMate = g.s.load(g.b, g.f, g.tc, 1);
  auto free = g.s.load(g.a, g.e, nullptr, 1);
  // 6Б cannot take 5А's Monday periods, so no swap across the classes
  g.b->Busy.resize(kWeekFlags, false);
  g.b->Busy[BusyIdx(0, 0)] = true;
  g.b->Busy[BusyIdx(0, 1)] = true;
  auto sv = g.s.solver();
  int i = blockOf(*sv, own1), j = blockOf(*sv, own2), k = blockOf(*sv, other), q = blockOf(*sv, roomMate);
  int u = blockOf(*sv, free);
  put(*sv, i, 0, 0);
  put(*sv, j, 0, 1);
  put(*sv, k, 1, 0);
  put(*sv, q, 2, 0);
  // another class, the same teacher
  auto res = sv->MoveStatus(i, 1, 0);
  EXPECT_EQ(res.verdict, moveBlocked);
  EXPECT_EQ(res.reason, "Учитель Иванова Анна Петровна занят: 6Б · Русский язык");
  // another class, the same room
  res = sv->MoveStatus(j, 2, 0);
  EXPECT_EQ(res.verdict, moveBlocked);
  EXPECT_EQ(res.reason, "Кабинет Каб. 22 занят: 6Б · Физика");
  // a placed single onto a single of its own class that fits into the old place: a swap
  EXPECT_EQ(sv->MoveStatus(i, 0, 1).verdict, moveSwap);
  // an unplaced lesson onto a lesson of its own class: displace; never a swap
  EXPECT_EQ(sv->MoveStatus(u, 0, 1).verdict, moveDisplace);
  // Thursday at period 3 holds nothing of the class, and the block has no teacher.
  EXPECT_EQ(sv->MoveStatus(u, 3, 3).verdict, moveFree);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

// Each reason here is one that shows only once the block in the way would be taken out. For `m2`
// onto Monday at 1, displacing `r1` would leave the class with two lessons, but maths already sits
// at period 0 and its limit is 1 a day. For `f1` onto Monday at 1, displacing `r1` keeps the class
// at two, so the move is a displacement.
TEST(SolverMoves, LimitReasonsAfterRemovingBlockers) {
  Grid g;
  g.a->Start = 0;
  g.a->MaxPerDay = 2;
  auto l1 = g.s.load(g.a, g.m, g.ta, 2);
  auto l2 = g.s.load(g.a, g.r, g.tb, 1);
  auto l3 = g.s.load(g.a, g.f, g.tc, 1);
  auto l5 = g.s.load(g.b, g.r, g.tc, 1);
  auto sv = g.s.solver();
  int m1 = blockOf(*sv, l1, 0), m2 = blockOf(*sv, l1, 1), r1 = blockOf(*sv, l2), f1 = blockOf(*sv, l3);
  put(*sv, m1, 0, 0);
  put(*sv, r1, 0, 1);
  put(*sv, blockOf(*sv, l5), 0, 4);
  // subject limit 1 a day
  auto res = sv->MoveStatus(m2, 0, 1);
  EXPECT_EQ(res.verdict, moveBlocked);
  EXPECT_EQ(res.reason, "В этот день уже есть «Математика» (лимит 1 в день)");
  // the teacher's other lesson could go, but the class's day would hold 3 lessons
  res = sv->MoveStatus(f1, 0, 4);
  EXPECT_EQ(res.verdict, moveBlocked);
  EXPECT_EQ(res.reason, "У класса 5А превышен лимит уроков в день (2)");
  res = sv->MoveStatus(f1, 0, 1);
  EXPECT_EQ(res.verdict, moveDisplace);
  // the teacher's limit
  g.tb->MaxPerDay = 1;
  auto l4 = g.s.load(g.b, g.r, g.tb, 1);
  sv = g.s.solver();
  put(*sv, blockOf(*sv, l2), 1, 0);
  // `tb` already teaches on Tuesday at 0, and a second lesson that day goes over the limit of 1.
  res = sv->MoveStatus(blockOf(*sv, l4), 1, 3);
  EXPECT_EQ(res.reason, "У учителя превышен лимит уроков в день");
}

// The text names the pinned block that stands in the way, not the block being moved.
TEST(SolverMoves, PinnedBlockerIsNamed) {
  Grid g;
  g.a->Start = 0;
  g.a->MaxPerDay = 0;
  auto dbl = g.s.load(g.a, g.r, g.ta, 2, 1);
  auto pinned = g.s.load(g.b, g.m, g.ta, 1);
  auto sv = g.s.solver();
  // The double at Monday 0–1 is pinned. Moving it to start at period 1 covers period 2, where `ta`
  // has a pinned 6Б lesson. The moved block's own pin does not stop the query.
  int i = blockOf(*sv, dbl), j = blockOf(*sv, pinned);
  put(*sv, i, 0, 0);
  sv->SetPin(i, true);
  put(*sv, j, 0, 2);
  sv->SetPin(j, true);
  auto res = sv->MoveStatus(i, 0, 1);
  EXPECT_EQ(res.verdict, moveBlocked);
  EXPECT_EQ(res.reason, "Мешает закреплённый урок: 6Б · Математика");
  // a full room of pinned lessons
  auto rl = g.s.load(g.b, g.f, g.tb, 1);
  auto mine = g.s.load(g.a, g.f, g.tc, 1);  // the same room as rl
  sv = g.s.solver();
  int x = blockOf(*sv, rl), y = blockOf(*sv, mine);
  put(*sv, x, 3, 3);
  sv->SetPin(x, true);
  res = sv->MoveStatus(y, 3, 3);
  EXPECT_EQ(res.reason, "Мешает закреплённый урок: 6Б · Физика");
}

// On Wednesday at 2, `mine` would meet both a group lesson of its own class and `ta`'s lesson in
// 6Б. The reason names the 6Б lesson. `unitTitle` adds the group number, and `conflReason` wraps
// that title.
TEST(SolverMoves, ReasonTakesTheBlockerOfAnotherClass) {
  Grid g;
  g.a->Start = 0;
  g.a->MaxPerDay = 0;
  auto mine = g.s.load(g.a, g.m, g.ta, 1);
  auto own = g.s.load(g.a, g.e, g.tc, 1, 0, 1, 2);
  auto busy = g.s.load(g.b, g.r, g.ta, 1);
  auto sv = g.s.solver();
  int i = blockOf(*sv, mine);
  put(*sv, blockOf(*sv, own), 2, 2);
  put(*sv, blockOf(*sv, busy), 2, 2);
  auto res = sv->MoveStatus(i, 2, 2);
  EXPECT_EQ(res.verdict, moveBlocked);
  EXPECT_EQ(res.reason, "Учитель Иванова Анна Петровна занят: 6Б · Русский язык");
  EXPECT_EQ(sv->unitTitle(blockOf(*sv, own)), "5А · Английский язык (гр. 1)");
  EXPECT_EQ(sv->conflReason(i, blockOf(*sv, own)), "Конфликт с уроком: 5А · Английский язык (гр. 1)");
}

// A room of capacity 2 holding two lessons: the verdict and the move concern the same
// blocker, however the verdict's trial reorders the room's list.
TEST(SolverMoves, ApplyMoveMakesTheJudgedSwap) {
  // Two lessons fill the hall on Tuesday at 1. Moving `i` there is judged a swap, and the query
  // must leave every list in the same order so that `ApplyMove` swaps with the same occupant, `a`.
  School s;
  auto hall = s.room("Актовый зал", 2);
  auto c1 = s.cls("5А"), c2 = s.cls("5Б"), c3 = s.cls("5В");
  auto x = s.subject("Хор");
  auto li = s.load(c1, x, s.teacher("А"), 1, 0, 0, 0, hall);
  auto la = s.load(c2, x, s.teacher("Б"), 1, 0, 0, 0, hall);
  auto lb = s.load(c3, x, s.teacher("В"), 1, 0, 0, 0, hall);
  auto sv = s.solver();
  int i = blockOf(*sv, li), a = blockOf(*sv, la), b = blockOf(*sv, lb);
  put(*sv, i, 0, 0);
  put(*sv, a, 1, 1);
  put(*sv, b, 1, 1);
  auto lists = allLists(*sv);
  MoveResult res = sv->MoveStatus(i, 1, 1);
  ASSERT_EQ(res.verdict, moveSwap);
  EXPECT_EQ(allLists(*sv), lists);
  ASSERT_TRUE(sv->ApplyMove(i, 1, 1));
  EXPECT_EQ(sv->U[a].d, 0);  // the first occupant, as judged, went to the old place
  EXPECT_EQ(sv->U[a].p, 0);
  EXPECT_EQ(sv->U[b].d, 1);
  EXPECT_EQ(sv->U[i].d, 1);
  EXPECT_EQ(sv->CheckInvariants(), "");
  // A move onto the block's current place is refused.
  EXPECT_FALSE(sv->ApplyMove(i, 1, 1));  // its own place
}

// `i` is unplaced and pinned, and `j` of the same class sits on Tuesday at 1. Moving `i` there
// unplaces `j` and leaves `i`'s pin set.
TEST(SolverMoves, ApplyMoveDisplacesAndKeepsPins) {
  Grid g;
  g.a->Start = 0;
  g.a->MaxPerDay = 0;
  auto l1 = g.s.load(g.a, g.m, g.ta, 1);
  auto l2 = g.s.load(g.a, g.r, g.tb, 1);
  auto sv = g.s.solver();
  int i = blockOf(*sv, l1), j = blockOf(*sv, l2);
  put(*sv, j, 1, 1);
  sv->SetPin(i, true);
  ASSERT_EQ(sv->MoveStatus(i, 1, 1).verdict, moveDisplace);  // the moved block's pin is ignored
  ASSERT_TRUE(sv->ApplyMove(i, 1, 1));
  EXPECT_EQ(sv->U[j].d, -1);
  EXPECT_TRUE(sv->U[i].pin);
  EXPECT_EQ(sv->CheckInvariants(), "");
}

// Queries leave every list in its order, and the search's undo log alone.
TEST(SolverMoves, FullRoundChangesNothing) {
  auto sv = NewSolver(DemoProject());
  sv->Seed(8);
  sv->greedy();
  // A one-entry undo log is planted so that any query touching `histN` or `histLog` shows up.
  sv->histN = 1;
  sv->histLog[0] = {5, 1, 2};
  auto lists = allLists(*sv);
  auto pl = places(*sv);
  // One counter for each of the four verdicts. Every seventh block is tried on every slot, and
  // each verdict must occur at least once.
  int counts[4] = {};
  for (int i = 0; i < int(sv->U.size()); i += 7)
    for (int d = 0; d < sv->D; d++)
      for (int p = 0; p < sv->NP; p++) counts[sv->MoveStatus(i, d, p).verdict]++;
  EXPECT_EQ(allLists(*sv), lists);
  EXPECT_EQ(places(*sv), pl);
  EXPECT_EQ(sv->histN, 1);
  EXPECT_EQ(sv->histLog[0].i, 5);
  for (int v : counts) EXPECT_GT(v, 0);
}

// `t1` asks for no gaps and no first lessons. `t2` gets an automatic method day and avoids Friday
// at period 5. Before anything is placed there are no unmet wishes, and `AvoidList` is empty.
TEST(SolverStats, FiguresAndWishes) {
  School s;
  auto c = s.cls("5А");
  auto m = s.subject("М", 5, 5);
  auto t1 = s.teacher("Иванова Анна Петровна");
  t1->NoGaps = true;
  t1->NoFirst = true;
  auto t2 = s.teacher("Петров Борис");
  t2->MethodDay = -1;
  t2->Avoid.resize(kWeekFlags, false);
  t2->Avoid[BusyIdx(4, 5)] = true;
  auto l1 = s.load(c, m, t1, 3);
  auto l2 = s.load(c, m, t2, 3);
  auto sv = s.solver();
  {
    auto st = sv->Stats();
    EXPECT_EQ(st.Total, 6);
    EXPECT_EQ(st.Unplaced, 6);
    EXPECT_EQ(st.Unmet, 0);
    EXPECT_TRUE(sv->AvoidList().empty());
  }
  // The method day is picked when the solver is built; Friday holds `t2`'s only mark.
  ASSERT_EQ(sv->tMeth[1], 4);  // most marks on Friday
  put(*sv, blockOf(*sv, l1, 0), 0, 0);
  put(*sv, blockOf(*sv, l1, 1), 0, 2);
  put(*sv, blockOf(*sv, l1, 2), 1, 4);
  put(*sv, blockOf(*sv, l2, 0), 4, 5);
  put(*sv, blockOf(*sv, l2, 1), 0, 3);
  // `t1`'s Monday lessons at 0 and 2 leave one window, and the lesson at 0 is a first lesson.
  // `t2`'s Friday lesson breaks both its method day and its avoided period. The pinned lesson is
  // `l2`'s Monday one, and `l2`'s third block stays unplaced.
  sv->SetPin(blockOf(*sv, l2, 1), true);
  auto st = sv->Stats();
  EXPECT_EQ(st.Total, 6);
  EXPECT_EQ(st.Placed, 5);
  EXPECT_EQ(st.Unplaced, 1);
  EXPECT_EQ(st.Windows, 1);
  EXPECT_EQ(st.ClassGaps, 1);  // Monday 0, 2, 3; Tuesday 4 alone; Friday 5 alone
  EXPECT_EQ(st.Pinned, 1);
  EXPECT_EQ(sv->TeacherWindows(0), 1);
  // Names are cut to initials and periods are shown counted from 1: period 0 becomes the 1st and
  // period 5 the 6th. The four lines match the four unmet wishes.
  std::vector<std::string> want = {
      "Иванова А.П. — просил без окон, окон: 1",
      "Петров Б. — методический день (Пт) не получился",
      "Иванова А.П. — Пн, 1-й урок",
      "Петров Б. — Пт, 6-й урок",
  };
  EXPECT_EQ(sv->AvoidList(), want);
  EXPECT_EQ(st.Unmet, 4);
}

// With no loads there are no blocks, so every figure is 0 and `Lessons()` is null.
TEST(SolverStats, NoBlocksAllZero) {
  School s;
  s.cls("5А");
  s.teacher("Т");
  auto sv = s.solver();
  auto st = sv->Stats();
  EXPECT_EQ(st.Total + st.Placed + st.Unplaced + st.Windows + st.ClassGaps + st.Pinned + st.Unmet, 0);
  EXPECT_TRUE(sv->AvoidList().empty());
  EXPECT_TRUE(sv->Lessons().isNull());
}
