// The New Year primitives on an existing GDI+ graphics object, and the header decoration.
#pragma once
#include "kit/gfx_win.h"
#include "kit/newyear.h"

namespace kel {

// A six-armed snowflake with arm length r in a pen of the color and width (round caps).
void nySnowflake(GpGraphics* g, double cx, double cy, double r, uint32_t argbColor, double penWidth);
// A filled circle of radius r.
void nyDot(GpGraphics* g, double cx, double cy, double r, uint32_t argbColor);
// The snowflake that marks the New Year theme's swatch.
void nySwatch(GpGraphics* g, double x, double y, double size);
// The flakes, garland and bulbs over a header band `width` pixels wide whose top is at y.
void nyPaintDecoration(HDC hdc, int width, int y = 0);

}  // namespace kel
