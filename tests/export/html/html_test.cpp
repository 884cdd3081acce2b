/*
 * Checks the HTML export: the escaping and colour helpers, the stylesheet, the slot index built
 * from the lessons, the week timetable page with its class, teacher, room and overall views, the
 * substitution sheet, and writing both pages to disk. Most tests take the shared export fixture,
 * change it a little, render a page to a string and search that string for exact markup. The local
 * count and between helpers cut the page down so that each check looks at one card, section or
 * table only. The substitution tests pin the clock in SetUp and release it in TearDown, so the
 * date and time printed in the sheet's footer are fixed.
 */
#include <gtest/gtest.h>

#include <regex>

#include "export/dates.h"
#include "export/export.h"
#include "export/xlsx/fixture.h"
#include "kel_version.h"
#include "support/testutil.h"

namespace kel {
namespace {

// Counts occurrences that do not overlap, because the search resumes just past each hit:
// count("aaaa", "aa") is 2, not 3.
size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) n++;
  return n;
}

// The text between the first occurrence of from and the next occurrence of to after it.
std::string between(const std::string& s, const std::string& from, const std::string& to) {
  size_t a = s.find(from);
  if (a == std::string::npos) return "";
  a += from.size();
  size_t b = s.find(to, a);
  // When either marker is missing the result is empty, so a later find on it returns npos and an
  // EXPECT_NE check fails instead of quietly searching the whole page.
  return b == std::string::npos ? "" : s.substr(a, b - a);
}

TEST(HtmlExport, EscapingAndColors) {
  // Each of the five markup characters becomes an entity, and both quote characters use numeric
  // entities.
  EXPECT_EQ(esc("a&b'c<d>e\"f"), "a&amp;b&#39;c&lt;d&gt;e&#34;f");
  // Cyrillic text, the numero sign, newline and tab pass through unchanged; only markup characters
  // and content the cleaner rejects are altered.
  EXPECT_EQ(esc("Школа\n№1\t"), "Школа\n№1\t");
  // cleaned as the workbooks are: no controls, no noncharacters, no broken UTF-8
  EXPECT_EQ(esc("a\x01" "b\x1F\xEF\xBF\xBE" "c\xFF"), "abc\xEF\xBF\xBD");
  // hexc prints the low 24 bits as six upper-case hex digits with leading zeros, so 0x00000F keeps
  // its zeros and the top byte of 0xFF123456 is dropped.
  EXPECT_EQ(hexc(0xE86A16), "#E86A16");
  EXPECT_EQ(hexc(0x00000F), "#00000F");
  EXPECT_EQ(hexc(0xFF123456), "#123456");
}

TEST(HtmlExport, StyleSheetTakesBothAccents) {
  // Each accent is written into its own custom property, and the top bytes 0x7F and 0x00 are
  // dropped just as hexc drops them.
  std::string css = exportCSS({0x7F0A0B0C, 0x00ABCDEF});
  EXPECT_NE(css.find("--acc:#0A0B0C;--acc2:#ABCDEF}"), std::string::npos);
  EXPECT_EQ(css.find('@'), css.find("@media"));  // no insertion point left
  EXPECT_NE(css.find("max-width:100%"), std::string::npos);
}

TEST(HtmlExport, WeekIndex) {
  auto f = test::makeExportFixture();
  Project& p = *f.p;
  // Appends a lesson for the given load, day, period and length, not pinned, on top of the lessons
  // the fixture already holds.
  auto add = [&](int32_t load, int d, int per, int len) {
    auto ls = std::make_shared<Lesson>();
    *ls = Lesson{load, d, per, len, false};
    p.Lessons.push_back(ls);
  };
  add(f.lMat, 6, 0, 1);           // beyond Saturday
  add(f.lMat, 2, 13, 2);          // the second period would be 14
  add(f.lMat, -1, 0, 1);          // hand-edited nonsense
  add(f.lMat, 3, 2147483647, 2);  // no overflow
  add(9999, 4, 0, 1);             // load gone
  add(f.lMat, 5, 10, 1);          // beyond Days and Periods, inside the grid
  // The index always has 84 slots: lessons outside that grid, or with a missing load, are left
  // out, and a lesson that runs past the grid keeps only the periods inside it.
  WeekIndex idx = slotIndex(p);
  ASSERT_EQ(idx.size(), 84u);
  // BusyIdx(0, 1) is index 1, which is why the next lines can index idx[1] directly; the slot's
  // two entries come out ordered by group.
  ASSERT_EQ(idx[BusyIdx(0, 1)].size(), 2u);
  EXPECT_EQ(idx[1][0].L->Group, 1);
  EXPECT_EQ(idx[1][1].L->Group, 2);
  EXPECT_EQ(idx[BusyIdx(1, 2)].size(), 1u);
  EXPECT_EQ(idx[BusyIdx(1, 3)].size(), 1u);
  // Both periods of a double point to the same lesson, so a consumer can tell one two-hour lesson
  // from two separate ones.
  EXPECT_EQ(idx[BusyIdx(1, 3)][0].Ls, idx[BusyIdx(1, 2)][0].Ls);
  // The two-period lesson starting at period 13 keeps only that period, because its second period
  // would fall outside the grid.
  EXPECT_EQ(idx[BusyIdx(2, 13)].size(), 1u);
  // Day 5, period 10 lies beyond the project's Days and Periods but inside the 84-slot grid, so
  // the index still keeps it.
  EXPECT_EQ(idx[BusyIdx(5, 10)].size(), 1u);
  size_t total = 0;
  for (auto& s : idx) total += s.size();
  // The sum covers the fixture's own lessons plus the two added entries that survive; the lessons
  // on day 6, on day -1, at the huge period and with the missing load add nothing.
  EXPECT_EQ(total, 1u + 2u + 2u + 1u + 1u);
}

TEST(HtmlExport, TimetablePage) {
  auto f = test::makeExportFixture();
  Project& p = *f.p;
  // The school name holds all five markup characters, so one value tests escaping in both the
  // title and the heading.
  p.School = "Школа <№1> & \"Ко\" 'Лицей'";
  auto empty = std::make_shared<Class>();
  empty->ID = p.NewID();
  empty->Name = "9В";
  p.Classes.push_back(empty);
  auto idle = std::make_shared<Teacher>();
  idle->ID = p.NewID();
  idle->Name = "Сидоров Олег";
  idle->Short = "Сидоров О.";
  p.Teachers.push_back(idle);
  // Index 6 is the seventh bell, so period 7 is left without a time.
  p.Bells.vecMut()[6] = "";  // no bell for period 7
  std::string h = timetableHTML(p);

  const std::string school = "Школа &lt;№1&gt; &amp; &#34;Ко&#34; &#39;Лицей&#39;";
  EXPECT_NE(h.find("<title>Расписание — " + school + "</title>"), std::string::npos);
  EXPECT_NE(h.find("<h1>" + school + "</h1>"), std::string::npos);
  // The raw name must not appear anywhere in the page, not even in an attribute or a script.
  EXPECT_EQ(h.find("<№1>"), std::string::npos);
  // This test does not pin the clock, so only the shape of the generation date, dd.mm.yyyy, can be
  // checked.
  EXPECT_TRUE(std::regex_search(h, std::regex("Расписание уроков · 2026–2027 · сформировано \\d\\d\\.\\d\\d\\.\\d{4}</div>")));
  EXPECT_NE(h.find("<button data-t=\"cls\" class=\"on\">Классы</button><button data-t=\"tch\">Учителя</button>"
                   "<button data-t=\"room\">Кабинеты</button><button data-t=\"all\">Общее</button>"),
            std::string::npos);
  // Each of the four sections appears exactly once, and only the classes section starts active,
  // matching the active button above.
  for (const char* id : {"<section id=\"cls\" class=\"on\">", "<section id=\"tch\">", "<section id=\"room\">",
                         "<section id=\"all\">"})
    EXPECT_EQ(count(h, id), 1u) << id;
  // The footer must come right before the end of main and the script, so nothing may be rendered
  // between them.
  EXPECT_NE(h.find("<div class=\"foot\">Сформировано программой Kelmora " KEL_VERSION " (Vintrel)</div>\n</main>\n<script>"),
            std::string::npos);

  // classes: every class has a card, the empty one with 0 and the head row only
  std::string c5a = between(h, "<div class=\"card\" id=\"c" + itoa(f.c5a) + "\">", "</table>");
  // The heading sums the class's weekly hours, 3 in the fixture.
  EXPECT_NE(c5a.find("<h2>5А<small>3 ч. в неделю</small></h2>"), std::string::npos);
  // The rows stop at the last period in which the class has a lesson, period 2, not at the
  // project's period count.
  EXPECT_EQ(count(c5a, "<tr>"), 3u);  // head row, periods 1 and 2
  // One empty corner cell plus one header per day, five days.
  EXPECT_EQ(count(c5a, "<th>"), 1u + 5u);
  // The period number cell shows the bell time right after the number.
  EXPECT_NE(c5a.find("<td class=\"n\"><b>1</b>08:30–09:15</td>"), std::string::npos);
  // chips: whole class, then group 1 before group 2
  size_t mat = c5a.find("<b>Математика</b><span>Иванова А.П. · 101</span>");
  size_t g1 = c5a.find("<b>Английский язык · гр.1</b><span>Smith J. · 101</span>");
  size_t g2 = c5a.find("<b>Английский язык · гр.2</b><span>Петров П. · 101</span>");
  EXPECT_NE(mat, std::string::npos);
  EXPECT_NE(g1, std::string::npos);
  // The chip for group 1 must come before the chip for group 2 within the card.
  EXPECT_LT(g1, g2);
  // The chip's background, text and border colours come from the subject's colour.
  EXPECT_NE(c5a.find("<div class=\"l\" style=\"background:#E3EEFF;color:#1E3A8A;border-color:#3B82F6\"><b>Математика"),
            std::string::npos);
  // The empty class has no closing table tag to stop at before the next card, so the slice ends at
  // the card's closing div.
  std::string c9 = between(h, "<div class=\"card\" id=\"c" + itoa(empty->ID) + "\">", "</div>\n");
  EXPECT_NE(c9.find("<h2>9В<small>0 ч. в неделю</small></h2><table><tr><th></th><th>Понедельник</th>"),
            std::string::npos);
  // A class without lessons still gets the head row with the day names, and nothing else.
  EXPECT_EQ(count(c9, "<tr>"), 1u);
  EXPECT_NE(h.find("<a href=\"#c" + itoa(empty->ID) + "\">9В</a>"), std::string::npos);

  // teachers: a teacher without lessons stays in the pick list but gets no card
  EXPECT_NE(h.find("<a href=\"#t" + itoa(idle->ID) + "\">Сидоров О.</a>"), std::string::npos);
  // No element carries the idle teacher's id, so the link above has no target on the page.
  EXPECT_EQ(h.find("id=\"t" + itoa(idle->ID) + "\""), std::string::npos);
  std::string petrov = between(h, "<div class=\"card\" id=\"t" + itoa(f.petrov) + "\">", "</table>");
  EXPECT_NE(petrov.find("<h2>Петров Пётр<small>3 ч.</small></h2>"), std::string::npos);  // double counts twice
  EXPECT_NE(petrov.find("<b>Физика</b><span>7Б · 202</span>"), std::string::npos);
  // The head row plus four periods, because this teacher's last lesson is in period 4.
  EXPECT_EQ(count(petrov, "<tr>"), 1u + 4u);  // up to period 4

  // rooms: no pick list, no ids
  std::string rooms = between(h, "<section id=\"room\">", "</section>");
  // Room cards differ from class and teacher cards: no pick list, and their headings carry no id.
  EXPECT_EQ(rooms.find("class=\"pick\""), std::string::npos);
  EXPECT_NE(rooms.find("<div class=\"card\"><h2>101<small>занят 3 ч.</small></h2>"), std::string::npos);
  // In a room card the chip names the class and the teacher in place of the room.
  EXPECT_NE(rooms.find("<b>Английский язык · гр.2</b><span>5А · Петров П.</span>"), std::string::npos);

  // the overall table: 35 body rows, a day cell per day, all periods even without a bell
  std::string all = between(h, "<table class=\"big\">", "</table>");
  // 5 days × 7 periods gives 35 body rows; period 7 is still shown although its bell is empty.
  EXPECT_EQ(count(all, "<tr>"), 1u + 35u);
  // Each day has one cell spanning its seven period rows, five cells in all.
  EXPECT_EQ(count(all, "<td class=\"day\" rowspan=\"7\">"), 5u);
  // Two empty corner headers, for day and period, then one column per class, the empty class
  // included.
  EXPECT_NE(all.find("<tr><th></th><th></th><th>5А</th><th>7Б</th><th>9В</th></tr>"), std::string::npos);
  EXPECT_NE(all.find("<td class=\"n\"><b>7</b></td>"), std::string::npos);
  // Five lessons in the fixture, each shown once in the overall table.
  EXPECT_EQ(count(all, "<div class=\"l\""), 5u);
}

// Unlike slotIndex, which keeps a lesson at day 5, period 10, the page drops it and does not count
// its hour, so the class heading shows 0 hours.
TEST(HtmlExport, LessonsOutsideTheWeekShowNowhere) {
  auto f = test::makeExportFixture();
  f.p->Lessons.clear();
  auto ls = std::make_shared<Lesson>();
  *ls = Lesson{f.lMat, 5, 10, 1, false};  // Saturday, period 11
  f.p->Lessons.push_back(ls);
  std::string h = timetableHTML(*f.p);
  EXPECT_EQ(h.find("<div class=\"l\""), std::string::npos);
  EXPECT_NE(h.find("<h2>5А<small>0 ч. в неделю</small></h2>"), std::string::npos);
}

class SubsSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pins the clock so that the footer time and date on the sheet are always the same.
    LocalTime t{{2026, 3, 5}, 9, 7, 0};
    setClockForTest(&t);
  }
  // Passing nullptr releases the clock, so the tests that follow use the real time again.
  void TearDown() override { setClockForTest(nullptr); }
  // Builds a substitution record for day 3 with the given period, load, absent teacher and
  // replacement; a replacement of 0 marks the lesson as removed.
  SubstP sub(int per, int32_t load, int32_t absent, int32_t teacher) {
    auto s = std::make_shared<Subst>();
    *s = Subst{"05.03.2026", 3, per, load, absent, teacher};
    return s;
  }
  test::ExportFixture f = test::makeExportFixture();
};

TEST_F(SubsSheet, RowsInPeriodOrder) {
  // The list is out of period order on purpose, with two records in period 1 in a set order and
  // one record whose load does not exist.
  std::vector<SubstP> subs = {sub(2, f.lPhys, f.petrov, 0), sub(0, f.lMat, f.ivanova, f.smith),
                              sub(1, f.lEng2, f.petrov, f.ivanova), sub(1, f.lEng1, f.smith, f.petrov),
                              sub(0, 9999, f.ivanova, f.smith)};
  // subsHTML sorts by period, and the copy proves it sorts its own list rather than the caller's.
  std::vector<SubstP> copy = subs;
  std::string h = subsHTML(*f.p, "05.03.2026", 3, subs);
  EXPECT_EQ(subs, copy);  // the caller's list is untouched
  EXPECT_NE(h.find("<title>Замены</title>"), std::string::npos);
  EXPECT_EQ(h.find("viewport"), std::string::npos);
  // The subtitle joins the school name, the weekday for day 3 and the date, followed by an empty
  // nav.
  EXPECT_NE(h.find("<h1>Замены уроков</h1><div class=\"sub\">Гимназия №1 · Четверг, 05.03.2026</div><nav></nav>"),
            std::string::npos);
  EXPECT_NE(h.find("<tr><th>Урок</th><th>Класс</th><th>Предмет</th><th>Отсутствует</th><th>Замена</th>"
                   "<th>Кабинет</th></tr>"),
            std::string::npos);
  EXPECT_NE(h.find(".x{color:#b91c1c;font-weight:600}"), std::string::npos);
  // The body starts just after the head row, so the count below sees data rows only.
  std::string body = between(h, "<th>Кабинет</th></tr>\n", "</table>");
  EXPECT_EQ(count(body, "<tr>"), 4u);  // the record of a deleted load is left out
  // Period 0 is shown as 1, followed by its bell times; the replacement teacher is in bold.
  size_t r0 = body.find("<tr><td><b>1</b> 08:30–09:15</td><td>5А</td><td>Математика</td><td>Иванова Анна Петровна"
                        "</td><td><b>Smith John</b></td><td>101</td></tr>");
  size_t r1a = body.find("<td>Петров Пётр</td><td><b>Иванова Анна Петровна</b>");
  size_t r1b = body.find("<td>Smith John</td><td><b>Петров Пётр</b>");
  // A replacement of 0 prints the red removal mark styled by the .x rule checked above.
  size_t r2 = body.find("<tr><td><b>3</b> 10:30–11:15</td><td>7Б</td><td>Физика</td><td>Петров Пётр</td>"
                        "<td><span class=\"x\">урок снят</span></td><td>202</td></tr>");
  ASSERT_NE(r0, std::string::npos);
  ASSERT_NE(r1a, std::string::npos);
  ASSERT_NE(r1b, std::string::npos);
  ASSERT_NE(r2, std::string::npos);
  EXPECT_LT(r0, r1a);
  EXPECT_LT(r1a, r1b);  // same period: the given order
  EXPECT_LT(r1b, r2);
  // The footer takes its date and time from the clock pinned in SetUp.
  EXPECT_NE(h.find("<div class=\"foot\">Kelmora · 05.03.2026 09:07</div>"), std::string::npos);
}

TEST_F(SubsSheet, EmptyAndOddInput) {
  // With no date and day 0 the subtitle ends with the weekday alone, with no comma, and the empty
  // table gets one row spanning all six columns.
  std::string h = subsHTML(*f.p, "", 0, {});
  EXPECT_NE(h.find("<tr><td colspan=\"6\">Замен нет</td></tr>"), std::string::npos);
  EXPECT_NE(h.find("Гимназия №1 · Понедельник</div>"), std::string::npos);

  // every record left out (its load is gone): nothing to show
  h = subsHTML(*f.p, "", 0, {sub(0, 9999, 1, 2)});
  // The only record points to a missing load, so the table is empty and shows the same message.
  EXPECT_NE(h.find("Замен нет"), std::string::npos);

  // a day number outside the week: the date's own weekday, else Saturday
  EXPECT_NE(subsHTML(*f.p, "", 7, {}).find("Гимназия №1 · Суббота</div>"), std::string::npos);
  // Day 6 is outside the day numbers here, so the weekday comes from the date itself.
  EXPECT_NE(subsHTML(*f.p, "08.03.2026", 6, {}).find("Гимназия №1 · Воскресенье, 08.03.2026</div>"),
            std::string::npos);
  // A negative day with a date also takes the date's weekday.
  EXPECT_NE(subsHTML(*f.p, "05.03.2026", -1, {}).find(" · Четверг, 05.03.2026</div>"), std::string::npos);

  // hand-edited periods outside the day are skipped, as the report skips them
  h = subsHTML(*f.p, "<05>", 2,
               {sub(-1, f.lMat, f.ivanova, 0), sub(2147483647, f.lMat, f.ivanova, 0), sub(13, f.lMat, f.ivanova, 0)});
  // Period -1 would print as 0 and is skipped.
  EXPECT_EQ(h.find("<tr><td><b>0</b>"), std::string::npos);
  // INT_MAX would print as 2147483648 if one were added without overflow; the record is skipped,
  // so neither that nor a wrapped value appears.
  EXPECT_EQ(h.find("<tr><td><b>2147483648</b>"), std::string::npos);
  EXPECT_NE(h.find("<tr><td><b>14</b>"), std::string::npos);  // the last period of the grid stays
  // The date string is used as given but escaped, and day 2 gives Wednesday.
  EXPECT_NE(h.find("Среда, &lt;05&gt;</div>"), std::string::npos);
}

TEST(HtmlExport, FilesAreWritten) {
  auto f = test::makeExportFixture();
  test::TempDir dir;
  std::string page = dir.path("Расписание.html"), sheet = dir.path("Замены 05.03.2026.html");
  // Both writers return an empty string on success and error text otherwise.
  ASSERT_EQ(ExportHTML(*f.p, page), "");
  ASSERT_EQ(ExportSubsHTML(*f.p, "05.03.2026", 3, {}, sheet), "");
  std::string a = test::readAll(page);
  // rfind with position 0 checks that the page starts with the doctype and the Russian language
  // tag.
  EXPECT_EQ(a.rfind("<!DOCTYPE html>\n<html lang=\"ru\">", 0), 0u);
  EXPECT_NE(test::readAll(sheet).find("Замен нет"), std::string::npos);
  // Writing into a folder that does not exist must return an error text, not an empty string.
  EXPECT_NE(ExportHTML(*f.p, dir.path("нет/папки.html")), "");
}

}  // namespace
}  // namespace kel
