// The timetable page without its window: layout, side-card texts, list rows, export names
// and the print menu.
#include <gtest/gtest.h>

#include "pages/schedule/schedule.h"
#include "support/builder.h"
#include "support/dpi_scope.h"

namespace kel {
namespace {

TEST(ScheduleLayoutTest, At96Dpi) {
  int saved = dpi;
  // The global dpi is set by hand and restored right after the layout is computed, before any
  // check runs.
  dpi = 96;
  ScheduleWidths nat{150, 90, 95, 70, 140, {80, 85, 90}};
  ScheduleLayout L = scheduleLayout(0, 106, 1200, 600, nat);
  dpi = saved;
  // The toolbar sits 10 px inside the given area, starting at y = 106 + 10, and bSolve and bStop
  // share one place.
  EXPECT_EQ(L.toolbar, (Area{10, 116, 1180, 50}));
  EXPECT_EQ(L.bSolve, (Area{20, 126, 162, 30}));
  EXPECT_EQ(L.bStop, L.bSolve);
  EXPECT_EQ(L.bImprove, (Area{190, 126, 90, 30}));
  EXPECT_EQ(L.bClear, (Area{288, 126, 95, 30}));
  EXPECT_EQ(L.modes[0].x, 407);
  // Each mode toggle starts one pixel before the previous one ends: the first is 80 wide, so the
  // next starts 79 px on.
  EXPECT_EQ(L.modes[1].x, 407 + 79);
  EXPECT_EQ(L.modes[2].x, 407 + 79 + 84);
  // Print is right-aligned at the toolbar's inner edge, 1190 − 10, and Excel sits 8 px to its
  // left.
  EXPECT_EQ(L.bPrint, (Area{1180 - 140, 126, 140, 30}));
  EXPECT_EQ(L.bExcel, (Area{1040 - 8 - 70, 126, 70, 30}));
  // The grid card ends 10 px above the area's bottom (106 + 600). It leaves 290 px for the side
  // card plus a 10 px gap before it.
  EXPECT_EQ(L.gridCard, (Area{10, 176, 1180 - 290 - 10, 706 - 10 - 176}));
  EXPECT_EQ(L.gridWin, (Area{16, 182, 868, 508}));
  EXPECT_EQ(L.side, (Area{900, 176, 290, 520}));
  EXPECT_EQ(L.listY, 286);
  // The list takes 45% of the side card's height less 110.
  EXPECT_EQ(L.list, (Area{908, 318, 274, (520 - 110) * 45 / 100}));
  EXPECT_EQ(L.infoY, 318 + 184 + 12);
}

// The buttons' widths as the window measures them at a DPI, and every button of a layout.
ScheduleWidths widthsAt(int d) {
  // Scales the 96 dpi widths to the given DPI, in the order ScheduleWidths takes them.
  auto sc = [d](int n) { return scaled(n, d); };
  return {sc(175), sc(110), sc(108), sc(75), sc(160), {sc(100), sc(104), sc(112)}, sc(44)};
}
std::vector<Area> buttons(const ScheduleLayout& L) {
  return {L.bSolve, L.bImprove, L.bClear, L.modes[0], L.modes[1], L.modes[2], L.bExcel, L.bPrint};
}

// solve, improve, clear, the three toggles, excel, print
std::vector<bool> bareFlags(const ScheduleBare& b) {
  // Uses the same order as buttons(), so flag i belongs to button i.
  return {b.solve, b.improve, b.clear, b.modes[0], b.modes[1], b.modes[2], b.excel, b.print};
}

TEST(ScheduleLayoutTest, AShortToolbarDropsTextsThenTakesASecondRow) {
  struct Case {
    int dpi, w;
    int toolbarH;
    std::vector<bool> bare;
  };
  const bool t = true, o = false;
  // As the width shrinks, buttons drop their texts one by one, print first and build last. At 600
  // px and 144 dpi the export buttons move to a second row, which adds 45 + 12 px, and get their
  // texts back.
  const Case cases[] = {
      {96, 1200, 50, {o, o, o, o, o, o, o, o}},  // the natural row
      {96, 1024, 50, {o, o, o, o, o, o, o, t}},  // «Печать, сайт, чат» loses its text first
      {120, 1600, 62, {o, o, o, o, o, o, o, o}},
      {120, 1200, 62, {o, o, o, o, o, o, o, t}},
      {144, 1366, 75, {o, o, o, o, o, o, t, t}},
      {144, 1280, 75, {o, t, o, o, o, o, t, t}},
      {144, 1000, 75, {o, t, t, o, t, t, t, t}},
      {144, 800, 75, {t, t, t, t, t, t, t, t}},  // the build button last
      {144, 600, 75 + 45 + 12, {t, t, t, t, t, t, o, o}},  // the export buttons on a second row
  };
  for (const Case& c : cases) {
    DpiScope d(c.dpi);
    ScheduleLayout L = scheduleLayout(0, 0, c.w, 700, widthsAt(c.dpi));
    EXPECT_EQ(L.toolbar.h, c.toolbarH) << c.dpi << " " << c.w;
    EXPECT_EQ(bareFlags(L.bare), c.bare) << c.dpi << " " << c.w;
    // the buttons apart (the toggles share one pixel) and inside the toolbar card above the grid
    std::vector<Area> b = buttons(L);
    for (size_t i = 0; i < b.size(); i++) {
      EXPECT_GE(b[i].x, L.toolbar.x) << i;
      EXPECT_LE(b[i].x + b[i].w, L.toolbar.x + L.toolbar.w) << i;
      EXPECT_LE(b[i].y + b[i].h, L.toolbar.y + L.toolbar.h) << i;
      for (size_t j = i + 1; j < b.size(); j++) {
        const Area &p = b[i], &q = b[j];
        // shared is the horizontal overlap in pixels; two buttons meet when it is positive and
        // their rows overlap. The only meeting allowed is between neighbouring mode toggles
        // (positions 3–5), by exactly one pixel.
        int shared = std::min(p.x + p.w, q.x + q.w) - std::max(p.x, q.x);
        bool meet = shared > 0 && p.y < q.y + q.h && q.y < p.y + p.h;
        EXPECT_FALSE(meet && !(i >= 3 && j == i + 1 && j <= 5 && shared == 1)) << c.w << ": " << i << " " << j;
      }
    }
    // Whatever the toolbar's height, the grid card starts one page pad below it, and the side card
    // lines up with the grid card.
    EXPECT_EQ(L.gridCard.y, L.toolbar.y + L.toolbar.h + PagePad());
    EXPECT_EQ(L.side.y, L.gridCard.y);
  }
}

TEST(ScheduleSide, TitlesBarsAndProgress) {
  applyTheme(themeDefault);
  Area side{0, 0, 290, 500};
  SolverStats none;
  // With no lessons in total, the card shows the empty-load title and a wrapped hint, without a
  // bar.
  SideTop t = sideTop(side, false, {}, &none);
  ASSERT_EQ(t.texts.size(), 2u);
  EXPECT_EQ(t.texts[0].text, "Нагрузка не заполнена");
  EXPECT_TRUE(t.texts[1].wrap);
  EXPECT_FALSE(t.bar);

  SolverStats all;
  all.Total = all.Placed = 30;
  all.Windows = 2;
  all.ClassGaps = 1;
  all.Unmet = 3;
  // When every lesson is placed, the card shows the success colour, a full bar, the lesson count,
  // the teacher and class windows, and the unmet wishes.
  t = sideTop(side, false, {}, &all);
  EXPECT_EQ(t.texts[0].text, "Расписание составлено");
  EXPECT_EQ(t.texts[0].color, colSuccess);
  EXPECT_EQ(t.frac, 1.0);
  EXPECT_EQ(t.texts[1].text, "Уроков: 30 из 30");
  EXPECT_EQ(t.texts[2].text, "Окна у учителей: 2   ·   у классов: 1");
  EXPECT_EQ(t.texts[3].text, "Пожелания учителей не выполнены: 3");

  SolverStats some = all;
  some.Placed = 20;
  some.Unplaced = 10;
  // A partly placed timetable shows its title in the warning colour.
  EXPECT_EQ(sideTop(side, false, {}, &some).texts[0].color, colWarning);
  SolverStats nothing = all;
  nothing.Placed = 0;
  nothing.Unplaced = 30;
  t = sideTop(side, false, {}, &nothing);
  EXPECT_EQ(t.texts[0].text, "Расписание ещё не составлено");
  EXPECT_EQ(t.texts.size(), 3u);  // no wishes line before anything is placed

  Progress p;
  p.Frac = 0.25;
  p.Unplaced = 7;
  // While solving, the card shows the solver's progress in place of the stats: the unplaced hours
  // and its fraction. A null stats pointer gives no texts at all.
  t = sideTop(side, true, p, &all);
  EXPECT_EQ(t.texts[0].text, "Составляю расписание…");
  EXPECT_EQ(t.texts[1].text, "Не расставлено: 7 ч.");
  EXPECT_EQ(t.frac, 0.25);
  EXPECT_TRUE(sideTop(side, false, {}, nullptr).texts.empty());

  // The pill shows zero on the success background and a count of 4 in the warning colour.
  EXPECT_EQ(unplacedPill(0).text, "0");
  EXPECT_EQ(unplacedPill(0).bg, colSuccessBg);
  EXPECT_EQ(unplacedPill(4).fg, colWarning);
}

TEST(ScheduleSide, AvoidSummary) {
  // Up to four reasons are joined with "; ". Beyond four, the rest are counted.
  EXPECT_EQ(avoidSummary({}), "");
  EXPECT_EQ(avoidSummary({"a", "b"}), "Не удалось учесть пожелания: a; b");
  EXPECT_EQ(avoidSummary({"a", "b", "c", "d"}), "Не удалось учесть пожелания: a; b; c; d");
  EXPECT_EQ(avoidSummary({"a", "b", "c", "d", "e"}), "Не удалось учесть пожелания: a; b; c; d и ещё 1");
}

TEST(ScheduleNames, ExportAndPrintableNames) {
  // "Моя школа" and the empty name give the generic file name. Other names follow "Расписание "
  // with the guillemets dropped.
  EXPECT_EQ(exportName("Моя школа", ".xlsx"), "Расписание школы.xlsx");
  EXPECT_EQ(exportName("", ".html"), "Расписание школы.html");
  EXPECT_EQ(exportName("Лицей № 2", ".xlsx"), "Расписание Лицей № 2.xlsx");
  EXPECT_EQ(exportName("Школа «Ромашка»", ".xlsx"), "Расписание Школа Ромашка.xlsx");
  // printableName pads hours, minutes and seconds to two digits each.
  EXPECT_EQ(printableName(9, 5, 7), "Kelmora_090507.html");
  EXPECT_EQ(printableName(17, 30, 0), "Kelmora_173000.html");
}

TEST(ScheduleRows, UnplacedRowsSelectionInfoAndThePrintMenu) {
  ProjectP p = NewProject();
  auto c = test::addRecord(*p, p->Classes);
  c->Name = "7В";
  auto t = test::addRecord(*p, p->Teachers);
  t->Name = "Орлова Мария";
  t->Short = "Орлова М.";
  auto s = test::addRecord(*p, p->Subjects);
  s->Name = "Физика";
  s->Short = "Физ";
  s->Color = 3;
  auto r = test::addRecord(*p, p->Rooms);
  r->Name = "205";
  // This load is a double in room 205, placed by the lesson below on Tuesday's third period and
  // pinned. The second load is group 2 of 2 with no teacher and stays unplaced.
  auto whole = test::addLoad(*p, c->ID, s->ID, t->ID, 2, 1);
  whole->Room = r->ID;
  test::addLoad(*p, c->ID, s->ID, 0, 1, 0, 2, 2);
  test::addLesson(*p, whole->ID, 1, 2, 2, true);
  p->Normalize();
  p->SyncLessons();
  SolverP sv = NewSolver(p);
  int dbl = -1, grp = -1;
  // The units are found by their fields: ln 2 marks the double and g 2 the group lesson.
  for (int i = 0; i < int(sv->U.size()); i++) {
    if (sv->U[size_t(i)].ln == 2) dbl = i;
    if (sv->U[size_t(i)].g == 2) grp = i;
  }
  ASSERT_GE(dbl, 0);
  ASSERT_GE(grp, 0);
  // An unplaced row lists the class, the subject with its group, and the teacher, a dash when
  // there is none.
  EXPECT_EQ(unplacedRow(*sv, grp), (std::array<std::string, 3>{"7В", "Физ гр.2", "—"}));
  EXPECT_EQ(unplacedRow(*sv, dbl)[1], "Физ (пара)");

  SelInfo info = selInfo(*sv, dbl);
  EXPECT_EQ(info.subject, "Физика");
  EXPECT_EQ(info.fill, subjectPalette[3].Fill);
  ASSERT_EQ(info.rows.size(), 5u);
  EXPECT_EQ(info.rows[0].value, "7В, весь класс");
  EXPECT_EQ(info.rows[1].value, "Орлова Мария");
  EXPECT_EQ(info.rows[2].value, "205");
  EXPECT_EQ(info.rows[3].value, "Вторник, 3-й урок (пара)");
  EXPECT_EQ(info.rows[4].value, "закреплён");
  info = selInfo(*sv, grp);
  EXPECT_EQ(info.rows[0].value, "7В, группа 2 из 2");
  EXPECT_EQ(info.rows.back().value, "не расставлен");

  PictureIds ids;
  Menu m = printMenu(*p, &ids);
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].text, "Открыть для печати (в браузере, Ctrl+P)");
  EXPECT_EQ(m[1].text, "Сохранить страницу для сайта школы…");
  EXPECT_TRUE(m[2].separator);
  // The submenus' first item ids start at 1000 and 1500, and menuChoice hands a submenu item's id
  // back unchanged.
  EXPECT_EQ(m[3].sub[0].id, 1000);
  EXPECT_EQ(m[4].sub[0].id, 1500);
  EXPECT_EQ(menuChoice(m, 1500), 1500);
}

}  // namespace
}  // namespace kel
