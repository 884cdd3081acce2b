/*
 * Checks the page's pure drawing helpers, each a function of window size, dates or project data.
 * The layout helpers place every area for a window size, and the calendar helpers lay out and
 * hit-test the month grid. The counting helpers turn stored records into day marks and a month
 * line, and calSummaryFit shortens that line to a width. CalCache keeps one month between paints.
 * It is driven by a SubstCore with a real timetable, so a page store, a turn of the month or a
 * moved data version must each make it again.
 */
#include <gtest/gtest.h>

#include "model/text.h"
#include "pages/subst/subst.h"
#include "solver/fixture.h"
#include "support/builder.h"

using namespace kel;
using kel::test::addLoad;
using kel::test::addSubst;

namespace {

// Every input except the window height is fixed; 90, 140 and 160 come back as the widths of the
// today, more and print buttons.
SubstLayout layoutAt(int h) { return substLayout(0, 106, 1200, h, 90, 140, 160, 16); }

TEST(SubstLayout, WithTheCalendarAt600AndWithoutAt500) {
  applyTheme(themeDefault);
  SubstLayout a = layoutAt(600);
  // The card starts 10 below the top of 106 and reaches 116 + 580 = 696, the bottom that the lower
  // areas are measured from.
  EXPECT_EQ(a.cy, 116);
  EXPECT_EQ(a.ch, 580);
  EXPECT_EQ(a.lw, 330);
  EXPECT_EQ(a.rx, 350);
  EXPECT_EQ(a.rw, 840);
  // The date row runs prev 24..54, date box 60..194, next 200..230 and today 236..326, with 6
  // between each.
  EXPECT_EQ(a.prev, (Area{24, 160, 30, 30}));
  EXPECT_EQ(a.today, (Area{236, 160, 90, 30}));
  EXPECT_EQ(a.next, (Area{200, 160, 30, 30}));
  EXPECT_EQ(a.dateBox, (Area{60, 160, 134, 30}));  // ends S(6) before bNext
  // The edit sits 8 in from the box's sides and 6 from its top and bottom: 134 - 16 = 118 wide and
  // 30 - 12 = 18 high.
  EXPECT_EQ(a.dateEdit, (Area{68, 166, 118, 18}));
  EXPECT_EQ(a.dayY, 198);
  EXPECT_EQ(a.listY, 232);
  EXPECT_EQ(calH(), 254);
  EXPECT_TRUE(a.calShown());
  // At 600 the 254-high calendar fits, so it starts at 696 - 254 = 442. The teacher list starts 26
  // below listY and ends 8 above the calendar: 442 - 232 - 34 = 176 high.
  EXPECT_EQ(a.calY, 696 - 254);
  EXPECT_EQ(a.lvT, (Area{18, 258, 314, 442 - 232 - 34}));
  // The more button is right-aligned to the left column's width of 330.
  EXPECT_EQ(a.more, (Area{330 - 140, 227, 140, 30}));
  EXPECT_EQ(a.print, (Area{1190 - 10 - 160, 124, 160, 30}));
  // The candidate list starts 30 below candY at 500 and is 148 high, ending at 648, 8 above the
  // assign row at 656.
  EXPECT_EQ(a.candY, 696 - 226);
  EXPECT_EQ(a.lvS, (Area{358, 162, 824, 470 - 116 - 54}));
  EXPECT_EQ(a.lvC, (Area{358, 500, 824, 696 - 18 - 30 - 470 - 30}));
  EXPECT_EQ(a.assignY, 696 - 40);

  // At 500 the calendar is dropped: calY falls onto the card's bottom and the teacher list grows
  // down to it. A click where the calendar was hits nothing.
  SubstLayout b = layoutAt(500);
  EXPECT_FALSE(b.calShown());
  EXPECT_EQ(b.calY, b.cy + b.ch);
  EXPECT_EQ(b.lvT.y + b.lvT.h, b.cy + b.ch - 8);  // down to S(8) above the card's bottom
  EXPECT_FALSE(calGeom(b).shown);
  EXPECT_EQ(calHit(calGeom(b), Date{2026, 3, 1}, 100, b.cy + b.ch - 20).kind, 0);

  // A tiny window: nothing negative.
  SubstLayout c = substLayout(0, 106, 100, 10, 90, 140, 160, 16);
  // A 100 by 10 window has less room than the margins need, so every size must stop at zero.
  for (const Area& r : {c.dateBox, c.dateEdit, c.lvT, c.lvS, c.lvC, c.print}) {
    EXPECT_GE(r.w, 0);
    EXPECT_GE(r.h, 0);
  }
  EXPECT_GE(c.rw, 0);
  EXPECT_GE(c.ch, 0);
}

// In each case the title box starts at 388 and the pill comes 10 after the title's end (388 + 250
// + 10 = 648). Once title, pill and the full button no longer fit with 8 between them, the button
// shrinks to its 44-wide icon and then the title is cut. At 800 the bare button starts at 736, so
// a pill after a 250 title only fits if the title is cut to 240: 638 + 90 = 728.
TEST(SubstLayout, TheTitlesPillStaysClearOfThePrintButton) {
  struct Case {
    int w, titleW, pillW;
    Area title;
    int pillX;
    bool bare;
  };
  // the card's title starts at 388; «Печать и отчёты» is 160 wide, 44 with its icon alone
  const Case cases[] = {
      {1200, 250, 90, {388, 128, 250, 24}, 648, false},  // as the page places it
      {800, 200, 90, {388, 128, 200, 24}, 598, true},    // the button loses its text
      {800, 250, 90, {388, 128, 240, 24}, 638, true},    // and the title ends with "…"
      {800, 300, 0, {388, 128, 300, 24}, 698, true},     // no pill: the title runs to the button
      {600, 250, 90, {388, 128, 40, 24}, 438, true},
  };
  for (const Case& c : cases) {
    SubstLayout L = substLayout(0, 106, c.w, 600, 90, 140, 160, 16);
    TitleRow r = titleRow(L, c.titleW, c.pillW, 44);
    EXPECT_EQ(r.title, c.title) << c.w << " " << c.titleW;
    EXPECT_EQ(r.printBare, c.bare) << c.w << " " << c.titleW;
    if (c.pillW > 0) {
      EXPECT_EQ(r.pillX, c.pillX) << c.w << " " << c.titleW;
    }
    EXPECT_EQ(r.print.x + r.print.w, L.print.x + L.print.w);
    EXPECT_EQ(r.print.w, c.bare ? 44 : 160);
    const int end = c.pillW > 0 ? r.pillX + c.pillW : r.title.x + r.title.w;
    EXPECT_LE(end, r.print.x - 8) << c.w << " " << c.titleW;
    EXPECT_LE(r.title.x + r.title.w, r.print.x - 8) << c.w << " " << c.titleW << ": the button in the title's box";
  }
}

// The grid holds 42 days in Monday-first rows, starting on the Monday of the week that holds the
// 1st. March 2026 opens on a Sunday, so six February days come first; June 2026 opens on a Monday,
// so it starts on the 1st.
TEST(SubstCalendar, DaysOfMarch2026AndJanuary2027) {
  auto m = calDays(Date{2026, 3, 1});
  EXPECT_EQ(m[0], (Date{2026, 2, 23}));
  EXPECT_EQ(m[6], (Date{2026, 3, 1}));  // row 0, column 6
  EXPECT_EQ(m[41], (Date{2026, 4, 5}));
  auto j = calDays(Date{2027, 1, 1});
  EXPECT_EQ(j[0], (Date{2026, 12, 28}));
  EXPECT_EQ(j[4], (Date{2027, 1, 1}));
  EXPECT_EQ(j[41], (Date{2027, 2, 7}));
  auto june = calDays(Date{2026, 6, 1});
  EXPECT_EQ(june[0], (Date{2026, 6, 1}));
  EXPECT_EQ(june[41], (Date{2026, 7, 12}));
  EXPECT_EQ(calTitle(Date{2026, 3, 1}), "Март 2026");
  EXPECT_EQ(calHeader(0), "Пн");
  EXPECT_EQ(calHeader(6), "Вс");
  EXPECT_EQ(monthAdd(Date{2026, 12, 1}, 1), (Date{2027, 1, 1}));
  EXPECT_EQ(monthAdd(Date{2027, 1, 1}, -1), (Date{2026, 12, 1}));
}

// Kinds -1 and 1 are the two arrows, 2 a day cell and 0 nothing. Measured from the inner right
// edge and the arrow row's top, the arrows are 24 high, and a 4-pixel gap (right - 28 to right -
// 25) separates them.
TEST(SubstCalendar, HitsOnArrowsTheirGapAndDayCells) {
  SubstLayout L = layoutAt(600);
  CalGeom g = calGeom(L);
  const Date march{2026, 3, 1};
  const int right = L.lx + L.lw - 14, ay = L.calY + 8;
  // Seven columns share 302 pixels, rounded down to 43 each.
  EXPECT_EQ(g.cw, 302 / 7);
  EXPECT_EQ(calHit(g, march, right - 52, ay).kind, -1);
  EXPECT_EQ(calHit(g, march, right - 29, ay + 23).kind, -1);
  EXPECT_EQ(calHit(g, march, right - 28, ay).kind, 0);  // the gap
  EXPECT_EQ(calHit(g, march, right - 25, ay).kind, 0);
  EXPECT_EQ(calHit(g, march, right - 24, ay).kind, 1);
  EXPECT_EQ(calHit(g, march, right - 1, ay + 23).kind, 1);
  EXPECT_EQ(calHit(g, march, right - 1, ay + 24).kind, 0);
  EXPECT_EQ(calHit(g, march, g.x0 + 3, g.gy - 5).kind, 0);  // the weekday header
  CalHit first = calHit(g, march, g.x0, g.gy);
  EXPECT_EQ(first.kind, 2);
  EXPECT_EQ(first.date, (Date{2026, 2, 23}));
  CalHit sunday = calHit(g, march, g.x0 + 6 * g.cw + 1, g.gy + 2);
  EXPECT_EQ(sunday.date, (Date{2026, 3, 1}));
  // The last cell's far corner is one pixel inside x0 + 7 * 43 and gy + 6 * chh; one past either
  // edge hits nothing.
  CalHit last = calHit(g, march, g.x0 + 7 * g.cw - 1, g.gy + 6 * g.chh - 1);
  EXPECT_EQ(last.date, (Date{2026, 4, 5}));
  EXPECT_EQ(calHit(g, march, g.x0 + 7 * g.cw, g.gy).kind, 0);
  EXPECT_EQ(calHit(g, march, g.x0, g.gy + 6 * g.chh).kind, 0);
}

// Records with a lost load or a date not in dd.mm.yyyy form add nothing. March holds 4 records
// from 2 distinct absent teachers (5 and 6), 1 of them without a substitute. Once that one is
// covered, the uncovered part is left off rather than shown as 0. Here a day reads 1 when all its
// records are covered and 2 when one is not.
TEST(SubstCalendar, MarksAndSummarySkipLostRecords) {
  ProjectP p = NewProject();
  LoadP l = addLoad(*p, 0, 0, 0, 2);
  addSubst(*p, "02.03.2026", 0, 1, l->ID, 5, 7);
  addSubst(*p, "02.03.2026", 0, 2, l->ID, 5, 0);
  addSubst(*p, "02.03.2026", 0, 3, l->ID, 6, 8);
  addSubst(*p, "03.03.2026", 1, 1, l->ID, 5, 7);
  addSubst(*p, "04.03.2026", 2, 1, 999, 5, 0);  // its load is gone
  addSubst(*p, "4.3.2026", 2, 1, l->ID, 5, 0);  // no date
  addSubst(*p, "01.04.2026", 2, 1, l->ID, 9, 0);
  auto marks = calMarks(*p);
  EXPECT_EQ(marks["02.03.2026"], 2);
  EXPECT_EQ(marks["03.03.2026"], 1);
  EXPECT_EQ(marks.count("04.03.2026"), 0u);
  EXPECT_EQ(calSummary(*p, Date{2026, 3, 1}), "За месяц замен: 4 · отсутствовали: 2 · без замены: 1");
  EXPECT_EQ(calSummary(*p, Date{2026, 5, 1}), "За месяц замен: 0");
  p->Subs[1]->Teacher = 3;
  EXPECT_EQ(calSummary(*p, Date{2026, 3, 1}), "За месяц замен: 4 · отсутствовали: 2");
}

// The month as the calendar paints it: the marks against calMarks made afresh, the summary
// as the page shows it.
void expectMonth(const CalMonthMarks& got, const Project& p, Date month, const std::string& summary) {
  // Day d is compared with calMarks' entry for its formatted date, or 0. Slots past the month's
  // end, such as the 31st of February, must read 0.
  const auto marks = calMarks(p);
  for (int d = 1; d <= 31; d++) {
    auto it = validDate(month.y, month.m, d) ? marks.find(formatDate(Date{month.y, month.m, d})) : marks.end();
    EXPECT_EQ(got.marks[size_t(d - 1)], it == marks.end() ? 0 : it->second) << formatDate(month) << " day " << d;
  }
  EXPECT_EQ(got.summary, summary) << formatDate(month);
}

// March counts 5: two records on the 2nd, two on the 31st and the padded 6th. They come from 2
// absent teachers, with one uncovered each on the 2nd and the 31st. Period 14 and the impossible
// 31.02 are left out. 29.02.2028 is a real leap day, and year 999 still counts.
TEST(SubstCalendar, OnePassGivesTheMarksAndSummaryOfEveryMonth) {
  ProjectP p = NewProject();
  LoadP l = addLoad(*p, 0, 0, 0, 2);
  const int32_t L = l->ID;
  struct {
    const char* date;
    int day, per;
    int32_t load, absent, teacher;
  } const records[] = {
      {"02.03.2026", 0, 1, L, 5, 7},  {"02.03.2026", 0, 2, L, 5, 0},
      {"31.03.2026", 1, 1, L, 6, 7},  {"31.03.2026", 1, 1, L, 6, 0},
      {"04.03.2026", 2, 1, 999, 5, 0},  // its load is gone
      {"05.03.2026", 2, 14, L, 5, 0},   // outside the grid
      {"4.3.2026", 2, 1, L, 5, 0},
      {" 06.03.2026", 2, 1, L, 5, 7},  // counted in the month, marks no day
      {"31.02.2026", 2, 1, L, 5, 0},   // no such day
      {"29.02.2028", 2, 1, L, 8, 0},  {"01.01.0999", 2, 1, L, 8, 7},
  };
  for (const auto& r : records) addSubst(*p, r.date, r.day, r.per, r.load, r.absent, r.teacher);
  const struct {
    Date month;
    const char* summary;
  } months[] = {
      {{2026, 3, 1}, "За месяц замен: 5 · отсутствовали: 2 · без замены: 2"},
      {{2026, 2, 1}, "За месяц замен: 0"},
      {{2026, 4, 1}, "За месяц замен: 0"},
      {{2028, 2, 1}, "За месяц замен: 1 · отсутствовали: 1 · без замены: 1"},
      {{999, 1, 1}, "За месяц замен: 1 · отсутствовали: 1"},
  };
  for (const auto& m : months) expectMonth(calMonthMarks(*p, m.month), *p, m.month, m.summary);
  // The 31st is slot 30. The 6th stays 0 because its padded text matches no day key.
  EXPECT_EQ(calMonthMarks(*p, Date{2026, 3, 1}).marks[30], 2);
  EXPECT_EQ(calMonthMarks(*p, Date{2026, 3, 1}).marks[5], 0);
}

// The calendar's month kept between paints is made again after every store of the page (new
// records, and a substitute changed in place), a turn of the month, and a change of the data.
TEST(SubstCalendar, TheKeptMonthFollowsStoresMonthsAndData) {
  test::School s;
  ClassP A = s.cls("5А"), B = s.cls("5Б");
  SubjectP math = s.subject("Математика", 5, 6);
  TeacherP X = s.teacher("Иванов Иван Иванович"), T1 = s.teacher("Петров Пётр Петрович");
  LoadP lx = s.load(A, math, X, 1), l1 = s.load(B, math, T1, 1);
  s.lesson(lx, 0, 3);
  s.lesson(l1, 0, 2);
  SubstCore page;
  page.proj = s.p;
  page.tt = TimetableView(s.solver());
  page.setDate("02.03.2026");
  int dataVer = 1;
  CalCache cache;
  // The kept month is asked for with the data version, the page's subsVer and the shown month, and
  // the checks below move each of them in turn.
  auto shown = [&] { return cache.get(*page.proj, dataVer, page.subsVer, page.calMon); };
  auto check = [&](const char* summary) {
    SCOPED_TRACE(summary);
    const CalMonthMarks& got = shown();
    expectMonth(got, *page.proj, page.calMon, summary);
  };

  check("За месяц замен: 0");
  // builds() counts rebuilds, so an unchanged second call must not add one.
  const int builds = cache.builds();
  check("За месяц замен: 0");
  EXPECT_EQ(cache.builds(), builds);  // kept while nothing changes

  ASSERT_TRUE(page.tick(X->ID, true));
  page.reportTick();
  ASSERT_EQ(page.entries.size(), 1u);
  ASSERT_EQ(page.entries[0]->Teacher, T1->ID);
  check("За месяц замен: 1 · отсутствовали: 1");
  // Slot 1 is the 2nd of March; it reads 1 while the record is covered and 2 once it loses its
  // substitute in place.
  EXPECT_EQ(shown().marks[1], 1);

  page.sel = 0;
  page.assign(0);  // the same record, its substitute taken away
  check("За месяц замен: 1 · отсутствовали: 1 · без замены: 1");
  EXPECT_EQ(shown().marks[1], 2);

  // Turning the month away and back must show each month's own counts.
  page.calMon = monthAdd(page.calMon, 1);
  check("За месяц замен: 0");
  page.calMon = monthAdd(page.calMon, -1);
  check("За месяц замен: 1 · отсутствовали: 1 · без замены: 1");

  // With the load deleted the record no longer counts; moving the data version is what makes the
  // month again.
  page.proj->DeleteLoad(lx->ID);  // the load page's delete, then the data version moves
  dataVer++;
  check("За месяц замен: 0");
  EXPECT_EQ(shown().marks[1], 0);
}

// The summary in a narrow calendar, 10 px a character: the count of lessons without
// substitute is what stays.
TEST(SubstCalendar, TheSummaryKeepsItsUncoveredCount) {
  TextMeasure width = [](std::string_view s) { return 10 * int(toU32(s).size()); };
  // At 10 a character the full line is 52 long and needs 520. At 340 the absent part goes first,
  // leaving 33 characters (330). At 250 the first part is cut to «За месяц…», 25 characters in
  // all.
  const std::string all = "За месяц замен: 4 · отсутствовали: 2 · без замены: 1";
  struct {
    std::string text;
    int w;
    std::string shown;
  } cases[] = {
      {all, 520, all},
      {all, 340, "За месяц замен: 4 · без замены: 1"},
      {all, 250, "За месяц… · без замены: 1"},
      {all, 130, "без замены: 1"},
      {all, 60, "без…"},
      {"За месяц замен: 4 · отсутствовали: 2", 200, "За месяц замен: 4…"},
      {"За месяц замен: 0", 100, "За месяц…"},
  };
  for (const auto& c : cases) {
    std::string got = calSummaryFit(c.text, c.w, width);
    EXPECT_EQ(got, c.shown) << c.w;
    EXPECT_LE(width(got), c.w) << c.w;
  }
}

TEST(SubstTexts, LinesTitlesPillMenusAndRows) {
  applyTheme(themeDefault);
  // Days follow the page's codes: 0 and up a weekday, -1 a text that is no date, -2 a day without
  // lessons.
  EXPECT_EQ(weekdayLine(2).text, "Среда");
  EXPECT_EQ(weekdayLine(2).color, colAccentDark);
  EXPECT_EQ(weekdayLine(-1).text, "Введите дату: дд.мм.гггг");
  EXPECT_EQ(weekdayLine(-2).text, "Выходной — уроков нет");
  EXPECT_EQ(weekdayLine(-2).color, colWarning);
  EXPECT_EQ(rightTitle("04.03.2026", 2), "Замены на 04.03.2026, среда");
  EXPECT_EQ(rightTitle("08.03.2026", -2), "Замены");

  ProjectP p = NewProject();
  auto c = kel::test::addRecord(*p, p->Classes);
  c->Name = "5А";
  auto s = kel::test::addRecord(*p, p->Subjects);
  s->Name = "Английский язык";
  auto t = kel::test::addRecord(*p, p->Teachers);
  t->Name = "Иванова Анна Петровна";
  t->Short = "Иванова А.П.";
  LoadP l = addLoad(*p, c->ID, s->ID, t->ID, 2, 0, 2, 2);
  SubstP a = addSubst(*p, "04.03.2026", 2, 1, l->ID, t->ID, 0);
  SubstP lost = addSubst(*p, "04.03.2026", 2, 2, 999, t->ID, 0);
  // A pill over only lost records is empty, and a lost record adds nothing to the uncovered count.
  EXPECT_EQ(substPill(*p, {lost}).text, "");
  PillLook open = substPill(*p, {a, lost});
  EXPECT_EQ(open.text, "без замены: 1");
  EXPECT_EQ(open.fg, colDanger);
  // Per 1 is shown as lesson 2. The last cell says there is no substitute while Teacher is 0.
  EXPECT_EQ(entryRow(*p, *a),
            (std::vector<std::string>{"2 · 09:25–10:10", "5А", "Английский язык (гр.2)", "Иванова А.П.", "— нет замены —"}));
  // Only column 4 is coloured: danger while uncovered, success once covered, and 0 for other
  // columns or no entry.
  EXPECT_EQ(entryColor(*p, a.get(), 4), colDanger);
  EXPECT_EQ(entryColor(*p, a.get(), 3), 0u);
  EXPECT_EQ(entryColor(*p, nullptr, 4), 0u);
  // A record whose load is gone gets the prompt to choose a lesson instead of a heading.
  EXPECT_EQ(candHeading(*p, a), "Кем заменить: 2-й урок, 5А, Английский язык");
  EXPECT_EQ(candHeading(*p, lost), "Выберите урок в списке выше, чтобы сменить замену");
  a->Teacher = t->ID;
  EXPECT_EQ(substPill(*p, {a}).text, "все уроки закрыты");
  EXPECT_EQ(entryColor(*p, a.get(), 4), colSuccess);
  // The assigned candidate is marked in column 0, and column 2 shows the candidate's count.
  EXPECT_EQ(candRow(*p, candidate{t->ID, 12, "свободен", 2}, t->ID)[0], "Иванова Анна Петровна  (назначен)");
  EXPECT_EQ(candRow(*p, candidate{t->ID, 12, "свободен", 2}, 0)[2], "2");

  // The flag decides whether the print entry is greyed; menuChoice(m, 1) gives 0 while it is and 1
  // once it is not.
  Menu m = printMenu("04.03.2026", false);
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].text, "Лист замен на 04.03.2026 — печать");
  EXPECT_TRUE(m[0].greyed);
  EXPECT_EQ(m[1].text, "Лист замен на 04.03.2026 — картинка для чата");
  EXPECT_TRUE(m[2].separator);
  EXPECT_EQ(m[3].text, "Учёт замен за март 2026 — Excel");
  EXPECT_EQ(m[4].text, "Учёт замен за март 2026 — печать");
  EXPECT_EQ(menuChoice(m, 1), 0);
  EXPECT_EQ(menuChoice(printMenu("04.03.2026", true), 1), 1);
  EXPECT_EQ(moreMenu()[1].text, "До конца недели");

  // On a day without lessons the sheet names Saturday (5), both for the Saturday and for the
  // Sunday.
  EXPECT_EQ(sheetDay("07.03.2026", -2), 5);
  EXPECT_EQ(sheetDay("08.03.2026", -2), 5);  // a Sunday is never named
  EXPECT_EQ(sheetDay("06.03.2026", 4), 4);
  EXPECT_EQ(pictureSubtitle(*p, 2), "Среда · Моя школа");
  EXPECT_EQ(pictureSubtitle(*p, -2), "Моя школа");
  // A school name longer than 1000 characters is cut to 1000 and ends with "…".
  p->School = std::string(1001, 'S');
  EXPECT_EQ(pictureSubtitle(*p, 2), "Среда · " + std::string(1000, 'S') + "…");
}

}  // namespace
