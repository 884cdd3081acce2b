// The timetable exports: the HTML timetable page and the day substitution sheet, the timetable
// workbook, and the pieces other exports share: the two accent colors, the week index of
// placed lessons and the one style sheet of every HTML output.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/xlsx.h"
#include "model/model.h"

namespace kel {

// "#" and six upper-case hex digits of the color's low 24 bits.
std::string hexc(uint32_t color);
// HTML escaping of & ' < > and the double quote, for every project text on a page; the text
// is cleaned as for the workbooks first (valid UTF-8, no C0 controls but white space, no
// U+FFFE or U+FFFF), so a page never holds characters a parser refuses.
std::string esc(std::string_view s);

// Every export, workbook, report, page and picture writes a stored text of more than
// kExportTextRunes code points as its first kExportTextRunes and "…" (far above what can be
// typed, below a workbook cell's 32,767), a shorter one as it is.
constexpr size_t kExportTextRunes = 1000;
std::string exportText(std::string_view s);
// The project as the exports read it: p itself when none of its stored texts is longer, else
// a copy whose long texts exportText has cut; the records without one are shared with p, the
// substitution records always (their dates are never written as they are stored).
std::shared_ptr<const Project> cutTexts(const Project& p);

// An export that runs out of memory fails with this, never an exception; nothing is written.
extern const char* const kExportNoMemoryText;

// The style sheet shared by the timetable page, the day sheet and the substitution report:
// one fixed template whose --acc and --acc2 receive the two accents.
// Pages that need more rules append them after it inside the same <style>.
std::string exportCSS(const ExportColors& colors = {});

// One lesson in one slot of the week index (both borrowed from the project).
struct cellItem {
  LoadP L;
  LessonP Ls;
};
// kWeekFlags slot lists, slot = BusyIdx(day, period) (days 0..5, periods 0..13, whatever Days and Periods
// say); a double lesson is in both of its slots; each list ordered by group number, lessons
// of one group in project order. Lessons whose load is gone are left out.
using WeekIndex = std::vector<std::vector<cellItem>>;
WeekIndex slotIndex(const Project& p);

// The timetable page: four views (classes, teachers, rooms, overall) switched by a small script.
std::string timetableHTML(const Project& p, const ExportColors& colors = {});
Error ExportHTML(const Project& p, const std::string& path, const ExportColors& colors = {});

// The day's substitution sheet. date is the text shown (may be empty); day the weekday number
// (0 Monday); when day lies outside Monday..Saturday the weekday of date is named. The records
// are ordered by period (stable) in the sheet, those usableSubst refuses left out; the caller's
// list is not touched.
std::string subsHTML(const Project& p, const std::string& date, int day, std::vector<SubstP> subs,
                     const ExportColors& colors = {});
Error ExportSubsHTML(const Project& p, const std::string& date, int day, std::vector<SubstP> subs,
                     const std::string& path, const ExportColors& colors = {});

// The timetable workbook: Классы, Учителя, Кабинеты (only with rooms) and Нагрузка.
std::vector<xSheet> timetableSheets(const Project& p);
Error ExportXLSX(const Project& p, const std::string& path, const ExportColors& colors = {});

}  // namespace kel
