// The call layer over the Windows interfaces. Include this header instead of windows.h: it
// brings the system headers in and replaces the SendMessage and PostMessage macros with the
// functions below.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <uxtheme.h>

#undef SendMessage
#undef PostMessage
#undef SNDMSG
#define SNDMSG ::SendMessageW

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win/win32.h"

namespace kel {

// The module instance and the arrow cursor, read by regClass and createWin (start-up sets them;
// both fall back to the process's own when unset).
extern HINSTANCE hInst;
extern HCURSOR curArrow;
// The hand cursor over whatever a click acts on (start-up loads it).
extern HCURSOR curHand;
// The owner of every message box (the main window once it exists).
extern HWND mainWnd;

// UTF-16 for a system call. The buffer stays valid for the next 1023 conversions.
inline const wchar_t* W(std::string_view s) {
  return reinterpret_cast<const wchar_t*>(utf16Ring().put(s));
}
std::string fromW(const wchar_t* s);
std::string fromW(std::wstring_view s);

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void ShowWin(HWND hwnd, bool show);
std::string GetText(HWND hwnd);
void SetText(HWND hwnd, std::string_view s);

// Message-box styles.
inline constexpr UINT mbError = MB_ICONERROR;                      // a failed command
inline constexpr UINT mbWarning = MB_ICONWARNING;                  // the crash guard's box
inline constexpr UINT mbInfo = MB_ICONINFORMATION;                 // guidance, done work
inline constexpr UINT mbQuestion = MB_YESNO | MB_ICONQUESTION;     // replace or remove data
inline constexpr UINT mbWarnQuestion = MB_YESNO | MB_ICONWARNING;  // go on despite a problem

int MsgBox(HWND owner, std::string_view text, std::string_view caption, UINT flags);
// Owned by mainWnd, captioned "Kelmora".
int MsgBox(std::string_view text, UINT flags);
// A question box; true when the answer is Yes.
bool confirm(std::string_view question);

POINT CursorPos(HWND hwnd);
void ShellOpen(std::string_view target);
// Shows the menu at a screen point (its top-left corner), owned by owner; the chosen id, or 0.
int popupMenu(HWND owner, const Menu& menu, POINT at);
// An empty text when the user cancels.
std::string fileDialog(HWND owner, bool save, std::string_view title, std::string_view filter,
                       std::string_view defExt, std::string_view initialName,
                       std::string_view initialDir);
std::string documentsDir();
// The system's temporary folder, with its trailing separator (empty when unknown).
std::string tempDir();
std::string appDataDir();

// Modal UI and starting other programs go through these; tests replace them. Empty means the
// real system call.
struct Seams {
  std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT flags)>
      msgBox;
  // Stands in for GetOpenFileNameW / GetSaveFileNameW; fills ofn.lpstrFile and answers true,
  // or answers false for a cancel.
  std::function<bool(bool save, OPENFILENAMEW& ofn)> fileDialog;
  std::function<void(const std::string& target)> shellOpen;
  // Stands in for TrackPopupMenu: answers the chosen id, 0 for none.
  std::function<int(const Menu& menu, POINT at)> popupMenu;
  // Stands in for the screen's DPI read once at start-up.
  std::function<int()> screenDpi;
};
Seams& seams();

HWND createWin(DWORD exStyle, const wchar_t* cls, std::string_view text, DWORD style, int x, int y,
               int w, int h, HWND parent, int id);

// Small helpers. LOWORD and HIWORD are the system's.
inline int GETX(LPARAM lp) { return int(short(LOWORD(lp))); }
inline int GETY(LPARAM lp) { return int(short(HIWORD(lp))); }
void Invalidate(HWND hwnd);
void InvalidateR(HWND hwnd, int x, int y, int w, int h);
// In the parent's client coordinates (a control that a scrolling card's view may hold is placed
// by moveControl, kit/scroll_win.h); a negative size counts as none.
void MoveWin(HWND hwnd, int x, int y, int w, int h);
// Marks a child window that holds controls for its parent (a scrolling card's view); unmarked
// when it is destroyed. Known in the process: asking costs no call to the system.
void markView(HWND view, bool on = true);
bool isView(HWND hwnd);
// The views of parent, in the order they were made.
std::vector<HWND> viewsOf(HWND parent);
struct Size2 {
  int w = 0, h = 0;
};
Size2 ClientRect(HWND hwnd);
bool KeyDown(int vk);
inline LRESULT defProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace kel
