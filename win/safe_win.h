// The crash guard: every window procedure and keyboard command runs inside it. A failure that
// escapes is logged, the user is warned once per run, and the program goes on.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "win/safe.h"
#include "win/win32_win.h"

namespace kel {

// A window procedure of the program; it may throw.
using Proc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Runs p; a failure is logged (logPanic) and the message is answered with 0. A failed WM_PAINT
// also validates the window, so it is not asked to paint again and again.
LRESULT guardedCall(Proc p, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

// The system callback around procedure P: safeProc<mainProc> is a WNDPROC.
template <Proc P>
LRESULT CALLBACK safeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return guardedCall(P, hwnd, msg, wp, lp);
}

// Registers a class whose procedure is the guarded one (no icon, curArrow, no background).
void registerGuardedClass(const wchar_t* name, WNDPROC guarded, UINT style);
template <Proc P>
void regClass(const wchar_t* name, UINT style) {
  registerGuardedClass(name, &safeProc<P>, style);
}

// Runs f; a failure that escapes it goes to logPanic.
void safeCall(const std::function<void()>& f) noexcept;

// Appends one record to appDataDir()\error.log and returns the log's path; *written tells
// whether the record reached the file.
std::string writeLog(std::string_view what, bool* written = nullptr);
// writeLog, then the warning box once per run.
void logPanic(std::string_view what);
// writeLog alone (the solve worker).
void logPanicSilent(std::string_view what);
// For tests only: forget that the warning box was shown this run.
void resetPanicOnce();

// The current call stack as lines "module+0xoffset", skipping the innermost frames.
std::string stackText(int skip = 0);

}  // namespace kel
