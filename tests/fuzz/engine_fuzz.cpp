// The whole engine over one project file: decode, normalise, check, build the solver and run
// some hundred annealing steps, then every export into memory. Nothing may crash, and the
// solver's tables must stay consistent.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "export/export.h"
#include "export/plan_xlsx.h"
#include "export/report.h"
#include "model/model.h"
#include "model/validate.h"
#include "solver/solver.h"

namespace {

// Time stands still for the first readings and then jumps past any limit: Run stops at its
// first look at the clock, after 511 steps.
struct JumpClock : kel::Clock {
  int reads = 0;
  int64_t nowNs() override { return ++reads <= 2 ? 0 : int64_t(1) << 60; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  kel::LoadResult r = kel::DecodeProject(in);
  if (!r.project) return 0;
  kel::Project& p = *r.project;
  p.Normalize();
  if (kel::Validate(p).empty()) __builtin_trap();
  if (kel::SolverTablesTooLarge(p)) return 0;
  kel::SolverP s = kel::NewSolver(r.project);
  s->Seed(7);
  JumpClock clock;
  s->Run(1, false, nullptr, nullptr, &clock);
  if (!s->CheckInvariants().empty()) __builtin_trap();
  p.Lessons = s->Lessons();
  s->Stats();
  s->AvoidList();

  kel::timetableHTML(p);
  kel::packXLSX(kel::timetableSheets(p));
  kel::packXLSX(kel::tariffSheets(p));
  kel::packXLSX({kel::planSheet(p)});
  std::vector<kel::SubstP> subs(p.Subs.begin(), p.Subs.end());
  std::string date = subs.empty() ? std::string("01.09.2025") : subs.front()->Date;
  kel::subsHTML(p, date, subs.empty() ? 0 : subs.front()->Day, subs);
  kel::Date from{2025, 9, 1}, to{2026, 8, 31};
  kel::SubReport rep = kel::BuildSubReport(p, from, to);
  kel::packXLSX(kel::subReportSheets(p, rep));
  kel::subReportHTML(p, rep);
  if (!p.Classes.empty() && p.Classes[0]) kel::WeekPicture(p, p.Classes[0]->ID, false);
  if (!p.Teachers.empty() && p.Teachers[0]) kel::WeekPicture(p, p.Teachers[0]->ID, true);
  kel::SubsPicture(p, subs);
  return 0;
}
