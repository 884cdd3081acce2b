// Drawing over GDI and GDI+: brushes, fonts, rounded shapes, text, buffered paint.
// x, y, w, h are pixels of the target DC; colors are 0xRRGGBB unless the name says ARGB.
// None reports an error: a failing call leaves the picture without that element.
#pragma once
#include "win/win32_win.h"

#include <gdiplus.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/gfx.h"

namespace kel {

using Gdiplus::GpGraphics;
using Gdiplus::GpPath;

// Starts GDI+ once for the process (start-up and tests).
void initGdiplus();

// The cached solid brush of color c (deleted by the next applyTheme).
HBRUSH brush(uint32_t c);

// ---- fonts -------------------------------------------------------------------------------
HFONT mkFont(std::string_view face, double points, int weight);
extern HFONT fontUI, fontBold, fontSmall, fontSmallBold, fontTitle, fontHeading, fontHuge;
// Makes the seven fonts at the current dpi (a second call, in tests, replaces them).
void initFonts();

// ---- GDI+ shapes -------------------------------------------------------------------------
GpGraphics* makeGraphics(HDC hdc);  // anti-aliased, half-pixel offset; null on failure
void freeGraphics(GpGraphics* g);
// Runs f(GpGraphics*) on a graphics object made for hdc; nothing when it cannot be made.
template <class F>
void withG(HDC hdc, F&& f) {
  GpGraphics* g = makeGraphics(hdc);
  if (!g) return;
  struct Free {
    GpGraphics* g;
    ~Free() { freeGraphics(g); }
  } guard{g};
  f(g);
}

// A new path of the rounded rectangle (see roundShape); the caller deletes it (GdipDeletePath).
GpPath* roundPath(int x, int y, int w, int h, int r);

void fillRect(HDC hdc, int x, int y, int w, int h, uint32_t c);
void fillRoundA(HDC hdc, int x, int y, int w, int h, int r, uint32_t argbColor);
inline void fillRound(HDC hdc, int x, int y, int w, int h, int r, uint32_t c) {
  fillRoundA(hdc, x, y, w, h, r, argb(c));
}
// A left-to-right gradient from c1 to c2.
void gradRound(HDC hdc, int x, int y, int w, int h, int r, uint32_t c1, uint32_t c2);
void strokeRound(HDC hdc, int x, int y, int w, int h, int r, uint32_t c, float width);
void fillCircle(HDC hdc, int x, int y, int d, uint32_t c);
// A rounded rectangle with a one-pixel border.
void box(HDC hdc, int x, int y, int w, int h, int r, uint32_t border, uint32_t fill);
// The white card of every page.
void card(HDC hdc, int x, int y, int w, int h);
// The heading row of a card: optional icon, then the title in fontBold.
void cardTitle(HDC hdc, int x, int y, int w, int icon, std::string_view title);
// A badge S(20) high; returns its width.
int pill(HDC hdc, int x, int y, std::string_view s, uint32_t bg, uint32_t fg);
// A progress bar: the track, and the filled part when fraction > 0.
void bar(HDC hdc, int x, int y, int w, int h, double fraction, uint32_t c);

// ---- text --------------------------------------------------------------------------------
// DrawTextW with the font, color c, transparent background and format | DT_NOPREFIX.
// Nothing when s is empty or w <= 0.
void text(HDC hdc, std::string_view s, int x, int y, int w, int h, HFONT font, uint32_t c,
          UINT format);
// One line, vertically centred; a text too long for w ends with "…" after a whole word
// (fitLine). True when the text was cut.
bool textL(HDC hdc, std::string_view s, int x, int y, int w, int h, HFONT font, uint32_t c);
bool textC(HDC hdc, std::string_view s, int x, int y, int w, int h, HFONT font, uint32_t c);
bool textR(HDC hdc, std::string_view s, int x, int y, int w, int h, HFONT font, uint32_t c);
// Word-wrapped text w wide; returns its height (0 and nothing drawn when s is empty or w < 1).
int textWrap(HDC hdc, std::string_view s, int x, int y, int w, HFONT font, uint32_t c);
// Word-wrapped text in w × maxH: the lines that fit, the last one shown ending with "…" when
// more would follow (fitLines). Returns the height drawn; *cut tells whether text was left out.
int textWrapFit(HDC hdc, std::string_view s, int x, int y, int w, int maxH, HFONT font, uint32_t c,
                bool* cut = nullptr);
// What textL, textC, textR and textWrapFit draw while drawnTexts is set (the screens check):
// the box in the target's pixels, the whole text and whether it was cut.
struct DrawnText {
  Area box;
  std::string text;
  bool cut = false;
  Area shown;  // the part of box inside the paint's clip, empty when none is
};
extern std::vector<DrawnText>* drawnTexts;
// The height textWrapFit needs to show s whole in a column w wide.
int wrapHeight(HFONT font, std::string_view s, int w);
// The width of s in font; hdc 0 measures on the screen.
int textWidth(HDC hdc, HFONT font, std::string_view s);
// The height of "Ag" in font.
int fontHeight(HFONT font);

// ---- buffered paint ----------------------------------------------------------------------
// One double-buffered WM_PAINT: BeginPaint, a memory DC with a bitmap of the client size
// (at least 1 × 1). end() copies it to the window. Whatever happens, the destructor deletes
// the bitmap and the memory DC and calls EndPaint.
class Buffer {
 public:
  explicit Buffer(HWND hwnd);
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  void end();  // copy to the window and release

  HDC hdc = nullptr;  // the window's DC
  HDC mem = nullptr;  // draw here
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  int w = 0, h = 0;   // the client size
  PAINTSTRUCT ps{};

 private:
  void release();
  HWND hwnd_;
  bool done_ = false;
};

// Buffer buf = beginBuffered(hwnd); … draw into buf.mem … buf.end();
inline Buffer beginBuffered(HWND hwnd) { return Buffer(hwnd); }

// SaveDC and IntersectClipRect; unclip restores.
int clip(HDC hdc, int x, int y, int w, int h);
void unclip(HDC hdc, int saved);

// ---- off-screen pictures -----------------------------------------------------------------
// A 32-bit top-down bitmap selected into a memory DC, for pictures and tests.
class Canvas {
 public:
  Canvas(int w, int h, uint32_t fill = 0xFFFFFF);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bmp_; }
  int width() const { return w_; }
  int height() const { return h_; }
  // 0xRRGGBB of one pixel (0 outside).
  uint32_t pixel(int x, int y) const;
  // Writes a PNG through GDI+; false on failure.
  bool savePng(const std::string& path) const;

 private:
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
  int w_ = 0, h_ = 0;
};

}  // namespace kel
