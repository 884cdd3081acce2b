// The scrolling card as windows: a vertical scroll bar in the card's right margin, and a view
// window over the card's view that holds the card's controls as its children, so that what
// lies outside the view is not drawn. The view passes its controls' messages on to the page's
// window, lets the mouse through where no control is, and paints the card behind them with the
// page's paint of the card. The page lays its card out scrolled by offset() (in its window's
// coordinates, its held controls too: moveControl places them) and paints it clipped to view().
// A step of the bar or the wheel, or a field that got the focus, moves the view's picture and
// its controls together, lays the page out again (relayout) and paints only the strip the step
// uncovered. A card whose content fits shows no bar.
#pragma once
#include <functional>
#include <vector>

#include "kit/controls_win.h"
#include "kit/gfx.h"
#include "kit/scroll.h"
#include "kit/tips_win.h"
#include "win/win32_win.h"

namespace kel {

struct ScrollCard {
  HWND bar = nullptr;
  HWND win = nullptr;  // the view window
  Area viewR;          // in the parent's client area
  ScrollGeom g;
  // Set by the page: its layout at the current offset, which neither paints nor invalidates;
  // and its paint of the card (its box and what it holds, clipped by ClipPaint), with the
  // card's own tips.
  std::function<void()> relayout;
  std::function<void(HDC)> paint;
  TextTips tips;
  // The forms among the held controls: a field reached by Tab comes into view with its label.
  std::vector<const Form*> forms;
  // A held control's whole field beyond the forms' (an edit's painted box); empty when none.
  std::function<Area(HWND)> field;

  void Create(HWND parent);
  int offset() const { return g.offset; }
  const Area& view() const { return viewR; }
  // The view and the content's height; the bar, S(10) wide, stands at barX (the card's right
  // margin) and is shown only when the content is taller than the view.
  void Frame(const Area& view, int contentH, int barX);
  // Takes each control into the view window (once), which clips it: wholly inside the view it
  // shows as it is, wholly outside nothing. The controls keep their place in the Tab order.
  void Hold(const std::vector<HWND>& ctls);
  void Show(bool show);
  // Each true when the offset changed; the step is then laid out and painted.
  bool Wheel(int delta, int x, int y);
  bool Scroll(HWND from, int code);
  // Brings ctl, one of the card's controls placed at the current offset, wholly into view with
  // its field.
  bool Reveal(HWND ctl);
  // Brings the rectangle r (client coordinates at the current offset) into view.
  bool RevealArea(const Area& r);
  // The page's paint of the card from its own paint: the tips begun and ended around it.
  void Paint(HDC hdc);
  // The paint clipped to the view until the returned DC state is restored (RestoreDC).
  int ClipPaint(HDC hdc) const;

 private:
  bool visibleWanted = false;  // the page is shown
  void syncBar() const;
  // After the offset moved from was: the controls and the picture move together, the page
  // lays out, the uncovered strip is painted.
  void stepFrom(int was);
};

// A held control that got the focus (by Tab or a click), told by its EN_SETFOCUS, CBN_SETFOCUS
// or NM_SETFOCUS, comes into view with its field. The controls tell the window they were made
// in, the page's: its window procedure calls this first.
void revealFocused(UINT msg, WPARAM wp, LPARAM lp);

// Places a control in its page's client coordinates, whether a card's view holds it or not.
void moveControl(HWND hwnd, int x, int y, int w, int h);

// From the page window's WM_PAINT, before it paints: the views over the part to repaint are
// repainted too.
void repaintViews(HWND parent);

}  // namespace kel
