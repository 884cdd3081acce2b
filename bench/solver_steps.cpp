// One annealing run of a fixed number of steps, for valgrind --tool=callgrind: instruction
// counts do not depend on what else the machine is doing.
//
//   solver_steps demo|synth44|synth60|groups30 today|before [READINGS]
//
// READINGS clock readings of 512 steps each (default 400: 204,800 steps), a whole cooling.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/demo.h"
#include "solver/solver.h"
#include "tools/solver_ref/ref_solver.h"
#include "tools/synth/synth.h"

using namespace kel;

namespace {

struct TickClock final : Clock {
  int64_t now = 0;
  int64_t nowNs() override { return now += 1'000'000; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: solver_steps demo|synth44|synth60|groups30 today|before [READINGS]\n");
    return 2;
  }
  const std::string name = argv[1];
  const bool before = std::strcmp(argv[2], "before") == 0;
  const int64_t readings = argc > 3 ? std::atoll(argv[3]) : 400;
  ProjectP p = name == "demo"       ? DemoProject()
               : name == "synth44"  ? SynthSchool(44, 1)
               : name == "synth60"  ? SynthSchool(60, 1)
               : name == "groups30" ? SynthSchool(30, 1, true)
                                    : nullptr;
  if (!p) {
    std::fprintf(stderr, "unknown school %s\n", name.c_str());
    return 2;
  }
  auto sv = NewSolver(p);
  sv->Seed(7);
  sv->greedy();
  TickClock clock;
  if (before) {
    RefSolver ref(*sv);
    ref.Run(readings * 1'000'000, false, nullptr, nullptr, &clock);
    *sv = ref;
  } else {
    sv->Run(readings * 1'000'000, false, nullptr, nullptr, &clock);
  }
  std::printf("%s %s: %lld steps, cost %.4f\n", name.c_str(), before ? "before" : "today",
              (long long)sv->runInfo.steps, sv->cur);
  return 0;
}
