// The platform-free layout of a toolbar row: a left group of buttons from the left edge and a
// right group up to the right edge. Where the groups would meet, buttons show only their icons
// (their texts become tooltips), and where that is not enough the right group takes a second
// row; buttons never overlap.
#pragma once
#include <vector>

#include "kit/gfx.h"

namespace kel {

struct ToolBtn {
  int full = 0;  // the width with its text
  int bare = 0;  // the width with its icon alone; 0: it keeps its text
  int gap = 0;   // the space before it, after the previous button of its group (may be < 0)
  int drop = 0;  // lower ranks lose their texts first
};

struct ToolPlace {
  Area box;
  bool bare = false;
};

struct ToolbarFit {
  std::vector<ToolPlace> left, right;
  int rows = 1;
  // The height of the rows with the gaps between them.
  int height = 0;
};

// Lays the groups out in (x, w) from y on rows rowH high and rowGap apart; the groups keep
// minGap between them on a shared row. As placed when both fit, else the fewest buttons lose
// their texts (in drop order), then the right group moves to the next row, then the buttons of
// a row that still runs over wrap onto further rows.
ToolbarFit fitToolbar(int x, int y, int w, int rowH, int rowGap, int minGap, const std::vector<ToolBtn>& left,
                      const std::vector<ToolBtn>& right);

}  // namespace kel
