#include "export/table.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "export/cp1251.h"
#include "export/xlsx.h"
#include "model/text.h"

namespace kel {

const char* const kTableNeedFile = "нужен файл Excel (.xlsx) или CSV";
const char* const kTableOldXls =
    "старый формат .xls не поддерживается — в Excel выберите «Файл → Сохранить как → Книга Excel (*.xlsx)»";
const char* const kTableTooLarge = "файл слишком большой: таблица должна занимать не больше 64 МБ";
const char* const kTableBadBook = "не удалось открыть книгу Excel (возможно, она открыта в Excel или повреждена)";
const char* const kTableNoSheet = "в книге не найден лист с данными";
const char* const kTableBadSheet = "не удалось прочитать лист Excel";
const char* const kTableTooMuch = "в таблице слишком много данных — столько не загрузить";

namespace {

const char* const kWorkbook = "xl/workbook.xml";
const char* const kWorkbookRels = "xl/_rels/workbook.xml.rels";
const char* const kSharedStrings = "xl/sharedStrings.xml";
const char* const kDefaultSheet = "xl/worksheets/sheet1.xml";
const char* const kRelNS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kNsSep = '\x01';
}  // namespace

std::string cleanCell(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  appendCleanText(out, s, [](std::string&, char c) { return c == '\x7F'; });  // DEL dropped too
  return out;
}

std::string cleanName(std::string_view s) {
  std::string out;
  for (const std::string& w : splitFields(cleanCell(s))) {
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out;
}

namespace {

// ---------------------------------------------------------------- delimited text

// Loose quotes: a quote inside an unquoted field, or one inside a quoted field that is
// followed by neither the delimiter, a line end nor a second quote, is an ordinary character;
// a quoted field never closed runs to the end. A record ends at LF, CRLF or a lone CR; empty
// lines give no record.
TableRead parseDelimited(std::string_view s, char delim) {
  Table t;
  size_t cells = 0;
  const size_t n = s.size();
  size_t i = 0;
  auto isEnd = [&](size_t k) { return k >= n || s[k] == '\n' || s[k] == '\r'; };
  auto pastEnd = [&](size_t& k) {  // k at a line end
    if (k < n && s[k] == '\r') {
      k++;
      if (k < n && s[k] == '\n') k++;
    } else if (k < n) {
      k++;
    }
  };
  while (i < n) {
    if (isEnd(i)) {
      pastEnd(i);
      continue;
    }
    TableRow rec;
    bool more = true;
    while (more) {
      more = false;
      if (++cells > kTableMaxCells) return {{}, kTableTooMuch};
      if (i < n && s[i] == '"') {
        std::string f;
        i++;
        while (i < n) {
          char c = s[i];
          if (c == '"') {
            i++;
            if (i < n && s[i] == '"') {
              f += '"';
              i++;
            } else if (i < n && s[i] == delim) {
              i++;
              more = true;
              break;
            } else if (isEnd(i)) {
              pastEnd(i);
              break;
            } else {
              f += '"';
            }
          } else if (c == '\r') {  // a line break inside the quotes reads as LF
            i++;
            if (i < n && s[i] == '\n') i++;
            f += '\n';
          } else {
            f += c;
            i++;
          }
        }
        rec.push_back(cleanCell(f));
      } else {
        size_t st = i;
        while (i < n && s[i] != delim && s[i] != '\n' && s[i] != '\r') i++;
        rec.push_back(cleanCell(s.substr(st, i - st)));
        if (i < n && s[i] == delim) {
          i++;
          more = true;
        } else {
          pastEnd(i);
        }
      }
    }
    t.push_back(std::move(rec));
  }
  return {std::move(t), {}};
}

// ---------------------------------------------------------------- XML

std::string_view localName(const char* name) {
  const char* sep = std::strrchr(name, kNsSep);
  return sep ? std::string_view(sep + 1) : std::string_view(name);
}

// An attribute by its local name, in any namespace; null when absent.
const char* attr(const char** atts, std::string_view local) {
  for (size_t i = 0; atts[i]; i += 2)
    if (localName(atts[i]) == local) return atts[i + 1];
  return nullptr;
}

// An attribute in the given namespace.
const char* attrNS(const char** atts, std::string_view ns, std::string_view local) {
  for (size_t i = 0; atts[i]; i += 2) {
    std::string_view name(atts[i]);
    size_t sep = name.rfind(kNsSep);
    if (sep != std::string_view::npos && name.substr(0, sep) == ns && name.substr(sep + 1) == local)
      return atts[i + 1];
  }
  return nullptr;
}

// A document walked as a tree of states: open maps (parent state, element) to the element's
// state, 0 meaning "not of interest" (everything below such an element is 0 too); the root's
// parent is -1. Text reaches only the element that directly holds it.
class XmlWalk {
 public:
  virtual ~XmlWalk() = default;

  // False when the document is not well-formed, declares a document type (and with it any
  // entities), or a handler gave up.
  bool parse(std::string_view doc) {
    if (doc.size() > static_cast<size_t>(INT_MAX)) return false;
    XML_Parser p = XML_ParserCreateNS(nullptr, kNsSep);
    if (!p) return false;
    parser_ = p;
    failed_ = false;
    stack_.clear();
    XML_SetUserData(p, this);
    XML_SetElementHandler(p, &XmlWalk::onStart, &XmlWalk::onEnd);
    XML_SetCharacterDataHandler(p, &XmlWalk::onText);
    XML_SetStartDoctypeDeclHandler(p, &XmlWalk::onDoctype);
    XML_SetEntityDeclHandler(p, &XmlWalk::onEntityDecl);
    XML_SetSkippedEntityHandler(p, &XmlWalk::onSkippedEntity);
    bool ok = XML_Parse(p, doc.data(), static_cast<int>(doc.size()), XML_TRUE) == XML_STATUS_OK && !failed_;
    XML_ParserFree(p);
    parser_ = nullptr;
    return ok;
  }

 protected:
  virtual int open(int parent, std::string_view local, const char** atts) = 0;
  virtual void close(int state) {}
  virtual void text(int state, std::string_view s) {}
  void fail() {
    failed_ = true;
    if (parser_) XML_StopParser(parser_, XML_FALSE);
  }

 private:
  static XmlWalk* self(void* ud) { return static_cast<XmlWalk*>(ud); }
  static void onStart(void* ud, const XML_Char* name, const XML_Char** atts) {
    XmlWalk* w = self(ud);
    if (w->failed_) return;
    int parent = w->stack_.empty() ? -1 : w->stack_.back();
    w->stack_.push_back(parent == 0 ? 0 : w->open(parent, localName(name), atts));
  }
  static void onEnd(void* ud, const XML_Char*) {
    XmlWalk* w = self(ud);
    if (w->failed_ || w->stack_.empty()) return;
    int st = w->stack_.back();
    w->stack_.pop_back();
    if (st) w->close(st);
  }
  static void onText(void* ud, const XML_Char* s, int len) {
    XmlWalk* w = self(ud);
    if (w->failed_ || w->stack_.empty() || w->stack_.back() <= 0) return;
    w->text(w->stack_.back(), std::string_view(s, static_cast<size_t>(len)));
  }
  static void onDoctype(void* ud, const XML_Char*, const XML_Char*, const XML_Char*, int) { self(ud)->fail(); }
  static void onEntityDecl(void* ud, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                           const XML_Char*, const XML_Char*) {
    self(ud)->fail();
  }
  static void onSkippedEntity(void* ud, const XML_Char*, int) { self(ud)->fail(); }

  XML_Parser parser_ = nullptr;
  std::vector<int> stack_;
  bool failed_ = false;
};

// A whole decimal number in 32 bits with an optional sign; blanks are the caller's business.
bool parseInt32(std::string_view s, int32_t& out) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); i++) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  if (neg) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Rich text as a t element followed by runs r, each with its t: an si entry of the shared
// strings and the is element of an inline string. A repeated t replaces the earlier one.
// Its states are base (the element holding it), base + 1 (its t), base + 2 (a run) and
// base + 3 (the run's t).
struct RichText {
  std::string t, runs, runT;
  void clear() {
    t.clear();
    runs.clear();
    runT.clear();
  }
  std::string joined() const { return t + runs; }
  static bool owns(int base, int st) { return st >= base && st <= base + 3; }
  int open(int base, int parent, std::string_view n) {
    if (parent == base && n == "t") return t.clear(), base + 1;
    if (parent == base && n == "r") return base + 2;
    if (parent == base + 2 && n == "t") return runT.clear(), base + 3;
    return 0;
  }
  void close(int base, int st) {
    if (st == base + 2) {
      runs += runT;
      runT.clear();
    }
  }
  void text(int base, int st, std::string_view s) {
    if (st == base + 1) t += s;
    if (st == base + 3) runT += s;
  }
};

// The shared strings, kept in one buffer so that a part of many tiny entries stays small.
class SharedStrings : public XmlWalk {
 public:
  std::string_view at(int64_t i) const {
    if (i < 0 || static_cast<uint64_t>(i) >= spans_.size()) return {};
    auto [a, b] = spans_[static_cast<size_t>(i)];
    return std::string_view(pool_).substr(a, b - a);
  }
  size_t size() const { return spans_.size(); }

 protected:
  int open(int parent, std::string_view n, const char**) override {
    if (parent == -1) return kRoot;
    if (parent == kRoot) {
      if (n != "si") return 0;
      cur_.clear();
      return kSi;
    }
    return RichText::owns(kSi, parent) ? cur_.open(kSi, parent, n) : 0;
  }
  void close(int st) override {
    if (st == kSi) {
      size_t a = pool_.size();
      pool_ += cur_.t;
      pool_ += cur_.runs;
      spans_.emplace_back(static_cast<uint32_t>(a), static_cast<uint32_t>(pool_.size()));
    } else {
      cur_.close(kSi, st);
    }
  }
  void text(int st, std::string_view s) override { cur_.text(kSi, st, s); }

 private:
  enum { kRoot = 1, kSi };  // kSi .. kSi + 3: the entry's rich text
  std::string pool_;
  std::vector<std::pair<uint32_t, uint32_t>> spans_;
  RichText cur_;
};

// The relationship id of the first sheet of the workbook.
class WorkbookPart : public XmlWalk {
 public:
  bool found = false;
  std::string id;

 protected:
  int open(int parent, std::string_view n, const char** atts) override {
    if (parent == -1) return kRoot;
    if (parent == kRoot && n == "sheets") return kSheets;
    if (parent == kSheets && n == "sheet" && !found) {
      found = true;
      const char* v = attrNS(atts, kRelNS, "id");
      id = v ? v : "";
    }
    return 0;
  }

 private:
  enum { kRoot = 1, kSheets };
};

// The target of one relationship.
class RelsPart : public XmlWalk {
 public:
  explicit RelsPart(std::string id) : id_(std::move(id)) {}
  bool found = false;
  std::string target;

 protected:
  int open(int parent, std::string_view n, const char** atts) override {
    if (parent == -1) return kRoot;
    if (parent == kRoot && n == "Relationship" && !found) {
      const char* v = attr(atts, "Id");
      if ((v ? std::string_view(v) : std::string_view()) == id_) {
        found = true;
        const char* tg = attr(atts, "Target");
        target = tg ? tg : "";
      }
    }
    return 0;
  }

 private:
  enum { kRoot = 1 };
  std::string id_;
};

// The rows of a worksheet, by the rules for row and cell positions.
class SheetPart : public XmlWalk {
 public:
  explicit SheetPart(const SharedStrings& ss) : ss_(ss) {}
  Table table;
  bool tooMuch = false;

 protected:
  int open(int parent, std::string_view n, const char** atts) override {
    switch (parent) {
      case -1: return kRoot;
      case kRoot:
        if (n == "sheetData") return kData;
        return n == "mergeCells" ? kMerges : 0;
      case kMerges:
        if (n == "mergeCell") openMerge(atts);
        return 0;
      case kData: return n == "row" ? openRow(atts) : 0;
      case kRow: return n == "c" ? openCell(atts) : 0;
      case kCell:
        if (n == "v") return v_.clear(), kV;
        if (n == "is") return kIs;
        return 0;
    }
    return RichText::owns(kIs, parent) ? is_.open(kIs, parent, n) : 0;
  }
  void close(int st) override {
    if (st == kCell) closeCell();
    else if (st == kRow) closeRow();
    else is_.close(kIs, st);
  }
  void text(int st, std::string_view s) override {
    if (!rowOn_) return;
    if (st == kV) v_ += s;
    is_.text(kIs, st, s);
  }

 private:
  enum { kRoot = 1, kData, kRow, kCell, kMerges, kV, kIs };  // kIs .. kIs + 3: the inline string

 public:
  // A merged range shows its first cell's value in all of its cells: rows beneath a class
  // written once beside its subjects read as if the class stood in each. False when the
  // copies would pass what a table may hold.
  bool spreadMerges() {
    size_t budget = kTableMaxCells;
    for (const Merge& m : merges_) {
      std::string value;
      if (m.r0 < table.size() && m.c0 < table[m.r0].size()) value = table[m.r0][m.c0];
      for (size_t r = m.r0; r <= m.r1; r++) {
        if (value.empty() && r >= table.size()) break;
        for (size_t c = m.c0; c <= m.c1; c++) {
          if (r == m.r0 && c == m.c0) continue;
          if (budget-- == 0) return false;
          if (value.empty()) {
            if (c < table[r].size()) table[r][c].clear();
            continue;
          }
          text_ += value.size();
          if (text_ > kTableLimit) return false;
          if (table.size() <= r) table.resize(r + 1);
          if (table[r].size() <= c) table[r].resize(c + 1);
          table[r][c] = value;
        }
      }
    }
    return true;
  }

 private:
  struct Merge {
    size_t r0, c0, r1, c1;
  };
  static constexpr size_t kMaxMerges = 100000;
  // "B3" as zero-based row and column; false when it is not a cell reference.
  static bool cellRef(std::string_view s, int64_t& row, int& col) {
    size_t k = 0;
    while (k < s.size() && ((s[k] >= 'A' && s[k] <= 'Z') || (s[k] >= 'a' && s[k] <= 'z'))) k++;
    int32_t r;
    if (k == 0 || !parseInt32(s.substr(k), r) || r < 1 || s[k] == '+' || s[k] == '-') return false;
    row = int64_t(r) - 1;
    col = colIndex(s);
    return true;
  }
  void openMerge(const char** atts) {
    const char* ref = attr(atts, "ref");
    if (!ref) return;
    std::string_view v = trimSpace(ref);
    size_t colon = v.find(':');
    if (colon == std::string_view::npos) return;
    int64_t ra, rb;
    int ca, cb;
    if (!cellRef(v.substr(0, colon), ra, ca) || !cellRef(v.substr(colon + 1), rb, cb)) return;
    if (ra > rb) std::swap(ra, rb);
    if (ca > cb) std::swap(ca, cb);
    if (ra > kSheetMaxRow || ca > kSheetMaxCol) return;
    merges_.push_back({size_t(ra), size_t(ca), size_t(std::min<int64_t>(rb, kSheetMaxRow)),
                       size_t(std::min(cb, kSheetMaxCol))});
    if (merges_.size() > kMaxMerges) {
      tooMuch = true;
      fail();
    }
  }
  std::vector<Merge> merges_;

  int openRow(const char** atts) {
    int64_t index = -1;
    if (const char* r = attr(atts, "r"); r && *r) {
      int32_t v;
      if (!parseInt32(trimSpace(r), v)) {
        fail();
        return 0;
      }
      index = int64_t(v) - 1;
    }
    if (index < 0) index = rowCount_;
    rowCount_++;
    if (stopped_ || index > kSheetMaxRow) {
      stopped_ = true;  // this row and all after it are ignored
      rowOn_ = false;
      return kRow;
    }
    rowOn_ = true;
    rowIndex_ = static_cast<size_t>(index);
    row_.clear();
    cellCount_ = 0;
    return kRow;
  }

  int openCell(const char** atts) {
    if (!rowOn_) return 0;
    const char* r = attr(atts, "r");
    const char* t = attr(atts, "t");
    col_ = (r && *r) ? colIndex(r) : cellCount_;
    cellCount_ = cellCount_ < INT_MAX ? cellCount_ + 1 : cellCount_;
    type_ = t ? t : "";
    v_.clear();
    is_.clear();
    return kCell;
  }

  void closeCell() {
    if (!rowOn_ || col_ < 0 || col_ > kSheetMaxCol) return;
    std::string text;
    if (type_ == "s") {
      int32_t k;
      if (parseInt32(trimSpace(v_), k)) text = ss_.at(k);
    } else if (type_ == "inlineStr") {
      text = is_.joined();
    } else {
      text = v_;
    }
    text = cleanCell(text);
    text_ += text.size();
    if (text_ > kTableLimit) {
      tooMuch = true;
      fail();
      return;
    }
    if (row_.size() <= static_cast<size_t>(col_)) row_.resize(static_cast<size_t>(col_) + 1);
    row_[static_cast<size_t>(col_)] = std::move(text);
  }

  void closeRow() {
    if (!rowOn_) return;
    rowOn_ = false;
    if (table.size() <= rowIndex_) table.resize(rowIndex_ + 1);
    table[rowIndex_] = std::move(row_);
    row_.clear();
  }

  const SharedStrings& ss_;
  size_t text_ = 0;  // bytes of cell text taken so far
  int64_t rowCount_ = 0;
  bool stopped_ = false;
  bool rowOn_ = false;
  size_t rowIndex_ = 0;
  TableRow row_;
  int cellCount_ = 0;
  int col_ = 0;
  std::string type_, v_;
  RichText is_;
};

TableRead readBook(ZipReader& zip) {
  SharedStrings ss;
  if (auto d = zipFile(zip, kSharedStrings); d.err.empty()) {
    if (!ss.parse(d.bytes)) ss = SharedStrings();
  }
  auto sheet = zipFile(zip, firstSheetPath(zip));
  if (!sheet.err.empty()) return {{}, kTableNoSheet};
  SheetPart part(ss);
  if (!part.parse(sheet.bytes)) return {{}, part.tooMuch ? kTableTooMuch : kTableBadSheet};
  if (!part.spreadMerges()) return {{}, kTableTooMuch};
  return {std::move(part.table), {}};
}

}  // namespace

// ---------------------------------------------------------------- entry points

TableRead ReadTable(const std::string& path) {
  std::string ext;
  size_t dot = path.rfind('.');
  if (dot != std::string::npos && path.find_first_of("/\\", dot) == std::string::npos)
    ext = toLower(std::string_view(path).substr(dot));
  if (ext == ".csv" || ext == ".txt") {
    LimitedFile f = readFileLimited(path, kTableLimit);
    if (f.tooLarge) return {{}, kTableTooLarge};
    if (!f.err.empty()) return {{}, f.err};
    return readCSV(f.data);
  }
  if (ext == ".xlsx" || ext == ".xlsm") return readXLSX(path);
  if (ext == ".xls") return {{}, kTableOldXls};
  return {{}, kTableNeedFile};
}

TableRead readCSV(std::string_view b) {
  if (b.size() > kTableLimit) return {{}, kTableTooLarge};
  if (b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
  std::string decoded;
  std::string_view s = b;
  if (!utf8Valid(b)) {
    decoded = decode1251(b);
    s = decoded;
  }
  std::string_view first = s.substr(0, s.find_first_of("\r\n"));
  auto count = [&](char c) { return std::count(first.begin(), first.end(), c); };
  auto tabs = count('\t'), semis = count(';'), commas = count(',');
  char delim = tabs > semis ? '\t' : commas > semis ? ',' : ';';
  return parseDelimited(s, delim);
}

TableRead readXLSX(const std::string& path) {
  ZipSourceOpen src = fileZipSource(path);
  if (!src.src) return {{}, kTableBadBook};
  ZipReader zip;
  if (!zip.open(std::move(src.src)).empty()) return {{}, kTableBadBook};
  return readBook(zip);
}

TableRead readXLSXData(std::string bytes) {
  ZipReader zip;
  if (!zip.open(memoryZipSource(std::move(bytes))).empty()) return {{}, kTableBadBook};
  return readBook(zip);
}

ZipReader::Data zipFile(ZipReader& zip, std::string_view name) {
  const ZipMember* m = zip.find(name);
  if (!m) return {{}, "zip: no member " + std::string(name)};
  return zip.read(*m, kTableLimit);
}

std::string firstSheetPath(ZipReader& zip) {
  auto wb = zipFile(zip, kWorkbook);
  auto rels = zipFile(zip, kWorkbookRels);
  if (!wb.err.empty() || !rels.err.empty()) return kDefaultSheet;
  WorkbookPart book;
  if (!book.parse(wb.bytes) || !book.found) return kDefaultSheet;
  RelsPart rel(book.id);
  if (!rel.parse(rels.bytes) || !rel.found) return kDefaultSheet;
  std::string_view t = rel.target;
  if (!t.empty() && t[0] == '/') t.remove_prefix(1);
  if (startsWith(t, "xl/")) return std::string(t);
  return "xl/" + std::string(t);
}

int colIndex(std::string_view ref) {
  constexpr int kCap = 1 << 20;  // far beyond any column read
  int v = 0;
  for (char c : ref) {
    int d;
    if (c >= 'A' && c <= 'Z')
      d = c - 'A' + 1;
    else if (c >= 'a' && c <= 'z')
      d = c - 'a' + 1;
    else
      break;
    v = v > kCap ? kCap : v * 26 + d;
  }
  return v - 1;
}

}  // namespace kel
