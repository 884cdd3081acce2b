/*
 * Tests the kit's layout arithmetic, with the global dpi at 96 unless a test changes it.
 * columnWidths splits a list width by weight after a scroll-bar allowance and a per-column
 * minimum. layoutForm stacks labelled fields into whole or half-width rows and returns the y below
 * the last row. editRect and comboRect place controls inside a field's box. Tests that change dpi
 * set it back to 96, because the other tests expect it.
 */
#include <gtest/gtest.h>

#include "kit/controls.h"
#include "kit/gfx.h"

namespace kel {
namespace {

TEST(ColumnWidths, SharesByWeight) {
  // At 96 DPI a 24-pixel scroll-bar allowance comes off first: 524 - 24 = 500, split 1:2:2.
  EXPECT_EQ(columnWidths(524, {1, 2, 2}), (std::vector<int>{100, 200, 200}));
  EXPECT_EQ(columnWidths(524, {0, 0}), (std::vector<int>{36, 36}));
  EXPECT_EQ(columnWidths(524, {1}), (std::vector<int>{500}));
  // 100 - 24 = 76, and 76 / 2 = 38, which is above the 36 minimum.
  EXPECT_EQ(columnWidths(100, {1, 1}), (std::vector<int>{38, 38}));
  EXPECT_EQ(columnWidths(0, {3, 1}), (std::vector<int>{36, 36}));
  EXPECT_TRUE(columnWidths(524, {}).empty());
  // 120 DPI: 45 minimum and 30 for the scroll bar
  dpi = 120;
  EXPECT_EQ(columnWidths(630, {1, 2, 2}), (std::vector<int>{120, 240, 240}));
  EXPECT_EQ(columnWidths(630, {0, 0}), (std::vector<int>{45, 45}));
  dpi = 96;
  // large widths and weights do not overflow
  EXPECT_EQ(columnWidths(2000000000, {1000000, 1000000}), (std::vector<int>{999999988, 999999988}));
}

struct Item {
  const char* name;
  bool half;
};

TEST(FormLayout, WholeAndHalfRows) {
  // A (whole), B, C (half, side by side), D (half, alone on the left), E (whole, below D)
  Item rows[] = {{"A", false}, {"B", true}, {"C", true}, {"D", true}, {"E", false}};
  std::vector<FItemGeom> items;
  for (const Item& s : rows) {
    FItemGeom it;
    it.Label = s.name;
    it.Half = s.half;
    items.push_back(it);
  }
  std::vector<FItemGeom*> ptrs;
  for (FItemGeom& it : items) ptrs.push_back(&it);
  int end = layoutForm(ptrs, 20, 100, 310);
  // The 18-pixel label, a 3-pixel gap, the 30-pixel field and 10 pixels of row spacing.
  const int row = 18 + 3 + 30 + 10;  // 61
  struct Want {
    int lx, ly, fx, fy, fw;
  } want[] = {
      {20, 100, 20, 121, 310},
      {20, 100 + row, 20, 121 + row, 150},
      {180, 100 + row, 180, 121 + row, 150},
      {20, 100 + 2 * row, 20, 121 + 2 * row, 150},
      {20, 100 + 3 * row, 20, 121 + 3 * row, 310},
  };
  for (size_t i = 0; i < items.size(); i++) {
    SCOPED_TRACE(items[i].Label);
    EXPECT_EQ(items[i].lx, want[i].lx);
    EXPECT_EQ(items[i].ly, want[i].ly);
    EXPECT_EQ(items[i].fx, want[i].fx);
    EXPECT_EQ(items[i].fy, want[i].fy);
    EXPECT_EQ(items[i].fw, want[i].fw);
    EXPECT_EQ(items[i].fh, 30);
  }
  EXPECT_EQ(end, 100 + 4 * row);
  EXPECT_EQ(layoutForm({}, 20, 100, 310), 100);
}

TEST(FormLayout, ControlsInTheirBoxes) {
  FItemGeom it;
  std::vector<FItemGeom*> one{&it};
  layoutForm(one, 10, 0, 200);
  // The edit is inset 8 pixels on each side (10 + 8, 200 - 16), is the text height plus 2, and is
  // centred vertically in the 30-pixel field.
  Area e = editRect(it, 15);
  EXPECT_EQ(e.x, 18);
  EXPECT_EQ(e.w, 184);
  EXPECT_EQ(e.h, 17);
  EXPECT_EQ(e.y, 21 + (30 - 17) / 2);
  Area c = comboRect(it);
  EXPECT_EQ(c.x, 10);
  EXPECT_EQ(c.y, 23);
  EXPECT_EQ(c.w, 200);
  // 120 DPI
  dpi = 120;
  // At 120 DPI the label is 22, the gap 3, the field 37 and the spacing 12.
  EXPECT_EQ(layoutForm(one, 10, 0, 200), 22 + 3 + 37 + 12);
  EXPECT_EQ(it.fy, 22 + 3);
  EXPECT_EQ(editRect(it, 15).w, 180);
  EXPECT_EQ(editRect(it, 15).x, 20);
  EXPECT_EQ(editRect(it, 19).y, 25 + (37 - 21) / 2);
  dpi = 96;
  // a box narrower than the padding gives an edit of width 0
  layoutForm(one, 0, 0, 10);
  EXPECT_EQ(editRect(it, 15).w, 0);
}

}  // namespace
}  // namespace kel
