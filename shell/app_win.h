// The application with its main window: start-up, the message loop, the window procedure,
// the pages and the effects of the application state on the window system.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/tips_win.h"
#include "shell/page_win.h"
#include "shell/solve.h"
#include "win/win32_win.h"

namespace kel {

using PageList = std::array<std::unique_ptr<Page>, kPageCount>;
// Makes the ten pages in page order (the shell does not know their types).
using PageMaker = std::function<PageList()>;

// A message of the program's own: setTheme(wParam). Lets a test outside the process change the
// theme the way the settings page does.
constexpr UINT wmSetTheme = WM_APP + 3;
// After the start, the pages not yet shown make their windows one per tick of this timer.
constexpr int timerPages = 9;
// The focus to the control in wParam once the message in hand is done (a handler that runs
// while the focus moves cannot move it back itself); nothing when it is hidden by then.
constexpr UINT wmFocus = WM_APP + 4;

class App : public SolveCore {
 public:
  HWND hwnd = nullptr;
  PageList pages;
  bool pagesMade = false;
  // Which pages have made their windows (page() makes them on first use).
  mutable std::array<bool, kPageCount> created{};
  // The timetable grid's window while the schedule page shows it (mouse wheel).
  HWND scheduleGridWnd = nullptr;
  TextTips headTips;  // the whole school line and status line when they are cut
  TextTips segTips;   // the whole segment hint when it is cut

  Page* page(int i) const;  // null outside 0..9 and before the pages exist; makes its windows
  // The next page without its windows makes them (on timerPages, while nothing else waits).
  void makeNextPage();
  Page* current() const { return page(cur); }
  HWND activeGrid() const { return cur == pageSchedule ? scheduleGridWnd : nullptr; }

  // Everything of the main window on WM_PAINT.
  void paint(HDC hdc, int w, int h);
  void paintHeader(HDC hdc, int w);
  void paintTabs(HDC hdc, int w);
  void paintSeg(HDC hdc, int w);

  // ---- effects ----
  void sysSetTimer(int id, int ms) override;
  void sysKillTimer(int id) override;
  void sysInvalidate() override;
  void sysInvalidateRect(const Area& r) override;
  void sysRedrawAll() override;
  void sysTrackLeave() override;
  void sysSetTitle(const std::string& title) override;
  void sysClientSize(int& w, int& h) override;
  int sysDpi() override;
  int sysTextWidth(FontKind f, std::string_view s) override;
  void sysFocusMain() override;
  void sysApplyTheme(int i) override;
  bool sysMsgBox(const std::string& text, BoxStyle style) override;
  std::string sysFileDialog(const FileDialogSpec& req) override;
  std::string sysFullPath(const std::string& path) override;
  std::string sysDocumentsDir() override;
  std::string sysAppDataDir() override;
  std::string sysAppDataEnv() override;
  void pageShow(int i, bool show) override;
  void pageLayout(int i, const Area& r) override;
  void pageRefresh(int i) override;
  void pageClick(int i, int x, int y) override;
  bool pageHand(int i, int x, int y) override;
  void pageFlush(int i) override;
  PostFn sysPoster() override;
  LogFn sysSilentLog() override;
};

// The one application of the run. It is never destroyed, so a solve worker that outlives the
// message loop never meets a dead application.
extern App& app;

// The hand cursor is curHand (win32_win.h), loaded at start-up with the arrow.

// Start-up up to the message loop: the system, fonts, cursors, settings and theme, the default
// project, the window classes, the main window and its pages, the project to open, the home
// page, and the window shown.
void startUp(const std::vector<std::string>& args, const PageMaker& makePages);
// Until WM_QUIT. Ctrl+O and Ctrl+S wherever the focus is; Tab and Enter by dialog navigation.
void messageLoop();
// After the loop: a dirty project is saved once more.
void finishRun();
// The whole program.
int runApp(const std::vector<std::string>& args, const PageMaker& makePages);

LRESULT mainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The School segments and the teaching-load page's mode switch: the track, then each segment
// with its icon, label and badge.
void paintSegs(HDC hdc, const std::vector<Area>& rects, const std::vector<std::string>& labels,
               const std::vector<std::string>& badges, const std::vector<int>& icons, int selected,
               int hovered);

}  // namespace kel
