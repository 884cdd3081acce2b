/*
 * Fits a left and a right group of buttons into width w. It first tries both groups on one row,
 * dropping texts one button at a time in drop order. Failing that, each group gets rows of its
 * own, again dropping texts and then wrapping what still runs over. Item ties each button to its
 * group and index and records whether it is bare. Placing then runs the left part of each row from
 * x and ends the right part at x + w.
 */
#include "kit/toolbar.h"

#include <algorithm>

namespace kel {

namespace {

// b points into the caller's vectors and is valid only during the call; i is the button's index in
// its group, where its place is written.
struct Item {
  const ToolBtn* b;
  bool right;
  size_t i;
  bool bare = false;
  int width() const { return bare ? b->bare : b->full; }
};

// The first item's gap is not counted, since gap is the space after the previous button. Example:
// widths 40 and 30 with gap 4 give 74.
int runWidth(const std::vector<Item*>& run) {
  int w = 0;
  for (size_t k = 0; k < run.size(); k++) w += (k ? run[k]->b->gap : 0) + run[k]->width();
  return w;
}

// Makes buttons of run bare in drop order until fits(run) holds or none is left.
template <class Fits>
bool dropTexts(std::vector<Item*>& run, Fits fits) {
  // Every call starts from all texts shown, so an earlier try leaves nothing behind.
  for (Item* it : run) it->bare = false;
  std::vector<Item*> order;
  // Only a button whose bare width is positive and narrower than its full width can lose its text.
  for (Item* it : run)
    if (it->b->bare > 0 && it->b->bare < it->b->full) order.push_back(it);
  // stable_sort keeps group order among buttons of equal drop rank.
  std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) { return a->b->drop < b->b->drop; });
  if (fits()) return true;
  // Texts drop cumulatively, so the fewest buttons lose theirs before the run fits.
  for (Item* it : order) {
    it->bare = true;
    if (fits()) return true;
  }
  return false;
}

}  // namespace

ToolbarFit fitToolbar(int x, int y, int w, int rowH, int rowGap, int minGap, const std::vector<ToolBtn>& left,
                      const std::vector<ToolBtn>& right) {
  std::vector<Item> items;
  for (size_t i = 0; i < left.size(); i++) items.push_back({&left[i], false, i});
  for (size_t i = 0; i < right.size(); i++) items.push_back({&right[i], true, i});
  std::vector<Item*> L, R, all;
  for (Item& it : items) {
    (it.right ? R : L).push_back(&it);
    all.push_back(&it);
  }
  // minGap applies only when both groups have buttons.
  const int gapBetween = (L.empty() || R.empty()) ? 0 : minGap;

  // rows of items, each row's items in order; right-group rows end at the right edge
  std::vector<std::vector<Item*>> rows;
  // L and R hold pointers to the same Items as all, so the texts dropped on all show in their
  // widths.
  if (dropTexts(all, [&] { return runWidth(L) + gapBetween + runWidth(R) <= w; })) {
    rows = {all};
  } else {
    // When the shared row fails, the right group starts a row of its own. A failed dropTexts
    // leaves every droppable button bare, so wrapping measures bare widths.
    for (std::vector<Item*>* g : {&L, &R}) {
      if (g->empty()) continue;
      if (dropTexts(*g, [&] { return runWidth(*g) <= w; })) {
        rows.push_back(*g);
        continue;
      }
      // still too wide with every text dropped: wrap
      std::vector<Item*> row;
      for (Item* it : *g) {
        row.push_back(it);
        // A row always keeps its first item, even one wider than w. Example: w 100, widths 60, 50,
        // 30, gap 0 give rows 60, then 50 and 30.
        if (row.size() > 1 && runWidth(row) > w) {
          row.pop_back();
          rows.push_back(row);
          row = {it};
        }
      }
      rows.push_back(row);
    }
  }

  ToolbarFit f;
  f.left.resize(left.size());
  f.right.resize(right.size());
  // At least one row even with no buttons, so height is then rowH.
  f.rows = std::max<int>(int(rows.size()), 1);
  f.height = f.rows * rowH + (f.rows - 1) * rowGap;
  for (size_t r = 0; r < rows.size(); r++) {
    const int ry = y + int(r) * (rowH + rowGap);
    std::vector<Item*> lpart, rpart;
    for (Item* it : rows[r]) (it->right ? rpart : lpart).push_back(it);
    int lx = x;
    for (size_t k = 0; k < lpart.size(); k++) {
      if (k) lx += lpart[k]->b->gap;
      f.left[lpart[k]->i] = {{lx, ry, lpart[k]->width(), rowH}, lpart[k]->bare};
      lx += lpart[k]->width();
    }
    // Ends the right part at x + w but never starts it left of x. Example: x 0, w 200, right run
    // 80 gives rx 120.
    int rx = std::max(x, x + w - runWidth(rpart));
    for (size_t k = 0; k < rpart.size(); k++) {
      if (k) rx += rpart[k]->b->gap;
      f.right[rpart[k]->i] = {{rx, ry, rpart[k]->width(), rowH}, rpart[k]->bare};
      rx += rpart[k]->width();
    }
  }
  return f;
}

}  // namespace kel
