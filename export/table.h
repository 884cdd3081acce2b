// Reading a spreadsheet file into a plain grid of texts: delimited text (.csv, .txt) in
// UTF-8 or Windows-1251, and the first worksheet of an Office Open XML workbook (.xlsx,
// .xlsm). Errors are Russian texts for the user; failures of the file system pass through.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/zip_read.h"
#include "model/fsio.h"

namespace kel {

// Rows of cell texts (UTF-8); rows may differ in length.
using TableRow = std::vector<std::string>;
using Table = std::vector<TableRow>;

struct TableRead {
  Table table;
  Error err;
};

extern const char* const kTableNeedFile;     // no or unknown extension
extern const char* const kTableOldXls;       // .xls
extern const char* const kTableTooLarge;     // delimited file over kTableLimit
extern const char* const kTableBadBook;      // not a ZIP archive
extern const char* const kTableNoSheet;      // first sheet missing or unreadable
extern const char* const kTableBadSheet;     // first sheet's XML broken
extern const char* const kTableTooMuch;      // more cells or text than a table may hold

// The most a table read takes in: 64 MiB of delimited file, of one workbook member, of cell text.
constexpr size_t kTableLimit = size_t(64) << 20;
constexpr int kSheetMaxRow = 20000;  // highest row index read
constexpr int kSheetMaxCol = 200;    // highest column index read (GS)
// What a table read may hold, so that neither empty fields nor repeated shared strings can
// make it outgrow memory: as many cells as a sheet has, and kTableLimit of text.
constexpr size_t kTableMaxCells = size_t(kSheetMaxRow + 1) * (kSheetMaxCol + 1);

// A cell's text without the characters no name may hold: C0 controls but tab and line
// breaks, DEL, U+FFFE and U+FFFF; invalid bytes become U+FFFD. Every table read gives its
// cells so.
std::string cleanCell(std::string_view s);
// A name as it is kept, whether read from a cell or typed: cleanCell, then trimmed, with every
// run of white space (tabs and line breaks included) made one blank.
std::string cleanName(std::string_view s);

// Chooses the reader by the file's extension.
TableRead ReadTable(const std::string& path);

// Delimited text from the whole content of a file.
TableRead readCSV(std::string_view bytes);

// The first worksheet of a workbook file, or of a workbook held in memory.
TableRead readXLSX(const std::string& path);
TableRead readXLSXData(std::string bytes);

// One member of an opened archive (the first whose name matches without regard to case),
// at most kTableLimit of it.
ZipReader::Data zipFile(ZipReader& zip, std::string_view name);
// Where the workbook's first sheet is stored.
std::string firstSheetPath(ZipReader& zip);
// Zero-based column of a cell reference (A1 0, AA3 26); -1 when it starts with no letter.
// Long runs of letters saturate instead of overflowing.
int colIndex(std::string_view ref);

}  // namespace kel
