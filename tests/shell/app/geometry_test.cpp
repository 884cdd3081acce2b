/*
 * Tests the pure layout functions behind the main window: start placement and minimum size per
 * screen and dpi, the content area below the bands, key and command decisions, and the tab,
 * segment and header button rectangles with their hit tests. Every function takes the dpi and
 * scales its constant terms. Text is measured at seven pixels per character by width7, so each
 * expected number can be worked by hand. Hit tests are expected to include a rectangle's left and
 * top edges and exclude its right and bottom ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/text.h"
#include "shell/header.h"
#include "shell/mainwin.h"

using namespace kel;

namespace {

// Counts runes rather than bytes, so Cyrillic names measure by letters.
int width7(std::string_view s) { return 7 * static_cast<int>(runeCount(s)); }

TEST(MainWindow, PlacementAndMaximiseRule) {
  struct Case {
    int sw, sh, dpi, x, y, w, h;
    bool max;
  } cases[] = {
      {1366, 768, 96, 43, 25, 1280, 691, true},    // 691 is below 720
      {1920, 1080, 96, 320, 93, 1280, 800, false},
      {1280, 800, 96, 32, 26, 1216, 720, false},   // exactly at the limits
      {1024, 768, 96, 5, 25, 1014, 691, true},     // raised to the minimum width, then centred
      {1920, 1080, 120, 160, 36, 1600, 972, false},
      {1366, 768, 120, 6, 20, 1354, 706, true},    // below S(1200) = 1500; raised to the minimum size
      {2560, 1440, 144, 320, 80, 1920, 1200, false},
  };
  // At 1024x768 the width is raised to the 1014 minimum and centred, (1024 - 1014) / 2 = 5; at
  // 1920x1080 the 1280 width leaves 320 on each side.
  for (const Case& c : cases) {
    WinPlacement p = mainPlacement(c.sw, c.sh, c.dpi);
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + "@" + std::to_string(c.dpi));
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.w, c.w);
    EXPECT_EQ(p.h, c.h);
    EXPECT_EQ(p.maximise, c.max);
  }
}

// Screens where 95 % of the width is below the minimum width: the start rectangle is the size
// the window will really have, and it lies wholly on the screen, centred across.
TEST(MainWindow, StartRectangleFitsSmallScreens) {
  struct Screen {
    int sw, sh, dpi;
  } screens[] = {{1024, 768, 96}, {1280, 800, 120}, {1280, 800, 144}};
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::to_string(s.sw) + "x" + std::to_string(s.sh) + "@" + std::to_string(s.dpi));
    WinPlacement p = mainPlacement(s.sw, s.sh, s.dpi);
    MinSize m = minTrackSize(s.sw, s.sh, s.dpi);
    EXPECT_GE(p.w, m.w);
    EXPECT_GE(p.h, m.h);
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x + p.w, s.sw);
    EXPECT_LE(p.y + p.h, s.sh);
    EXPECT_LE(std::abs((s.sw - p.x - p.w) - p.x), 1);  // as much room left as right
  }
  // the figures of the smallest one
  WinPlacement p = mainPlacement(1280, 800, 144);
  // scaled(10, 144) is 15, so the width is 1265 and x is 7, the odd pixel going to the right side.
  EXPECT_EQ(p.w, 1280 - scaled(10, 144));
  EXPECT_EQ(p.x, scaled(10, 144) / 2);
}

TEST(MainWindow, MinimumTrackingSize) {
  // At 96 dpi the minimum is 1120 by 660 on a large enough screen; on 1024x600 it shrinks to 1014
  // by 550, ten and fifty below the screen, and at 120 dpi 1120 scales to 1400.
  EXPECT_EQ(minTrackSize(1280, 800, 96).w, 1120);
  EXPECT_EQ(minTrackSize(1280, 800, 96).h, 660);
  EXPECT_EQ(minTrackSize(1024, 600, 96).w, 1014);
  EXPECT_EQ(minTrackSize(1024, 600, 96).h, 550);
  EXPECT_EQ(minTrackSize(3000, 2000, 120).w, 1400);
}

TEST(MainWindow, ContentRectBelowTheBands) {
  // Home content starts at 106, below the tab bar; School pages such as teachers start 54 lower at
  // 160, below the segment band.
  EXPECT_EQ(contentRect(1200, 700, pageHome, 96), (Area{0, 106, 1200, 594}));
  EXPECT_EQ(contentRect(1200, 700, pageTeachers, 96), (Area{0, 160, 1200, 540}));
  // At 120 dpi that is S(66)+S(40) = 82+50 = 132, and with S(54) = 67 the School pages start at
  // 199.
  EXPECT_EQ(contentRect(1200, 700, pageLoad, 120).y, 132);
  EXPECT_EQ(contentRect(1200, 700, pageRooms, 120).y, 199);
  // A minimised window: zero width and a negative height.
  EXPECT_EQ(contentRect(0, 0, pageAbout, 96), (Area{0, 106, 0, -106}));
  // Exactly pages 1 to 4 count as School pages.
  for (int p = 0; p < kPageCount; p++) EXPECT_EQ(isSchool(p), p >= 1 && p <= 4);
}

TEST(MainWindow, LoopKeyDecision) {
  // 0x100 is the key-down message; O and S map to Open and Save with the flag set, and S without
  // it passes.
  EXPECT_EQ(loopKey(0x100, 'O', true), LoopKey::Open);
  EXPECT_EQ(loopKey(0x100, 'S', true), LoopKey::Save);
  EXPECT_EQ(loopKey(0x100, 'S', false), LoopKey::Pass);
  EXPECT_EQ(loopKey(0x100, 'A', true), LoopKey::Pass);
  EXPECT_EQ(loopKey(0x101, 'S', true), LoopKey::Pass);  // key up
  EXPECT_EQ(loopKey(0x102, 'S', true), LoopKey::Pass);  // WM_CHAR
}

TEST(MainWindow, CommandRouting) {
  // The argument packs the notification code in the high 16 bits and the control id in the low 16;
  // id 2 is dropped and id 1 is marked focused.
  CommandRoute esc = routeCommand(2);
  EXPECT_TRUE(esc.drop);
  CommandRoute enter = routeCommand(1);
  EXPECT_FALSE(enter.drop);
  EXPECT_TRUE(enter.focused);
  EXPECT_EQ(enter.id, 1);
  EXPECT_EQ(enter.code, 0);
  CommandRoute other = routeCommand((uintptr_t(0x300) << 16) | 1001);  // EN_CHANGE of control 1001
  EXPECT_FALSE(other.drop || other.focused);
  EXPECT_EQ(other.id, 1001);
  EXPECT_EQ(other.code, 0x300);
}

TEST(MainWindow, ProjectArgument) {
  // The .kmr extension matches in any case, even on a Cyrillic path; a bare kmr without a dot is
  // not a project.
  EXPECT_TRUE(isProjectArg("C:\\Школа\\Гимназия.KMR"));
  EXPECT_TRUE(isProjectArg("a.kmr"));
  EXPECT_FALSE(isProjectArg("a.json"));
  EXPECT_FALSE(isProjectArg("kmr"));
  EXPECT_FALSE(isProjectArg(""));
}

TEST(Tabs, EdgesAndHits) {
  std::vector<int> w;
  for (const char* n : tabNames) w.push_back(width7(n));
  // The first tab starts at 8 and each adds its text width plus 46; the bar spans y 66 up to but
  // not including 106.
  std::vector<int> x = calcTabs(w, 96);
  ASSERT_EQ(x.size(), 8u);
  EXPECT_EQ(x[0], 8);
  for (int i = 0; i < kTabCount; i++) EXPECT_EQ(x[i + 1] - x[i], w[i] + 46);
  EXPECT_EQ(tabHit(x, 8, 66, 96), 0);
  // x 7 lies left of the first tab, and x[7] is the right end of the last.
  EXPECT_EQ(tabHit(x, 7, 80, 96), -1);
  EXPECT_EQ(tabHit(x, x[1], 105, 96), 1);
  EXPECT_EQ(tabHit(x, x[1], 106, 96), -1);  // the bar's bottom edge is outside
  EXPECT_EQ(tabHit(x, x[1], 65, 96), -1);
  EXPECT_EQ(tabHit(x, x[7] - 1, 80, 96), 6);
  EXPECT_EQ(tabHit(x, x[7], 80, 96), -1);
  // At 120 DPI every term is scaled on its own: S(8)+S(16)+S(22) = 10+20+27.
  std::vector<int> x120 = calcTabs(w, 120);
  EXPECT_EQ(x120[0], 10);
  EXPECT_EQ(x120[1] - x120[0], w[0] + 57);
  // At 120 dpi the bar top is S(66) = 82, so y 81 misses.
  EXPECT_EQ(tabHit(x120, 20, 82, 120), 0);
  EXPECT_EQ(tabHit(x120, 20, 81, 120), -1);
}

TEST(Tabs, TargetsAndActiveMarks) {
  // The second argument is the School sub-page last shown; tab 1 returns it, while the other tabs
  // here ignore it.
  EXPECT_EQ(tabTarget(0, 1), pageHome);
  EXPECT_EQ(tabTarget(1, pageTeachers), pageTeachers);  // the last School sub-page
  EXPECT_EQ(tabTarget(3, 1), pageSchedule);
  EXPECT_EQ(tabTarget(6, 1), pageAbout);
  // Tab 1 is active on School pages such as rooms, tab 2 on the load page.
  EXPECT_TRUE(tabActive(1, pageRooms));
  EXPECT_FALSE(tabActive(1, pageLoad));
  EXPECT_TRUE(tabActive(2, pageLoad));
  EXPECT_FALSE(tabActive(0, pageClasses));
  std::vector<int> x = calcTabs(std::vector<int>(7, 50), 96);
  // Each tab is 50+46 = 96 wide; the caption starts 39 in, the underline is inset 6 on each side
  // at y 103, and the hover box is the full tab from 66, 39 high.
  TabParts t = tabParts(x, 1, 96);
  EXPECT_EQ(t.iconX, x[1] + 15);
  EXPECT_EQ(t.caption, (Area{x[1] + 39, 66, 96 - 39, 40}));
  EXPECT_EQ(t.underline, (Area{x[1] + 6, 103, 96 - 12, 3}));
  EXPECT_EQ(t.hover, (Area{x[1], 66, 96, 39}));
}

TEST(Segments, SchoolRectsAndHits) {
  std::vector<Area> r = segRects({12, 23, 19, 22}, width7, 96);
  ASSERT_EQ(r.size(), 4u);
  // The widest text is "Предметы  19" (12 characters): 84 + 52.
  for (int j = 0; j < 4; j++) EXPECT_EQ(r[j], (Area{20 + j * 136, 116, 136, 34}));
  // Segments start at x 20 and y 116 and are 34 high, so x 19 and y 150 fall outside.
  EXPECT_EQ(segHit(r, pageClasses, 20, 116, 96), 0);
  EXPECT_EQ(segHit(r, pageClasses, 19, 116, 96), -1);
  EXPECT_EQ(segHit(r, pageRooms, 156, 149, 96), 1);
  EXPECT_EQ(segHit(r, pageRooms, 156, 150, 96), -1);
  EXPECT_EQ(segHit(r, pageHome, 20, 116, 96), -1);  // no segment bar off the School pages
  // An empty project shows "0" four times; the widest is "Предметы  0".
  std::vector<Area> e = segRects({0, 0, 0, 0}, width7, 96);
  EXPECT_EQ(e[0].w, 7 * 11 + 52);
  // 120 DPI: x = S(4)+S(16), y = S(66)+S(40)+(S(54)-S(34))/2, height S(34).
  std::vector<Area> r120 = segRects({12, 23, 19, 22}, width7, 120);
  // S(52) = 65 is added to the 84 text width and S(34) = 42 is the height.
  EXPECT_EQ(r120[0], (Area{25, 144, 84 + 65, 42}));
  EXPECT_EQ(segHit(r120, pageClasses, 25, 144, 120), 0);
}

TEST(Segments, GenericLayoutTrackAndParts) {
  // The first segment starts S(4) past x; both take the widest text, the 11 letters of Тарификация
  // at 77 plus 52, so the second starts at 104+129.
  std::vector<Area> r = segLayout(100, 200, 30, {"План", "Тарификация"}, {"", ""}, width7, 96);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], (Area{104, 200, 77 + 52, 30}));
  EXPECT_EQ(r[1].x, 104 + 129);
  // A badge is measured with its label and two spaces, as in Предметы  19, so А with 7 counts four
  // characters.
  std::vector<Area> b = segLayout(0, 0, 30, {"А", "Б"}, {"7"}, width7, 96);  // a badge at index 0 only
  EXPECT_EQ(b[0].w, 7 * 4 + 52);
  // The track pads the segments by 4 on every side, giving 100, 196, 258+8 wide and 38 high; no
  // segments give an empty Area.
  EXPECT_EQ(segTrack(r, 96), (Area{100, 196, 258 + 8, 38}));
  EXPECT_EQ(segTrack({}, 96), Area{});
  SegParts p = segParts(Area{20, 116, 136, 34}, 42, 14, true, 96);
  // Icon 24, label 42, gap 8 and badge 14 total 64 and are centred in the 136 width; without a
  // badge the badge Area is empty.
  EXPECT_EQ(p.iconX, 20 + (136 - 24 - 64) / 2);
  EXPECT_EQ(p.label, (Area{p.iconX + 24, 116, 44, 34}));
  EXPECT_EQ(p.badge, (Area{p.iconX + 24 + 42 + 8, 116, 40, 34}));
  EXPECT_EQ(segParts(Area{0, 0, 100, 30}, 40, 0, false, 96).badge, Area{});
}

TEST(Segments, HintNeedsRoom) {
  std::vector<Area> r = segRects({1, 2, 3, 4}, width7, 96);
  int end = r[3].x + r[3].w;
  SegHint t = segHint(r, pageTeachers, 1216, 96);
  EXPECT_TRUE(startsWith(t.text, "В карточке учителя — занятость и пожелания"));
  // The hint box starts 22 past the last segment at y 106, is 54 high, and stops 16 short of the
  // client width.
  EXPECT_EQ(t.box, (Area{end + 22, 106, 1216 - 16 - end - 22, 54}));
  EXPECT_EQ(segHint(r, pageClasses, 1216, 96).text, "Щёлкните строку слева — справа откроется карточка для правки");
  // The hint would start within 200 pixels of the right edge: none.
  EXPECT_TRUE(segHint(r, pageTeachers, end + 22 + 200, 96).text.empty());
  EXPECT_FALSE(segHint(r, pageTeachers, end + 22 + 201, 96).text.empty());
}

TEST(HeaderButtons, GeometryAndHits) {
  std::array<Area, 2> b = headBtns(1216, width7, 96);
  // The save-copy button ends 14 from the right edge and is its text width plus 49; the other
  // button, 98 wide, sits 8 to its left, and both span y 17 up to 49.
  EXPECT_EQ(b[1], (Area{1216 - 14 - 154, 17, 154, 32}));  // "Сохранить копию": 15 characters
  EXPECT_EQ(b[0], (Area{1048 - 8 - 98, 17, 98, 32}));
  // The left button runs from 942 to 1040, so 1047 falls between the two buttons.
  EXPECT_EQ(headBtnHit(b, false, 942, 17, 96), 0);
  EXPECT_EQ(headBtnHit(b, false, 1047, 30, 96), -1);  // the gap between them
  EXPECT_EQ(headBtnHit(b, false, 1201, 48, 96), 1);
  EXPECT_EQ(headBtnHit(b, false, 1201, 49, 96), -1);
  EXPECT_EQ(headBtnHit(b, true, 942, 17, 96), -1);  // no reaction while a solve runs
  std::array<Area, 2> b120 = headBtns(1520, width7, 120);
  // At 120 dpi the margins become 17 and 10, the padding 61, the top 21 and the height 40.
  EXPECT_EQ(b120[1], (Area{1520 - 17 - (105 + 61), 21, 105 + 61, 40}));
  EXPECT_EQ(b120[0].x, b120[1].x - 10 - (49 + 61));
}

TEST(Header, TextBoxes) {
  HeaderBoxes h = headerBoxes(25, 14, 20, 16, 942, 96);
  // The school line starts at 250 and stops 16 short of 942, giving width 676, which the status
  // line shares.
  EXPECT_EQ(h.logo, (Area{14, 12, 42, 42}));
  EXPECT_EQ(h.name, (Area{66, 13, 180, 25}));
  EXPECT_EQ(h.sub, (Area{68, 36, 180, 16}));
  EXPECT_EQ(h.school, (Area{250, 14, 942 - 16 - 250, 22}));
  EXPECT_EQ(h.status, (Area{250, 36, 676, 18}));
}

}  // namespace
