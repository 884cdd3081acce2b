// How long the pages take on a large school in the real main window under Wine: the start with
// a project file, the tab switches, a saved record, the load overviews and a week picture, each
// on generated schools of 44, 100 and 200 classes; and «Замены» with a long history of substitutions
// beside a switch to «Школа»; and the demo school with every stored text 100,000 letters long:
// every page, segment and mode, a selected record, a week picture. Printed as figures, never
// checked against a clock: the machine may be busy with other work. And a wheel step on each
// scrolling card at 1280 × 800 at 144 DPI: its CPU and its paints, beside a switch to «Школа».
#include <gtest/gtest.h>

#include "win/win32_win.h"  // before psapi.h
#include <psapi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "main/pages_win.h"
#include "model/demo.h"
#include "model/fsio.h"
#include "model/text.h"
#include "model/validate.h"
#include "pages/common/crud_win.h"
#include "pages/load/load_win.h"
#include "pages/picture/picture.h"
#include "pages/home/home_win.h"
#include "pages/schedule/schedule_win.h"
#include "pages/settings/settings_win.h"
#include "pages/subst/subst_win.h"
#include "shell/app_win.h"
#include "solver/solver.h"
#include "support/app_run_win.h"
#include "support/appdata_scope_win.h"
#include "support/modal_recorder_win.h"
#include "support/screens_win.h"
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

// This process's read and write system calls so far, from Linux through Wine's Z: drive: a Wine
// process asks its server over a pipe, so they count the calls to the server.
struct Calls {
  long long reads = 0, writes = 0;
};
Calls callsNow() {
  Calls c;
  FILE* f = _wfopen(L"Z:\\proc\\self\\io", L"r");
  if (!f) return c;
  char key[32];
  long long v;
  while (std::fscanf(f, "%31[^:]: %lld ", key, &v) == 2) {
    if (std::string(key) == "syscr") c.reads = v;
    if (std::string(key) == "syscw") c.writes = v;
  }
  std::fclose(f);
  return c;
}
// What one reading itself costs, taken off each step's figures.
Calls readingCost() {
  static const Calls k = [] {
    Calls a = callsNow(), b = callsNow();
    return Calls{b.reads - a.reads, b.writes - a.writes};
  }();
  return k;
}

struct Cost {
  double callCpu = 0;  // the call itself, this thread's CPU
  double cpu = 0;      // the call and every message after it until the queue rests
  double busy = 0;     // wall time from the call to the last message handled
  int paints = 0;      // WM_PAINT messages handled after the call
  int painted = 0;     // the windows they went to
  long long reads = 0, writes = 0;  // calls to Wine's server over the same span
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

// The WM_PAINTs of a measure, sent (UpdateWindow) or from the queue: of the main window and the
// cards' views, and of the controls.
struct PaintTally {
  static inline PaintTally* on = nullptr;
  int page = 0, ctrls = 0;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, proc, nullptr, GetCurrentThreadId());
  PaintTally() { on = this; }
  ~PaintTally() {
    UnhookWindowsHookEx(hook);
    on = nullptr;
  }
  static void paint(UINT msg, HWND hwnd) {
    if (!on || msg != WM_PAINT) return;
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    bool mine = hwnd == app.hwnd || std::wstring_view(cls) == L"KelView";
    (mine ? on->page : on->ctrls)++;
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
  const Calls k = readingCost(), calls0 = callsNow();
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
        PaintTally::paint(m.message, m.hwnd);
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
  const Calls calls1 = callsNow();
  c.reads = calls1.reads - calls0.reads - k.reads;
  c.writes = calls1.writes - calls0.writes - k.writes;
  return c;
}

void print(const char* what, int classes, const Cost& c) {
  std::printf(
      "[ figure ] %-34s %3d classes: call %7.1f ms CPU; with the paint %7.1f ms CPU, busy %7.1f ms, "
      "%d paints of %d windows; server %lld reads, %lld writes\n",
      what, classes, c.callCpu, c.cpu, c.busy, c.paints, c.painted, c.reads, c.writes);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The medians of the CPU with the paint of some steps and of the switches to «Школа» of the same
// run, and their ratio.
void printRatio(const char* what, int classes, const std::vector<double>& steps, const std::vector<double>& school) {
  const double a = median(steps), b = median(school);
  std::printf("[ figure ] %-34s %3d classes: median %7.1f ms CPU with the paint against %7.1f ms of a switch to "
              "School: %.2f x\n",
              what, classes, a, b, b > 0 ? a / b : 0.0);
}

double mib(size_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

PROCESS_MEMORY_COUNTERS memoryNow() {
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  return pmc;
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

// The first file starts the program; the later ones are opened the way the start opens a file.
void openFile(const std::string& file) {
  static bool started = false;
  if (!started) {
    static AppDataScope scope("speed");
    removeFile(joinPath(scope.dir(), "config.json"));
    if (int d = test::childDpi(); d >= 96) seams().screenDpi = [d] { return d; };
    startUp({file}, makePages);
  } else {
    app.openAtStart({file});
    app.showFirstPage();
  }
  started = true;
}

TEST(Speed, PagesOfLargeSchools) {
  test::TempDir tmp;
  ModalRecorder rec;
  for (int n : {100, 44, 200}) {
    std::string file = schoolFile(tmp, n);
    Cost start = measure([&] { openFile(file); });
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

// «Замены» on the school of `kmr synth --classes 200 --subs 150000` (ten years of records, 60 a
// school day), in a month with records: the tab, its paint and the date switches, beside a
// switch to «Школа» in the same run.
TEST(Speed, SubstitutionsOfALongHistory) {
  test::TempDir tmp;
  ModalRecorder rec;
  const int n = 200;
  {
    ProjectP p = SynthSchool(n, 1);
    SynthSubs(*p, 150000, 1);
    ASSERT_TRUE(p->Save(tmp.path("subs.kmr")).empty());
  }
  openFile(tmp.path("subs.kmr"));
  ASSERT_EQ(app.proj->Subs.size(), 150000u);
  auto* pg = dynamic_cast<SubstPage*>(app.page(pageSubst));
  ASSERT_TRUE(pg);
  setSubstPageDate("15.03.2005");
  auto press = [](const ButtonP& b) {
    SendMessage(app.hwnd, WM_COMMAND, MAKEWPARAM(b->ID, BN_CLICKED), reinterpret_cast<LPARAM>(b->hwnd));
  };
  auto click = [](const Area& a) {
    SendMessage(app.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x + a.w / 2, a.y + a.h / 2));
  };
  std::vector<double> school, days;
  auto keep = [](std::vector<double>& to, const Cost& c) {
    to.push_back(c.cpu);
    return c;
  };
  for (int k = 0; k < 3; k++) {
    // the first fills the lists of «Школа» for the first time
    const Cost c = measure([] { app.switchPage(pageClasses); });
    print("switch to School (classes)", n, k > 0 ? keep(school, c) : c);
    print("switch to Substitutions", n, measure([] { app.switchPage(pageSubst); }));
  }
  ASSERT_EQ(pg->dateStr, "15.03.2005");
  ASSERT_FALSE(pg->entries.empty());
  ASSERT_TRUE(pg->cal().shown);
  for (int k = 0; k < 3; k++)
    print("paint of Substitutions", n,
          measure([] { RedrawWindow(app.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }));
  for (int k = 0; k < 3; k++) {
    print("next day by the arrow", n, keep(days, measure([&] { press(pg->bNext); })));
    print("day before by the arrow", n, keep(days, measure([&] { press(pg->bPrev); })));
  }
  for (int k = 0; k < 3; k++)
    print("a day of the calendar", n, keep(days, measure([&] { click(pg->cal().cell(9 + k)); })));
  EXPECT_EQ(pg->dateStr, "11.03.2005");
  for (int k = 0; k < 3; k++) {
    print("next month of the calendar", n, measure([&] { click(pg->cal().arrows[1]); }));
    print("month before of the calendar", n, measure([&] { click(pg->cal().arrows[0]); }));
  }
  EXPECT_EQ(pg->calMon, (Date{2005, 3, 1}));
  print("switch to School (classes)", n, keep(school, measure([] { app.switchPage(pageClasses); })));
  printRatio("a date switch (arrows, calendar)", n, days, school);
  ASSERT_TRUE(rec.boxes.empty()) << rec.boxes[0].text;
  app.switchPage(pageHome);
}

TEST(Speed, PagesWithEveryTextLong) {
  test::TempDir tmp;
  ModalRecorder rec;
  const std::string file = tmp.path("long.kmr");
  std::string school;
  std::array<int, 4> second{};  // the second record of each segment
  int n = 0;
  {
    // the test keeps no copy of the project: the program's memory is measured below
    ProjectP p = DemoProject();
    LongTexts(*p);
    p->SyncLessons();
    SolverP s = NewSolver(p);
    s->Seed(3);
    s->Run(int64_t(1) * 1000000000, true, nullptr, nullptr);
    p->Lessons = s->Lessons();
    ASSERT_TRUE(p->Save(file).empty());
    school = p->School;
    second = {p->Classes[1]->ID, p->Teachers[1]->ID, p->Subjects[1]->ID, p->Rooms[1]->ID};
    n = int(p->Classes.size());
  }
  const size_t fileBytes = readFile(file).data.size();
  const PROCESS_MEMORY_COUNTERS mem0 = memoryNow();
  size_t roundWs = 0, roundCommit = 0;  // the largest after any step of the round
  auto step = [&](const char* what, const std::function<void()>& f) {
    Cost c = measure(f);
    PROCESS_MEMORY_COUNTERS m = memoryNow();
    roundWs = std::max(roundWs, size_t(m.WorkingSetSize));
    roundCommit = std::max(roundCommit, size_t(m.PagefileUsage));
    print(what, n, c);
    return c;
  };

  step("long texts: start with the file", [&] { openFile(file); });
  ASSERT_EQ(app.proj->School, school);
  const PROCESS_MEMORY_COUNTERS mem1 = memoryNow();
  step("long texts: home page refresh", [] { app.page(pageHome)->Refresh(); });
  const char* segments[] = {"classes", "teachers", "subjects", "rooms"};
  std::vector<double> schoolSwitch;
  for (int i = pageClasses; i <= pageRooms; i++) {
    const Cost c = step((std::string("long texts: School (") + segments[i - pageClasses] + ")").c_str(),
                        [i] { app.switchPage(i); });
    if (i == pageClasses) schoolSwitch.push_back(c.cpu);
    auto* crud = dynamic_cast<CrudPage*>(app.page(i));
    ASSERT_TRUE(crud);
    const int id = second[size_t(i - pageClasses)];
    step("long texts:   a record selected", [&] { crud->setSel(id); });
    step("long texts:   and saved", [&] { crud->Command(crud->bMain->ID, 0, crud->bMain->hwnd); });
  }
  {
    // «Школа» with a long class selected, beside the switch with none
    auto* classes = dynamic_cast<CrudPage*>(app.page(pageClasses));
    ASSERT_TRUE(classes);
    std::vector<double> selected, saved;
    for (int k = 0; k < 3; k++) {
      app.switchPage(pageHome);
      classes->setSel(0);
      test::pump(50);
      schoolSwitch.push_back(step("long texts: School (classes), none selected", [] { app.switchPage(pageClasses); }).cpu);
      app.switchPage(pageHome);
      classes->setSel(second[0]);
      test::pump(50);
      selected.push_back(step("long texts: School (classes), a class selected", [] { app.switchPage(pageClasses); }).cpu);
      saved.push_back(step("long texts:   the class saved", [&] {
                        classes->Command(classes->bMain->ID, 0, classes->bMain->hwnd);
                      }).cpu);
    }
    EXPECT_EQ(classes->selID, second[0]);
    printRatio("long texts: a class selected, switch", n, selected, schoolSwitch);
    printRatio("long texts: a class selected, saved", n, saved, schoolSwitch);
  }
  auto* load = dynamic_cast<LoadPage*>(app.page(pageLoad));
  ASSERT_TRUE(load);
  step("long texts: Load", [] { app.switchPage(pageLoad); });
  step("long texts:   a load line saved", [&] {
    load->setSel(app.proj->Loads[0]->ID);
    load->save();
  });
  step("long texts:   plan overview", [&] { load->setMode(loadModePlan); });
  step("long texts:   tariff overview", [&] { load->setMode(loadModeTariff); });
  step("long texts:   classes view", [&] { load->setMode(loadModeClasses); });
  auto* sched = dynamic_cast<SchedulePage*>(app.page(pageSchedule));
  ASSERT_TRUE(sched);
  step("long texts: timetable", [] { app.switchPage(pageSchedule); });
  for (int m : {gridTeachers, gridRooms, gridClasses}) {
    step(m == gridTeachers ? "long texts:   teachers' grid" : m == gridRooms ? "long texts:   rooms' grid"
                                                                             : "long texts:   classes' grid",
         [&] { sched->setMode(m); });
  }
  step("long texts:   a lesson selected", [&] { sched->grid.core.setSel(0); });
  {
    test::MenuAnswer menu([](const Menu&) { return kPictureBase; });
    app.setStatus("");
    step("long texts:   class week picture", [&] { sched->Command(sched->bPrint->ID, 0, sched->bPrint->hwnd); });
    EXPECT_EQ(app.status, "Картинка скопирована — вставьте её в чат (Ctrl+V)");
  }
  step("long texts: substitutions", [] { app.switchPage(pageSubst); });
  step("long texts: settings", [] { app.switchPage(pageSettings); });
  step("long texts: about", [] { app.switchPage(pageAbout); });
  step("long texts: home", [] { app.switchPage(pageHome); });
  step("long texts: a repaint of home", [] {
    InvalidateRect(app.hwnd, nullptr, TRUE);
    UpdateWindow(app.hwnd);
  });
  ASSERT_TRUE(rec.boxes.empty()) << rec.boxes[0].text;

  const PROCESS_MEMORY_COUNTERS mem2 = memoryNow();
  const double fileSize = double(fileBytes);
  std::printf("[ figure ] long texts: memory, the file %.1f MiB: working set %.1f MiB before the start, %.1f MiB "
              "after it, %.1f MiB after the round (the largest after a step %.1f MiB, %.2f x the file); commit "
              "%.1f / %.1f / %.1f MiB (largest %.1f MiB)\n",
              mib(fileBytes), mib(mem0.WorkingSetSize), mib(mem1.WorkingSetSize), mib(mem2.WorkingSetSize),
              mib(roundWs), double(roundWs) / fileSize, mib(mem0.PagefileUsage), mib(mem1.PagefileUsage),
              mib(mem2.PagefileUsage), mib(roundCommit));
  std::printf("[ figure ] long texts: the process's peak working set %.1f MiB (%.2f x the file), peak commit %.1f "
              "MiB (%.2f x the file); before the test's start %.1f / %.1f MiB, after the start %.1f / %.1f MiB\n",
              mib(mem2.PeakWorkingSetSize), double(mem2.PeakWorkingSetSize) / fileSize, mib(mem2.PeakPagefileUsage),
              double(mem2.PeakPagefileUsage) / fileSize, mib(mem0.PeakWorkingSetSize), mib(mem0.PeakPagefileUsage),
              mib(mem1.PeakWorkingSetSize), mib(mem1.PeakPagefileUsage));
}

// Wheel steps down a scrolling card and back up, at the top left of its view, on the demo
// school at 1280 × 800 at 144 DPI: each step's CPU with its paint, and its WM_PAINTs (of the
// page and the views, and of the controls) and its calls to Wine's server; beside a switch to
// «Школа».
TEST(Speed, WheelStepsOnScrollingCards) {
  const test::Screen& screen = test::screens()[5];
  ASSERT_EQ(screen.dpi, 144);
  if (test::childDpi() != screen.dpi) {
    EXPECT_EQ(test::runChild(screen.dpi), 0) << "the child run at 144 DPI (its messages are above)";
    return;
  }
  test::TempDir tmp;
  ModalRecorder rec;
  ProjectP demo = DemoProject();
  ASSERT_TRUE(demo->Save(tmp.path("demo.kmr")).empty());
  openFile(tmp.path("demo.kmr"));
  test::placeOn(screen);
  test::pump(200);
  auto* home = dynamic_cast<HomePage*>(app.page(pageHome));
  auto* settings = dynamic_cast<SettingsPage*>(app.page(pageSettings));
  auto* load = dynamic_cast<LoadPage*>(app.page(pageLoad));
  ASSERT_TRUE(home && settings && load);
  struct Card {
    const char* name;
    int page;
    ScrollCard* scroll;
  };
  std::vector<Card> cards = {{"Home: steps", pageHome, &home->stepsScroll},
                             {"Home: checks and recent files", pageHome, &home->rightScroll},
                             {"Settings: school", pageSettings, &settings->schoolScroll},
                             {"Settings: bells", pageSettings, &settings->bellScroll},
                             {"Load: a class's form", pageLoad, &load->formScroll}};
  const char* segments[] = {"School (classes): form", "School (teachers): form", "School (subjects): form",
                            "School (rooms): form"};
  for (int i = pageClasses; i <= pageRooms; i++)
    cards.push_back({segments[i - pageClasses], i, &dynamic_cast<CrudPage*>(app.page(i))->formScroll});
  for (int k = 0; k < 2; k++) {
    app.switchPage(pageHome);
    test::pump(200);
    print("144 DPI: switch to School (classes)", int(app.proj->Classes.size()),
          measure([] { app.switchPage(pageClasses); }));
  }
  for (const Card& c : cards) {
    if (c.page == pageLoad) load->classID = app.proj->Classes.front()->ID;
    app.switchPage(c.page);
    if (auto* crud = dynamic_cast<CrudPage*>(app.page(c.page))) crud->lv->Select(0);
    test::pump(200);
    ScrollCard& sc = *c.scroll;
    if (!sc.g.scrolls()) {
      std::printf("[ figure ] wheel step, %-32s: the card fits, no step\n", c.name);
      continue;
    }
    const Area& v = sc.view();
    POINT at{v.x + S(20), v.y + S(20)};
    ClientToScreen(app.hwnd, &at);
    double cpu = 0, most = 0;
    int steps = 0, page = 0, ctrls = 0, pageMost = 0;
    long long reads = 0, writes = 0;
    for (int delta : {-120, 120}) {
      for (int n = 0; n < 12; n++) {
        const int was = sc.offset();
        PaintTally t;
        Cost cost = measure([&] { SendMessageW(app.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(at.x, at.y)); },
                            150);
        if (sc.offset() == was) break;
        steps++;
        cpu += cost.cpu;
        most = std::max(most, cost.cpu);
        page += t.page;
        ctrls += t.ctrls;
        reads += cost.reads;
        writes += cost.writes;
        pageMost = std::max(pageMost, t.page);
      }
    }
    ASSERT_GT(steps, 0) << c.name << ": the wheel did not scroll the card";
    EXPECT_EQ(sc.offset(), 0) << c.name;
    std::printf("[ figure ] wheel step, %-32s: %2d steps, %6.1f ms CPU a step (at most %6.1f), %.1f paints of the "
                "page and views a step (at most %d), %.1f of controls; server %lld reads, %lld writes a step\n",
                c.name, steps, cpu / steps, most, double(page) / steps, pageMost, double(ctrls) / steps,
                reads / steps, writes / steps);
  }
  ASSERT_TRUE(rec.boxes.empty()) << rec.boxes[0].text;
  app.switchPage(pageHome);
}

}  // namespace
}  // namespace kel
