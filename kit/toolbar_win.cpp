/*
 * Turns a Button into the widths fitToolbar takes and applies its place and bare look back to it.
 */
#include "kit/toolbar_win.h"

namespace kel {

ToolBtn toolBtn(const Button& b, int gap, int drop, int extra) {
  ToolBtn t;
  t.full = b.Width() + extra;
  // A button without an icon gets bare 0, so it always keeps its text.
  t.bare = b.Icon != 0 ? b.BareWidth() + extra : 0;
  t.gap = gap;
  t.drop = drop;
  return t;
}

void placeTool(Button& b, const ToolPlace& p) {
  b.SetBare(p.bare);
  b.Move(p.box.x, p.box.y, p.box.w, p.box.h);
}

}  // namespace kel
