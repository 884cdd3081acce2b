/*
 * Builds the timetable exports from one Project: an HTML page with four switchable views, an HTML
 * substitution sheet, and a workbook of grid sheets plus a load list. Each builder first calls
 * cutTexts, so no stored text exceeds kExportTextRunes code points. slotIndex then sorts the
 * placed lessons into per-slot lists, which personTable, the overall table and gridSheet scan cell
 * by cell. LoadCache stores EffRoom per load for the length of one export. Each Export function
 * builds the whole output in memory inside orNoMemory, so running out of memory returns
 * kExportNoMemoryText instead of throwing.
 */
#include "export/export.h"
#include "export/report.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "export/dates.h"
#include "kel_version.h"
#include "model/nomem.h"
#include "model/text.h"

namespace kel {

std::string hexc(uint32_t color) {
  static const char hex[] = "0123456789ABCDEF";
  std::string s = "#";
  // Six nibbles are read from bit 20 down to bit 0, so bits above 24 are dropped: 0x12AB34CD gives
  // "#AB34CD".
  for (int sh = 20; sh >= 0; sh -= 4) s.push_back(hex[(color >> sh) & 0xF]);
  return s;
}

std::string esc(std::string_view s) {
  std::string o;
  o.reserve(s.size() + 8);
  // The callback writes an entity and returns true for the five markup characters; returning false
  // leaves the character to appendCleanText's own handling.
  appendCleanText(o, s, [](std::string& out, char c) {
    switch (c) {
      case '&': out += "&amp;"; return true;
      case '\'': out += "&#39;"; return true;
      case '<': out += "&lt;"; return true;
      case '>': out += "&gt;"; return true;
      case '"': out += "&#34;"; return true;
      default: return false;
    }
  });
  return o;
}

const char* const kExportNoMemoryText =
    "не хватает памяти, чтобы записать этот файл; файл не записан, прежний остался как был";

namespace {

// More than kExportTextRunes code points, counted no further than that.
bool isLong(std::string_view s) {
  // A text of at most kExportTextRunes bytes cannot hold more code points than that, so the rune
  // walk runs only for longer texts.
  if (s.size() <= kExportTextRunes) return false;
  size_t i = 0;
  // Steps over at most kExportTextRunes code points; any byte left after them means the text is
  // longer.
  for (size_t n = 0; n < kExportTextRunes && i < s.size(); n++) i += size_t(decodeRune(s, i).len);
  return i < s.size();
}

template <class R, class... F>
bool anyLong(const List<std::shared_ptr<R>>& list, F... fields) {
  for (const auto& r : list)
    if (r && (isLong((*r).*fields) || ...)) return true;
  return false;
}

// Each record with a long text replaced by a copy with its texts cut.
template <class R, class... F>
void cutList(List<std::shared_ptr<R>>& list, F... fields) {
  for (auto& r : list) {
    if (!r || !(isLong((*r).*fields) || ...)) continue;
    // Copy-on-write: only the copy's texts are cut, so the record reached through the original
    // project is left unchanged. r then points the copied project's list at the new record.
    auto c = std::make_shared<R>(*r);
    ((*c.*fields = exportText(*c.*fields)), ...);
    r = std::move(c);
  }
}

}  // namespace

std::string exportText(std::string_view s) {
  // Uses the same byte-length shortcut as isLong; otherwise cutRunes keeps the first
  // kExportTextRunes code points.
  if (s.size() <= kExportTextRunes) return std::string(s);
  return cutRunes(s, kExportTextRunes);
}

std::shared_ptr<const Project> cutTexts(const Project& p) {
  bool bells = false;
  // Every bell text is checked, and one long bell is enough to force the copy.
  for (const std::string& b : p.Bells) bells = bells || isLong(b);
  // Checks each field that is cut below. If none is long, the result aliases p with an empty
  // owner, so it owns nothing and p must outlive it.
  if (!bells && !isLong(p.School) && !isLong(p.Year) && !isLong(p.Note) && !anyLong(p.Classes, &Class::Name) &&
      !anyLong(p.Teachers, &Teacher::Name, &Teacher::Short) && !anyLong(p.Subjects, &Subject::Name, &Subject::Short) &&
      !anyLong(p.Rooms, &Room::Name))
    return std::shared_ptr<const Project>(std::shared_ptr<const Project>(), &p);  // p itself, not owned
  // The copy shares its record pointers with p; cutList swaps in new records only where a text is
  // long.
  auto c = std::make_shared<Project>(p);
  c->School = exportText(c->School);
  c->Year = exportText(c->Year);
  c->Note = exportText(c->Note);
  for (std::string& b : c->Bells) b = exportText(b);
  cutList(c->Classes, &Class::Name);
  cutList(c->Teachers, &Teacher::Name, &Teacher::Short);
  cutList(c->Subjects, &Subject::Name, &Subject::Short);
  cutList(c->Rooms, &Room::Name);
  return c;
}

namespace {

// The template; @ACC@ and @ACC2@ are its two insertion points.
constexpr std::string_view kCSS =
    ":root{--bg:#f3f5fa;--card:#fff;--ink:#1f2433;--mut:#6b7280;--line:#e3e7ef;--acc:@ACC@;--acc2:@ACC2@}\n"
    "*{box-sizing:border-box}\n"
    "body{margin:0;font-family:\"Segoe UI\",Roboto,Arial,sans-serif;background:var(--bg);color:var(--ink)}\n"
    "header{background:linear-gradient(90deg,var(--acc),var(--acc2));color:#fff;padding:28px 32px 0}\n"
    "header h1{font-size:26px;font-weight:600;margin:0}\n"
    "header .sub{font-size:14px;opacity:.75;margin-top:4px}\n"
    "nav{display:flex;flex-wrap:wrap;gap:6px;margin-top:20px}\n"
    "nav button{border:0;background:transparent;color:#cfd5ea;font-size:14px;padding:10px 18px;"
    "border-radius:10px 10px 0 0;cursor:pointer;font-family:inherit}\n"
    "nav button.on{background:var(--bg);color:var(--ink);font-weight:600}\n"
    "main{padding:24px 32px 48px}\n"
    "section{display:none}\n"
    "section.on{display:block}\n"
    ".pick{display:flex;flex-wrap:wrap;gap:6px;margin-bottom:18px}\n"
    ".pick a{background:#fff;border:1px solid var(--line);border-radius:999px;padding:5px 12px;"
    "color:var(--ink);text-decoration:none;font-size:13px}\n"
    ".pick a:hover{border-color:var(--acc);color:var(--acc)}\n"
    ".cards{display:flex;flex-wrap:wrap;gap:18px}\n"
    ".card{background:var(--card);border:1px solid var(--line);border-radius:14px;padding:16px 18px;"
    "flex:1 1 560px;max-width:100%;overflow-x:auto}\n"
    ".card h2{font-size:18px;margin:0 0 12px}\n"
    ".card h2 small{color:var(--mut);font-weight:400;font-size:13px;margin-left:8px}\n"
    "table{border-collapse:separate;border-spacing:4px;width:100%}\n"
    "th{font-size:12px;color:var(--mut);font-weight:600;text-align:left;padding:2px 6px}\n"
    "td{vertical-align:top;padding:0;min-width:96px}\n"
    "td.n{width:64px;min-width:64px;font-size:12px;color:var(--mut);vertical-align:top;padding:6px}\n"
    "td.n b{display:block;font-size:14px;color:var(--ink)}\n"
    ".l{border-radius:8px;padding:6px 8px;font-size:12px;line-height:1.3;margin-bottom:3px;"
    "border-left:3px solid}\n"
    ".l b{display:block;font-size:13px}\n"
    ".l span{opacity:.8}\n"
    ".e{display:block;height:40px;border-radius:8px;background:#f7f8fb}\n"
    ".big th,.big td{font-size:11px}\n"
    ".big td{min-width:110px}\n"
    ".big td.n{min-width:64px}\n"
    ".big td.day{writing-mode:vertical-rl;transform:rotate(180deg);text-align:center;vertical-align:middle;"
    "font-weight:600;color:var(--ink);background:#eef1f8;border-radius:8px;width:28px;min-width:28px}\n"
    ".foot{color:var(--mut);font-size:12px;margin-top:30px}\n"
    "@media print{header{background:none;color:#000;padding:0}nav,.pick{display:none}main{padding:0}"
    "section{display:block!important}.card{break-inside:avoid;page-break-inside:avoid;border:1px solid #ccc;"
    "margin-bottom:10px}.l{-webkit-print-color-adjust:exact;print-color-adjust:exact}}\n";

// Rules used only by the substitution table, appended after the shared template by subsHTML.
constexpr std::string_view kSubsCSS =
    ".subs th,.subs td{padding:10px 12px;font-size:14px;border-bottom:1px solid var(--line);text-align:left}\n"
    ".subs{border-spacing:0}\n"
    ".x{color:#b91c1c;font-weight:600}\n";

// Per-load figures that the tables ask for again and again.
class LoadCache {
 public:
  explicit LoadCache(const Project& p) : p_(p) {}
  // Computes EffRoom once per load and returns the stored value after that. The key is the load's
  // address, so the cache holds only while its project stays alive and unchanged.
  int32_t effRoom(const Load& l) {
    auto it = room_.find(&l);
    if (it != room_.end()) return it->second;
    int32_t r = p_.EffRoom(l);
    room_.emplace(&l, r);
    return r;
  }

 private:
  const Project& p_;
  std::unordered_map<const Load*, int32_t> room_;
};

// Clamped so the loops never index days or periods outside the week index, whatever the project
// stores; a negative count gives 0.
int daysOf(const Project& p) { return std::clamp(p.Days, 0, kWeekDays); }
int periodsOf(const Project& p) { return std::clamp(p.Periods, 0, kDayPeriods); }

std::string groupSuffix(const Load& l) {
  // Group 0 or below means the whole class and gets no suffix; group 2 gives " (гр.2)".
  if (l.Group < 1) return "";
  return " (гр." + itoa(l.Group) + ")";
}

std::string lessonDiv(const Project& p, const Load& l, const std::string& sub) {
  // Fill, text and accent colors all come from the subject's palette entry; a missing subject is
  // titled "—".
  const PaletteEntry& c = p.subjColor(l.Subject);
  auto s = p.Subject(l.Subject);
  std::string title = s ? s->Name : "—";
  if (l.Group > 0) title += " · гр." + itoa(l.Group);
  std::string o = "<div class=\"l\" style=\"background:";
  o += hexc(c.Fill);
  o += ";color:";
  o += hexc(c.Text);
  o += ";border-color:";
  o += hexc(c.Accent);
  o += "\"><b>";
  o += esc(title);
  o += "</b><span>";
  o += esc(sub);
  o += "</span></div>";
  return o;
}

using Match = std::function<bool(const Load&)>;
using Sub = std::function<std::string(const Load&)>;

std::string periodCell(const Project& p, int per) {
  // Periods are numbered from 1, followed by that period's bell text.
  return "<td class=\"n\"><b>" + itoa(per + 1) + "</b>" + esc(p.bell(per)) + "</td>";
}

struct Table {
  std::string html;
  int count = 0;
};

Table personTable(const Project& p, const WeekIndex& idx, const Match& match, const Sub& sub) {
  Table t;
  const int D = daysOf(p), NP = periodsOf(p);
  t.html = "<table><tr><th></th>";
  for (int d = 0; d < D; d++) t.html += std::string("<th>") + dayName(d) + "</th>";
  t.html += "</tr>";
  // First pass: finds the last period with any matching lesson, so trailing empty rows are dropped
  // while earlier empty periods stay. With no match, last stays −1 and only the header row is
  // written.
  int last = -1;
  for (int per = 0; per < NP; per++)
    for (int d = 0; d < D; d++)
      for (const auto& it : idx[BusyIdx(d, per)])
        if (match(*it.L)) last = per;
  for (int per = 0; per <= last; per++) {
    t.html += "<tr>" + periodCell(p, per);
    for (int d = 0; d < D; d++) {
      t.html += "<td>";
      bool any = false;
      for (const auto& it : idx[BusyIdx(d, per)]) {
        if (!match(*it.L)) continue;
        t.html += lessonDiv(p, *it.L, sub(*it.L));
        // Counts slot entries, so a double lesson adds 2; the cards show this count as hours.
        t.count++;
        any = true;
      }
      // An empty cell gets a placeholder block.
      if (!any) t.html += "<div class=\"e\"></div>";
      t.html += "</td>";
    }
    t.html += "</tr>";
  }
  t.html += "</table>";
  return t;
}

std::string htmlHead(const std::string& title, bool viewport, std::string_view extraCSS,
                     const ExportColors& colors) {
  std::string o = "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">";
  if (viewport) o += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
  // The title goes in without escaping; timetableHTML passes it already escaped.
  o += "<title>" + title + "</title><style>\n" + exportCSS(colors);
  o += extraCSS;
  o += "</style></head><body>\n";
  return o;
}

// Clicking a tab marks it "on" and shows only the section whose id equals its data-t. The print
// rules show every section regardless.
constexpr std::string_view kTabScript =
    "<script>\n"
    "document.querySelectorAll('nav button').forEach(function(b){b.addEventListener('click',function(){"
    "document.querySelectorAll('nav button').forEach(function(x){x.className='';});b.className='on';"
    "document.querySelectorAll('section').forEach(function(s){s.className=s.id===b.getAttribute('data-t')?'on':'';});"
    "});});\n"
    "</script>\n";

}  // namespace

std::string exportCSS(const ExportColors& colors) {
  std::string o(kCSS);
  auto put = [&](std::string_view mark, uint32_t c) {
    size_t at = o.find(mark);
    // Only the first occurrence of each mark is replaced, and a missing mark is skipped without
    // notice.
    if (at != std::string::npos) o.replace(at, mark.size(), hexc(c));
  };
  put("@ACC2@", colors.accent2);
  put("@ACC@", colors.accent);
  return o;
}

WeekIndex slotIndex(const Project& p) {
  // One list per slot, addressed by BusyIdx.
  WeekIndex idx(kWeekFlags);
  std::unordered_map<int32_t, LoadP> loads;
  for (const auto& l : p.Loads)
    if (l) loads.emplace(l->ID, l);  // the first record of an ID wins, as the lookups do
  for (const auto& ls : p.Lessons) {
    if (!ls) continue;
    auto it = loads.find(ls->Load);
    if (it == loads.end()) continue;
    // A lesson on a day outside the index is dropped whole.
    if (ls->Day < 0 || ls->Day >= kWeekDays) continue;
    // Each period of the lesson lands in its own slot. Periods past the end of the day are skipped
    // one by one, so a double lesson starting at the last period fills only that slot. The cap on
    // k bounds the loop for any Len.
    for (int64_t k = 0; k < ls->Len && k < kDayPeriods; k++) {
      int64_t per = int64_t(ls->Per) + k;
      if (per < 0 || per >= kDayPeriods) continue;
      idx[BusyIdx(ls->Day, int(per))].push_back({it->second, ls});
    }
  }
  // The stable sort keeps project order among lessons of the same group, and the tables show them
  // in that order.
  for (auto& slot : idx)
    std::stable_sort(slot.begin(), slot.end(),
                     [](const cellItem& a, const cellItem& b) { return a.L->Group < b.L->Group; });
  return idx;
}

std::string timetableHTML(const Project& project, const ExportColors& colors) {
  // cut keeps the possibly copied project alive for the whole function, and p refers into it.
  const auto cut = cutTexts(project);
  const Project& p = *cut;
  WeekIndex idx = slotIndex(p);
  LoadCache cache(p);
  const int D = daysOf(p), NP = periodsOf(p);
  auto roomName = [&](const Load& l) { return p.RoomName(cache.effRoom(l)); };
  // Class cells show the teacher's short name and the room, joined by " · ", or just one of them
  // when the other is empty.
  Sub classSub = [&](const Load& l) { return join2(p.TeacherShort(l.Teacher), roomName(l)); };

  std::string o = htmlHead("Расписание — " + esc(p.School), true, {}, colors);
  o += "<header><h1>" + esc(p.School) + "</h1><div class=\"sub\">Расписание уроков · " + esc(p.Year) +
       " · сформировано " + formatDate(today()) + "</div><nav>"
       "<button data-t=\"cls\" class=\"on\">Классы</button><button data-t=\"tch\">Учителя</button>"
       "<button data-t=\"room\">Кабинеты</button><button data-t=\"all\">Общее</button></nav></header>\n<main>\n";

  // by class
  o += "<section id=\"cls\" class=\"on\"><div class=\"pick\">";
  // Each link's target is "c" plus the class ID, matching the card ids written below.
  for (const auto& c : p.Classes)
    if (c) o += "<a href=\"#c" + itoa(c->ID) + "\">" + esc(c->Name) + "</a>";
  o += "</div><div class=\"cards\">\n";
  for (const auto& c : p.Classes) {
    if (!c) continue;
    int32_t id = c->ID;
    // Every class gets a card, even one without lessons; teacher and room cards below are skipped
    // when their count is 0.
    Table t = personTable(p, idx, [id](const Load& l) { return l.Class == id; }, classSub);
    o += "<div class=\"card\" id=\"c" + itoa(id) + "\"><h2>" + esc(c->Name) + "<small>" + itoa(t.count) +
         " ч. в неделю</small></h2>" + t.html + "</div>\n";
  }
  o += "</div></section>\n";

  // by teacher
  o += "<section id=\"tch\"><div class=\"pick\">";
  for (const auto& t : p.Teachers)
    if (t) o += "<a href=\"#t" + itoa(t->ID) + "\">" + esc(t->Short) + "</a>";
  o += "</div><div class=\"cards\">\n";
  for (const auto& tc : p.Teachers) {
    if (!tc) continue;
    int32_t id = tc->ID;
    Table t = personTable(
        p, idx, [id](const Load& l) { return l.Teacher == id; },
        [&](const Load& l) { return join2(p.ClassName(l.Class), roomName(l)); });
    // A teacher with no placed lesson gets no card, though their link in the picker above is still
    // written.
    if (t.count == 0) continue;
    o += "<div class=\"card\" id=\"t" + itoa(id) + "\"><h2>" + esc(tc->Name) + "<small>" + itoa(t.count) +
         " ч.</small></h2>" + t.html + "</div>\n";
  }
  o += "</div></section>\n";

  // by room
  o += "<section id=\"room\"><div class=\"cards\">\n";
  for (const auto& r : p.Rooms) {
    if (!r) continue;
    int32_t id = r->ID;
    // Rooms match on the cached effective room, not a field of the load, so this view agrees with
    // the room names shown in the others.
    Table t = personTable(
        p, idx, [&, id](const Load& l) { return cache.effRoom(l) == id; },
        [&](const Load& l) { return join2(p.ClassName(l.Class), p.TeacherShort(l.Teacher)); });
    if (t.count == 0) continue;
    o += "<div class=\"card\"><h2>" + esc(r->Name) + "<small>занят " + itoa(t.count) + " ч.</small></h2>" + t.html +
         "</div>\n";
  }
  o += "</div></section>\n";

  // overall
  o += "<section id=\"all\"><div class=\"card\"><table class=\"big\"><tr><th></th><th></th>";
  for (const auto& c : p.Classes)
    if (c) o += "<th>" + esc(c->Name) + "</th>";
  o += "</tr>\n";
  // Overall view: one row for every day and period, whether used or not. On period 0, the day cell
  // spans all NP rows of that day through rowspan.
  for (int d = 0; d < D; d++) {
    for (int per = 0; per < NP; per++) {
      o += "<tr>";
      if (per == 0) o += "<td class=\"day\" rowspan=\"" + itoa(NP) + "\">" + dayName(d) + "</td>";
      o += periodCell(p, per);
      // Null classes are skipped here just as in the header row, so the columns stay aligned.
      for (const auto& c : p.Classes) {
        if (!c) continue;
        o += "<td>";
        bool any = false;
        for (const auto& it : idx[BusyIdx(d, per)]) {
          if (it.L->Class != c->ID) continue;
          o += lessonDiv(p, *it.L, classSub(*it.L));
          any = true;
        }
        if (!any) o += "<div class=\"e\"></div>";
        o += "</td>";
      }
      o += "</tr>\n";
    }
  }
  o += "</table></div></section>\n";
  // KEL_VERSION is joined to the text as an adjacent string literal at compile time.
  o += "<div class=\"foot\">Сформировано программой Kelmora " KEL_VERSION " (Vintrel)</div>\n</main>\n";
  o += kTabScript;
  o += "</body></html>\n";
  return o;
}

Error ExportHTML(const Project& p, const std::string& path, const ExportColors& colors) {
  // The page is built in full before writeFileAtomic receives it.
  return orNoMemory(kExportNoMemoryText, [&] { return writeFileAtomic(path, timetableHTML(p, colors)); });
}

std::string subsHTML(const Project& project, const std::string& date, int day, std::vector<SubstP> subs,
                     const ExportColors& colors) {
  const auto cut = cutTexts(project);
  const Project& p = *cut;
  std::string when;
  // A weekday in Monday..Saturday wins. Otherwise a parsable date names its real weekday, and when
  // both fail, dayName is still asked for day.
  if (day >= 0 && day < kWeekDays) {
    when = dayName(day);
  } else if (auto [t, ok] = parseDate(date); ok) {
    when = weekdayRU(t);  // a Sunday, or whatever day the date really is
  } else {
    when = dayName(day);
  }

  std::string o = htmlHead("Замены", false, kSubsCSS, colors);
  o += "<header><h1>Замены уроков</h1><div class=\"sub\">" + esc(p.School) + " · " + esc(when);
  if (!date.empty()) o += ", " + esc(date);
  o += "</div><nav></nav></header>\n<main><div class=\"card\"><table class=\"subs\"><tr><th>Урок</th>"
       "<th>Класс</th><th>Предмет</th><th>Отсутствует</th><th>Замена</th><th>Кабинет</th></tr>\n";

  // Null records sort as period 0, and the stable sort keeps the caller's order within a period.
  // subs is taken by value, so the caller's vector is not reordered.
  std::stable_sort(subs.begin(), subs.end(), [](const SubstP& a, const SubstP& b) {
    int64_t pa = a ? a->Per : 0, pb = b ? b->Per : 0;
    return pa < pb;
  });
  bool any = false;
  for (const auto& s : subs) {
    if (!s || !usableSubst(p, *s)) continue;  // as the report and the picture skip them
    any = true;
    auto l = p.Load(s->Load);
    // The period is widened to int64_t before adding 1, so the largest stored value cannot
    // overflow.
    o += "<tr><td><b>" + itoa(int64_t(s->Per) + 1) + "</b> " + esc(p.bell(s->Per)) + "</td><td>" +
         esc(p.ClassName(l->Class)) + "</td><td>" + esc(p.SubjectName(l->Subject)) + "</td><td>" +
         esc(p.TeacherName(s->Absent)) + "</td><td>";
    // Teacher 0 marks a cancelled lesson rather than a substitute.
    if (s->Teacher == 0)
      o += "<span class=\"x\">урок снят</span>";
    else
      o += "<b>" + esc(p.TeacherName(s->Teacher)) + "</b>";
    o += "</td><td>" + esc(p.RoomName(p.EffRoom(*l))) + "</td></tr>\n";
  }
  // With no usable record, the table still shows one row saying there are none.
  if (!any) o += "<tr><td colspan=\"6\">Замен нет</td></tr>\n";
  o += "</table></div>\n<div class=\"foot\">Kelmora · " + stampNow() + "</div>\n</main>\n</body></html>\n";
  return o;
}

Error ExportSubsHTML(const Project& p, const std::string& date, int day, std::vector<SubstP> subs,
                     const std::string& path, const ExportColors& colors) {
  return orNoMemory(kExportNoMemoryText,
                    [&] { return writeFileAtomic(path, subsHTML(p, date, day, std::move(subs), colors)); });
}

// ---- the timetable workbook ----

namespace {

using ColMatch = std::function<bool(size_t col, const Load&)>;
using CellText = std::function<std::string(const Load&)>;

xSheet gridSheet(const Project& p, const WeekIndex& idx, std::string name, std::string title,
                 const std::vector<std::string>& columns, const ColMatch& match, const CellText& text) {
  const int D = daysOf(p), NP = periodsOf(p);
  xSheet s;
  s.name = std::move(name);
  // Freezes the title and header rows and the day and period columns; fx and fy give the same
  // split as counts.
  s.freeze = "C3";
  s.fx = 2;
  s.fy = 2;
  // Day and period columns are narrow, and each data column gets width 20.
  s.widths = {5, 13};
  s.widths.resize(2 + columns.size(), 20);
  s.rows.push_back({{std::move(title), xsTitle}});
  s.height.push_back(24);
  std::vector<xCell> head = {{"День", xsHead}, {"Урок", xsHead}};
  for (const auto& c : columns) head.push_back({c, xsHead});
  s.rows.push_back(std::move(head));
  s.height.push_back(22);
  for (int d = 0; d < D; d++) {
    // rows.size() is the 0-based index of the next row, and +1 makes it the 1-based sheet row.
    // With the title in row 1 and the head in row 2, day 0 with 7 periods spans A3:A9.
    size_t first = s.rows.size() + 1;
    for (int per = 0; per < NP; per++) {
      std::vector<xCell> row;
      row.reserve(2 + columns.size());
      row.push_back({dayName(d), xsTurned});
      row.push_back({itoa(per + 1) + "\n" + p.bell(per), xsLabel});
      const auto& slot = idx[BusyIdx(d, per)];
      for (size_t c = 0; c < columns.size(); c++) {
        std::string v;
        for (const auto& it : slot) {
          if (!match(c, *it.L)) continue;
          // Several lessons in one cell, such as groups, are stacked on separate lines in group
          // order.
          if (!v.empty()) v += "\n";
          v += text(*it.L);
        }
        row.push_back({std::move(v), xsBody});
      }
      s.rows.push_back(std::move(row));
      s.height.push_back(42);
    }
    // Every row repeats the day label, and the column A cells of one day are merged; with no
    // periods, no merge is written.
    if (NP > 0) s.merges.push_back("A" + itoa(int64_t(first)) + ":A" + itoa(int64_t(s.rows.size())));
  }
  return s;
}

}  // namespace

std::vector<xSheet> timetableSheets(const Project& project) {
  const auto cut = cutTexts(project);
  const Project& p = *cut;
  WeekIndex idx = slotIndex(p);
  LoadCache cache(p);
  auto roomName = [&](const Load& l) { return p.RoomName(cache.effRoom(l)); };
  std::vector<xSheet> out;

  std::vector<int32_t> ids;
  std::vector<std::string> cols;
  // The matcher captures ids by reference and is called only inside the gridSheet call it is
  // passed to, so ids can be cleared and refilled for the next sheet once that call returns.
  auto byID = [&](auto field) {
    return [&ids, field](size_t c, const Load& l) { return l.*field == ids[c]; };
  };

  // ids and cols are filled together, so column c always belongs to the record ids[c].
  for (const auto& c : p.Classes)
    if (c) ids.push_back(c->ID), cols.push_back(c->Name);
  out.push_back(gridSheet(p, idx, "Классы", p.School + " — расписание классов, " + p.Year, cols, byID(&Load::Class),
                          [&](const Load& l) {
                            return p.SubjectShort(l.Subject) + groupSuffix(l) + "\n" +
                                   join2(p.TeacherShort(l.Teacher), roomName(l));
                          }));

  ids.clear(), cols.clear();
  for (const auto& t : p.Teachers)
    if (t) ids.push_back(t->ID), cols.push_back(t->Short);
  out.push_back(gridSheet(p, idx, "Учителя", "Расписание учителей", cols, byID(&Load::Teacher),
                          [&](const Load& l) {
                            return p.ClassName(l.Class) + groupSuffix(l) + " · " + p.SubjectShort(l.Subject) +
                                   "\n" + roomName(l);
                          }));

  // The room sheet is added only when the project has rooms; the class and teacher sheets are
  // always added.
  if (!p.Rooms.empty()) {
    ids.clear(), cols.clear();
    for (const auto& r : p.Rooms)
      if (r) ids.push_back(r->ID), cols.push_back(r->Name);
    out.push_back(gridSheet(
        p, idx, "Кабинеты", "Занятость кабинетов", cols,
        [&](size_t c, const Load& l) { return cache.effRoom(l) == ids[c]; },
        [&](const Load& l) {
          return p.ClassName(l.Class) + groupSuffix(l) + " · " + p.SubjectShort(l.Subject) + "\n" +
                 p.TeacherShort(l.Teacher);
        }));
  }

  xSheet s;
  s.name = "Нагрузка";
  s.widths = {10, 30, 32, 8, 12, 14, 16};
  // The load list freezes only its title and header rows.
  s.freeze = "A3";
  s.fx = 0;
  s.fy = 2;
  s.rows.push_back({{"Тарификация (учебная нагрузка)", xsTitle}});
  s.height.push_back(24);
  std::vector<xCell> head;
  for (const char* h : {"Класс", "Предмет", "Учитель", "Часы", "Сдвоенных", "Группа", "Кабинет"})
    head.push_back({h, xsHead});
  s.rows.push_back(std::move(head));
  // One row per non-null load, in project order; only the hours and doubles cells set the third
  // xCell field.
  for (const auto& l : p.Loads) {
    if (!l) continue;
    s.rows.push_back({{p.ClassName(l->Class), xsBody},
                      {p.SubjectName(l->Subject), xsBody},
                      {p.TeacherName(l->Teacher), xsBody},
                      {itoa(l->Hours), xsBody, true},
                      {itoa(l->Doubles), xsBody, true},
                      {GroupLabel(*l), xsBody},
                      {roomName(*l), xsBody}});
  }
  out.push_back(std::move(s));
  return out;
}

Error ExportXLSX(const Project& p, const std::string& path, const ExportColors& colors) {
  // The sheets are built in memory first, and the accent colors are passed straight to writeXLSX.
  return orNoMemory(kExportNoMemoryText, [&] { return writeXLSX(path, timetableSheets(p), colors); });
}

}  // namespace kel
