// solve: builds the timetable of a project file and prints its figures as one JSON line.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "kmr.h"
#include "model/model.h"
#include "solver/solver.h"

namespace {

// to_chars with no format gives the shortest text that reads back as the same double. Its end
// pointer bounds the string.
std::string real(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

int cmdSolve(const kmr::Args& a) {
  auto o = kmr::parse(a, {"seconds", "seed"});
  if (o.pos.size() != 2) return kmr::usage("solve");
  auto r = kel::LoadProject(o.pos[0]);
  if (!r.project) return kmr::fail(r.err);
  kel::Project& p = *r.project;
  // The time limit defaults to the project's CalcSec, and --seconds overrides it within 0 to 1e6.
  // Writing the test as !(seconds >= 0) also rejects NaN.
  double seconds = p.CalcSec;
  if (o.has("seconds") && (!kmr::number(o.get("seconds"), seconds) || !(seconds >= 0) || seconds > 1e6))
    return kmr::badValue("solve", "seconds", o.get("seconds"));
  // Lessons are synced before the size check and before the solver is built, so both see the
  // current loads.
  p.SyncLessons();
  if (kel::SolverTablesTooLarge(p)) return kmr::fail(kel::kSolverTooLargeText);
  auto sv = kel::NewSolver(r.project);
  if (o.has("seed")) {
    uint64_t seed = 0;
    if (!kmr::number(o.get("seed"), seed)) return kmr::badValue("solve", "seed", o.get("seed"));
    sv->Seed(seed);
  }
  auto t0 = std::chrono::steady_clock::now();
  // The limit is passed in nanoseconds, so 2.5 s becomes 2500000000. --improve is a plain flag,
  // and it turns off the fresh start so the run keeps the stored placement.
  sv->Run(int64_t(std::llround(seconds * 1e9)), !o.has("improve"), nullptr, nullptr);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The solver's lessons are copied back into the project before saving, so OUT holds the new
  // timetable.
  p.Lessons = sv->Lessons();
  auto err = p.Save(o.pos[1]);
  if (!err.empty()) return kmr::fail(err);
  kel::SolverStats st = sv->Stats();
  using kel::itoa;
  std::string line = "{\"total\":" + itoa(st.Total) + ",\"placed\":" + itoa(st.Placed) +
                     ",\"unplaced\":" + itoa(st.Unplaced) + ",\"windows\":" + itoa(st.Windows) +
                     ",\"gaps\":" + itoa(st.ClassGaps) + ",\"pinned\":" + itoa(st.Pinned) +
                     ",\"unmet\":" + itoa(st.Unmet) + ",\"cost\":" + real(sv->cur) +
                     ",\"steps\":" + itoa(sv->runInfo.steps) + ",\"seconds\":" + real(took) + "}";
  std::printf("%s\n", line.c_str());
  return 0;
}

KMR_COMMAND("solve", "IN OUT [--seconds S] [--seed N] [--improve]", cmdSolve);

}  // namespace
