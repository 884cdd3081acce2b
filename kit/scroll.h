// A card whose content may be taller than the card: the part shown (the view), the content's
// height and how far it is scrolled.
#pragma once

namespace kel {

struct ScrollGeom {
  int view = 0;     // the height shown
  int content = 0;  // the content's whole height
  int offset = 0;   // how far the content is scrolled up, 0 … range()

  bool scrolls() const { return content > view; }
  int range() const { return content > view ? content - view : 0; }
  int clamp(int off) const;
  // New heights; the offset stays where it was as far as the new range allows.
  void resize(int viewH, int contentH);
  // True when the offset changed.
  bool scrollTo(int off);
  bool scrollBy(int d) { return scrollTo(offset + d); }
  // The offset that shows the content's rows top … top + h, moving as little as it can; a
  // piece taller than the view shows from its top.
  int reveal(int top, int h) const;
  // The distance a wheel turn of delta (120 a notch, positive up) scrolls, line pixels a line.
  static int wheelDistance(int delta, int line);
};

}  // namespace kel
