/*
 * Tests the low-level workbook writer: column letters, XML escaping and text cleaning, the
 * worksheet XML an xSheet produces, the cap on cell text length, the styles part, the package's
 * parts and their order, the ZIP writer on empty input, and writeXLSX replacing a file. Archives
 * are read back with test::readZip, which checks CRCs and the central directory, so the tests
 * assert on parsed entries rather than raw bytes.
 */
#include <gtest/gtest.h>

#include "export/export.h"
#include "export/xlsx.h"
#include "export/zip_write.h"
#include "export/xlsx/zipread.h"
#include "support/testutil.h"

namespace kel {
namespace {

TEST(XlsxWriter, ColumnNames) {
  struct Case {
    int i;
    const char* want;
  } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {29, "AD"}, {701, "ZZ"}, {702, "AAA"}};
  for (auto& c : cases) EXPECT_EQ(colName(c.i), c.want) << c.i;
}

TEST(XlsxWriter, XmlEscaping) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"a&b<c>d\"e", "a&amp;b&lt;c&gt;d&quot;e"},
      {"it's", "it's"},
      {"две\nстроки\tи\r", "две\nстроки\tи\r"},
      {std::string("x\x01y\x08\x0B\x0C\x0E\x1Fz", 10), "xyz"},
      {std::string("nul\0!", 5), "nul!"},
      {"a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c", "abc"},           // U+FFFE, U+FFFF
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},                        // U+FFFD itself stays
      {"bad\xC3(\xFF", "bad\xEF\xBF\xBD(\xEF\xBF\xBD"},       // invalid bytes become U+FFFD
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // an encoded surrogate
      {"Ёж 😀", "Ёж 😀"},
  };
  // Markup characters become entities and the apostrophe stays. Tab, newline and CR are kept;
  // other control bytes, NUL, U+FFFE and U+FFFF are dropped. Each invalid byte, including each
  // byte of an encoded surrogate, becomes U+FFFD.
  for (auto& c : cases) EXPECT_EQ(xmlEsc(c.in), c.want) << c.in;
}

TEST(XlsxWriter, SheetDocument) {
  xSheet s;
  s.name = "Лист";
  s.widths = {5.5, 70, 13};
  // A height of 0 writes the row with no ht attribute.
  s.height = {24, 0};
  // The third row is empty and is still written, as an element with no cells.
  s.rows = {{{"Заголовок", xsTitle}},
            {{"", xsBody}, {"", xsBody, true}, {"7", xsBody, true}, {"a & \"b\"\nc", xsHead}},
            {},
            {{"x", xsPlain}}};
  s.merges = {"A3:A9", "B1:C1"};
  std::string x = s.xml();
  // rfind at position 0 checks that the declaration opens the document.
  EXPECT_EQ(x.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u);
  EXPECT_NE(x.find("<sheetView workbookViewId=\"0\"></sheetView>"), std::string::npos);
  // With no freeze set, no pane is written.
  EXPECT_EQ(x.find("<pane"), std::string::npos);
  // Widths keep at least one decimal, so 70 becomes "70.0" and 5.5 stays as it is.
  EXPECT_NE(x.find("<col min=\"1\" max=\"1\" width=\"5.5\" customWidth=\"1\"/>"
                   "<col min=\"2\" max=\"2\" width=\"70.0\" customWidth=\"1\"/>"
                   "<col min=\"3\" max=\"3\" width=\"13.0\" customWidth=\"1\"/>"),
            std::string::npos);
  EXPECT_NE(x.find("<row r=\"1\" ht=\"24\" customHeight=\"1\"><c r=\"A1\" s=\"4\" t=\"inlineStr\"><is>"
                   "<t xml:space=\"preserve\">Заголовок</t></is></c></row>"),
            std::string::npos);
  // An empty text cell is written as a bare styled cell, while an empty numeric cell still gets an
  // empty v. Text is escaped, and its newline is kept as is.
  EXPECT_NE(x.find("<row r=\"2\"><c r=\"A2\" s=\"2\"/><c r=\"B2\" s=\"2\"><v></v></c><c r=\"C2\" s=\"2\"><v>7</v></c>"
                   "<c r=\"D2\" s=\"1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">a &amp; &quot;b&quot;\nc</t></is></c></row>"),
            std::string::npos);
  EXPECT_NE(x.find("<row r=\"3\"></row><row r=\"4\"><c r=\"A4\" s=\"0\""), std::string::npos);
  // The merges, with their count, follow the sheet data and come before the page margins and
  // landscape page setup.
  EXPECT_NE(x.find("<mergeCells count=\"2\"><mergeCell ref=\"A3:A9\"/><mergeCell ref=\"B1:C1\"/></mergeCells>"
                   "<pageMargins left=\"0.4\" right=\"0.4\" top=\"0.5\" bottom=\"0.5\" header=\"0.3\" footer=\"0.3\"/>"
                   "<pageSetup paperSize=\"9\" orientation=\"landscape\"/></worksheet>"),
            std::string::npos);

  // A pane takes its splits from fx and fy and its top-left cell from freeze.
  s.freeze = "C3";
  s.fx = 2;
  s.fy = 2;
  EXPECT_NE(s.xml().find("<pane xSplit=\"2\" ySplit=\"2\" topLeftCell=\"C3\" activePane=\"bottomRight\" state=\"frozen\"/>"),
            std::string::npos);
  s.freeze = "A3";
  s.fx = 0;
  // A split of 0 is still written when only rows are frozen.
  EXPECT_NE(s.xml().find("<pane xSplit=\"0\" ySplit=\"2\" topLeftCell=\"A3\""), std::string::npos);

  xSheet wide;
  // Thirty columns end at AD. A sheet with no widths or merges writes no cols or mergeCells
  // element.
  wide.rows.push_back(std::vector<xCell>(30, xCell{"1", xsBody, true}));
  EXPECT_NE(wide.xml().find("<c r=\"AD1\" s=\"2\"><v>1</v></c></row>"), std::string::npos);
  EXPECT_EQ(wide.xml().find("<cols>"), std::string::npos);
  EXPECT_EQ(wide.xml().find("<mergeCells"), std::string::npos);
}

// A cell holds 32,767 UTF-16 units: a longer text is written as its beginning that fits with
// "…", never half a character; any shorter one as it is.
TEST(XlsxWriter, ACellTextWithinTheCellLimit) {
  auto times = [](std::string_view s, size_t n) {
    std::string o;
    for (size_t i = 0; i < n; i++) o += s;
    return o;
  };
  const std::string clef = "\U0001D11E";  // two units
  struct Case {
    std::string v, written;
  } cases[] = {
      {times("a", 32767), times("a", 32767)},
      {times("a", 32768), times("a", 32766) + "…"},
      {times("я", 20000), times("я", 20000)},  // 40,000 bytes, 20,000 units
      {times("я", 32766) + "ё", times("я", 32766) + "ё"},
      {times("я", 32766) + "ёё", times("я", 32766) + "…"},
      {times(clef, 16383) + "a", times(clef, 16383) + "a"},
      {"a" + times(clef, 20000), "a" + times(clef, 16382) + "…"},  // the next pair would pass it
      {times(clef, 20000), times(clef, 16383) + "…"},
      {times("\x01", 100) + times("a", 32767), times("a", 32767)},  // dropped, counted none
      {times("\xFF", 32768), times("\xEF\xBF\xBD", 32766) + "…"},
  };
  // The limit counts UTF-16 units, and "…" takes one of them. So 32,766 units plus "…" fill the
  // cell, and a surrogate pair is never split: "a" plus 16,382 pairs plus "…" makes 32,766 units,
  // since one more pair would reach 32,768.
  xSheet s;
  for (const Case& c : cases) s.rows.push_back({{c.v, xsBody}});
  const std::string x = s.xml();
  const std::string open = "<t xml:space=\"preserve\">";
  size_t at = 0;
  for (size_t i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(i);
    // Each search starts after the previous element, so the i-th text element is matched with case
    // i.
    at = x.find(open, at);
    ASSERT_NE(at, std::string::npos);
    at += open.size();
    size_t end = x.find("</t>", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_TRUE(x.compare(at, end - at, cases[i].written) == 0) << "written " << end - at << " bytes";
    at = end;
  }
}

TEST(XlsxWriter, StylesCarryTheAccentMaskedTo24Bits) {
  // By default the accent fill is FFE86A16. A given accent keeps only its low 24 bits under an FF
  // alpha, so 0xAB00000F is written as FF00000F.
  EXPECT_NE(xlsxStyles().find("<fgColor rgb=\"FFE86A16\"/>"), std::string::npos);
  std::string st = xlsxStyles({0xAB00000F, 0});
  EXPECT_NE(st.find("<fgColor rgb=\"FF00000F\"/>"), std::string::npos);
  EXPECT_NE(st.find("<cellXfs count=\"6\">"), std::string::npos);
  EXPECT_NE(st.find("textRotation=\"90\""), std::string::npos);
}

TEST(XlsxWriter, PackageParts) {
  xSheet a, b;
  a.name = "A&B";
  b.name = "Второй";
  a.rows = {{{"1", xsBody, true}}};
  // packXLSX returns an error text, empty on success, along with the archive bytes.
  XlsxBytes out = packXLSX({a, b});
  ASSERT_EQ(out.err, "");
  auto entries = test::readZip(out.data);
  std::vector<std::string> names;
  for (auto& e : entries) {
    names.push_back(e.name);
    // Every entry is deflated (method 8) and has zero DOS time and date and no extra field, so the
    // same sheets always give the same bytes.
    EXPECT_EQ(e.method, 8);
    EXPECT_EQ(e.time, 0);
    EXPECT_EQ(e.date, 0);
    EXPECT_EQ(e.extraLen, 0);
  }
  // Seven parts for two sheets, in this order, with sheets numbered from 1.
  EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                                             "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                                             "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}));
  const std::string& wb = entries[2].data;
  // Sheet names are XML-escaped in the workbook part, and sheetId and rId follow the sheet order.
  EXPECT_NE(wb.find("<sheet name=\"A&amp;B\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Второй\" sheetId=\"2\" "
                    "r:id=\"rId2\"/>"),
            std::string::npos);
  const std::string& rels = entries[3].data;
  size_t s2 = rels.find("Id=\"rId2\""), st = rels.find("Id=\"rIdS\"");
  ASSERT_NE(s2, std::string::npos);
  ASSERT_NE(st, std::string::npos);
  // The styles relationship, rIdS, comes after every sheet relationship.
  EXPECT_LT(s2, st);
  EXPECT_NE(rels.find("Target=\"worksheets/sheet2.xml\""), std::string::npos);
  EXPECT_NE(entries[0].data.find("PartName=\"/xl/worksheets/sheet2.xml\""), std::string::npos);
  // The first sheet part is exactly what xml() produces for that sheet.
  EXPECT_EQ(entries[5].data, a.xml());
}

TEST(XlsxWriter, EmptyEntryAndEmptyArchive) {
  ZipWriter z;
  // add returns an empty text on success, and an empty entry still reads back as empty data. A
  // writer with no entries finishes into an archive that readZip reads as holding no entries.
  ASSERT_EQ(z.add("empty.txt", ""), "");
  auto r = z.finish();
  ASSERT_EQ(r.err, "");
  auto e = test::readZip(r.data);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].data, "");
  ZipWriter none;
  EXPECT_EQ(test::readZip(none.finish().data).size(), 0u);
}

TEST(XlsxWriter, WriteReplacesAtomically) {
  test::TempDir dir;
  // A Cyrillic file name checks that a non-ASCII path is written.
  std::string path = dir.path("книга.xlsx");
  xSheet s;
  s.name = "Лист1";
  ASSERT_EQ(writeXLSX(path, {s}), "");
  std::string first = test::readAll(path);
  // One sheet gives six parts, and no temporary file is left beside the workbook.
  EXPECT_EQ(test::readZip(first).size(), 6u);
  EXPECT_TRUE(test::tempFilesBeside(path).empty());

  // the temporary file cannot be made: the earlier workbook stays as it was
  ASSERT_EQ(makeDirs(tempPathFor(path)), "");
  s.rows = {{{"новое", xsBody}}};
  // The write reports an error, and the file still holds the earlier workbook's bytes.
  EXPECT_NE(writeXLSX(path, {s}), "");
  EXPECT_EQ(test::readAll(path), first);

  // A path into folders that don't exist gives an error.
  EXPECT_NE(writeXLSX(dir.path("нет/такой/папки.xlsx"), {s}), "");
}

}  // namespace
}  // namespace kel
