// For Windows tests of the pages: the real application started once per process with its
// settings in a fresh folder, and the message loop's dispatching for a while.
//
//   startPages("home");   // startUp with makePages; the home page shows
//   pump(100);
#pragma once
#include <chrono>
#include <functional>

#include "model/fsio.h"
#include "pages/pages_win.h"
#include "shell/app_win.h"
#include "support/appdata_scope_win.h"

namespace kel {

// Dispatches messages for ms milliseconds, or until done() holds.
inline void pump(int ms, const std::function<bool()>& done = {}) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  for (;;) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessageW(app.hwnd, &m)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
    }
    if (done && done()) return;
    auto left = ms - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (left <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<int64_t>(left, 20)), QS_ALLINPUT);
  }
}

// The application of this process, started on its first call; name keeps its settings folder
// apart from other test programs'.
inline AppDataScope& startPages(const std::string& name) {
  static AppDataScope scope(name);
  static bool started = false;
  if (!started) {
    started = true;
    removeFile(joinPath(scope.dir(), "config.json"));
    startUp({}, makePages);
    pump(300);
  }
  return scope;
}

}  // namespace kel
