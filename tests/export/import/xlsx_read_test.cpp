/*
 * Tests readXLSXData by building small XLSX packages in memory with ztest::make and checking the
 * resulting Table or error code. Book holds the text of each package part. An empty string leaves
 * that part out, and upper stores every member name in capitals. readRows wraps row markup in a
 * worksheet, reads it and expects no error, so most tests state only the rows and the table they
 * should yield. The cases cover shared and inline strings, gaps and duplicates in row and cell
 * references, row and column caps, and finding the first sheet through the workbook relationships.
 * They also cover namespace prefixes, malformed or hostile XML, and merged ranges.
 */
#include <gtest/gtest.h>

#include "export/table.h"
#include "zip_maker.h"

using namespace kel;

namespace {

// Namespace URIs for the spreadsheet elements and for the r:id attribute on a sheet;
// FirstSheetThroughTheRelationships shows that an unnamespaced id is not resolved.
const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string sheetXml(const std::string& rows) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><worksheet xmlns=\"") + kMain +
         "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

std::string sstXml(const std::string& items) {
  return std::string("<sst xmlns=\"") + kMain + "\">" + items + "</sst>";
}

struct Book {
  std::string sheet;
  std::string shared;  // empty: no shared-strings part
  std::string sheetPath = "xl/worksheets/sheet1.xml";
  std::string workbook = std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel +
                         "\"><sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"t\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
  // When set, bytes() writes every member name in capitals, including the content types member.
  bool upper = false;

  // The content types member is always written. Every other part is written only when its string
  // is nonempty, so clearing a field is how a test removes that part.
  std::string bytes() const {
    auto name = [&](std::string n) {
      if (upper)
        for (char& c : n) c = char(std::toupper(static_cast<unsigned char>(c)));
      return n;
    };
    std::vector<ztest::Entry> es;
    es.push_back({name("[Content_Types].xml"), "<Types/>"});
    if (!workbook.empty()) es.push_back({name("xl/workbook.xml"), workbook});
    if (!rels.empty()) es.push_back({name("xl/_rels/workbook.xml.rels"), rels});
    if (!shared.empty()) es.push_back({name("xl/sharedStrings.xml"), shared});
    // The sheet is stored under sheetPath, which tests change together with the relationship
    // target that should lead to it.
    if (!sheet.empty()) es.push_back({name(sheetPath), sheet});
    return ztest::make(es);
  }
  TableRead read() const { return readXLSXData(bytes()); }
};

Table readRows(const std::string& rows, const std::string& shared = "") {
  Book b;
  b.sheet = sheetXml(rows);
  b.shared = shared;
  TableRead r = b.read();
  // EXPECT rather than ASSERT, so a failing read still lets the caller compare the table it got.
  EXPECT_EQ(r.err, "");
  return r.table;
}

}  // namespace

TEST(XlsxRead, SharedAndInlineStrings) {
  // Item 1 joins two rich-text runs. Item 2 mixes a plain t with a run and must drop the phonetic
  // rPh text. The last item is empty.
  std::string sst = sstXml(
      "<si><t>Класс</t></si>"
      "<si><r><t>Пред</t></r><r><rPr><b/></rPr><t>мет</t></r></si>"
      "<si><t>Учи</t><r><t>тель</t></r><rPh><t>ignored</t></rPh></si>"
      "<si><t xml:space=\"preserve\"> 5А </t></si>"
      "<si/>");
  Table t = readRows(
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v> 2 </v></c>"
      "<c r=\"D1\" t=\"s\"><v>7</v></c><c r=\"E1\" t=\"s\"><v>x</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>3</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>Алгебра</t></is></c>"
      "<c r=\"C2\" t=\"inlineStr\"><is><t>Ива</t><r><t>нов</t></r><r><t> И.</t></r></is></c>"
      "<c r=\"D2\"><v>4.5</v></c><c r=\"E2\" t=\"b\"><v>1</v></c><c r=\"F2\"><f>1+2</f><v>3</v></c>"
      "<c r=\"G2\" t=\"str\"><v>текст</v></c></row>",
      sst);
  ASSERT_EQ(t.size(), 2u);
  // Index " 2 " is read despite the spaces around it. Index 7 is past the five items and x is not
  // a number, so both give empty text, and the row keeps those trailing empty cells.
  EXPECT_EQ(t[0], (TableRow{"Класс", "Предмет", "Учитель", "", ""}));
  // The preserved spaces around 5А stay, the boolean comes back as its raw 1, and the formula cell
  // yields its cached value 3 rather than the formula.
  EXPECT_EQ(t[1], (TableRow{" 5А ", "Алгебра", "Иванов И.", "4.5", "1", "3", "текст"}));
}

TEST(XlsxRead, SharedStringsMissingOrBroken) {
  std::string rows = "<row><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><t>i</t></is></c></row>";
  // The shared-strings part is absent, malformed, or carries a DTD. Each time the shared cell
  // reads as empty, while the inline cell and the read as a whole still succeed.
  for (std::string sst : {std::string(), std::string("<sst><si><t>x</sst>"),
                          std::string("<!DOCTYPE sst [<!ENTITY e \"x\">]><sst><si><t>&e;</t></si></sst>")}) {
    EXPECT_EQ(readRows(rows, sst), (Table{{"", "i"}})) << sst;
  }
}

TEST(XlsxRead, GapsInRowsAndCells) {
  EXPECT_EQ(readRows("<row r=\"1\"><c r=\"A1\"><v>a</v></c></row><row r=\"3\"><c r=\"A3\"><v>c</v></c></row>"),
            (Table{{"a"}, {}, {"c"}}));
  EXPECT_EQ(readRows("<row r=\"1\"><c r=\"A1\"><v>a</v></c><c r=\"C1\"><v>c</v></c></row>"),
            (Table{{"a", "", "c"}}));
  // without r the element's own count decides; a later duplicate replaces the earlier one
  EXPECT_EQ(readRows("<row><c><v>a</v></c><c><v>b</v></c><c r=\"\"><v>c</v></c></row><row r=\"0\"><c/></row>"
                     "<row><c r=\"B3\"><v>x</v></c><c r=\"B3\"><v>y</v></c></row>"),
            (Table{{"a", "b", "c"}, {""}, {"", "y"}}));
  // Both rows claim number 2; the later content wins and row 1 stays an empty padding row.
  EXPECT_EQ(readRows("<row r=\"2\"><c><v>old</v></c></row><row r=\"2\"><c><v>new</v></c></row>"),
            (Table{{}, {"new"}}));
  // a reference that starts with a digit drops the cell
  EXPECT_EQ(readRows("<row r=\"1\"><c r=\"1A\"><v>x</v></c><c r=\"B1\"><v>b</v></c></row>"),
            (Table{{"", "b"}}));
  // rows outside sheetData, and cells outside a row, are not read
  Book b;
  // The row wrapped in x is not a direct child of sheetData, and the v placed directly in a row is
  // not inside a cell, so only yes is read.
  b.sheet = std::string("<worksheet xmlns=\"") + kMain +
            "\"><row><c><v>no</v></c></row><sheetData><x><row><c><v>no</v></c></row></x>"
            "<row r=\"1\"><v>no</v><c><v>yes</v></c></row></sheetData></worksheet>";
  EXPECT_EQ(b.read().table, (Table{{"yes"}}));
}

TEST(XlsxRead, RowAndColumnLimits) {
  // GS is column index 200 and the last one kept. GT and the twenty-letter reference lie beyond it
  // and are dropped, so the row ends at 201 cells.
  Table t = readRows("<row r=\"1\"><c r=\"GS1\"><v>gs</v></c><c r=\"GT1\"><v>gt</v></c>"
                     "<c r=\"ZZZZZZZZZZZZZZZZZZZZ1\"><v>far</v></c></row>");
  ASSERT_EQ(t.size(), 1u);
  ASSERT_EQ(t[0].size(), 201u);
  EXPECT_EQ(t[0][200], "gs");

  // Row 20001 is the last one read. Row 20002 ends reading, so the later row 5 is never seen and
  // index 4 stays an empty padding row.
  t = readRows("<row r=\"20001\"><c><v>last</v></c></row><row r=\"20002\"><c><v>stop</v></c></row>"
               "<row r=\"5\"><c><v>after</v></c></row>");
  ASSERT_EQ(t.size(), 20001u);
  EXPECT_EQ(t[20000], (TableRow{"last"}));
  EXPECT_TRUE(t[4].empty());
}

TEST(XlsxRead, ColIndex) {
  // Letters are read case-insensitively in base 26 with A as 1, then one is subtracted: AA is
  // 26+1-1 = 26, GS is 7*26+19-1 = 200. A leading digit, an empty string or a $ gives -1.
  const std::pair<const char*, int> cases[] = {{"A1", 0},  {"Z9", 25},   {"AA3", 26}, {"az7", 51}, {"BA1", 52},
                                               {"GS1", 200}, {"GT1", 201}, {"1A", -1},  {"", -1},    {"$A$1", -1}};
  for (auto& [ref, col] : cases) EXPECT_EQ(colIndex(ref), col) << ref;
  // Forty letters must still give an index above the cap, so the cell is dropped rather than
  // landing in a small or negative column.
  EXPECT_GT(colIndex(std::string(40, 'Z')), 200);
}

TEST(XlsxRead, FirstSheetThroughTheRelationships) {
  Book b;
  b.sheet = sheetXml("<row><c t=\"inlineStr\"><is><t>data</t></is></c></row>");
  b.sheetPath = "xl/worksheets/sheet7.xml";
  // The first sheet listed is the one read even though it is hidden. Its relationship target here
  // is absolute from the package root.
  b.workbook = std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel +
               "\"><sheets><sheet name=\"Скрытый\" state=\"hidden\" r:id=\"rId9\"/><sheet r:id=\"rId1\"/></sheets>"
               "</workbook>";
  b.rels = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId9\" Target=\"/xl/worksheets/sheet7.xml\"/></Relationships>";
  EXPECT_EQ(b.read().table, (Table{{"data"}}));
  // A relative target is resolved from the xl/ folder, giving the same sheet7.xml.
  b.rels = "<Relationships><Relationship Id=\"rId9\" Target=\"worksheets/sheet7.xml\"/></Relationships>";
  EXPECT_EQ(b.read().table, (Table{{"data"}}));
  // the relationship id must be in the relationships namespace
  b.workbook = "<workbook><sheets><sheet id=\"rId9\"/></sheets></workbook>";
  // With the id unresolved the reader tries sheet1.xml, which this book lacks, hence
  // kTableNoSheet.
  EXPECT_EQ(b.read().err, kTableNoSheet);

  // no relationships part, no match, or a broken workbook: sheet1.xml
  Book d;
  d.sheet = sheetXml("<row><c><v>1</v></c></row>");
  // Case 0 has no relationships part, case 1 has no matching id, and case 2 has a truncated
  // workbook. Each ends up reading sheet1.xml.
  for (int k = 0; k < 3; k++) {
    Book c = d;
    if (k == 0) c.rels.clear();
    if (k == 1) c.rels = "<Relationships><Relationship Id=\"rId2\" Target=\"elsewhere.xml\"/></Relationships>";
    if (k == 2) c.workbook = "<workbook><sheets>";
    EXPECT_EQ(c.read().table, (Table{{"1"}})) << k;
  }
}

TEST(XlsxRead, MembersStoredUnderUpperCaseNames) {
  Book b;
  // Shared strings and sheet must both be found although every stored name is in capitals.
  b.upper = true;
  b.shared = sstXml("<si><t>Класс</t></si>");
  b.sheet = sheetXml("<row><c t=\"s\"><v>0</v></c></row>");
  EXPECT_EQ(b.read().table, (Table{{"Класс"}}));
}

TEST(XlsxRead, PrefixedElements) {
  Book b;
  b.shared = std::string("<x:sst xmlns:x=\"") + kMain + "\"><x:si><x:t>s</x:t></x:si></x:sst>";
  // Elements use an x prefix bound to the main namespace, and the row number is a prefixed x:r
  // attribute. Row 2 is read, so the table starts with an empty row.
  b.sheet = std::string("<x:worksheet xmlns:x=\"") + kMain +
            "\"><x:sheetData><x:row x:r=\"2\"><x:c t=\"s\"><x:v>0</x:v></x:c></x:row></x:sheetData></x:worksheet>";
  // The relationships namespace is bound to rel instead of r, and the id A still resolves.
  b.workbook = std::string("<x:workbook xmlns:x=\"") + kMain + "\" xmlns:rel=\"" + kRel +
               "\"><x:sheets><x:sheet rel:id=\"A\"/></x:sheets></x:workbook>";
  b.rels = "<Relationships><Relationship Id=\"A\" Target=\"worksheets/data.xml\"/></Relationships>";
  b.sheetPath = "xl/worksheets/data.xml";
  EXPECT_EQ(b.read().table, (Table{{}, {"s"}}));
}

TEST(XlsxRead, Failures) {
  // Bytes that are not a ZIP archive give kTableBadBook, distinct from a readable package without
  // a sheet.
  EXPECT_EQ(readXLSXData("not a zip").err, kTableBadBook);
  Book none;
  none.sheet.clear();
  EXPECT_EQ(none.read().err, kTableNoSheet);

  // The cases are: an unclosed element; r that is not a number; r of only a space; 4294967297 =
  // 2^32+1, which would become row 1 if cut to 32 bits; a bare DOCTYPE; an entity declared in the
  // DTD; and an entity never declared.
  const char* broken[] = {
      "<worksheet><sheetData><row>",
      "<worksheet><sheetData><row r=\"abc\"/></sheetData></worksheet>",
      "<worksheet><sheetData><row r=\" \"/></sheetData></worksheet>",
      "<worksheet><sheetData><row r=\"4294967297\"/></sheetData></worksheet>",
      // a bad row attribute after the last row read still spoils the sheet
      "<worksheet><sheetData><row r=\"30000\"/><row r=\"x\"/></sheetData></worksheet>",
      "<!DOCTYPE worksheet><worksheet/>",
      "<!DOCTYPE worksheet [<!ENTITY a \"x\">]><worksheet><sheetData><row><c><v>&a;</v></c></row></sheetData>"
      "</worksheet>",
      "<worksheet><sheetData><row><c><v>&nbsp;</v></c></row></sheetData></worksheet>",
  };
  for (const char* s : broken) {
    Book b;
    b.sheet = s;
    EXPECT_EQ(b.read().err, kTableBadSheet) << s;
  }
  // a sheet member whose content is damaged counts as missing
  Book b;
  // Only the workbook and a sheet with a wrong crc are stored, without relationships. The damaged
  // sheet1.xml cannot be read and the result is kTableNoSheet, not kTableBadSheet.
  b.sheet = sheetXml("");
  std::string bytes = b.bytes();
  ztest::Entry bad{"xl/worksheets/sheet1.xml", sheetXml("")};
  bad.crc = 1;
  EXPECT_EQ(readXLSXData(ztest::make({{"xl/workbook.xml", b.workbook}, bad})).err, kTableNoSheet);
}

TEST(XlsxRead, RepeatedSharedStringsCannotOutgrowMemory) {
  std::string rows = "<row>";
  for (int i = 0; i < 70; i++) rows += "<c t=\"s\"><v>0</v></c>";
  rows += "</row>";
  Book b;
  // One item of 1 MiB referenced 70 times would add up to 70 MiB of cell text, which the reader
  // refuses with kTableTooMuch instead of building the table.
  b.shared = sstXml("<si><t>" + std::string(1 << 20, 'x') + "</t></si>");
  b.sheet = sheetXml(rows);
  EXPECT_EQ(b.read().err, kTableTooMuch);
}

TEST(XlsxRead, BillionLaughsIsRefusedAtOnce) {
  // Nine levels, each of ten references to the level below, make lol9 stand for 10^9 copies of
  // lol, about 3 GB. It is refused as a bad sheet, like any DOCTYPE in the Failures test.
  std::string dtd = "<!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  std::string prev = "lol";
  for (int i = 1; i <= 9; i++) {
    std::string name = "lol" + std::to_string(i);
    dtd += "<!ENTITY " + name + " \"";
    for (int k = 0; k < 10; k++) dtd += "&" + prev + ";";
    dtd += "\">";
    prev = name;
  }
  dtd += "]>";
  Book b;
  b.sheet = dtd + "<worksheet><sheetData><row><c><v>&lol9;</v></c></row></sheetData></worksheet>";
  EXPECT_EQ(b.read().err, kTableBadSheet);
}

namespace {

// Builds an inline-string cell with the given reference and text.
std::string inl(const char* ref, const char* text) {
  return std::string("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

}  // namespace

TEST(XlsxRead, MergedRangesShowTheirFirstCellEverywhere) {
  Book b;
  // A4:A1 is normalised to A1:A4, so A1's text also replaces A2's. C2:D3 starts at an empty cell,
  // so C3's text is overwritten with empty text.
  b.sheet = std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData>" + "<row r=\"1\">" + inl("A1", "5А") +
            inl("B1", "x") + "</row>" + "<row r=\"2\">" + inl("A2", "скрыто") + "</row>" + "<row r=\"3\">" +
            inl("C3", "лишнее") + "</row>" +
            "</sheetData><mergeCells count=\"5\">"
            "<mergeCell ref=\"A4:A1\"/>"       // given bottom first
            "<mergeCell ref=\"C2:D3\"/>"       // empty first cell: the hidden text goes
            "<mergeCell ref=\"E1\"/>"          // not a range
            "<mergeCell ref=\"F1:Z\"/>"        // not a reference
            "<mergeCell ref=\"B1:B99999\"/>"   // beyond the rows read: cut there
            "</mergeCells></worksheet>";
  TableRead r = b.read();
  ASSERT_EQ(r.err, "");
  // B1:B99999 is clipped at row index kSheetMaxRow, so the table is padded out to kSheetMaxRow+1
  // rows.
  ASSERT_EQ(r.table.size(), size_t(kSheetMaxRow) + 1);
  for (int row = 0; row < 4; row++) EXPECT_EQ(r.table[size_t(row)][0], "5А") << row;
  EXPECT_EQ(r.table[2][2], "");
  EXPECT_EQ(r.table[size_t(kSheetMaxRow)][1], "x");
  // Row index 4 lies outside A1:A4 but inside the B range, so it holds an empty A and the copied
  // x.
  EXPECT_EQ(r.table[4].size(), 2u);
}
