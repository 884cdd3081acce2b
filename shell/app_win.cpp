/*
 * Runs the program on Win32. startUp sets up the system, fonts, cursors, settings, project and
 * main window, then takes the pages from makePages and opens the start project. messageLoop runs
 * until WM_QUIT, and finishRun saves once more after it. A page makes its child windows the first
 * time page() hands it out, and a 20 ms timerPages tick makes the remaining pages one at a time.
 * The sys* and page* overrides carry out SolveCore's requests against the one main window handle,
 * while mainProc passes window messages on to the App and the current page.
 */
#include "shell/app_win.h"

#include <algorithm>

#include "kit/controls_win.h"
#include "kit/gfx_win.h"
#include "kit/scroll_win.h"
#include "model/text.h"
#include "shell/names.h"
#include "win/safe_win.h"

namespace kel {

// Allocated with new and never deleted, so its destructor never runs, even at process exit.
App& app = *new App();

// ---- pages ----

Page* App::page(int i) const {
  // pagesMade turns true only after startUp has checked every slot of the page list. Messages that
  // arrive earlier, such as WM_SIZE during createWin, therefore get null here.
  if (!pagesMade || i < 0 || i >= kPageCount) return nullptr;
  Page* p = pages[size_t(i)].get();
  // created is mutable so this const getter can record the creation, which happens once per index.
  if (p && !created[size_t(i)]) {
    created[size_t(i)] = true;
    // made with the main window's redrawing off, so the new windows neither show nor repaint
    // it; what waited for a paint is painted again
    const bool quiet = ::IsWindowVisible(hwnd) != FALSE;
    // pending is read only when the window is visible; a hidden window suppresses nothing, so it
    // has nothing to repaint afterwards.
    const bool pending = quiet && ::GetUpdateRect(hwnd, nullptr, FALSE);
    if (quiet) ::SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    p->Create(hwnd);
    // The page is hidden at once, so a page made on a timer tick never appears over the page being
    // shown.
    p->Show(false);
    if (quiet) ::SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    if (pending) ::InvalidateRect(hwnd, nullptr, FALSE);
  }
  return p;
}

void App::makeNextPage() {
  // The scan starts at 0 on each tick and page() marks its index, so each tick makes exactly one
  // page and skips pages already made by being shown. The timer stops once none remain.
  for (int i = 0; i < kPageCount; i++)
    if (!created[size_t(i)]) {
      page(i);
      return;
    }
  ::KillTimer(hwnd, timerPages);
}

void App::pageShow(int i, bool show) {
  // page() would make the windows only for them to be hidden, so hiding a page that has none
  // returns early. Showing a page still makes them.
  if (!show && (i < 0 || i >= kPageCount || !created[size_t(i)])) return;  // nothing to hide yet
  if (Page* p = page(i)) p->Show(show);
}
void App::pageLayout(int i, const Area& r) {
  if (Page* p = page(i)) p->Layout(r.x, r.y, r.w, r.h);
}
void App::pageRefresh(int i) {
  if (Page* p = page(i)) p->Refresh();
}
void App::pageClick(int i, int x, int y) {
  if (Page* p = page(i)) p->Click(x, y);
}
bool App::pageHand(int i, int x, int y) {
  Page* p = page(i);
  return p && p->Hand(x, y);
}
void App::pageFlush(int i) {
  if (Page* p = page(i)) p->Flush();
}

// ---- effects ----

void App::sysSetTimer(int id, int ms) { ::SetTimer(hwnd, UINT_PTR(id), UINT(ms), nullptr); }
void App::sysKillTimer(int id) { ::KillTimer(hwnd, UINT_PTR(id)); }
void App::sysInvalidate() { Invalidate(hwnd); }
void App::sysInvalidateRect(const Area& r) { InvalidateR(hwnd, r.x, r.y, r.w, r.h); }
// RDW_ALLCHILDREN extends the invalidation to the child controls as well as the main client area.
void App::sysRedrawAll() { ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); }

void App::sysTrackLeave() {
  // TME_LEAVE asks for a single WM_MOUSELEAVE, which mainProc passes to onMouseLeave. The request
  // ends once that message is delivered, so it has to be made again for the next leave.
  TRACKMOUSEEVENT t{};
  t.cbSize = sizeof t;
  t.dwFlags = TME_LEAVE;
  t.hwndTrack = hwnd;
  ::TrackMouseEvent(&t);
}

void App::sysSetTitle(const std::string& title) { SetText(hwnd, title); }

void App::sysClientSize(int& w, int& h) {
  Size2 s = ClientRect(hwnd);
  w = s.w;
  h = s.h;
}

int App::sysDpi() { return dpi; }

int App::sysTextWidth(FontKind f, std::string_view s) {
  // Bold and Small pick their own fonts; any other kind measures with fontUI.
  HFONT font = f == FontKind::Bold ? fontBold : f == FontKind::Small ? fontSmall : fontUI;
  return textWidth(nullptr, font, s);
}

void App::sysFocusMain() { ::SetFocus(hwnd); }
void App::sysApplyTheme(int i) { applyTheme(i); }

bool App::sysMsgBox(const std::string& text, BoxStyle style) {
  // mbError is the starting value, so a style outside the cases below still shows an error box.
  // Only an IDYES answer returns true.
  UINT flags = mbError;
  switch (style) {
    case BoxStyle::Error: flags = mbError; break;
    case BoxStyle::Warning: flags = mbWarning; break;
    case BoxStyle::Info: flags = mbInfo; break;
    case BoxStyle::Question: flags = mbQuestion; break;
    case BoxStyle::WarnQuestion: flags = mbWarnQuestion; break;
  }
  return MsgBox(text, flags) == IDYES;
}

// The dialogs ask not to move the process's current folder, but the open dialog may ignore
// that: the folder is put back, so nothing is ever resolved against a folder the user browsed.
std::string App::sysFileDialog(const FileDialogSpec& d) {
  wchar_t saved[MAX_PATH + 1] = {};
  DWORD n = ::GetCurrentDirectoryW(MAX_PATH + 1, saved);
  std::string file = fileDialog(hwnd, d.save, d.title, d.filter, d.defExt, d.initName, d.initDir);
  // GetCurrentDirectoryW returns the length without its terminator when the path fits, or the size
  // it needs when it does not. Only 1..MAX_PATH means saved holds the whole folder and can be
  // restored.
  if (n > 0 && n <= MAX_PATH) ::SetCurrentDirectoryW(saved);
  return file;
}

std::string App::sysFullPath(const std::string& path) {
  if (path.empty()) return path;
  std::wstring in = widen(path);
  // Called with size 0, it returns the size needed including the terminator. The second call then
  // returns the length without it, which must be below n. For example, a four-character result
  // needs n = 5 and gives got = 4.
  DWORD n = ::GetFullPathNameW(in.c_str(), 0, nullptr, nullptr);
  // On any failure the input path comes back unchanged.
  if (n == 0) return path;
  std::wstring out(n, L'\0');
  DWORD got = ::GetFullPathNameW(in.c_str(), n, out.data(), nullptr);
  if (got == 0 || got >= n) return path;
  out.resize(got);
  return narrow(out);
}

std::string App::sysDocumentsDir() { return documentsDir(); }
std::string App::sysAppDataDir() { return appDataDir(); }

std::string App::sysAppDataEnv() {
  // Uses the same two-call sizing. A missing or unreadable variable gives an empty string, which
  // configFileIn takes to mean that there is no older settings file.
  DWORD n = ::GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
  if (n == 0) return std::string();
  std::wstring buf(n, L'\0');
  DWORD got = ::GetEnvironmentVariableW(L"APPDATA", buf.data(), n);
  if (got == 0 || got >= n) return std::string();
  buf.resize(got);
  return narrow(buf);
}

PostFn App::sysPoster() {
  HWND target = hwnd;
  // Captures the window handle by value rather than this. PostMessage queues the message with
  // lParam 0 and returns without waiting for it to be handled.
  return [target](uint32_t msg, uintptr_t wp) { PostMessage(target, UINT(msg), WPARAM(wp), 0); };
}

LogFn App::sysSilentLog() {
  return [](const std::string& what) {
    bool written = false;
    // The lambda returns whether writeLog reports the entry as written.
    writeLog(what, &written);
    return written;
  };
}

// ---- start-up, loop, end ----

namespace {

void registerMainClass() {
  int big = ::GetSystemMetrics(SM_CXICON), small = ::GetSystemMetrics(SM_CXSMICON);
  // Both icons come from resource 1, one at the system's large icon size and one at its small
  // size.
  HICON iconBig = static_cast<HICON>(::LoadImageW(hInst, MAKEINTRESOURCEW(1), IMAGE_ICON, big, big, 0));
  HICON iconSmall = static_cast<HICON>(::LoadImageW(hInst, MAKEINTRESOURCEW(1), IMAGE_ICON, small, small, 0));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // CS_DBLCLKS makes the window receive double-click messages.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &safeProc<mainProc>;
  wc.hInstance = hInst;
  wc.hIcon = iconBig;
  wc.hCursor = curArrow;
  wc.lpszClassName = L"KelmoraMain";
  wc.hIconSm = iconSmall;
  ::RegisterClassExW(&wc);
}

int screenDpi() {
  // LOGPIXELSY of the screen, floored at 96, so the scale is never below the base size.
  HDC sdc = ::GetDC(nullptr);
  int d = ::GetDeviceCaps(sdc, LOGPIXELSY);
  ::ReleaseDC(nullptr, sdc);
  return std::max(d, 96);
}

}  // namespace

void startUp(const std::vector<std::string>& args, const PageMaker& makePages) {
  ::SetProcessDPIAware();
  hInst = ::GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);
  initGdiplus();
  // When seams() supplies a DPI function it replaces the screen query, floored at 96 in the same
  // way.
  dpi = seams().screenDpi ? std::max(seams().screenDpi(), 96) : screenDpi();
  initFonts();
  curArrow = ::LoadCursorW(nullptr, IDC_ARROW);
  curHand = ::LoadCursorW(nullptr, IDC_HAND);
  app.initConfig();
  app.initProject();
  registerControlClasses();
  registerMainClass();

  WinPlacement pl = mainPlacement(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), dpi);
  // -1 means that no tab, header button or segment is hovered, matching the hit tests' -1 for
  // nothing.
  app.tabHov = app.hbHov = app.segHov = -1;
  // school is the School page that tab 1 opens (tabTarget); it starts on the classes page.
  app.school = pageClasses;
  app.hwnd = createWin(WS_EX_CONTROLPARENT, L"KelmoraMain", kAppTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, pl.x,
                       pl.y, pl.w, pl.h, nullptr, 0);
  if (!app.hwnd) throw std::runtime_error("the main window could not be created");
  mainWnd = app.hwnd;

  // A null slot throws before pagesMade is set, so page() never returns a page from an incomplete
  // list.
  app.pages = makePages();
  for (auto& p : app.pages)
    if (!p) throw std::logic_error("a page is missing");
  // a page makes its windows when it is first wanted: the start makes only the first page's
  app.pagesMade = true;

  std::vector<int> widths;
  for (const char* name : tabNames) widths.push_back(textWidth(nullptr, fontBold, name));
  // tabX holds kTabCount + 1 edges, one more than there are tabs.
  app.tabX = calcTabs(widths, dpi);

  safeCall([&] { app.openAtStart(args); });  // a bad last project must not end the start
  app.showFirstPage();
  ::ShowWindow(app.hwnd, pl.maximise ? SW_MAXIMIZE : SW_SHOWNORMAL);
  ::UpdateWindow(app.hwnd);
  // timer messages come only when no other message waits: a click is answered first
  ::SetTimer(app.hwnd, timerPages, 20, nullptr);
}

void messageLoop() {
  MSG m{};
  for (;;) {
    BOOL got = ::GetMessageW(&m, nullptr, 0, 0);
    // GetMessageW returns -1 on error; like 0 for WM_QUIT, it ends the loop.
    if (got == 0 || got == -1) break;
    bool ctrl = m.message == WM_KEYDOWN && KeyDown(VK_CONTROL);
    // Shortcut keys picked out by loopKey go to onLoopKey before IsDialogMessageW. They therefore
    // work whatever control has the focus, and dialog navigation never sees them.
    if (loopKey(m.message, m.wParam, ctrl) != LoopKey::Pass) {
      safeCall([&] { app.onLoopKey(m.message, m.wParam, ctrl); });
      continue;
    }
    // IsDialogMessageW handles Tab and Enter navigation among the child controls; a message it
    // takes is neither translated nor dispatched.
    if (::IsDialogMessageW(app.hwnd, &m)) continue;
    ::TranslateMessage(&m);
    ::DispatchMessageW(&m);
  }
}

void finishRun() { app.flushSave(); }

// Returns 0 on a normal end. An exception thrown by startUp leaves through here.
int runApp(const std::vector<std::string>& args, const PageMaker& makePages) {
  startUp(args, makePages);
  messageLoop();
  finishRun();
  return 0;
}

// ---- the window procedure ----

LRESULT mainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  App& a = app;
  // Runs before the switch, so the tips see every message, including the ones handled below.
  relayTipMouse(hwnd, hwnd, msg, wp, lp);  // the tips of the cut painted texts
  switch (msg) {
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      // WM_SIZE can arrive during createWin, before the pages exist; layout is skipped then.
      if (a.pagesMade) {
        a.layout();
        a.sysRedrawAll();  // controls that moved only in part repaint whole
      }
      return 0;
    case WM_PAINT: {
      repaintViews(hwnd);
      Buffer buf(hwnd);
      a.paint(buf.mem, buf.w, buf.h);
      buf.end();
      return 0;
    }
    case WM_CLOSE:
      // When onClose returns false the window stays open. Otherwise DestroyWindow leads to
      // WM_DESTROY, then WM_QUIT, which ends messageLoop.
      if (a.onClose()) ::DestroyWindow(hwnd);
      return 0;
    case WM_SETCURSOR:
      // only over the main window itself, not over a child that passed the message up
      if (LOWORD(lp) == HTCLIENT && reinterpret_cast<HWND>(wp) == hwnd) {
        POINT p = CursorPos(hwnd);
        if (a.wantsHand(p.x, p.y)) {
          ::SetCursor(curHand);
          // Returning 1 keeps the default procedure from setting the class arrow cursor
          // afterwards.
          return 1;
        }
      }
      return defProc(hwnd, msg, wp, lp);
    case WM_ERASEBKGND:
      // Claims the background is erased, so the client area is drawn only by WM_PAINT and there is
      // no separate erase before it.
      return 1;
    case WM_GETMINMAXINFO: {
      // The smallest window size the user can drag to, taken from the screen size and the DPI.
      MinSize m = minTrackSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), dpi);
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
      mmi->ptMinTrackSize.x = m.w;
      mmi->ptMinTrackSize.y = m.h;
      return 0;
    }
    case WM_NOTIFY: {
      revealFocused(msg, wp, lp);
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      LRESULT r = 0;
      // Custom draw is tried first, then the current page. Anything neither handles goes to the
      // default procedure.
      if (routeCustomDraw(hdr, &r)) return r;
      if (Page* p = a.current()) {
        NotifyResult n = p->Notify(hdr, lp);
        if (n.handled) return n.result;
      }
      return defProc(hwnd, msg, wp, lp);
    }
    case WM_COMMAND: {
      revealFocused(msg, wp, lp);
      CommandRoute r = routeCommand(wp);
      if (r.drop) return 0;
      // When routeCommand marks the command as focused, the page receives the window with the
      // focus instead of the control given in lParam.
      if (Page* p = a.current()) p->Command(r.id, r.code, r.focused ? ::GetFocus() : reinterpret_cast<HWND>(lp));
      return 0;
    }
    case WM_TIMER:
      // Timer id 9 belongs to page making, so ids passed to sysSetTimer must differ from it to
      // reach onTimer.
      if (int(wp) == timerPages)
        a.makeNextPage();
      else
        a.onTimer(int(wp));
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      ::SetTextColor(reinterpret_cast<HDC>(wp), cref(colInk));
      // The returned brush paints the background of the edit and list box controls, and the text
      // colour is set to match.
      return reinterpret_cast<LRESULT>(brush(colFieldBg));
    case WM_MOUSEMOVE:
      a.onMouseMove(GETX(lp), GETY(lp));
      return 0;
    case WM_LBUTTONDOWN:
      a.onLButtonDown(GETX(lp), GETY(lp));
      return 0;
    case WM_MOUSEWHEEL:
      // While the schedule grid shows, it gets the wheel whatever the cursor is over.
      if (HWND g = a.activeGrid()) return SendMessage(g, WM_MOUSEWHEEL, wp, lp);
      if (Page* p = a.current()) {
        // WM_MOUSEWHEEL carries screen coordinates, which are converted to client coordinates for
        // Wheel.
        POINT pt{GETX(lp), GETY(lp)};
        ::ScreenToClient(hwnd, &pt);
        if (p->Wheel(GET_WHEEL_DELTA_WPARAM(wp), pt.x, pt.y)) return 0;
      }
      return defProc(hwnd, msg, wp, lp);
    case WM_VSCROLL:
      // A non-zero lParam is a scroll bar control. The window's own scroll bars (lParam 0) go
      // straight to the default procedure.
      if (Page* p = a.current(); p && lp && p->Scroll(reinterpret_cast<HWND>(lp), LOWORD(wp))) return 0;
      return defProc(hwnd, msg, wp, lp);
    case WM_MOUSELEAVE:
      a.onMouseLeave();
      return 0;
    case wmSolveProgress:
      a.onProgress();
      return 0;
    case wmSolveDone:
      a.onSolved(wp != 0);
      return 0;
    case wmSetTheme:
      // An out-of-range wParam picks the nearest valid theme, either 0 or themeCount - 1.
      a.setTheme(std::clamp(int(wp), 0, themeCount - 1));
      return 0;
    case wmFocus: {
      HWND to = reinterpret_cast<HWND>(wp);
      // The control may be destroyed, reparented or hidden between the post and its arrival; in
      // any of those cases the focus is left alone.
      if (::IsWindow(to) && ::IsChild(hwnd, to) && ::IsWindowVisible(to)) ::SetFocus(to);
      return 0;
    }
    default:
      return defProc(hwnd, msg, wp, lp);
  }
}

}  // namespace kel
