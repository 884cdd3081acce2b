// Substitution benchmarks: recompute for three absent teachers on the 44-class school (the
// page's work after the first tick of a day, every record ranked), the ranking of one lesson,
// and the calendar's marks and month summary over the 150,000 records of
// `kmr synth --classes 200 --subs 150000`.
#include <benchmark/benchmark.h>

#include <atomic>

#include "pages/subst/core.h"
#include "pages/subst/subst.h"
#include "solver/solver.h"
#include "tools/synth/synth.h"

using namespace kel;

namespace {

constexpr const char* kMonday = "01.03.2027";

struct Setup {
  ProjectP p;
  SolverP sv;
  std::vector<int32_t> absent;  // three teachers with the most Monday lessons
};

const Setup& school44() {
  static Setup s = [] {
    Setup out;
    out.p = SynthSchool(44, 1);
    out.sv = NewSolver(out.p);
    out.sv->Seed(1);
    std::atomic<int32_t> stop{0};
    out.sv->Run(2'000'000'000LL, true, nullptr, &stop);
    out.p->Lessons = out.sv->Lessons();
    TimetableView tt(out.sv);
    std::vector<std::pair<int, int32_t>> byLessons;
    for (size_t j = 0; j < tt.teachers().size(); j++)
      byLessons.push_back({tt.lessonsOn(int(j), 0), tt.teachers()[j]->ID});
    std::stable_sort(byLessons.begin(), byLessons.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < 3 && k < byLessons.size(); k++) out.absent.push_back(byLessons[k].second);
    return out;
  }();
  return s;
}

// The page on a Monday of the 44-class school with the three teachers ticked.
void openMonday(SubstCore& page) {
  const Setup& s = school44();
  page.proj = s.p;
  page.tt = TimetableView(s.sv);
  page.setDate(kMonday);
  for (int32_t id : s.absent) page.tick(id, true);
}

void BM_Recompute3Absent44(benchmark::State& st) {
  SubstCore page;
  openMonday(page);
  for (auto _ : st) {
    page.entries.clear();  // nothing kept: every record is ranked anew
    page.recompute();
    benchmark::DoNotOptimize(page.entries.data());
  }
  st.counters["records"] = double(page.entries.size());
}
BENCHMARK(BM_Recompute3Absent44)->Unit(benchmark::kMicrosecond);

void BM_Candidates44(benchmark::State& st) {
  SubstCore page;
  openMonday(page);
  page.recompute();
  const Subst r = *page.entries.at(0);
  const auto absent = page.absentSet();
  for (auto _ : st) benchmark::DoNotOptimize(page.candidates(r, absent).size());
}
BENCHMARK(BM_Candidates44)->Unit(benchmark::kMicrosecond);

const Project& history200() {
  static ProjectP p = [] {
    ProjectP out = SynthSchool(200, 1);
    SynthSubs(*out, 150000, 1);
    return out;
  }();
  return *p;
}

constexpr Date kMarch2005{2005, 3, 1};  // a month with records

// What every paint of the calendar computed before: the marks of every date and the summary
// (each record's load was then looked up along the list of loads).
void BM_CalMarksAndSummary200(benchmark::State& st) {
  const Project& p = history200();
  for (auto _ : st) {
    benchmark::DoNotOptimize(calMarks(p).size());
    benchmark::DoNotOptimize(calSummary(p, kMarch2005).size());
  }
  st.counters["records"] = double(p.Subs.size());
  st.counters["loads"] = double(p.Loads.size());
}
BENCHMARK(BM_CalMarksAndSummary200)->Unit(benchmark::kMillisecond);

// What the page computes now, once for each month shown and each change of the records.
void BM_CalMonthMarks200(benchmark::State& st) {
  const Project& p = history200();
  for (auto _ : st) benchmark::DoNotOptimize(calMonthMarks(p, kMarch2005).summary.size());
  st.counters["records"] = double(p.Subs.size());
}
BENCHMARK(BM_CalMonthMarks200)->Unit(benchmark::kMillisecond);

// The page's own work of a date switch there, without its lists: the day's records found
// among all of them, the absent-teacher rows, and the calendar's month when it is kept.
void BM_DateSwitch200(benchmark::State& st) {
  static ProjectP p = std::make_shared<Project>(history200());
  SubstCore page;
  page.proj = p;
  page.tt = TimetableView(NewSolver(p));
  CalCache cal;
  bool next = false;
  for (auto _ : st) {
    page.setDate((next = !next) ? "15.03.2005" : "16.03.2005");
    benchmark::DoNotOptimize(cal.get(*p, 1, page.subsVer, page.calMon).summary.size());
  }
  st.counters["records_of_the_day"] = double(page.entries.size());
  st.counters["calendar_builds"] = double(cal.builds());
}
BENCHMARK(BM_DateSwitch200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
