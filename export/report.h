// The substitution report over a range of dates (who covered how many lessons, whose lessons
// were covered or not held), and the contents of the chat pictures: a week of one class or
// teacher, and one day's substitutions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "export/dates.h"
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

}  // namespace kel
