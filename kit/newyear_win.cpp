/*
 * Paints the New Year geometry with GDI+. Each helper makes and frees its own pen or brush per
 * call, and it draws nothing when the graphics object is null or creation fails. nyPaintDecoration
 * lays out the band, then draws the flakes, the garland in one shared pen, and finally the bulbs
 * in list order.
 */
#include "kit/newyear_win.h"

namespace kel {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

void nySnowflake(GpGraphics* g, double cx, double cy, double r, uint32_t argbColor, double penWidth) {
  if (!g) return;
  GpPen* pen = nullptr;
  if (GdipCreatePen1(argbColor, float(penWidth), UnitPixel, &pen) != Ok || !pen) return;
  GdipSetPenStartCap(pen, LineCapRound);
  GdipSetPenEndCap(pen, LineCapRound);
  for (const Seg& s : snowflakeSegments(cx, cy, r))
    GdipDrawLine(g, pen, float(s.x1), float(s.y1), float(s.x2), float(s.y2));
  GdipDeletePen(pen);
}

void nyDot(GpGraphics* g, double cx, double cy, double r, uint32_t argbColor) {
  if (!g) return;
  GpSolidFill* b = nullptr;
  if (GdipCreateSolidFill(argbColor, &b) != Ok || !b) return;
  GdipFillEllipse(g, b, float(cx - r), float(cy - r), float(2 * r), float(2 * r));
  GdipDeleteBrush(b);
}

void nySwatch(GpGraphics* g, double x, double y, double size) {
  // Arm length 0.3 size keeps the flake within the middle 0.6 of the square; for size 20 that is r
  // = 6, centred at (x+10, y+10).
  nySnowflake(g, x + size / 2, y + size / 2, 0.3 * size, 0xFFFFFFFF, 1.6);
}

void nyPaintDecoration(HDC hdc, int width, int y) {
  NyDecoration d = nyDecoration(width);
  withG(hdc, [&](GpGraphics* g) {
    // Prepending the translation moves the band's own y = 0 down to y, so the layout coordinates
    // need no offset.
    if (y != 0) GdipTranslateWorldTransform(g, 0, float(y), MatrixOrderPrepend);
    for (const NyFlake& f : d.flakes) nySnowflake(g, f.cx, f.cy, f.r, f.argb, f.pen);
    GpPen* pen = nullptr;
    // Skipped without a pen; the flakes already drawn stay and the bulbs still follow.
    if (GdipCreatePen1(nyGarlandArgb, float(d.garlandPen), UnitPixel, &pen) == Ok && pen) {
      for (const Seg& s : d.garland)
        GdipDrawLine(g, pen, float(s.x1), float(s.y1), float(s.x2), float(s.y2));
      GdipDeletePen(pen);
    }
    for (const NyCircle& c : d.dots) nyDot(g, c.cx, c.cy, c.r, c.argb);
  });
}

}  // namespace kel
