/*
 * Builds the substitution report and the printable week and substitution pictures. BuildSubReport
 * filters the project's substitutions by date and usability into per-teacher rows and a sorted
 * list of all records. subReportSheets and subReportHTML render that SubReport as a workbook or as
 * a page, using names from the cutTexts copy. WeekPicture and SubsPicture turn one teacher's or
 * class's schedule slots, or a list of substitutions, into PicDay lines with a period number, bell
 * time, title, sub line and accent.
 */
#include "export/report.h"

#include <algorithm>
#include <unordered_map>

#include "export/export.h"
#include "model/nomem.h"
#include "model/text.h"

namespace kel {

bool usableSubst(const Project& p, const Subst& s) {
  // A substitution is used only when its day and period lie inside the week grid and its load
  // still exists; any other record is left out of the counts, tables and pictures.
  return s.Day >= 0 && s.Day < kWeekDays && s.Per >= 0 && s.Per < kDayPeriods && p.Load(s.Load) != nullptr;
}

SubReport BuildSubReport(const Project& p, Date from, Date to) {
  SubReport r;
  r.From = from;
  r.To = to;
  struct Counted {
    SubstP s;
    Date date;
  };
  std::vector<Counted> counted;

  std::unordered_map<int32_t, size_t> rowAt;
  // A row is created the first time a teacher id appears, so rows come in first-seen order; rowAt
  // maps each id to its index in r.Rows.
  auto rowOf = [&](int32_t id) -> SubRow& {
    auto [it, fresh] = rowAt.try_emplace(id, r.Rows.size());
    if (fresh) {
      r.Rows.push_back(SubRow{});
      r.Rows.back().Teacher = id;
    }
    return r.Rows[it->second];
  };
  // Each date is listed once per teacher, in the order first met; the search runs only over that
  // teacher's own dates.
  auto addDate = [](SubRow& row, const std::string& dm) {
    if (std::find(row.Dates.begin(), row.Dates.end(), dm) == row.Dates.end()) row.Dates.push_back(dm);
  };

  for (const SubstP& s : p.Subs) {
    if (!s) continue;
    auto [date, ok] = parseDate(s->Date);
    // Both ends of the range are inclusive, and a stored date that fails to parse skips the
    // record.
    if (!ok || date < from || to < date) continue;
    if (!usableSubst(p, *s)) continue;
    counted.push_back({s, date});
    r.Total++;
    std::string dm = formatDayMonth(date);
    // The absent teacher's row counts a lesson received and the substitute's row a lesson given.
    // Teacher 0 marks a cancelled lesson, so absent 7 with teacher 0 raises row 7's Got and
    // Cancelled as well as the report's Cancel.
    if (s->Absent != 0) {
      SubRow& row = rowOf(s->Absent);
      row.Got++;
      addDate(row, dm);
    }
    if (s->Teacher != 0) {
      SubRow& row = rowOf(s->Teacher);
      row.Gave++;
      addDate(row, dm);
    } else {
      r.Cancel++;
      if (s->Absent != 0) rowOf(s->Absent).Cancelled++;
    }
  }

  // Orders records by date and then by period; the stable sort keeps list order for equal pairs.
  std::stable_sort(counted.begin(), counted.end(), [](const Counted& a, const Counted& b) {
    if (a.date != b.date) return a.date < b.date;
    return a.s->Per < b.s->Per;
  });
  r.All.reserve(counted.size());
  for (auto& c : counted) r.All.push_back(c.s);

  std::vector<std::pair<std::string, SubRow>> named;
  named.reserve(r.Rows.size());
  // Rows are sorted by lower-cased teacher name, and the stable sort keeps equal names in
  // first-seen order. rowAt indexes no longer match after this, and the code does not use them
  // again.
  for (auto& row : r.Rows) named.emplace_back(toLower(p.TeacherName(row.Teacher)), std::move(row));
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  r.Rows.clear();
  for (auto& n : named) r.Rows.push_back(std::move(n.second));
  return r;
}

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); i++) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

// The stored date text as the report shows it: the parsed date written back.
std::string reportDate(const Subst& s) { return formatDate(parseDate(s.Date).first); }

// The texts of one record of "Все замены": class, subject, absent teacher, substitute.
struct SubTexts {
  std::string date, per, cls, subject, absent, substitute;
  bool held;
};
SubTexts subTexts(const Project& p, const Subst& s) {
  LoadP l = p.Load(s.Load);
  SubTexts t;
  t.date = reportDate(s);
  // Periods are stored from 0 and shown from 1.
  t.per = itoa(int64_t(s.Per) + 1);
  t.cls = l ? p.ClassName(l->Class) : "—";
  t.subject = l ? p.SubjectName(l->Subject) : "—";
  t.absent = p.TeacherName(s.Absent);
  t.held = s.Teacher != 0;
  t.substitute = t.held ? p.TeacherName(s.Teacher) : "урок снят";
  return t;
}

std::string reportTitle(const SubReport& r) { return "Замены за " + periodTitle(r.From, r.To); }

xCell text(std::string v, int style) { return xCell{std::move(v), style, false}; }
xCell number(int64_t v, int style) { return xCell{itoa(v), style, true}; }

}  // namespace

std::vector<xSheet> subReportSheets(const Project& project, const SubReport& r) {
  const auto cut = cutTexts(project);
  const Project& p = *cut;
  xSheet sum;
  sum.name = "Итоги";
  sum.widths = {36, 16, 18, 14, 40};
  sum.freeze = "A3";
  sum.fx = 0;
  sum.fy = 2;
  sum.height = {24, 22};
  sum.rows.push_back({text(reportTitle(r) + " — " + p.School, xsTitle)});
  std::vector<xCell> head;
  for (const char* h : {"Учитель", "Заменял, ч.", "Его заменяли, ч.", "Снято уроков", "Даты"})
    head.push_back(text(h, xsHead));
  sum.rows.push_back(std::move(head));
  // Gave and got are summed over the rows, but the cancelled total comes from r.Cancel. That total
  // also counts cancellations with no absent teacher, so it can exceed the column sum.
  int64_t gave = 0, got = 0;
  for (const SubRow& row : r.Rows) {
    gave += row.Gave;
    got += row.Got;
    sum.rows.push_back({text(p.TeacherName(row.Teacher), xsBody), number(row.Gave, xsBody), number(row.Got, xsBody),
                        number(row.Cancelled, xsBody), text(joined(row.Dates, ", "), xsBody)});
  }
  sum.rows.push_back({text("Итого", xsLabel), number(gave, xsLabel), number(got, xsLabel), number(r.Cancel, xsLabel),
                      text("", xsBody)});

  xSheet all;
  all.name = "Все замены";
  all.widths = {12, 8, 10, 26, 32, 32};
  all.freeze = "A2";
  all.fx = 0;
  all.fy = 1;
  head.clear();
  for (const char* h : {"Дата", "Урок", "Класс", "Предмет", "Отсутствовал", "Заменял"}) head.push_back(text(h, xsHead));
  all.rows.push_back(std::move(head));
  for (const SubstP& s : r.All) {
    if (!s) continue;
    SubTexts t = subTexts(p, *s);
    all.rows.push_back({text(t.date, xsBody), xCell{t.per, xsBody, true}, text(t.cls, xsBody),
                        text(t.subject, xsBody), text(t.absent, xsBody), text(t.substitute, xsBody)});
  }
  return {std::move(sum), std::move(all)};
}

Error ExportSubReportXLSX(const Project& p, const SubReport& r, const std::string& path, const ExportColors& colors) {
  return orNoMemory(kExportNoMemoryText, [&] { return writeXLSX(path, subReportSheets(p, r), colors); });
}

namespace {

const char* const kReportCSS =
    "table.subs th,table.subs td{padding:8px 12px;font-size:14px;border-bottom:1px solid var(--line);"
    "text-align:left}"
    "table.subs{border-spacing:0;width:100%}"
    "table.subs .n{text-align:right;font-variant-numeric:tabular-nums}"
    ".x{color:#b91c1c}"
    "h2{font-size:18px;margin:22px 0 10px}";

// Appends one table row. A true flag adds class "n", which kReportCSS right-aligns with tabular
// figures; values are appended as given, so callers escape text beforehand.
void cells(std::string& h, const char* tag, std::initializer_list<std::pair<std::string_view, bool>> cs) {
  h += "<tr>";
  for (const auto& [v, n] : cs) {
    h += '<';
    h += tag;
    if (n) h += " class=\"n\"";
    h += '>';
    h += v;
    h += "</";
    h += tag;
    h += '>';
  }
  h += "</tr>";
}

}  // namespace

std::string subReportHTML(const Project& project, const SubReport& r, const ExportColors& colors) {
  const auto cut = cutTexts(project);
  const Project& p = *cut;
  std::string title = esc(reportTitle(r));
  std::string h;
  h += "<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>";
  h += title;
  h += "</title><style>";
  h += exportCSS(colors);
  h += kReportCSS;
  h += "</style></head><body><header><h1>";
  h += title;
  h += "</h1><div class=\"sub\">";
  h += esc(p.School);
  h += " · всего " + itoa(r.Total) + " ч., снято " + itoa(r.Cancel);
  h += "</div><nav></nav></header><main><div class=\"card\"><table class=\"subs\">";
  cells(h, "th",
        {{"Учитель", false}, {"Заменял, ч.", true}, {"Его заменяли, ч.", true}, {"Снято", true}, {"Даты", false}});
  for (const SubRow& row : r.Rows) {
    cells(h, "td",
          {{esc(p.TeacherName(row.Teacher)), false},
           {"<b>" + itoa(row.Gave) + "</b>", true},
           {itoa(row.Got), true},
           {itoa(row.Cancelled), true},
           {esc(joined(row.Dates, ", ")), false}});
  }
  // A period without substitutions still shows the table, with a single explanatory row.
  if (r.Rows.empty()) h += "<tr><td colspan=\"5\">За этот период замен нет</td></tr>";
  h += "</table></div><h2>Все замены</h2><div class=\"card\"><table class=\"subs\">";
  cells(h, "th",
        {{"Дата", false}, {"Урок", false}, {"Класс", false}, {"Предмет", false}, {"Отсутствовал", false},
         {"Заменял", false}});
  for (const SubstP& s : r.All) {
    if (!s) continue;
    SubTexts t = subTexts(p, *s);
    cells(h, "td",
          {{esc(t.date), false},
           {t.per, false},
           {esc(t.cls), false},
           {esc(t.subject), false},
           {esc(t.absent), false},
           {t.held ? esc(t.substitute) : "<span class=\"x\">урок снят</span>", false}});
  }
  h += "</table></div><div class=\"foot\">Kelmora · ";
  h += stampNow();
  h += "</div></main></body></html>";
  return h;
}

Error ExportSubReportHTML(const Project& p, const SubReport& r, const std::string& path, const ExportColors& colors) {
  return orNoMemory(kExportNoMemoryText, [&] { return writeFileAtomic(path, subReportHTML(p, r, colors)); });
}

namespace {

std::string subjectText(const Project& p, const Load& l) {
  std::string s = p.SubjectName(l.Subject);
  if (l.Group > 0) s += " (гр. " + itoa(l.Group) + ")";
  return s;
}

// The name of the lesson's room; empty without one.
std::string roomName(const Project& p, const Load& l) {
  // The room comes from EffRoom for the load, so it need not be the load's own room field.
  RoomP room = p.Room(p.EffRoom(l));
  return room ? room->Name : std::string();
}

uint32_t accentOf(const Project& p, const Load& l) { return p.subjColor(l.Subject).Accent; }

// "каб. " and the lesson's room name, the name alone when it says "каб." itself; empty
// without a room.
std::string roomText(const Project& p, const Load& l) {
  std::string room = roomName(p, l);
  // "Каб. 12" is kept as it is, while "12" becomes "каб. 12"; only the first four characters are
  // compared, case-insensitively.
  if (room.empty() || toLower(firstRunes(room, 4)) == "каб.") return room;
  return "каб. " + room;
}

}  // namespace

WeekPic WeekPicture(const Project& project, int32_t id, bool teacher) {
  const auto cut = cutTexts(project);
  const Project& p = *cut;
  WeekPic w;
  if (teacher)
    w.Title = p.TeacherName(id);
  else
    w.Title = "Класс " + p.ClassName(id);
  WeekIndex idx = slotIndex(p);
  // The day and period counts are clamped to the grid sizes, the ranges in which BusyIdx is called
  // here.
  int days = std::clamp(p.Days, 0, kWeekDays);
  for (int d = 0; d < days; d++) {
    PicDay day;
    day.Name = dayName(d);
    int pers = std::clamp(p.PerDay(d), 0, kDayPeriods);
    for (int per = 0; per < pers; per++) {
      std::vector<std::string> titles, subs;
      uint32_t accent = 0;
      // Every load in the slot that belongs to the id is collected; several, such as split groups,
      // are joined with " / ", and the accent comes from the first.
      for (const cellItem& it : idx.at(size_t(BusyIdx(d, per)))) {
        const Load& l = *it.L;
        if ((teacher ? l.Teacher : l.Class) != id) continue;
        if (titles.empty()) accent = accentOf(p, l);
        std::string room = roomText(p, l);
        if (teacher) {
          titles.push_back(p.ClassName(l.Class) + " · " + subjectText(p, l));
          if (!room.empty()) subs.push_back(room);
        } else {
          titles.push_back(subjectText(p, l));
          // join2 combines the teacher's short name with the room, giving an empty sub line when
          // both are empty.
          std::string sub = join2(p.TeacherShort(l.Teacher), room);
          if (!sub.empty()) subs.push_back(std::move(sub));
        }
      }
      // A period with no lesson gives no line, but every day is added even when it has no lines.
      if (titles.empty()) continue;
      day.Lines.push_back(PicLine{itoa(per + 1), p.bell(per), joined(titles, " / "), joined(subs, " / "), accent, false});
    }
    w.Days.push_back(std::move(day));
  }
  return w;
}

std::vector<PicDay> SubsPicture(const Project& project, const std::vector<SubstP>& records) {
  const auto cut = cutTexts(project);
  const Project& p = *cut;
  std::vector<SubstP> sorted;
  for (const SubstP& s : records)
    if (s) sorted.push_back(s);
  // Null records are dropped first; the stable sort by period keeps the given order within a
  // period.
  std::stable_sort(sorted.begin(), sorted.end(), [](const SubstP& a, const SubstP& b) { return a->Per < b->Per; });
  PicDay day;
  for (const SubstP& s : sorted) {
    if (!usableSubst(p, *s)) continue;
    // usableSubst has just checked that this load exists.
    const Load& l = *p.Load(s->Load);
    PicLine line;
    line.Num = itoa(int64_t(s->Per) + 1);
    line.Time = p.bell(s->Per);
    line.Title = p.ClassName(l.Class) + " · " + subjectText(p, l);
    line.Accent = accentOf(p, l);
    if (s->Teacher != 0) {
      line.Sub = "ведёт " + p.TeacherShort(s->Teacher) + " вместо " + p.TeacherShort(s->Absent);
      std::string room = roomText(p, l);
      if (!room.empty()) line.Sub += " · " + room;
    } else {
      line.Sub = "урок снят (вместо " + p.TeacherShort(s->Absent) + ")";
      line.Strike = true;
    }
    day.Lines.push_back(std::move(line));
  }
  // All records go into one PicDay whose Name is not set.
  return {std::move(day)};
}

}  // namespace kel
