// The spreadsheet writer every workbook goes through: worksheets described in memory as
// xSheet values, written as one .xlsx package (inline strings, six fixed cell formats in
// Calibri, A4 landscape).
//
// Cell formats (xCell::style):
//   0 plain 10 pt            3 bold on light fill, bordered, centred, turned 90° (day names)
//   1 bold white on accent, bordered, centred, wrapped (column headers)
//   2 bordered, top, wrapped (body)   4 bold 14 pt (titles)
//   5 bold on light fill, bordered, centred, wrapped (row labels, totals)
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/fsio.h"
#include "model/text.h"

namespace kel {

// The colors the exports print (0xRRGGBB): the theme's accent and, for HTML, its second accent;
// the defaults are the default theme's.
struct ExportColors {
  uint32_t accent = 0xE86A16;
  uint32_t accent2 = 0xFFA53A;
};

enum : int {
  xsPlain = 0,
  xsHead = 1,
  xsBody = 2,
  xsTurned = 3,
  xsTitle = 4,
  xsLabel = 5,
};

struct xCell {
  std::string v;      // empty: the cell carries only its format; past a cell's 32,767 UTF-16
                      // units written as its beginning that fits and "…"
  int style = 0;      // 0..5, see above
  bool num = false;   // v is a decimal number, written as a numeric value
};

struct xSheet {
  std::string name;
  std::vector<double> widths;              // columns A, B, ... in character units
  std::vector<std::vector<xCell>> rows;    // from row 1, cells from column A without gaps
  std::vector<double> height;              // points per row; <= 0 or missing: default
  std::vector<std::string> merges;         // "A3:A9"
  std::string freeze;                      // top-left cell of the scrolling area, "" none
  int fx = 0;                              // frozen columns
  int fy = 0;                              // frozen rows

  // The worksheet document.
  std::string xml() const;
};

// Column letters of the zero-based column i: 0 A, 25 Z, 26 AA, 701 ZZ, 702 AAA.
std::string colName(int i);
// Text for XML content and attribute values: made valid UTF-8, characters that XML 1.0
// forbids dropped, then & < > and " escaped. The apostrophe and line breaks pass.
std::string xmlEsc(std::string_view s);

// Appends s made valid UTF-8 (invalid bytes become U+FFFD) without the characters that XML 1.0
// forbids (C0 controls other than tab, line feed and carriage return; U+FFFE, U+FFFF). Each
// ASCII character is offered to escape(out, c) first, which appends its replacement and
// returns true, or returns false to keep the character.
template <class Escape>
void appendCleanText(std::string& out, std::string_view s, Escape escape);

// The style sheet, colored by the accent.
std::string xlsxStyles(const ExportColors& colors = {});

// The whole package in memory.
struct XlsxBytes {
  std::string data;
  Error err;
};
XlsxBytes packXLSX(const std::vector<xSheet>& sheets, const ExportColors& colors = {});

// Builds the package and writes it to tempPathFor(path), which then replaces path; a failure
// leaves an earlier file at path as it was.
Error writeXLSX(const std::string& path, const std::vector<xSheet>& sheets, const ExportColors& colors = {});

}  // namespace kel

namespace kel {

template <class Escape>
void appendCleanText(std::string& out, std::string_view s, Escape escape) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      i++;
      if (escape(out, char(c))) continue;
      if (c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D) out.push_back(char(c));
      continue;
    }
    Rune r = decodeRune(s, i);  // an invalid byte comes back as U+FFFD of length 1
    if (r.cp == kReplacement)
      appendUtf8(out, kReplacement);
    else if (r.cp != 0xFFFE && r.cp != 0xFFFF)
      out.append(s.substr(i, static_cast<size_t>(r.len)));
    i += static_cast<size_t>(r.len);
  }
}

}  // namespace kel
