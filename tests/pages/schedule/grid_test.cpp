// The timetable grid without its window: metrics, scrolling, the hit test, texts, the click
// decisions, the menus, and the editing as mouse and keys drive it through a recording host.
#include <gtest/gtest.h>

#include <functional>

#include "pages/schedule/grid.h"
#include "support/builder.h"
#include "support/dpi_scope.h"

namespace kel {
namespace {

// Stands in for the window. Each callback GridCore makes is counted or stored so a test can check
// it, while solving() and current() answer from fields a test sets. commitSolver needs both cur
// and proj, and capture(false) needs grid to report a lost capture; the fixture sets all three in
// SetUp.
struct FakeHost : GridHost {
  bool isSolving = false;
  SolverP cur;
  ProjectP proj;
  int commits = 0, selChanges = 0, sides = 0, reloads = 0, stales = 0, repaints = 0;
  std::string hint = "-";
  std::vector<std::pair<std::string, bool>> statuses;
  ScrollBar h, v;
  bool captured = false;
  std::vector<Menu> menus;
  // Returns a menu item id, not a position, and showMenu passes it through menuChoice; tests
  // replace it to pick the item they need.
  std::function<int(const Menu&)> choose = [](const Menu&) { return 0; };
  GridCore* grid = nullptr;

  bool solving() override { return isSolving; }
  SolverP current() override { return cur; }
  void stale() override { stales++; }
  // Copies the solver's lessons into the project, so a test can find a dropped lesson among the
  // project's Lessons afterwards.
  void commitSolver() override {
    commits++;
    proj->Lessons = cur->Lessons();
  }
  void setStatus(const std::string& t, bool e) override { statuses.push_back({t, e}); }
  std::string bell(int p) override { return proj->bell(p); }
  void selChanged() override { selChanges++; }
  void invalidateSide() override { sides++; }
  void reloadUnplaced() override { reloads++; }
  void setHint(const std::string& t) override { hint = t; }
  void repaint() override { repaints++; }
  void repaintMain() override {}
  void setScrollBars(const ScrollBar& a, const ScrollBar& b) override {
    h = a;
    v = b;
  }
  // The position is ignored, and the menu is stored before choose runs, so menus holds it even
  // when the choice edits nothing.
  int showMenu(const Menu& m, int, int) override {
    menus.push_back(m);
    int id = choose(m);
    return menuChoice(m, id);
  }
  void capture(bool on) override {
    // Releasing a held capture calls captureLost back, as the window message does. It fires only
    // while captured is set, so a test that clears captured and then calls captureLost itself gets
    // no second call.
    if (!on && captured && grid) {
      captured = false;
      grid->captureLost();  // what WM_CAPTURECHANGED does
    }
    captured = on;
  }
  void focus() override {}
};

// Two classes, two teachers, a room; 5 days of 6 periods; 5А has a split lesson in groups.
struct School {
  ProjectP p = NewProject();
  ClassP a, b;
  TeacherP ivanova, petrov;
  SubjectP math, eng, hist;
  RoomP room;
  LoadP aMath, aEng1, aEng2, bMath, bHist;

  School() {
    p->Periods = 6;
    a = test::addRecord(*p, p->Classes);
    a->Name = "5А";
    b = test::addRecord(*p, p->Classes);
    b->Name = "5Б";
    ivanova = test::addRecord(*p, p->Teachers);
    ivanova->Name = "Иванова Анна";
    ivanova->Short = "Иванова А.";
    petrov = test::addRecord(*p, p->Teachers);
    petrov->Name = "Петров Борис";
    petrov->Short = "Петров Б.";
    math = test::addRecord(*p, p->Subjects);
    math->Name = "Математика";
    math->Short = "Мат";
    eng = test::addRecord(*p, p->Subjects);
    eng->Name = "Английский";
    eng->Short = "Англ";
    hist = test::addRecord(*p, p->Subjects);
    hist->Name = "История";
    hist->Short = "Ист";
    room = test::addRecord(*p, p->Rooms);
    room->Name = "101";
    aMath = test::addLoad(*p, a->ID, math->ID, ivanova->ID, 3);
    aMath->Room = room->ID;
    // 5А's two English loads each take one group of two, Петров the first and Иванова the second.
    // The lessons below put both on Monday's second period, which gives the split cell that the
    // hit and chip tests use.
    aEng1 = test::addLoad(*p, a->ID, eng->ID, petrov->ID, 1, 0, 1, 2);
    aEng2 = test::addLoad(*p, a->ID, eng->ID, ivanova->ID, 1, 0, 2, 2);
    // 5Б's maths has two hours with one placed and its history one hour with none, so 5Б has
    // unplaced lessons for the place menu. 5А's maths likewise keeps one of its three hours
    // unplaced.
    bMath = test::addLoad(*p, b->ID, math->ID, petrov->ID, 2);
    bHist = test::addLoad(*p, b->ID, hist->ID, 0, 1);
    // Lessons are given as load, day and period, all zero-based: 5А maths on Monday and Tuesday
    // first period, both English groups on Monday second, and 5Б maths on Monday first.
    test::addLesson(*p, aMath->ID, 0, 0);
    test::addLesson(*p, aMath->ID, 1, 0);
    test::addLesson(*p, aEng1->ID, 0, 1);
    test::addLesson(*p, aEng2->ID, 0, 1);
    test::addLesson(*p, bMath->ID, 0, 0);
    p->Normalize();
    p->SyncLessons();
  }
};

// Members are built in declaration order. The DPI scope comes first, so every metric is taken at
// 96 dpi, and the grid is built on the host it reports to.
struct GridFixture : testing::Test {
  DpiScope scope{96};
  School s;
  FakeHost host;
  GridCore g{host};
  SolverP sv;

  // The theme is applied because cell colours are compared with theme colours. The columns are
  // filled before setClient, so the 800×600 client is divided between 5А and 5Б.
  void SetUp() override {
    applyTheme(themeDefault);
    sv = NewSolver(s.p);
    host.cur = sv;
    host.proj = s.p;
    host.grid = &g;
    g.setSolver(sv);
    g.fillCols();
    g.setClient(800, 600);
  }
  // The block of a load (the n-th of its blocks), or -1.
  int block(const LoadP& l, int n = 0) const {
    // n counts down only on matching units, so n = 1 skips the load's first block and returns its
    // second.
    for (int i = 0; i < int(sv->U.size()); i++)
      if (sv->U[size_t(i)].loadID == l->ID && n-- == 0) return i;
    return -1;
  }
  // The client point in the middle of cell (k, d, p).
  std::pair<int, int> cell(int k, int d, int p, int part = 1, int parts = 2) const {
    GridDims dm = g.dims();
    // The x offset is cw × (part − ½) / parts, the middle of the part-th slice; with two parts the
    // subtraction is dropped and part 1 gives the column's middle. At cw = 230, part 1 of 4 lands
    // 57 − 28 = 29 px in, inside the left half that a split cell gives group 1. The y value is the
    // middle of the row, and both subtract the scroll offsets.
    return {dm.hc + k * dm.cw - g.sx + dm.cw * part / parts - (parts == 2 ? 0 : dm.cw / (2 * parts)),
            dm.hr + d * dm.dayH(sv->NP) + p * dm.rh + dm.rh / 2 - g.sy};
  }
  void press(std::pair<int, int> a) { g.lButtonDown(a.first, a.second); }
  void move(std::pair<int, int> a) { g.mouseMove(a.first, a.second, true); }
  void release(std::pair<int, int> a) { g.lButtonUp(a.first, a.second); }
};

// Each column gets an equal share of the body (the client less the header column), kept between
// 118 and 230 px at 96 dpi. Three columns get (1000 − 84) / 3 = 305, capped to 230; five get 183;
// eight would get 114, raised to 118; no columns get the minimum. At 120 dpi the bounds scale to
// 147 and 287.
TEST(GridGeometry, ColumnWidthsAtTwoDpis) {
  struct Case {
    int dpi, clientW, n, cw;
  } cases[] = {
      {96, 1000, 0, 118},  {96, 1000, 3, 230},  {96, 1000, 5, 183},  {96, 1000, 8, 118},  {96, 1000, 10, 118},
      {120, 1250, 0, 147}, {120, 1250, 3, 287}, {120, 1250, 5, 229}, {120, 1250, 8, 147}, {120, 1250, 10, 147},
  };
  for (const Case& c : cases) {
    DpiScope d(c.dpi);
    EXPECT_EQ(gridDims(c.n, c.clientW).cw, c.cw) << c.dpi << " dpi, " << c.n << " columns";
  }
  DpiScope d(96);
  EXPECT_EQ(gridDims(3, -1).cw, 118);  // no window yet
  GridDims g = gridDims(3, 1000);
  // The header column, the header row, the row height and the gap after each day, at 96 dpi.
  EXPECT_EQ((std::vector<int>{g.hc, g.hr, g.rh, g.gap}), (std::vector<int>{84, 36, 46, 8}));
}

// Days and periods are zero-based in these texts: period 0 reads as the first lesson, and day 2
// with period 3 reads as Wednesday, 4th lesson. bellShort keeps the start of a bell, the text
// before the dash or the first space. A blocked hint passes its reason through, while the other
// verdicts have fixed texts and ignore the reason.
TEST(GridTexts, PeriodLabelsBellsAndRefusals) {
  EXPECT_EQ(periodLabel(0), "1 урок");
  EXPECT_EQ(bellShort("08:30–09:15"), "08:30");
  EXPECT_EQ(bellShort("8:30"), "8:30");
  EXPECT_EQ(bellShort("утром рано"), "утром");
  EXPECT_EQ(dropRefusal(gridClasses), "Урок можно перенести только в колонке своего класса");
  EXPECT_EQ(dropRefusal(gridTeachers), "Урок можно перенести только в колонке своего учителя");
  EXPECT_EQ(dropRefusal(gridRooms), "Урок можно перенести только в колонке своего кабинета");
  EXPECT_EQ(movedStatus(2, 3), "Урок перенесён: Ср, 4-й урок");
  EXPECT_EQ(moveHint(moveFree, "x"), "Свободно — сюда можно перенести урок");
  EXPECT_EQ(moveHint(moveSwap, "x"), "Уроки поменяются местами");
  EXPECT_EQ(moveHint(moveDisplace, "x"), "Мешающий урок уйдёт в «Не расставлены»");
  EXPECT_EQ(moveHint(moveBlocked, "Время закрыто"), "Время закрыто");
}

// A hit holds column, day, period and block: -1 marks an empty cell, and the default hit a point
// outside the cells. Each case gives the selected block, whether the hit column is the
// selection's, the verdict and the expected action. An empty cell moves the selection only in its
// own column with a free verdict; otherwise it opens the place menu. An occupied cell moves on a
// swap and selects its lesson when blocked, while outside or on the selection itself deselects.
TEST(GridClicks, TheDecisionTable) {
  GridHit out;
  GridHit empty{0, 1, 2, -1};
  GridHit on5{0, 1, 2, 5};
  GridHit on7{0, 1, 2, 7};
  struct Case {
    GridHit h;
    int sel;
    bool inSel;
    int verdict;
    ClickAct act;
  } cases[] = {
      {out, 5, true, moveFree, ClickAct::Deselect},
      {empty, 5, true, moveFree, ClickAct::Move},
      {on7, 5, true, moveSwap, ClickAct::Move},
      {on7, 5, true, moveBlocked, ClickAct::Select},
      {empty, 5, true, moveBlocked, ClickAct::PlaceMenu},
      {empty, 5, false, moveFree, ClickAct::PlaceMenu},
      {empty, -1, false, moveBlocked, ClickAct::PlaceMenu},
      {on7, -1, false, moveBlocked, ClickAct::Select},
      {on5, 5, true, moveBlocked, ClickAct::Deselect},
  };
  for (const Case& c : cases) EXPECT_EQ(int(clickAct(c.h, c.sel, c.inSel, c.verdict)), int(c.act));
}

// The content is two 230 px columns, 460 wide, and five days of six 46 px rows plus a gap, 1420
// tall. Each scroll bar holds the content size less one, the page (the body beside or under the
// headers: 716 and 564) and the position.
TEST_F(GridFixture, ContentSizeScrollRangesAndWheel) {
  GridDims d = g.dims();
  ASSERT_EQ(d.cw, 230);  // (800 - 84) / 2 = 358, capped
  GridCore::Size c = g.contentSize();
  EXPECT_EQ(c.w, 460);
  EXPECT_EQ(c.h, (8 + 46 * 6) * 5);
  EXPECT_EQ(host.h, (ScrollBar{459, 716, 0}));
  EXPECT_EQ(host.v, (ScrollBar{1419, 564, 0}));

  g.wheel(-120, false);  // down one notch: two rows
  EXPECT_EQ(g.sy, 92);
  g.wheel(1, false);  // 1 × 92 / 120 truncates to 0
  EXPECT_EQ(g.sy, 92);
  g.wheel(-61, false);  // 61 × 92 / 120 = 46.7 -> 46
  EXPECT_EQ(g.sy, 138);
  // Scrolling stops where the last page fills the body, 1420 − 564 = 856, and the vertical bar's
  // position follows sy.
  g.wheel(-120000, false);
  EXPECT_EQ(g.sy, 1420 - 564);  // clamped to the last page
  EXPECT_EQ(host.v.pos, g.sy);
  g.wheel(120000, false);
  EXPECT_EQ(g.sy, 0);

  // columns narrower than the body never scroll sideways; wider ones do
  g.wheel(-120, true);
  EXPECT_EQ(g.sx, 0);
  // At 300 px wide the body is 216 px, so two 118 px columns make 236 and can scroll 20 px. A
  // negative wheel delta with the horizontal flag scrolls right, while a negative hwheel delta
  // scrolls back left.
  g.setClient(300, 600);
  ASSERT_EQ(g.dims().cw, 118);
  g.wheel(-120, true);
  EXPECT_EQ(g.sx, 236 - 216);
  g.hwheel(-120);
  EXPECT_EQ(g.sx, 0);
  // The arguments are the request, the current position, the thumb position, the page, the maximum
  // and the row step. Starting from 10, request 1 adds a row (56), 3 adds a page (60), 5 takes the
  // thumb (77) and 7 goes to the maximum (500).
  EXPECT_EQ(scrollTarget(1, 10, 0, 50, 500, 46), 56);
  EXPECT_EQ(scrollTarget(3, 10, 0, 50, 500, 46), 60);
  EXPECT_EQ(scrollTarget(5, 10, 77, 50, 500, 46), 77);
  EXPECT_EQ(scrollTarget(7, 10, 0, 50, 500, 46), 500);
}

TEST_F(GridFixture, EnsureColVisibleScrollsEitherWay) {
  // The body is 150 px and the columns stay at the 118 px minimum, so column 1 spans 118–236.
  g.setClient(84 + 150, 600);  // one column of 118 and a bit
  // Scrolling right stops when the column's right edge meets the body's, at 236 − 150 = 86. A
  // column left of the view scrolls until its left edge meets the body's.
  g.ensureColVisible(1);
  EXPECT_EQ(g.sx, 236 - 150);
  g.ensureColVisible(0);
  EXPECT_EQ(g.sx, 0);
}

// A day is six 46 px rows followed by an 8 px gap, 284 px in all. Points in the gap, in the
// headers or past the last column hit nothing.
TEST_F(GridFixture, HitsCellsSplitHalvesAndNothingInTheGaps) {
  GridDims d = g.dims();
  int mathA = block(s.aMath), eng1 = block(s.aEng1), eng2 = block(s.aEng2);
  EXPECT_EQ(g.hit(d.hc + 10, d.hr + 10), (GridHit{0, 0, 0, mathA}));
  EXPECT_EQ(g.hit(d.hc - 1, d.hr + 10), GridHit{});  // the header column
  EXPECT_EQ(g.hit(d.hc + 10, d.hr - 1), GridHit{});  // the header row
  int gapY = d.hr + 46 * 6 + 3;
  EXPECT_EQ(g.hit(d.hc + 10, gapY), GridHit{});
  EXPECT_EQ(g.hit(d.hc + 10, d.hr + 46 * 6 + 8).day, 1);  // the first pixel of Tuesday
  EXPECT_EQ(g.hit(d.hc + 2 * d.cw, d.hr + 10), GridHit{});  // right of the last column
  // period 2 of Monday holds both groups: left half group 1, right half group 2
  EXPECT_EQ(g.hit(d.hc + d.cw / 2 - 1, d.hr + 46 + 10).block, eng1);
  EXPECT_EQ(g.hit(d.hc + d.cw / 2 + 1, d.hr + 46 + 10).block, eng2);
  EXPECT_EQ(g.hit(d.hc + 10, d.hr + 46 * 2 + 10), (GridHit{0, 0, 2, -1}));
  // This is the last pixel of the gap after Friday, 5 × 284 − 1 below the header row.
  EXPECT_EQ(g.hit(d.hc + 10, d.hr + 5 * (46 * 6 + 8) - 1), GridHit{});  // below the last day
}

// In the classes view a chip shows the subject's short name, then the teacher and room joined by "
// · ". A group lesson adds its group number, and a lesson with neither teacher nor room has an
// empty second line. The teachers view leads with the class and shows the room, and the rooms view
// shows the teacher. Switching the mode rebuilds the columns: one per teacher, or the single room.
TEST_F(GridFixture, ChipTextsByMode) {
  int mathA = block(s.aMath), eng2 = block(s.aEng2), hist = block(s.bHist);
  ChipText t = chipText(*sv, gridClasses, mathA);
  EXPECT_EQ(t.line1, "Мат");
  EXPECT_EQ(t.line2, "Иванова А. · 101");
  EXPECT_EQ(chipText(*sv, gridClasses, eng2).line1, "Англ ·2");
  EXPECT_EQ(chipText(*sv, gridClasses, hist).line2, "");
  t = chipText(*sv, gridTeachers, mathA);
  EXPECT_EQ(t.line1, "5А Мат");
  EXPECT_EQ(t.line2, "101");
  t = chipText(*sv, gridRooms, mathA);
  EXPECT_EQ(t.line2, "Иванова А.");
  g.setMode(gridTeachers);
  EXPECT_EQ(g.colName(1), "Петров Б.");
  g.setMode(gridRooms);
  EXPECT_EQ(g.cols.size(), 1u);
  EXPECT_EQ(g.colName(0), "101");
}

TEST_F(GridFixture, SelectionColorsItsColumnAndClosedSlotsStayGrey) {
  // Closes Wednesday's first period for 5А. The grid then works on a fresh solver and fresh
  // columns built from the changed project.
  s.a->Busy = normBusy({});
  s.a->Busy.vecMut()[size_t(BusyIdx(2, 0))] = true;
  sv = NewSolver(s.p);
  host.cur = sv;
  g.setSolver(sv);
  g.fillCols();
  int mathA = block(s.aMath);
  // Selecting fills one verdict per slot. The lesson's own cell reads as blocked, free slots take
  // the free colour, the closed slot stays grey, and other columns get a paled page background.
  // Clearing the selection empties the verdicts.
  g.setSel(mathA);
  ASSERT_EQ(int(g.status.size()), sv->SL);
  EXPECT_EQ(g.cellColor(0, 0, 0), verdictColor(moveBlocked));  // its own cell
  EXPECT_EQ(g.cellColor(0, 0, 5), 0xD9F5E6u);
  EXPECT_EQ(g.cellColor(0, 2, 0), closedColor);
  EXPECT_EQ(g.cellColor(1, 0, 5), mix(colPageBg, 0xFFFFFF, 0.35));  // another column
  g.setSel(-1);
  EXPECT_TRUE(g.status.empty());
}

// The press lands in the cell's left quarter and takes the capture at once. The move to Thursday's
// fifth period starts a drag that selects the lesson. The drop moves the lesson, commits once,
// reloads the unplaced list and reports the new day and period, and the host's commit puts the
// lesson into the project's lessons.
TEST_F(GridFixture, DragToAFreeCellMovesAndCommits) {
  int mathA = block(s.aMath);
  press(cell(0, 0, 0, 1, 4));
  EXPECT_TRUE(host.captured);
  move(cell(0, 3, 4, 1, 4));
  EXPECT_TRUE(g.dragging);
  EXPECT_EQ(g.sel, mathA);  // a drag selects what it carries
  EXPECT_EQ(host.hint, "Свободно — сюда можно перенести урок");
  release(cell(0, 3, 4, 1, 4));
  EXPECT_FALSE(g.dragging);
  EXPECT_FALSE(host.captured);
  EXPECT_EQ(sv->U[size_t(mathA)].d, 3);
  EXPECT_EQ(sv->U[size_t(mathA)].p, 4);
  EXPECT_EQ(host.commits, 1);
  EXPECT_EQ(host.reloads, 1);
  ASSERT_FALSE(host.statuses.empty());
  EXPECT_EQ(host.statuses.back(), (std::pair<std::string, bool>{"Урок перенесён: Чт, 5-й урок", false}));
  bool found = false;
  for (const LessonP& l : s.p->Lessons) found = found || (l->Load == s.aMath->ID && l->Day == 3 && l->Per == 4);
  EXPECT_TRUE(found);
}

TEST_F(GridFixture, APressThatMovesLittleIsAClickAndADropElsewhereIsRefused) {
  int mathA = block(s.aMath);
  auto at = cell(0, 0, 0, 1, 4);
  press(at);
  g.mouseMove(at.first + 5, at.second + 5, true);  // within S(5)
  EXPECT_FALSE(g.dragging);
  release(at);
  EXPECT_EQ(g.sel, mathA);
  EXPECT_EQ(host.commits, 0);

  // A drop in 5Б's column is refused with an error status, and the lesson stays where it was.
  press(at);
  move(cell(1, 3, 4, 1, 4));
  release(cell(1, 3, 4, 1, 4));
  EXPECT_EQ(host.statuses.back(), (std::pair<std::string, bool>{dropRefusal(gridClasses), true}));
  EXPECT_EQ(sv->U[size_t(mathA)].d, 0);

  // onto its own cell: nothing at all
  size_t n = host.statuses.size();
  // The drag goes to the cell's third quarter and down into the English row, then drops back on
  // its own cell. Neither a status nor a commit follows, so only the cell of the drop counts.
  press(at);
  move(cell(0, 0, 0, 3, 4));
  g.mouseMove(at.first, at.second + 30, true);
  release(cell(0, 0, 0, 1, 4));
  EXPECT_EQ(host.statuses.size(), n);
  EXPECT_EQ(host.commits, 0);
}

TEST_F(GridFixture, EscMidDragLeavesNothingBehindAndALostCaptureEndsTheDrag) {
  int mathA = block(s.aMath);
  press(cell(0, 0, 0, 1, 4));
  move(cell(0, 3, 4, 1, 4));
  ASSERT_TRUE(g.dragging);
  g.keyEscape();
  EXPECT_FALSE(g.dragging);
  EXPECT_FALSE(host.captured);
  EXPECT_EQ(g.sel, -1);
  // After Esc the button is still down, yet further moves start nothing, and the release neither
  // selects nor opens a menu.
  move(cell(0, 4, 4, 1, 4));  // the button is still down: nothing starts
  EXPECT_FALSE(g.dragging);
  release(cell(0, 4, 4, 1, 4));  // and the release clicks nothing
  EXPECT_EQ(g.sel, -1);
  EXPECT_TRUE(host.menus.empty());
  EXPECT_EQ(sv->U[size_t(mathA)].d, 0);

  press(cell(0, 0, 0, 1, 4));
  move(cell(0, 3, 4, 1, 4));
  ASSERT_TRUE(g.dragging);
  // captured is cleared first, so that if the grid releases the capture, the host does not call
  // captureLost a second time.
  host.captured = false;
  g.captureLost();  // Alt+Tab
  EXPECT_FALSE(g.dragging);
  release(cell(0, 3, 4, 1, 4));
  EXPECT_EQ(sv->U[size_t(mathA)].d, 0);
  EXPECT_EQ(host.commits, 0);
}

TEST_F(GridFixture, ClickToMoveSwapsAndABlockedCellSelectsItsLesson) {
  int mathA = block(s.aMath), eng1 = block(s.aEng1);
  auto a = cell(0, 0, 0, 1, 4);
  press(a);
  release(a);
  ASSERT_EQ(g.sel, mathA);
  // Tuesday 1 holds the other maths lesson of the same load: moving there is a swap or blocked
  int other = block(s.aMath, 1);
  // The verdict for Tuesday's first period, read at index day × NP + period, decides what the
  // click there must do. A blocked cell selects the maths lesson standing there; otherwise the
  // selected lesson moves to Tuesday.
  int v = g.status[size_t(1 * sv->NP + 0)];
  auto t = cell(0, 1, 0, 1, 4);
  press(t);
  release(t);
  if (v == moveBlocked) {
    EXPECT_EQ(g.sel, other);
  } else {
    EXPECT_EQ(sv->U[size_t(mathA)].d, 1);
  }
  // an empty cell in its column with a free verdict moves it there
  g.setSel(eng1);
  ASSERT_EQ(g.status[size_t(4 * sv->NP + 5)], moveFree);
  auto e = cell(0, 4, 5, 1, 4);
  press(e);
  release(e);
  EXPECT_EQ(sv->U[size_t(eng1)].d, 4);
  EXPECT_EQ(sv->U[size_t(eng1)].p, 5);
}

TEST_F(GridFixture, DeleteUnplacesAndSolvingRefusesEveryEdit) {
  int mathA = block(s.aMath);
  g.setSel(mathA);
  // While the host reports solving, Delete, dragging and the right-click menu change nothing and
  // take no capture.
  host.isSolving = true;
  g.keyDelete();
  EXPECT_EQ(sv->U[size_t(mathA)].d, 0);
  press(cell(0, 0, 0, 1, 4));
  move(cell(0, 3, 4, 1, 4));
  EXPECT_FALSE(g.dragging);
  EXPECT_FALSE(host.captured);
  g.rButtonUp(cell(0, 0, 0).first, cell(0, 0, 0).second);
  EXPECT_TRUE(host.menus.empty());
  g.keyEscape();  // Esc still works
  EXPECT_EQ(g.sel, -1);

  // Once solving ends, Delete unplaces the lesson (day -1) and commits. A second Delete on the now
  // unplaced lesson commits nothing.
  host.isSolving = false;
  g.setSel(mathA);
  g.keyDelete();
  EXPECT_EQ(sv->U[size_t(mathA)].d, -1);
  EXPECT_EQ(host.commits, 1);
  g.keyDelete();  // an unplaced lesson: nothing
  EXPECT_EQ(host.commits, 1);
}

TEST_F(GridFixture, AStaleSolverIsHandedBackNotEdited) {
  int mathA = block(s.aMath);
  g.setSel(mathA);
  // The host now returns a different solver from the grid's, so the edit is not made on the old
  // one: the grid calls stale() instead of committing. Taking the new solver clears the selection
  // and its verdicts.
  host.cur = NewSolver(s.p);  // the data changed: the application has another solver
  g.keyDelete();
  EXPECT_EQ(sv->U[size_t(mathA)].d, 0);
  EXPECT_EQ(host.stales, 1);
  EXPECT_EQ(host.commits, 0);
  g.setSolver(host.cur);
  EXPECT_EQ(g.sel, -1);
  EXPECT_TRUE(g.status.empty());
}

TEST_F(GridFixture, HoverHintsFollowTheSelectedColumnAndEmptyOnLeave) {
  g.setSel(block(s.aMath));
  auto e = cell(0, 2, 3);
  // Hints show only inside the selected lesson's column. Another column empties the hint, and
  // coming back restores it.
  g.mouseMove(e.first, e.second, false);
  EXPECT_EQ(host.hint, "Свободно — сюда можно перенести урок");
  auto other = cell(1, 2, 3);
  g.mouseMove(other.first, other.second, false);
  EXPECT_EQ(host.hint, "");
  g.mouseMove(e.first, e.second, false);
  EXPECT_EQ(host.hint, "Свободно — сюда можно перенести урок");
  g.mouseLeave();
  EXPECT_EQ(host.hint, "");
  EXPECT_EQ(g.hoverKey, -1);
}

TEST_F(GridFixture, TheLessonMenuPinsAndRemovesByClass) {
  int mathA = block(s.aMath);
  g.setMode(gridTeachers);  // Иванова's column holds 5А maths
  // Choices are ids, not positions. Id 4 pins every placed lesson of the clicked lesson's class,
  // here even though the column is Иванова's. Id 1 toggles this lesson's pin, and id 3 removes the
  // unpinned lessons of the class. The lesson stays selected throughout.
  host.choose = [](const Menu&) { return 4; };
  auto at = cell(0, 0, 0, 1, 4);
  g.rButtonUp(at.first, at.second);
  ASSERT_EQ(host.menus.size(), 1u);
  const Menu& m = host.menus[0];
  EXPECT_EQ(m[0].text, "Закрепить урок (не двигать при составлении)");
  EXPECT_EQ(m[1].text, "Убрать из расписания");
  EXPECT_TRUE(m[2].separator);
  EXPECT_EQ(m[3].text, "Закрепить все уроки 5А");
  EXPECT_EQ(m[4].text, "Убрать незакреплённые уроки 5А");
  // every placed lesson of 5А is pinned (also the group taught by Петров), none of 5Б
  for (const unit& u : sv->U) EXPECT_EQ(u.pin, u.c == 0 && u.d >= 0);
  EXPECT_EQ(host.commits, 1);
  EXPECT_EQ(g.sel, mathA);

  host.choose = [](const Menu&) { return 1; };
  g.rButtonUp(at.first, at.second);
  EXPECT_EQ(host.menus.back()[0].text, "Открепить урок");
  // After pinning, the first item offers unpinning. Once id 1 unpins the maths lesson, id 3
  // removes it, while the still-pinned 5А lessons keep their places.
  EXPECT_FALSE(sv->U[size_t(mathA)].pin);
  host.choose = [](const Menu&) { return 3; };
  g.rButtonUp(at.first, at.second);
  for (const unit& u : sv->U) {
    if (u.c == 0) {
      EXPECT_EQ(u.d >= 0, u.pin);
    }
  }
  EXPECT_EQ(sv->U[size_t(mathA)].d, -1);
}

TEST_F(GridFixture, ThePlaceMenuListsUnplacedOnceThenPlacedAndPlaces) {
  // 5Б: maths 2 h (one placed), history 1 h unplaced
  int hist = block(s.bHist);
  // Wednesday's third period in 5Б's column is empty and nothing is selected, so the click opens
  // the place menu.
  auto at = cell(1, 2, 2);
  // Picks the id of the item after the greyed title and the separator, which is the first
  // candidate.
  host.choose = [](const Menu& m) { return m[2].id; };
  press(at);
  release(at);
  ASSERT_EQ(host.menus.size(), 1u);
  const Menu& m = host.menus[0];
  EXPECT_EQ(m[0].text, "Поставить на Среда, 3-й урок:");
  EXPECT_TRUE(m[0].greyed);
  EXPECT_TRUE(m[1].separator);
  // Only items with ids from kPlaceFirstId up are candidates: unplaced lessons first, then placed
  // ones with their current day and period after a separator. A load with one hour placed and one
  // not appears in both parts.
  std::vector<std::string> labels;
  for (const MenuItem& it : m)
    if (it.id >= kPlaceFirstId) labels.push_back(it.text);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0], "Математика — Петров Б.   — не расставлен");
  EXPECT_EQ(labels[1], "История   — не расставлен");
  EXPECT_EQ(labels[2], "Математика — Петров Б.   — сейчас Пн, 1-й");
  EXPECT_TRUE(m[4].separator);  // before the first placed one
  // the first item was chosen: the unplaced maths lesson stands on Wednesday 3 now
  int placed = g.sel;
  EXPECT_EQ(sv->U[size_t(placed)].loadID, s.bMath->ID);
  EXPECT_EQ(sv->U[size_t(placed)].d, 2);
  EXPECT_EQ(sv->U[size_t(placed)].p, 2);
  EXPECT_EQ(host.commits, 1);
  EXPECT_EQ(sv->U[size_t(hist)].d, -1);
}

TEST(GridPlaceMenu, DuplicatesOnceCapOfFortyFiveAndLabels) {
  DpiScope scope(96);
  School s;
  // 50 single hours of one load, one double of another, all unplaced; a group lesson
  auto big = test::addLoad(*s.p, s.b->ID, s.hist->ID, s.petrov->ID, 3);
  auto dbl = test::addLoad(*s.p, s.b->ID, s.math->ID, 0, 2, 1);
  for (int i = 0; i < 46; i++) {
    auto subj = test::addRecord(*s.p, s.p->Subjects);
    subj->Name = "П" + itoa(i);
    test::addLoad(*s.p, s.b->ID, subj->ID, 0, 1);
  }
  s.p->Normalize();
  s.p->SyncLessons();
  SolverP sv = NewSolver(s.p);
  FakeHost host;
  host.cur = sv;
  host.proj = s.p;
  GridCore g(host);
  g.setSolver(sv);
  g.fillCols();
  std::vector<PlaceItem> items = g.placeItems(1, 3, 0);
  EXPECT_EQ(items.size(), kPlaceMenuCap);
  int bigSeen = 0;
  for (const PlaceItem& it : items) bigSeen += sv->U[size_t(it.j)].loadID == big->ID;
  EXPECT_EQ(bigSeen, 1);
  bool pair = false;
  for (const PlaceItem& it : items) pair = pair || it.label == "Математика [пара]   — не расставлен";
  EXPECT_TRUE(pair);
  (void)dbl;
  // With no placed candidates, the menu has only the title and one separator before the items,
  // hence 2 + the cap.
  Menu m = g.placeMenu(items, 3, 0);
  EXPECT_EQ(m.size(), 2 + kPlaceMenuCap);  // no placed ones among the first 45

  // teachers' view: "class · subject (гр. n)"
  g.setMode(gridTeachers);
  std::vector<PlaceItem> t = g.placeItems(0, 4, 5);  // Иванова
  bool group = false;
  // rfind at position 0 checks that the label starts with this text.
  for (const PlaceItem& it : t) group = group || it.label.rfind("5А · Английский (гр. 2)   — сейчас Пн, 2-й", 0) == 0;
  EXPECT_TRUE(group);

  // no candidates: the status says so
  ProjectP empty = NewProject();
  auto c = test::addRecord(*empty, empty->Classes);
  c->Name = "1А";
  empty->Normalize();
  SolverP es = NewSolver(empty);
  host.cur = es;
  host.proj = empty;
  g.setSolver(es);
  g.setMode(gridClasses);
  g.placeAt(0, 0, 0, 1, 1);
  ASSERT_FALSE(host.statuses.empty());
  EXPECT_EQ(host.statuses.back(), (std::pair<std::string, bool>{kNothingToPlace, true}));
}

}  // namespace
}  // namespace kel
