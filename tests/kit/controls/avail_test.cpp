#include <gtest/gtest.h>

#include <algorithm>

#include "kit/controls.h"
#include "kit/gfx.h"

namespace kel {
namespace {

// 96 DPI: day labels 30 wide, header 18 high, rows 22 high, cells at most 30 wide.
AvailMetrics m96(int w, int periods) { return availMetrics(w, periods); }

// The centre of cell (d, p), of day label d and of period header p.
struct Pt {
  int x, y;
};
Pt cellPt(const AvailMetrics& m, int d, int p) { return {m.cellX(p) + m.cellW / 2, m.rowY(d) + m.rowH / 2}; }
Pt dayPt(const AvailMetrics& m, int d) { return {m.labelW / 2, m.rowY(d) + m.rowH / 2}; }
Pt perPt(const AvailMetrics& m, int p) { return {m.cellX(p) + m.cellW / 2, m.headH / 2}; }

bool clickAt(AvailGrid& g, const AvailMetrics& m, Pt pt) { return g.click(pt.x, pt.y, m); }

TEST(AvailMetrics, CellsShrinkAndNeverGrow) {
  EXPECT_EQ(m96(1000, 7).cellW, 30);
  EXPECT_EQ(m96(30 + 7 * 20 + 6, 7).cellW, 20);
  EXPECT_EQ(m96(30 + 6, 7).cellW, 0);
  EXPECT_EQ(m96(500, 0).cellW, 30);  // max(P, 1)
  AvailMetrics m = m96(1000, 7);
  EXPECT_EQ(m.cellX(2), 90);
  EXPECT_EQ(m.rowY(3), 18 + 66);
  AvailGrid g;
  EXPECT_EQ(g.Height(), 18 + 5 * 22 + 2);
  dpi = 120;
  m = availMetrics(1000, 7);
  EXPECT_EQ(m.labelW, 37);
  EXPECT_EQ(m.cellW, 37);
  EXPECT_EQ(m.rowY(1), 22 + 27);
  EXPECT_EQ(g.Height(), 22 + 5 * 27 + 2);
  dpi = 96;
}

TEST(AvailModel, StatesAndNext) {
  AvailGrid g;
  EXPECT_EQ(g.next(availFree), availBusy);
  EXPECT_EQ(g.next(availSoft), availBusy);
  EXPECT_EQ(g.next(availBusy), availFree);
  g.Tri = true;
  EXPECT_EQ(g.next(availFree), availSoft);
  EXPECT_EQ(g.next(availSoft), availBusy);
  EXPECT_EQ(g.next(availBusy), availFree);

  // Soft counts only in a three-state grid, and Busy wins over it.
  g.Tri = false;
  g.Soft[BusyIdx(1, 2)] = true;
  EXPECT_EQ(g.state(1, 2), availFree);
  g.Tri = true;
  EXPECT_EQ(g.state(1, 2), availSoft);
  g.Busy[BusyIdx(1, 2)] = true;
  EXPECT_EQ(g.state(1, 2), availBusy);
}

TEST(AvailModel, ThreeStateCellCycles) {
  AvailGrid g;
  g.Tri = true;
  AvailMetrics m = m96(400, 7);
  const int i = BusyIdx(2, 3);
  struct Step {
    bool busy, soft;
  } want[] = {{false, true}, {true, false}, {false, false}, {false, true}};
  for (const Step& s : want) {
    EXPECT_TRUE(clickAt(g, m, cellPt(m, 2, 3)));
    EXPECT_EQ(g.Busy[i], s.busy);
    EXPECT_EQ(g.Soft[i], s.soft);
  }
}

TEST(AvailModel, TwoStateCellToggles) {
  AvailGrid g;
  AvailMetrics m = m96(400, 7);
  EXPECT_TRUE(clickAt(g, m, cellPt(m, 0, 0)));
  EXPECT_TRUE(g.Busy[0]);
  EXPECT_TRUE(clickAt(g, m, cellPt(m, 0, 0)));
  EXPECT_FALSE(g.Busy[0]);
  EXPECT_EQ(std::count(g.Soft.begin(), g.Soft.end(), true), 0);
}

TEST(AvailModel, DayLabelWritesAllFourteenPeriods) {
  AvailGrid g;
  AvailMetrics m = m96(400, 7);
  // Monday shows 7 periods, all busy: the click clears all 14.
  for (int p = 0; p < kDayPeriods; p++) g.Busy[p] = p < 7;
  g.Busy[BusyIdx(1, 0)] = true;  // Tuesday stays as it is
  EXPECT_TRUE(clickAt(g, m, dayPt(m, 0)));
  for (int p = 0; p < kDayPeriods; p++) EXPECT_FALSE(g.Busy[p]) << p;
  EXPECT_TRUE(g.Busy[BusyIdx(1, 0)]);
  // One free period among the 7: all 14 become busy.
  for (int p = 0; p < 7; p++) g.Busy[p] = p != 4;
  EXPECT_TRUE(clickAt(g, m, dayPt(m, 0)));
  for (int p = 0; p < kDayPeriods; p++) EXPECT_TRUE(g.Busy[p]) << p;
}

TEST(AvailModel, ThreeStateDayStepsFromLowest) {
  AvailGrid g;
  g.Tri = true;
  AvailMetrics m = m96(400, 7);
  g.Busy[BusyIdx(1, 0)] = true;
  g.Soft[BusyIdx(1, 1)] = true;
  // Tuesday has a free cell: all better-not.
  EXPECT_TRUE(clickAt(g, m, dayPt(m, 1)));
  for (int p = 0; p < kDayPeriods; p++) EXPECT_EQ(g.state(1, p), availSoft) << p;
  EXPECT_TRUE(clickAt(g, m, dayPt(m, 1)));
  for (int p = 0; p < kDayPeriods; p++) EXPECT_EQ(g.state(1, p), availBusy) << p;
  EXPECT_TRUE(clickAt(g, m, dayPt(m, 1)));
  for (int p = 0; p < kDayPeriods; p++) {
    EXPECT_FALSE(g.Busy[BusyIdx(1, p)]);
    EXPECT_FALSE(g.Soft[BusyIdx(1, p)]);
  }
}

TEST(AvailModel, PeriodHeaderDecidesOnShownDaysWritesAllSix) {
  AvailGrid g;  // D = 5
  AvailMetrics m = m96(400, 7);
  for (int d = 0; d < 5; d++) g.Busy[BusyIdx(d, 2)] = true;
  // Saturday's cell is free but not shown: the shown days are all busy, so all six open.
  EXPECT_TRUE(clickAt(g, m, perPt(m, 2)));
  for (int d = 0; d < 6; d++) EXPECT_FALSE(g.Busy[BusyIdx(d, 2)]) << d;
  EXPECT_TRUE(clickAt(g, m, perPt(m, 2)));
  for (int d = 0; d < 6; d++) EXPECT_TRUE(g.Busy[BusyIdx(d, 2)]) << d;
}

TEST(AvailModel, ClicksThatDoNothing) {
  AvailGrid g;
  g.Tri = true;
  AvailMetrics m = m96(400, 7);
  const std::vector<bool> none(kWeekFlags, false);
  struct Case {
    const char* what;
    int x, y;
  } cases[] = {
      {"corner", 5, 5},
      {"below the last row", m.cellX(0) + 3, m.rowY(5) + 1},
      {"right of the last column", m.cellX(7) + 1, m.rowY(0) + 1},
      {"day label below the rows", 5, m.rowY(5) + 1},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(g.click(c.x, c.y, m)) << c.what;
    EXPECT_EQ(g.Busy, none) << c.what;
    EXPECT_EQ(g.Soft, none) << c.what;
  }
  // A grid too narrow for cells: a click right of the labels does nothing; no division by 0.
  AvailMetrics narrow = m96(33, 7);
  ASSERT_EQ(narrow.cellW, 0);
  EXPECT_FALSE(g.click(31, 30, narrow));
  AvailMetrics negative = m96(10, 7);
  EXPECT_LT(negative.cellW, 0);
  EXPECT_FALSE(g.click(40, 30, negative));
  EXPECT_EQ(g.Busy, none);
}

TEST(AvailModel, SizesAreClampedToTheFlags) {
  AvailGrid g;
  g.Set(std::vector<bool>(200, true), 9, 20);
  EXPECT_EQ(g.D, 6);
  EXPECT_EQ(g.P, 14);
  EXPECT_EQ(g.Busy.size(), 84u);
  g.Set(std::vector<bool>{true, false, true}, -2, -1);
  EXPECT_EQ(g.D, 0);
  EXPECT_EQ(g.P, 0);
  EXPECT_EQ(g.Busy.size(), 84u);
  EXPECT_TRUE(g.Busy[2]);
  EXPECT_FALSE(g.Busy[3]);
  // Fields set directly beyond the flags: clicks stay inside the 84 flags.
  g.D = 40;
  g.P = 40;
  AvailMetrics m = m96(2000, 40);
  EXPECT_FALSE(g.click(m.cellX(20) + 2, m.rowY(0) + 2, m));
  EXPECT_TRUE(g.click(m.cellX(13) + 2, m.rowY(5) + 2, m));
  EXPECT_EQ(g.state(5, 13), availBusy);
  EXPECT_TRUE(g.click(5, m.rowY(5) + 2, m));
  EXPECT_TRUE(g.click(m.cellX(13) + 2, 5, m));
  EXPECT_EQ(g.Busy.size(), 84u);
}

TEST(AvailModel, SetAndSetSoftCopy) {
  AvailGrid g;
  std::vector<bool> src(kWeekFlags, false);
  src[5] = true;
  g.Set(src, 5, 7);
  g.SetSoft(src);
  src[5] = false;
  EXPECT_TRUE(g.Busy[5]);
  EXPECT_TRUE(g.Soft[5]);
}

TEST(AvailModel, DayLessonsDrawBeyondCellsGreyButTheyToggle) {
  AvailGrid g;
  g.DayP = {5, 0};
  AvailMetrics m = m96(400, 7);
  EXPECT_EQ(g.dayP(0), 5);
  EXPECT_EQ(g.dayP(1), 7);  // 0 means the whole width
  EXPECT_EQ(g.dayP(4), 7);  // beyond the list
  g.DayP = {9};
  EXPECT_EQ(g.dayP(0), 7);  // not below P
  g.DayP = {5, 0};
  EXPECT_EQ(g.look(0, 4), AvailGrid::lookFree);
  EXPECT_EQ(g.look(0, 5), AvailGrid::lookBeyond);
  EXPECT_EQ(g.look(0, 6), AvailGrid::lookBeyond);
  EXPECT_TRUE(clickAt(g, m, cellPt(m, 0, 6)));
  EXPECT_TRUE(g.Busy[6]);
  EXPECT_EQ(g.look(0, 6), AvailGrid::lookBeyond);
  g.Busy[1] = true;
  EXPECT_EQ(g.look(0, 1), AvailGrid::lookBusy);
}

}  // namespace
}  // namespace kel
