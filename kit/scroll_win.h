// The scrolling card as windows: a vertical scroll bar in the card's right margin, and a view
// window over the card's view that holds the card's controls as its children, so that what
// lies outside the view is not drawn. The view passes its controls' messages on to the page's
// window, lets the mouse through where no control is, and shows the page's own paint behind
// them. The page lays its card out scrolled by offset() (in its window's coordinates, as
// before) and paints it clipped to view(); whenever the offset changes (the bar, the wheel, a
// field that got the focus) the page lays out and paints again. A card whose content fits
// shows no bar.
#pragma once
#include <vector>

#include "kit/gfx.h"
#include "kit/scroll.h"
#include "win/win32_win.h"

namespace kel {

struct ScrollCard {
  HWND bar = nullptr;
  HWND win = nullptr;  // the view window
  Area viewR;  // in the parent's client area
  ScrollGeom g;

  void Create(HWND parent);
  int offset() const { return g.offset; }
  const Area& view() const { return viewR; }
  // The view and the content's height; the bar, S(10) wide, stands at barX (the card's right
  // margin) and is shown only when the content is taller than the view.
  void Frame(const Area& view, int contentH, int barX);
  // Takes each control into the view window (once), which clips it: wholly inside the view it
  // shows as it is, wholly outside nothing. The controls keep their place in the Tab order.
  void Clip(const std::vector<HWND>& ctls);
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

// From the page window's WM_PAINT, before it paints: the views over the part to repaint are
// repainted too.
void repaintViews(HWND parent);

}  // namespace kel
