/*
 * Checks how a built SubReport becomes output. subReportSheets gives a summary sheet and a list
 * sheet, with fixed widths, frozen rows, styles and numeric flags. subReportHTML gives a page that
 * escapes project text, and the export functions write both as files. Month's school and teacher
 * names contain HTML-special characters. Its three substitutions include a padded date, a lesson
 * not held and a substitute ID that matches no teacher. Guard resets the test clock however a test
 * ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "export/export.h"
#include "export/report.h"
#include "fixture.h"
#include "model/text.h"
#include "support/testutil.h"

using namespace kel;
using kel::test::School;

namespace {

// An inclusive range covering March 2026, which periodTitle names "март 2026".
const Date mar1{2026, 3, 1}, mar31{2026, 3, 31};

struct Month : School {
  int32_t ivanov = teacher("Иванов Иван Иванович");
  // The <, >, & and quotes must reach the sheets unchanged but appear escaped in the page.
  int32_t petrova = teacher("Петрова <Анна> & \"Сергеевна\"");
  int32_t c5a = cls("5А");
  int32_t math = subject("Математика");
  int32_t lMath = load(c5a, math, ivanov, 5);
  int32_t lPetr = load(c5a, math, petrova, 1);

  Month() {
    // Replaces the name the School constructor set.
    p->School = "Школа <№5> & 'сад'";
    // Arguments are date, day, period, load, absent teacher and covering teacher. Period index 2
    // is shown as "3".
    sub("10.03.2026", 1, 2, lMath, ivanov, petrova);
    // The padded date still parses, and covering teacher 0 marks the lesson as not held.
    sub(" 03.03.2026 ", 1, 0, lMath, ivanov, 0);
    sub("03.03.2026", 1, 1, lPetr, petrova, 4242);  // substitute no longer exists
  }
};

std::vector<std::string> values(const std::vector<xCell>& row) {
  std::vector<std::string> v;
  for (const auto& c : row) v.push_back(c.v);
  return v;
}

// The destructor runs even when an ASSERT leaves the test early, so no fixed clock leaks into
// other tests.
struct Guard {
  ~Guard() {
    setClockForTest(nullptr);
  }
};

}  // namespace

TEST(ReportWorkbook, SummarySheet) {
  Month m;
  SubReport r = BuildSubReport(*m.p, mar1, mar31);
  std::vector<xSheet> sh = subReportSheets(*m.p, r);
  ASSERT_EQ(sh.size(), 2u);
  const xSheet& s = sh[0];
  EXPECT_EQ(s.name, "Итоги");
  EXPECT_EQ(s.widths, (std::vector<double>{36, 16, 18, 14, 40}));
  // Freezing at A3 (fy 2) keeps the title row and the header row in view, and only those two rows
  // get heights.
  EXPECT_EQ(s.freeze, "A3");
  EXPECT_EQ(s.fx, 0);
  EXPECT_EQ(s.fy, 2);
  EXPECT_EQ(s.height, (std::vector<double>{24, 22}));
  ASSERT_EQ(s.rows.size(), 6u);  // title, head, three teachers, total
  ASSERT_EQ(s.rows[0].size(), 1u);
  // The title is "Замены за ", then the period title, then " — " and the school name, unescaped.
  EXPECT_EQ(s.rows[0][0].v, "Замены за март 2026 — Школа <№5> & 'сад'");
  EXPECT_EQ(s.rows[0][0].style, xsTitle);
  EXPECT_EQ(values(s.rows[1]),
            (std::vector<std::string>{"Учитель", "Заменял, ч.", "Его заменяли, ч.", "Снято уроков", "Даты"}));
  for (const auto& c : s.rows[1]) EXPECT_EQ(c.style, xsHead);

  // Ivanov covered nothing, was absent twice, once with the lesson not held. His dates follow
  // their first appearance in the project list, 10.03 before 03.03.
  EXPECT_EQ(values(s.rows[2]), (std::vector<std::string>{"Иванов Иван Иванович", "0", "2", "1", "10.03, 03.03"}));
  EXPECT_EQ(values(s.rows[3]), (std::vector<std::string>{"Петрова <Анна> & \"Сергеевна\"", "1", "1", "0", "10.03, 03.03"}));
  // The covering ID 4242 matches no teacher, so its row shows "—" and sorts last.
  EXPECT_EQ(values(s.rows[4]), (std::vector<std::string>{"—", "1", "0", "0", "03.03"}));
  for (int i = 2; i <= 4; i++) {
    const auto& row = s.rows[size_t(i)];
    for (size_t c = 0; c < row.size(); c++) {
      EXPECT_EQ(row[c].style, xsBody);
      // Only the three count columns are numeric.
      EXPECT_EQ(row[c].num, c >= 1 && c <= 3) << i << ":" << c;
    }
  }
  const auto& total = s.rows[5];
  // Column sums: covered 0+1+1=2, absent 2+1+0=3, not held 1. The date column stays empty.
  EXPECT_EQ(values(total), (std::vector<std::string>{"Итого", "2", "3", "1", ""}));
  for (size_t c = 0; c < 4; c++) EXPECT_EQ(total[c].style, xsLabel);
  EXPECT_EQ(total[4].style, xsBody);
  EXPECT_TRUE(total[1].num && total[2].num && total[3].num);
  EXPECT_FALSE(total[0].num || total[4].num);
}

TEST(ReportWorkbook, AllSheet) {
  Month m;
  std::vector<xSheet> sh = subReportSheets(*m.p, BuildSubReport(*m.p, mar1, mar31));
  const xSheet& s = sh.at(1);
  EXPECT_EQ(s.name, "Все замены");
  EXPECT_EQ(s.widths, (std::vector<double>{12, 8, 10, 26, 32, 32}));
  EXPECT_EQ(s.freeze, "A2");
  EXPECT_EQ(s.fy, 1);
  EXPECT_TRUE(s.height.empty());
  // A header plus three records, ordered by date and then by period, with periods shown from 1.
  ASSERT_EQ(s.rows.size(), 4u);
  EXPECT_EQ(values(s.rows[0]),
            (std::vector<std::string>{"Дата", "Урок", "Класс", "Предмет", "Отсутствовал", "Заменял"}));
  EXPECT_EQ(values(s.rows[1]), (std::vector<std::string>{"03.03.2026", "1", "5А", "Математика",
                                                         "Иванов Иван Иванович", "урок снят"}));
  EXPECT_EQ(values(s.rows[2]), (std::vector<std::string>{"03.03.2026", "2", "5А", "Математика",
                                                         "Петрова <Анна> & \"Сергеевна\"", "—"}));
  EXPECT_EQ(s.rows[3][0].v, "10.03.2026");
  EXPECT_EQ(s.rows[3][1].v, "3");
  EXPECT_TRUE(s.rows[3][1].num);
  for (size_t c = 0; c < 6; c++) EXPECT_EQ(s.rows[3][c].style, xsBody);
}

TEST(ReportWorkbook, EmptyReport) {
  Month m;
  m.p->School = "";
  // 02.02 to 09.02 is not a whole month, so the dated title is used; the empty school leaves the
  // trailing " — ".
  std::vector<xSheet> sh = subReportSheets(*m.p, BuildSubReport(*m.p, {2026, 2, 2}, {2026, 2, 9}));
  // Only the title, the header and the zero totals remain.
  ASSERT_EQ(sh[0].rows.size(), 3u);
  EXPECT_EQ(sh[0].rows[0][0].v, "Замены за 02.02.2026 – 09.02.2026 — ");
  EXPECT_EQ(values(sh[0].rows[2]), (std::vector<std::string>{"Итого", "0", "0", "0", ""}));
  EXPECT_EQ(sh[1].rows.size(), 1u);
}

TEST(ReportPage, ContentAndEscaping) {
  Guard g;
  Month m;
  LocalTime t{{2026, 4, 1}, 9, 5, 0};
  setClockForTest(&t);
  // Colors appear in the page as # and six upper-case hex digits, so 0xFF00cdef shows as #00CDEF.
  const ExportColors colors{0x12ab34, 0xFF00cdef};
  std::string h = subReportHTML(*m.p, BuildSubReport(*m.p, mar1, mar31), colors);
  EXPECT_TRUE(startsWith(h, "<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Замены за март 2026</title><style>"));
  EXPECT_NE(h.find(exportCSS(colors)), std::string::npos);
  EXPECT_NE(h.find("#12AB34"), std::string::npos);
  EXPECT_NE(h.find("#00CDEF"), std::string::npos);
  EXPECT_NE(h.find("<h1>Замены за март 2026</h1>"), std::string::npos);
  // Apostrophes and double quotes are escaped as numeric entities. The line carries the total
  // hours (3) and the lessons not held (1).
  EXPECT_NE(h.find("<div class=\"sub\">Школа &lt;№5&gt; &amp; &#39;сад&#39; · всего 3 ч., снято 1</div><nav></nav></header>"),
            std::string::npos);
  EXPECT_NE(h.find("<tr><th>Учитель</th><th class=\"n\">Заменял, ч.</th><th class=\"n\">Его заменяли, ч.</th>"
                   "<th class=\"n\">Снято</th><th>Даты</th></tr>"),
            std::string::npos);
  // In this row the first count is wrapped in <b>.
  EXPECT_NE(h.find("<tr><td>Иванов Иван Иванович</td><td class=\"n\"><b>0</b></td><td class=\"n\">2</td>"
                   "<td class=\"n\">1</td><td>10.03, 03.03</td></tr>"),
            std::string::npos);
  EXPECT_NE(h.find("<td>Петрова &lt;Анна&gt; &amp; &#34;Сергеевна&#34;</td>"), std::string::npos);
  EXPECT_EQ(h.find("<Анна>"), std::string::npos);
  EXPECT_NE(h.find("<h2>Все замены</h2>"), std::string::npos);
  EXPECT_NE(h.find("<tr><td>03.03.2026</td><td>1</td><td>5А</td><td>Математика</td><td>Иванов Иван Иванович</td>"
                   "<td><span class=\"x\">урок снят</span></td></tr>"),
            std::string::npos);
  EXPECT_EQ(h.find("За этот период замен нет"), std::string::npos);
  // The footer stamp comes from the test clock set above.
  EXPECT_TRUE(endsWith(h, "<div class=\"foot\">Kelmora · 01.04.2026 09:05</div></main></body></html>"));
}

TEST(ReportPage, EmptyReport) {
  Month m;
  std::string h = subReportHTML(*m.p, BuildSubReport(*m.p, {2026, 2, 1}, {2026, 2, 28}));
  EXPECT_NE(h.find("<title>Замены за февраль 2026</title>"), std::string::npos);
  EXPECT_NE(h.find("всего 0 ч., снято 0"), std::string::npos);
  // With no records the table gets one row spanning its five columns.
  EXPECT_NE(h.find("<tr><td colspan=\"5\">За этот период замен нет</td></tr>"), std::string::npos);
}

// Writes the files that the independent readers open: check_report.py runs this test with
// KEL_REPORT_FILES naming a folder under the build folder. Without it the files go to a
// temporary folder.
TEST(ReportFiles, WriteForReaders) {
  // Declared before the clock is set, so the reset happens when the test leaves.
  Guard g;
  Month m;
  LocalTime t{{2026, 4, 1}, 9, 5, 0};
  setClockForTest(&t);
  const ExportColors colors{0x0F766E, 0x14B8A6};
  kel::test::TempDir tmp;
  const char* sub = std::getenv("KEL_REPORT_FILES");
  // KEL_REPORT_FILES names a path under KEL_BUILD_DIR.
  std::string dir = sub ? std::string(KEL_BUILD_DIR) + "/" + sub : tmp.path("files");
  // makeDirs and the exporters return an empty string on success and error text on failure.
  ASSERT_EQ(makeDirs(dir), "");
  SubReport r = BuildSubReport(*m.p, mar1, mar31);
  EXPECT_EQ(ExportSubReportXLSX(*m.p, r, dir + "/Замены за март 2026.xlsx", colors), "");
  EXPECT_EQ(ExportSubReportHTML(*m.p, r, dir + "/Замены за март 2026.html", colors), "");
  SubReport none = BuildSubReport(*m.p, {2026, 2, 1}, {2026, 2, 28});
  EXPECT_EQ(ExportSubReportXLSX(*m.p, none, dir + "/empty.xlsx", colors), "");
  EXPECT_EQ(ExportSubReportHTML(*m.p, none, dir + "/empty.html", colors), "");
}

TEST(ReportFiles, WriteFailureIsReturned) {
  Month m;
  kel::test::TempDir tmp;
  SubReport r = BuildSubReport(*m.p, mar1, mar31);
  // The nested folders do not exist, and the exporters are expected to fail rather than create
  // them.
  std::string bad = tmp.path("нет/такой/папки/отчёт");
  EXPECT_NE(ExportSubReportXLSX(*m.p, r, bad + ".xlsx"), "");
  EXPECT_NE(ExportSubReportHTML(*m.p, r, bad + ".html"), "");
  // A failed HTML export leaves no file behind.
  EXPECT_FALSE(fileExists(bad + ".html"));
}
