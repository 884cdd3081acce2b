/*
 * Tests the three workbook builders, timetableSheets, tariffSheets and planSheet, against the
 * shared export fixture: sheet names and order, grid layout, styles, cell texts and totals. Each
 * test builds a fresh fixture, so one test's edits to the project never reach another. The helpers
 * at and names read a cell by 1-based row and 0-based column, and list a workbook's sheet names in
 * order. Some tests change the project (clear rooms or teachers, add a subject or class, swap
 * loads) to show how the sheets follow it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "export/export.h"
#include "export/plan_xlsx.h"
#include "export/xlsx/fixture.h"

namespace kel {
namespace {

// The cell at a 1-based row and a column letter index (0 = A).
const xCell& at(const xSheet& s, size_t row, size_t col) { return s.rows.at(row - 1).at(col); }

// Collects the sheet names in workbook order, so a whole workbook's sheet list is checked in one
// expectation.
std::vector<std::string> names(const std::vector<xSheet>& v) {
  std::vector<std::string> out;
  for (auto& s : v) out.push_back(s.name);
  return out;
}

// The rooms sheet appears only while the project has rooms. Clearing them drops "Кабинеты", and
// the load sheet stays last.
TEST(TimetableWorkbook, SheetsFollowTheRooms) {
  auto f = test::makeExportFixture();
  EXPECT_EQ(names(timetableSheets(*f.p)), (std::vector<std::string>{"Классы", "Учителя", "Кабинеты", "Нагрузка"}));
  f.p->Rooms.clear();
  EXPECT_EQ(names(timetableSheets(*f.p)), (std::vector<std::string>{"Классы", "Учителя", "Нагрузка"}));
}

TEST(TimetableWorkbook, GridLayoutAndStyles) {
  auto f = test::makeExportFixture();
  auto sheets = timetableSheets(*f.p);
  // The first three sheets (classes, teachers, rooms) share one grid layout. k < 3 skips the load
  // sheet, which has its own layout.
  for (size_t k = 0; k < 3; k++) {
    const xSheet& s = sheets[k];
    SCOPED_TRACE(s.name);
    // Two header rows (title and column heads) plus 35 period rows, 5 days of 7 periods each.
    ASSERT_EQ(s.rows.size(), 2u + 35u);
    // Each day label spans its 7 rows in column A: Monday rows 3–9, Tuesday 10–16, through rows
    // 31–37.
    EXPECT_EQ(s.merges, (std::vector<std::string>{"A3:A9", "A10:A16", "A17:A23", "A24:A30", "A31:A37"}));
    EXPECT_EQ(s.freeze, "C3");
    EXPECT_EQ(s.fx, 2);
    EXPECT_EQ(s.fy, 2);
    // One width for the day column, one for the period column, and one per entity column. The
    // header row's size minus those two columns counts the entities.
    EXPECT_EQ(s.widths.size(), 2u + (s.rows[1].size() - 2));
    EXPECT_EQ(s.widths[0], 5);
    EXPECT_EQ(s.widths[1], 13);
    EXPECT_EQ(s.widths.back(), 20);
    EXPECT_EQ(s.height[0], 24);
    EXPECT_EQ(s.height[1], 22);
    ASSERT_EQ(s.rows[0].size(), 1u);
    EXPECT_EQ(s.rows[0][0].style, xsTitle);
    EXPECT_EQ(at(s, 2, 0).v, "День");
    EXPECT_EQ(at(s, 2, 1).v, "Урок");
    for (auto& c : s.rows[1]) EXPECT_EQ(c.style, xsHead);
    for (size_t r = 3; r <= 37; r++) {
      EXPECT_EQ(s.height.at(r - 1), 42);
      // Row r belongs to day (r − 3) / 7. For example, row 10 gives 7 / 7 = 1, which is Tuesday.
      EXPECT_EQ(at(s, r, 0).v, dayNames[(r - 3) / 7]);
      EXPECT_EQ(at(s, r, 0).style, xsTurned);
      EXPECT_EQ(at(s, r, 1).style, xsLabel);
      for (size_t c = 2; c < s.rows[r - 1].size(); c++) {
        EXPECT_EQ(at(s, r, c).style, xsBody);
        EXPECT_FALSE(at(s, r, c).num);
      }
    }
    // A period label holds its number and time range on two lines. Row 3 is period 1 and row 9 is
    // period 7.
    EXPECT_EQ(at(s, 3, 1).v, "1\n08:30–09:15");
    EXPECT_EQ(at(s, 9, 1).v, "7\n14:20–15:05");
  }
  EXPECT_EQ(at(sheets[0], 1, 0).v, "Гимназия №1 — расписание классов, 2026–2027");
  EXPECT_EQ(at(sheets[1], 1, 0).v, "Расписание учителей");
  EXPECT_EQ(at(sheets[2], 1, 0).v, "Занятость кабинетов");
}

TEST(TimetableWorkbook, CellTexts) {
  auto f = test::makeExportFixture();
  auto sheets = timetableSheets(*f.p);
  const xSheet &cls = sheets[0], &tch = sheets[1], &rooms = sheets[2];
  // columns in project order
  EXPECT_EQ(at(cls, 2, 2).v, "5А");
  EXPECT_EQ(at(cls, 2, 3).v, "7Б");
  EXPECT_EQ(at(tch, 2, 2).v, "Иванова А.П.");
  EXPECT_EQ(at(rooms, 2, 3).v, "202");

  // A class cell puts the subject's short name on the first line and the teacher's short name and
  // room, joined by " · ", on the next.
  EXPECT_EQ(at(cls, 3, 2).v, "Мат.\nИванова А.П. · 101");
  // both groups in one cell, the lower group first although group 2 was placed first
  EXPECT_EQ(at(cls, 4, 2).v, "Англ. (гр.1)\nSmith J. · 101\nАнгл. (гр.2)\nПетров П. · 101");
  // a double lesson in both of its periods (Tuesday, periods 3 and 4)
  EXPECT_EQ(at(cls, 12, 3).v, "Физ.\nПетров П. · 202");
  EXPECT_EQ(at(cls, 13, 3).v, "Физ.\nПетров П. · 202");
  // Row 14 is Tuesday period 5, just after the double lesson, so the lesson fills exactly its two
  // periods and nothing more.
  EXPECT_EQ(at(cls, 14, 3).v, "");

  // The teacher sheet turns the order round: the class (with its group) and subject come first,
  // and the room goes on the second line. Row 4 is Monday period 2.
  EXPECT_EQ(at(tch, 4, 3).v, "5А (гр.1) · Англ.\n101");
  EXPECT_EQ(at(tch, 4, 2).v, "");  // a free period: an empty bordered cell
  EXPECT_EQ(at(tch, 4, 2).style, xsBody);
  EXPECT_EQ(at(tch, 12, 4).v, "7Б · Физ.\n202");

  // A room cell stacks every group using the room in that period. Each group shows its class,
  // group and subject, then its teacher.
  EXPECT_EQ(at(rooms, 4, 2).v, "5А (гр.1) · Англ.\nSmith J.\n5А (гр.2) · Англ.\nПетров П.");
  EXPECT_EQ(at(rooms, 12, 3).v, "7Б · Физ.\nПетров П.");

  // a missing teacher and room read "—" and nothing
  f.p->Teachers.clear();
  f.p->Rooms.clear();
  auto bare = timetableSheets(*f.p);
  EXPECT_EQ(at(bare[0], 3, 2).v, "Мат.\n—");
}

TEST(TimetableWorkbook, LoadList) {
  auto f = test::makeExportFixture();
  // The load sheet is the last sheet of the timetable workbook.
  const xSheet s = timetableSheets(*f.p).back();
  EXPECT_EQ(s.widths, (std::vector<double>{10, 30, 32, 8, 12, 14, 16}));
  EXPECT_EQ(s.freeze, "A3");
  EXPECT_EQ(s.fx, 0);
  EXPECT_EQ(s.fy, 2);
  EXPECT_EQ(at(s, 1, 0).v, "Тарификация (учебная нагрузка)");
  EXPECT_EQ(at(s, 1, 0).style, xsTitle);
  // Two header rows plus one row per load in the fixture, which has four.
  ASSERT_EQ(s.rows.size(), 2u + 4u);
  ASSERT_GE(s.height.size(), 1u);
  // The header row keeps no custom height. Either no entry exists or the entry is zero or less,
  // which the writer leaves out.
  EXPECT_TRUE(s.height.size() < 2 || s.height[1] <= 0);
  for (auto& c : s.rows[1]) EXPECT_EQ(c.style, xsHead);
  EXPECT_EQ(at(s, 2, 4).v, "Сдвоенных");
  const auto& r3 = s.rows[2];
  EXPECT_EQ(r3[0].v, "5А");
  EXPECT_EQ(r3[1].v, "Математика");
  EXPECT_EQ(r3[2].v, "Иванова Анна Петровна");
  EXPECT_EQ(r3[3].v, "5");
  EXPECT_EQ(r3[5].v, "весь класс");
  EXPECT_EQ(r3[6].v, "101");
  for (size_t c = 0; c < 7; c++) {
    EXPECT_EQ(r3[c].style, xsBody);
    // Only the hours column (3) and the column headed "Сдвоенных" (4) are numeric cells. All the
    // others are text.
    EXPECT_EQ(r3[c].num, c == 3 || c == 4) << c;
  }
  // A divided load names its group in column 5, here "1 из 2".
  EXPECT_EQ(at(s, 4, 5).v, "1 из 2");
  EXPECT_EQ(at(s, 6, 4).v, "1");
  EXPECT_EQ(at(s, 6, 6).v, "202");
}

TEST(TariffWorkbook, RowsAndTotals) {
  auto f = test::makeExportFixture();
  auto sheets = tariffSheets(*f.p);
  // Two sheets: the per-teacher summary, then one row per load.
  ASSERT_EQ(names(sheets), (std::vector<std::string>{"Тарификация", "Подробно"}));
  const xSheet& t = sheets[0];
  EXPECT_EQ(t.widths, (std::vector<double>{34, 10, 10, 12, 10, 70}));
  EXPECT_EQ(t.freeze, "A3");
  EXPECT_EQ(t.fx, 0);
  EXPECT_EQ(t.fy, 2);
  EXPECT_EQ(t.height, (std::vector<double>{24, 30}));
  EXPECT_EQ(at(t, 1, 0).v, "Тарификация учителей — Гимназия №1 2026–2027");
  // Two header rows, one row per teacher (three in the fixture), and one total row.
  ASSERT_EQ(t.rows.size(), 2u + 3u + 1u);
  // sorted by the lower-cased name: Latin before Cyrillic
  EXPECT_EQ(at(t, 3, 0).v, "Smith John");
  EXPECT_EQ(at(t, 4, 0).v, "Иванова Анна Петровна");
  const auto& petrov = t.rows[4];
  EXPECT_EQ(petrov[0].v, "Петров Пётр");
  EXPECT_EQ(petrov[1].v, "20");
  EXPECT_EQ(petrov[2].v, "4");
  // Column 3 is column 2 minus column 1, so 4 − 20 = −16. It is written as signed text, not as a
  // number.
  EXPECT_EQ(petrov[3].v, "-16");
  EXPECT_EQ(petrov[4].v, "2");
  EXPECT_EQ(petrov[5].v, "5А Англ. (гр. 2) 2, 7Б Физ. 2");
  for (size_t c = 0; c < 6; c++) {
    EXPECT_EQ(petrov[c].style, xsBody);
    EXPECT_EQ(petrov[c].num, c == 1 || c == 2 || c == 4) << c;
  }
  const auto& total = t.rows.back();
  ASSERT_EQ(total.size(), 6u);
  EXPECT_EQ(total[0].v, "Итого");
  // The total row sums the per-teacher columns, 56 and 12, and its difference is 12 − 56 = −44.
  EXPECT_EQ(total[1].v, "56");
  EXPECT_EQ(total[2].v, "12");
  EXPECT_EQ(total[3].v, "-44");
  for (size_t c = 0; c < 4; c++) EXPECT_EQ(total[c].style, xsLabel);
  // The difference stays text in the total row too, so its sign is kept as written.
  EXPECT_TRUE(total[1].num && total[2].num && !total[3].num);
  EXPECT_EQ(total[4].style, xsBody);
  EXPECT_EQ(total[5].v, "");

  const xSheet& d = sheets[1];
  EXPECT_EQ(d.freeze, "A2");
  EXPECT_EQ(d.fy, 1);
  EXPECT_EQ(d.widths, (std::vector<double>{34, 10, 26, 10, 10}));
  // One header row and one row per load, with only that header row frozen.
  ASSERT_EQ(d.rows.size(), 1u + 4u);
  EXPECT_EQ(at(d, 1, 4).v, "Часов");
  EXPECT_EQ(at(d, 2, 0).v, "Smith John");
  EXPECT_EQ(at(d, 2, 3).v, "гр. 1");
  EXPECT_TRUE(at(d, 2, 4).num);
  // A whole-class load leaves the group column empty.
  EXPECT_EQ(at(d, 3, 3).v, "");
}

TEST(TariffWorkbook, PlusSignAndEmptySchool) {
  auto f = test::makeExportFixture();
  // With this load at 20 hours, the teacher on row 4 now works more than column 1, and the
  // difference gets an explicit "+".
  f.p->Load(f.lMat)->Hours = 20;
  auto t = tariffSheets(*f.p)[0];
  EXPECT_EQ(at(t, 4, 3).v, "+2");
  // The total difference rises from −44 to −29, which is 15 more hours.
  EXPECT_EQ(t.rows.back()[3].v, "-29");

  // An empty normalised project still gets both sheets. The summary has its title, header and a
  // total row of zeros, and the detail sheet has only its header row.
  auto empty = NewProject();
  empty->Normalize();
  auto e = tariffSheets(*empty);
  ASSERT_EQ(e[0].rows.size(), 3u);
  EXPECT_EQ(e[0].rows[2][1].v, "0");
  EXPECT_EQ(e[0].rows[2][2].v, "0");
  EXPECT_EQ(e[0].rows[2][3].v, "0");
  EXPECT_EQ(e[1].rows.size(), 1u);
}

TEST(PlanWorkbook, CellsAndTotals) {
  auto f = test::makeExportFixture();
  auto chem = std::make_shared<Subject>();
  chem->ID = f.p->NewID();
  chem->Name = "Химия";
  f.p->Subjects.push_back(chem);  // no load: no column
  auto prep = std::make_shared<Class>();
  prep->ID = f.p->NewID();
  prep->Name = "Подготовительный";
  // A class with no loads still gets a row. With no grade, it also gets no norm.
  f.p->Classes.push_back(prep);

  xSheet s = planSheet(*f.p);
  EXPECT_EQ(s.name, "Учебный план");
  // The widths cover the class column, one column for each of the three subjects with load, then
  // the "Всего" and norm columns. Химия has no load, so it gets no column.
  EXPECT_EQ(s.widths, (std::vector<double>{12, 5.5, 5.5, 5.5, 8, 8}));
  EXPECT_EQ(s.freeze, "B3");
  EXPECT_EQ(s.fx, 1);
  EXPECT_EQ(s.fy, 2);
  // The header row is 120 high so the rotated subject names fit.
  EXPECT_EQ(s.height, (std::vector<double>{24, 120}));
  EXPECT_EQ(at(s, 1, 0).v, "Сводная нагрузка по классам — Гимназия №1 2026–2027");
  const auto& head = s.rows[1];
  ASSERT_EQ(head.size(), 6u);
  EXPECT_EQ(head[1].v, "Математика");
  EXPECT_EQ(head[1].style, xsTurned);
  EXPECT_EQ(head[5].v, "Норма СанПиН");
  EXPECT_EQ(head[5].style, xsHead);
  // Two header rows, three classes, the total row, and the footnote row.
  ASSERT_EQ(s.rows.size(), 2u + 3u + 2u);
  const auto& a = s.rows[2];
  EXPECT_EQ(a[0].v, "5А");
  EXPECT_EQ(a[0].style, xsLabel);
  EXPECT_EQ(a[1].v, "5");
  // "3*" marks a subject divided into groups, pointing to the footnote. Because of the mark the
  // cell is text, not a number.
  EXPECT_EQ(a[2].v, "3*");
  EXPECT_EQ(a[3].v, "");
  EXPECT_EQ(a[2].style, xsBody);
  EXPECT_FALSE(a[2].num);
  // "Всего" for 5А is 5 + 3 = 8, counting the hours of only one group of the divided subject.
  EXPECT_EQ(a[4].v, "8");
  EXPECT_TRUE(a[4].num);
  EXPECT_EQ(a[4].style, xsLabel);
  EXPECT_EQ(a[5].v, "29");
  EXPECT_EQ(s.rows[3][5].v, "32");
  EXPECT_EQ(s.rows[4][5].v, "");  // no grade, no norm
  const auto& total = s.rows[5];
  ASSERT_EQ(total.size(), 6u);
  EXPECT_EQ(total[0].v, "Итого");
  // Each subject column and "Всего" are summed down the classes: 8 from 5А plus 2 from 7Б gives
  // 10.
  EXPECT_EQ(total[1].v, "5");
  EXPECT_EQ(total[2].v, "3");
  EXPECT_EQ(total[3].v, "2");
  EXPECT_EQ(total[4].v, "10");
  for (size_t c = 0; c < 5; c++) EXPECT_EQ(total[c].style, xsLabel);
  EXPECT_TRUE(total[4].num);
  EXPECT_EQ(total[5].style, xsBody);
  ASSERT_EQ(s.rows.back().size(), 1u);
  EXPECT_EQ(s.rows.back()[0].v, "* — с делением на группы (указаны часы одной группы)");
  EXPECT_EQ(s.rows.back()[0].style, xsPlain);

  // "Всего" takes the first group load of a division: 2 when group 2 stands first
  auto& loads = f.p->Loads.vecMut();
  std::swap(loads[1], loads[2]);
  // With group 2 first, "Всего" becomes 5 + 2 = 7, yet the subject cell still reads "3*". Only the
  // total depends on load order.
  EXPECT_EQ(planSheet(*f.p).rows[2][4].v, "7");
  EXPECT_EQ(planSheet(*f.p).rows[2][2].v, "3*");
}

}  // namespace
}  // namespace kel
