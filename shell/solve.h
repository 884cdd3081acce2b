// The link between the application and the solver: the cached solver that pages read and the
// grid edits, writing placements back into the project, and a solve on one worker thread with
// progress, a stop flag and the adoption of its result.
//
// The worker shares only SolveShared (held by both sides) and the stop flag with the UI thread,
// and reaches the window only through the post function it was handed. It is detached: closing
// the program during a solve leaves it to end with the process.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "shell/app.h"
#include "solver/solver.h"

namespace kel {

// Messages the worker posts to the main window.
constexpr uint32_t wmSolveProgress = 0x8001;  // WM_APP + 1, after each progress report
constexpr uint32_t wmSolveDone = 0x8002;      // WM_APP + 2, wParam 0 finished, 1 failed

// What the UI thread and the worker share, under mu.
struct SolveShared {
  std::mutex mu;
  Progress prog;
  SolverP result;      // the finished solver, until onSolved takes it
  bool logged = false; // the worker's failure reached the error log
  bool running = false;
  std::condition_variable idle;  // running went false
};

// Posts one message to the main window; called on the worker.
using PostFn = std::function<void(uint32_t msg, uintptr_t wParam)>;
// Appends a failure to the error log without a box; true when it was written.
using LogFn = std::function<bool(const std::string& what)>;

// The time limit of a solve: calcSec seconds as nanoseconds, in 64 bits.
constexpr int64_t solveLimitNs(int32_t calcSec) { return int64_t(calcSec) * 1000000000LL; }

class SolveCore : public AppCore {
 public:
  // Waits for a worker that still runs (only tests destroy the application).
  ~SolveCore() override;

  std::shared_ptr<SolveShared> share = std::make_shared<SolveShared>();

  // The cached solver, rebuilt from the project when missing or stale.
  SolverP solver();
  // The project's placed lessons from the cached solver, then scheduleChanged.
  void commitSolver();
  // Starts a solve (fresh: every unpinned lesson anew; else improves the placement).
  void startSolve(bool fresh);
  // The stop button: the running solve returns its best timetable so far.
  void stopSolve() { stop.store(1); }
  // wmSolveProgress.
  void onProgress();
  // wmSolveDone.
  void onSolved(bool failed);
  // The latest progress, copied under the lock.
  Progress progress() const;

  // ---- effects ----
  // How the worker reaches the window and the error log; taken once per solve on the UI thread.
  virtual PostFn sysPoster() = 0;
  virtual LogFn sysSilentLog() = 0;
};

// The worker's whole run: Run within the limit, hand the solver over, post wmSolveDone.
// Nothing it does escapes it.
void runSolveWorker(std::shared_ptr<SolveShared> share, SolverP s, int64_t limitNs, bool fresh,
                    const std::atomic<int32_t>* stop, PostFn post, LogFn log) noexcept;

}  // namespace kel
