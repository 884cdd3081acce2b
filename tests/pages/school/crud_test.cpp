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

}  // namespace
}  // namespace kel
