/*
 * Plays the icon catalogue into GDI+ through a sink that turns each primitive into one GDI+ call,
 * stroking with a single round-capped pen and filling with a single solid brush of the same color.
 * drawIcon makes the sink inside withG, scales the 24-unit grid to the requested size and plays
 * the icon only if both the pen and the brush were made. drawLogo paints the white rounded tile
 * first and then the calendar icon over it.
 */
#include "kit/icons_win.h"

#include <algorithm>
#include <vector>

namespace kel {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Pairs the floats into points; a trailing odd value is dropped, so {1, 2, 3} gives the single
// point (1, 2).
std::vector<GpPointF> points(const std::vector<float>& xy) {
  std::vector<GpPointF> out;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) out.push_back(GpPointF{xy[i], xy[i + 1]});
  return out;
}

// The icon context: the graphics object, the pen and the brush of one drawIcon.
struct GdipSink : IconSink {
  GpGraphics* g;
  GpPen* pen = nullptr;
  GpSolidFill* br = nullptr;

  // The pen and brush are null if creation fails; ok() checks them before anything is played, and
  // the destructor frees whichever exist.
  GdipSink(GpGraphics* g_, uint32_t color, float penWidth) : g(g_) {
    GdipCreatePen1(argb(color), penWidth, UnitPixel, &pen);
    if (pen) {
      GdipSetPenStartCap(pen, LineCapRound);
      GdipSetPenEndCap(pen, LineCapRound);
      GdipSetPenLineJoin(pen, LineJoinRound);
    }
    GdipCreateSolidFill(argb(color), &br);
  }
  ~GdipSink() override {
    if (pen) GdipDeletePen(pen);
    if (br) GdipDeleteBrush(br);
  }
  bool ok() const { return pen && br; }

  void line(float x1, float y1, float x2, float y2) override { GdipDrawLine(g, pen, x1, y1, x2, y2); }
  void poly(const std::vector<float>& xy) override {
    std::vector<GpPointF> p = points(xy);
    if (p.size() >= 2) GdipDrawLines(g, pen, p.data(), INT(p.size()));
  }
  void circle(float cx, float cy, float r) override {
    GdipDrawEllipse(g, pen, cx - r, cy - r, 2 * r, 2 * r);
  }
  void dot(float cx, float cy, float r) override {
    GdipFillEllipse(g, br, cx - r, cy - r, 2 * r, 2 * r);
  }
  void arc(float cx, float cy, float r, float start, float sweep) override {
    GdipDrawArc(g, pen, cx - r, cy - r, 2 * r, 2 * r, start, sweep);
  }
  // Four quarter arcs of diameter 2r, clockwise from the top-left corner at 180°; closing the
  // figure joins them with the straight sides.
  void rrect(float x, float y, float w, float h, float r) override {
    GpPath* p = nullptr;
    if (GdipCreatePath(FillModeAlternate, &p) != Ok) return;
    float d = 2 * r;
    GdipAddPathArc(p, x, y, d, d, 180, 90);
    GdipAddPathArc(p, x + w - d, y, d, d, 270, 90);
    GdipAddPathArc(p, x + w - d, y + h - d, d, d, 0, 90);
    GdipAddPathArc(p, x, y + h - d, d, d, 90, 90);
    GdipClosePathFigure(p);
    GdipDrawPath(g, pen, p);
    GdipDeletePath(p);
  }
  void fillPoly(const std::vector<float>& xy) override {
    std::vector<GpPointF> p = points(xy);
    if (p.size() >= 3) GdipFillPolygon(g, br, p.data(), INT(p.size()), FillModeAlternate);
  }
  void fillRect(float x, float y, float w, float h) override { GdipFillRectangle(g, br, x, y, w, h); }
};

}  // namespace

void drawIcon(HDC hdc, int icon, int x, int y, int size, uint32_t color) {
  if (icon == 0 || size <= 0) return;
  withG(hdc, [&](GpGraphics* g) {
    GdipSink sink(g, color, iconPenWidth(size));
    // One grid unit is size / 24 pixels, so a 48-pixel icon plays at sc = 2.
    if (sink.ok()) playIcon(icon, float(x), float(y), float(size) / 24, sink);
  });
}

void drawLogo(HDC hdc, int x, int y, int size, uint32_t color) {
  LogoGeom l = logoGeom(size);
  fillRoundA(hdc, x, y, size, size, l.radius, 0xFFFFFFFF);
  drawIcon(hdc, iconCalendar, x + l.offset, y + l.offset, l.iconSize, color);
}

}  // namespace kel
