#include <gtest/gtest.h>

#include "export/cp1251.h"
#include "export/table.h"
#include "model/fsio.h"

using namespace kel;

namespace {

Table csv(std::string_view s) {
  TableRead r = readCSV(s);
  EXPECT_EQ(r.err, "");
  return r.table;
}

}  // namespace

TEST(Cp1251, TableMatchesTheCodePage) {
  EXPECT_EQ(win1251Table[0xC0 - 0x80], U'А');
  EXPECT_EQ(win1251Table[0xFF - 0x80], U'я');
  EXPECT_EQ(win1251Table[0xA8 - 0x80], U'Ё');
  EXPECT_EQ(win1251Table[0xB8 - 0x80], U'ё');
  EXPECT_EQ(win1251Table[0x98 - 0x80], U'\uFFFD');
  EXPECT_EQ(win1251Table[0x88 - 0x80], U'€');
  EXPECT_EQ(win1251Table[0xB9 - 0x80], U'№');
  EXPECT_EQ(win1251Table[0x96 - 0x80], U'–');
  EXPECT_EQ(win1251Table[0xA0 - 0x80], U'\u00A0');
  EXPECT_EQ(decode1251("5\xC0 \xCC\xE0\xF2\xE5\xEC\xE0\xF2\xE8\xEA\xE0 \x98"), "5А Математика \xEF\xBF\xBD");
}

TEST(Csv, EncodingDetection) {
  // UTF-8 with a byte-order mark loses the mark
  EXPECT_EQ(csv("\xEF\xBB\xBFКласс;Предмет"), (Table{{"Класс", "Предмет"}}));
  // Windows-1251 bytes that are not UTF-8
  EXPECT_EQ(csv("\xCA\xEB\xE0\xF1\xF1;\xB8\xEB\xEA\xE0\n5\xC0;\x98"), (Table{{"Класс", "ёлка"}, {"5А", "\uFFFD"}}));
  // plain ASCII is used as it is
  EXPECT_EQ(csv("a;b"), (Table{{"a", "b"}}));
  // one invalid byte sends the whole file through the code page
  EXPECT_EQ(csv("Ж;\xC6"), (Table{{"Р–", "Ж"}}));
}

TEST(Csv, DelimiterFromTheFirstLine) {
  struct Case {
    const char* in;
    size_t cells;  // in the first row
  };
  const Case cases[] = {
      {"a;b,c", 2},          // one semicolon, one comma: semicolon
      {"a,b;c", 2},          // whatever their order
      {"a,b,c,d;e", 4},      // three commas beat one semicolon
      {"a\tb,c,d", 2},       // one tab beats two commas
      {"a\tb;c", 2},         // one tab, one semicolon: semicolon
      {"abc", 1},            // none of the three: semicolon
      {"\"a;b\",c,d", 3},    // quotes do not count: 1 ; 2 , gives comma
  };
  for (auto& c : cases) {
    Table t = csv(c.in);
    ASSERT_FALSE(t.empty()) << c.in;
    EXPECT_EQ(t[0].size(), c.cells) << c.in;
  }
  EXPECT_EQ(csv("x;y\na,b;c")[1], (TableRow{"a,b", "c"}));
  EXPECT_EQ(csv("x\ty\na;b\tc")[1], (TableRow{"a;b", "c"}));
}

TEST(Csv, QuoteRules) {
  struct Case {
    const char* in;
    TableRow want;
  };
  const Case cases[] = {
      {"5А;\"Иванов, Иван\";5", {"5А", "Иванов, Иван", "5"}},  // quoted field with the other delimiter
      {"a; \"b\";c", {"a", " \"b\"", "c"}},                    // blank then quote: unquoted, both kept
      {"a\"b;c", {"a\"b", "c"}},                               // quote inside an unquoted field
      {"\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},           // doubled quote
      {"\"ab\"c\";x", {"ab\"c", "x"}},                         // stray quote inside a quoted field
      {"\"a;b", {"a;b"}},                                      // never closed: to the end, no error
      {"\"\";\"\"", {"", ""}},                                 // empty quoted fields
      {"a;", {"a", ""}},                                       // trailing delimiter
      {";", {"", ""}},
      {"  lead;x", {"  lead", "x"}},                           // leading blanks kept
      {"\"q\";", {"q", ""}},
  };
  for (auto& c : cases) {
    Table t = csv(c.in);
    ASSERT_EQ(t.size(), 1u) << c.in;
    EXPECT_EQ(t[0], c.want) << c.in;
  }
  // a quoted field spans line breaks
  EXPECT_EQ(csv("\"one\r\ntwo\";x\ny"), (Table{{"one\ntwo", "x"}, {"y"}}));
  EXPECT_EQ(csv("\"one\ntwo\"\n"), (Table{{"one\ntwo"}}));
  // an unclosed field swallows the following lines
  EXPECT_EQ(csv("a;\"b\nc;d\n"), (Table{{"a", "b\nc;d\n"}}));
}

TEST(Csv, RecordsAndLineEnds) {
  Table want{{"a", "b"}, {"c", "d"}, {"e"}};
  EXPECT_EQ(csv("a;b\nc;d\ne\n"), want);
  EXPECT_EQ(csv("a;b\r\nc;d\r\ne\r\n"), want);
  EXPECT_EQ(csv("a;b\rc;d\re\r"), want);          // a lone CR ends a record
  EXPECT_EQ(csv("a;b\n\n\r\n\rc;d\n\n\ne"), want);  // empty lines give no rows
  EXPECT_EQ(csv("\n\na;b\rc;d\r\r\ne"), want);
  EXPECT_EQ(csv(" \na"), (Table{{" "}, {"a"}}));    // a line of blanks is not empty
  EXPECT_TRUE(csv("").empty());
  EXPECT_TRUE(csv("\xEF\xBB\xBF").empty());
  EXPECT_TRUE(csv("\r\n\n").empty());
  // records may differ in length
  EXPECT_EQ(csv("a\nb;c;d\n"), (Table{{"a"}, {"b", "c", "d"}}));
}

// Cells keep no control character but tab and line breaks (those are white space to the
// names made of them), and no DEL.
TEST(Csv, CellsLoseControlCharacters) {
  EXPECT_EQ(csv("8\xD0\x91\x01\x07;\x7F\x02x\x1F\n\"a\tb\x7F\r\nc\"\n"),
            (Table{{"8\xD0\x91", "x"}, {"a\tb\nc"}}));
  EXPECT_EQ(cleanName(" 8\xD0\x91\x01 \t\r\n 5\x7F "), "8\xD0\x91 5");
  EXPECT_EQ(cleanName("\x02\x7F\t"), "");
}

TEST(Csv, OversizeContentIsRefused) {
  std::string big(kTableLimit + 1, 'a');
  TableRead r = readCSV(big);
  EXPECT_EQ(r.err, kTableTooLarge);
  EXPECT_TRUE(r.table.empty());
}

TEST(Csv, EmptyFieldsCannotOutgrowMemory) {
  TableRead r = readCSV(std::string(kTableMaxCells, ';'));  // one field more than a sheet holds
  EXPECT_EQ(r.err, kTableTooMuch);
  EXPECT_TRUE(r.table.empty());
}

TEST(ReadTable, ChoosesTheReaderByExtension) {
  std::string dir = KEL_BUILD_DIR "/import_ext";
  ASSERT_EQ(makeDirs(dir + "/папка.csv"), "");
  ASSERT_EQ(writeFile(dir + "/Таблица.CSV", "a;b"), "");
  ASSERT_EQ(writeFile(dir + "/list.TxT", "x\ty"), "");
  EXPECT_EQ(ReadTable(dir + "/Таблица.CSV").table, (Table{{"a", "b"}}));
  EXPECT_EQ(ReadTable(dir + "/list.TxT").table, (Table{{"x", "y"}}));
  EXPECT_EQ(ReadTable(dir + "/old.xls").err, kTableOldXls);
  EXPECT_EQ(ReadTable(dir + "/old.XLS").err, kTableOldXls);
  EXPECT_EQ(ReadTable(dir + "/папка.csv/noext").err, kTableNeedFile);
  EXPECT_EQ(ReadTable(dir + "/папка.csv\\noext").err, kTableNeedFile);
  EXPECT_EQ(ReadTable(dir + "/data.ods").err, kTableNeedFile);
  EXPECT_EQ(ReadTable(dir + "/missing.xlsm").err, kTableBadBook);
  // a missing delimited file passes the system's error through
  TableRead r = ReadTable(dir + "/missing.csv");
  EXPECT_NE(r.err, "");
  EXPECT_NE(r.err, kTableNeedFile);
}

TEST(ReadTable, OversizeFileIsRefused) {
  std::string path = KEL_BUILD_DIR "/import_big.txt";
  ASSERT_EQ(writeFile(path, std::string(kTableLimit + 1, ';')), "");
  EXPECT_EQ(ReadTable(path).err, kTableTooLarge);
  removeFile(path);
}
