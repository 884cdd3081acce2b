/*
 * Implements the GDI and GDI+ drawing calls declared in gfx_win.h. Solid fills use the shared
 * brush cache. Rounded, translucent and gradient shapes go through a GDI+ graphics that withG
 * makes for each call, around a path from roundPath. Single-line and wrapped text are cut by
 * fitLine and fitLines, which measure with textWidth, and each text call adds a record to
 * drawnTexts while a caller has set it. Buffer pairs BeginPaint with a memory bitmap that end()
 * copies to the window. Canvas holds a top-down 32-bit DIB whose pixels can be read or saved as
 * PNG. The GDI+ calls need initGdiplus to have succeeded, and the font handles stay null until
 * initFonts.
 */
#include "kit/gfx_win.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "kit/icons_win.h"
#include "model/text.h"

namespace kel {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

void initGdiplus() {
  // started stays false when GdiplusStartup fails, so a later call tries again; once startup
  // succeeds, every later call returns at once.
  static bool started = false;
  if (started) return;
  GdiplusStartupInput in;
  in.GdiplusVersion = 1;
  in.DebugEventCallback = nullptr;
  in.SuppressBackgroundThread = FALSE;
  in.SuppressExternalCodecs = FALSE;
  ULONG_PTR token = 0;
  started = GdiplusStartup(&token, &in, nullptr) == Ok;
}

namespace {
// makeBrush and freeBrush are the Make and Free pair the cache keeps with each brush; cref
// reorders 0x112233 into 0x332211, the byte order CreateSolidBrush takes.
void* makeBrush(uint32_t c) { return ::CreateSolidBrush(cref(c)); }
void freeBrush(void* h) { ::DeleteObject(static_cast<HGDIOBJ>(h)); }
}  // namespace

HBRUSH brush(uint32_t c) {
  // The key is masked to 24 bits, so an ARGB value and its plain color share one brush: 0xFF336699
  // and 0x336699 both look up 0x336699.
  return static_cast<HBRUSH>(brushCache().get(c & 0xFFFFFF, makeBrush, freeBrush));
}

// ---- fonts -------------------------------------------------------------------------------

HFONT fontUI = nullptr, fontBold = nullptr, fontSmall = nullptr, fontSmallBold = nullptr,
      fontTitle = nullptr, fontHeading = nullptr, fontHuge = nullptr;

HFONT mkFont(std::string_view face, double points, int weight) {
  // A negative height asks CreateFontW for that character height, so the size follows fontPixels
  // at the current dpi; width 0 lets the font choose its own width.
  return ::CreateFontW(-fontPixels(points, dpi), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, W(face));
}

void initFonts() {
  struct FontDef {
    HFONT* f;
    double pt;
    int weight;
  };
  const FontDef fontDefs[] = {{&fontUI, 9, 400},   {&fontBold, 9, 700},    {&fontSmall, 8, 400},
                        {&fontSmallBold, 8, 700}, {&fontTitle, 14, 700}, {&fontHeading, 11, 700},
                        {&fontHuge, 20, 700}};
  for (const FontDef& s : fontDefs) {
    // The old font is deleted only after its variable holds the new one, so a second call replaces
    // all seven fonts.
    HFONT old = *s.f;
    *s.f = mkFont("Segoe UI", s.pt, s.weight);
    if (old) ::DeleteObject(old);
  }
}

// ---- GDI+ shapes -------------------------------------------------------------------------

GpGraphics* makeGraphics(HDC hdc) {
  GpGraphics* g = nullptr;
  // A null hdc or a failing GdipCreateFromHDC, as when GDI+ was never started, gives null, and
  // withG then draws nothing.
  if (!hdc || GdipCreateFromHDC(hdc, &g) != Ok) return nullptr;
  GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
  // The half-pixel offset makes integer coordinates fall on pixel edges, so GDI+ fills line up
  // with the plain GDI fills drawn beside them.
  GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
  return g;
}

void freeGraphics(GpGraphics* g) {
  if (g) GdipDeleteGraphics(g);
}

GpPath* roundPath(int x, int y, int w, int h, int r) {
  GpPath* p = nullptr;
  if (GdipCreatePath(FillModeAlternate, &p) != Ok) return nullptr;
  RoundShape s = roundShape(x, y, w, h, r);
  // roundShape reports radius <= 0 when there is nothing to round; the path is then the plain
  // rectangle.
  if (s.radius <= 0) {
    GdipAddPathRectangleI(p, x, y, w, h);
    return p;
  }
  // GDI+ joins consecutive arcs of one figure with straight segments, so the four corner arcs
  // clockwise from the top-left also give the four edges, and closing the figure adds the left
  // edge.
  for (const RoundArc& a : s.arcs) GdipAddPathArcI(p, a.x, a.y, a.d, a.d, a.start, a.sweep);
  GdipClosePathFigure(p);
  return p;
}

namespace {
void fillPath(GpGraphics* g, GpPath* p, GpBrush* b) {
  if (g && p && b) GdipFillPath(g, b, p);
}
}  // namespace

void fillRect(HDC hdc, int x, int y, int w, int h, uint32_t c) {
  // Zero or negative sizes draw nothing; FillRect leaves the right and bottom edges out, as Area
  // does.
  if (w < 1 || h < 1) return;
  RECT r{x, y, x + w, y + h};
  ::FillRect(hdc, &r, brush(c));
}

void fillRoundA(HDC hdc, int x, int y, int w, int h, int r, uint32_t argbColor) {
  if (w <= 0 || h <= 0) return;
  // An opaque color with r <= 0 takes the plain brush fill, with the alpha byte dropped: r = 0 and
  // 0xFF336699 use the cached brush of 0x336699. Alpha 0x80 with r = 0 still goes through GDI+ so
  // that it blends.
  if (!roundNeedsGdiplus(r, argbColor)) {
    fillRect(hdc, x, y, w, h, argbColor & 0xFFFFFF);
    return;
  }
  // A path or brush that fails to be made stays null, and fillPath skips the fill; each object
  // that was made is deleted before the lambda returns.
  withG(hdc, [&](GpGraphics* g) {
    GpPath* p = roundPath(x, y, w, h, r);
    GpSolidFill* b = nullptr;
    GdipCreateSolidFill(argbColor, &b);
    fillPath(g, p, b);
    if (b) GdipDeleteBrush(b);
    if (p) GdipDeletePath(p);
  });
}

void gradRound(HDC hdc, int x, int y, int w, int h, int r, uint32_t c1, uint32_t c2) {
  if (w < 1 || h < 1) return;
  withG(hdc, [&](GpGraphics* g) {
    GpPath* p = roundPath(x, y, w, h, r);
    // The gradient line reaches one pixel past each side, so every pixel of the shape lies within
    // one run from c1 to c2 rather than in a repeat that WrapModeTile would start beyond the ends.
    GpPointF a{float(x - 1), float(y)}, b{float(x + w + 1), float(y)};
    GpLineGradient* br = nullptr;
    GdipCreateLineBrush(&a, &b, argb(c1), argb(c2), WrapModeTile, &br);
    fillPath(g, p, br);
    if (br) GdipDeleteBrush(br);
    if (p) GdipDeletePath(p);
  });
}

void strokeRound(HDC hdc, int x, int y, int w, int h, int r, uint32_t c, float width) {
  // The pen is centred on the path, so half of width lies outside x, y, w, h.
  withG(hdc, [&](GpGraphics* g) {
    GpPath* p = roundPath(x, y, w, h, r);
    GpPen* pen = nullptr;
    GdipCreatePen1(argb(c), width, UnitPixel, &pen);
    if (p && pen) GdipDrawPath(g, pen, p);
    if (pen) GdipDeletePen(pen);
    if (p) GdipDeletePath(p);
  });
}

void fillCircle(HDC hdc, int x, int y, int d, uint32_t c) {
  withG(hdc, [&](GpGraphics* g) {
    GpSolidFill* b = nullptr;
    GdipCreateSolidFill(argb(c), &b);
    if (b) {
      // x, y is the top-left corner of the d × d square around the circle, not its centre.
      GdipFillEllipse(g, b, float(x), float(y), float(d), float(d));
      GdipDeleteBrush(b);
    }
  });
}

void box(HDC hdc, int x, int y, int w, int h, int r, uint32_t border, uint32_t fill) {
  fillRound(hdc, x, y, w, h, r, border);
  // The border shows as the one-pixel ring left when the fill is inset by one on every side, with
  // a radius one smaller so the corners stay concentric: w = 100, r = 8 gives a fill 98 wide at
  // radius 7. A radius of 0 stays 0.
  fillRound(hdc, x + 1, y + 1, w - 2, h - 2, std::max(r - 1, 0), fill);
}

// The corner radius is S(8), for example 12 pixels at 144 DPI.
void card(HDC hdc, int x, int y, int w, int h) { box(hdc, x, y, w, h, S(8), colLine, colCardBg); }

void cardTitle(HDC hdc, int x, int y, int w, int icon, std::string_view title) {
  // The text starts S(14) in; an icon moves it a further S(24), which is the icon's S(16) and an
  // S(8) gap.
  int tx = x + S(14);
  if (icon != 0) {
    drawIcon(hdc, icon, x + S(14), y + S(12), S(16), colAccent);
    tx += S(24);
  }
  // the title takes no more of the row than its text: the row's controls may follow it; a text
  // with more letters than the room has pixels cannot fit and is not measured whole
  const int room = std::max(x + w - S(14) - tx, 0);
  // With room 200, a 250-letter title gets tw = 200 without being measured; otherwise tw is its
  // measured width, capped at room.
  const int tw = runeCount(title) > size_t(room) ? room : std::min(room, textWidth(hdc, fontBold, title));
  textL(hdc, title, tx, y + S(8), tw, S(24), fontBold, colInk);
}

int pill(HDC hdc, int x, int y, std::string_view s, uint32_t bg, uint32_t fg) {
  // The text gets S(8) on each side; the radius S(10) is half the height S(20), so the ends are
  // semicircles. The width is returned so that callers can place the next item after the pill.
  int width = textWidth(hdc, fontSmallBold, s) + S(16);
  fillRound(hdc, x, y, width, S(20), S(10), bg);
  textC(hdc, s, x, y, width, S(20), fontSmallBold, fg);
  return width;
}

void bar(HDC hdc, int x, int y, int w, int h, double fraction, uint32_t c) {
  // Radius h / 2 rounds the ends (h = 7 gives 3); the whole track is drawn first, then the filled
  // part over it from the left.
  fillRound(hdc, x, y, w, h, h / 2, colLine);
  int f = barFill(w, h, fraction);
  if (f > 0) fillRound(hdc, x, y, f, h, h / 2, c);
}

// ---- text --------------------------------------------------------------------------------

void text(HDC hdc, std::string_view s, int x, int y, int w, int h, HFONT font, uint32_t c,
          UINT format) {
  if (s.empty() || w <= 0) return;
  // The font is selected for this call only and the previous one put back, but the text color and
  // the transparent background mode stay set on hdc afterwards.
  HGDIOBJ oldFont = ::SelectObject(hdc, font);
  ::SetTextColor(hdc, cref(c));
  ::SetBkMode(hdc, TRANSPARENT);
  RECT r{x, y, x + w, y + h};
  ::DrawTextW(hdc, W(s), -1, &r, format | DT_NOPREFIX);
  ::SelectObject(hdc, oldFont);
}

// While this is null nothing is recorded; when it is set, logDrawn appends one entry per text call
// to the vector of whoever set the pointer.
std::vector<DrawnText>* drawnTexts = nullptr;

namespace {
void logDrawn(HDC hdc, std::string_view s, int x, int y, int w, int h, bool cut) {
  if (!drawnTexts || s.empty()) return;
  RECT clip{}, in{};
  // A negative w or h gives an empty box. shown is the part of the box inside the DC's clip, all
  // zero when GetClipBox fails or nothing overlaps. The entry keeps the whole s, not the fitted
  // text.
  const RECT box{x, y, x + std::max(w, 0), y + std::max(h, 0)};
  Area shown{};
  if (::GetClipBox(hdc, &clip) != ERROR && ::IntersectRect(&in, &box, &clip))
    shown = {int(in.left), int(in.top), int(in.right - in.left), int(in.bottom - in.top)};
  drawnTexts->push_back({{x, y, w, h}, std::string(s), cut, shown});
}

bool fitted(HDC hdc, std::string_view s, int x, int y, int w, int h, HFONT font, uint32_t c, UINT align) {
  // An empty s is never cut and logs nothing; a non-empty s with w <= 0 draws nothing and counts
  // as cut.
  if (s.empty() || w <= 0) {
    logDrawn(hdc, s, x, y, w, h, !s.empty());
    return !s.empty();
  }
  // fitLine measures its candidates in the target DC and font, and the text counts as cut exactly
  // when the string shown differs from s.
  std::string t = fitLine(s, w, [&](std::string_view v) { return textWidth(hdc, font, v); });
  text(hdc, t, x, y, w, h, font, c, DT_SINGLELINE | DT_VCENTER | align);
  logDrawn(hdc, s, x, y, w, h, t != s);
  return t != s;
}
}  // namespace

bool textL(HDC hdc, std::string_view s, int x, int y, int w, int h, HFONT font, uint32_t c) {
  return fitted(hdc, s, x, y, w, h, font, c, DT_LEFT);
}
bool textC(HDC hdc, std::string_view s, int x, int y, int w, int h, HFONT font, uint32_t c) {
  return fitted(hdc, s, x, y, w, h, font, c, DT_CENTER);
}
bool textR(HDC hdc, std::string_view s, int x, int y, int w, int h, HFONT font, uint32_t c) {
  return fitted(hdc, s, x, y, w, h, font, c, DT_RIGHT);
}

int textWrap(HDC hdc, std::string_view s, int x, int y, int w, HFONT font, uint32_t c) {
  if (s.empty() || w < 1) return 0;
  HGDIOBJ oldFont = ::SelectObject(hdc, font);
  // DT_CALCRECT only measures: with the bottom at y it lowers r.bottom to the wrapped height and
  // draws nothing.
  RECT r{x, y, x + w, y};
  ::DrawTextW(hdc, W(s), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(hdc, oldFont);
  int h = r.bottom - r.top;
  // The draw box is two pixels taller than the measured height, while the value returned is the
  // measured height alone.
  text(hdc, s, x, y, w, h + 2, font, c, DT_WORDBREAK);
  return h;
}

int textWrapFit(HDC hdc, std::string_view s, int x, int y, int w, int maxH, HFONT font, uint32_t c, bool* cut) {
  if (cut) *cut = false;
  if (s.empty() || w < 1) {
    logDrawn(hdc, s, x, y, w, maxH, !s.empty());
    if (cut) *cut = !s.empty();
    return 0;
  }
  // lineH is at least 1, so the division is never by zero; maxH 50 with lineH 16 gives most = 3
  // lines, at y, y + 16 and y + 32.
  const int lineH = std::max(fontHeight(font), 1), most = std::max(maxH, 0) / lineH;
  auto width = [&](std::string_view v) { return textWidth(hdc, font, v); };
  bool left = false;
  std::vector<std::string> lines = fitLines(s, w, most, width, &left);
  for (size_t i = 0; i < lines.size(); i++)
    text(hdc, lines[i], x, y + int(i) * lineH, w, lineH, font, c, DT_SINGLELINE | DT_TOP);
  if (cut) *cut = left;
  logDrawn(hdc, s, x, y, w, maxH, left);
  return int(lines.size()) * lineH;
}

int wrapHeight(HFONT font, std::string_view s, int w) {
  if (s.empty() || w < 1) return 0;
  const int lineH = std::max(fontHeight(font), 1);
  // A null hdc measures on the thread's memory DC, and with no line limit the line count is what
  // textWrapFit would need in the same font and width.
  auto width = [&](std::string_view v) { return textWidth(nullptr, font, v); };
  return int(fitLines(s, w, std::numeric_limits<int>::max(), width).size()) * lineH;
}

namespace {
// Measures without a DC of their own: a memory DC like the screen's, kept for the thread, as a
// screen DC is a call to the system at each measure.
struct MeasureDC {
  // One DC is made per thread on first use and deleted when that thread ends; if it cannot be
  // made, measure returns 0 × 0.
  HDC dc = ::CreateCompatibleDC(nullptr);
  ~MeasureDC() {
    if (dc) ::DeleteDC(dc);
  }
};

SIZE measure(HDC hdc, HFONT font, std::string_view s) {
  SIZE sz{0, 0};
  thread_local MeasureDC own;
  HDC dc = hdc ? hdc : own.dc;
  if (!dc) return sz;
  HGDIOBJ oldFont = ::SelectObject(dc, font);
  // The text is measured as the UTF-16 string systemText returns, in the font selected just
  // before.
  std::u16string u = systemText(s);
  ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(u.c_str()), int(u.size()), &sz);
  ::SelectObject(dc, oldFont);
  return sz;
}
}  // namespace

int textWidth(HDC hdc, HFONT font, std::string_view s) {
  if (s.empty()) return 0;
  return measure(hdc, font, s).cx;
}

// The cy of "Ag" on the memory DC is the line height that textWrapFit and wrapHeight use, whatever
// DC is drawn on.
int fontHeight(HFONT font) { return measure(nullptr, font, "Ag").cy; }

// ---- buffered paint ----------------------------------------------------------------------

Buffer::Buffer(HWND hwnd) : hwnd_(hwnd) {
  // BeginPaint comes first because the memory DC and bitmap are made compatible with its DC; the
  // bitmap is at least 1 × 1 even for an empty client area.
  hdc = ::BeginPaint(hwnd, &ps);
  Size2 c = ClientRect(hwnd);
  w = c.w;
  h = c.h;
  mem = ::CreateCompatibleDC(hdc);
  bmp = ::CreateCompatibleBitmap(hdc, std::max(w, 1), std::max(h, 1));
  // old is set only when both objects exist; release selects it back before deleting the bitmap,
  // because GDI does not delete a bitmap still selected into a DC.
  if (mem && bmp) old = ::SelectObject(mem, bmp);
}

void Buffer::end() {
  // done_ lets release run only once; a Buffer destroyed without end() is released without
  // copying, so nothing drawn into mem reaches the window.
  if (done_) return;
  if (mem && bmp) ::BitBlt(hdc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
  release();
}

void Buffer::release() {
  // The order is to restore the old bitmap, delete the bitmap and the DC, then EndPaint; the
  // handles are nulled afterwards.
  done_ = true;
  if (mem && old) ::SelectObject(mem, old);
  if (bmp) ::DeleteObject(bmp);
  if (mem) ::DeleteDC(mem);
  ::EndPaint(hwnd_, &ps);
  bmp = nullptr;
  mem = nullptr;
  old = nullptr;
}

Buffer::~Buffer() {
  if (!done_) release();
}

int clip(HDC hdc, int x, int y, int w, int h) {
  // The value is SaveDC's level; RestoreDC with that level also discards any state saved after it,
  // so nested clips must be undone in reverse order.
  int saved = ::SaveDC(hdc);
  ::IntersectClipRect(hdc, x, y, x + w, y + h);
  return saved;
}

void unclip(HDC hdc, int saved) { ::RestoreDC(hdc, saved); }

// ---- off-screen pictures -----------------------------------------------------------------

Canvas::Canvas(int w, int h, uint32_t fill) : w_(std::max(w, 1)), h_(std::max(h, 1)) {
  // The size is at least 1 × 1. A negative height makes the DIB top-down, so row y starts at bits_
  // + y × w_; at 32 bits per pixel each row is exactly w_ × 4 bytes, the stride savePng passes.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w_;
  bi.bmiHeader.biHeight = -h_;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dc_ = ::CreateCompatibleDC(nullptr);
  bmp_ = ::CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<uint32_t*>(bits);
  if (dc_ && bmp_) {
    old_ = ::SelectObject(dc_, bmp_);
    // The fill happens only when the DC and the section both exist.
    fillRect(dc_, 0, 0, w_, h_, fill);
  }
}

Canvas::~Canvas() {
  if (dc_ && old_) ::SelectObject(dc_, old_);
  if (bmp_) ::DeleteObject(bmp_);
  if (dc_) ::DeleteDC(dc_);
}

uint32_t Canvas::pixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  ::GdiFlush();
  return bits_[size_t(y) * size_t(w_) + size_t(x)] & 0xFFFFFF;
}

namespace {
bool pngEncoder(CLSID* out) {
  UINT n = 0, bytes = 0;
  // GDI+ reports the encoder count and one byte size that covers the ImageCodecInfo array together
  // with the strings it points to, so a single buffer holds both.
  if (GdipGetImageEncodersSize(&n, &bytes) != Ok || bytes == 0) return false;
  std::vector<unsigned char> buf(bytes);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buf.data());
  if (GdipGetImageEncoders(n, bytes, codecs) != Ok) return false;
  for (UINT i = 0; i < n; ++i) {
    if (codecs[i].MimeType && std::wstring_view(codecs[i].MimeType) == L"image/png") {
      *out = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}
}  // namespace

bool Canvas::savePng(const std::string& path) const {
  // initGdiplus is called here so that saving works even when nothing else started GDI+.
  initGdiplus();
  CLSID png;
  if (!bmp_ || !pngEncoder(&png)) return false;
  ::GdiFlush();
  GpBitmap* b = nullptr;
  // The GDI+ bitmap wraps bits_ with the same stride as 32bppRGB, which ignores the top byte; it
  // is disposed after saving, while bits_ stays with the Canvas.
  if (GdipCreateBitmapFromScan0(w_, h_, w_ * 4, PixelFormat32bppRGB,
                                reinterpret_cast<BYTE*>(bits_), &b) != Ok)
    return false;
  bool ok = GdipSaveImageToFile(b, widen(path).c_str(), &png, nullptr) == Ok;
  GdipDisposeImage(b);
  return ok;
}

}  // namespace kel
