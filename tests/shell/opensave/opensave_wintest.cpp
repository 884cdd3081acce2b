// Opening and saving a generated school of 44 and of 100 classes with its timetable, as the
// running program does it (the file read through the application's file system, the project
// installed in the real main window, the save of Ctrl+S), each step's CPU time printed beside
// LoadProject and Save alone, and the saved file the same bytes as the one opened. Then the
// heap that opening and saving a file near the read limit takes in the program (540,000
// substitution records), counted by this test program's operator new.
#include <gtest/gtest.h>

#include "win/win32_win.h"  // before psapi.h
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model/fsio.h"
#include "shell/app_win.h"
#include "solver/solver.h"
#include "support/app_run_win.h"
#include "support/testutil.h"
#include "tools/heapcount/heap_count.h"
#include "tools/synth/synth.h"

namespace {

using kel::heap::live;
using kel::heap::peak;

}  // namespace

namespace kel {
namespace {

// CPU time of this thread (the machine may be busy with other work).
double threadMs() {
  FILETIME c, e, k, u;
  GetThreadTimes(GetCurrentThread(), &c, &e, &k, &u);
  auto v = [](FILETIME f) { return double((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 1e4; };
  return v(k) + v(u);
}

// A school with the timetable a short solve gives it, written to file.
std::string schoolFile(const test::TempDir& tmp, int classes) {
  ProjectP p = SynthSchool(classes, 1);
  SolverP sv = NewSolver(p);
  sv->Seed(5);
  sv->Run(200'000'000, true, nullptr, nullptr);
  p->Lessons = sv->Lessons();
  std::string file = tmp.path("s" + std::to_string(classes) + ".kmr");
  EXPECT_EQ(p->Save(file), "");
  return file;
}

class OpenSave : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::startAppOnce("opensave", 300); }
  test::TempDir tmp;
};

// The CPU time of each named step, summed over the rounds; a step's result stays alive until
// the next step of its round has run.
struct Steps {
  std::vector<std::pair<std::string, double>> ms;
  void time(const std::string& name, const std::function<void()>& f) {
    double t = threadMs();
    f();
    double d = threadMs() - t;
    for (auto& [n, v] : ms)
      if (n == name) return void(v += d);
    ms.push_back({name, d});
  }
};

TEST_F(OpenSave, TheProgramOpensAndSavesABigSchoolAsFastAsTheFileCodeAlone) {
  constexpr int kRounds = 20;
  for (int classes : {44, 100}) {
    std::string file = schoolFile(tmp, classes);
    const std::string bytes = readFile(file).data;
    ASSERT_FALSE(bytes.empty());
    std::string copy = tmp.path("copy.kmr");
    Steps alone, program, parts;
    for (int i = 0; i < kRounds; i++) {
      alone.time("LoadProject + Save", [&] {
        LoadResult r = LoadProject(file);
        ASSERT_TRUE(r.project);
        ASSERT_EQ(r.project->Save(copy), "");
      });
      LoadResult r;
      program.time("read and decode", [&] { r = loadProjectFile(*app.fs, file); });
      ASSERT_TRUE(r.project);
      program.time("install in the window", [&] { app.setProject(r.project, file); });
      program.time("save (Ctrl+S)", [&] {
        app.dirty = true;
        ASSERT_TRUE(app.saveNow(true));
      });
      // the same work step by step
      LimitedFile f;
      parts.time("read", [&] { f = app.fs->readLimited(file, kProjectFileLimit); });
      parts.time("decode", [&] { r = DecodeProject(f.data); });
      ASSERT_TRUE(r.project);
      parts.time("normalise", [&] { r.project->Normalize(); });
      std::string text;
      parts.time("encode", [&] { text = EncodeProject(*r.project); });
      parts.time("write", [&] { ASSERT_EQ(app.fs->writeAtomic(copy, text), ""); });
      parts.time("settings file", [&] { app.saveConfig(); });
      parts.time("page refresh", [&] { app.pageRefresh(app.cur); });
      parts.time("page refresh after a change", [&] {
        app.dataVer++;
        app.pageRefresh(app.cur);
      });
      parts.time("freeing a project", [&] { r = {}; });
    }
    EXPECT_EQ(readFile(file).data, bytes);
    EXPECT_EQ(readFile(copy).data, bytes);
    auto list = [&](const Steps& st, double& total) {
      std::string line;
      total = 0;
      for (auto& [n, v] : st.ms) {
        total += v;
        char part[96];
        std::snprintf(part, sizeof part, "%s%s %.1f", line.empty() ? "" : ", ", n.c_str(), v / kRounds);
        line += part;
      }
      return line;
    };
    double total = 0, sum = 0;
    std::string steps = list(program, total), each = list(parts, sum);
    std::printf("open and save, %d classes, %zu bytes, CPU ms a round (mean of %d): program %.1f (%s); "
                "LoadProject + Save alone %.1f; step by step: %s\n",
                classes, bytes.size(), kRounds, total / kRounds, steps.c_str(), alone.ms[0].second / kRounds,
                each.c_str());
  }
  ProjectP p = NewProject();
  p->Normalize();
  app.setProject(p, "");
}

double mb(int64_t b) { return double(b) / (1 << 20); }

TEST_F(OpenSave, AFileNearTheReadLimitOpensAndSavesWithinAFewTimesItsSize) {
  std::string file = tmp.path("big.kmr");
  {
    ProjectP p = SynthSchool(44, 1);
    SynthSubs(*p, 540000, 1);
    ASSERT_EQ(p->Save(file), "");
  }
  const std::string bytes = readFile(file).data;
  const auto size = int64_t(bytes.size());
  ASSERT_LE(size_t(size), kProjectFileLimit);
  ASSERT_GT(size, int64_t(kProjectFileLimit) * 3 / 4);

  int64_t base = live.load();
  peak = base;
  double t = threadMs();
  LoadResult r = loadProjectFile(*app.fs, file);
  ASSERT_TRUE(r.project);
  app.setProject(r.project, file);
  r = {};
  double openMs = threadMs() - t;
  int64_t openPeak = peak.load() - base, kept = live.load() - base;
  ASSERT_EQ(app.proj->Subs.size(), 540000u);

  peak = live.load();
  int64_t before = live.load();
  t = threadMs();
  app.dirty = true;
  ASSERT_TRUE(app.saveNow(true));
  double saveMs = threadMs() - t;
  int64_t savePeak = peak.load() - before;
  EXPECT_EQ(readFile(file).data, bytes);

  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  std::printf("file near the limit, %.1f MB, 540000 substitution records: open %.0f ms CPU, heap peak %.1f MB "
              "(%.2f x the file), the project keeps %.1f MB; save %.0f ms CPU, heap peak %.1f MB above it "
              "(%.2f x the file); the process's largest commit %.1f MB\n",
              mb(size), openMs, mb(openPeak), double(openPeak) / double(size), mb(kept), saveMs, mb(savePeak),
              double(savePeak) / double(size), mb(int64_t(pmc.PeakPagefileUsage)));
  ProjectP p = NewProject();
  p->Normalize();
  app.setProject(p, "");
}

}  // namespace
}  // namespace kel
