// For Windows tests that run the real application: its messages dispatched for a while, the
// application started once per test program, and popup menus answered.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "model/fsio.h"
#include "main/pages_win.h"
#include "shell/app_win.h"
#include "support/appdata_scope_win.h"
#include "win/win32_win.h"

namespace kel::test {

// Runs the message loop's dispatching for ms milliseconds, or until done() holds; every posted
// message on its way is shown to onMsg first.
inline void pump(int ms, const std::function<bool()>& done = {},
                 const std::function<void(const MSG&)>& onMsg = {}) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  for (;;) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (onMsg) onMsg(m);
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    if (done && done()) return;
    int64_t left = ms - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (left <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<int64_t>(left, 20)), QS_ALLINPUT);
  }
}

// Starts the application with every page, once for the whole test program, with settings of
// its own (a folder named after name, no earlier run's config.json), then lets it settle for
// settleMs. True only for the call that started it.
inline bool startAppOnce(const char* name, int settleMs = 200) {
  static bool started = false;
  if (started) return false;
  started = true;
  static AppDataScope scope(name);
  removeFile(joinPath(scope.dir(), "config.json"));
  // a run of the screens check at another DPI (see screens_win.h)
  if (const char* d = std::getenv("KEL_SCREEN_DPI"); d && std::atoi(d) >= 96) {
    int v = std::atoi(d);
    seams().screenDpi = [v] { return v; };
  }
  startUp({}, makePages);
  pump(settleMs);
  return true;
}

// Answers every popup menu while it lives (id, or what pick says) and keeps what was shown.
struct MenuAnswer {
  std::vector<Menu> shown;
  int id = 0;
  std::function<int(const Menu&)> pick;
  std::function<int(const Menu&, POINT)> saved = seams().popupMenu;

  MenuAnswer() { install(); }
  explicit MenuAnswer(std::function<int(const Menu&)> p) : pick(std::move(p)) { install(); }
  ~MenuAnswer() { seams().popupMenu = saved; }
  MenuAnswer(const MenuAnswer&) = delete;
  MenuAnswer& operator=(const MenuAnswer&) = delete;

 private:
  void install() {
    seams().popupMenu = [this](const Menu& m, POINT) {
      shown.push_back(m);
      return pick ? pick(m) : id;
    };
  }
};

}  // namespace kel::test
