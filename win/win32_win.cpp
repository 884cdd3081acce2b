/*
 * Wrappers over Win32 calls that take and return UTF-8 text. The modal pieces (message box, file
 * dialog, popup menu, shell open) first try the hooks in seams(). With no hook and
 * KEL_TEST_NO_MODAL set they throw instead of blocking; otherwise they call the system. Folder
 * helpers apply the rules from win32.h to the real environment, and a process-wide list records
 * which child windows are views.
 */
#include "win/win32_win.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "model/fsio.h"
#include "model/text.h"
#include "win/safe.h"

namespace kel {

HINSTANCE hInst = nullptr;
HCURSOR curArrow = nullptr;
HCURSOR curHand = nullptr;
HWND mainWnd = nullptr;

std::string fromW(const wchar_t* s) { return s ? narrow(std::wstring_view(s)) : std::string(); }
std::string fromW(std::wstring_view s) { return narrow(s); }

Seams& seams() {
  static Seams s;
  return s;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return ::SendMessageW(hwnd, msg, wp, lp);
}

void PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { ::PostMessageW(hwnd, msg, wp, lp); }

void ShowWin(HWND hwnd, bool show) { ::ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE); }

std::string GetText(HWND hwnd) {
  int n = ::GetWindowTextLengthW(hwnd);
  if (n < 0) n = 0;
  // Leaves spare units beyond the reported length; bufferText stops at the first NUL, so only the
  // text actually read is kept.
  std::u16string buf(size_t(n) + 2, char16_t(0));
  ::GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(buf.data()), n + 2);
  return bufferText(buf.data(), buf.size());
}

void SetText(HWND hwnd, std::string_view s) { ::SetWindowTextW(hwnd, W(s)); }

int MsgBox(HWND owner, std::string_view text, std::string_view caption, UINT flags) {
  Seams& sm = seams();
  if (sm.msgBox) return sm.msgBox(owner, std::string(text), std::string(caption), flags);
  // With no hook, a set KEL_TEST_NO_MODAL turns a box that would wait for a user into an
  // exception.
  if (std::getenv("KEL_TEST_NO_MODAL"))
    throw std::logic_error("a message box in a test: " + std::string(text));
  return ::MessageBoxW(owner, W(text), W(caption), flags);
}

int MsgBox(std::string_view text, UINT flags) { return MsgBox(mainWnd, text, kProductName, flags); }

bool confirm(std::string_view question) { return MsgBox(question, mbQuestion) == IDYES; }

POINT CursorPos(HWND hwnd) {
  POINT p{0, 0};
  ::GetCursorPos(&p);
  ::ScreenToClient(hwnd, &p);
  return p;
}

void ShellOpen(std::string_view target) {
  Seams& sm = seams();
  if (sm.shellOpen) {
    sm.shellOpen(std::string(target));
    return;
  }
  if (std::getenv("KEL_TEST_NO_MODAL"))
    throw std::logic_error("opening a file in a test: " + std::string(target));
  ::ShellExecuteW(nullptr, L"open", W(target), nullptr, nullptr, SW_SHOWNORMAL);
}

namespace {
HMENU buildMenu(const Menu& m) {
  HMENU h = ::CreatePopupMenu();
  if (!h) return nullptr;
  for (const MenuItem& it : m) {
    if (it.separator) {
      ::AppendMenuW(h, MF_SEPARATOR, 0, nullptr);
    } else if (!it.sub.empty()) {
      // A submenu that fails to build is left out; an item with an empty sub list falls through to
      // the plain-item branch with its own id.
      if (HMENU sub = buildMenu(it.sub))
        ::AppendMenuW(h, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), W(it.text));
    } else {
      ::AppendMenuW(h, MF_STRING | (it.greyed ? MF_GRAYED : 0u), UINT_PTR(it.id), W(it.text));
    }
  }
  return h;
}
}  // namespace

int popupMenu(HWND owner, const Menu& menu, POINT at) {
  Seams& sm = seams();
  // The hook's answer also goes through menuChoice, so a test cannot choose a greyed or absent
  // item.
  if (sm.popupMenu) return menuChoice(menu, sm.popupMenu(menu, at));
  if (std::getenv("KEL_TEST_NO_MODAL")) throw std::logic_error("a popup menu in a test");
  HMENU h = buildMenu(menu);
  if (!h) return 0;
  // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND; dismissing
  // the menu returns 0.
  int id = int(::TrackPopupMenu(h, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                at.x, at.y, 0, owner, nullptr));
  ::DestroyMenu(h);  // its submenus go with it
  return menuChoice(menu, id);
}

std::string fileDialog(HWND owner, bool save, std::string_view title, std::string_view filter,
                       std::string_view defExt, std::string_view initialName,
                       std::string_view initialDir) {
  // These buffers must outlive the dialog call, because ofn holds only pointers into them.
  std::u16string file = dialogNameBuffer(initialName);
  std::u16string filt = dialogFilter(filter);
  std::u16string ttl = systemText(title);
  std::u16string ext = systemText(defExt);
  std::u16string dir = systemText(initialDir);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = reinterpret_cast<const wchar_t*>(filt.c_str());
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = reinterpret_cast<wchar_t*>(file.data());
  // Matches the size dialogNameBuffer allocates.
  ofn.nMaxFile = DWORD(kFileBufUnits);
  ofn.lpstrInitialDir = reinterpret_cast<const wchar_t*>(dir.c_str());
  ofn.lpstrTitle = reinterpret_cast<const wchar_t*>(ttl.c_str());
  ofn.lpstrDefExt = reinterpret_cast<const wchar_t*>(ext.c_str());
  // OFN_NOCHANGEDIR: browsing never moves the process's current folder
  ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
              (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  BOOL ok;
  Seams& sm = seams();
  if (sm.fileDialog) {
    ok = sm.fileDialog(save, ofn);
  } else {
    if (std::getenv("KEL_TEST_NO_MODAL"))
      throw std::logic_error("a file dialog in a test: " + std::string(title));
    ok = save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
  }
  if (!ok) return std::string();
  // The chosen path is read up to its first NUL.
  return bufferText(file.data(), file.size());
}

namespace {
std::string envVar(const char* name) {
  std::wstring wname = widen(name);
  // The first call without a buffer returns the size needed, terminator included; 0 means the
  // variable is unset.
  DWORD n = ::GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (n == 0) return std::string();
  std::wstring buf(n, L'\0');
  DWORD got = ::GetEnvironmentVariableW(wname.c_str(), buf.data(), n);
  // A value that grew or vanished between the two calls reads as unset.
  if (got == 0 || got >= n) return std::string();
  buf.resize(got);
  return narrow(buf);
}

}  // namespace

std::string tempDir() {
  wchar_t buf[MAX_PATH + 2] = {};
  DWORD n = ::GetTempPathW(MAX_PATH + 1, buf);
  // A result above the buffer size is the size needed rather than a length read, so the path
  // counts as unknown.
  if (n == 0 || n > MAX_PATH + 1) return std::string();
  return narrow(std::wstring_view(buf, n));
}

std::string documentsDir() {
  wchar_t buf[300] = {};
  std::string shellPath;
  if (::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, buf) == S_OK)
    shellPath = bufferText(reinterpret_cast<const char16_t*>(buf), 300);
  // When the shell query fails, shellPath stays empty and documentsDirFrom falls back to
  // USERPROFILE.
  return documentsDirFrom(shellPath, envVar);
}

std::string appDataDir() {
  std::string dir = appDataDirFrom(envVar, tempDir());
  // Unlike appDataDirFrom, this creates the folder, on every call.
  makeDirs(dir);
  return dir;
}

HWND createWin(DWORD exStyle, const wchar_t* cls, std::string_view text, DWORD style, int x, int y,
               int w, int h, HWND parent, int id) {
  // The control id goes in the menu parameter, as CreateWindowExW expects for child windows.
  if (!hInst) hInst = ::GetModuleHandleW(nullptr);
  return ::CreateWindowExW(exStyle, cls, W(text), style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), hInst, nullptr);
}

// FALSE: the background is not erased before the repaint.
void Invalidate(HWND hwnd) { ::InvalidateRect(hwnd, nullptr, FALSE); }

void InvalidateR(HWND hwnd, int x, int y, int w, int h) {
  RECT r{x, y, x + w, y + h};
  ::InvalidateRect(hwnd, &r, FALSE);
}

namespace {
// The views of this process, in the order they were made: asked at every control's move and
// paint, so kept here rather than as a window property, which is a call to the system each time.
std::vector<HWND>& viewList() {
  static std::vector<HWND> v;
  return v;
}
}  // namespace

void markView(HWND view, bool on) {
  std::vector<HWND>& v = viewList();
  auto at = std::find(v.begin(), v.end(), view);
  // A null view is never added, and a view already listed is not added twice.
  if (on && view && at == v.end()) v.push_back(view);
  if (!on && at != v.end()) v.erase(at);
}

bool isView(HWND hwnd) {
  const std::vector<HWND>& v = viewList();
  return hwnd && std::find(v.begin(), v.end(), hwnd) != v.end();
}

std::vector<HWND> viewsOf(HWND parent) {
  // Only direct children of parent count, in the order of their markView calls.
  std::vector<HWND> out;
  for (HWND v : viewList())
    if (::GetParent(v) == parent) out.push_back(v);
  return out;
}

void MoveWin(HWND hwnd, int x, int y, int w, int h) {
  ::MoveWindow(hwnd, x, y, w < 0 ? 0 : w, h < 0 ? 0 : h, TRUE);
}

Size2 ClientRect(HWND hwnd) {
  RECT r{0, 0, 0, 0};
  ::GetClientRect(hwnd, &r);
  return Size2{r.right - r.left, r.bottom - r.top};
}

// The high bit of GetKeyState means the key was down as of the current message.
bool KeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

}  // namespace kel
