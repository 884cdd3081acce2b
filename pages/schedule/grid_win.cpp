/*
 * Puts the grid core into a window. Grid answers the core's host calls by forwarding them to the
 * application, the schedule page and Win32, paints the grid, and its window procedure turns
 * messages into core calls. The procedure serves the one Grid in scheduleGrid and adopts its
 * handle at creation. A paint draws the body first, collecting every rounded cell and chip shape
 * and blending them from cached sprites before any text goes on top. It then draws the header row,
 * the left column and the corner, each in its own clip, so scrolled content stays beneath them.
 */
#include "pages/schedule/grid_win.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "kit/gfx_win.h"
#include "kit/icons.h"
#include "kit/icons_win.h"
#include "win/win32_win.h"
#include "shell/app_win.h"
#include "win/safe_win.h"

namespace kel {

Grid* scheduleGrid = nullptr;

// ---- host ----

bool Grid::solving() { return app.solving; }
// The cached solver counts only while its version equals the data version; null makes the core
// drop an edit and call stale().
SolverP Grid::current() { return app.sv && app.svVer == app.dataVer ? app.sv : nullptr; }
void Grid::stale() {
  if (page) page->Refresh();
}
void Grid::commitSolver() { app.commitSolver(); }
void Grid::setStatus(const std::string& text, bool error) { app.setStatus(text, error); }
std::string Grid::bell(int p) { return app.proj ? app.proj->bell(p) : std::string(); }
void Grid::selChanged() {
  if (page) page->selChanged();
}
void Grid::invalidateSide() {
  if (page) page->invalidateSide();
}
void Grid::reloadUnplaced() {
  if (page) page->reloadUnplaced();
}
void Grid::setHint(const std::string& text) {
  if (page) page->setHint(text);
}
void Grid::repaint() {
  if (hwnd) Invalidate(hwnd);
}
void Grid::repaintMain() {
  if (mainWnd) Invalidate(mainWnd);
}

void Grid::setScrollBars(const ScrollBar& h, const ScrollBar& v) {
  if (!hwnd) return;
  for (int bar : {SB_HORZ, SB_VERT}) {
    const ScrollBar& b = bar == SB_HORZ ? h : v;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = b.max;
    si.nPage = UINT(b.page);
    si.nPos = b.pos;
    ::SetScrollInfo(hwnd, bar, &si, TRUE);
  }
}

int Grid::showMenu(const Menu& m, int x, int y) {
  POINT pt{x, y};
  ::ClientToScreen(hwnd, &pt);
  return popupMenu(hwnd, m, pt);
}

// Capture is released only when this window holds it, never taking it from another window.
void Grid::capture(bool on) {
  if (on) ::SetCapture(hwnd);
  else if (::GetCapture() == hwnd) ::ReleaseCapture();
}

void Grid::focus() { ::SetFocus(hwnd); }

// ---- painting ----

namespace {

// Rounded fills collected during a paint. Each distinct shape (size, radius, color) is drawn
// once with anti-aliasing into a premultiplied sprite and then only blended: a grid paint has a
// few hundred shapes but a few dozen distinct ones, and a GDI+ fill per shape is slow.
struct RoundFill {
  int x, y, w, h, r;
  uint32_t argbColor;
};

// Maps each (width, height, radius, color) to a memory DC holding that rounded shape, kept across
// paints. At 512 entries the whole cache is dropped before adding, which bounds the number of GDI
// objects.
class SpriteCache {
 public:
  ~SpriteCache() { clear(); }
  // The sprite's memory DC, or null when it cannot be made.
  HDC get(int w, int h, int r, uint32_t c) {
    Key k{w, h, r, c};
    auto it = items_.find(k);
    if (it != items_.end()) return it->second.dc;
    if (items_.size() >= 512) clear();
    Sprite sp = make(w, h, r, c);
    if (!sp.dc) return nullptr;
    items_.emplace(k, sp);
    return sp.dc;
  }
  void clear() {
    for (auto& [k, sp] : items_) {
      ::SelectObject(sp.dc, sp.old);
      ::DeleteObject(sp.bmp);
      ::DeleteDC(sp.dc);
    }
    items_.clear();
  }

 private:
  struct Key {
    int w, h, r;
    uint32_t c;
    bool operator<(const Key& o) const { return std::tie(w, h, r, c) < std::tie(o.w, o.h, o.r, o.c); }
  };
  struct Sprite {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
  };
  // Builds a top-down 32-bit DIB (negative height) and zeroes it to fully transparent. GDI+ then
  // draws the anti-aliased path straight into those bits through a premultiplied-ARGB bitmap that
  // shares them, and these bits are what AlphaBlend later reads. An empty Sprite is returned only
  // when the DIB or the DC cannot be made.
  static Sprite make(int w, int h, int r, uint32_t c) {
    using namespace Gdiplus::DllExports;
    Sprite sp;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    sp.bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!sp.bmp || !bits) {
      if (sp.bmp) ::DeleteObject(sp.bmp);
      return {};
    }
    std::memset(bits, 0, size_t(w) * size_t(h) * 4);
    Gdiplus::GpBitmap* img = nullptr;
    if (GdipCreateBitmapFromScan0(w, h, w * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits), &img) == Gdiplus::Ok) {
      GpGraphics* g = nullptr;
      if (GdipGetImageGraphicsContext(img, &g) == Gdiplus::Ok) {
        GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
        GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHalf);
        GpPath* p = roundPath(0, 0, w, h, r);
        Gdiplus::GpSolidFill* b = nullptr;
        GdipCreateSolidFill(c, &b);
        if (p && b) GdipFillPath(g, b, p);
        if (b) GdipDeleteBrush(b);
        if (p) GdipDeletePath(p);
        GdipDeleteGraphics(g);
      }
      GdipDisposeImage(img);
    }
    sp.dc = ::CreateCompatibleDC(nullptr);
    if (!sp.dc) {
      ::DeleteObject(sp.bmp);
      return {};
    }
    // The old bitmap is kept so clear() can select it back before deleting the sprite's bitmap and
    // DC.
    sp.old = ::SelectObject(sp.dc, sp.bmp);
    return sp;
  }
  std::map<Key, Sprite> items_;
};

SpriteCache& sprites() {
  static SpriteCache* c = new SpriteCache();  // lives to the end of the process
  return *c;
}

// AlphaBlend with AC_SRC_ALPHA expects premultiplied pixels, which the sprites hold. Empty shapes
// are skipped, and a shape whose sprite cannot be made is filled directly.
void fillRounds(HDC hdc, const std::vector<RoundFill>& fills) {
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (const RoundFill& f : fills) {
    if (f.w <= 0 || f.h <= 0) continue;
    HDC src = sprites().get(f.w, f.h, f.r, f.argbColor);
    if (src) ::AlphaBlend(hdc, f.x, f.y, f.w, f.h, src, 0, 0, f.w, f.h, blend);
    else fillRoundA(hdc, f.x, f.y, f.w, f.h, f.r, f.argbColor);
  }
}

// A missing subject uses 11, and the double modulo keeps negative colors in range: -1 gives 11,
// and 13 gives 1.
const PaletteEntry& paletteOf(const Solver& s, const unit& u) {
  int32_t color = u.s >= 0 && u.s < int(s.Sub.size()) && s.Sub[size_t(u.s)] ? s.Sub[size_t(u.s)]->Color : 11;
  return subjectPalette[((color % 12) + 12) % 12];
}

struct ChipJob {
  int i, x, y, w, h;
};

}  // namespace

// The chip's shapes go to fills; its texts and pin are drawn by chipTexts afterwards.
static void chipShapes(const Grid& gr, std::vector<RoundFill>& fills, int i, int x, int y, int w, int h,
                       int selBlock) {
  const Solver& s = *gr.core.sv;
  const unit& u = s.U[size_t(i)];
  const PaletteEntry& pal = paletteOf(s, u);
  // Fills are drawn in push order. A ring comes first: a wide one for the selected chip, or a
  // thinner, lighter one for chips sharing the selected lesson's teacher. Then come the chip body
  // and the accent stripe over its left edge.
  if (i == gr.core.sel) {
    fills.push_back({x - S(2), y - S(2), w + S(4), h + S(4), S(8), argb(colAccent)});
  } else if (selBlock >= 0 && u.t >= 0 && u.t == s.U[size_t(selBlock)].t) {
    fills.push_back({x - S(1), y - S(1), w + S(2), h + S(2), S(7), argb(mix(colAccent, 0xFFFFFF, 0.4))});
  }
  fills.push_back({x, y, w, h, S(6), argb(pal.Fill)});
  fills.push_back({x, y, S(4), h, S(2), argb(pal.Accent)});
}

static void chipTexts(const Grid& gr, HDC hdc, int i, int x, int y, int w, int h) {
  const Solver& s = *gr.core.sv;
  const unit& u = s.U[size_t(i)];
  const PaletteEntry& pal = paletteOf(s, u);
  ChipText t = chipText(s, gr.core.mode, i);
  int w1 = w - S(12);
  if (u.pin) {
    drawIcon(hdc, iconPin, x + w - S(15), y + S(3), S(12), pal.Text);
    w1 -= S(12);
  }
  textL(hdc, t.line1, x + S(8), y + S(3), w1, S(18), fontSmallBold, pal.Text);
  // Only a chip taller than S(34) shows its second line.
  if (h > S(34)) textL(hdc, t.line2, x + S(8), y + S(20), w - S(12), S(16), fontSmall, mix(pal.Text, pal.Fill, 0.25));
}

// Draws one chip on its own, shapes before text; paint uses it for the chip that follows the
// pointer during a drag.
void Grid::chip(HDC hdc, int i, int x, int y, int w, int h, int selBlock) {
  std::vector<RoundFill> fills;
  chipShapes(*this, fills, i, x, y, w, h, selBlock);
  fillRounds(hdc, fills);
  chipTexts(*this, hdc, i, x, y, w, h);
}

void Grid::paint(HDC hdc, int w, int h) {
  tips.begin();
  fillRect(hdc, 0, 0, w, h, colCardBg);
  const SolverP sv = core.sv;
  // With no solver or no columns, only a centered message is shown, naming the class setup in the
  // class view.
  if (!sv || core.cols.empty()) {
    textC(hdc, core.mode == gridClasses ? kGridEmptyClasses : kGridEmptyOther, 0, 0, w, h, fontUI, colMuted);
    tips.clear();
    return;
  }
  const GridDims g = core.dims();
  const int n = int(core.cols.size());
  const int first = core.sx / g.cw;
  const int last = std::min((w + core.sx - g.hc) / g.cw, n - 1);
  const int selBlock = core.validSel() ? core.sel : -1;
  const int dayH = g.dayH(sv->NP);
  std::vector<RoundFill> fills;
  std::vector<ChipJob> chips;
  std::vector<int> separators;

  int saved = clip(hdc, g.hc, g.hr, w - g.hc, h - g.hr);
  for (int d = 0; d < sv->D; d++) {
    int t = g.hr + d * dayH - core.sy;
    if (t > h || t + dayH < g.hr) continue;
    for (int k = first; k <= last; k++) {
      int x0 = g.hc + k * g.cw - core.sx;
      for (int p = 0; p < sv->NP; p++) {
        int y = t + p * g.rh;
        if (y > h || y + g.rh < g.hr) continue;
        fills.push_back({x0 + S(2), y + S(2), g.cw - S(4), g.rh - S(4), S(6), argb(core.cellColor(k, d, p))});
      }
      for (int p = 0; p < sv->NP; p++) {
        std::vector<int32_t> us = core.units(k, d, p);
        int cnt = int(us.size());
        for (int m = 0; m < cnt; m++) {
          const unit& u = sv->U[size_t(us[size_t(m)])];
          // A unit is drawn only at its own start slot, ln rows tall, so a lesson listed at
          // another slot is not drawn twice.
          if (u.d != d || u.p != p) continue;
          int y = t + p * g.rh + S(2);
          int ch = g.rh * u.ln - S(4);
          if (y > h || y + ch < g.hr) continue;
          // Units sharing a cell split its inner width evenly in units() order, matching hit(); an
          // inner width of 114 with two units gives D = 57 each, drawn S(1) narrower.
          int D = (g.cw - S(4)) / cnt;
          // Shapes go to fills now and texts to chips, drawn only after every fill, so no later
          // shape covers a text.
          chipShapes(*this, fills, us[size_t(m)], x0 + S(2) + m * D, y, D - S(1), ch, selBlock);
          chips.push_back({us[size_t(m)], x0 + S(2) + m * D, y, D - S(1), ch});
        }
      }
    }
    separators.push_back(t + g.rh * sv->NP + g.gap / 2 - 1);
  }
  fillRounds(hdc, fills);
  for (const ChipJob& c : chips) chipTexts(*this, hdc, c.i, c.x, c.y, c.w, c.h);
  for (int y : separators) fillRect(hdc, g.hc, y, w, 1, colLine);
  if (core.dragging && selBlock >= 0)
    chip(hdc, selBlock, core.dragX + S(4) - g.cw / 2, core.dragY - g.rh / 2, g.cw - S(8), g.rh - S(4), -1);
  unclip(hdc, saved);

  // header row
  saved = clip(hdc, g.hc, 0, w - g.hc, g.hr);
  // The header is painted after the body inside its own clip, so body content scrolled up is
  // covered, and the selected lesson's column gets a highlighted name.
  fillRect(hdc, g.hc, 0, w - g.hc, g.hr, colCardBg);
  const int selCol = core.selClassCol();
  for (int k = first; k <= last; k++) {
    int x0 = g.hc + k * g.cw - core.sx;
    uint32_t ink = colInk;
    if (k == selCol) {
      fillRoundA(hdc, x0 + S(4), S(5), g.cw - S(8), g.hr - S(10), S(6), argb(colAccentSoft));
      ink = colAccentDark;
    }
    textC(hdc, core.colName(k), x0 + S(4), 0, g.cw - S(8), g.hr, fontBold, ink);
  }
  fillRect(hdc, g.hc, g.hr - 1, w - g.hc, 1, colLine);
  unclip(hdc, saved);

  // left column
  saved = clip(hdc, 0, g.hr, g.hc, h - g.hr);
  fillRect(hdc, 0, g.hr, g.hc, h - g.hr, colCardBg);
  fills.clear();
  for (int d = 0; d < sv->D; d++) {
    int t = g.hr + d * dayH - core.sy;
    if (t > h || t + dayH < g.hr) continue;
    fills.push_back({S(4), t + S(2), S(24), g.rh * sv->NP - S(4), S(6), argb(colAccentSoft)});
  }
  fillRounds(hdc, fills);
  for (int d = 0; d < sv->D; d++) {
    int t = g.hr + d * dayH - core.sy;
    if (t > h || t + dayH < g.hr) continue;
    textC(hdc, dayShortName(d), S(4), t + S(8), S(24), S(18), fontSmallBold, colAccentDark);
    for (int p = 0; p < sv->NP; p++) {
      int y = t + p * g.rh;
      if (y > h || y + g.rh < g.hr) continue;
      const std::string label = periodLabel(p), time = bellShort(bell(p));
      // A tooltip with the full text is registered only when textL reports the text was cut.
      if (textL(hdc, label, S(34), y + S(5), S(50), S(18), fontSmallBold, colInk))
        tips.put(hwnd, {S(34), y + S(5), S(50), S(18)}, label);
      if (textL(hdc, time, S(34), y + S(22), S(50), S(16), fontSmall, colMuted))
        tips.put(hwnd, {S(34), y + S(22), S(50), S(16)}, time);
    }
  }
  unclip(hdc, saved);

  // The corner is filled last, covering whatever the header and left column drew there.
  fillRect(hdc, 0, 0, g.hc, g.hr, colCardBg);
  fillRect(hdc, g.hc - 1, 0, 1, h, colLine);
  tips.end();
}

// ---- the window ----

void registerGridClass() {
  static bool done = false;
  if (done) return;
  done = true;
  regClass<gridProc>(L"KelGrid", 0);
}

LRESULT gridProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Grid* gp = scheduleGrid;
  // Messages for another window go to the default procedure. The handle is adopted on WM_NCCREATE
  // only while the Grid has none, and earlier messages go to defProc too.
  if (!gp || gp->hwnd != hwnd) {
    // the window exists before createWin returns: adopt it on its first messages
    if (gp && !gp->hwnd && msg == WM_NCCREATE) gp->hwnd = hwnd;
    else return defProc(hwnd, msg, wp, lp);
  }
  Grid& g = *gp;
  GridCore& c = g.core;
  relayTipMouse(hwnd, hwnd, msg, wp, lp);  // the tips of the cut bell labels
  switch (msg) {
    case WM_SIZE:
      c.setClient(LOWORD(lp), HIWORD(lp));
      return 0;
    case WM_PAINT: {
      Buffer buf = beginBuffered(hwnd);
      g.paint(buf.mem, buf.w, buf.h);
      buf.end();
      return 0;
    }
    // Paint covers the whole client through a buffer, so skipping the erase avoids flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      bool horz = msg == WM_HSCROLL;
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_ALL;
      ::GetScrollInfo(hwnd, horz ? SB_HORZ : SB_VERT, &si);
      GridDims d = c.dims();
      // A line step is one column horizontally and one row vertically; scrollTo clamps the result.
      c.scrollTo(horz, scrollTarget(LOWORD(wp), si.nPos, si.nTrackPos, int(si.nPage), si.nMax, horz ? d.cw : d.rh));
      return 0;
    }
    case WM_MOUSEWHEEL:
      c.wheel(GET_WHEEL_DELTA_WPARAM(wp), (GET_KEYSTATE_WPARAM(wp) & MK_SHIFT) != 0);
      return 0;
    case WM_MOUSEHWHEEL:
      c.hwheel(GET_WHEEL_DELTA_WPARAM(wp));
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_ESCAPE) c.keyEscape();
      else if (wp == VK_DELETE) c.keyDelete();
      else return defProc(hwnd, msg, wp, lp);
      return 0;
    case WM_LBUTTONDOWN:
      c.lButtonDown(GETX(lp), GETY(lp));
      return 0;
    case WM_MOUSEMOVE:
      // Leave tracking is requested once per entry; WM_MOUSELEAVE resets the flag, so the next
      // move asks again.
      if (!g.tracking) {
        TRACKMOUSEEVENT t{};
        t.cbSize = sizeof t;
        t.dwFlags = TME_LEAVE;
        t.hwndTrack = hwnd;
        g.tracking = ::TrackMouseEvent(&t) != FALSE;
      }
      c.mouseMove(GETX(lp), GETY(lp), (wp & MK_LBUTTON) != 0);
      return 0;
    case WM_MOUSELEAVE:
      g.tracking = false;
      c.mouseLeave();
      return 0;
    case WM_LBUTTONUP:
      c.lButtonUp(GETX(lp), GETY(lp));
      return 0;
    case WM_RBUTTONUP:
      c.rButtonUp(GETX(lp), GETY(lp));
      return 0;
    case WM_CAPTURECHANGED:
      // lp is the window gaining capture; when that is this window, nothing was lost.
      if (reinterpret_cast<HWND>(lp) != hwnd) c.captureLost();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT) {
        POINT p = CursorPos(hwnd);
        if (c.hit(p.x, p.y).cell()) {
          ::SetCursor(curHand);
          return 1;
        }
      }
      return defProc(hwnd, msg, wp, lp);
    default:
      return defProc(hwnd, msg, wp, lp);
  }
}

}  // namespace kel
