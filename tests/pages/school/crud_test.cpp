// The list-and-form page apart from its windows: names typed in one go, the search filter,
// the new-record caption and the geometry at 96 DPI.
#include <gtest/gtest.h>

#include "pages/common/crud.h"

namespace kel {
namespace {

using Names = std::vector<std::string>;

TEST(SplitNames, SeparatorsAndBlanks) {
  struct Case {
    const char* text;
    bool blanks;
    Names want;
  } cases[] = {
      {"5А, 5Б;6А\n7В", true, {"5А", "5Б", "6А", "7В"}},
      {"5А 5Б\t6А", true, {"5А", "5Б", "6А"}},
      {"Каб. 21, Спортзал большой", false, {"Каб. 21", "Спортзал большой"}},
      {"Каб. 21\r\nКаб. 22\r\n", false, {"Каб. 21", "Каб. 22"}},
      {" , ;\n  ;, ", true, {}},
      {" , ;\n  ;, ", false, {}},
      {"", false, {}},
      {"  Физика  ", false, {"Физика"}},
      {"5А,,5А", true, {"5А", "5А"}},  // repeats stay: the save refuses them
  };
  for (const Case& c : cases) EXPECT_EQ(splitNames(c.text, c.blanks), c.want) << c.text;
}

TEST(Search, KeyAndMatch) {
  EXPECT_EQ(searchKey("  "), "");
  EXPECT_EQ(searchKey("  ИВАНОВ А "), "иванов а");
  Names row{"Иванова Мария Петровна", "20 из 18", "Матем."};
  EXPECT_TRUE(rowMatches(row, searchKey("")));
  EXPECT_TRUE(rowMatches(row, searchKey("   ")));
  EXPECT_TRUE(rowMatches(row, searchKey("иванова")));
  EXPECT_TRUE(rowMatches(row, searchKey("МАТЕМ")));
  // across the boundary of two columns
  EXPECT_TRUE(rowMatches(row, searchKey("петровна 20")));
  EXPECT_FALSE(rowMatches(row, searchKey("физика")));
  EXPECT_TRUE(rowMatches({"10А"}, searchKey("10а")));
}

TEST(NewRecordCaption, FeminineNounsTakeNovaya) {
  EXPECT_EQ(newRecordCaption("класс"), "Новый класс");
  EXPECT_EQ(newRecordCaption("учитель"), "Новый учитель");
  EXPECT_EQ(newRecordCaption("предмет"), "Новый предмет");
  EXPECT_EQ(newRecordCaption("кабинет"), "Новый кабинет");
  EXPECT_EQ(newRecordCaption("группа"), "Новая группа");
}

struct Shape : CrudShape {
  Shape() {
    newW = 120;
    mainW = 110;
    delW = 100;
    fontH = 15;
    summary = hint = grid = true;
    days = 5;
    extraH = 70;
    form = [](int, int y, int) { return y + 200; };
  }
};

TEST(CrudLayout, AllPartsAt96Dpi) {
  ASSERT_EQ(dpi, 96);
  Shape s;
  CrudGeom g;
  g.layout(0, 160, 1200, 600, s);
  EXPECT_EQ((Area{g.fx, g.fy, g.fw, g.fh}), (Area{820, 170, 370, 580}));
  EXPECT_EQ((Area{g.lx, g.ly, g.lw, g.lh}), (Area{10, 170, 800, 580}));
  EXPECT_EQ(g.newBtn, (Area{680, 178, 120, 30}));
  EXPECT_EQ((Area{g.sx, g.sy, g.sw, 30}), (Area{470, 178, 200, 30}));
  EXPECT_EQ(g.searchEdit, (Area{498, 184, 164, 17}));
  EXPECT_EQ(g.list, (Area{18, 216, 784, 500}));
  EXPECT_EQ(g.hintY, 410);
  EXPECT_EQ(g.availY, 448);
  EXPECT_EQ(g.grid, (Area{834, 484, 342, 130}));
  EXPECT_EQ(g.extraY, 624);
  EXPECT_EQ(g.extraBot, 696);
  EXPECT_TRUE(g.extraOK);
  EXPECT_EQ(g.mainBtn, (Area{834, 708, 130, 30}));
  EXPECT_EQ(g.delBtn, (Area{1076, 708, 100, 30}));
}

TEST(CrudLayout, WithoutSummaryHintOrGrid) {
  Shape s;
  s.summary = s.hint = s.grid = false;
  CrudGeom g;
  g.layout(0, 160, 1200, 600, s);
  EXPECT_EQ(g.list.h, 526);
  EXPECT_EQ(g.hintY, 410);
  EXPECT_EQ(g.extraY, 414);
  EXPECT_EQ(g.grid, Area{});
}

TEST(CrudLayout, SearchBoxWidthAndThePanelThatNoLongerFits) {
  Shape s;
  CrudGeom g;
  // a narrow list card: the search box keeps its least width
  g.layout(0, 0, 700, 600, s);
  EXPECT_EQ(g.sw, 100);
  // the panel needs three pixels more than there are
  s.extraH = 73;
  g.layout(0, 160, 1200, 600, s);
  EXPECT_EQ(g.extraBot - g.extraY, 72);
  EXPECT_FALSE(g.extraOK);
  // the grid's height follows the days, never more than six
  EXPECT_EQ(CrudGeom::gridHeight(6), 2 + 18 + 132);
  EXPECT_EQ(CrudGeom::gridHeight(9), CrudGeom::gridHeight(6));
}

TEST(CrudLayout, AScrollingFormCardThatFitsIsLaidOutAsBefore) {
  Shape s;
  CrudGeom plain, scrolling;
  plain.layout(0, 160, 1200, 600, s);
  s.scroll = true;
  s.offset = 50;
  scrolling.layout(0, 160, 1200, 600, s);
  EXPECT_EQ(scrolling.offset, 0);
  EXPECT_EQ(scrolling.content, scrolling.body.h);
  EXPECT_EQ(scrolling.body, (Area{820, 210, 370, 490}));
  EXPECT_EQ(scrolling.grid, plain.grid);
  EXPECT_EQ(scrolling.extraY, plain.extraY);
  EXPECT_EQ(scrolling.extraBot, plain.extraBot);
  EXPECT_TRUE(scrolling.extraOK);
  EXPECT_EQ(scrolling.mainBtn, plain.mainBtn);
  // a grid caption of three lines puts the grid lower, all of its caption above it
  s.captionH = 51;
  s.offset = 0;
  scrolling.layout(0, 160, 1200, 600, s);
  EXPECT_EQ(scrolling.availH, 51);
  EXPECT_EQ(scrolling.grid.y, plain.grid.y + 51 - 34);
  EXPECT_EQ(scrolling.extraY, plain.extraY + 51 - 34);
}

// The hint's box is as tall as its wrapped lines: a hint of three lines puts the grid lower,
// no line of the hint under it.
TEST(CrudLayout, AHintOfThreeLinesGetsItsHeight) {
  Shape s;
  s.scroll = true;
  CrudGeom two, three;
  two.layout(0, 160, 1200, 600, s);
  EXPECT_EQ(two.hintH, 34);
  s.hintH = 3 * 15;
  three.layout(0, 160, 1200, 600, s);
  EXPECT_EQ(three.hintY, two.hintY);
  EXPECT_EQ(three.hintH, 45);
  EXPECT_EQ(three.availY, three.hintY + 45 + 4);
  EXPECT_EQ(three.grid.y, two.grid.y + 45 - 34);
  s.hint = false;
  CrudGeom none;
  none.layout(0, 160, 1200, 600, s);
  EXPECT_EQ(none.hintH, 0);
}

TEST(CrudLayout, AShortFormCardScrollsItsFieldsGridAndPanelUnderFixedButtons) {
  Shape s;
  s.scroll = true;
  int fieldsTop = 0;
  s.form = [&](int, int y, int) {
    fieldsTop = y;
    return y + 200;
  };
  struct Case {
    int offset, want;
  } cases[] = {{0, 0}, {100, 100}, {1000, 218}, {-40, 0}};
  for (const Case& c : cases) {
    s.offset = c.offset;
    CrudGeom g;
    g.layout(0, 160, 1200, 380, s);
    // the body: under the title, over the buttons; the content: fields, hint, grid, panel
    EXPECT_EQ(g.body, (Area{820, 210, 370, 270}));
    EXPECT_EQ(g.content, 4 + 200 + 34 + 36 + 130 + 10 + 70 + 4);
    EXPECT_EQ(g.offset, c.want) << c.offset;
    EXPECT_EQ(fieldsTop, 214 - c.want);
    EXPECT_EQ(g.grid.y, 214 + 200 + 34 + 36 - c.want);
    EXPECT_EQ(g.extraBot - g.extraY, 70);
    EXPECT_TRUE(g.extraOK);
    EXPECT_EQ(g.mainBtn, (Area{834, 488, 130, 30}));
  }
  // a panel one pixel short of room scrolls the card by a pixel instead of leaving it out
  s.form = [](int, int y, int) { return y + 200; };
  s.extraH = 73;
  s.offset = 9;
  CrudGeom g;
  g.layout(0, 160, 1200, 600, s);
  EXPECT_EQ(g.content - g.body.h, 1);
  EXPECT_EQ(g.offset, 1);
  EXPECT_TRUE(g.extraOK);
}

}  // namespace
}  // namespace kel
