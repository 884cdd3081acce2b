// Export benchmarks over the 44-class generated school with a full timetable: the timetable
// workbook and page (each written to a file), and the two load workbooks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "export/export.h"
#include "export/plan_xlsx.h"
#include "solver/solver.h"
#include "tools/synth/synth.h"

using namespace kel;

namespace {

// Built on the first call and shared by every benchmark: the generated school (44 classes, seed 1)
// is solved once, and the solver's lessons are copied back, so each export works on a full
// timetable rather than an empty one.
const Project& school() {
  static ProjectP p = [] {
    ProjectP s = SynthSchool(44, 1);
    auto sv = NewSolver(s);
    sv->Seed(1);
    sv->Run(500'000'000, true, nullptr, nullptr);
    s->Lessons = sv->Lessons();
    return s;
  }();
  return *p;
}

std::string target(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// Every iteration writes the same path, so the bytes counter reports the last file written; the
// size is read before the file is removed. An export error marks the run as skipped, but the loop
// goes on.
template <class F>
void run(benchmark::State& st, const char* file, F fn) {
  const Project& p = school();
  std::string path = target(file);
  for (auto _ : st) {
    Error e = fn(p, path, ExportColors{});
    if (!e.empty()) st.SkipWithError(e.c_str());
  }
  st.counters["lessons"] = double(p.Lessons.size());
  st.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}

// Each export takes the project, a path and colors, and returns an empty Error on success.
void BM_ExportXLSX(benchmark::State& st) { run(st, "kel-bench-timetable.xlsx", ExportXLSX); }
void BM_ExportHTML(benchmark::State& st) { run(st, "kel-bench-timetable.html", ExportHTML); }
void BM_ExportTariffXLSX(benchmark::State& st) { run(st, "kel-bench-tariff.xlsx", ExportTariffXLSX); }
void BM_ExportPlanXLSX(benchmark::State& st) { run(st, "kel-bench-plan.xlsx", ExportPlanXLSX); }

BENCHMARK(BM_ExportXLSX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHTML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTariffXLSX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPlanXLSX)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
