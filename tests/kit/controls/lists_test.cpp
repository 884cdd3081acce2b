#include <gtest/gtest.h>

#include "kit/controls.h"
#include "kit/gfx.h"

namespace kel {
namespace {

TEST(NumItems, DecimalLabelsWithTheNumberAsID) {
  ComboItems it = numItems(4, 14, "");
  ASSERT_EQ(it.labels.size(), 11u);
  EXPECT_EQ(it.labels.front(), "4");
  EXPECT_EQ(it.labels.back(), "14");
  EXPECT_EQ(it.ids.front(), 4);
  EXPECT_EQ(it.ids.back(), 14);
  EXPECT_EQ(numItems(1, 2, " ч").labels, (std::vector<std::string>{"1 ч", "2 ч"}));
  EXPECT_TRUE(numItems(3, 2, "").labels.empty());
  EXPECT_TRUE(numItems(3, 2, "").ids.empty());
  // The upper bound of int does not run the loop forever.
  EXPECT_EQ(numItems(2147483646, 2147483647, "").ids.size(), 2u);
}

TEST(IDs, LookupsOutsideTheListGiveTheNoneValue) {
  std::vector<int> ids{7, 3, 7};
  EXPECT_EQ(idAt(ids, 1, -1), 3);
  EXPECT_EQ(idAt(ids, -1, -1), -1);
  EXPECT_EQ(idAt(ids, 3, 0), 0);
  EXPECT_EQ(indexOfID(ids, 7), 0);
  EXPECT_EQ(indexOfID(ids, 9), -1);
}

TEST(CustomDraw, AsksForEveryCellAndColorsItsText) {
  applyTheme(10);
  const uint32_t ink = 0x1F2937;
  int calls = 0;
  CellColor color = [&](int row, int col) -> uint32_t {
    calls++;
    if (row == 1 && col == 2) return 0xDC2626;
    return 0;
  };
  EXPECT_EQ(customDrawAnswer(cdPrepaint, 0, 0, 3, color).result, cdNotifyItems);
  EXPECT_EQ(customDrawAnswer(cdItemPrepaint, 0, 0, 3, color).result, cdNotifyItems);
  EXPECT_FALSE(customDrawAnswer(cdItemPrepaint, 0, 0, 3, color).setText);
  EXPECT_EQ(calls, 0);

  CustomDrawAnswer red = customDrawAnswer(cdSubItemPrepaint, 1, 2, 3, color);
  EXPECT_EQ(red.result, 0);
  EXPECT_TRUE(red.setText);
  EXPECT_EQ(red.color, 0xDC2626u);
  // 0 from the function is the usual ink: black cannot be asked for.
  EXPECT_EQ(customDrawAnswer(cdSubItemPrepaint, 1, 1, 3, color).color, ink);
  EXPECT_EQ(calls, 2);
  // Rows outside the ids are not asked about.
  EXPECT_EQ(customDrawAnswer(cdSubItemPrepaint, 3, 0, 3, color).color, ink);
  EXPECT_EQ(customDrawAnswer(cdSubItemPrepaint, -1, 0, 3, color).color, ink);
  EXPECT_EQ(calls, 2);
  // Without a function every cell is ink.
  EXPECT_EQ(customDrawAnswer(cdSubItemPrepaint, 0, 0, 3, CellColor()).color, ink);
  // Other stages answer 0 and change nothing.
  CustomDrawAnswer post = customDrawAnswer(0x2, 0, 0, 3, color);
  EXPECT_EQ(post.result, 0);
  EXPECT_FALSE(post.setText);
}

// A column's color goes with the column: one put in front of it does not take it over.
TEST(ListColumns, ColorStaysWithItsColumnWhereverItStands) {
  using Cols = std::vector<ListColumn<Teacher>>;
  const ListColumn<Teacher> name{"Ф. И. О.", 6, [](const Project&, const Teacher& t) { return t.Name; }};
  const ListColumn<Teacher> rate{"Ставка", 2, [](const Project&, const Teacher& t) { return itoa(t.Rate); },
                                 [](const Project&, const Teacher& t) -> uint32_t { return t.Rate > 18 ? 0xAA0000 : 0; }};
  const ListColumn<Teacher> note{"Заметка", 3, [](const Project&, const Teacher&) { return std::string("—"); }};
  ProjectP p = NewProject();
  Teacher t;
  t.Name = "Иванова";
  t.Rate = 20;
  struct Case {
    Cols cols;
    std::vector<std::string> heads, texts;
    std::vector<uint32_t> colors;  // one per column, then one past the last
  } cases[] = {
      {{name, rate}, {"Ф. И. О.", "Ставка"}, {"Иванова", "20"}, {0, 0xAA0000, 0}},
      {{note, name, rate}, {"Заметка", "Ф. И. О.", "Ставка"}, {"—", "Иванова", "20"}, {0, 0, 0xAA0000, 0}},
      {{rate, note}, {"Ставка", "Заметка"}, {"20", "—"}, {0xAA0000, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> heads;
    for (const Col& h : columnHeads(c.cols)) heads.push_back(h.Name);
    EXPECT_EQ(heads, c.heads);
    EXPECT_EQ(columnHeads(c.cols).front().W, c.cols.front().weight);
    EXPECT_EQ(rowTexts(c.cols, *p, t), c.texts);
    for (size_t i = 0; i < c.colors.size(); i++) EXPECT_EQ(cellColor(c.cols, *p, t, int(i)), c.colors[i]) << i;
    EXPECT_EQ(cellColor(c.cols, *p, t, -1), 0u);
  }
}

}  // namespace
}  // namespace kel

namespace kel {
namespace {

// The counter as the program starts, before any test has made a control.
const int idAtStart = nextCtrlID;

TEST(ControlIDs, StartAfterThousandAndNeverRepeat) {
  EXPECT_EQ(idAtStart, 1000);
  int before = nextCtrlID;
  EXPECT_EQ(newID(), before + 1);
  EXPECT_EQ(newID(), before + 2);
  EXPECT_EQ(nextCtrlID, before + 2);
}

}  // namespace
}  // namespace kel
