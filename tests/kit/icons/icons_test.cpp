/*
 * Checks the icon catalogue and the geometry drawn from it without a screen. playIcon replays an
 * icon's stored steps into an IconSink, scaled from a 24-unit grid and moved to a position, and
 * Recorder keeps each step as text and as numbers. Further tests cover the pen width by size and
 * the logo tile's proportions. They also check that the New Year decoration's snowflakes, garland
 * and bulbs come out the same on each call at a given width and DPI.
 */
#include "kit/icons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "kit/gfx.h"
#include "kit/newyear.h"

namespace kel {
namespace {

// Records every step in pixels, as text.
struct Recorder : IconSink {
  // ops holds each step as its name and formatted numbers, and pts holds the same numbers raw for
  // approximate checks; both gain one entry per call, so their indexes match.
  std::vector<std::string> ops;
  std::vector<std::vector<float>> pts;
  // %g prints 104.5 as "104.5" and 6 as "6", so expected strings carry no trailing zeros.
  static std::string f(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", double(v));
    return b;
  }
  void add(std::string name, std::vector<float> v) {
    std::string s = name;
    for (float x : v) s += " " + f(x);
    ops.push_back(s);
    pts.push_back(std::move(v));
  }
  void line(float a, float b, float c, float d) override { add("line", {a, b, c, d}); }
  void poly(const std::vector<float>& xy) override { add("poly", xy); }
  void circle(float x, float y, float r) override { add("circle", {x, y, r}); }
  void dot(float x, float y, float r) override { add("dot", {x, y, r}); }
  void arc(float x, float y, float r, float s, float w) override { add("arc", {x, y, r, s, w}); }
  void rrect(float x, float y, float w, float h, float r) override { add("rrect", {x, y, w, h, r}); }
  void fillPoly(const std::vector<float>& xy) override { add("fillPoly", xy); }
  void fillRect(float x, float y, float w, float h) override { add("fillRect", {x, y, w, h}); }
};

TEST(Icons, CatalogueHoldsExactly33) {
  EXPECT_TRUE(iconOps(0).empty());
  EXPECT_TRUE(iconOps(34).empty());
  EXPECT_TRUE(iconOps(-1).empty());
  // Icons are numbered 1 to iconCount; stored values lie on the 0–24 grid, except arc values,
  // whose angles go past 24.
  for (int i = 1; i <= iconCount; ++i) {
    EXPECT_FALSE(iconOps(i).empty()) << i;
    EXPECT_STRNE(iconName(i), "") << i;
    for (const IconOp& o : iconOps(i)) {
      for (float v : o.v) {
        EXPECT_GE(v, -0.01f) << iconName(i);
        if (o.kind != IconPrim::Arc) {
          EXPECT_LE(v, 24.f) << iconName(i);
        }
      }
    }
  }
  EXPECT_STREQ(iconName(iconStar), "iconStar");
  EXPECT_STREQ(iconName(iconCalendar), "iconCalendar");
  EXPECT_EQ(int(iconCalendar), 26);
  EXPECT_EQ(int(iconSearch), 32);
  Recorder none;
  playIcon(0, 0, 0, 1, none);
  playIcon(34, 0, 0, 1, none);
  EXPECT_TRUE(none.ops.empty());
}

TEST(Icons, PenWidthBySize) {
  // The expected widths match size/12 with a floor of 1.3: 15/12 is 1.25, so 15 stays at 1.3,
  // while 16 gives 1.333 and 48 gives 4.
  EXPECT_FLOAT_EQ(iconPenWidth(12), 1.3f);
  EXPECT_FLOAT_EQ(iconPenWidth(15), 1.3f);
  EXPECT_NEAR(iconPenWidth(16), 1.333f, 0.001f);
  EXPECT_FLOAT_EQ(iconPenWidth(18), 1.5f);
  EXPECT_FLOAT_EQ(iconPenWidth(24), 2.f);
  EXPECT_FLOAT_EQ(iconPenWidth(48), 4.f);
}

TEST(Icons, CheckMarkPointsScaleWithSize) {
  Recorder at24, at12;
  // The grid points (4.5, 12.5), (9.5, 17.5) and (19.5, 6.5) shift by the origin at scale 1 and
  // halve at scale 0.5.
  playIcon(iconCheck, 100, 50, 24.f / 24, at24);
  playIcon(iconCheck, 0, 0, 12.f / 24, at12);
  ASSERT_EQ(at24.ops.size(), 1u);
  EXPECT_EQ(at24.ops[0], "poly 104.5 62.5 109.5 67.5 119.5 56.5");
  EXPECT_EQ(at12.ops[0], "poly 2.25 6.25 4.75 8.75 9.75 3.25");
}

TEST(Icons, SamplesOfTheCatalogue) {
  Recorder home;
  playIcon(iconHome, 0, 0, 2, home);
  EXPECT_EQ(home.ops, (std::vector<std::string>{"poly 6 22 24 6 42 22", "poly 11 19 11 42 37 42 37 19",
                                                "poly 20 42 20 30 28 30 28 42"}));
  Recorder gear;
  playIcon(iconGear, 0, 0, 1, gear);
  ASSERT_EQ(gear.ops.size(), 10u);
  EXPECT_EQ(gear.ops[0], "circle 12 12 3.2");
  // Each tooth is a line from 7 to 9.6 units out from the centre at (12, 12).
  EXPECT_EQ(gear.ops[2], "line 19 12 21.6 12");  // the tooth at 0°
  // pts[4] is the tooth at 90°; y grows downward, so it lies below the centre, at y 19.
  EXPECT_NEAR(gear.pts[4][0], 12.f, 1e-5f);     // the tooth at 90° points down
  EXPECT_NEAR(gear.pts[4][1], 19.f, 1e-5f);
  EXPECT_NEAR(gear.pts[4][3], 21.6f, 1e-5f);
  Recorder cal;
  playIcon(iconCalendar, 8, 8, 26.f / 24, cal);
  ASSERT_EQ(cal.ops.size(), 8u);
  EXPECT_EQ(cal.ops[0].substr(0, 5), "rrect");
  EXPECT_FLOAT_EQ(cal.pts[0][4], 2.5f * 26 / 24);  // radii scale too
  Recorder people;
  playIcon(iconPeople, 0, 0, 1, people);
  EXPECT_EQ(people.ops[1], "arc 9 21 7 200 140");  // angles do not scale
  Recorder star;
  playIcon(iconStar, 0, 0, 1, star);
  // Twenty numbers are ten x, y pairs, the star's outline as one polygon.
  ASSERT_EQ(star.pts[0].size(), 20u);
  Recorder list;
  playIcon(iconList, 0, 0, 1, list);
  EXPECT_EQ(list.ops, (std::vector<std::string>{"dot 4.7 6 1.7", "line 9.5 6 21 6", "dot 4.7 12 1.7",
                                                "line 9.5 12 21 12", "dot 4.7 18 1.7",
                                                "line 9.5 18 21 18"}));
}

TEST(Logo, TileAndIconBySize) {
  LogoGeom g = logoGeom(42);
  EXPECT_EQ(g.radius, 10);  // 10.92 truncated
  EXPECT_EQ(g.offset, 8);
  EXPECT_EQ(g.iconSize, 26);
  LogoGeom g63 = logoGeom(63);  // S(42) at 144 DPI
  EXPECT_EQ(g63.radius, 16);
  EXPECT_EQ(g63.offset, 12);
  EXPECT_EQ(g63.iconSize, 39);
  // At 4 the offset drops to 0 and the icon fills the whole tile.
  LogoGeom g4 = logoGeom(4);
  EXPECT_EQ(g4.radius, 1);
  EXPECT_EQ(g4.offset, 0);
  EXPECT_EQ(g4.iconSize, 4);
}

TEST(NewYear, SnowflakeArmsAndBranches) {
  // Segments come in threes for each of the six arms, the arm and then its two branches, so s[i*3]
  // are the arms.
  auto s = snowflakeSegments(50, 40, 10);
  EXPECT_DOUBLE_EQ(s[0].x1, 50);
  EXPECT_DOUBLE_EQ(s[0].y1, 40);
  EXPECT_NEAR(s[0].x2, 50, 1e-9);
  EXPECT_NEAR(s[0].y2, 30, 1e-9);  // the first arm points straight up
  EXPECT_NEAR(s[1].x1, 50, 1e-9);
  EXPECT_NEAR(s[1].y1, 34.2, 1e-9);  // branches start 5.8 out
  // For radius 10 a branch starts 5.8 up, at y 40 − 5.8 = 34.2, and is 3.2 long.
  EXPECT_NEAR(std::hypot(s[1].x2 - s[1].x1, s[1].y2 - s[1].y1), 3.2, 1e-9);
  EXPECT_LT(s[1].x2, 50);  // −45° from "up" leans left
  EXPECT_GT(s[2].x2, 50);
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(std::hypot(s[size_t(i * 3)].x2 - 50, s[size_t(i * 3)].y2 - 40), 10, 1e-9);
}

TEST(NewYear, DecorationIsTheSameOnEveryPaint) {
  int saved = dpi;
  // nyDecoration reads the global dpi, so the test sets it to 96 and restores it at the end.
  dpi = 96;
  NyDecoration a = nyDecoration(1280), b = nyDecoration(1280);
  // One flake per 46 pixels plus four: 1280 / 46 is 27, so there are 31 flakes.
  ASSERT_EQ(a.flakes.size(), size_t(1280 / 46 + 4));
  ASSERT_EQ(a.flakes.size(), b.flakes.size());
  for (size_t i = 0; i < a.flakes.size(); ++i) {
    EXPECT_EQ(a.flakes[i].cx, b.flakes[i].cx);
    EXPECT_EQ(a.flakes[i].cy, b.flakes[i].cy);
    const NyFlake& f = a.flakes[i];
    EXPECT_GE(f.cx, 0);
    EXPECT_LT(f.cx, 1280);
    EXPECT_GE(f.cy, 14);
    EXPECT_LT(f.cy, 14 + 48);
    EXPECT_GE(f.r, 3);
    EXPECT_LT(f.r, 9);
    EXPECT_GE(f.argb >> 24, 45u);
    EXPECT_LE(f.argb >> 24, 114u);
    EXPECT_EQ(f.argb & 0xFFFFFF, 0xFFFFFFu);
    // The pen width is r/5, but never below 1.
    EXPECT_DOUBLE_EQ(f.pen, std::max(1.0, f.r / 5));
  }
  // garland: segments of 3 pixels from x = 0 while x < width
  ASSERT_EQ(a.garland.size(), size_t((1280 + 2) / 3));
  EXPECT_DOUBLE_EQ(a.garland[0].y1, 2);  // f(0) = S(2)
  // garland[25] starts at x = 75, half of the 150-pixel period, where the sine is 1.
  EXPECT_NEAR(a.garland[25].y1, 2 + 7 * std::sin(std::numbers::pi * 75 / 150), 1e-9);
  // bulbs at 18.75, then every 37.5 pixels, three circles each
  size_t bulbs = a.dots.size() / 3;
  EXPECT_EQ(a.dots.size() % 3, 0u);
  EXPECT_EQ(bulbs, 34u);  // 18.75 + 33 × 37.5 = 1256.25 < 1280
  EXPECT_DOUBLE_EQ(a.dots[0].cx, 18.75);
  // Each bulb is three circles: a wider translucent one, the opaque bulb, then a translucent white
  // one.
  EXPECT_EQ(a.dots[0].argb, 0x46FFCD40u);
  EXPECT_EQ(a.dots[1].argb, 0xFFFFCD40u);
  EXPECT_EQ(a.dots[2].argb, 0xC8FFFFFFu);
  EXPECT_EQ(a.dots[4].argb, 0xFF4ADE80u);
  EXPECT_EQ(a.dots[3 * 4 + 1].argb, 0xFFFFCD40u);  // the colors repeat after four
  EXPECT_NEAR(a.dots[1].r, 3.6, 1e-12);
  EXPECT_NEAR(a.dots[0].r, 1.9 * 3.6, 1e-12);
  // A zero width gives no flakes.
  EXPECT_TRUE(nyDecoration(0).flakes.empty());
  dpi = saved;
}

}  // namespace
}  // namespace kel
