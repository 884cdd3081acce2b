// Solver benchmarks: annealing speed (also side by side with the loop of before), the greedy
// start, timetable quality after 1, 5 and 20 s of CPU time, a round of move verdicts, and
// loading and saving a large school.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/demo.h"
#include "model/model.h"
#include "solver/solver.h"
#include "tools/solver_ref/ref_solver.h"
#include "tools/synth/synth.h"

using namespace kel;

namespace {

// Schools by number: 0 the demo, 44 and 60 the generated schools of that many classes,
// kGroups the generated school of 30 classes where every lesson is a group lesson.
constexpr int kGroups = 1030;

ProjectP school(int which) {
  static std::map<int, ProjectP> cache;
  auto& p = cache[which];
  if (!p) p = which == 0 ? DemoProject() : which == kGroups ? SynthSchool(30, 1, true) : SynthSchool(which, 1);
  return p;
}

const char* schoolName(int which) {
  return which == 0 ? "demo" : which == 44 ? "synth44" : which == 60 ? "synth60" : "groups30";
}

SolverP fresh(int which, uint64_t seed) {
  auto sv = NewSolver(school(which));
  sv->Seed(seed);
  return sv;
}

// A clock that moves on by 1 ms at each reading, so a run makes a fixed number of steps
// (512 per reading) with the temperature falling as in a real run.
struct VirtualClock final : Clock {
  int64_t now = 0;
  int64_t nowNs() override { return now += 1'000'000; }
};

double threadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The CPU time of this thread, so that a run's time limit means the same on a busy machine.
struct CpuClock final : Clock {
  int64_t nowNs() override {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
  }
};

// Annealing steps per second of CPU time over a whole cooling of 5000 readings (2.56 million
// steps), the greedy start excluded.
void BM_AnnealSteps(benchmark::State& st) {
  const int which = int(st.range(0));
  double steps = 0, secs = 0;
  for (auto _ : st) {
    auto sv = fresh(which, 7);
    sv->greedy();
    VirtualClock clock;
    const double t0 = threadSeconds();
    sv->Run(5'000'000'000, false, nullptr, nullptr, &clock);
    secs += threadSeconds() - t0;
    steps += double(sv->runInfo.steps);
  }
  st.counters["steps_per_s"] = steps / secs;
  st.SetLabel(schoolName(which));
}
BENCHMARK(BM_AnnealSteps)->Arg(0)->Arg(44)->Arg(60)->Arg(kGroups)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same cooling with today's loop and with the loop of before (tools/solver_ref), turn by
// turn on copies of one solver: steps per CPU second of each and their ratio. Both must end
// with the same timetable.
void BM_AnnealSideBySide(benchmark::State& st) {
  const int which = int(st.range(0));
  double secsNew = 0, secsOld = 0, steps = 0;
  for (auto _ : st) {
    auto sv = fresh(which, 7);
    sv->greedy();
    RefSolver ref(*sv);
    VirtualClock ckOld, ckNew;
    double t0 = threadSeconds();
    ref.Run(5'000'000'000, false, nullptr, nullptr, &ckOld);
    secsOld += threadSeconds() - t0;
    t0 = threadSeconds();
    sv->Run(5'000'000'000, false, nullptr, nullptr, &ckNew);
    secsNew += threadSeconds() - t0;
    steps += double(sv->runInfo.steps);
    if (sv->cur != ref.cur || sv->runInfo.steps != ref.runInfo.steps) st.SkipWithError("different timetables");
  }
  st.counters["steps_per_s"] = steps / secsNew;
  st.counters["before_steps_per_s"] = steps / secsOld;
  st.counters["speedup"] = secsOld / secsNew;
  st.SetLabel(schoolName(which));
}
BENCHMARK(BM_AnnealSideBySide)->Arg(0)->Arg(44)->Arg(60)->Arg(kGroups)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Greedy(benchmark::State& st) {
  const int which = int(st.range(0));
  for (auto _ : st) {
    st.PauseTiming();
    auto sv = fresh(which, 11);
    st.ResumeTiming();
    sv->greedy();
    benchmark::DoNotOptimize(sv->unplHours);
    st.PauseTiming();
    st.counters["unplaced_after"] = double(sv->unplHours);
    sv.reset();
    st.ResumeTiming();
  }
  st.SetLabel(schoolName(which));
}
BENCHMARK(BM_Greedy)->Arg(0)->Arg(44)->Arg(60)->Unit(benchmark::kMillisecond);

template <class T>
double median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? double(v[n / 2]) : (double(v[n / 2 - 1]) + double(v[n / 2])) / 2;
}

// Quality after a run of the given seconds of CPU time: medians over 5 seeds. With `before`,
// the loop of before runs instead.
void quality(benchmark::State& st, bool before) {
  const int which = int(st.range(0));
  const int64_t secs = st.range(1);
  std::vector<int64_t> unpl, win, gaps, zero, steps;
  std::vector<double> cost;
  for (auto _ : st) {
    for (uint64_t seed = 1; seed <= 5; seed++) {
      auto sv = fresh(which, seed * 1000003);
      CpuClock cpu;
      if (before) {
        RefSolver ref(*sv);
        ref.Run(secs * 1'000'000'000, true, nullptr, nullptr, &cpu);
        *sv = ref;
      } else {
        sv->Run(secs * 1'000'000'000, true, nullptr, nullptr, &cpu);
      }
      steps.push_back(sv->runInfo.steps);
      auto s = sv->Stats();
      unpl.push_back(s.Unplaced);
      win.push_back(s.Windows);
      gaps.push_back(s.ClassGaps);
      cost.push_back(sv->cur);
      zero.push_back(sv->runInfo.firstZeroNs < 0 ? -1 : sv->runInfo.firstZeroNs / 1000);
      // (the loop of before does not keep the solver's own day-cost terms)
      std::string bad = before ? "" : sv->CheckInvariants();
      if (!bad.empty()) st.SkipWithError(bad.c_str());
    }
  }
  st.counters["unplaced"] = median(unpl);
  st.counters["windows"] = median(win);
  st.counters["gaps"] = median(gaps);
  st.counters["cost"] = median(cost);
  // microseconds until the best timetable first had every block placed (-1: never)
  st.counters["zero_us"] = median(zero);
  st.counters["zero_us_max"] = double(*std::max_element(zero.begin(), zero.end()));
  st.counters["steps"] = median(steps);
  st.SetLabel(schoolName(which));
}
void BM_Quality(benchmark::State& st) { quality(st, false); }
void BM_QualityBefore(benchmark::State& st) { quality(st, true); }
BENCHMARK(BM_Quality)
    ->ArgsProduct({{0, 44, 60}, {1, 5, 20}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_QualityBefore)
    ->ArgsProduct({{44, 60}, {5, 20}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// One grid round: the verdict of every slot for one block, over many blocks of a solved demo.
void BM_MoveStatusRound(benchmark::State& st) {
  auto sv = fresh(0, 3);
  sv->Run(2'000'000'000, true, nullptr, nullptr);
  int i = 0;
  for (auto _ : st) {
    for (int d = 0; d < sv->D; d++)
      for (int p = 0; p < sv->NP; p++) benchmark::DoNotOptimize(sv->MoveStatus(i, d, p));
    i = (i + 1) % int(sv->U.size());
  }
  st.SetLabel("demo, one block, all slots");
}
BENCHMARK(BM_MoveStatusRound)->Unit(benchmark::kMicrosecond);

void BM_MoveStatusAllBlocks(benchmark::State& st) {
  auto sv = fresh(0, 3);
  sv->Run(2'000'000'000, true, nullptr, nullptr);
  for (auto _ : st)
    for (int i = 0; i < int(sv->U.size()); i++)
      for (int d = 0; d < sv->D; d++)
        for (int p = 0; p < sv->NP; p++) benchmark::DoNotOptimize(sv->MoveStatus(i, d, p));
  st.SetLabel("demo, every block, all slots");
}
BENCHMARK(BM_MoveStatusAllBlocks)->Unit(benchmark::kMillisecond);

// LoadProject and Save of a generated school with its timetable (a 5 s solve).
void loadSave(benchmark::State& st, int classes) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "kel_bench";
  fs::create_directories(dir);
  std::string name = "s" + std::to_string(classes);
  std::string in = (dir / (name + ".kmr")).string(), out = (dir / (name + "_out.kmr")).string();
  {
    auto sv = fresh(classes, 5);
    sv->Run(2'000'000'000, true, nullptr, nullptr);
    auto p = SynthSchool(classes, 1);
    p->Lessons = sv->Lessons();
    if (!p->Save(in).empty()) st.SkipWithError("save failed");
  }
  for (auto _ : st) {
    auto r = LoadProject(in);
    if (!r.project) st.SkipWithError("load failed");
    auto err = r.project->Save(out);
    if (!err.empty()) st.SkipWithError("save failed");
  }
  st.counters["bytes"] = double(fs::file_size(in));
  st.SetLabel("synth" + std::to_string(classes) + " with its timetable");
}

void BM_LoadSave44(benchmark::State& st) { loadSave(st, 44); }
BENCHMARK(BM_LoadSave44)->Unit(benchmark::kMillisecond);

void BM_LoadSave100(benchmark::State& st) { loadSave(st, 100); }
BENCHMARK(BM_LoadSave100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
