// The substitutions page apart from its windows: the layout of its two cards and the month
// calendar, the texts it paints and lists, its two menus as data, and the calendar's days,
// hit test, marks and summary.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pages/common/pill.h"
#include "export/dates.h"
#include "kit/controls.h"
#include "kit/gfx.h"
#include "win/menu.h"
#include "model/model.h"
#include "pages/subst/core.h"

namespace kel {

// ---- layout ------------------------------------------------------------------------------

// The calendar's height: title row, weekday header, six rows of days, summary line.
int calH();

// Where everything of the page goes. Sizes never fall below 0.
struct SubstLayout {
  int lx = 0, lw = 0, rx = 0, rw = 0, cy = 0, ch = 0;
  Area prev, next, today;
  Area dateBox, dateEdit;
  int dayY = 0, listY = 0, calY = 0, candY = 0;
  Area lvT, more, print, lvS, lvC;
  int assignX = 0, assignY = 0;  // bAssign at its natural width; bCancel S(8) after it
  bool calShown() const { return calY < cy + ch; }
};
// Natural widths of the buttons «Сегодня», «Несколько дней», «Печать и отчёты», and the
// height of the UI font.
SubstLayout substLayout(int x, int y, int w, int h, int todayW, int moreW, int printW, int fontH);

// The right card's title row: the title, the pill after it (pillW 0: none) and «Печать и
// отчёты» at the right end. Where they would meet, the button shows its icon alone (printBareW
// wide), then the title ends with "…", so that the pill never lies under the button.
struct TitleRow {
  Area title;
  int pillX = 0;
  Area print;
  bool printBare = false;
};
TitleRow titleRow(const SubstLayout& L, int titleW, int pillW, int printBareW);

// ---- the calendar ------------------------------------------------------------------------

struct CalGeom {
  int x0 = 0, iw = 0, cw = 0, chh = 0, gy = 0;
  int calY = 0;
  bool shown = false;
  std::array<Area, 2> arrows{};  // previous month, next month
  Area cell(int i) const { return {x0 + cw * (i % 7), gy + chh * (i / 7), cw, chh}; }
};
CalGeom calGeom(const SubstLayout& L);

// The month shown: month's first day, or the current month when month is zero.
Date calMonth(Date month);
// The 42 days from the Monday on or before the first of the month shown.
std::array<Date, 42> calDays(Date month);

struct CalHit {
  int kind = 0;  // 0 nothing, -1 previous month, +1 next month, 2 a day
  Date date;
};
CalHit calHit(const CalGeom& g, Date month, int x, int y);
// The first day of the month k months from m's month.
Date monthAdd(Date m, int k);

// Date text -> 2 (a lesson without substitute), 1 (all covered), over the live records.
std::map<std::string, int> calMarks(const Project& p);
// "За месяц замен: …" for the month shown.
std::string calSummary(const Project& p, Date month);
// The month's marks and summary in one pass over the records: the mark of day d (that of its
// date text in calMarks, 0 for none) at marks[d - 1].
struct CalMonthMarks {
  std::array<int, 31> marks{};
  std::string summary;
};
CalMonthMarks calMonthMarks(const Project& p, Date month);
// The shown month's marks and summary as the page paints them, made again only when the
// project, its data version (a deleted load drops its records), the page's stores of records
// or the month change.
class CalCache {
 public:
  const CalMonthMarks& get(const Project& p, int dataVer, int subsVer, Date month);
  int builds() const { return builds_; }

 private:
  const Project* proj_ = nullptr;
  int dataVer_ = 0, subsVer_ = 0;
  size_t subs_ = 0;
  Date month_{};
  int builds_ = 0;
  CalMonthMarks data_;
};
// The summary as it fits w: the count «без замены: N» stays whole at its end, and what comes
// before it is cut first.
std::string calSummaryFit(std::string_view summary, int w, const TextMeasure& width);
// "Март 2026".
std::string calTitle(Date month);
// The weekday header of column 0..6 (Monday first; Sunday "Вс").
std::string calHeader(int col);

// ---- texts -------------------------------------------------------------------------------

struct Ink {
  std::string text;
  uint32_t color = 0;
};
// The weekday line under the date row, in its three states.
Ink weekdayLine(int day);
// The right card's title.
std::string rightTitle(const std::string& dateStr, int day);
// The pill beside the title; empty text: no pill (no live records).
PillLook substPill(const Project& p, const std::vector<SubstP>& entries);
// The note box without records.
std::string noteText(bool placedHours);
// The candidates' heading for the selected record (null: none).
std::string candHeading(const Project& p, const SubstP& sel);
// The lessons list's columns: period and bell, class, subject, absent teacher, substitute (the
// only one colored).
const std::vector<ListColumn<Subst>>& entryColumns();
std::vector<std::string> entryRow(const Project& p, const Subst& s);
uint32_t entryColor(const Project& p, const Subst* s, int col);
// The three cells of a candidates-list row.
std::vector<std::string> candRow(const Project& p, const candidate& c, int32_t current);
// The status after a tick, when there are records.

// ---- menus -------------------------------------------------------------------------------

Menu moreMenu();
// "март 2026": the month of the page's date, today's when it does not parse.
std::string monthLabel(const std::string& dateStr);
Menu printMenu(const std::string& dateStr, bool hasRecords);

// The weekday the day sheet names: the page's school day, else the date's own (clamped to
// Monday..Saturday), 0 for no date.
int sheetDay(const std::string& dateStr, int day);
// The day picture's title and subtitle.
std::string pictureTitle(const std::string& dateStr);
std::string pictureSubtitle(const Project& p, int day);

extern const char* const kNoCandidatesYet;  // bAssign with candidates but none selected
extern const char* const kNoFreeTeachers;   // bAssign with no candidates
extern const char* const kPickLessonFirst;  // bAssign with no record selected

}  // namespace kel
