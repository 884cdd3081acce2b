// kel_probe: a helper for the end-to-end test and scripts/run, run beside the real Kelmora.exe.
//   kel_probe tab N     prints the client point "x y" at the middle of tab N, measured with
//                       the program's own fonts at the screen's DPI
//   kel_probe theme N   asks the running program to switch to theme N (setTheme)
//   kel_probe subst     prints "next x y", "teacher x y" and "print x y": the substitutions
//                       page's next-day button, the first row of its absent-teacher list and
//                       its print button
//   kel_probe close     asks it to close (WM_CLOSE)
//   kel_probe kill      ends its process
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "kit/gfx_win.h"
#include "shell/app_win.h"
#include "shell/header.h"

int wmain(int argc, wchar_t** argv) {
  using namespace kel;
  if (argc == 2 && std::wcscmp(argv[1], L"close") == 0) {
    HWND w = ::FindWindowW(L"KelmoraMain", nullptr);
    if (w) ::PostMessageW(w, WM_CLOSE, 0, 0);
    return w ? 0 : 1;
  }
  if (argc == 2 && std::wcscmp(argv[1], L"kill") == 0) {
    HWND w = ::FindWindowW(L"KelmoraMain", nullptr);
    DWORD pid = 0;
    if (w) ::GetWindowThreadProcessId(w, &pid);
    HANDLE h = pid ? ::OpenProcess(PROCESS_TERMINATE, FALSE, pid) : nullptr;
    if (!h) return 1;
    ::TerminateProcess(h, 1);
    ::CloseHandle(h);
    return 0;
  }
  // kel_probe subst: client points of the substitutions page's next-day button, of the first
  // row of its absent-teacher list (the shown list view with check boxes) and of its print
  // button.
  if (argc == 2 && std::wcscmp(argv[1], L"subst") == 0) {
    HWND w = ::FindWindowW(L"KelmoraMain", nullptr);
    if (!w) return 1;
    struct Found {
      HWND main;
      std::vector<RECT> squares;  // shown buttons without text
      RECT list{};
      HWND listWnd = nullptr;
      RECT print{};
    } f{w, {}, {}, nullptr, {}};
    ::EnumChildWindows(
        w,
        [](HWND c, LPARAM lp) -> BOOL {
          auto& f = *reinterpret_cast<Found*>(lp);
          if (!::IsWindowVisible(c) || ::GetParent(c) != f.main) return TRUE;
          wchar_t cls[64] = {};
          ::GetClassNameW(c, cls, 64);
          RECT r{};
          ::GetWindowRect(c, &r);
          ::MapWindowPoints(nullptr, f.main, reinterpret_cast<POINT*>(&r), 2);
          wchar_t text[64] = {};
          ::GetWindowTextW(c, text, 64);
          if (std::wcscmp(cls, L"KelBtn") == 0 && !text[0]) f.squares.push_back(r);
          if (std::wcscmp(cls, L"KelBtn") == 0 && std::wcscmp(text, L"Печать и отчёты") == 0) f.print = r;
          if (std::wcscmp(cls, WC_LISTVIEWW) == 0 && !f.listWnd &&
              (::SendMessageW(c, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES)) {
            f.listWnd = c;
            f.list = r;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    if (f.squares.size() < 2 || !f.listWnd) return 1;
    std::sort(f.squares.begin(), f.squares.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    const RECT& n = f.squares[1];
    RECT hr{};
    ::GetWindowRect(reinterpret_cast<HWND>(::SendMessageW(f.listWnd, LVM_GETHEADER, 0, 0)), &hr);
    std::printf("next %ld %ld\n", (n.left + n.right) / 2, (n.top + n.bottom) / 2);
    std::printf("teacher %ld %ld\n", f.list.left + 80, f.list.top + (hr.bottom - hr.top) + 8);
    std::printf("print %ld %ld\n", (f.print.left + f.print.right) / 2, (f.print.top + f.print.bottom) / 2);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: kel_probe tab N | theme N | subst | close | kill\n");
    return 2;
  }
  int n = int(std::wcstol(argv[2], nullptr, 10));
  if (std::wcscmp(argv[1], L"tab") == 0) {
    if (n < 0 || n >= kTabCount) return 2;
    ::SetProcessDPIAware();
    HDC sdc = ::GetDC(nullptr);
    dpi = std::max(96, ::GetDeviceCaps(sdc, LOGPIXELSY));
    ::ReleaseDC(nullptr, sdc);
    initFonts();
    std::vector<int> widths;
    for (const char* name : tabNames) widths.push_back(textWidth(nullptr, fontBold, name));
    std::vector<int> x = calcTabs(widths, dpi);
    std::printf("%d %d\n", (x[n] + x[n + 1]) / 2, headH(dpi) + tabH(dpi) / 2);
    return 0;
  }
  if (std::wcscmp(argv[1], L"theme") == 0) {
    HWND w = ::FindWindowW(L"KelmoraMain", nullptr);
    if (!w) {
      std::fprintf(stderr, "kel_probe: no Kelmora window\n");
      return 1;
    }
    ::SendMessageW(w, wmSetTheme, WPARAM(n), 0);
    return 0;
  }
  return 2;
}
