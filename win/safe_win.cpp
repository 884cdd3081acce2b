/*
 * Windows side of the crash guard. guardedCall and safeCall catch anything a window procedure or
 * command throws, describe it and pass it to logPanic. logPanic appends a timestamped record with
 * the captured stack to error.log in the per-user data folder. It shows the warning box only for
 * the first failure of a run, tracked by an atomic flag that resetPanicOnce clears.
 */
#include "win/safe_win.h"

#include <atomic>

#include "model/text.h"

namespace kel {

namespace {

// Set by the first logPanic; exchange tests and sets in one step, so two threads failing together
// show one box.
std::atomic<bool> boxShown{false};

LogTime nowLocal() {
  SYSTEMTIME st{};
  ::GetLocalTime(&st);
  return LogTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

// Lowercase hex with no padding: 0 gives 0x0, 300 gives 0x12c.
std::string hex(uintptr_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  do {
    out.insert(out.begin(), digits[v & 15]);
    v >>= 4;
  } while (v);
  return "0x" + out;
}

std::string moduleName(HMODULE mod) {
  wchar_t buf[MAX_PATH] = {};
  DWORD n = ::GetModuleFileNameW(mod, buf, MAX_PATH);
  std::wstring_view path(buf, n);
  // Keeps only the file name after the last backslash or slash; a failed lookup returns n of 0 and
  // gives an empty name.
  size_t slash = path.find_last_of(L"\\/");
  if (slash != std::wstring_view::npos) path.remove_prefix(slash + 1);
  return narrow(path);
}

// One append of the whole record, so records written by two threads never interleave.
bool appendRecord(const std::string& path, const std::string& record) {
  HANDLE f = ::CreateFileW(widen(path).c_str(), FILE_APPEND_DATA,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  BOOL ok = ::WriteFile(f, record.data(), DWORD(record.size()), &done, nullptr);
  ::CloseHandle(f);
  return ok && done == record.size();
}

}  // namespace

std::string stackText(int skip) {
  void* frames[62] = {};
  // skip + 1 also drops this function's own frame; at most 62 frames are taken.
  USHORT n = ::RtlCaptureStackBackTrace(DWORD(skip + 1), 62, frames, nullptr);
  std::string out;
  for (USHORT i = 0; i < n; ++i) {
    HMODULE mod = nullptr;
    uintptr_t addr = reinterpret_cast<uintptr_t>(frames[i]);
    out += "  ";
    if (::GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(frames[i]), &mod) &&
        mod) {
      out += moduleName(mod);
      out += '+';
      // An offset from the module base identifies the code location even when the module loads at
      // a different address.
      out += hex(addr - reinterpret_cast<uintptr_t>(mod));
    } else {
      out += hex(addr);
    }
    out += '\n';
  }
  return out;
}

std::string writeLog(std::string_view what, bool* written) {
  std::string path;
  bool ok = false;
  try {
    path = joinPath(appDataDir(), "error.log");
    // stackText(1) leaves writeLog itself out of the stack. Any throw while building the path or
    // record counts as not written, and the path may then be empty.
    ok = appendRecord(path, formatLogRecord(nowLocal(), what, stackText(1)));
  } catch (...) {
    ok = false;
  }
  if (written) *written = ok;
  return path;
}

void logPanicSilent(std::string_view what) { writeLog(what); }

void resetPanicOnce() { boxShown = false; }

void logPanic(std::string_view what) {
  bool written = false;
  std::string path = writeLog(what, &written);
  // The record is appended on every failure; only the box is limited to once per run.
  if (boxShown.exchange(true)) return;
  try {
    MsgBox(mainWnd, panicBoxText(what, path, written), kProductName, mbWarning);
  } catch (...) {
    // the warning is lost; the record, if any, stays
  }
}

LRESULT guardedCall(Proc p, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  try {
    return p(hwnd, msg, wp, lp);
  } catch (...) {
    // Without validating, the region stays invalid and WM_PAINT keeps arriving.
    if (msg == WM_PAINT) ::ValidateRect(hwnd, nullptr);
    try {
      logPanic(describeFailure(std::current_exception()));
    } catch (...) {
    }
    return 0;
  }
}

void registerGuardedClass(const wchar_t* name, WNDPROC guarded, UINT style) {
  if (!hInst) hInst = ::GetModuleHandleW(nullptr);
  if (!curArrow) curArrow = ::LoadCursorW(nullptr, IDC_ARROW);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = guarded;
  wc.hInstance = hInst;
  wc.hCursor = curArrow;
  wc.lpszClassName = name;
  ::RegisterClassExW(&wc);
}

void safeCall(const std::function<void()>& f) noexcept {
  try {
    if (f) f();
  } catch (...) {
    try {
      logPanic(describeFailure(std::current_exception()));
    } catch (...) {
    }
  }
}

}  // namespace kel
