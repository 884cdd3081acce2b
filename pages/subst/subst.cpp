/*
 * Implements the substitutions page's geometry, calendar arithmetic, painted texts, list columns
 * and menus; none of it holds state except CalCache. substLayout splits the page into a
 * fixed-width left card and a right card, and titleRow and calGeom place their parts inside that
 * result. calHit maps a point through calGeom onto the 42 days of calDays. calMonthMarks makes one
 * pass over the live records to build both the day marks and the month summary, and CalCache
 * reuses that result until one of its keys changes.
 */
#include "pages/subst/subst.h"

#include <algorithm>
#include <set>

#include "export/export.h"
#include "model/text.h"

namespace kel {

const char* const kNoCandidatesYet = "Выберите учителя в нижнем списке «Кем заменить», затем нажмите «Назначить замену».";
const char* const kNoFreeTeachers = "На этот урок нет свободных учителей. Можно отметить «Урок не проводится».";
const char* const kPickLessonFirst = "Выберите урок в верхнем списке «Замены», которому нужна замена.";

namespace {
int nonNeg(int v) { return v < 0 ? 0 : v; }
// Only width and height are clamped to zero; x and y pass through, so a box can start outside the
// card.
Area box(int x, int y, int w, int h) { return {x, y, nonNeg(w), nonNeg(h)}; }
}  // namespace

// ---- layout ------------------------------------------------------------------------------

int calH() { return S(34) + S(22) + 6 * S(28) + S(30); }

SubstLayout substLayout(int x, int y, int w, int h, int todayW, int moreW, int printW, int fontH) {
  SubstLayout L;
  const int P = PagePad();
  L.cy = y + P;
  L.ch = nonNeg(h - 2 * P);
  L.lx = x + P;
  L.lw = S(330);
  L.rx = x + 2 * P + L.lw;
  // The right card takes what remains after three pads (left, middle, right) and the left card's
  // fixed width, and never goes below zero.
  L.rw = nonNeg(w - 3 * P - L.lw);

  const int y0 = L.cy + S(44), b = S(30);
  L.prev = box(L.lx + S(14), y0, b, b);
  L.today = box(L.lx + L.lw - S(14) - todayW, y0, todayW, b);
  L.next = box(L.today.x - S(6) - b, y0, b, b);
  // The width makes the field end S(6) before «next»: prev starts at lx+S(14), the field at
  // prev.x+b+S(6), and next ends S(6) before «today», which itself ends S(14) from the card's
  // right edge.
  L.dateBox = box(L.prev.x + b + S(6), y0, L.lw - S(28) - todayW - 2 * b - S(18), b);
  const int eh = fontH + S(2);
  // The edit is one font line tall and centred vertically in the S(30) box by (b - eh) / 2.
  L.dateEdit = box(L.dateBox.x + S(8), y0 + (b - eh) / 2, L.dateBox.w - S(16), eh);

  L.dayY = y0 + b + S(8);
  L.listY = L.dayY + S(34);
  L.calY = L.cy + L.ch - calH();
  // If fewer than S(160) would remain for the teacher list, the calendar moves to the card's
  // bottom edge. calShown() then reports false, and the list runs down to the bottom.
  if (L.calY - L.listY < S(160)) L.calY = L.cy + L.ch;
  L.lvT = box(L.lx + S(8), L.listY + S(26), L.lw - S(16), L.calY - L.listY - S(34));
  L.more = box(L.lx + L.lw - S(10) - moreW, L.listY - S(5), moreW, b);

  L.print = box(L.rx + L.rw - S(10) - printW, L.cy + S(8), printW, b);
  // The candidates block has a fixed height, ending S(226) above the card's bottom. The records
  // list fills the space from under the title row down to it.
  L.candY = L.cy + L.ch - S(176) - S(50);
  L.lvS = box(L.rx + S(8), L.cy + S(46), L.rw - S(16), L.candY - L.cy - S(54));
  L.lvC = box(L.rx + S(8), L.candY + S(30), L.rw - S(16), L.cy + L.ch - S(18) - S(30) - L.candY - S(30));
  L.assignX = L.rx + S(14);
  L.assignY = L.cy + L.ch - S(10) - b;
  return L;
}

TitleRow titleRow(const SubstLayout& L, int titleW, int pillW, int printBareW) {
  TitleRow r;
  r.print = L.print;
  const int tx = L.rx + S(38), gap = S(10);
  titleW = nonNeg(titleW);
  // the title's box is as wide as its text, or what is left before the pill and the button
  auto fit = [&] {
    // The room runs from the title's left edge to S(8) before the print button, less the pill and
    // its gap when a pill is shown.
    const int room = r.print.x - S(8) - tx - (pillW > 0 ? pillW + gap : 0);
    r.title = box(tx, L.cy + S(12), std::clamp(room, 0, titleW), S(24));
    r.pillX = tx + r.title.w + gap;
    return r.title.w == titleW;
  };
  // The title is tried first with the full print button. The icon-only form is used only when the
  // title had to be cut and printBareW is positive and narrower than the full button. Example:
  // titleW 300, room 250, print.w 120, printBareW 30. The button keeps its right edge and shrinks
  // by 90, so room becomes 340 and the title fits whole.
  if (fit() || printBareW <= 0 || printBareW >= r.print.w) return r;
  r.printBare = true;
  r.print = box(L.print.x + L.print.w - printBareW, L.print.y, printBareW, L.print.h);
  fit();
  return r;
}

// ---- the calendar ------------------------------------------------------------------------

CalGeom calGeom(const SubstLayout& L) {
  CalGeom g;
  g.calY = L.calY;
  // The grid is hidden when the layout dropped the calendar or when the card has no width left
  // inside its S(14) margins.
  g.shown = L.calShown() && L.lw > S(28);
  g.x0 = L.lx + S(14);
  g.iw = L.lw - S(28);
  // cw is rounded down, so up to six pixels of iw stay unused at the grid's right end. Hit tests
  // use 7 * cw, not iw.
  g.cw = (L.lw - S(28)) / 7;
  g.chh = S(28);
  g.gy = L.calY + S(34) + S(22);
  const int right = L.lx + L.lw - S(14), ay = L.calY + S(8), a = S(24);
  // «Next» sits at the right margin. «Previous» sits S(52) left of that margin, leaving S(4)
  // between the two S(24) arrows.
  g.arrows = {Area{right - S(52), ay, a, a}, Area{right - a, ay, a, a}};
  return g;
}

Date calMonth(Date month) {
  if (month == Date{}) month = today();
  return Date{month.y, month.m, 1};
}

std::array<Date, 42> calDays(Date month) {
  const Date first = calMonth(month);
  // Stepping back weekdayNum(first) days lands on the week's first column. Six rows of seven days
  // cover any month, whatever weekday it starts on.
  const Date start = addDays(first, -weekdayNum(first));
  std::array<Date, 42> out{};
  for (int i = 0; i < 42; i++) out[size_t(i)] = addDays(start, i);
  return out;
}

CalHit calHit(const CalGeom& g, Date month, int x, int y) {
  CalHit h;
  if (!g.shown) return h;
  if (g.arrows[0].contains(x, y)) {
    h.kind = -1;
  } else if (g.arrows[1].contains(x, y)) {
    h.kind = 1;
  } else if (g.cw > 0 && x >= g.x0 && x < g.x0 + 7 * g.cw && y >= g.gy && y < g.gy + 6 * g.chh) {
    // The bounds check above keeps the row in 0..5 and the column in 0..6, so i stays inside the
    // 42 days.
    const int i = ((y - g.gy) / g.chh) * 7 + (x - g.x0) / g.cw;
    h.kind = 2;
    h.date = calDays(month)[size_t(i)];
  }
  return h;
}

Date monthAdd(Date m, int k) {
  const int64_t idx = int64_t(m.y) * 12 + (m.m - 1) + k;
  // This is floor division, so negative month indexes also map correctly. Example: January 2026
  // with k = -1 gives idx 24311, hence y 2025 and month 24311 - 24300 + 1 = 12. For idx -1,
  // (-12)/12 gives y -1 and month 12.
  const int64_t y = idx >= 0 ? idx / 12 : (idx - 11) / 12;
  return Date{int32_t(y), int32_t(idx - y * 12 + 1), 1};
}

namespace {
void addMark(int& m, const Subst& s) {
  // Once a date holds a record without a substitute, its mark stays 2 regardless of order. A
  // covered record raises the mark only from 0 to 1.
  if (s.Teacher == 0)
    m = 2;
  else if (m == 0)
    m = 1;
}
}  // namespace

std::map<std::string, int> calMarks(const Project& p) {
  const LiveSubsts live(p);
  std::map<std::string, int> marks;
  // Marks are keyed by the stored date text exactly as written, so two spellings of one day get
  // separate entries.
  for (const SubstP& s : p.Subs)
    if (s && live(*s)) addMark(marks[s->Date], *s);
  return marks;
}

std::string calSummary(const Project& p, Date month) { return calMonthMarks(p, month).summary; }

CalMonthMarks calMonthMarks(const Project& p, Date month) {
  const Date m = calMonth(month);
  const LiveSubsts live(p);
  // the date texts of the month's days: two digits, then the same tail
  const std::string tail = formatDate(m).substr(2);
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  CalMonthMarks r;
  int64_t k = 0, open = 0;
  std::set<int32_t> absent;
  for (const SubstP& s : p.Subs) {
    if (!s || !live(*s)) continue;
    const std::string& d = s->Date;
    if (d.size() == tail.size() + 2 && d.compare(2, std::string::npos, tail) == 0 && digit(d[0]) && digit(d[1])) {
      const int n = (d[0] - '0') * 10 + (d[1] - '0');
      if (validDate(m.y, m.m, n)) addMark(r.marks[size_t(n - 1)], *s);
    }
    // The counts go by parseDate rather than by the text match above.
    auto [t, ok] = parseDate(d);
    if (!ok || t.y != m.y || t.m != m.m) continue;
    k++;
    // The absent count is the number of distinct absent-teacher IDs, not the number of records.
    absent.insert(s->Absent);
    if (s->Teacher == 0) open++;
  }
  std::string out = "За месяц замен: " + itoa(k);
  // With no records in the month, only the total is shown.
  if (k >= 1) {
    out += " · отсутствовали: " + itoa(int64_t(absent.size()));
    if (open > 0) out += " · без замены: " + itoa(open);
  }
  r.summary = std::move(out);
  return r;
}

const CalMonthMarks& CalCache::get(const Project& p, int dataVer, int subsVer, Date month) {
  month = calMonth(month);
  // builds_ == 0 forces the first build. Subs.size() is also compared, so added or removed records
  // cause a rebuild even when neither version number moved. month is normalized first, so any day
  // of the same month hits the cache.
  if (builds_ == 0 || proj_ != &p || dataVer_ != dataVer || subsVer_ != subsVer || subs_ != p.Subs.size() ||
      month_ != month) {
    data_ = calMonthMarks(p, month);
    proj_ = &p;
    dataVer_ = dataVer;
    subsVer_ = subsVer;
    subs_ = p.Subs.size();
    month_ = month;
    builds_++;
  }
  return data_;
}

std::string calSummaryFit(std::string_view summary, int w, const TextMeasure& width) {
  const std::string_view sep = " · ";
  const size_t at = summary.rfind(" · без замены: ");
  // Without an uncovered part, without a measurer, or when the whole text already fits, ordinary
  // end-cutting applies.
  if (at == std::string_view::npos || !width || width(summary) <= w) return fitLine(summary, w, width);
  const std::string tail(summary.substr(at + sep.size()));
  const std::string_view head = summary.substr(0, at);
  // the head's first parts, whole, then its first part cut
  for (size_t end = head.rfind(sep); end != std::string_view::npos && end > 0; end = head.rfind(sep, end - 1)) {
    std::string t = std::string(head.substr(0, end)) + std::string(sep) + tail;
    if (width(t) <= w) return t;
  }
  const std::string rest = std::string(sep) + tail;
  std::string first = fitLine(head.substr(0, head.find(sep)), w - width(rest), width);
  // The first part is used only if cutting it still left text beyond the ellipsis; otherwise the
  // uncovered count is shown alone.
  if (!first.empty() && first != kEllipsis && width(first + rest) <= w) return first + rest;
  return fitLine(tail, w, width);
}

std::string calTitle(Date month) {
  const Date m = calMonth(month);
  // The name is capitalized through UTF-32, because its first letter is a multi-byte Cyrillic
  // character in UTF-8.
  std::u32string name = toU32(monthsNominative[m.m - 1]);
  if (!name.empty()) name[0] = upperRune(name[0]);
  return fromU32(name) + " " + itoa(m.y);
}

// Any column outside the school week, including out-of-range values, gets "Вс".
std::string calHeader(int col) { return col >= 0 && col < kWeekDays ? dayShortName(col) : "Вс"; }

// ---- texts -------------------------------------------------------------------------------

Ink weekdayLine(int day) {
  if (day >= 0 && day < kWeekDays) return {dayName(day), colAccentDark};
  if (day == -1) return {"Введите дату: дд.мм.гггг", colMuted};
  // Every other value, -2 and anything unexpected, shows the day-off line.
  return {"Выходной — уроков нет", colWarning};
}

std::string rightTitle(const std::string& dateStr, int day) {
  if (day >= 0 && day < kWeekDays) return "Замены на " + dateStr + ", " + toLower(dayName(day));
  return "Замены";
}

PillLook substPill(const Project& p, const std::vector<SubstP>& entries) {
  SubstCount c = substCount(p, entries);
  if (c.total == 0) return {};
  if (c.uncovered == 0) return {"все уроки закрыты", colSuccessBg, colSuccess};
  return {"без замены: " + itoa(c.uncovered), colDangerBg, colDanger};
}

std::string noteText(bool placedHours) {
  return placedHours ? "Отметьте слева отсутствующих учителей — их уроки появятся здесь, а замена подберётся сама."
                     : "Сначала составьте расписание на вкладке «Расписание» — замены делаются по нему.";
}

std::string candHeading(const Project& p, const SubstP& sel) {
  if (sel) {
    // A record whose load no longer exists falls through to the prompt text.
    if (LoadP L = p.Load(sel->Load))
      return "Кем заменить: " + itoa(int64_t(sel->Per) + 1) + "-й урок, " + p.ClassName(L->Class) + ", " +
             p.SubjectName(L->Subject);
  }
  return "Выберите урок в списке выше, чтобы сменить замену";
}

const std::vector<ListColumn<Subst>>& entryColumns() {
  static const std::vector<ListColumn<Subst>> cols = {
      {"Урок", 2, [](const Project& p, const Subst& s) { return itoa(int64_t(s.Per) + 1) + " · " + p.bell(s.Per); }},
      {"Класс", 2,
       [](const Project& p, const Subst& s) {
         LoadP L = p.Load(s.Load);
         return L ? p.ClassName(L->Class) : "—";
       }},
      {"Предмет", 4,
       [](const Project& p, const Subst& s) {
         LoadP L = p.Load(s.Load);
         std::string subject = L ? p.SubjectName(L->Subject) : "—";
         if (L && L->Group > 0) subject += " (гр." + itoa(L->Group) + ")";
         return subject;
       }},
      {"Отсутствует", 4, [](const Project& p, const Subst& s) { return p.TeacherShort(s.Absent); }},
      {"Кто заменяет", 5,
       [](const Project& p, const Subst& s) { return s.Teacher == 0 ? "— нет замены —" : p.TeacherName(s.Teacher); },
       [](const Project&, const Subst& s) { return s.Teacher != 0 ? colSuccess : colDanger; }},
  };
  return cols;
}

std::vector<std::string> entryRow(const Project& p, const Subst& s) { return rowTexts(entryColumns(), p, s); }

uint32_t entryColor(const Project& p, const Subst* s, int col) { return s ? cellColor(entryColumns(), p, *s, col) : 0; }

std::vector<std::string> candRow(const Project& p, const candidate& c, int32_t current) {
  std::string name = p.TeacherName(c.id);
  // The currently assigned candidate is marked so it can be told apart in the list.
  if (c.id == current) name += "  (назначен)";
  return {name, c.why, itoa(c.count)};
}

// ---- menus -------------------------------------------------------------------------------

Menu moreMenu() {
  return {menuItem(1, "Ещё на 1 учебный день"), menuItem(2, "До конца недели"), menuItem(3, "На 2 недели вперёд")};
}

std::string monthLabel(const std::string& dateStr) {
  auto [t, ok] = parseDate(dateStr);
  // An unparsable date falls back to today's month.
  if (!ok) t = today();
  return std::string(monthsNominative[t.m - 1]) + " " + itoa(t.y);
}

Menu printMenu(const std::string& dateStr, bool hasRecords) {
  const std::string label = monthLabel(dateStr);
  // The two day-sheet items take !hasRecords as their third argument; the two month items do not
  // depend on the day's records.
  return {menuItem(1, "Лист замен на " + dateStr + " — печать", !hasRecords),
          menuItem(2, "Лист замен на " + dateStr + " — картинка для чата", !hasRecords), menuSeparator(),
          menuItem(3, "Учёт замен за " + label + " — Excel"), menuItem(4, "Учёт замен за " + label + " — печать")};
}

int sheetDay(const std::string& dateStr, int day) {
  // A school day is used as is. The codes -1 and -2 fall through to the date's own weekday, and an
  // unparsable date gives 0.
  if (day >= 0) return day;
  auto [t, ok] = parseDate(dateStr);
  return ok ? std::clamp(weekdayNum(t), 0, kWeekDays - 1) : 0;
}

std::string pictureTitle(const std::string& dateStr) { return "Замены на " + dateStr; }

std::string pictureSubtitle(const Project& p, int day) {
  if (day >= 0 && day < kWeekDays) return std::string(dayName(day)) + " · " + exportText(p.School);
  return exportText(p.School);
}

}  // namespace kel
