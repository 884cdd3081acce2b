/*
 * Checks the counts the substitution page builds from stored records. substCount tallies one
 * date's live records and the uncovered ones among them. The LiveSubsts index, built once from a
 * project, must judge every record as liveSubst does. The page's date is read and set through
 * substPageDate and setSubstPageDate.
 */
#include <gtest/gtest.h>

#include "pages/subst/core.h"
#include "support/builder.h"

using namespace kel;
using kel::test::addLoad;
using kel::test::addSubst;

namespace {

// Only the first two records count: load 999 is gone, period 40 is off the grid and the last is
// another date. Of the two, the one with substitute 0 is the uncovered one.
TEST(SubstCount, CountsLiveRecordsOfTheDateOnly) {
  ProjectP p = NewProject();
  LoadP l = addLoad(*p, 0, 0, 0, 2);
  addSubst(*p, "02.03.2026", 0, 1, l->ID, 5, 7);
  addSubst(*p, "02.03.2026", 0, 2, l->ID, 5, 0);
  addSubst(*p, "02.03.2026", 0, 3, 999, 5, 0);   // its load is gone
  addSubst(*p, "02.03.2026", 0, 40, l->ID, 5, 0);  // outside the week grid
  addSubst(*p, "03.03.2026", 1, 1, l->ID, 5, 0);
  SubstCount c = substCount(*p, "02.03.2026");
  EXPECT_EQ(c.total, 2);
  EXPECT_EQ(c.uncovered, 1);
  EXPECT_EQ(substCount(*p, "04.03.2026").total, 0);
}

// The index the calendar's pass uses keeps and skips the same records as liveSubst.
TEST(SubstCount, TheIndexOfLoadsJudgesRecordsAsLiveSubstDoes) {
  ProjectP p = NewProject();
  LoadP l = addLoad(*p, 0, 0, 0, 2);
  // A null slot in Loads means both judges meet one while looking up the load.
  p->Loads.push_back(nullptr);
  const int32_t L = l->ID;
  // Neighbouring values such as day 5 and 6 or period 13 and 14 sit beside negatives, a missing
  // load 999, load 0 and the int32 extremes, so a disagreement at any edge shows.
  const struct {
    int day, per;
    int32_t load;
  } cases[] = {{0, 0, L},  {5, 13, L},  {-1, 0, L}, {6, 0, L}, {0, -1, L},
               {0, 14, L}, {0, 0, 999}, {0, 0, 0},  {INT32_MIN, INT32_MAX, L}};
  const LiveSubsts live(*p);
  for (const auto& c : cases) {
    const Subst s{"02.03.2026", c.day, c.per, c.load, 5, 7};
    EXPECT_EQ(live(s), liveSubst(*p, s)) << c.day << " " << c.per << " " << c.load;
  }
  // Agreeing is not enough: a record on the first cell with a real load must be live, so the two
  // cannot agree by rejecting everything.
  EXPECT_TRUE(live(Subst{"02.03.2026", 0, 0, L, 5, 7}));
}

// The saved date is put back because it is shared state that later tests would otherwise see.
TEST(SubstCount, PageDateIsReadAndSetForTheHomePage) {
  SubstCore page;
  EXPECT_EQ(page.dateStr, formatDate(today()));
  const std::string saved = substPageDate();
  setSubstPageDate("05.03.2026");
  EXPECT_EQ(substPageDate(), "05.03.2026");
  setSubstPageDate(saved);
}

}  // namespace
