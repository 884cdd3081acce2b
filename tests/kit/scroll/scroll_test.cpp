// The scrolling card's geometry: the range and the clamp, a resize keeping the place, the
// offset that brings a field into view, and the wheel's distance.
#include <gtest/gtest.h>

#include <climits>

#include "kit/scroll.h"

namespace kel {
namespace {

TEST(ScrollGeom, ScrollsOnlyWhatLiesBelowTheView) {
  ScrollGeom g;
  g.resize(300, 300);
  EXPECT_FALSE(g.scrolls());
  EXPECT_FALSE(g.scrollBy(50));
  EXPECT_EQ(g.offset, 0);

  g.resize(300, 500);
  EXPECT_TRUE(g.scrolls());
  EXPECT_EQ(g.range(), 200);
  EXPECT_TRUE(g.scrollTo(150));
  EXPECT_TRUE(g.scrollBy(1000));
  EXPECT_EQ(g.offset, 200);
  EXPECT_TRUE(g.scrollBy(-1000));
  EXPECT_EQ(g.offset, 0);

  // a taller view keeps the place as far as the new range allows; negative sizes count as none
  g.scrollTo(180);
  g.resize(400, 500);
  EXPECT_EQ(g.offset, 100);
  g.resize(-5, -5);
  EXPECT_EQ(g.offset, 0);
  EXPECT_EQ(g.range(), 0);
}

TEST(ScrollGeom, RevealMovesAsLittleAsItCan) {
  struct Case {
    int offset, top, h, want;
  } cases[] = {
      {100, 150, 30, 100},  // already in view
      {100, 40, 30, 40},    // above: its top at the view's top
      {100, 380, 40, 120},  // below: its bottom at the view's bottom
      {0, 680, 40, 400},    // past the end: as far as the range goes
      {0, 200, 400, 200},   // taller than the view: from its top
      {100, INT_MAX - 10, 40, 400},
      {100, -20, 10, 0},
  };
  for (const Case& c : cases) {
    ScrollGeom g;
    g.resize(300, 700);
    g.scrollTo(c.offset);
    EXPECT_EQ(g.reveal(c.top, c.h), c.want) << c.offset << " " << c.top << " " << c.h;
  }
}

TEST(ScrollGeom, AWheelNotchIsThreeLines) {
  EXPECT_EQ(ScrollGeom::wheelDistance(120, 20), -60);
  EXPECT_EQ(ScrollGeom::wheelDistance(-240, 20), 120);
  EXPECT_EQ(ScrollGeom::wheelDistance(40, 30), -30);  // a fine wheel's part of a notch
}

}  // namespace
}  // namespace kel
