/*
 * Runs the timetable solver on a detached worker thread and hands its result back to the window
 * side through a shared record guarded by its mutex. startSolve checks the project, resets the
 * record and starts runSolveWorker. The worker stores progress and posts wmSolveProgress, then
 * stores the result or the log flag and posts wmSolveDone. onProgress and onSolved read that
 * record back. solver() keeps a cached solver for the pages, rebuilt when dataVer moves on.
 */
#include "shell/solve.h"

#include <thread>

#include "model/validate.h"
#include "shell/bridge.h"
#include "win/safe.h"

namespace kel {

// The worker reads stop through a pointer into this object. So the destructor raises stop and
// waits on idle until the worker has cleared running.
SolveCore::~SolveCore() {
  std::unique_lock<std::mutex> lock(share->mu);
  if (!share->running) return;
  stop.store(1);
  share->idle.wait(lock, [this] { return !share->running; });
}

SolverP SolveCore::solver() {
  // The solver is rebuilt when there is none yet or when dataVer has changed since svVer was
  // recorded.
  if (!sv || svVer != dataVer) {
    proj->SyncLessons();
    if (SolverTablesTooLarge(*proj)) {
      // the pages get a solver of an empty school with the same week; it never writes back
      auto blank = std::make_shared<Project>();
      blank->Days = proj->Days;
      blank->Periods = proj->Periods;
      blank->DayPer = proj->DayPer;
      sv = NewSolver(blank);
    } else {
      sv = NewSolver(proj);
      // lessons the solver could not keep (in slots closed since) are unplaced on the pages,
      // and so in the next save too
      if (sv->Lessons().size() != proj->Lessons.size()) proj->Lessons = sv->Lessons();
    }
    svVer = dataVer;
  }
  return sv;
}

void SolveCore::commitSolver() {
  if (!sv || sv->P != proj) return;
  proj->Lessons = sv->Lessons();
  scheduleChanged();
}

void SolveCore::startSolve(bool fresh) {
  // The checks run in this order: already solving, tables too large, nothing to place, then data
  // errors needing confirmation. Each returns without starting a worker.
  if (solving) return;
  proj->SyncLessons();
  if (SolverTablesTooLarge(*proj)) {
    sysMsgBox(kSolverTooLargeText, BoxStyle::Error);
    return;
  }
  SolverP s = NewSolver(proj);
  if (s->U.empty()) {
    sysMsgBox(kNoLoadWarning, BoxStyle::Warning);
    return;
  }
  int64_t errors = 0;
  // Only issues of Level 2 count as errors.
  for (const Issue& i : Validate(*proj)) errors += i.Level == 2;
  if (errors > 0 && !sysMsgBox(dataErrorsQuestion(errors), BoxStyle::WarnQuestion)) return;

  solving = true;
  stop.store(0);
  {
    std::lock_guard<std::mutex> lock(share->mu);
    share->prog = Progress{};
    share->result.reset();
    share->logged = false;
    share->running = true;
  }
  // If the thread cannot be created, running and solving are reset before rethrowing, so a later
  // start and the destructor are not left waiting.
  try {
    // The thread gets its own shared_ptr to the record, so the record lives as long as either side
    // needs it.
    std::thread(runSolveWorker, share, std::move(s), solveLimitNs(proj->CalcSec), fresh, &stop, sysPoster(),
                sysSilentLog())
        .detach();
  } catch (...) {
    std::lock_guard<std::mutex> lock(share->mu);
    share->running = false;
    solving = false;
    throw;
  }
  pageRefresh(pageSchedule);
  invalidateHeader();
}

void runSolveWorker(std::shared_ptr<SolveShared> share, SolverP s, int64_t limitNs, bool fresh,
                    const std::atomic<int32_t>* stop, PostFn post, LogFn log) noexcept {
  bool finished = false;
  try {
    auto report = [&](const Progress& p) {
      {
        std::lock_guard<std::mutex> lock(share->mu);
        share->prog = p;
      }
      // The progress message is posted after the lock is released.
      post(wmSolveProgress, 0);
    };
    s->Run(limitNs, fresh, report, stop);
    std::lock_guard<std::mutex> lock(share->mu);
    share->result = s;
    finished = true;
  } catch (...) {
    // Any failure is logged, and the written flag tells onSolved which failure text to show. An
    // exception from log is swallowed, since this function is noexcept.
    bool written = false;
    try {
      written = log(describeFailure(std::current_exception()));
    } catch (...) {
    }
    std::lock_guard<std::mutex> lock(share->mu);
    share->logged = written;
  }
  // The worker drops its own reference to the solver. On success, share->result still holds it.
  s.reset();
  try {
    post(wmSolveDone, finished ? 0 : 1);
  } catch (...) {
  }
  // From here on the worker touches nothing but its shared record.
  {
    // running is cleared and idle notified last, so a destructor waiting on them resumes only
    // after the worker has finished its posting.
    std::lock_guard<std::mutex> lock(share->mu);
    share->running = false;
  }
  share->idle.notify_all();
}

void SolveCore::onProgress() {
  if (cur == pageSchedule) pageRefresh(pageSchedule);
  invalidateHeader();
}

void SolveCore::onSolved(bool failed) {
  solving = false;
  SolverP s;
  bool logged = false;
  {
    std::lock_guard<std::mutex> lock(share->mu);
    // The result is moved out under the lock. A missing result is treated like a failure.
    s = std::move(share->result);
    share->result.reset();
    logged = share->logged;
  }
  if (failed || !s) {
    sysMsgBox(solveFailedText(logged), BoxStyle::Error);
  } else {
    // The new solver becomes the cache, with svVer set to dataVer, so solver() does not rebuild
    // it.
    sv = s;
    svVer = dataVer;
    proj->Lessons = sv->Lessons();
    scheduleChanged();
    SolverStats st = sv->Stats();
    StatusLine line = solvedStatus(st.Placed, st.Unplaced, st.Windows, st.Unmet);
    setStatus(line.text, line.pale);
  }
  // Only a valid page index is refreshed.
  if (cur >= 0 && cur < kPageCount) pageRefresh(cur);
  sysInvalidate();
}

Progress SolveCore::progress() const {
  std::lock_guard<std::mutex> lock(share->mu);
  return share->prog;
}

}  // namespace kel
