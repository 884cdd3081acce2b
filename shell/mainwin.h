// The main window's decisions that need no window: its size and placement on a screen, the
// page rectangle, and what the message loop and WM_COMMAND do with a message.
#pragma once
#include <cstdint>
#include <string_view>

#include "kit/gfx.h"

namespace kel {

enum PageId : int {
  pageHome = 0,
  pageClasses = 1,
  pageTeachers = 2,
  pageSubjects = 3,
  pageRooms = 4,
  pageLoad = 5,
  pageSchedule = 6,
  pageSubst = 7,
  pageSettings = 8,
  pageAbout = 9,
};
constexpr int kPageCount = 10;

// Pages 1 to 4, the sub-pages of the tab "Школа".
constexpr bool isSchool(int page) { return page >= pageClasses && page <= pageRooms; }

// The bands at the top of the client area.
constexpr int HeadH(int dpi) { return scaled(66, dpi); }
constexpr int TabH(int dpi) { return scaled(40, dpi); }
constexpr int SegH(int dpi) { return scaled(54, dpi); }

// The main window at start-up: 95 % of the screen width (at most S(1280)), 90 % of its height
// (at most S(800)), maximised when that is smaller than S(1200) × S(720); then raised to the
// minimum size, centred across with that size, its top at a third of the room left.
struct WinPlacement {
  int x = 0, y = 0, w = 0, h = 0;
  bool maximise = false;
};
WinPlacement mainPlacement(int screenW, int screenH, int dpi);

// The smallest size the user can drag the window to.
struct MinSize {
  int w = 0, h = 0;
};
MinSize minTrackSize(int screenW, int screenH, int dpi);

// The current page's rectangle below the header, the tab bar and, on the School sub-pages,
// the segment bar.
Area contentRect(int clientW, int clientH, int cur, int dpi);

// The message loop's look at one message before dialog navigation.
enum class LoopKey { Open, Save, Pass };
constexpr uint32_t kWmKeyDown = 0x100;
LoopKey loopKey(uint32_t msg, uintptr_t wParam, bool ctrlHeld);

// WM_COMMAND: Esc (IDCANCEL) is dropped; Enter (IDOK) reaches the page as command 1 with the
// focused control; everything else reaches it as it came.
struct CommandRoute {
  bool drop = false;
  bool focused = false;  // pass the window with the focus as the control
  int id = 0;
  int code = 0;
};
CommandRoute routeCommand(uintptr_t wParam);

// Whether a command-line argument names a project to open (".kmr" in any case).
bool isProjectArg(std::string_view arg);

}  // namespace kel
