// How long the pages take on a large school in the real main window under Wine: the start with
// a project file, the tab switches, a saved record, the load overviews and a week picture, each
// on generated schools of 44 and 100 classes. Printed as figures, never checked against a
// clock: the machine may be busy with other work.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "main/pages_win.h"
#include "model/fsio.h"
#include "model/validate.h"
#include "pages/common/crud_win.h"
#include "pages/load/load_win.h"
#include "pages/picture/picture.h"
#include "pages/schedule/schedule_win.h"
#include "shell/app_win.h"
#include "solver/solver.h"
#include "support/app_run_win.h"
#include "support/appdata_scope_win.h"
#include "support/modal_recorder_win.h"
#include "support/testutil.h"
#include "tools/synth/synth.h"

namespace kel {
namespace {

using Clock = std::chrono::steady_clock;

double threadMs() {
  FILETIME c, e, k, u;
  GetThreadTimes(GetCurrentThread(), &c, &e, &k, &u);
  auto v = [](FILETIME f) { return double((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 1e4; };
  return v(k) + v(u);
}

struct Cost {
  double callCpu = 0;  // the call itself, this thread's CPU
  double cpu = 0;      // the call and every message after it until the queue rests
  double busy = 0;     // wall time from the call to the last message handled
  int paints = 0;      // WM_PAINT messages handled after the call
  int painted = 0;     // the windows they went to
};

// When the main window first painted a status after the hook's start: thread CPU and wall.
struct StatusSeen {
  static inline StatusSeen* on = nullptr;
  double cpu0 = threadMs(), cpu = -1, wall = -1;
  Clock::time_point t0 = Clock::now();
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, proc, nullptr, GetCurrentThreadId());
  StatusSeen() { on = this; }
  ~StatusSeen() {
    UnhookWindowsHookEx(hook);
    on = nullptr;
  }
  // a paint sent (UpdateWindow) or dispatched from the queue
  static void paint(UINT msg, HWND hwnd) {
    if (on && on->cpu < 0 && msg == WM_PAINT && hwnd == app.hwnd && !app.status.empty()) {
      on->cpu = threadMs() - on->cpu0;
      on->wall = std::chrono::duration<double, std::milli>(Clock::now() - on->t0).count();
    }
  }
  static LRESULT CALLBACK proc(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPSTRUCT*>(lp);
    if (code >= 0) paint(m->message, m->hwnd);
    return CallNextHookEx(nullptr, code, wp, lp);
  }
};

// Runs what, then handles messages until none has come for quietMs; the autosave timer is
// stopped after the call (the file path is measured elsewhere).
Cost measure(const std::function<void()>& what, int quietMs = 300) {
  Cost c;
  auto t0 = Clock::now();
  double cpu0 = threadMs();
  what();
  c.callCpu = threadMs() - cpu0;
  app.sysKillTimer(timerAutosave);
  auto last = Clock::now();
  std::set<HWND> windows;
  for (;;) {
    MSG m;
    bool any = false;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      if (m.message == WM_PAINT) {
        StatusSeen::paint(m.message, m.hwnd);
        c.paints++;
        windows.insert(m.hwnd);
      }
      if (m.message == WM_TIMER && m.hwnd == app.hwnd && m.wParam == WPARAM(timerStatus)) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    if (any) last = Clock::now();
    if (std::chrono::duration<double, std::milli>(Clock::now() - last).count() >= quietMs) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  c.cpu = threadMs() - cpu0;
  c.painted = int(windows.size());
  c.busy = std::chrono::duration<double, std::milli>(last - t0).count();
  return c;
}

void print(const char* what, int classes, const Cost& c) {
  std::printf("[ figure ] %-34s %3d classes: call %7.1f ms CPU; with the paint %7.1f ms CPU, busy %7.1f ms, "
              "%d paints of %d windows\n",
              what, classes, c.callCpu, c.cpu, c.busy, c.paints, c.painted);
}

// A generated school with a timetable from a short solve.
std::string schoolFile(const test::TempDir& tmp, int classes) {
  ProjectP p = SynthSchool(classes, 1);
  p->SyncLessons();
  SolverP s = NewSolver(p);
  s->Seed(3);
  s->Run(int64_t(1) * 1000000000, true, nullptr, nullptr);
  p->Lessons = s->Lessons();
  std::string f = tmp.path("synth" + std::to_string(classes) + ".kmr");
  EXPECT_TRUE(p->Save(f).empty());
  return f;
}

TEST(Speed, PagesOfLargeSchools) {
  test::TempDir tmp;
  static AppDataScope scope("speed");
  removeFile(joinPath(scope.dir(), "config.json"));
  ModalRecorder rec;
  bool started = false;
  for (int n : {100, 44}) {
    std::string file = schoolFile(tmp, n);
    // the first school starts the program; the second is opened the way the start opens it
    Cost start = measure([&] {
      if (!started) {
        startUp({file}, makePages);
      } else {
        app.openAtStart({file});
        app.showFirstPage();
      }
    });
    started = true;
    ASSERT_EQ(int(app.proj->Classes.size()), n);
    print(n == 100 ? "start with the file" : "open as at the start", n, start);
    {
      // where the start's time goes
      double c0 = threadMs();
      LoadResult r = LoadProject(file);
      double c1 = threadMs();
      ASSERT_TRUE(r.project);
      r.project->SyncLessons();
      SolverP s = NewSolver(r.project);
      double c2 = threadMs();
      std::vector<Issue> issues = Validate(*r.project);
      double c3 = threadMs();
      Cost home = measure([] { app.page(pageHome)->Refresh(); });
      std::printf("[ figure ] of the start, %3d classes: reading the file %.1f ms, the solver's tables %.1f ms, the "
                  "checks %.1f ms (%zu), the home page's refresh %.1f ms (with its paint %.1f ms) of CPU\n",
                  n, c1 - c0, c2 - c1, c3 - c2, issues.size(), home.callCpu, home.cpu);
    }

    print("switch to School (classes)", n, measure([] { app.switchPage(pageClasses); }));
    print("switch to School (rooms)", n, measure([] { app.switchPage(pageRooms); }));
    print("switch to School (classes) again", n, measure([] { app.switchPage(pageClasses); }));
    auto* classes = dynamic_cast<CrudPage*>(app.page(pageClasses));
    ASSERT_TRUE(classes);
    classes->setSel(app.proj->Classes[1]->ID);
    print("save of a class", n, measure([&] { classes->Command(classes->bMain->ID, 0, classes->bMain->hwnd); }));

    auto* load = dynamic_cast<LoadPage*>(app.page(pageLoad));
    ASSERT_TRUE(load);
    print("switch to Load", n, measure([] { app.switchPage(pageLoad); }));
    EXPECT_EQ(load->lvC->Count(), n);
    const LoadP& line = app.proj->Loads[app.proj->Loads.size() / 2];
    load->classID = line->Class;
    load->reloadLoads();
    load->setSel(line->ID);
    print("save of a load line", n, measure([&] { load->save(); }));
    EXPECT_EQ(load->selID, line->ID);
    print("plan overview", n, measure([&] { load->setMode(loadModePlan); }));
    EXPECT_EQ(load->lvM->Count(), n + 1);  // and the totals
    print("tariff overview", n, measure([&] { load->setMode(loadModeTariff); }));
    print("plan overview again", n, measure([&] { load->setMode(loadModePlan); }));
    print("back to the classes view", n, measure([&] { load->setMode(loadModeClasses); }));
    print("switch to School from Load", n, measure([] { app.switchPage(pageClasses); }));
    print("switch to Load again", n, measure([] { app.switchPage(pageLoad); }));

    auto* sched = dynamic_cast<SchedulePage*>(app.page(pageSchedule));
    ASSERT_TRUE(sched);
    print("switch to the timetable", n, measure([] { app.switchPage(pageSchedule); }));
    for (int k = 0; k < 2; k++) {
      test::MenuAnswer menu([](const Menu&) { return kPictureBase; });  // the first class's week
      app.setStatus("");
      test::pump(50);
      std::unique_ptr<StatusSeen> seen;
      print(k == 0 ? "class week picture (first)" : "class week picture", n, measure([&] {
              seen = std::make_unique<StatusSeen>();
              sched->Command(sched->bPrint->ID, 0, sched->bPrint->hwnd);
            }));
      std::printf("[ figure ] %-34s %3d classes: the status painted after %.1f ms (%.0f ms of CPU)\n",
                  "  from the click", n, seen->wall, seen->cpu);
      EXPECT_EQ(app.status, "Картинка скопирована — вставьте её в чат (Ctrl+V)");
    }
    ASSERT_TRUE(rec.boxes.empty()) << rec.boxes[0].text;
    print("switch to Home", n, measure([] { app.switchPage(pageHome); }));
  }
}

}  // namespace
}  // namespace kel
