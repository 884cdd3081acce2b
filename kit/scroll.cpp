/*
 * Keeps the offset within 0..range(): resize and scrollTo both pass it through clamp.
 */
#include "kit/scroll.h"

#include <algorithm>
#include <cstdint>

namespace kel {

int ScrollGeom::clamp(int off) const { return std::clamp(off, 0, range()); }

void ScrollGeom::resize(int viewH, int contentH) {
  view = std::max(viewH, 0);
  content = std::max(contentH, 0);
  offset = clamp(offset);
}

bool ScrollGeom::scrollTo(int off) {
  int o = clamp(off);
  if (o == offset) return false;
  offset = o;
  return true;
}

int ScrollGeom::reveal(int top, int h) const {
  // 64-bit, so top + h cannot overflow. With view 100, offset 0, top 150 and h 30, the result is
  // clamp(80).
  int64_t bottom = int64_t(top) + std::max(h, 0);
  if (top < offset || h >= view) return clamp(top);
  if (bottom > int64_t(offset) + view) return clamp(int(bottom - view));
  return offset;
}

int ScrollGeom::wheelDistance(int delta, int line) {
  // three lines a notch, up the content moves down
  return static_cast<int>(-int64_t(delta) * 3 * line / 120);
}

}  // namespace kel
