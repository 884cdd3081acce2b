/*
 * Builds the parts of an .xlsx package as XML strings and zips them. xSheet::xml renders one
 * worksheet, xlsxStyles renders the fixed style sheet whose format order gives the numbers that
 * cells carry in xCell::style, and packXLSX adds the content types, the relationships, the
 * workbook and every sheet to a ZipWriter. Sheet i is the part sheet(i+1).xml with sheetId and
 * relationship id rId(i+1) in all three places that name it, so those lists must stay in step.
 * writeXLSX puts the packed bytes on disk only when packing succeeded. Every piece of user text
 * passes through appendEsc before it enters the XML.
 */
#include "export/xlsx.h"

#include <charconv>

#include "export/export.h"
#include "export/zip_write.h"
#include "model/text.h"

namespace kel {
namespace {

constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kMainNS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPkgRelNS = "http://schemas.openxmlformats.org/package/2006/relationships";

// Formats v with exactly `decimals` digits after the point, correctly rounded by to_chars:
// fixed(12.345, 1) gives "12.3" and fixed(15, 0) gives "15". When the 64-byte buffer is too small,
// as for a very large value, the result is "0" instead of a truncated number.
std::string fixed(double v, int decimals) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

// Only the four characters below are escaped. The apostrophe may pass because attr always quotes
// values with double quotes.
void appendEsc(std::string& out, std::string_view s) {
  appendCleanText(out, s, [](std::string& o, char c) {
    switch (c) {
      case '&': o += "&amp;"; return true;
      case '<': o += "&lt;"; return true;
      case '>': o += "&gt;"; return true;
      case '"': o += "&quot;"; return true;
      default: return false;
    }
  });
}

// The most a cell holds, in the UTF-16 units Excel counts.
constexpr size_t kCellUnits = 32767;

// The units of a character as appendEsc writes it: the ones it drops count none.
size_t cellUnits(char32_t cp) {
  // A character outside the Basic Multilingual Plane needs a surrogate pair in UTF-16.
  if (cp >= 0x10000) return 2;
  // C0 controls other than tab, line feed and carriage return are dropped by appendCleanText, so
  // they count 0; the bool converts to 1 or 0.
  if (cp < 0x20) return cp == 0x09 || cp == 0x0A || cp == 0x0D;
  // U+FFFE and U+FFFF are dropped as well. Everything else counts one unit, including the U+FFFD
  // that replaces an invalid byte.
  return cp != 0xFFFE && cp != 0xFFFF;
}

// s as a cell holds it: a text of more than kCellUnits units is its beginning that fits with
// "…", cut between characters. No UTF-8 text has fewer bytes than units, so one of at most
// kCellUnits bytes is whole without counting.
std::string_view cellText(std::string_view s, std::string& cut) {
  // Fast path: a text with at most kCellUnits bytes cannot hold more units than that, so it is
  // returned without decoding.
  if (s.size() <= kCellUnits) return s;
  size_t units = 0, fit = 0;
  for (size_t i = 0; i < s.size();) {
    Rune r = decodeRune(s, i);
    i += size_t(r.len);
    units += cellUnits(r.cp);
    // fit is the byte end of the longest prefix that stays strictly below the limit, which leaves
    // one unit for the "…". A text of exactly kCellUnits units never takes the cut branch and is
    // returned whole at the end.
    if (units < kCellUnits) {
      fit = i;
    } else if (units > kCellUnits) {
      // Example: at 32,768 units the result is at most 32,766 units plus "…". The view returned
      // points into cut, which the caller reuses, so it is valid only until the next call.
      cut.assign(s.substr(0, fit));
      cut += "…";
      return cut;
    }
  }
  return s;
}

// value is appended as it stands; callers pass numbers or text already run through xmlEsc.
void attr(std::string& out, const char* name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

}  // namespace

// Bijective base 26 with no zero digit. For i = 27, n = 28: (27 % 26) gives 'B', then n = 1 gives
// 'A', so the result is "AB". Doing the arithmetic in int64_t keeps i + 1 from overflowing at
// INT_MAX.
std::string colName(int i) {
  std::string s;
  int64_t n = int64_t(i) + 1;
  while (n > 0) {
    s.insert(s.begin(), char('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return s;
}

std::string xmlEsc(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  appendEsc(out, s);
  return out;
}

// SpreadsheetML fixes the order of a worksheet's child elements, so the parts are appended in that
// sequence: views, format, columns, data, merges, page setup.
std::string xSheet::xml() const {
  std::string o;
  // This is only a first guess at the size; the string grows past it as needed.
  o.reserve(256 + rows.size() * 64);
  o += kDecl;
  o += "<worksheet xmlns=\"";
  o += kMainNS;
  o += "\" xmlns:r=\"";
  o += kRelNS;
  o += "\">";
  o += "<sheetViews><sheetView workbookViewId=\"0\">";
  // A pane is written only when freeze names a cell; fx and fy are used as given, without being
  // checked against it.
  if (!freeze.empty()) {
    o += "<pane";
    attr(o, "xSplit", itoa(fx));
    attr(o, "ySplit", itoa(fy));
    attr(o, "topLeftCell", xmlEsc(freeze));
    o += " activePane=\"bottomRight\" state=\"frozen\"/></sheetView></sheetViews>";
  } else {
    o += "</sheetView></sheetViews>";
  }
  o += "<sheetFormatPr defaultRowHeight=\"15\"/>";
  if (!widths.empty()) {
    o += "<cols>";
    // Each width gets its own col element whose min and max are both the one-based column number,
    // with one decimal of width.
    for (size_t i = 0; i < widths.size(); i++) {
      std::string n = itoa(int64_t(i) + 1);
      o += "<col";
      attr(o, "min", n);
      attr(o, "max", n);
      attr(o, "width", fixed(widths[i], 1));
      o += " customWidth=\"1\"/>";
    }
    o += "</cols>";
  }
  o += "<sheetData>";
  std::string cut;
  for (size_t r = 0; r < rows.size(); r++) {
    std::string rn = itoa(int64_t(r) + 1);
    o += "<row";
    attr(o, "r", rn);
    // height may be shorter than rows; rows without a positive entry keep the default height of
    // 15.
    if (r < height.size() && height[r] > 0) {
      attr(o, "ht", fixed(height[r], 0));
      o += " customHeight=\"1\"";
    }
    o += '>';
    const auto& row = rows[r];
    for (size_t c = 0; c < row.size(); c++) {
      const xCell& x = row[c];
      o += "<c r=\"";
      // The reference is letters plus row number: c = 2 in row index 6 gives "C7". Cells are
      // written for every column from A, which matches the no-gaps rule of xSheet::rows.
      o += colName(static_cast<int>(c));
      o += rn;
      o += "\" s=\"";
      o += itoa(x.style);
      o += '"';
      // A numeric cell has no t attribute, so the spreadsheet reads v as a number; v must already
      // be in decimal notation.
      if (x.num) {
        o += "><v>";
        appendEsc(o, x.v);
        o += "</v></c>";
      } else if (!x.v.empty()) {
        o += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
        appendEsc(o, cellText(x.v, cut));
        o += "</t></is></c>";
      } else {
        o += "/>";
      }
    }
    o += "</row>";
  }
  o += "</sheetData>";
  // The count attribute must equal the number of mergeCell elements that follow it.
  if (!merges.empty()) {
    o += "<mergeCells";
    attr(o, "count", itoa(int64_t(merges.size())));
    o += '>';
    for (const auto& m : merges) {
      o += "<mergeCell";
      attr(o, "ref", xmlEsc(m));
      o += "/>";
    }
    o += "</mergeCells>";
  }
  o += "<pageMargins left=\"0.4\" right=\"0.4\" top=\"0.5\" bottom=\"0.5\" header=\"0.3\" footer=\"0.3\"/>";
  o += "<pageSetup paperSize=\"9\" orientation=\"landscape\"/>";
  o += "</worksheet>";
  return o;
}

std::string xlsxStyles(const ExportColors& colors) {
  // The "FF" prefix makes the accent an opaque ARGB value, as the rgb attributes expect.
  std::string accent = "FF" + hexc(colors.accent).substr(1);  // the low 24 bits

  std::string o = kDecl;
  o += "<styleSheet xmlns=\"";
  o += kMainNS;
  o += "\">";
  // Font indices 0 to 3 are the ones the fontId attributes in cellXfs refer to; the counts must
  // match the elements listed.
  o += "<fonts count=\"4\">"
       "<font><sz val=\"10\"/><name val=\"Calibri\"/></font>"
       "<font><b/><sz val=\"10\"/><name val=\"Calibri\"/></font>"
       "<font><b/><sz val=\"10\"/><color rgb=\"FFFFFFFF\"/><name val=\"Calibri\"/></font>"
       "<font><b/><sz val=\"14\"/><name val=\"Calibri\"/></font>"
       "</fonts>";
  // Fills 0 and 1 are the none and gray125 pair that spreadsheet applications expect at those
  // indices. The accent fill is 2 and the light fill is 3.
  o += "<fills count=\"4\">"
       "<fill><patternFill patternType=\"none\"/></fill>"
       "<fill><patternFill patternType=\"gray125\"/></fill>"
       "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"";
  o += accent;
  o += "\"/><bgColor indexed=\"64\"/></patternFill></fill>"
       "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFEEF1F8\"/><bgColor indexed=\"64\"/></patternFill></fill>"
       "</fills>";
  o += "<borders count=\"2\">"
       "<border><left/><right/><top/><bottom/><diagonal/></border>"
       "<border><left style=\"thin\"><color rgb=\"FFC9CFDB\"/></left>"
       "<right style=\"thin\"><color rgb=\"FFC9CFDB\"/></right>"
       "<top style=\"thin\"><color rgb=\"FFC9CFDB\"/></top>"
       "<bottom style=\"thin\"><color rgb=\"FFC9CFDB\"/></bottom><diagonal/></border>"
       "</borders>";
  o += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
  // The position of each xf is the style number a cell carries, so this order must stay 0 to 5 as
  // the xs enum lists them; reordering or inserting an entry changes the look of every cell
  // exported.
  o += "<cellXfs count=\"6\">"
       "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
       "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" "
       "applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"center\" wrapText=\"1\"/></xf>"
       "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyBorder=\"1\" applyAlignment=\"1\">"
       "<alignment vertical=\"top\" wrapText=\"1\"/></xf>"
       "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"3\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" "
       "applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"center\" textRotation=\"90\"/></xf>"
       "<xf numFmtId=\"0\" fontId=\"3\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
       "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"3\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" "
       "applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"center\" wrapText=\"1\"/></xf>"
       "</cellXfs>";
  o += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
  o += "</styleSheet>";
  return o;
}

XlsxBytes packXLSX(const std::vector<xSheet>& sheets, const ExportColors& colors) {
  // This is the shared prefix of the SpreadsheetML content types.
  const std::string n = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  std::string types = kDecl;
  types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + n + "sheet.main+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + n + "styles+xml\"/>";
  // Each worksheet part needs its own override, because its content type differs from the default
  // for .xml.
  for (size_t i = 0; i < sheets.size(); i++)
    types += "<Override PartName=\"/xl/worksheets/sheet" + itoa(int64_t(i) + 1) + ".xml\" ContentType=\"" + n +
             "worksheet+xml\"/>";
  types += "</Types>";

  // The package relationships point only to the workbook, which in turn leads to the sheets and
  // the styles.
  std::string rels = kDecl;
  rels += "<Relationships xmlns=\"";
  rels += kPkgRelNS;
  rels += "\"><Relationship Id=\"rId1\" Type=\"";
  rels += kRelNS;
  rels += "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

  std::string wb = kDecl;
  wb += "<workbook xmlns=\"";
  wb += kMainNS;
  wb += "\" xmlns:r=\"";
  wb += kRelNS;
  wb += "\"><sheets>";
  for (size_t i = 0; i < sheets.size(); i++) {
    std::string k = itoa(int64_t(i) + 1);
    // Sheet names are escaped like any other text. Their number k must match the rId and the part
    // name used in wbRels and the content types.
    wb += "<sheet name=\"" + xmlEsc(sheets[i].name) + "\" sheetId=\"" + k + "\" r:id=\"rId" + k + "\"/>";
  }
  wb += "</sheets></workbook>";

  std::string wbRels = kDecl;
  wbRels += "<Relationships xmlns=\"";
  wbRels += kPkgRelNS;
  wbRels += "\">";
  for (size_t i = 0; i < sheets.size(); i++) {
    std::string k = itoa(int64_t(i) + 1);
    wbRels += "<Relationship Id=\"rId" + k + "\" Type=\"" + kRelNS + "/worksheet\" Target=\"worksheets/sheet" + k +
              ".xml\"/>";
  }
  // The styles get the id rIdS so that they cannot collide with the numeric rIdk of the sheets.
  wbRels += "<Relationship Id=\"rIdS\" Type=\"";
  wbRels += kRelNS;
  wbRels += "/styles\" Target=\"styles.xml\"/></Relationships>";

  ZipWriter z;
  XlsxBytes r;
  // The first error is kept and later adds are skipped, so r.err reports the first failure rather
  // than the last.
  auto put = [&](std::string_view name, const std::string& data) {
    if (r.err.empty()) r.err = z.add(name, data);
  };
  put("[Content_Types].xml", types);
  put("_rels/.rels", rels);
  put("xl/workbook.xml", wb);
  put("xl/_rels/workbook.xml.rels", wbRels);
  put("xl/styles.xml", xlsxStyles(colors));
  // The loop stops at the first error so that no more sheet XML is built for nothing.
  for (size_t i = 0; i < sheets.size() && r.err.empty(); i++)
    put("xl/worksheets/sheet" + itoa(int64_t(i) + 1) + ".xml", sheets[i].xml());
  if (!r.err.empty()) return r;
  // finish appends the central directory; its error, if any, replaces the empty one.
  auto f = z.finish();
  r.data = std::move(f.data);
  r.err = std::move(f.err);
  return r;
}

// When packing fails, the error is returned before anything on disk is touched.
Error writeXLSX(const std::string& path, const std::vector<xSheet>& sheets, const ExportColors& colors) {
  XlsxBytes b = packXLSX(sheets, colors);
  if (!b.err.empty()) return b.err;
  return writeFileAtomic(path, b.data);
}

}  // namespace kel
