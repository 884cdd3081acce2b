#include "kit/toolbar.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

bool overlap(const Area& a, const Area& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Left: a build button that keeps its text longest, two more; right: two export buttons.
const std::vector<ToolBtn> kLeft = {{200, 44, 0, 9}, {110, 44, 8, 5}, {100, 44, 8, 4}};
const std::vector<ToolBtn> kRight = {{80, 44, 0, 1}, {160, 44, 8, 0}};
// 426 + 8 + 248
constexpr int kNatural = 682;

std::vector<bool> bareOf(const ToolbarFit& f) {
  std::vector<bool> out;
  for (const auto* g : {&f.left, &f.right})
    for (const ToolPlace& p : *g) out.push_back(p.bare);
  return out;
}

TEST(Toolbar, KeepsTheNaturalPlacesWhileTheGroupsDoNotMeet) {
  for (int w : {kNatural, kNatural + 300}) {
    ToolbarFit f = fitToolbar(20, 10, w, 30, 8, 8, kLeft, kRight);
    EXPECT_EQ(f.rows, 1);
    EXPECT_EQ(f.height, 30);
    EXPECT_EQ(f.left[0].box, (Area{20, 10, 200, 30}));
    EXPECT_EQ(f.left[1].box, (Area{228, 10, 110, 30}));
    EXPECT_EQ(f.left[2].box, (Area{346, 10, 100, 30}));
    EXPECT_EQ(f.right[1].box, (Area{20 + w - 160, 10, 160, 30}));
    EXPECT_EQ(f.right[0].box, (Area{20 + w - 160 - 8 - 80, 10, 80, 30}));
    EXPECT_EQ(bareOf(f), std::vector<bool>(5, false));
  }
}

TEST(Toolbar, DropsTheFewestTextsInTheirOrderThenTakesASecondRow) {
  struct Case {
    int w;
    int rows;
    std::vector<bool> bare;  // left 0..2, right 0..1
  };
  const bool t = true, o = false;
  const Case cases[] = {
      // the lowest rank goes first, then the next: 682 → 566 → 530 → 474 → 408 → 252
      {kNatural - 1, 1, {o, o, o, o, t}}, {566, 1, {o, o, o, o, t}}, {565, 1, {o, o, o, t, t}},
      {530, 1, {o, o, o, t, t}},          {529, 1, {o, o, t, t, t}}, {473, 1, {o, t, t, t, t}},
      {408, 1, {o, t, t, t, t}},          {407, 1, {t, t, t, t, t}}, {252, 1, {t, t, t, t, t}},
      // one row no longer holds both groups: each its own row, with as many texts as fit
      {251, 2, {t, t, t, o, o}},          {248, 2, {t, t, t, o, o}}, {247, 2, {t, t, t, o, t}},
      {148, 2, {t, t, t, o, t}},
      // a group that does not fit its row even bare wraps
      {147, 3, {t, t, t, o, t}},
  };
  for (const Case& c : cases) {
    ToolbarFit f = fitToolbar(0, 0, c.w, 30, 8, 8, kLeft, kRight);
    EXPECT_EQ(f.rows, c.rows) << c.w;
    EXPECT_EQ(bareOf(f), c.bare) << c.w;
    EXPECT_EQ(f.height, c.rows * 30 + (c.rows - 1) * 8) << c.w;
    if (c.rows == 2) {
      // the right group ends at the right edge of the second row
      EXPECT_EQ(f.right[1].box.y, 38) << c.w;
      EXPECT_EQ(f.right[1].box.x + f.right[1].box.w, c.w) << c.w;
    }
  }
}

TEST(Toolbar, ButtonsNeverOverlapAndStayInsideAtAnyWidth) {
  std::vector<ToolBtn> left = kLeft;
  left.push_back({90, 44, 24, 3});  // toggles: the second starts a pixel inside the first
  left.push_back({90, 44, -1, 2});
  left.push_back({0, 0, 8, 0});      // one that has no icon keeps its text
  left.back().full = 70;
  for (int w = 60; w <= 1100; w += 7) {
    ToolbarFit f = fitToolbar(5, 3, w, 30, 8, 8, left, kRight);
    std::vector<Area> boxes;
    for (const auto* g : {&f.left, &f.right})
      for (const ToolPlace& p : *g) boxes.push_back(p.box);
    for (size_t i = 0; i < boxes.size(); i++) {
      EXPECT_GE(boxes[i].x, 5) << w;
      EXPECT_LE(boxes[i].x + boxes[i].w, 5 + std::max(w, 200)) << w;  // 200: the widest button
      EXPECT_LT(boxes[i].y, 3 + f.height) << w;
      for (size_t j = i + 1; j < boxes.size(); j++) {
        // the toggles' shared pixel is the one overlap the row asks for
        bool toggles = i == 3 && j == 4 && boxes[i].y == boxes[j].y;
        if (!toggles) {
          EXPECT_FALSE(overlap(boxes[i], boxes[j])) << w << " " << i << " " << j;
        }
      }
    }
    EXPECT_FALSE(f.left[5].bare);
  }
}

}  // namespace
}  // namespace kel
