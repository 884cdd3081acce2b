/*
 * Builds the icon catalogue, in which each icon is a list of drawing operations in units where
 * (12, 12) is the centre, made once on first use. playIcon replays one icon's operations into an
 * IconSink, moved by an offset and multiplied by a scale. Icon 0 and any number outside
 * 1..iconCount give an empty list and an empty name. iconPenWidth and logoGeom derive line width
 * and logo layout from a pixel size.
 */
#include "kit/icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kel {

namespace {

using P = IconPrim;
using Ops = std::vector<IconOp>;

// The values are copied into the op; what they mean depends on the kind, as playIcon reads them: a
// Circle or Dot is centre x, y and radius, an RRect is x, y, w, h and corner radius.
IconOp op(P k, std::initializer_list<float> v) { return IconOp{k, std::vector<float>(v)}; }

Ops gear() {
  // The hub has radius 3.2 and the rim radius 7; the eight teeth are radial lines from 7 to 9.6,
  // one every 45°. k = 0 gives (19, 12) to (21.6, 12), and k = 2 gives (12, 19) to (12, 21.6).
  Ops o{op(P::Circle, {12, 12, 3.2f}), op(P::Circle, {12, 12, 7})};
  for (int k = 0; k < 8; ++k) {
    double a = k * std::numbers::pi / 4;
    o.push_back(op(P::Line, {float(12 + 7 * std::cos(a)), float(12 + 7 * std::sin(a)),
                             float(12 + 9.6 * std::cos(a)), float(12 + 9.6 * std::sin(a))}));
  }
  return o;
}

Ops list() {
  Ops o;
  // Three rows at y 6, 12 and 18, each a dot of radius 1.7 at x 4.7 followed by a line from x 9.5
  // to 21.
  for (float y : {6.f, 12.f, 18.f}) {
    o.push_back(op(P::Dot, {4.7f, y, 1.7f}));
    o.push_back(op(P::Line, {9.5f, y, 21, y}));
  }
  return o;
}

std::array<Ops, iconCount + 1> build() {
  // Slot 0 stays an empty list. Poly and FillPoly hold flat x, y pairs, and some outlines repeat
  // their first point at the end, as iconSave, iconWarning and iconDocument do.
  std::array<Ops, iconCount + 1> c;
  c[iconHome] = {op(P::Poly, {3, 11, 12, 3, 21, 11}),
                 op(P::Poly, {5.5f, 9.5f, 5.5f, 21, 18.5f, 21, 18.5f, 9.5f}),
                 op(P::Poly, {10, 21, 10, 15, 14, 15, 14, 21})};
  // The last two values of an Arc are angles that playIcon passes on unscaled; the centre lies
  // below the head so that the arc draws the shoulders.
  c[iconPeople] = {op(P::Circle, {9, 8, 3.6f}), op(P::Arc, {9, 21, 7, 200, 140}),
                   op(P::Circle, {17, 9, 2.8f}), op(P::Arc, {17.5f, 20, 5.2f, 230, 110})};
  c[iconPerson] = {op(P::Circle, {12, 8, 4}), op(P::Arc, {12, 22, 8, 200, 140})};
  c[iconBook] = {op(P::Poly, {12, 6, 12, 20}),
                 op(P::Poly, {12, 6, 8, 4.5f, 3, 5, 3, 18.5f, 8, 18, 12, 20}),
                 op(P::Poly, {12, 6, 16, 4.5f, 21, 5, 21, 18.5f, 16, 18, 12, 20})};
  c[iconDoor] = {op(P::RRect, {5, 3, 14, 18, 1.5f}), op(P::Dot, {15.5f, 12.5f, 1.3f}),
                 op(P::Line, {3, 21, 21, 21})};
  c[iconList] = list();
  c[iconTable] = {op(P::RRect, {3, 4, 18, 17, 2.5f}), op(P::Line, {3, 9, 21, 9}),
                  op(P::Line, {9, 9, 9, 21}), op(P::Line, {15, 9, 15, 21}),
                  op(P::Line, {3, 15, 21, 15})};
  c[iconSwap] = {op(P::Poly, {4, 8, 19, 8}), op(P::Poly, {15, 4, 19, 8, 15, 12}),
                 op(P::Poly, {20, 16, 5, 16}), op(P::Poly, {9, 12, 5, 16, 9, 20})};
  c[iconGear] = gear();
  c[iconFolder] = {op(P::Poly, {3, 19, 3, 5, 9, 5, 11, 7.5f, 21, 7.5f, 21, 19, 3, 19}),
                   op(P::Line, {3, 11, 21, 11})};
  c[iconSave] = {op(P::Poly, {4, 4, 17, 4, 20, 7, 20, 20, 4, 20, 4, 4}),
                 op(P::Poly, {8, 4, 8, 9, 15, 9, 15, 4}), op(P::RRect, {7.5f, 13, 9, 7, 1})};
  c[iconPlus] = {op(P::Line, {12, 5, 12, 19}), op(P::Line, {5, 12, 19, 12})};
  c[iconTrash] = {op(P::Line, {4, 6.5f, 20, 6.5f}),
                  op(P::Poly, {9, 6.5f, 9.5f, 3.5f, 14.5f, 3.5f, 15, 6.5f}),
                  op(P::Poly, {6, 6.5f, 7, 20.5f, 17, 20.5f, 18, 6.5f}),
                  op(P::Line, {10, 10.5f, 10, 16.5f}), op(P::Line, {14, 10.5f, 14, 16.5f})};
  c[iconCheck] = {op(P::Poly, {4.5f, 12.5f, 9.5f, 17.5f, 19.5f, 6.5f})};
  c[iconPlay] = {op(P::FillPoly, {7, 4, 20, 12, 7, 20})};
  c[iconStop] = {op(P::FillRect, {6, 6, 12, 12})};
  c[iconPrinter] = {op(P::Poly, {7, 9, 7, 3.5f, 17, 3.5f, 17, 9}), op(P::RRect, {3, 9, 18, 8, 2}),
                    op(P::Poly, {7, 14, 7, 20.5f, 17, 20.5f, 17, 14, 7, 14})};
  c[iconSheet] = {op(P::RRect, {3, 4, 18, 16, 2}), op(P::Line, {3, 9.5f, 21, 9.5f}),
                  op(P::Line, {3, 14.8f, 21, 14.8f}), op(P::Line, {9, 4, 9, 20})};
  c[iconWand] = {op(P::Line, {4, 20, 15, 9}),         op(P::Line, {14, 3, 14, 6}),
                 op(P::Line, {18.5f, 5.5f, 16.5f, 7.5f}), op(P::Line, {21, 10, 18, 10}),
                 op(P::Line, {18.5f, 14.5f, 16.5f, 12.5f}), op(P::Line, {9.5f, 5.5f, 11.5f, 7.5f})};
  c[iconPin] = {op(P::Poly, {9, 3.5f, 15, 3.5f}),
                op(P::Poly, {10, 3.5f, 10, 9, 7, 13, 17, 13, 14, 9, 14, 3.5f}),
                op(P::Line, {12, 13, 12, 21})};
  c[iconInfo] = {op(P::Circle, {12, 12, 9}), op(P::Line, {12, 11, 12, 16.5f}),
                 op(P::Dot, {12, 7.6f, 1.3f})};
  c[iconWarning] = {op(P::Poly, {12, 3.5f, 21.5f, 20, 2.5f, 20, 12, 3.5f}),
                    op(P::Line, {12, 9.5f, 12, 14}), op(P::Dot, {12, 17, 1.2f})};
  c[iconCopy] = {op(P::RRect, {8, 8, 12, 12, 2}), op(P::Poly, {16, 5, 16, 4, 4, 4, 4, 16, 5, 16})};
  c[iconChevronLeft] = {op(P::Poly, {15, 5, 8, 12, 15, 19})};
  c[iconChevronRight] = {op(P::Poly, {9, 5, 16, 12, 9, 19})};
  c[iconCalendar] = {op(P::RRect, {3, 5, 18, 16, 2.5f}), op(P::Line, {3, 10, 21, 10}),
                     op(P::Line, {8, 2.8f, 8, 7}),       op(P::Line, {16, 2.8f, 16, 7}),
                     op(P::FillRect, {6.5f, 13, 3, 2.6f}), op(P::FillRect, {10.5f, 13, 3, 2.6f}),
                     op(P::FillRect, {14.5f, 13, 3, 2.6f}), op(P::FillRect, {6.5f, 16.6f, 3, 2.6f})};
  c[iconCross] = {op(P::Line, {6, 6, 18, 18}), op(P::Line, {18, 6, 6, 18})};
  c[iconPencil] = {op(P::Poly, {4, 20, 4.5f, 16, 15.5f, 5, 19, 8.5f, 8, 19.5f, 4, 20}),
                   op(P::Line, {13, 7.5f, 16.5f, 11})};
  c[iconClock] = {op(P::Circle, {12, 12, 9}), op(P::Poly, {12, 7, 12, 12, 15.5f, 14})};
  c[iconGlobe] = {op(P::Circle, {12, 12, 9}), op(P::Line, {3, 12, 21, 12}),
                  op(P::Poly, {12, 3, 8.5f, 8, 8.5f, 16, 12, 21}),
                  op(P::Poly, {12, 3, 15.5f, 8, 15.5f, 16, 12, 21})};
  c[iconDocument] = {op(P::Poly, {6, 3, 14, 3, 19, 8, 19, 21, 6, 21, 6, 3}),
                     op(P::Poly, {14, 3, 14, 8, 19, 8})};
  c[iconSearch] = {op(P::Circle, {10.5f, 10.5f, 6.5f}), op(P::Line, {15.5f, 15.5f, 21, 21})};
  c[iconStar] = {op(P::FillPoly, {12, 2.5f, 14.8f, 8.9f, 21.5f, 9.3f, 16.3f, 13.7f, 18, 20.5f, 12,
                                  16.8f, 6, 20.5f, 7.7f, 13.7f, 2.5f, 9.3f, 9.2f, 8.9f})};
  return c;
}

const std::array<Ops, iconCount + 1>& catalogue() {
  // The function-local static is built once, on first use, and C++ makes that first initialisation
  // thread-safe.
  static const std::array<Ops, iconCount + 1> c = build();
  return c;
}

// Indexed by icon number like the catalogue, so each name must stay at its constant's position.
const char* const names[iconCount + 1] = {
    "",           "iconHome",    "iconPeople",  "iconPerson",      "iconBook",
    "iconDoor",   "iconList",    "iconTable",   "iconSwap",        "iconGear",
    "iconFolder", "iconSave",    "iconPlus",    "iconTrash",       "iconCheck",
    "iconPlay",   "iconStop",    "iconPrinter", "iconSheet",       "iconWand",
    "iconPin",    "iconInfo",    "iconWarning", "iconCopy",        "iconChevronLeft",
    "iconChevronRight", "iconCalendar", "iconCross", "iconPencil", "iconClock",
    "iconGlobe",  "iconDocument", "iconSearch", "iconStar"};

std::vector<float> scaled(const std::vector<float>& v, float ox, float oy, float sc) {
  std::vector<float> out(v.size());
  // Each pair becomes x × sc + ox, y × sc + oy: (12, 6) at sc 2, ox 10, oy 0 gives (34, 12).
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    out[i] = v[i] * sc + ox;
    out[i + 1] = v[i + 1] * sc + oy;
  }
  return out;
}

}  // namespace

const std::vector<IconOp>& iconOps(int icon) {
  static const std::vector<IconOp> none;
  // Out-of-range numbers, 0 included, get one shared empty list, so callers can loop over the
  // result without checking.
  if (icon < 1 || icon > iconCount) return none;
  return catalogue()[size_t(icon)];
}

const char* iconName(int icon) { return icon < 1 || icon > iconCount ? "" : names[icon]; }

// One twelfth of the size, never below 1.3: 24 px gives 2, 16 px gives about 1.33, and 15 px or
// less gives 1.3.
float iconPenWidth(int size) { return std::max(1.3f, float(size) / 12); }

void playIcon(int icon, float ox, float oy, float sc, IconSink& sink) {
  for (const IconOp& o : iconOps(icon)) {
    const std::vector<float>& v = o.v;
    // X and Y map points to the target; L scales lengths without the offset. v.at throws
    // std::out_of_range when an op has fewer values than its kind reads.
    auto X = [&](size_t i) { return v.at(i) * sc + ox; };
    auto Y = [&](size_t i) { return v.at(i) * sc + oy; };
    auto L = [&](size_t i) { return v.at(i) * sc; };
    switch (o.kind) {
      case IconPrim::Line: sink.line(X(0), Y(1), X(2), Y(3)); break;
      case IconPrim::Poly: sink.poly(scaled(v, ox, oy, sc)); break;
      case IconPrim::Circle: sink.circle(X(0), Y(1), L(2)); break;
      case IconPrim::Dot: sink.dot(X(0), Y(1), L(2)); break;
      case IconPrim::Arc: sink.arc(X(0), Y(1), L(2), v.at(3), v.at(4)); break;
      case IconPrim::RRect: sink.rrect(X(0), Y(1), L(2), L(3), L(4)); break;
      case IconPrim::FillPoly: sink.fillPoly(scaled(v, ox, oy, sc)); break;
      case IconPrim::FillRect: sink.fillRect(X(0), Y(1), L(2), L(3)); break;
    }
  }
}

LogoGeom logoGeom(int size) {
  LogoGeom g;
  // Integer maths: the radius is 26% of size, the offset a fifth of it on each side, and the icon
  // fills what is left. Size 64 gives radius 16, offset 12 and iconSize 40.
  g.radius = size * 26 / 100;
  g.offset = size / 5;
  g.iconSize = size - 2 * (size / 5);
  return g;
}

}  // namespace kel
