/*
 * Checks the geometry and color helpers behind drawing: DPI scaling, color mixing and packing, hit
 * tests, theme palettes, font heights, rounded shapes, bar widths and the per-color brush cache.
 * Several tests change global state through DpiScope or applyTheme. The theme tests end by
 * applying a theme again, so later tests get a known palette. The brush-cache test shows that
 * applying a theme empties the cache and frees its handles.
 */
#include "kit/gfx.h"

#include <gtest/gtest.h>

#include "support/dpi_scope.h"

namespace kel {
namespace {

TEST(Scale, TruncatesTowardZero) {
  struct Case {
    int dpi, n, want;
  };
  // S scales by dpi/96 and drops the fraction toward zero: 10 at 120 is 12.5 → 12, 5 at 144 is 7.5
  // → 7, 1 stays 1 until 192, and −5 at 120 is −6.25 → −6, not −7.
  const Case cases[] = {{96, 10, 10}, {96, 1, 1},   {120, 10, 12}, {120, 5, 6},  {120, 1, 1},
                        {144, 5, 7},  {191, 1, 1},  {192, 1, 2},   {144, 66, 99}, {120, -5, -6},
                        {96, 0, 0}};
  for (const Case& c : cases) {
    DpiScope d(c.dpi);
    EXPECT_EQ(S(c.n), c.want) << c.dpi << " " << c.n;
  }
  DpiScope d(120);
  EXPECT_EQ(PagePad(), 12);
}

TEST(Color, MixRoundsHalfUp) {
  EXPECT_EQ(mix(0x059669, 0xFFFFFF, 0.85), 0xDAEFE9u);
  EXPECT_EQ(mix(0xE86A16, 0x000000, 0.28), 0xA74C10u);
  EXPECT_EQ(mix(0x000000, 0xFFFFFF, 0.5), 0x808080u);  // 127.5 rounds up
  EXPECT_EQ(mix(0x000001, 0x000000, 0.5), 0x000001u);  // 0.5 rounds up
  const uint32_t pairs[][2] = {{0x123456, 0xABCDEF}, {0xFFFFFF, 0}, {0, 0xFFFFFF}, {0xE86A16, 0xF1F3F6}};
  for (auto& p : pairs) {
    // At 0 the first color comes back unchanged and at 1 the second, for each pair, the extremes
    // included.
    EXPECT_EQ(mix(p[0], p[1], 0), p[0]);
    EXPECT_EQ(mix(p[0], p[1], 1), p[1]);
  }
  // argb sets an opaque alpha byte on top; cref swaps the red and blue bytes, so 0x123456 becomes
  // 0x563412.
  EXPECT_EQ(argb(0x123456), 0xFF123456u);
  EXPECT_EQ(cref(0x123456), 0x563412u);
}

TEST(Color, InRectLeavesRightAndBottomEdgesOut) {
  // Arguments are the point, then the rectangle's left, top, width and height: with width 5 from
  // 10, x 14 is inside and x 15 is not.
  EXPECT_TRUE(inRect(10, 20, 10, 20, 5, 5));
  EXPECT_TRUE(inRect(14, 24, 10, 20, 5, 5));
  EXPECT_FALSE(inRect(15, 20, 10, 20, 5, 5));
  EXPECT_FALSE(inRect(10, 25, 10, 20, 5, 5));
  EXPECT_FALSE(inRect(9, 20, 10, 20, 5, 5));
}

TEST(Theme, DefaultThemePalette) {
  applyTheme(10);
  EXPECT_EQ(themeIndex, 10);
  EXPECT_EQ(colAccent, 0xE86A16u);
  EXPECT_EQ(colAccentDark, 0xA74C10u);
  EXPECT_EQ(colAccentSoft, 0xFCEADEu);
  EXPECT_EQ(colAccentFaint, 0xFDF5EFu);
  EXPECT_EQ(colAccent2, 0xFFA53Au);
  EXPECT_TRUE(gradientOn);
  EXPECT_EQ(colPageBg, 0xF0E9E6u);
  EXPECT_EQ(colHeaderSub, 0xFCEADEu);
  EXPECT_EQ(colCardBg, 0xFFFFFFu);
  EXPECT_EQ(colLine, 0xDEE2E8u);
  EXPECT_EQ(colInk, 0x1F2937u);
  EXPECT_EQ(colMuted, 0x6B7280u);
  EXPECT_EQ(colFieldBg, 0xFFFFFFu);
  EXPECT_EQ(colFieldBorder, 0xCDD3DCu);
  EXPECT_EQ(colDanger, 0xDC2626u);
  EXPECT_EQ(colDangerBg, 0xFEE2E2u);
  EXPECT_EQ(colSuccess, 0x059669u);
  EXPECT_EQ(colSuccessBg, 0xDCF5EAu);
  EXPECT_EQ(colWarning, 0xB45309u);
  EXPECT_EQ(colWarningBg, 0xFEF3C7u);
}

TEST(Theme, FirstAndLastThemesAndClamping) {
  // Theme 0 has no gradient, and its second accent equals its dark accent.
  applyTheme(0);
  EXPECT_EQ(colAccent, 0x2563EBu);
  EXPECT_EQ(colAccentDark, 0x1B47A9u);
  EXPECT_EQ(colAccent2, 0x1B47A9u);
  EXPECT_FALSE(gradientOn);

  applyTheme(11);
  EXPECT_EQ(colAccent, 0xCE2029u);
  EXPECT_EQ(colAccent2, 0x96122Cu);
  EXPECT_TRUE(gradientOn);
  // The dark accent is the accent mixed 28% toward black, the same rule the mix test checks with
  // 0xE86A16.
  EXPECT_EQ(colAccentDark, mix(0xCE2029, 0, 0.28));

  // Indexes below 0 clamp to the first theme and indexes above 11 to the last.
  applyTheme(-3);
  EXPECT_EQ(themeIndex, 0);
  EXPECT_EQ(colAccent, 0x2563EBu);
  applyTheme(40);
  EXPECT_EQ(themeIndex, 11);
  EXPECT_EQ(colAccent, 0xCE2029u);

  for (int i = 0; i < themeCount; ++i) {
    applyTheme(i);
    EXPECT_EQ(gradientOn, i >= 6) << i;
  }
  EXPECT_EQ(themeOrder, (std::array<int, 12>{10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_STREQ(themeNames[10], "Vintrel");
  EXPECT_STREQ(themeNames[11], "Новогодняя");
  // Leaves the default palette in place, not the last one the loop applied.
  applyTheme(themeDefault);
}

TEST(Fonts, PixelHeightsAtThreeDpis) {
  struct Case {
    double pt;
    int at96, at120, at144;
  };
  // Heights match pt × dpi / 72 rounded to the nearest pixel: 8 pt at 96 is 10.67 → 11, and at 120
  // it is 13.33 → 13.
  const Case cases[] = {{9, 12, 15, 18}, {8, 11, 13, 16}, {14, 19, 23, 28}, {11, 15, 18, 22},
                        {20, 27, 33, 40}};
  for (const Case& c : cases) {
    EXPECT_EQ(fontPixels(c.pt, 96), c.at96) << c.pt;
    EXPECT_EQ(fontPixels(c.pt, 120), c.at120) << c.pt;
    EXPECT_EQ(fontPixels(c.pt, 144), c.at144) << c.pt;
  }
}

TEST(Shapes, RoundRadiusIsClampedToHalfTheShortSide) {
  struct Case {
    int w, h, r, radius;
  };
  // The radius is at most half the shorter side in integer halves: 17 gives 8, a side of 1 gives
  // 0, and a negative radius gives 0.
  const Case cases[] = {{40, 16, 50, 8}, {40, 16, 0, 0}, {40, 1, 5, 0}, {40, 16, 5, 5},
                        {41, 17, 50, 8}, {40, 16, -2, 0}, {0, 0, 4, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(roundShape(0, 0, c.w, c.h, c.r).radius, c.radius) << c.w << "x" << c.h << " r" << c.r;

  // Each corner arc sits in a square twice the radius, 16 here; the arcs go top-left at 180°,
  // top-right at 270°, bottom-right at 0° and bottom-left at 90°.
  RoundShape s = roundShape(10, 20, 40, 16, 50);
  EXPECT_EQ(s.arcs[0].x, 10);
  EXPECT_EQ(s.arcs[0].y, 20);
  EXPECT_EQ(s.arcs[0].d, 16);
  EXPECT_EQ(s.arcs[0].start, 180);
  EXPECT_EQ(s.arcs[1].x, 10 + 40 - 16);
  EXPECT_EQ(s.arcs[1].start, 270);
  EXPECT_EQ(s.arcs[2].y, 20 + 16 - 16);
  EXPECT_EQ(s.arcs[2].start, 0);
  EXPECT_EQ(s.arcs[3].x, 10);
  EXPECT_EQ(s.arcs[3].start, 90);
  for (const RoundArc& a : s.arcs) EXPECT_EQ(a.sweep, 90);
}

// GDI+ is needed only for a nonzero radius or an alpha byte below 0xFF.
TEST(Shapes, FillUsesGdiplusOnlyForRoundingOrAlpha) {
  EXPECT_FALSE(roundNeedsGdiplus(0, 0xFF123456));
  EXPECT_TRUE(roundNeedsGdiplus(0, 0x30123456));
  EXPECT_TRUE(roundNeedsGdiplus(3, 0xFF123456));
}

// The fill is width × fraction truncated (0.999 gives 199) and clamped to 0…width; a positive
// fraction is never narrower than the height.
TEST(Shapes, BarFillWidth) {
  EXPECT_EQ(barFill(200, 8, 0), 0);
  EXPECT_EQ(barFill(200, 8, -1), 0);
  EXPECT_EQ(barFill(200, 8, 0.01), 8);  // never narrower than its height
  EXPECT_EQ(barFill(200, 8, 0.5), 100);
  EXPECT_EQ(barFill(200, 8, 0.999), 199);
  EXPECT_EQ(barFill(200, 8, 3), 200);
}

int made = 0, freed = 0;
// Each fake handle puts a running count above the color's low byte, so each call gives a new
// nonzero value, and comparing handles shows whether the cache made one.
void* fakeMake(uint32_t c) { return reinterpret_cast<void*>(uintptr_t(++made) << 8 | (c & 0xFF)); }
void fakeFree(void*) { ++freed; }

TEST(BrushCache, OneHandlePerColorUntilTheThemeChanges) {
  applyTheme(10);
  made = freed = 0;
  HandleCache& c = brushCache();
  void* a = c.get(0x112233, fakeMake, fakeFree);
  EXPECT_EQ(c.get(0x112233, fakeMake, fakeFree), a);
  void* b = c.get(0x445566, fakeMake, fakeFree);
  EXPECT_NE(a, b);
  EXPECT_EQ(made, 2);
  // Changing the theme frees both cached handles and empties the cache.
  applyTheme(0);
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(c.size(), 0u);
  EXPECT_NE(c.get(0x112233, fakeMake, fakeFree), a);  // a fresh handle after the change
  // Switching back frees the one handle made after the first change, so three have been freed.
  applyTheme(10);
  EXPECT_EQ(freed, 3);
}

}  // namespace
}  // namespace kel
