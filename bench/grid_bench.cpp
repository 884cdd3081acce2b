// The timetable grid's move verdicts for a selection (computeStatus) on the solved 44-class
// school: the whole week's row for one placed and one unplaced block.
#include <benchmark/benchmark.h>

#include "pages/schedule/grid.h"
#include "tools/synth/synth.h"

using namespace kel;

namespace {

SolverP solved44() {
  static SolverP sv = [] {
    ProjectP p = SynthSchool(44, 1);
    p->SyncLessons();
    SolverP s = NewSolver(p);
    s->Seed(1);
    s->Run(int64_t(5) * 1000000000, true, nullptr, nullptr);
    return s;
  }();
  return sv;
}

void BM_ComputeStatus44(benchmark::State& st) {
  DetachedGridHost host;
  host.sv = solved44();
  GridCore g(host);
  g.setSolver(host.sv);
  g.fillCols();
  // a placed block in the middle of the list
  int i = int(host.sv->U.size()) / 2;
  while (i < int(host.sv->U.size()) && host.sv->U[size_t(i)].d < 0) i++;
  for (auto _ : st) {
    g.setSel(i);
    benchmark::DoNotOptimize(g.status.data());
  }
  st.counters["slots"] = double(host.sv->SL);
}
BENCHMARK(BM_ComputeStatus44)->Unit(benchmark::kMillisecond);

void BM_PlaceMenu44(benchmark::State& st) {
  DetachedGridHost host;
  host.sv = solved44();
  GridCore g(host);
  g.setSolver(host.sv);
  g.fillCols();
  size_t n = 0;
  for (auto _ : st) n = g.placeItems(0, 2, 3).size();
  st.counters["items"] = double(n);
}
BENCHMARK(BM_PlaceMenu44)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
