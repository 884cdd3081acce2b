// The screens schools have, for Windows tests that run the real main window: each view of a
// page (a page, a «Школа» segment, a load mode) shown on each screen, with the window filling
// the screen less the taskbar, and checked:
//   - no two visible controls overlap (a control held by a scrolling card's view counts by the
//     part the view shows, one clipped by a window region by its visible part);
//   - every visible control lies inside the client area (a scrolling card clips and hides what
//     lies outside its view, and brings it back when scrolled);
//   - every box the page reports through Page::Painted (its pills, counts, captions) lies inside
//     its card and clear of every visible control, and so does every text the window paints
//     below the header, by the part of it the paint shows;
//   - no visible control is squeezed below its least useful size (squeezedControls);
//   - every text the window paints below the header that is cut short has its whole text as
//     a tooltip over it, and so has every cell and every column header of a list view that its
//     column cuts;
//   - a screenshot of each, KEL_BUILD_DIR/screens/SCREEN-VIEW.png.
// A failure names the screen, the view and the controls (class and text) or the box.
//
// The DPI is read once when the window starts, so the screens of the other DPIs run in a child
// run of the same test program (the current test alone), started with KEL_SCREEN_DPI set;
// startAppOnce starts the window at that DPI. A page's wintest calls checkScreens with its
// views from a test of a suite that starts the window with startAppOnce.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kit/gfx.h"
#include "kit/controls_win.h"
#include "kit/gfx_win.h"
#include "kit/tips_win.h"
#include "model/text.h"
#include "shell/app_win.h"
#include "shell/mainwin.h"
#include "support/app_run_win.h"
#include "win/win32_win.h"

namespace kel::test {

struct Screen {
  const char* name;  // in the screenshots' names
  int w, h, dpi;     // 0 × 0: the window the program opens by itself
};

struct View {
  std::string name;            // in the messages and the screenshots' names
  std::function<void()> show;  // shows it: switches the page, picks the segment or mode
};

// A visible child of the main window as the checks see it.
struct Ctl {
  HWND hwnd;
  RECT r;            // its visible part, in client coordinates
  std::string name;  // class and text
};


inline const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = {
      {"default-96", 0, 0, 96},       {"1024x768-96", 1024, 768, 96},   {"1366x768-96", 1366, 768, 96},
      {"1600x900-120", 1600, 900, 120}, {"1920x1080-144", 1920, 1080, 144}, {"1280x800-144", 1280, 800, 144},
  };
  return all;
}

namespace screens_detail {

inline std::string controlName(HWND h) {
  wchar_t cls[64] = {};
  ::GetClassNameW(h, cls, 64);
  std::string text = GetText(h);
  if (text.size() > 40) text = text.substr(0, 40) + "…";
  return fromW(cls) + " «" + text + "»";
}

inline bool meets(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

inline bool within(const RECT& in, const RECT& out) {
  return in.left >= out.left && in.top >= out.top && in.right <= out.right && in.bottom <= out.bottom;
}

inline RECT rectOf(const Area& a) { return {a.x, a.y, a.x + a.w, a.y + a.h}; }

inline std::string str(const RECT& r) {
  return "(" + itoa(r.left) + "," + itoa(r.top) + " " + itoa(r.right - r.left) + "×" + itoa(r.bottom - r.top) + ")";
}

// The DPI a child run was started for, 0 in a run of its own.
inline int childDpi() {
  const char* d = std::getenv("KEL_SCREEN_DPI");
  return d ? std::atoi(d) : 0;
}

// The current test alone, in a child run of this program at another DPI; its exit code.
inline int runChild(int atDpi) {
  const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
  std::wstring filter = L"--gtest_filter=" + std::wstring(W(std::string(t->test_suite_name()) + "." + t->name()));
  wchar_t exe[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring cmd = L"\"" + std::wstring(exe) + L"\" " + filter;
  ::SetEnvironmentVariableW(L"KEL_SCREEN_DPI", W(itoa(atDpi)));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  BOOL ok = ::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  ::SetEnvironmentVariableW(L"KEL_SCREEN_DPI", nullptr);
  if (!ok) return -1;
  DWORD code = 1;
  if (::WaitForSingleObject(pi.hProcess, 300000) == WAIT_OBJECT_0) ::GetExitCodeProcess(pi.hProcess, &code);
  else ::TerminateProcess(pi.hProcess, 1);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return int(code);
}

inline void makeDir(const std::string& path) { ::CreateDirectoryW(W(path), nullptr); }

}  // namespace screens_detail
using namespace screens_detail;

// The visible controls of the main window, top of the z-order first: its children, and in a
// scrolling card's view the view's children by the part the view shows.
inline std::vector<Ctl> visibleControls() {
  std::vector<Ctl> out;
  auto add = [&](HWND h, const RECT* clip) {
    RECT r;
    ::GetWindowRect(h, &r);
    ::MapWindowPoints(nullptr, app.hwnd, reinterpret_cast<POINT*>(&r), 2);
    // a window region (the timetable's view toggles leave a shared pixel to their neighbour)
    RECT box;
    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    const int kind = ::GetWindowRgn(h, rgn);
    if (kind != ERROR) {
      ::GetRgnBox(rgn, &box);
      RECT in{r.left + box.left, r.top + box.top, r.left + box.right, r.top + box.bottom};
      if (!::IntersectRect(&r, &r, &in)) r = {};
    }
    ::DeleteObject(rgn);
    if (kind == NULLREGION) return;
    if (clip && !::IntersectRect(&r, &r, clip)) return;
    if (r.right <= r.left || r.bottom <= r.top) return;
    out.push_back({h, r, controlName(h)});
  };
  for (HWND h = ::GetWindow(app.hwnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(h)) continue;
    if (!isView(h)) {
      add(h, nullptr);
      continue;
    }
    RECT view;
    ::GetWindowRect(h, &view);
    ::MapWindowPoints(nullptr, app.hwnd, reinterpret_cast<POINT*>(&view), 2);
    for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
      if (::IsWindowVisible(c)) add(c, &view);
  }
  return out;
}

// The height of a line in the control's font.
inline int fontLine(HWND h) {
  auto font = reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0));
  return fontHeight(font ? font : fontUI);
}

// The least size a control is of use at, 0 × 0 for the kinds that have none: a list as high as
// its header and one row, a field and a drop-down as high as a line of their font, a button as
// high as a line of text and as wide as it is high (its icon alone).
inline SIZE leastSize(HWND h) {
  wchar_t cls[64] = {};
  ::GetClassNameW(h, cls, 64);
  std::wstring c = cls;
  auto is = [&c](const wchar_t* name) { return ::lstrcmpiW(c.c_str(), name) == 0; };
  if (is(WC_LISTVIEWW)) {
    int header = 0;
    if (HWND hd = reinterpret_cast<HWND>(::SendMessageW(h, LVM_GETHEADER, 0, 0))) {
      RECT big{0, 0, 10000, 10000};
      WINDOWPOS wp{};
      HDLAYOUT lay{&big, &wp};
      if (::SendMessageW(hd, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&lay))) header = wp.cy;
    }
    int row = fontLine(h);
    RECT item{LVIR_BOUNDS, 0, 0, 0};
    if (::SendMessageW(h, LVM_GETITEMCOUNT, 0, 0) > 0 &&
        ::SendMessageW(h, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)))
      row = std::max(row, int(item.bottom - item.top));
    return {1, header + row};
  }
  wchar_t parent[64] = {};
  ::GetClassNameW(::GetParent(h), parent, 64);
  if (is(L"EDIT") && ::lstrcmpiW(parent, L"COMBOBOX") != 0) return {1, fontLine(h)};
  if (is(L"COMBOBOX")) return {1, fontLine(h)};
  if (is(L"KelBtn")) return {fontHeight(fontUI), fontHeight(fontUI)};
  return {0, 0};
}

// The visible controls of the main window (those in a card's view too) that are smaller than
// their least size, each with what it lacks; a control of 0 px overlaps nothing, so the other
// checks pass it by.
inline std::vector<std::string> squeezedControls() {
  std::vector<HWND> all;
  ::EnumChildWindows(
      app.hwnd,
      [](HWND h, LPARAM lp) {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  std::vector<std::string> out;
  for (HWND h : all) {
    if (!::IsWindowVisible(h)) continue;
    SIZE least = leastSize(h);
    RECT r;
    ::GetClientRect(h, &r);
    if (r.right >= least.cx && r.bottom >= least.cy) continue;
    RECT wr;
    ::GetWindowRect(h, &wr);
    ::MapWindowPoints(nullptr, app.hwnd, reinterpret_cast<POINT*>(&wr), 2);
    out.push_back(controlName(h) + " " + str(wr) + " is smaller than " + itoa(least.cx) + "×" + itoa(least.cy));
  }
  return out;
}

// Puts the main window on the screen: its client as a maximized window's on the screen less
// the taskbar, or the window the program opens by itself.
inline void placeOn(const Screen& s) {
  if (::IsZoomed(app.hwnd) || ::IsIconic(app.hwnd)) {
    ::ShowWindow(app.hwnd, SW_RESTORE);
    pump(150);
  }
  int ww, wh;
  if (s.w == 0) {
    WinPlacement pl = mainPlacement(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), dpi);
    ww = pl.w;
    wh = pl.h;
  } else {
    // maximized: the frame lies outside the screen, the caption and the client fill it
    int caption = ::MulDiv(::GetSystemMetrics(SM_CYCAPTION), dpi, 96);
    RECT r{0, 0, s.w, s.h - scaled(40, dpi) - caption};
    ::AdjustWindowRectEx(&r, DWORD(::GetWindowLongW(app.hwnd, GWL_STYLE)), FALSE,
                         DWORD(::GetWindowLongW(app.hwnd, GWL_EXSTYLE)));
    ww = r.right - r.left;
    wh = r.bottom - r.top;
  }
  // the window may be larger than the virtual display: no clamping to the screen
  RECT want{0, 0, ww, wh};
  for (int i = 0; i < 3; i++) {
    ::SetWindowPos(app.hwnd, nullptr, 0, 0, ww, wh, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
    pump(80);
    RECT r;
    ::GetWindowRect(app.hwnd, &r);
    if (r.right - r.left == ww && r.bottom - r.top == wh) return;
  }
  RECT r;
  ::GetWindowRect(app.hwnd, &r);
  ADD_FAILURE() << s.name << ": the window is " << str(r) << ", not " << str(want);
}

// The main window's client area as it is shown now, as a PNG.
inline void saveShot(const std::string& path) {
  Size2 c = ClientRect(app.hwnd);
  Canvas out(c.w, c.h);
  RECT wr;
  ::GetWindowRect(app.hwnd, &wr);
  POINT org{0, 0};
  ::ClientToScreen(app.hwnd, &org);
  int fx = org.x - wr.left, fy = org.y - wr.top;
  int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
  HDC screen = ::GetDC(nullptr);
  // the display may be smaller than the window: the client shown a piece at a time at the
  // display's top left corner
  for (int ty = 0; ty < c.h; ty += sh)
    for (int tx = 0; tx < c.w; tx += sw) {
      ::SetWindowPos(app.hwnd, nullptr, -tx - fx, -ty - fy, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOSENDCHANGING);
      ::RedrawWindow(app.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      pump(60);
      ::BitBlt(out.dc(), tx, ty, std::min(sw, c.w - tx), std::min(sh, c.h - ty), screen, 0, 0, SRCCOPY);
    }
  ::ReleaseDC(nullptr, screen);
  ::SetWindowPos(app.hwnd, nullptr, wr.left, wr.top, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOSENDCHANGING);
  pump(20);
  EXPECT_TRUE(out.savePng(path)) << path;
}

// The texts the main window paints below its header, in one paint of the whole client area.
inline std::vector<DrawnText> paintedTexts() {
  std::vector<DrawnText> all, out;
  drawnTexts = &all;
  ::RedrawWindow(app.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  drawnTexts = nullptr;
  for (DrawnText& t : all)
    if (t.box.y >= HeadH(dpi)) out.push_back(std::move(t));
  return out;
}

// Every text painted below the header lies clear of the visible controls, and one that is cut
// has a tip with its whole text over the middle of its box.
inline void checkPaintedTexts(const std::string& where, const std::vector<Ctl>& cs) {
  std::vector<ShownTip> tips = paintedTipsOf(app.hwnd);
  for (const DrawnText& t : paintedTexts()) {
    if (t.shown.w > 0 && t.shown.h > 0) {
      for (const Ctl& k : cs)
        EXPECT_FALSE(meets(rectOf(t.shown), k.r))
            << where << "the painted text «" << t.text << "» " << str(rectOf(t.shown)) << " lies under " << k.name
            << " " << str(k.r);
    }
    if (!t.cut || t.box.w <= 0 || t.box.h <= 0) continue;  // a text without room is not drawn at all
    int cx = t.box.x + t.box.w / 2, cy = t.box.y + t.box.h / 2;
    // a tooltip hands back at most its first thousand characters
    auto whole = [&](const std::string& tip) {
      return tip == t.text || (tip.size() >= 1000 && t.text.compare(0, tip.size(), tip) == 0);
    };
    bool tipped = std::any_of(tips.begin(), tips.end(),
                              [&](const ShownTip& k) { return whole(k.text) && k.box.contains(cx, cy); });
    EXPECT_TRUE(tipped) << where << "the painted text «" << t.text << "» " << str(rectOf(t.box))
                        << " is cut and has no tip with its whole text";
  }
}

// Every cell of a visible list view that its column cuts shows its whole text as the tip while
// the mouse is over it (the rows in view).
inline void checkCutCells(const std::string& where, const std::vector<Ctl>& cs) {
  for (const Ctl& k : cs) {
    ListView* lv = listViewOf(k.hwnd);
    if (!lv) continue;
    const int top = int(SendMessageW(k.hwnd, LVM_GETTOPINDEX, 0, 0));
    const int rows = std::min(lv->Count(), top + int(SendMessageW(k.hwnd, LVM_GETCOUNTPERPAGE, 0, 0)) + 1);
    for (int r = std::max(top, 0); r < rows; r++)
      for (int c = 0; c < int(lv->cols.size()); c++) {
        std::string whole = lv->CutText(r, c);
        if (whole.empty()) continue;
        RECT cell{};
        cell.top = c;
        cell.left = LVIR_LABEL;
        SendMessageW(k.hwnd, LVM_GETSUBITEMRECT, WPARAM(r), reinterpret_cast<LPARAM>(&cell));
        LVHITTESTINFO hit{};
        hit.pt = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        RECT in;
        ::GetClientRect(k.hwnd, &in);
        if (!::PtInRect(&in, hit.pt) || SendMessageW(k.hwnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) != r ||
            hit.iSubItem != c)
          continue;  // the cell is not in view
        SendMessageW(k.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(hit.pt.x, hit.pt.y));
        EXPECT_EQ(tipTextOf(lv->TipOwner(), reinterpret_cast<uintptr_t>(k.hwnd)), whole)
            << where << k.name << ": the cut cell " << r << "," << c << " has no tip with its whole text";
      }
    lv->Hover(-1, -1);
    // the headers whose name is wider than the header leaves it (three edges each side)
    HWND head = reinterpret_cast<HWND>(SendMessageW(k.hwnd, LVM_GETHEADER, 0, 0));
    if (!head || !::IsWindowVisible(head)) continue;
    RECT in;
    ::GetClientRect(k.hwnd, &in);
    const int room = 6 * ::GetSystemMetrics(SM_CXEDGE);
    for (int c = 0; c < int(lv->cols.size()); c++) {
      RECT item{};
      if (!SendMessageW(head, HDM_GETITEMRECT, WPARAM(c), reinterpret_cast<LPARAM>(&item))) continue;
      const std::string& name = lv->cols[size_t(c)].Name;
      if (textWidth(nullptr, fontUI, name) + room <= item.right - item.left) continue;
      POINT mid{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
      if (mid.x >= in.right) continue;  // the header is not in view
      SendMessageW(head, WM_MOUSEMOVE, 0, MAKELPARAM(mid.x, mid.y));
      EXPECT_EQ(tipTextOf(lv->TipOwner(), reinterpret_cast<uintptr_t>(head)), name)
          << where << k.name << ": the cut header «" << name << "» has no tip with its whole name";
    }
    lv->HoverHead(-1);
  }
}

// Every view on every screen; the screens of the other DPIs in child runs.
inline void checkScreens(const std::vector<View>& views) {
  if (!app.hwnd || !::IsWindow(app.hwnd)) {
    ADD_FAILURE() << "the main window is not there";
    return;
  }
  int child = childDpi();
  std::vector<int> others;
  std::string dir = KEL_BUILD_DIR "/screens";
  makeDir(dir);
  for (const Screen& s : screens()) {
    if (s.dpi != dpi) {
      if (!child && std::find(others.begin(), others.end(), s.dpi) == others.end()) others.push_back(s.dpi);
      continue;
    }
    for (const View& v : views) {
      placeOn(s);  // again: the screenshot moves the window about
      Size2 c = ClientRect(app.hwnd);
      RECT client{0, 0, c.w, c.h};
      v.show();
      pump(80);
      std::string where = std::string(s.name) + ", " + v.name + ": ";
      std::vector<Ctl> cs = visibleControls();
      for (size_t i = 0; i < cs.size(); i++) {
        EXPECT_TRUE(within(cs[i].r, client))
            << where << cs[i].name << " " << str(cs[i].r) << " lies outside the client area " << str(client);
        for (size_t j = i + 1; j < cs.size(); j++)
          EXPECT_FALSE(meets(cs[i].r, cs[j].r))
              << where << cs[i].name << " " << str(cs[i].r) << " overlaps " << cs[j].name << " " << str(cs[j].r);
      }
      for (const std::string& m : squeezedControls()) ADD_FAILURE() << where << m;
      checkPaintedTexts(where, cs);  // after a paint of its own, which Painted then reports
      if (Page* p = app.current())
        for (const PaintedBox& b : p->Painted()) {
          RECT r = rectOf(b.box);
          EXPECT_TRUE(within(r, rectOf(b.card)))
              << where << "the painted " << b.name << " " << str(r) << " lies outside its card " << str(rectOf(b.card));
          EXPECT_TRUE(within(r, client)) << where << "the painted " << b.name << " " << str(r) << " lies outside the client area";
          for (const Ctl& k : cs)
            EXPECT_FALSE(meets(r, k.r)) << where << "the painted " << b.name << " " << str(r) << " lies under " << k.name
                                        << " " << str(k.r);
        }
      checkCutCells(where, cs);
      saveShot(dir + "/" + s.name + "-" + v.name + ".png");
    }
  }
  for (int d : others) EXPECT_EQ(runChild(d), 0) << "the screens at " << d << " DPI (the child run's messages are above)";
}

}  // namespace kel::test
