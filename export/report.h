// The substitution report over a range of dates (who covered how many lessons, whose lessons
// were covered or not held), and the contents of the chat pictures: a week of one class or
// teacher, and one day's substitutions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "export/dates.h"
#include "export/xlsx.h"
#include "model/model.h"

namespace kel {

// A stored substitution that a reader may use: its load exists and its day and period lie in
// the week grid. Other records stay in Subs untouched and are skipped.
bool usableSubst(const Project& p, const Subst& s);

struct SubRow {
  int32_t Teacher = 0;
  int64_t Gave = 0;       // lessons the teacher covered for others
  int64_t Got = 0;        // the teacher's lessons covered or not held
  std::vector<std::string> Dates;  // "dd.mm", distinct, in the order of first appearance
  int64_t Cancelled = 0;  // the teacher's lessons not held (also in Got)
};

struct SubReport {
  Date From;
  Date To;                    // inclusive
  std::vector<SubRow> Rows;   // by teacher name
  std::vector<SubstP> All;    // the records counted, by date, then period
  int64_t Total = 0;
  int64_t Cancel = 0;         // records without a substitute
};

// Never fails; records with a bad date, a deleted load or a day or period outside the grid
// are left out.
SubReport BuildSubReport(const Project& p, Date from, Date to);

// The report as a workbook: "Итоги" (one line per teacher and a total) and "Все замены".
std::vector<xSheet> subReportSheets(const Project& p, const SubReport& r);
Error ExportSubReportXLSX(const Project& p, const SubReport& r, const std::string& path,
                          const ExportColors& colors = {});

// The report as one printable page in the shared style, colored by the export accents.
std::string subReportHTML(const Project& p, const SubReport& r, const ExportColors& colors = {});
Error ExportSubReportHTML(const Project& p, const SubReport& r, const std::string& path,
                          const ExportColors& colors = {});

// One line of a picture: one period.
struct PicLine {
  std::string Num;    // period number from 1
  std::string Time;   // bell time, may be empty
  std::string Title;
  std::string Sub;    // second line, may be empty
  uint32_t Accent = 0;  // stripe color 0xRRGGBB; 0: the theme accent
  bool Strike = false;  // the lesson is not held
};

// One block of a picture; an empty Name draws no heading, no lines draw "no lessons".
struct PicDay {
  std::string Name;
  std::vector<PicLine> Lines;
};

struct WeekPic {
  std::string Title;
  std::vector<PicDay> Days;
};

// The week of one class (teacher false) or one teacher: a block per day of the week, a line
// per period that holds a lesson, groups meeting in one period sharing the line.
WeekPic WeekPicture(const Project& p, int32_t id, bool teacher);
// The substitutions of one date as a single block, by period. The list is not changed.
std::vector<PicDay> SubsPicture(const Project& p, const std::vector<SubstP>& records);

}  // namespace kel
