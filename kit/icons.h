// The icon catalogue as data: 33 one-color vector icons on a 24 × 24 grid (y downwards),
// played back into a sink at any size. drawIcon (icons_win.h) plays them into GDI+.
#pragma once
#include <cstdint>
#include <vector>

namespace kel {

enum IconId : int {
  iconHome = 1, iconPeople, iconPerson, iconBook, iconDoor, iconList, iconTable, iconSwap,
  iconGear, iconFolder, iconSave, iconPlus, iconTrash, iconCheck, iconPlay, iconStop,
  iconPrinter, iconSheet, iconWand, iconPin, iconInfo, iconWarning, iconCopy, iconChevronLeft,
  iconChevronRight, iconCalendar, iconCross, iconPencil, iconClock, iconGlobe, iconDocument,
  iconSearch, iconStar
};
constexpr int iconCount = 33;

// One drawing step in grid units:
//   Line x1 y1 x2 y2 · Poly x1 y1 x2 y2 … (open) · Circle cx cy r · Dot cx cy r (filled)
//   Arc cx cy r start sweep (degrees, clockwise) · RRect x y w h r · FillPoly x1 y1 … ·
//   FillRect x y w h
enum class IconPrim : uint8_t { Line, Poly, Circle, Dot, Arc, RRect, FillPoly, FillRect };
struct IconOp {
  IconPrim kind;
  std::vector<float> v;
};

// The steps of an icon; empty for 0 and for numbers outside 1..33.
const std::vector<IconOp>& iconOps(int icon);
// The name used in code, "iconHome" …; "" outside 1..33.
const char* iconName(int icon);

// The pen of an icon of the given size: max(1.3, size / 12) pixels.
float iconPenWidth(int size);

// Receives an icon's steps in pixels.
struct IconSink {
  virtual ~IconSink() = default;
  virtual void line(float x1, float y1, float x2, float y2) = 0;
  virtual void poly(const std::vector<float>& xy) = 0;
  virtual void circle(float cx, float cy, float r) = 0;
  virtual void dot(float cx, float cy, float r) = 0;
  virtual void arc(float cx, float cy, float r, float start, float sweep) = 0;
  virtual void rrect(float x, float y, float w, float h, float r) = 0;
  virtual void fillPoly(const std::vector<float>& xy) = 0;
  virtual void fillRect(float x, float y, float w, float h) = 0;
};

// Plays icon into the sink with the grid's origin at (ox, oy) and sc pixels per grid unit.
void playIcon(int icon, float ox, float oy, float sc, IconSink& sink);

// The header logo of a given size: a white tile of this corner radius, and the calendar icon
// at this offset from the tile's corner, this size.
struct LogoGeom {
  int radius = 0, offset = 0, iconSize = 0;
};
LogoGeom logoGeom(int size);

}  // namespace kel
