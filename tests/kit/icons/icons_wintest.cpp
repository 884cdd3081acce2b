/*
 * Draws real pixels through GDI and GDI+ onto Canvas objects and checks sampled points of the
 * icons, the logo tile and the New Year snowflake and dot. The IconDraw fixture runs kitTestSetup
 * before each test, so GDI+, the fonts and the default theme are ready. The last two tests write
 * PNG sheets into the build directory for a person to look at. One shows each icon at several
 * sizes. The other shows each theme's palette, switching the theme for every row and putting theme
 * 10 back at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/icons_win.h"
#include "kit/kit_setup_win.h"
#include "kit/newyear_win.h"
#include "model/fsio.h"

namespace kel {
namespace {

struct IconDraw : testing::Test {
  void SetUp() override { kitTestSetup(); }
};

// A pixel counts as dark when its three channels sum below 384, half of full white, so the soft
// edge pixels of a black stroke can still count.
bool dark(uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 128; }
// A canvas made without a color is expected to start white, so any pixel other than 0xFFFFFF means
// something was drawn.
bool blank(const Canvas& c) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.pixel(x, y) != 0xFFFFFF) return false;
  return true;
}

TEST_F(IconDraw, NothingForIconZeroOutOfRangeOrNoSize) {
  Canvas c(40, 40);
  // Icon 0, icon 34 past the end, and sizes 0 and −8 must each draw nothing; the star drawn
  // afterwards shows the canvas can be marked.
  drawIcon(c.dc(), 0, 0, 0, 24, 0);
  drawIcon(c.dc(), 34, 0, 0, 24, 0);
  drawIcon(c.dc(), iconStar, 0, 0, 0, 0);
  drawIcon(c.dc(), iconStar, 0, 0, -8, 0);
  EXPECT_TRUE(blank(c));
  drawIcon(c.dc(), iconStar, 0, 0, 24, 0);
  EXPECT_FALSE(blank(c));
}

TEST_F(IconDraw, CheckMarkSamplePoints) {
  Canvas c(60, 60);
  drawIcon(c.dc(), iconCheck, 10, 10, 24, 0x000000);
  // the three points of the stroke, in pixels from the corner
  EXPECT_TRUE(dark(c.pixel(10 + 4, 10 + 12)) || dark(c.pixel(10 + 5, 10 + 12)));
  EXPECT_TRUE(dark(c.pixel(10 + 9, 10 + 17)));
  EXPECT_TRUE(dark(c.pixel(10 + 19, 10 + 6)));
  EXPECT_FALSE(dark(c.pixel(10 + 12, 10 + 4)));   // above the stroke
  EXPECT_FALSE(dark(c.pixel(10 + 9, 10 + 12)));   // inside the angle
  Canvas half(30, 30);
  drawIcon(half.dc(), iconCheck, 0, 0, 12, 0x000000);
  EXPECT_TRUE(dark(half.pixel(4, 8)) || dark(half.pixel(5, 8)));
  EXPECT_TRUE(dark(half.pixel(9, 3)) || dark(half.pixel(10, 3)) || dark(half.pixel(9, 4)));
}

// The stroke of the plus sign, counted across its vertical bar.
int strokeAcross(int size) {
  Canvas c(size + 10, size + 10);
  drawIcon(c.dc(), iconPlus, 5, 5, size, 0x000000);
  // At size 24 the row is 5 + 8 = 13.
  int y = 5 + size * 8 / 24;  // between the top end and the cross bar
  int n = 0;
  for (int x = 0; x < c.width(); ++x) n += dark(c.pixel(x, y));
  return n;
}

TEST_F(IconDraw, PenWidthGrowsWithSize) {
  // Dark pixels across the bar grow from 1–2 at size 12 to 4–5 at 48, following the pen width.
  EXPECT_GE(strokeAcross(12), 1);
  EXPECT_LE(strokeAcross(12), 2);
  EXPECT_GE(strokeAcross(24), 2);
  EXPECT_LE(strokeAcross(24), 3);
  EXPECT_GE(strokeAcross(48), 4);
  EXPECT_LE(strokeAcross(48), 5);
}

TEST_F(IconDraw, LogoTileAndIcon) {
  Canvas c(60, 60, 0x000000);
  drawLogo(c.dc(), 5, 5, 42, 0xFF0000);
  // On a black canvas the tile's corner pixel stays black where the rounding cuts it away.
  EXPECT_EQ(c.pixel(5, 5), 0x000000u);        // the rounded corner
  EXPECT_EQ(c.pixel(5 + 21, 5), 0xFFFFFFu);   // the tile's top edge
  EXPECT_EQ(c.pixel(5 + 21, 5 + 41), 0xFFFFFFu);
  EXPECT_EQ(c.pixel(47, 26), 0x000000u);      // right of the tile
  // red only inside the icon's square, 8 in from the tile's corner, 26 wide
  int minX = 99, maxX = -1, minY = 99, maxY = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      uint32_t p = c.pixel(x, y);
      // Strong red with little blue marks the icon's pixels, which leaves out both the white tile
      // and the black background.
      if (((p >> 16) & 0xFF) > 200 && (p & 0xFF) < 120) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
  EXPECT_GE(minX, 5 + 8);
  EXPECT_LE(maxX, 5 + 8 + 26);
  EXPECT_GE(minY, 5 + 8);
  EXPECT_LE(maxY, 5 + 8 + 26);
  // The bounds must also come close to the square's edges, so an icon drawn too small fails.
  EXPECT_LE(minX, 5 + 8 + 4);  // the calendar reaches close to its square's edges
  EXPECT_GE(maxX, 5 + 8 + 21);
}

TEST_F(IconDraw, SnowflakeTopArm) {
  Canvas c(40, 40, 0x000000);
  withG(c.dc(), [&](GpGraphics* g) { nySnowflake(g, 20, 20, 10, 0xFFFFFFFF, 1.5); });
  // With centre 20 and radius 10 the top arm ends at y 10, so y 11 is on it and y 6 is beyond its
  // end.
  EXPECT_FALSE(dark(c.pixel(20, 11)));  // the top arm reaches (cx, cy − 10)
  EXPECT_TRUE(dark(c.pixel(20, 6)));
  EXPECT_TRUE(dark(c.pixel(25, 20)));  // no arm points right
  withG(c.dc(), [&](GpGraphics* g) { nyDot(g, 5, 35, 3, 0xFF00FF00); });
  // An opaque green dot covers its centre pixel exactly.
  EXPECT_EQ(c.pixel(5, 35), 0x00FF00u);
}

// ---- sheets for a person to look at ------------------------------------------------------

std::string outPath(const char* name) { return std::string(KEL_BUILD_DIR) + "/" + name; }

TEST_F(IconDraw, IconSheet) {
  const int sizes[] = {16, 24, 48};
  const int rowH = 58, cols = 3, colW = 340, top = 10;
  // 33 icons in 3 columns give 11 rows; (i − 1) / rows and (i − 1) % rows fill each column from
  // top to bottom before the next.
  int rows = (iconCount + cols - 1) / cols;
  Canvas c(cols * colW + 10, top + rows * rowH + 4, colPageBg);
  for (int i = 1; i <= iconCount; ++i) {
    int col = (i - 1) / rows, row = (i - 1) % rows;
    int x = 10 + col * colW, y = top + row * rowH;
    card(c.dc(), x, y, colW - 10, rowH - 6);
    textL(c.dc(), std::to_string(i), x + 8, y + 4, 40, 20, fontBold, colInk);
    textL(c.dc(), iconName(i), x + 8, y + 26, 112, 18, fontSmall, colMuted);
    int ix = x + 120, mid = y + (rowH - 6) / 2;
    for (int s : sizes) {
      drawIcon(c.dc(), i, ix, mid - s / 2, s, colAccent);
      ix += s + 10;
    }
    // After the three sizes in the accent color, each icon is drawn again in white on an accent
    // tile and in ink at 16, to show it on both kinds of background.
    fillRound(c.dc(), ix, mid - 16, 32, 32, 6, colAccent);
    drawIcon(c.dc(), i, ix + 4, mid - 12, 24, 0xFFFFFF);
    drawIcon(c.dc(), i, ix + 42, mid - 8, 16, colInk);
  }
  ASSERT_TRUE(c.savePng(outPath("kit-icons.png")));
  EXPECT_TRUE(fileExists(outPath("kit-icons.png")));
}

TEST_F(IconDraw, PaletteStrip) {
  const int bandH = 66, rowH = 150;
  Canvas c(1000, themeCount * rowH + 10, 0xFFFFFF);
  for (int k = 0; k < themeCount; ++k) {
    // Rows follow themeOrder, not theme number, and each applyTheme changes the globals read
    // below.
    int t = themeOrder[size_t(k)];
    applyTheme(t);
    int y = 5 + k * rowH;
    fillRect(c.dc(), 0, y, 1000, rowH - 5, colPageBg);
    gradRound(c.dc(), 0, y, 1000, bandH, 0, colAccent, colAccent2);
    if (t == themeNewYear) nyPaintDecoration(c.dc(), 1000, y);
    drawLogo(c.dc(), 14, y + (bandH - 42) / 2, 42, colAccent);
    textL(c.dc(), "Kelmora", 66, y + 8, 180, 28, fontTitle, 0xFFFFFF);
    textL(c.dc(), "расписание уроков", 68, y + 34, 180, 18, fontSmall, colHeaderSub);
    textL(c.dc(), std::to_string(t) + " · " + themeNames[size_t(t)], 250, y + 12, 300, 22, fontHeading,
          0xFFFFFF);
    struct Word {
      const char* name;
      uint32_t c;
    };
    const Word words[] = {{"Accent", colAccent},   {"Accent2", colAccent2}, {"Dark", colAccentDark},
                          {"Soft", colAccentSoft}, {"Faint", colAccentFaint}, {"PageBg", colPageBg},
                          {"HeaderSub", colHeaderSub}, {"Line", colLine},   {"Ink", colInk},
                          {"Muted", colMuted}};
    int x = 10;
    for (const Word& w : words) {
      box(c.dc(), x, y + bandH + 8, 88, 34, S(6), colLine, w.c);
      char hex[8];
      // %06X prints the 24-bit color as six hex digits, which fit the 8-byte buffer with the
      // terminator.
      std::snprintf(hex, sizeof hex, "%06X", unsigned(w.c));
      textC(c.dc(), w.name, x, y + bandH + 44, 88, 16, fontSmall, colInk);
      textC(c.dc(), hex, x, y + bandH + 60, 88, 16, fontSmallBold, colMuted);
      x += 96;
    }
    if (t == themeNewYear) {
      fillRound(c.dc(), 960, y + bandH + 8, 34, 34, 8, colAccent);
      withG(c.dc(), [&](GpGraphics* g) { nySwatch(g, 960, y + bandH + 8, 34); });
    }
    bar(c.dc(), 560, y + 40, 200, 8, 0.4, 0xFFFFFF);
    pill(c.dc(), 780, y + 34, "12", colAccentSoft, colAccentDark);
  }
  // Puts theme 10 back, so later tests do not get the last row's theme.
  applyTheme(10);
  ASSERT_TRUE(c.savePng(outPath("kit-palette.png")));
}

}  // namespace
}  // namespace kel
