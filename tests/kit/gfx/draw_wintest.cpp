/*
 * Checks the Windows drawing helpers against real pixels on an offscreen Canvas, which starts
 * white. It covers font sizes scaled by the global dpi, text measuring and wrapping, fills,
 * rounded paths, bars, pills, the brush cache that applyTheme empties, and clipping. The last
 * tests run buffered painting inside a window procedure, including a paint that throws. Tests that
 * change dpi or the theme set them back before returning.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/gfx_win.h"
#include "model/fsio.h"
#include "kit/kit_setup_win.h"
#include "support/appdata_scope_win.h"
#include "support/modal_recorder_win.h"
#include "win/safe_win.h"

namespace kel {
namespace {

struct Draw : testing::Test {
  void SetUp() override { kitTestSetup(); }
};

// Largest per-channel difference over the low three bytes. For example, 0x102030 against 0x102A30
// gives 10. Tests use it as a tolerance for blending and anti-aliasing.
int channelDiff(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
  return d;
}

// Exact match on every pixel; a 0x0 canvas counts as all one color.
bool allPixels(const Canvas& c, uint32_t color) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.pixel(x, y) != color) return false;
  return true;
}

TEST_F(Draw, FontHeightsAtThreeDpis) {
  struct Case {
    int dpi, ui, small, title;
  };
  // Pixel heights are the point size times dpi / 72, truncated: 9 pt at 120 DPI is 15, 8 pt is
  // 13.33, which gives 13, and 14 pt is 23.33, which gives 23.
  const Case cases[] = {{96, 12, 11, 19}, {120, 15, 13, 23}, {144, 18, 16, 28}};
  int lastHeight = 0;
  for (const Case& c : cases) {
    dpi = c.dpi;
    HFONT ui = mkFont("Segoe UI", 9, 400), sm = mkFont("Segoe UI", 8, 400),
          title = mkFont("Segoe UI", 14, 700);
    LOGFONTW lf{};
    GetObjectW(ui, sizeof lf, &lf);
    // A negative lfHeight asks GDI for a character height rather than a cell height.
    EXPECT_EQ(lf.lfHeight, -c.ui) << c.dpi;
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfQuality, CLEARTYPE_QUALITY);
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"Segoe UI");
    GetObjectW(sm, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -c.small) << c.dpi;
    GetObjectW(title, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -c.title) << c.dpi;
    EXPECT_EQ(lf.lfWeight, 700);
    // the measured line is at least the character height and grows with the DPI
    int h = fontHeight(ui);
    EXPECT_GE(h, c.ui) << c.dpi;
    // lastHeight starts at 0, so the first case only needs a positive height.
    EXPECT_GT(h, lastHeight) << c.dpi;
    lastHeight = h;
    DeleteObject(ui);
    DeleteObject(sm);
    DeleteObject(title);
  }
  dpi = 96;
}

TEST_F(Draw, SevenFontsAndTextWidths) {
  HFONT fonts[] = {fontUI, fontBold, fontSmall, fontSmallBold, fontTitle, fontHeading, fontHuge};
  for (HFONT f : fonts) ASSERT_NE(f, nullptr);
  EXPECT_EQ(textWidth(nullptr, fontUI, ""), 0);
  int one = textWidth(nullptr, fontUI, "Школа");
  EXPECT_GT(one, 0);
  // one - 1 lets bold text be exactly as wide as the regular text.
  EXPECT_GT(textWidth(nullptr, fontBold, "Школа"), one - 1);
  EXPECT_GT(textWidth(nullptr, fontUI, "ШколаШкола"), one);
  Canvas c(10, 10);
  // Measuring with a null DC gives the same width as measuring with the canvas DC.
  EXPECT_EQ(textWidth(c.dc(), fontUI, "Школа"), one);
  EXPECT_LT(fontHeight(fontSmall), fontHeight(fontHuge));
}

TEST_F(Draw, TextDrawsAmpersandsAndNothingWhenEmpty) {
  Canvas c(60, 30);
  text(c.dc(), "", 0, 0, 60, 30, fontUI, 0x000000, DT_SINGLELINE);
  text(c.dc(), "abc", 0, 0, 0, 30, fontUI, 0x000000, DT_SINGLELINE);
  // Neither an empty string nor a zero-width box touches the white canvas.
  EXPECT_TRUE(allPixels(c, 0xFFFFFF));
  textL(c.dc(), "&", 0, 0, 60, 30, fontHuge, 0x000000);  // a prefix would draw nothing
  EXPECT_FALSE(allPixels(c, 0xFFFFFF));
}

TEST_F(Draw, TextWrapMeasuresSeveralLines) {
  Canvas c(400, 400);
  int one = textWrap(c.dc(), "Слово", 0, 0, 300, fontUI, colInk);
  int many = textWrap(c.dc(), "Слово слово слово слово слово слово слово", 0, 100, 60, fontUI, colInk);
  EXPECT_GT(one, 0);
  // A 60-pixel width forces the seven words onto at least three lines.
  EXPECT_GE(many, 3 * one);
  // Empty text, or a zero width, reports a height of 0.
  EXPECT_EQ(textWrap(c.dc(), "", 0, 0, 300, fontUI, colInk), 0);
  EXPECT_EQ(textWrap(c.dc(), "x", 0, 0, 0, fontUI, colInk), 0);
}

TEST_F(Draw, FillsRoundsAndBorders) {
  Canvas c(100, 60);
  fillRect(c.dc(), 0, 0, 100, 60, 0x102030);
  EXPECT_EQ(c.pixel(99, 59), 0x102030u);
  fillRect(c.dc(), 0, 0, 0, 10, 0xFFFFFF);
  fillRoundA(c.dc(), 0, 0, 10, 0, 0, 0xFFFFFFFF);
  // Zero-width and zero-height fills leave the pixel alone.
  EXPECT_EQ(c.pixel(0, 0), 0x102030u);

  // opaque square corners: exact colors up to the edge
  fillRoundA(c.dc(), 10, 10, 20, 20, 0, argb(0xFF0000));
  EXPECT_EQ(c.pixel(10, 10), 0xFF0000u);
  EXPECT_EQ(c.pixel(29, 29), 0xFF0000u);
  // Right and bottom edges are exclusive: 10 + 20 = 30 stays unpainted.
  EXPECT_EQ(c.pixel(30, 30), 0x102030u);
  // translucent: blended over what is there
  fillRoundA(c.dc(), 40, 10, 20, 20, 0, 0x30FFFFFF);
  // Alpha 0x30 over the background; 2 allows for rounding in the blend.
  EXPECT_LE(channelDiff(c.pixel(50, 20), mix(0x102030, 0xFFFFFF, 0x30 / 255.0)), 2);
  // rounded: the corner pixel stays, the middle is filled
  fillRound(c.dc(), 70, 10, 20, 20, 10, 0x00FF00);
  EXPECT_EQ(c.pixel(70, 10), 0x102030u);
  EXPECT_EQ(c.pixel(80, 20), 0x00FF00u);

  // a box of radius 1: the border ring, and the inner fill square to its corner
  Canvas b(20, 20);
  // With radius 1 the fill still reaches (1,1), just inside the one-pixel black ring.
  box(b.dc(), 0, 0, 20, 20, 1, 0x000000, 0xFFFF00);
  EXPECT_EQ(b.pixel(1, 1), 0xFFFF00u);
  EXPECT_EQ(b.pixel(10, 0), 0x000000u);
  EXPECT_EQ(b.pixel(0, 10), 0x000000u);
  EXPECT_EQ(b.pixel(10, 10), 0xFFFF00u);
}

TEST_F(Draw, RoundPathKeepsItsBounds) {
  struct Case {
    int w, h, r, points;
  };
  // A radius of 50 on a 16-high box still gives curves, yet the bounds stay 40x16. A zero radius,
  // or a height of 1, gives a four-point rectangle.
  const Case cases[] = {{40, 16, 50, 0}, {40, 16, 0, 4}, {40, 1, 5, 4}};
  for (const Case& c : cases) {
    GpPath* p = roundPath(5, 7, c.w, c.h, c.r);
    ASSERT_NE(p, nullptr);
    Gdiplus::GpRectF b{};
    Gdiplus::DllExports::GdipGetPathWorldBounds(p, &b, nullptr, nullptr);
    EXPECT_NEAR(b.X, 5, 0.01);
    EXPECT_NEAR(b.Y, 7, 0.01);
    EXPECT_NEAR(b.Width, c.w, 0.01);
    EXPECT_NEAR(b.Height, c.h, 0.01);
    INT n = 0;
    Gdiplus::DllExports::GdipGetPointCount(p, &n);
    if (c.points) EXPECT_EQ(n, c.points) << c.w << "x" << c.h;
    else EXPECT_GT(n, 4);
    // The caller owns the path that roundPath returns and frees it here.
    Gdiplus::DllExports::GdipDeletePath(p);
  }
}

TEST_F(Draw, BarFillWidths) {
  struct Case {
    double fraction;
    int filled;  // pixels of the fill color along the middle row
  };
  // Two percent of 200 would be 2 pixels, yet about 8 fill, so small fractions get a minimum
  // length; a fraction of 3 stops at the 200-pixel track.
  const Case cases[] = {{0, 0}, {0.01, 8}, {0.5, 100}, {3, 200}};
  for (const Case& k : cases) {
    Canvas c(220, 20);
    bar(c.dc(), 10, 6, 200, 8, k.fraction, 0x0000FF);
    int n = 0;
    // Row 10 is the middle of the bar, which spans y 6 to 13; a difference under 40 counts as fill
    // color.
    for (int x = 0; x < 220; ++x) n += channelDiff(c.pixel(x, 10), 0x0000FF) < 40;
    EXPECT_NEAR(n, k.filled, 3) << k.fraction;
    // x = 100 lies 90 pixels, or 45 percent, into the track, so only fractions of 0.5 and above
    // cover it; otherwise the track shows colLine.
    EXPECT_LE(channelDiff(c.pixel(100, 10), k.fraction >= 0.5 ? 0x0000FF : colLine), 40) << k.fraction;
  }
}

TEST_F(Draw, PillWidthFollowsItsText) {
  Canvas c(200, 40);
  int w = pill(c.dc(), 0, 0, "12", colAccentSoft, colAccentDark);
  // The width is the text in fontSmallBold plus S(16), so empty text gives S(16).
  EXPECT_EQ(w, textWidth(c.dc(), fontSmallBold, "12") + S(16));
  EXPECT_EQ(pill(c.dc(), 0, 0, "", colAccentSoft, colAccentDark), S(16));
}

TEST_F(Draw, ThemeChangeDeletesEveryCachedBrush) {
  HBRUSH a = brush(0x123456);
  EXPECT_EQ(brush(0x123456), a);
  EXPECT_EQ(GetObjectType(a), DWORD(OBJ_BRUSH));
  LOGBRUSH lb{};
  GetObjectW(a, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, cref(0x123456));
  applyTheme(3);
  // applyTheme deleted the cached handle, so the same color now yields a new brush.
  EXPECT_EQ(GetObjectType(a), 0u);  // deleted
  HBRUSH b = brush(0x123456);
  EXPECT_EQ(GetObjectType(b), DWORD(OBJ_BRUSH));
  applyTheme(10);
}

TEST_F(Draw, ClipLimitsDrawing) {
  Canvas c(40, 40);
  // clip returns a saved state that unclip restores; drawing is limited to x and y 10 to 19.
  int saved = clip(c.dc(), 10, 10, 10, 10);
  fillRect(c.dc(), 0, 0, 40, 40, 0x000000);
  unclip(c.dc(), saved);
  EXPECT_EQ(c.pixel(15, 15), 0u);
  EXPECT_EQ(c.pixel(5, 5), 0xFFFFFFu);
  EXPECT_EQ(c.pixel(20, 20), 0xFFFFFFu);
  fillRect(c.dc(), 0, 0, 40, 40, 0x000000);
  // After unclip a fill reaches the whole canvas again.
  EXPECT_EQ(c.pixel(5, 5), 0u);
}

// ---- buffered paint inside a window procedure --------------------------------------------

int paintW = -1, paintH = -1, bmpW = -1, bmpH = -1, paints = 0;
bool failPaint = false;

// Records the sizes of the paint buffer and its bitmap. Returning 1 for WM_ERASEBKGND skips the
// background erase, since the buffer fills everything.
LRESULT paintProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_ERASEBKGND) return 1;
  if (m == WM_PAINT) {
    ++paints;
    Buffer buf = beginBuffered(h);
    paintW = buf.w;
    paintH = buf.h;
    BITMAP bm{};
    GetObjectW(buf.bmp, sizeof bm, &bm);
    bmpW = bm.bmWidth;
    bmpH = bm.bmHeight;
    fillRect(buf.mem, 0, 0, buf.w, buf.h, colPageBg);
    // The throw leaves before buf.end(). The test below expects the window to be validated anyway,
    // the error logged once and a single message box.
    if (failPaint) throw std::runtime_error("paint failed");
    buf.end();
    return 0;
  }
  return defProc(h, m, w, l);
}

// About 100 ms of draining the queue, in 20 rounds with 5 ms sleeps.
void pump() {
  MSG msg;
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(5);
  }
}

// Pumps until no paint has come for a while: the display server's own expose events arrive
// late, and other tests' windows on the shared display come and go.
void settle() {
  // At most 40 rounds; it returns after the first round that brings no paint.
  for (int i = 0; i < 40; ++i) {
    int before = paints;
    pump();
    if (paints == before) return;
  }
}

TEST_F(Draw, EmptyClientAreaStillGetsABitmap) {
  regClass<paintProc>(L"KelTestPaint", 0);
  HWND h = createWin(0, L"KelTestPaint", "", WS_POPUP, 0, 0, 0, 0, nullptr, 0);
  ASSERT_NE(h, nullptr);
  SendMessage(h, WM_PAINT, 0, 0);
  EXPECT_EQ(paintW, 0);
  EXPECT_EQ(paintH, 0);
  // A 0x0 client area still gets a 1x1 bitmap, while the buffer reports 0x0.
  EXPECT_EQ(bmpW, 1);
  EXPECT_EQ(bmpH, 1);
  DestroyWindow(h);
}

TEST_F(Draw, AFailedPaintIsLoggedOnceAndNotRepeated) {
  AppDataScope scope("paint");
  std::string log = scope.log();
  ModalRecorder rec;
  resetPanicOnce();

  regClass<paintProc>(L"KelTestPaint", 0);
  HWND h = createWin(0, L"KelTestPaint", "", WS_POPUP, 1150, 720, 80, 40, nullptr, 0);
  ASSERT_NE(h, nullptr);
  ShowWindow(h, SW_SHOWNOACTIVATE);
  // Lets the first paints after showing finish, so the paints reset below counts only the failing
  // one.
  settle();
  failPaint = true;
  paints = 0;
  InvalidateRect(h, nullptr, FALSE);
  pump();
  failPaint = false;
  EXPECT_EQ(paints, 1);  // the window was validated: no repeat
  RECT upd;
  // FALSE from GetUpdateRect means no update region is left to repaint.
  EXPECT_FALSE(GetUpdateRect(h, &upd, FALSE));
  std::string data = readFile(log).data;
  size_t first = data.find("paint failed");
  EXPECT_NE(first, std::string::npos);
  // A search from just past the first match finds no second entry.
  EXPECT_EQ(data.find("paint failed", first + 1), std::string::npos);
  EXPECT_EQ(rec.boxes.size(), 1u);
  // the next paint works again
  Invalidate(h);
  pump();
  // Clearing failPaint lets the next paint run to the end.
  EXPECT_EQ(paints, 2);
  DestroyWindow(h);
}

}  // namespace
}  // namespace kel
