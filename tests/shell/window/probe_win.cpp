// kel_probe: a helper for the end-to-end test and scripts/run, run beside the real Kelmora.exe.
//   kel_probe tab N     prints the client point "x y" at the middle of tab N, measured with
//                       the program's own fonts at the screen's DPI
//   kel_probe theme N   asks the running program to switch to theme N (setTheme)
//   kel_probe subst     prints "next x y", "teacher x y" and "print x y": the substitutions
//                       page's next-day button, the first row of its absent-teacher list and
//                       its print button
//   kel_probe close     asks it to close (WM_CLOSE)
//   kel_probe kill      ends its process
//   kel_probe segment N C0 C1 C2 C3   the point "x y" at the middle of School segment N when
//                       the four segments count C0 … C3 records
//   kel_probe field     the point "x y" in the first form field of a School page, for the
//                       running program's window size
//   kel_probe row N     the point "x y" in row N of a School page's list
//   kel_probe demo FILE writes the demo school to FILE and prints its four counts
//   kel_probe button TEXT   prints the client point "x y" at the middle of the visible button
//                           labelled TEXT (exit 1 when none shows)
//   kel_probe child CLASS N the same for the N-th visible child window of a class, in the
//                           order the pages made them
//   kel_probe client CLASS N  "x y w h": that window's client area in main-window client
//                           points
//   kel_probe loadmode N    the middle of segment N of the teaching-load page's mode bar
//   kel_probe child T   prints "x y w h" (main window client) of the first child window whose
//                       text or class is T, a visible one first; exit code 1 when there is
//                       none, 3 when it is hidden
//   kel_probe ready [TITLE] exit 0 when the program's window titled TITLE (without it, the
//                       main window) is shown and takes the keys (foreground, with the
//                       focus); prints its static texts
//   kel_probe menu [N]  exit 0 while a popup menu shows (N: at least N, a submenu counting as
//                       one)
#include <algorithm>
#include <array>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "kit/gfx_win.h"
#include "model/demo.h"
#include "model/text.h"
#include "shell/app_win.h"
#include "shell/header.h"
#include "pages/load/load.h"

namespace {

// ---- where the pages' controls are ----

struct ChildQuery {
  const wchar_t* cls;
  const wchar_t* text;  // null: any
  int skip;
  HWND found;
};

BOOL CALLBACK matchChild(HWND w, LPARAM lp) {
  auto* q = reinterpret_cast<ChildQuery*>(lp);
  wchar_t cls[64] = {}, text[256] = {};
  ::GetClassNameW(w, cls, 64);
  if (!::IsWindowVisible(w) || ::lstrcmpiW(cls, q->cls) != 0) return TRUE;
  if (q->text) {
    ::GetWindowTextW(w, text, 256);
    if (std::wcscmp(text, q->text) != 0) return TRUE;
  }
  if (q->skip-- > 0) return TRUE;
  q->found = w;
  return FALSE;
}

// -1 when the arguments are not one of these commands.
int probeControls(int argc, wchar_t** argv) {
  ChildQuery q{nullptr, nullptr, 0, nullptr};
  bool client = false;
  if (argc == 3 && std::wcscmp(argv[1], L"button") == 0)
    q = {L"KelBtn", argv[2], 0, nullptr};
  else if (argc == 4 && (std::wcscmp(argv[1], L"child") == 0 || std::wcscmp(argv[1], L"client") == 0)) {
    q = {argv[2], nullptr, int(std::wcstol(argv[3], nullptr, 10)), nullptr};
    client = std::wcscmp(argv[1], L"client") == 0;
  } else
    return -1;
  HWND main = ::FindWindowW(L"KelmoraMain", nullptr);
  if (!main) return 1;
  ::EnumChildWindows(main, matchChild, reinterpret_cast<LPARAM>(&q));
  if (!q.found) return 1;
  RECT r{};
  if (client) {
    ::GetClientRect(q.found, &r);
    ::MapWindowPoints(q.found, main, reinterpret_cast<POINT*>(&r), 2);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
  }
  ::GetWindowRect(q.found, &r);
  ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
  std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return 0;
}

// kel_probe ready [TITLE]: the program's shown window titled TITLE (null: the main window),
// when it is the foreground window and holds its thread's keyboard focus, so that keys go to
// it; its static texts are printed, one a line. Exit 1 while there is none.
int probeReady(const wchar_t* title) {
  HWND main = ::FindWindowW(L"KelmoraMain", nullptr);
  if (!main) return 1;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(main, &pid);
  struct Find {
    const wchar_t* title;
    DWORD pid;
    HWND found;
  } f{title, pid, nullptr};
  if (title)
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
          auto* f = reinterpret_cast<Find*>(lp);
          wchar_t text[256] = {};
          ::GetWindowTextW(w, text, 256);
          DWORD pid = 0;
          ::GetWindowThreadProcessId(w, &pid);
          if (pid != f->pid || !::IsWindowVisible(w) || std::wcscmp(text, f->title) != 0) return TRUE;
          f->found = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
  HWND w = title ? f.found : main;
  if (!w || !::IsWindowVisible(w) || !::IsWindowEnabled(w) || ::GetForegroundWindow() != w) return 1;
  GUITHREADINFO gi{};
  gi.cbSize = sizeof(gi);
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(w, nullptr), &gi)) return 1;
  if (gi.hwndActive != w || (gi.hwndFocus != w && !::IsChild(w, gi.hwndFocus))) return 1;
  ::EnumChildWindows(
      w,
      [](HWND c, LPARAM) -> BOOL {
        wchar_t cls[64] = {}, text[1024] = {};
        ::GetClassNameW(c, cls, 64);
        ::GetWindowTextW(c, text, 1024);
        if (::lstrcmpiW(cls, L"Static") == 0 && text[0] && ::IsWindowVisible(c)) {
          std::string s = kel::narrow(text);
          std::fwrite(s.data(), 1, s.size(), stdout);
          std::fputc('\n', stdout);
        }
        return TRUE;
      },
      0);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace kel;
  if (int r = probeControls(argc, argv); r >= 0) return r;
  if ((argc == 2 || argc == 3) && std::wcscmp(argv[1], L"ready") == 0) return probeReady(argc == 3 ? argv[2] : nullptr);
  // kel_probe menu [N]: exit 0 while N popup menus show
  if ((argc == 2 || argc == 3) && std::wcscmp(argv[1], L"menu") == 0) {
    struct Count {
      long want, shown;
    } c{argc == 3 ? std::wcstol(argv[2], nullptr, 10) : 1, 0};
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
          wchar_t cls[16] = {};
          ::GetClassNameW(w, cls, 16);
          if (std::wcscmp(cls, L"#32768") == 0 && ::IsWindowVisible(w)) reinterpret_cast<Count*>(lp)->shown++;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&c));
    return c.shown >= std::max(c.want, 1L) ? 0 : 1;
  }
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
  if (argc == 3 && std::wcscmp(argv[1], L"loadmode") == 0) {
    HWND w = ::FindWindowW(L"KelmoraMain", nullptr);
    int m = int(std::wcstol(argv[2], nullptr, 10));
    if (!w || m < 0 || m >= int(loadModeNames.size())) return 1;
    ::SetProcessDPIAware();
    HDC sdc = ::GetDC(nullptr);
    dpi = std::max(96, ::GetDeviceCaps(sdc, LOGPIXELSY));
    ::ReleaseDC(nullptr, sdc);
    initFonts();
    Size2 c = ClientRect(w);
    Area page = contentRect(c.w, c.h, pageLoad, dpi);
    std::vector<Area> segs =
        segLayout(page.x + S(12), page.y + S(2) + (loadBarH() - S(34)) / 2, S(34),
                  {loadModeNames.begin(), loadModeNames.end()}, {},
                  [](std::string_view s) { return textWidth(nullptr, fontBold, s); }, dpi);
    const Area& r = segs.at(size_t(m));
    std::printf("%d %d\n", r.x + r.w / 2, r.y + r.h / 2);
    return 0;
  }
  // ---- School pages ----
  auto screenDpi = [] {
    ::SetProcessDPIAware();
    HDC sdc = ::GetDC(nullptr);
    dpi = std::max(96, ::GetDeviceCaps(sdc, LOGPIXELSY));
    ::ReleaseDC(nullptr, sdc);
  };
  if (argc == 7 && std::wcscmp(argv[1], L"segment") == 0) {
    int n = int(std::wcstol(argv[2], nullptr, 10));
    if (n < 0 || n > 3) return 2;
    screenDpi();
    initFonts();
    std::array<int64_t, 4> counts{};
    for (int i = 0; i < 4; i++) counts[size_t(i)] = std::wcstol(argv[3 + i], nullptr, 10);
    std::vector<Area> r = segRects(counts, [](std::string_view s) { return textWidth(nullptr, fontBold, s); }, dpi);
    std::printf("%d %d\n", r[size_t(n)].x + r[size_t(n)].w / 2, r[size_t(n)].y + r[size_t(n)].h / 2);
    return 0;
  }
  if (argc == 2 && std::wcscmp(argv[1], L"field") == 0) {
    HWND w = ::FindWindowW(L"KelmoraMain", nullptr);
    if (!w) return 1;
    screenDpi();
    RECT rc{};
    ::GetClientRect(w, &rc);
    int top = HeadH(dpi) + TabH(dpi) + SegH(dpi);
    int fx = rc.right - S(10) - S(370);
    std::printf("%d %d\n", fx + S(14) + S(60), top + S(10) + S(44) + S(21) + S(15));
    return 0;
  }
  if (argc == 3 && std::wcscmp(argv[1], L"row") == 0) {
    int n = int(std::wcstol(argv[2], nullptr, 10));
    screenDpi();
    int top = HeadH(dpi) + TabH(dpi) + SegH(dpi);
    // the list's top, its header row, then rows of S(26)
    std::printf("%d %d\n", S(10) + S(60), top + S(10) + S(46) + S(26) + n * S(26) + S(13));
    return 0;
  }
  if (argc == 3 && std::wcscmp(argv[1], L"demo") == 0) {
    ProjectP p = DemoProject();
    if (!p->Save(narrow(argv[2])).empty()) return 1;
    std::printf("%zu %zu %zu %zu\n", p->Classes.size(), p->Teachers.size(), p->Subjects.size(), p->Rooms.size());
    return 0;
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
    std::fprintf(stderr, "usage: kel_probe tab N | theme N | subst | close | kill | segment N C0 C1 C2 C3 | field\n");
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
    std::printf("%d %d\n", (x[n] + x[n + 1]) / 2, HeadH(dpi) + TabH(dpi) / 2);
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
