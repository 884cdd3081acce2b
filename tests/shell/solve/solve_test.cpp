// The solve bridge over a fake window: the cached solver, the refusals before a solve, a real
// solve on the worker thread with its messages, stopping, a failing worker, and an application
// that goes away while its worker still runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "model/demo.h"
#include "model/text.h"
#include "shell/bridge.h"
#include "shell/solve.h"
#include "shell/app/fakes.h"

namespace kel {
namespace {

using namespace std::chrono_literals;

// What the worker posted, in order; safe to fill from the worker.
struct Mailbox {
  // mu guards q, and cv wakes pumpUntilDone when post adds a message. Each entry is a message id
  // with its wParam.
  std::mutex mu;
  std::condition_variable cv;
  std::deque<std::pair<uint32_t, uintptr_t>> q;
  // Pushes under the lock but notifies after releasing it, so the woken pump can take the mutex at
  // once.
  void post(uint32_t m, uintptr_t wp) {
    {
      std::lock_guard<std::mutex> l(mu);
      q.push_back({m, wp});
    }
    cv.notify_all();
  }
};

// A SolveCore whose window calls are faked: message boxes, page refreshes, invalidations and
// timers are recorded for the tests to check, and message boxes take their answers from a queue.
class SolveApp : public SolveCore {
 public:
  test::MemFS mem;
  // Held by shared_ptr because the poster function keeps its own copy. Messages a worker posts
  // still land here after the SolveApp is destroyed, which the last test of the first block reads.
  std::shared_ptr<Mailbox> box = std::make_shared<Mailbox>();
  std::vector<std::pair<std::string, BoxStyle>> boxes;
  std::deque<bool> answers;
  std::vector<std::string> log;
  std::map<int, int> timers;
  // Both flags are copied when sysPoster and sysSilentLog build their functions. Changing them
  // after that call does not affect functions already built.
  bool failProgress = false, logWorks = true;
  std::shared_ptr<std::vector<std::string>> logged = std::make_shared<std::vector<std::string>>();

  // Files go to mem.files through fs. The project starts empty and normalised, which is what the
  // nothing-to-place test relies on.
  SolveApp() {
    fs = &mem;
    proj = NewProject();
    proj->Normalize();
  }

  // Delivers the posted messages as the window would, until wmSolveDone or the time is up.
  // Returns the wParams of the wmSolveDone messages delivered.
  std::vector<uintptr_t> pumpUntilDone(std::chrono::milliseconds limit) {
    std::vector<uintptr_t> done;
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      std::unique_lock<std::mutex> l(box->mu);
      // wait_until with a predicate returns false only when the deadline passes with the queue
      // still empty. That is the only way out of the loop.
      if (!box->cv.wait_until(l, end, [&] { return !box->q.empty(); })) return done;
      auto [m, wp] = box->q.front();
      box->q.pop_front();
      // The lock is dropped before handling, so the worker can keep posting while onProgress or
      // onSolved runs.
      l.unlock();
      if (m == wmSolveProgress) {
        progressSeen++;
        onProgress();
      } else if (m == wmSolveDone) {
        // A nonzero wParam reaches onSolved as true. The failing-worker test expects 1 here and
        // the normal runs expect 0.
        done.push_back(wp);
        onSolved(wp != 0);
        // anything posted after the end would show up within a moment
        end = std::min(end, std::chrono::steady_clock::now() + 200ms);
      }
    }
  }
  // Counts the progress messages delivered by pumpUntilDone.
  int progressSeen = 0;

  void sysSetTimer(int id, int ms) override { timers[id] = ms; }
  void sysKillTimer(int id) override { timers.erase(id); }
  void sysInvalidate() override { log.push_back("invalidate"); }
  void sysInvalidateRect(const Area&) override { log.push_back("header"); }
  void sysRedrawAll() override {}
  void sysTrackLeave() override {}
  void sysSetTitle(const std::string&) override {}
  // A fixed client size and 96 DPI keep layouts the same on every machine.
  void sysClientSize(int& w, int& h) override { w = 1216, h = 690; }
  int sysDpi() override { return 96; }
  // Every rune is taken as 7 pixels wide.
  int sysTextWidth(FontKind, std::string_view s) override { return 7 * int(runeCount(s)); }
  void sysFocusMain() override {}
  void sysApplyTheme(int) override {}
  // Each box is recorded with its style. Queued answers are used in order, and with none left the
  // answer is No (false).
  bool sysMsgBox(const std::string& text, BoxStyle style) override {
    boxes.push_back({text, style});
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  std::string sysFileDialog(const FileDialogSpec&) override { return ""; }
  std::string sysFullPath(const std::string& p) override { return p; }
  std::string sysDocumentsDir() override { return "/docs"; }
  std::string sysAppDataDir() override { return "/appdata"; }
  std::string sysAppDataEnv() override { return ""; }
  void pageShow(int, bool) override {}
  void pageLayout(int, const Area&) override {}
  void pageRefresh(int page) override { log.push_back("refresh " + itoa(page)); }
  void pageClick(int, int, int) override {}
  bool pageHand(int, int, int) override { return false; }
  // When failProgress was set at call time, every progress post throws on the worker, as when the
  // window no longer takes messages. Done messages still go through.
  PostFn sysPoster() override {
    auto b = box;
    bool fail = failProgress;
    return [b, fail](uint32_t m, uintptr_t wp) {
      if (fail && m == wmSolveProgress) throw std::runtime_error("the window is gone");
      b->post(m, wp);
    };
  }
  // Records each text and reports logWorks as whether the log was written. The failure box
  // mentions error.log only when it returned true.
  LogFn sysSilentLog() override {
    auto l = logged;
    bool works = logWorks;
    return [l, works](const std::string& what) {
      l->push_back(what);
      return works;
    };
  }
};

// A limit in nanoseconds outgrows 32 bits after about two seconds. INT32_MAX seconds gives about
// 2.1e18 ns, which still fits in int64_t.
TEST(Solve, ALimitOfSecondsIsCountedInSixtyFourBits) {
  EXPECT_EQ(solveLimitNs(1), 1000000000LL);
  EXPECT_EQ(solveLimitNs(3600), 3600000000000LL);
  EXPECT_EQ(solveLimitNs(INT32_MAX), int64_t(INT32_MAX) * 1000000000LL);
}

// scheduleChanged keeps the cached solver, changed makes solver() build a new one, and setProject
// drops it altogether.
TEST(Solve, TheCachedSolverIsRebuiltOnlyWhenTheDataMoved) {
  SolveApp app;
  app.setProject(DemoProject(), "");
  SolverP a = app.solver();
  ASSERT_TRUE(a);
  EXPECT_EQ(app.solver(), a);
  app.scheduleChanged();
  EXPECT_EQ(app.solver(), a);
  app.changed();
  SolverP b = app.solver();
  EXPECT_NE(b, a);
  EXPECT_EQ(app.svVer, app.dataVer);
  app.setProject(DemoProject(), "");
  EXPECT_FALSE(app.sv);

  // commitSolver writes the placed blocks back without making the solver stale
  SolverP s = app.solver();
  // Runs the solver for a tenth of a second, that is 100,000,000 ns.
  s->Run(solveLimitNs(1) / 10, true, {}, nullptr);
  int ver = app.dataVer;
  app.dirty = false;
  // commitSolver copies the solver's lessons into the project and marks it dirty, but leaves
  // dataVer alone, so solver() keeps returning s.
  app.commitSolver();
  EXPECT_EQ(app.proj->Lessons.size(), s->Lessons().size());
  EXPECT_FALSE(app.proj->Lessons.empty());
  EXPECT_TRUE(app.dirty);
  EXPECT_EQ(app.dataVer, ver);
  EXPECT_EQ(app.solver(), s);
}

// A file whose lessons stand in slots closed by hand: the pages show them unplaced, and a save
// writes them so.
TEST(Solve, ASaveWritesTheLessonsThatThePagesShow) {
  SolveApp app;
  app.setProject(DemoProject(), "");
  SolverP s = app.solver();
  s->Run(solveLimitNs(1) / 10, true, {}, nullptr);
  app.commitSolver();
  const size_t placed = app.proj->Lessons.size();
  ASSERT_GT(placed, 1u);
  // Copied by value before the slot is closed, so its load, day and period can be checked later.
  const Lesson first = *app.proj->Lessons[0];
  ClassP c = app.proj->Class(app.proj->Load(first.Load)->Class);
  // Closes that lesson's slot for its class. Installing the project again makes the new solver
  // leave that lesson unplaced.
  c->Busy[size_t(BusyIdx(first.Day, first.Per))] = true;
  app.setProject(app.proj, "/docs/closed.kmr");  // as opened from such a file

  SolverP opened = app.solver();
  EXPECT_EQ(app.proj->Lessons.size(), opened->Lessons().size());
  EXPECT_LT(app.proj->Lessons.size(), placed);
  ASSERT_TRUE(app.saveNow(true));
  LoadResult back = DecodeProject(app.mem.files.at("/docs/closed.kmr"));
  ASSERT_TRUE(back.err.empty()) << back.err;
  EXPECT_EQ(back.project->Lessons.size(), opened->Lessons().size());
  // No saved lesson may stand in the closed slot.
  for (const LessonP& l : back.project->Lessons)
    EXPECT_FALSE(l->Load == first.Load && l->Day == first.Day && l->Per == first.Per);
  EXPECT_EQ(app.solver(), opened);  // the cached solver stays current
}

TEST(Solve, NothingToPlaceGivesTheWarningAndNoWorker) {
  SolveApp app;
  // Uses the empty project from the constructor, which has no loads.
  app.startSolve(true);
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, kNoLoadWarning);
  EXPECT_EQ(app.boxes[0].second, BoxStyle::Warning);
  EXPECT_FALSE(app.solving);
  // Pumping for 300 ms proves that no worker posted anything.
  EXPECT_TRUE(app.pumpUntilDone(300ms).empty());
}

TEST(Solve, DataErrorsAskAndNoLeavesEverythingIdle) {
  SolveApp app;
  app.setProject(DemoProject(), "");
  // Two loads without a teacher give two data errors. With no answer queued, the question is
  // answered No.
  app.proj->Loads[0]->Teacher = 0;
  app.proj->Loads[1]->Teacher = 0;
  app.startSolve(true);
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_TRUE(startsWith(app.boxes[0].first, "В данных есть ошибки: 2.\n")) << app.boxes[0].first;
  EXPECT_EQ(app.boxes[0].second, BoxStyle::WarnQuestion);
  EXPECT_FALSE(app.solving);
  EXPECT_TRUE(app.pumpUntilDone(300ms).empty());
}

TEST(Solve, AFinishedSolveIsAdoptedOnceWithItsStatus) {
  SolveApp app;
  app.setProject(DemoProject(), "");
  // A one-second limit lets the solve end well within the 10-second pump.
  app.proj->CalcSec = 1;
  app.cur = pageSchedule;
  app.startSolve(true);
  ASSERT_TRUE(app.solving);
  // The last two window calls of startSolve: the schedule page refresh, then the header
  // invalidation.
  EXPECT_EQ(app.log.back(), "header");
  EXPECT_EQ(app.log[app.log.size() - 2], "refresh 6");  // the schedule page shows its stop button
  // A second start and a page switch are both refused while a solve runs. The refusal shows as
  // kRefuseWhileSolving in the status.
  app.startSolve(true);                                  // a second solve never starts
  app.switchPage(pageHome);
  EXPECT_EQ(app.cur, pageSchedule);
  EXPECT_EQ(app.status, kRefuseWhileSolving);

  std::vector<uintptr_t> done = app.pumpUntilDone(10s);
  // Exactly one done message, with wParam 0 for success.
  ASSERT_EQ(done, std::vector<uintptr_t>{0});
  EXPECT_GE(app.progressSeen, 1);
  EXPECT_FALSE(app.solving);
  ASSERT_TRUE(app.sv);
  EXPECT_EQ(app.svVer, app.dataVer);
  EXPECT_EQ(app.proj->Lessons.size(), app.sv->Lessons().size());
  SolverStats st = app.sv->Stats();
  // The status text depends on whether any hours stayed unplaced, and only the unplaced case is
  // flagged as an error.
  if (st.Unplaced > 0) {
    EXPECT_EQ(app.status, "Не удалось расставить " + itoa(st.Unplaced) + " ч. — проверьте запреты и нагрузку");
    EXPECT_TRUE(app.statusE);
  } else {
    EXPECT_TRUE(startsWith(app.status, "Готово: расставлено " + itoa(st.Placed) + " ч., окон у учителей — "));
    EXPECT_FALSE(app.statusE);
  }
  EXPECT_TRUE(app.dirty);
  EXPECT_EQ(app.timers.count(timerAutosave), 1u);
  // The shared result is cleared once adopted, so it cannot be adopted a second time.
  EXPECT_FALSE(app.share->result);
  EXPECT_EQ(app.log.back(), "invalidate");
}

TEST(Solve, StopReturnsTheBestTimetableSoFar) {
  SolveApp app;
  app.setProject(DemoProject(), "");
  // A 30-second limit that stop cuts short after 300 ms. The whole run must finish within 3 s.
  app.proj->CalcSec = 30;
  auto t0 = std::chrono::steady_clock::now();
  app.startSolve(true);
  std::this_thread::sleep_for(300ms);
  app.stopSolve();
  std::vector<uintptr_t> done = app.pumpUntilDone(5s);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s);
  ASSERT_EQ(done, std::vector<uintptr_t>{0});
  EXPECT_TRUE(app.sv);
  EXPECT_FALSE(app.proj->Lessons.empty());
}

TEST(Solve, AFailureOnTheWorkerIsLoggedAndReportedByTheUiThread) {
  // Each pass builds a fresh app, so both outcomes of the log are checked separately.
  for (bool logWorks : {true, false}) {
    SolveApp app;
    app.setProject(DemoProject(), "");
    app.proj->CalcSec = 1;
    // The first progress post then throws on the worker.
    app.failProgress = true;
    app.logWorks = logWorks;
    app.startSolve(true);
    std::vector<uintptr_t> done = app.pumpUntilDone(10s);
    ASSERT_EQ(done, std::vector<uintptr_t>{1});
    ASSERT_EQ(app.logged->size(), 1u);
    EXPECT_NE(app.logged->front().find("the window is gone"), std::string::npos);
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].second, BoxStyle::Error);
    EXPECT_EQ(app.boxes[0].first, logWorks ? "Во время составления произошла ошибка. Подробности — в файле error.log."
                                           : "Во время составления произошла ошибка.");
    // The failed run wrote nothing back: no solver is cached and no lessons were placed.
    EXPECT_FALSE(app.sv);  // the previous placement stays
    EXPECT_TRUE(app.proj->Lessons.empty());
    EXPECT_FALSE(app.solving);
  }
}

TEST(Solve, AnApplicationGoingAwayDuringASolveWaitsForItsWorker) {
  // Held in a unique_ptr so the app can be destroyed while its worker still runs.
  auto app = std::make_unique<SolveApp>();
  app->setProject(DemoProject(), "");
  app->proj->CalcSec = 30;
  // A copy of the mailbox that stays alive after the app is gone.
  std::shared_ptr<Mailbox> box = app->box;
  auto t0 = std::chrono::steady_clock::now();
  app->startSolve(true);
  std::this_thread::sleep_for(100ms);
  // The destructor runs here, and the check below needs it to return within five seconds of the
  // start.
  app.reset();  // stops the worker and waits for it
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
  std::lock_guard<std::mutex> l(box->mu);
  ASSERT_FALSE(box->q.empty());
  // The worker's last message is the done message, even though no one pumped it.
  EXPECT_EQ(box->q.back().first, wmSolveDone);
}

}  // namespace
}  // namespace kel

namespace kel {
namespace {

TEST(Solve, AProjectBeyondTheSolverBoundIsRefusedWithItsText) {
  SolveApp app;
  auto p = DemoProject();
  // Adding 10,000 classes and 10,000 subjects takes the project beyond what the solver takes.
  for (int i = 0; i < 10000; i++) {
    auto c = std::make_shared<Class>();
    c->ID = p->NewID();
    p->Classes.push_back(c);
    auto s = std::make_shared<Subject>();
    s->ID = p->NewID();
    p->Subjects.push_back(s);
  }
  app.setProject(p, "");
  // Kept to show that commitSolver writes nothing back from the empty solver.
  size_t lessons = p->Lessons.size();
  app.startSolve(true);
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, kSolverTooLargeText);
  EXPECT_EQ(app.boxes[0].second, BoxStyle::Error);
  EXPECT_FALSE(app.solving);
  // the pages get an empty solver of the same week, which never writes back
  SolverP s = app.solver();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->U.empty());
  // The empty solver keeps the project's week, with Days clamped to the range 1 to 6.
  EXPECT_EQ(s->D, std::clamp(p->Days, 1, 6));
  app.commitSolver();
  EXPECT_EQ(p->Lessons.size(), lessons);
}

}  // namespace
}  // namespace kel
