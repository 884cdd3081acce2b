// kel_probe: a helper for the end-to-end test and scripts/run, run beside the real Kelmora.exe.
//   kel_probe tab N     prints the client point "x y" at the middle of tab N, measured with
//                       the program's own fonts at the screen's DPI
//   kel_probe theme N   asks the running program to switch to theme N (setTheme)
//   kel_probe close     asks it to close (WM_CLOSE)
//   kel_probe kill      ends its process
//   kel_probe demo F    writes the demo school's project file F
//   kel_probe child T   prints "x y w h" (main window client) of the first child window whose
//                       text or class is T, a visible one first; exit code 1 when there is
//                       none, 3 when it is hidden
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "kit/gfx_win.h"
#include "model/demo.h"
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
  if (argc == 3 && std::wcscmp(argv[1], L"demo") == 0) {
    ProjectP p = DemoProject();
    p->Normalize();
    return p->Save(fromW(argv[2])).empty() ? 0 : 1;
  }
  if (argc == 3 && std::wcscmp(argv[1], L"child") == 0) {
    HWND w = ::FindWindowW(L"KelmoraMain", nullptr);
    if (!w) return 1;
    struct Find {
      const wchar_t* what;
      HWND found, hidden;
    } f{argv[2], nullptr, nullptr};
    ::EnumChildWindows(
        w,
        [](HWND c, LPARAM lp) -> BOOL {
          auto* f = reinterpret_cast<Find*>(lp);
          wchar_t text[256] = {}, cls[64] = {};
          ::GetWindowTextW(c, text, 256);
          ::GetClassNameW(c, cls, 64);
          if (std::wcscmp(text, f->what) != 0 && std::wcscmp(cls, f->what) != 0) return TRUE;
          if (!::IsWindowVisible(c)) {  // a page that is not shown may hold one too
            if (!f->hidden) f->hidden = c;
            return TRUE;
          }
          f->found = c;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
    if (!f.found) f.found = f.hidden;
    if (!f.found) return 1;
    RECT r{};
    ::GetWindowRect(f.found, &r);
    POINT tl{r.left, r.top};
    ::ScreenToClient(w, &tl);
    std::printf("%d %d %ld %ld\n", int(tl.x), int(tl.y), r.right - r.left, r.bottom - r.top);
    return ::IsWindowVisible(f.found) ? 0 : 3;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: kel_probe tab N | theme N | close | kill\n");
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
