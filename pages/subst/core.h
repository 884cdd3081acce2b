// The substitutions of one school date apart from any window: the page's date and its records,
// the ticks of absent teachers, rebuilding the records from the timetable with a kept choice
// surviving, the ranking of substitutes, storing into the project, moving by school days and
// assigning. The timetable is read through a small view of the application's cached solver and
// never changed.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "export/dates.h"
#include "model/model.h"
#include "solver/solver.h"

namespace kel {

// ---- what other pages read --------------------------------------------------------------

// A stored record the page and its readers use: its load exists and its day and period lie in
// the week grid. Every other record stays in Subs untouched and is skipped.
bool liveSubst(const Project& p, const Subst& s);
// liveSubst with the loads looked up in an index by ID, for a pass over all records.
class LiveSubsts {
 public:
  explicit LiveSubsts(const Project& p);
  bool operator()(const Subst& s) const;

 private:
  std::unordered_set<int32_t> loads_;
};

struct SubstCount {
  int64_t total = 0;      // live records of the date
  int64_t uncovered = 0;  // of them without a substitute (Teacher 0)
};
SubstCount substCount(const Project& p, std::string_view date);
SubstCount substCount(const Project& p, const std::vector<SubstP>& records);

// The substitutions page's date text (dd.mm.yyyy); today's until the page or the home page
// sets it. Setting it does not load it: the page's next Refresh does.
const std::string& substPageDate();
void setSubstPageDate(const std::string& date);

// ---- the timetable as the page reads it ----------------------------------------------------

// Read-only view of a solver: the week, the teachers, the blocks and who is where. An empty
// view (no solver) has no days, teachers or blocks.
class TimetableView {
 public:
  TimetableView() = default;
  explicit TimetableView(SolverP s) : s_(std::move(s)) {}
  const SolverP& solver() const { return s_; }
  int days() const { return s_ ? s_->D : 0; }
  int periods() const { return s_ ? s_->NP : 0; }
  const std::vector<TeacherP>& teachers() const;
  const std::vector<unit>& blocks() const;
  // Index inside the grid, the period open in the teacher's week and no lesson there.
  bool free(int t, int64_t d, int64_t p) const;
  // A lesson of teacher t in that period (false outside the grid).
  bool teaches(int t, int64_t d, int64_t p) const;
  // Periods of day d holding a lesson of teacher t (a double lesson counts twice).
  int lessonsOn(int t, int64_t d) const;

 private:
  SolverP s_;
};

// ---- the logic ---------------------------------------------------------------------------

struct candidate {
  int32_t id = 0;
  int score = 0;
  std::string why;
  int count = 0;
};

// One row of the absent-teacher list.
struct TeacherRow {
  int32_t id = 0;
  std::string name;
  std::string lessons;  // count of the day's lessons, "—" for none or no school day
  bool ticked = false;
};

class SubstCore {
 public:
  SubstCore();
  virtual ~SubstCore();

  ProjectP proj;
  TimetableView tt;

  std::string dateStr;
  int day = -1;       // weekday 0..Days-1; -1 no valid date; -2 valid but no school day
  Date calMon{};      // the calendar's month (its first day); zero: none yet
  std::vector<SubstP> entries;
  std::vector<candidate> cands;
  std::vector<TeacherRow> teachers;
  bool loading = false;
  int sel = -1;     // the selected record: an index of entries, -1 none
  int subsVer = 0;  // every store adds 1: the project's records changed

  // Makes a date the page's date and loads its stored records (never recomputes).
  void setDate(std::string_view text);
  std::set<int32_t> absentSet() const;
  void reloadTeachers();
  // Sets one tick of the absent-teacher list (by teacher ID); false when no row has it.
  bool tick(int32_t teacherID, bool on);
  void recompute();
  std::vector<candidate> candidates(const Subst& r, const std::set<int32_t>& absent) const;
  // The candidates of entry i without the substitutes of other records of the same period.
  std::vector<candidate> candidateList(int i) const;
  void store();
  void shiftDay(int step);
  void assign(int32_t id);
  // The page's Refresh: the date again, when the project has a day.
  void refresh();
  // The selected record, or null.
  SubstP selected() const;
  // What ticking or unticking did, for the status line.
  void reportTick();
  // The several-days menu's choice (1, 2, 3; 0 dismissed) for the ticked teachers.
  void extendAbsence(int item);
  // The number of school days an item of the several-days menu covers.
  int extendDays(int item) const;

  // ---- effects: the page's window supplies them ----
  virtual void scheduleChanged() {}
  virtual void status(const std::string&, bool /*error*/) {}
  virtual void info(const std::string&) {}
  // The date field shows dateStr.
  virtual void showDate() {}
  // The lists follow teachers, entries and cands.
  virtual void teachersChanged() {}
  virtual void entriesChanged() {}
  virtual void candsChanged() {}

 protected:
  void reloadEntries();
  void fillCands();
};

// Box texts of the several-days menu and of assign.
extern const char* const kSelectLessonFirst;   // assign without a selected record
extern const char* const kTickFirst;           // several days without ticks
extern const char* const kLastSchoolDay;       // «До конца недели» on the last day
extern const char* const kNeedSchoolDay;       // ticking on no school day

}  // namespace kel
