// The scrolling card as windows: a vertical scroll bar in the card's right margin, and the
// card's controls clipped to its view. The page lays its card out scrolled by offset() and
// paints it clipped to view(); whenever the offset changes (the bar, the wheel, a field that
// got the focus) the page lays out and paints again. A card whose content fits shows no bar
// and clips nothing.
#pragma once
#include <vector>

#include "kit/gfx.h"
#include "kit/scroll.h"
#include "win/win32_win.h"

namespace kel {

struct ScrollCard {
  HWND bar = nullptr;
  Area viewR;  // in the parent's client area
  ScrollGeom g;

  void Create(HWND parent);
  int offset() const { return g.offset; }
  const Area& view() const { return viewR; }
  // The view and the content's height; the bar, S(10) wide, stands at barX (the card's right
  // margin) and is shown only when the content is taller than the view.
  void Frame(const Area& view, int contentH, int barX);
  // Clips each control to the view: wholly inside it shows as it is, wholly outside nothing.
  void Clip(const std::vector<HWND>& ctls) const;
  void Show(bool show);
  // Each true when the offset changed (the page then lays out and paints again).
  bool Wheel(int delta, int x, int y);
  bool Scroll(HWND from, int code);
  // Brings ctl, one of the card's controls placed at the current offset, wholly into view.
  bool Reveal(HWND ctl);
  // Brings the rectangle r (client coordinates at the current offset) into view.
  bool RevealArea(const Area& r);
  // The paint clipped to the view until the returned DC state is restored (RestoreDC).
  int ClipPaint(HDC hdc) const;

 private:
  bool visibleWanted = false;  // the page is shown
  void syncBar() const;
};

}  // namespace kel
