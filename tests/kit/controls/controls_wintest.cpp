// The kit's controls as real windows under Wine: commands posted to the parent, grid clicks,
// the cue banner, list views and drop-down lists, the form, and a picture sheet of the looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "kit/controls_win.h"
#include "kit/gfx_win.h"
#include "kit/icons.h"
#include "kit/tips_win.h"
#include "model/text.h"

namespace kel {
namespace {

// One WM_COMMAND the parent received: wParam carries the control ID in its low word and the
// notification code in its high word, and lParam carries the sending control's window.
struct Posted {
  WPARAM wp;
  LPARAM lp;
};
// Shared by every test. SetUp clears it after creating the parent, so only the current test's
// commands count.
std::vector<Posted> commands;
std::vector<UINT> listNotes;  // LVN_INSERTITEM, LVN_DELETEITEM and LVN_DELETEALLITEMS, in order

// Window procedure of the test parent. It records commands and list-view insert and delete
// notifications, then hands WM_NOTIFY to routeCustomDraw; anything not handled goes to the default
// procedure.
LRESULT CALLBACK parentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) {
    commands.push_back({wp, lp});
    return 0;
  }
  if (msg == WM_NOTIFY) {
    UINT code = reinterpret_cast<NMHDR*>(lp)->code;
    if (code == UINT(LVN_INSERTITEM) || code == UINT(LVN_DELETEITEM) || code == UINT(LVN_DELETEALLITEMS))
      listNotes.push_back(code);
    LRESULT r = 0;
    // When routeCustomDraw takes the notification, its result goes back to the list instead of
    // DefWindowProc's.
    if (routeCustomDraw(reinterpret_cast<NMHDR*>(lp), &r)) return r;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Drains the thread's queue without waiting, so posted commands and deferred work have run before
// a test checks them.
void pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

class Controls : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Guards the process-wide setup so it runs once, including the one-time registration of the
    // parent class.
    static bool once = false;
    if (once) return;
    once = true;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    initGdiplus();
    // dpi is set before fonts and theme are made, so sizes in these tests match the 96-DPI
    // figures, such as 44 for an icon-only button.
    dpi = 96;
    initFonts();
    applyTheme(10);
    registerControlClasses();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = parentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"KelTestParent";
    RegisterClassExW(&wc);
  }
  void SetUp() override {
    // Each test gets a fresh 800 × 600 parent, and its children die with it in TearDown.
    // WS_CLIPCHILDREN keeps the parent from painting over them.
    parent = CreateWindowExW(0, L"KelTestParent", L"controls", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800,
                             600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(parent);
    // Creation messages are flushed before commands is emptied, so nothing from creation or from
    // an earlier test is counted.
    pump();
    commands.clear();
  }
  void TearDown() override {
    // Destroying the parent destroys every control a test made on it. The pump lets their
    // destruction messages run.
    DestroyWindow(parent);
    pump();
  }
  // Delivers a mouse message straight to a control, then runs what it posted.
  static void mouse(HWND h, UINT msg, int x, int y) {
    // Button-down, double-click and move messages report the left button as held; a release
    // reports no buttons.
    SendMessageW(h, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    pump();
  }
  HWND parent = nullptr;
};

// ---- Button ------------------------------------------------------------------------------

TEST_F(Controls, ButtonPostsOneCommandForAPressAndReleaseInside) {
  ButtonP b = NewButton(parent, "Сохранить", iconSave, kindPrimary);
  b->Move(10, 10, 120, 30);
  EXPECT_EQ(GetDlgCtrlID(b->hwnd), b->ID);
  // The press captures the mouse, so the release reaches the button even when it happens outside.
  mouse(b->hwnd, WM_LBUTTONDOWN, 5, 5);
  EXPECT_TRUE(b->down);
  EXPECT_EQ(GetCapture(), b->hwnd);
  // (119, 29) is the last pixel inside 120 × 30, so a release there still counts as inside.
  mouse(b->hwnd, WM_LBUTTONUP, 119, 29);
  EXPECT_FALSE(b->down);
  EXPECT_NE(GetCapture(), b->hwnd);
  ASSERT_EQ(commands.size(), 1u);
  // The command carries the button's ID with code 0 in the high word and the button window as
  // lParam.
  EXPECT_EQ(LOWORD(commands[0].wp), b->ID);
  EXPECT_EQ(HIWORD(commands[0].wp), 0);
  EXPECT_EQ(commands[0].lp, reinterpret_cast<LPARAM>(b->hwnd));
  // a double click is a second press
  mouse(b->hwnd, WM_LBUTTONDBLCLK, 5, 5);
  // A double click arrives as WM_LBUTTONDBLCLK in place of a second down, and the button treats it
  // as a press.
  mouse(b->hwnd, WM_LBUTTONUP, 5, 5);
  EXPECT_EQ(commands.size(), 2u);
}

TEST_F(Controls, ButtonPostsNothingWithoutItsOwnPressAndRelease) {
  ButtonP b = NewButton(parent, "Удалить", 0, kindDanger);
  b->Move(10, 10, 120, 30);
  struct Case {
    const char* what;
    int upX, upY;
  } outside[] = {{"right", 120, 5}, {"below", 5, 30}, {"left", -1, 5}, {"above", 5, -3}};
  // Each release lies just outside the 120 × 30 rectangle: x 120 and y 30 are the first pixels
  // past the edges, and −1 and −3 lie before them.
  for (const Case& c : outside) {
    mouse(b->hwnd, WM_LBUTTONDOWN, 5, 5);
    mouse(b->hwnd, WM_LBUTTONUP, c.upX, c.upY);
    EXPECT_TRUE(commands.empty()) << c.what;
    EXPECT_FALSE(b->down) << c.what;
  }
  // a release without a press on it
  mouse(b->hwnd, WM_LBUTTONUP, 5, 5);
  EXPECT_TRUE(commands.empty());
  // the capture goes to another window between press and release
  mouse(b->hwnd, WM_LBUTTONDOWN, 5, 5);
  // Taking the capture away from the button cancels its press at once, so the later release posts
  // nothing.
  SetCapture(parent);
  EXPECT_FALSE(b->down);
  ReleaseCapture();
  mouse(b->hwnd, WM_LBUTTONUP, 5, 5);
  EXPECT_TRUE(commands.empty());
  // cancel mode drops the press too
  mouse(b->hwnd, WM_LBUTTONDOWN, 5, 5);
  // WM_CANCELMODE drops both the press and the capture.
  SendMessageW(b->hwnd, WM_CANCELMODE, 0, 0);
  EXPECT_FALSE(b->down);
  EXPECT_NE(GetCapture(), b->hwnd);
  mouse(b->hwnd, WM_LBUTTONUP, 5, 5);
  EXPECT_TRUE(commands.empty());
}

TEST_F(Controls, DisabledButtonIgnoresPresses) {
  ButtonP b = NewButton(parent, "Готово", iconCheck, kindSecondary);
  b->Move(10, 10, 120, 30);
  // SetEnabled changes both the button's own disabled flag and the window's enabled state.
  b->SetEnabled(false);
  EXPECT_TRUE(b->disabled);
  EXPECT_FALSE(IsWindowEnabled(b->hwnd));
  mouse(b->hwnd, WM_LBUTTONDOWN, 5, 5);
  EXPECT_FALSE(b->down);
  mouse(b->hwnd, WM_LBUTTONUP, 5, 5);
  EXPECT_TRUE(commands.empty());
  // pressed while enabled, disabled before the release
  b->SetEnabled(true);
  mouse(b->hwnd, WM_LBUTTONDOWN, 5, 5);
  EXPECT_TRUE(b->down);
  // Disabling mid-press clears down and releases the capture, so the release that follows posts
  // nothing.
  b->SetEnabled(false);
  EXPECT_FALSE(b->down);
  EXPECT_NE(GetCapture(), b->hwnd);
  mouse(b->hwnd, WM_LBUTTONUP, 5, 5);
  EXPECT_TRUE(commands.empty());
  // Once re-enabled, the same press and release posts again, showing the disabled path left no
  // pressed state behind.
  b->SetEnabled(true);
  mouse(b->hwnd, WM_LBUTTONDOWN, 5, 5);
  mouse(b->hwnd, WM_LBUTTONUP, 5, 5);
  EXPECT_EQ(commands.size(), 1u);
}

TEST_F(Controls, ButtonHoverAndCursor) {
  ButtonP b = NewButton(parent, "Открыть", iconFolder, kindSecondary);
  b->Move(10, 10, 120, 30);
  mouse(b->hwnd, WM_MOUSEMOVE, 5, 5);
  EXPECT_TRUE(b->hover);
  // WM_MOUSELEAVE alone clears hover.
  SendMessageW(b->hwnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(b->hover);
  HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  // The cursor is cleared first, so GetCursor afterwards shows what the button itself set.
  SetCursor(nullptr);
  // An enabled button answers WM_SETCURSOR with 1 and sets the hand cursor.
  EXPECT_EQ(SendMessageW(b->hwnd, WM_SETCURSOR, WPARAM(b->hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
  EXPECT_EQ(GetCursor(), hand);
  // disabled: the class cursor, the arrow
  b->SetEnabled(false);
  SetCursor(nullptr);
  SendMessageW(b->hwnd, WM_SETCURSOR, WPARAM(b->hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(GetCursor(), hand);
}

// A real click through the system's input queue, as a user makes it.
TEST_F(Controls, ButtonAnswersARealClick) {
  // Real input goes to the window under the cursor, so the parent must be visible and in front.
  ShowWindow(parent, SW_SHOW);
  SetForegroundWindow(parent);
  ButtonP b = NewButton(parent, "Нажми", 0, kindPrimary);
  b->Move(40, 40, 120, 30);
  UpdateWindow(parent);
  pump();
  // (100, 55) in the parent lies inside the button placed at 40..160 × 40..70.
  POINT p{100, 55};
  ClientToScreen(parent, &p);
  SetCursorPos(p.x, p.y);
  pump();
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ASSERT_EQ(SendInput(2, in, sizeof(INPUT)), 2u);
  // SendInput only queues the events, so the loop polls every 20 ms, for up to 10 seconds, until
  // the command arrives.
  for (DWORD t0 = GetTickCount(); commands.empty() && GetTickCount() - t0 < 10000;) {
    Sleep(20);
    pump();
  }
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wp), b->ID);
  EXPECT_FALSE(b->down);
}

TEST_F(Controls, ButtonWidthAndPlace) {
  // Empty text and icon 0 mean no label and no icon, which select the icon-only width (44) and the
  // bare width (30).
  ButtonP icon = NewButton(parent, "", iconPlus, kindGhost);
  ButtonP none = NewButton(parent, "", 0, kindSecondary);
  ButtonP both = NewButton(parent, "Добавить", iconPlus, kindPrimary);
  EXPECT_EQ(icon->Width(), 44);
  EXPECT_EQ(none->Width(), 30);
  int t = textWidth(nullptr, fontUI, "Добавить");
  EXPECT_GT(t, 0);
  // Icon and label together: 28 padding, 16 icon, a 7 px gap and the measured text width.
  EXPECT_EQ(both->Width(), 28 + 16 + 7 + t);
  // Place puts the button at its natural width and BtnH height and returns the x just past its
  // right edge, ready for the next control.
  EXPECT_EQ(both->Place(20, 40), 20 + both->Width());
  RECT r;
  GetWindowRect(both->hwnd, &r);
  // The screen rectangle is mapped into the parent's client coordinates so it can be compared with
  // the Place arguments.
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, both->Width());
  EXPECT_EQ(r.bottom - r.top, BtnH());
  // Negative sizes end up as a 0 × 0 window.
  both->Move(0, 0, -5, -5);
  Size2 sz = ClientRect(both->hwnd);
  EXPECT_EQ(sz.w, 0);
  EXPECT_EQ(sz.h, 0);
}

TEST_F(Controls, EveryControlTakesTheNextID) {
  // nextCtrlID is a shared counter, so the first ID is read from it, not assumed. Each new control
  // of any kind, plain edits included, takes the next value.
  int first = nextCtrlID + 1;
  ButtonP b = NewButton(parent, "a", 0, 0);
  AvailP a = NewAvail(parent);
  HWND e = NewEdit(parent, "", 0);
  ComboP c = NewCombo(parent);
  ListViewP l = NewListView(parent, {{"A", 1}}, false);
  EXPECT_EQ(b->ID, first);
  EXPECT_EQ(a->ID, first + 1);
  EXPECT_EQ(GetDlgCtrlID(e), first + 2);
  EXPECT_EQ(c->ID, first + 3);
  EXPECT_EQ(l->ID, first + 4);
  EXPECT_EQ(GetDlgCtrlID(l->hwnd), first + 4);
}

// ---- availability grid -------------------------------------------------------------------

TEST_F(Controls, AvailClicksWriteFlagsAndPostOneCommand) {
  AvailP a = NewAvail(parent);
  // Tri lets a click move a free cell to better-not and a better-not cell to busy.
  a->Tri = true;
  // The grid shows 5 days of 7 periods, all free. The flag vectors hold kWeekFlags entries,
  // addressed through BusyIdx(day, period).
  a->Set(std::vector<bool>(kWeekFlags, false), 5, 7);
  MoveWin(a->hwnd, 10, 10, 400, a->Height());
  // The height is an 18 px header, 22 px per day row and 2 px more: 18 + 110 + 2 = 130.
  EXPECT_EQ(a->Height(), 18 + 5 * 22 + 2);
  AvailMetrics m = a->metrics();
  // At 400 px wide the 7 columns are 30 px each, and the click points below are derived from these
  // metrics.
  ASSERT_EQ(m.cellW, 30);

  // a cell: free -> better-not
  mouse(a->hwnd, WM_LBUTTONDOWN, m.cellX(2) + 3, m.rowY(1) + 3);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wp), a->ID);
  EXPECT_EQ(commands[0].lp, reinterpret_cast<LPARAM>(a->hwnd));
  EXPECT_TRUE(a->Soft[BusyIdx(1, 2)]);
  EXPECT_FALSE(a->Busy[BusyIdx(1, 2)]);

  // a day label: Tuesday has free cells, so all 14 periods become better-not
  commands.clear();
  // x = 4 lies left of the first cell, among the day labels.
  mouse(a->hwnd, WM_LBUTTONDOWN, 4, m.rowY(1) + 10);
  EXPECT_EQ(commands.size(), 1u);
  // The whole day row is set, beyond the 7 shown periods, while Monday's flag 0 stays untouched.
  for (int p = 0; p < kDayPeriods; p++) EXPECT_TRUE(a->Soft[BusyIdx(1, p)] && !a->Busy[BusyIdx(1, p)]) << p;
  EXPECT_FALSE(a->Soft[0]);

  // a period header: period 4 on all six days (Saturday too)
  commands.clear();
  // y = 4 lies in the header. A header click changes all six days, including one that a 5-day grid
  // does not show.
  mouse(a->hwnd, WM_LBUTTONDOWN, m.cellX(3) + 15, 4);
  EXPECT_EQ(commands.size(), 1u);
  for (int d = 0; d < 6; d++) EXPECT_TRUE(a->Soft[BusyIdx(d, 3)]) << d;
  // A second click moves the same column from better-not to busy and posts one more command.
  mouse(a->hwnd, WM_LBUTTONDOWN, m.cellX(3) + 15, 4);
  for (int d = 0; d < 6; d++) EXPECT_TRUE(a->Busy[BusyIdx(d, 3)] && !a->Soft[BusyIdx(d, 3)]) << d;
  EXPECT_EQ(commands.size(), 2u);

  // the corner, below the rows and right of the columns: nothing
  commands.clear();
  // These snapshots show that the three misses below change no flag.
  std::vector<bool> busy = a->Busy, soft = a->Soft;
  mouse(a->hwnd, WM_LBUTTONDOWN, 3, 3);
  // rowY(5) + 1 lies below the fifth row, and cellX(7) + 1 lies right of the seventh column.
  mouse(a->hwnd, WM_LBUTTONDOWN, m.cellX(0) + 3, m.rowY(5) + 1);
  mouse(a->hwnd, WM_LBUTTONDOWN, m.cellX(7) + 1, m.rowY(0) + 3);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(a->Busy, busy);
  EXPECT_EQ(a->Soft, soft);
}

TEST_F(Controls, AvailTooNarrowForCellsIgnoresClicks) {
  AvailP a = NewAvail(parent);
  // At 33 px wide there is no room for cells, so cellW drops to zero or below.
  MoveWin(a->hwnd, 0, 0, 33, 150);
  ASSERT_LE(a->metrics().cellW, 0);
  // A click where a cell would be on a wider grid changes no flag and posts nothing.
  mouse(a->hwnd, WM_LBUTTONDOWN, 31, 30);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(std::count(a->Busy.begin(), a->Busy.end(), true), 0);
}

// ---- Edit, Combo -------------------------------------------------------------------------

TEST_F(Controls, EditHasItsCueFontAndStyle) {
  HWND e = NewEdit(parent, "Поиск…", ES_NUMBER);
  wchar_t buf[64] = {};
  ASSERT_TRUE(SendMessageW(e, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(buf), 64));
  EXPECT_EQ(fromW(buf), "Поиск…");
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(e, WM_GETFONT, 0, 0)), fontUI);
  // The given style bit is kept alongside the kit's own. There is no border and no client edge,
  // because the form paints the box around the edit itself.
  LONG_PTR st = GetWindowLongPtrW(e, GWL_STYLE);
  EXPECT_TRUE(st & ES_NUMBER);
  EXPECT_TRUE(st & ES_AUTOHSCROLL);
  EXPECT_TRUE(st & WS_TABSTOP);
  EXPECT_FALSE(st & WS_BORDER);
  EXPECT_FALSE(GetWindowLongPtrW(e, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  // An empty cue sets no banner, so the buffer stays empty.
  HWND plain = NewEdit(parent, "", 0);
  buf[0] = 0;
  SendMessageW(plain, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(buf), 64);
  EXPECT_EQ(fromW(buf), "");
}

TEST_F(Controls, ComboKeepsItsSelectedIDAcrossSetItems) {
  ComboP c = NewCombo(parent);
  // Before any SetItems nothing is selected, and SelID reports −1.
  EXPECT_EQ(c->SelID(), -1);
  // Setting items selects the first one when nothing was selected before.
  c->SetItems({"пять", "семь", "девять"}, {5, 7, 9});
  EXPECT_EQ(c->Sel(), 0);
  EXPECT_TRUE(c->SetSelID(7));
  EXPECT_EQ(c->Sel(), 1);
  // An unknown id is refused, and the selection is left as it was.
  EXPECT_FALSE(c->SetSelID(99));
  EXPECT_EQ(c->SelID(), 7);
  // the new list has 7 at another place
  c->SetItems({"a", "b", "c"}, {1, 2, 7});
  // SetItems looks up the previously selected id in the new list and reselects it by id, not by
  // position.
  EXPECT_EQ(c->SelID(), 7);
  EXPECT_EQ(c->Sel(), 2);
  // without 7 the first item
  c->SetItems({"x", "y"}, {3, 4});
  EXPECT_EQ(c->Sel(), 0);
  EXPECT_EQ(c->SelID(), 3);
  // empty: nothing selected
  c->SetItems({}, {});
  EXPECT_EQ(c->Sel(), -1);
  EXPECT_EQ(c->SelID(), -1);
  // without ids: 0 .. n-1
  c->SetItems({"0", "1", "2"});
  // Without ids, each item's id is its position.
  EXPECT_EQ(c->ids, (std::vector<int>{0, 1, 2}));
  c->SetSel(2);
  EXPECT_EQ(c->SelID(), 2);
  // numItems(4, 14, …) gives the eleven ids 4 to 14. The previous id 2 is absent, so the first
  // item, 4, is selected.
  c->SetItems(numItems(4, 14, " ч"));
  EXPECT_EQ(c->SelID(), 4);
  EXPECT_EQ(int(SendMessageW(c->hwnd, CB_GETCOUNT, 0, 0)), 11);
}

TEST_F(Controls, ComboShowsAPickWithItsExtraItem) {
  ComboP c = NewCombo(parent);
  c->SetItems(numItems(1, 36, " ч."));
  c->SetSelID(12);
  // a stored 40: the list gains the item and shows it, whatever was selected before
  c->SetPick(pickValue(numItems(1, 36, " ч."), 40, ValueRule::extra([](int n) { return std::to_string(n) + " ч."; })));
  EXPECT_EQ(int(SendMessageW(c->hwnd, CB_GETCOUNT, 0, 0)), 37);
  EXPECT_EQ(c->SelID(), 40);
  // the next record loses it again
  c->SetPick(pickValue(numItems(1, 36, " ч."), 18, ValueRule::nearest()));
  EXPECT_EQ(int(SendMessageW(c->hwnd, CB_GETCOUNT, 0, 0)), 36);
  EXPECT_EQ(c->SelID(), 18);
}

TEST_F(Controls, UserSelectionReachesTheParentAsSelChange) {
  ComboP c = NewCombo(parent);
  c->SetItems({"a", "b"}, {10, 20});
  c->Move(10, 10, 150);
  // a keyboard choice by the user
  SetFocus(c->hwnd);
  // A down arrow on the closed drop-down moves from item 0 to item 1, and the control notifies the
  // parent with CBN_SELCHANGE as it would for a user's choice.
  SendMessageW(c->hwnd, WM_KEYDOWN, VK_DOWN, 0);
  pump();
  EXPECT_EQ(c->SelID(), 20);
  bool seen = false;
  // Other notifications may arrive too, so the search looks for one matching command rather than
  // counting them.
  for (const Posted& p : commands)
    if (LOWORD(p.wp) == c->ID && HIWORD(p.wp) == CBN_SELCHANGE) seen = true;
  EXPECT_TRUE(seen);
}

// The open list of a real drop-down: its window and the width of its text area.
struct OpenList {
  HWND hwnd = nullptr;
  int client = 0, outer = 0;
};
OpenList openList(const Combo& c) {
  // Opens the real drop-down so its list window exists and is sized, measures it, then closes it
  // again.
  SendMessageW(c.hwnd, CB_SHOWDROPDOWN, TRUE, 0);
  pump();
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  OpenList r;
  // If the query fails or the list did not appear, hwnd stays null, which the caller asserts
  // against.
  if (!GetComboBoxInfo(c.hwnd, &info) || !IsWindowVisible(info.hwndList)) return r;
  r.hwnd = info.hwndList;
  RECT cr{}, wr{};
  GetClientRect(r.hwnd, &cr);
  GetWindowRect(r.hwnd, &wr);
  // client is the text area; outer also includes the list's frame and any scroll bar.
  r.client = int(cr.right - cr.left);
  r.outer = int(wr.right - wr.left);
  SendMessageW(c.hwnd, CB_SHOWDROPDOWN, FALSE, 0);
  pump();
  return r;
}

// An item wider than its box reads whole in the open list, which stays on the screen; short
// items keep the box's width.
TEST_F(Controls, ComboOpensAsWideAsItsWidestItemWithinTheScreen) {
  ShowWindow(parent, SW_SHOW);
  ComboP c = NewCombo(parent);
  c->Move(10, 10, 150);
  const std::string longest = "Авто: кабинет учителя или предмета";
  // The longest item must really exceed the 150 px box, or the first case would prove nothing.
  ASSERT_GT(textWidth(nullptr, fontUI, longest), 150);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(c->hwnd, MONITOR_DEFAULTTONEAREST), &mi));
  // The work-area width of the combo's monitor is the limit the open list must keep within.
  const int screenW = int(mi.rcWork.right - mi.rcWork.left);
  struct {
    std::vector<std::string> items;
    int atLeast;  // the list's text area
    int atMost;   // the list's window
  } const cases[] = {
      {{longest, "101"}, textWidth(nullptr, fontUI, longest), screenW},
      {{"1", "2"}, 146, 150},
      {{std::string(200, 'W'), "1"}, screenW * 9 / 10, screenW},
  };
  // Short items give at least 146 px of text area inside a window no wider than the box's own 150.
  // The 200-W item is bounded by the screen: its text area is at least nine tenths of the work
  // area and its window no wider than the work area.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.items[0].substr(0, 40));
    c->SetItems(k.items);
    OpenList l = openList(*c);
    ASSERT_TRUE(l.hwnd);
    EXPECT_GE(l.client, k.atLeast);
    EXPECT_LE(l.outer, k.atMost);
  }
  // a pick's items measure the same way
  c->SetPick(pickValue(ComboItems{{"1", longest}, {1, 2}}, 1, ValueRule::nearest()));
  // SetPick measures its items as SetItems does, so the long label still widens the list.
  EXPECT_GE(openList(*c).client, textWidth(nullptr, fontUI, longest));
}

// ---- ListView ----------------------------------------------------------------------------

int colWidth(const ListView& lv, int i) { return int(SendMessageW(lv.hwnd, LVM_GETCOLUMNWIDTH, WPARAM(i), 0)); }

TEST_F(Controls, ListViewsShareOneRowImageListThatOutlivesThem) {
  ListViewP a = NewListView(parent, {{"A", 1}}, false);
  // The small image list of a list view sets its row height.
  HIMAGELIST il = reinterpret_cast<HIMAGELIST>(SendMessageW(a->hwnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
  ASSERT_TRUE(il);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(il, &cx, &cy);
  // The image is 1 × 26: one pixel wide, and only there to make the rows 26 high.
  EXPECT_EQ(cx, 1);
  EXPECT_EQ(cy, 26);
  // Destroying the first list must leave the shared image list alive for the next one.
  DestroyWindow(a->hwnd);
  ListViewP b = NewListView(parent, {{"B", 1}}, true);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(b->hwnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), il);
  cy = 0;
  // Querying the icon size succeeds only while the image list still exists.
  EXPECT_TRUE(ImageList_GetIconSize(il, &cx, &cy));
  EXPECT_EQ(cy, 26);
}

TEST_F(Controls, ListViewColumnsShareItsWidthByWeight) {
  ListViewP lv = NewListView(parent, {{"Имя", 1}, {"Класс", 2}, {"Часы", 2}}, false);
  // Before any Move, the first column is 100 wide.
  EXPECT_EQ(colWidth(*lv, 0), 100);
  // 524 wide leaves 500 for the columns once 24 px are set aside, shared 1:2:2 into 100, 200 and
  // 200.
  lv->Move(0, 0, 524, 300);
  EXPECT_EQ(colWidth(*lv, 0), 100);
  EXPECT_EQ(colWidth(*lv, 1), 200);
  EXPECT_EQ(colWidth(*lv, 2), 200);
  lv->Add(5, {"a", "b", "c"});
  // New columns clear the rows and ids, and the header then holds just the two new columns.
  lv->SetCols({{"A", 0}, {"B", 0}});
  EXPECT_EQ(lv->Count(), 0);
  EXPECT_TRUE(lv->ids.empty());
  HWND header = reinterpret_cast<HWND>(SendMessageW(lv->hwnd, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)), 2);
  lv->Move(0, 0, 524, 300);
  // At this width, columns of weight 0 each get 36.
  EXPECT_EQ(colWidth(*lv, 0), 36);
  EXPECT_EQ(colWidth(*lv, 1), 36);
}

TEST_F(Controls, ListViewRowsIDsSelectionAndCheckBoxes) {
  ListViewP lv = NewListView(parent, {{"Имя", 1}, {"Часы", 1}}, true);
  lv->Move(0, 0, 400, 300);
  // Passing true to NewListView turns on check boxes.
  EXPECT_TRUE(SendMessageW(lv->hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES);
  // Add returns the new row's index, and it accepts a row with fewer cells than columns, or with
  // none.
  EXPECT_EQ(lv->Add(11, {"Иванова", "18"}), 0);
  EXPECT_EQ(lv->Add(12, {}), 1);
  EXPECT_EQ(lv->Add(13, {"Петров"}), 2);
  EXPECT_EQ(lv->Count(), 3);
  EXPECT_EQ(lv->ids, (std::vector<int>{11, 12, 13}));
  // the shared image list sets the row height
  RECT r{};
  r.left = LVIR_BOUNDS;
  SendMessageW(lv->hwnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  // (the system may add a pixel of padding)
  EXPECT_GE(r.bottom - r.top, 26);
  EXPECT_LE(r.bottom - r.top, 27);

  EXPECT_EQ(lv->Sel(), -1);
  // Unlike Combo, SelID reports 0, not −1, when no row is selected.
  EXPECT_EQ(lv->SelID(), 0);
  lv->Select(1);
  EXPECT_EQ(lv->Sel(), 1);
  EXPECT_EQ(lv->SelID(), 12);
  EXPECT_TRUE(lv->SelectID(13));
  EXPECT_EQ(lv->Sel(), 2);
  // An unknown id leaves the selection unchanged.
  EXPECT_FALSE(lv->SelectID(99));
  EXPECT_EQ(lv->Sel(), 2);
  lv->Unselect();
  EXPECT_EQ(lv->Sel(), -1);
  lv->Select(7);  // no such row: nothing
  EXPECT_EQ(lv->Sel(), -1);

  EXPECT_FALSE(lv->Checked(0));
  lv->SetChecked(1, true);
  EXPECT_TRUE(lv->Checked(1));
  EXPECT_FALSE(lv->Checked(0));
  EXPECT_FALSE(lv->Checked(2));
  // In the list-view API row −1 addresses every item; this checks that SetChecked(−1) changes no
  // row.
  lv->SetChecked(-1, true);  // not every row
  EXPECT_FALSE(lv->Checked(0));
  lv->SetChecked(1, false);
  EXPECT_FALSE(lv->Checked(1));

  // Clear drops rows and ids together, so SelID falls back to 0.
  lv->Clear();
  EXPECT_EQ(lv->Count(), 0);
  EXPECT_TRUE(lv->ids.empty());
  EXPECT_EQ(lv->SelID(), 0);
}

std::string cellText(const ListView& lv, int row, int col) {
  wchar_t buf[64] = {};
  // LVM_GETITEMTEXTW copies the cell named by iSubItem in the given row into the 64-character
  // buffer.
  LVITEMW it{};
  it.iSubItem = col;
  it.pszText = buf;
  it.cchTextMax = 64;
  SendMessageW(lv.hwnd, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&it));
  return utf16ToUtf8(reinterpret_cast<const char16_t*>(buf));
}

std::vector<std::string> rowTexts(const ListView& lv, int row) {
  // Reads the first two cells of a row, the number of columns these tests use.
  return {cellText(lv, row, 0), cellText(lv, row, 1)};
}

TEST_F(Controls, ListViewFillKeepsUnchangedRowsAndRewritesTheOthersInPlace) {
  ListViewP lv = NewListView(parent, {{"Имя", 1}, {"Часы", 1}}, false);
  lv->Move(0, 0, 400, 300);
  using Rows = std::vector<std::vector<std::string>>;
  // Fill takes ids and row texts in parallel, one id per row.
  lv->Fill({1, 2, 3}, Rows{{"5А", "30"}, {"5Б", "31"}, {"6А", "32"}});
  ASSERT_EQ(lv->Count(), 3);
  EXPECT_EQ(rowTexts(*lv, 2), (std::vector<std::string>{"6А", "32"}));
  lv->Select(1);
  // From here on, listNotes records every row the list makes or deletes.
  listNotes.clear();

  // the same records, one figure changed: no row made or deleted, the selection stays
  lv->Fill({1, 2, 3}, Rows{{"5А", "30"}, {"5Б", "29"}, {"6А", "32"}});
  // No insert or delete notification arrived: the changed row was rewritten in place, and so the
  // selection survives.
  EXPECT_TRUE(listNotes.empty());
  EXPECT_EQ(lv->SelID(), 2);
  EXPECT_EQ(rowTexts(*lv, 1), (std::vector<std::string>{"5Б", "29"}));

  struct Case {
    const char* what;
    std::vector<int> ids;
    Rows rows;
    int sel;  // the selected row after the fill
  };
  // Each case first tries to select row 1, then fills. In no case does row 1 keep its earlier
  // record, so no case keeps a selection.
  for (const Case& c : {
           Case{"another record in the selected row loses the selection", {1, 4, 3}, {{"5А", "30"}, {"7А", ""}, {"6А", "32"}}, -1},
           Case{"fewer rows", {1}, {{"5А", "30"}}, -1},
           Case{"more rows, fewer cells", {1, 5, 6}, {{"5А"}, {"8А", "1"}, {"9А", "2"}}, -1},
           Case{"none", {}, {}, -1},
       }) {
    lv->Select(1);
    lv->Fill(c.ids, c.rows);
    EXPECT_EQ(lv->ids, c.ids) << c.what;
    ASSERT_EQ(lv->Count(), int(c.rows.size())) << c.what;
    EXPECT_EQ(lv->Sel(), c.sel) << c.what;
    for (size_t i = 0; i < c.rows.size(); i++) {
      // Missing cells read back as empty, so the expected row is padded to two cells.
      std::vector<std::string> want = c.rows[i];
      want.resize(2);
      EXPECT_EQ(rowTexts(*lv, int(i)), want) << c.what << ", row " << i;
    }
  }

  // the same columns keep the rows; other columns take them away
  lv->Fill({1}, Rows{{"5А", "30"}});
  // SetCols with identical columns leaves the rows alone; changing one column name clears the rows
  // and ids.
  lv->SetCols({{"Имя", 1}, {"Часы", 1}});
  EXPECT_EQ(lv->Count(), 1);
  lv->SetCols({{"Имя", 1}, {"Часов", 1}});
  EXPECT_EQ(lv->Count(), 0);
  EXPECT_TRUE(lv->ids.empty());
  lv->Fill({7}, Rows{{"10А", "5"}});  // after Clear too
  EXPECT_EQ(rowTexts(*lv, 0), (std::vector<std::string>{"10А", "5"}));
}

TEST_F(Controls, ListViewColumnWidthsAreSetOncePerWidth) {
  ListViewP lv = NewListView(parent, {{"Имя", 1}, {"Часы", 1}}, false);
  // 424 wide gives (424 − 24) / 2 = 200 per column.
  lv->Move(0, 0, 424, 300);
  EXPECT_EQ(colWidth(*lv, 0), 200);
  SendMessageW(lv->hwnd, LVM_SETCOLUMNWIDTH, 0, 150);  // dragged by the user
  // Same width with a new position and height: the user's 150 stays, because widths are reset only
  // when the width changes.
  lv->Move(10, 20, 424, 200);
  EXPECT_EQ(colWidth(*lv, 0), 150);
  // The new width of 224 resets the columns to (224 − 24) / 2 = 100.
  lv->Move(10, 20, 224, 200);
  EXPECT_EQ(colWidth(*lv, 0), 100);
}

// A cell its column cuts shows its whole text as the list's tip while the mouse is over it; a
// cell that fits, and the space below the rows, show none.
TEST_F(Controls, ListViewCellCutByItsColumnHasItsWholeTextAsTip) {
  ListViewP lv = NewListView(parent, {{"Урок", 1}, {"Учитель", 1}}, false);
  ShowWindow(parent, SW_SHOW);
  lv->Move(0, 0, 24 + 2 * 70, 300);  // columns 70 px wide
  const std::string lesson = "1 · 08:00–08:45";
  lv->Fill({1, 2}, {{lesson, "Ан"}, {"2", "Петрова Анна Сергеевна"}});
  pump();
  // LVM_GETSUBITEMRECT takes the column in top and the part wanted in left. The lambda returns the
  // centre of the label part.
  auto cell = [&](int row, int col) {
    RECT r{};
    r.top = col;
    r.left = LVIR_LABEL;
    SendMessageW(lv->hwnd, LVM_GETSUBITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  // Moves the mouse to a point, runs the queue, and reads the tip text the parent holds for the
  // list window.
  auto tipOver = [&](POINT p) {
    SendMessageW(lv->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    pump();
    return tipTextOf(parent, reinterpret_cast<uintptr_t>(lv->hwnd));
  };
  struct Case {
    int row, col;
    std::string tip;
  } cases[] = {{0, 0, lesson}, {0, 1, ""}, {1, 1, "Петрова Анна Сергеевна"}, {1, 0, ""}, {0, 0, lesson}};
  // The last case repeats the first, showing the tip comes back after a cell without one. CutText
  // is checked both directly and through the tip.
  for (const Case& c : cases) {
    EXPECT_EQ(lv->CutText(c.row, c.col), c.tip) << c.row << "," << c.col;
    EXPECT_EQ(tipOver(cell(c.row, c.col)), c.tip) << c.row << "," << c.col;
  }
  // Below the two rows no cell is hit, so there is no tip.
  EXPECT_EQ(tipOver({40, 280}), "");
  // wide columns cut nothing
  lv->Move(0, 0, 24 + 2 * 300, 300);
  // At 300 px per column no cell is cut.
  EXPECT_EQ(lv->CutText(0, 0), "");
  EXPECT_EQ(tipOver(cell(1, 1)), "");
}

// A column header its column cuts shows its whole name as the tip while the mouse is over it; a
// header that fits shows none.
TEST_F(Controls, ListViewHeaderCutByItsColumnHasItsWholeNameAsTip) {
  const std::string wide = "Не работает в эти дни";
  ListViewP lv = NewListView(parent, {{"Ч", 1}, {wide, 1}}, false);
  ShowWindow(parent, SW_SHOW);
  // The header is a separate window with its own tip, keyed by its own handle.
  HWND head = reinterpret_cast<HWND>(SendMessageW(lv->hwnd, LVM_GETHEADER, 0, 0));
  ASSERT_TRUE(head);
  auto tipOver = [&](int col) {
    RECT r{};
    SendMessageW(head, HDM_GETITEMRECT, WPARAM(col), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    POINT at = p;
    ClientToScreen(head, &at);
    SetCursorPos(at.x, at.y);  // the mouse is there: no leave comes
    SendMessageW(head, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    pump();
    return tipTextOf(parent, reinterpret_cast<uintptr_t>(head));
  };
  lv->Move(0, 0, 24 + 2 * 60, 300);  // columns 60 px wide
  // At 60 px the long name is cut and HeadCutText returns it whole, while the one-letter name
  // fits.
  EXPECT_EQ(lv->HeadCutText(1), wide);
  EXPECT_EQ(tipOver(1), wide);
  EXPECT_EQ(tipOver(0), "");
  lv->Move(0, 0, 24 + 2 * 300, 300);
  EXPECT_EQ(tipOver(1), "");
  // the mouse into the rows: the header's tip goes
  lv->Move(0, 0, 24 + 2 * 60, 300);
  EXPECT_EQ(tipOver(1), wide);
  // A mouse move among the list's rows clears the header's tip.
  SendMessageW(lv->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(40, 200));
  EXPECT_EQ(tipTextOf(parent, reinterpret_cast<uintptr_t>(head)), "");
  // The cursor is moved away so it does not rest over a control in the next test.
  SetCursorPos(0, 0);
}

// A list cell and a drop-down item get the first 260 letters of a longer text and "…"; the list
// keeps its first thousand letters for the cell's tip.
TEST_F(Controls, ListAndDropDownGetAtMostTheFirst260LettersOfAText) {
  std::string huge;
  while (huge.size() < 2 * 100000) huge += "Имя ";
  // Each "Имя " adds 4 runes in 7 bytes, so 200,000 bytes hold about 114,000 runes, enough to cut
  // to exactly 100,000.
  huge = firstRunes(huge, 100000);
  // The expected cell text is the first 260 runes and an ellipsis, in UTF-16 as the control stores
  // it.
  const std::u16string shown = utf8ToUtf16(firstRunes(huge, 260) + "…");
  ListViewP lv = NewListView(parent, {{"Имя", 1}, {"Класс", 1}}, false);
  lv->Move(0, 0, 400, 200);
  lv->Fill({1}, {{huge, huge}});
  for (int col : {0, 1}) {
    // The buffer is far larger than the text, so any shortening comes from the list, not from the
    // buffer.
    std::vector<wchar_t> buf(300000);
    LVITEMW it{};
    it.iSubItem = col;
    it.pszText = buf.data();
    it.cchTextMax = int(buf.size());
    // LVM_GETITEMTEXTW returns the number of characters copied.
    int n = int(SendMessageW(lv->hwnd, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&it)));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buf.data()), size_t(n)), shown) << col;
    // CutText keeps the longer tip cut, kListTipRunes, not the shown 260.
    EXPECT_EQ(lv->CutText(0, col), cutRunes(huge, kListTipRunes)) << col;
  }
  ComboP c = NewCombo(parent);
  c->SetItems({huge, "5А"});
  // The drop-down item is cut the same way, while a short label is kept as it is, 2 UTF-16 units.
  EXPECT_EQ(SendMessageW(c->hwnd, CB_GETLBTEXTLEN, 0, 0), LRESULT(shown.size()));
  EXPECT_EQ(SendMessageW(c->hwnd, CB_GETLBTEXTLEN, 1, 0), 2);
}

// A stored text of 100,000 letters: a list keeps a thousand of them for the cell's tip and shows
// its 260, a drop-down list keeps and shows its 260; the same text again changes nothing.
TEST_F(Controls, ListsKeepOnlyWhatTheyShowOfALongText) {
  std::string name = "Иванова";
  while (name.size() < 300000) name += " длинное имя";
  name = firstRunes(name, 100000);
  ListViewP lv = NewListView(parent, {{"Учитель", 1}, {"Часов", 1}}, false);
  lv->Move(0, 0, 24 + 2 * 70, 300);
  lv->Fill({1}, {{name, "18"}});
  const std::string tip = lv->CutText(0, 0);
  // 1000 runes plus the single ellipsis that cutRunes appends.
  EXPECT_EQ(runeCount(tip), 1001u);
  EXPECT_EQ(tip, cutRunes(name, 1000));
  wchar_t shown[1000] = {};
  LVITEMW it{};
  it.pszText = shown;
  it.cchTextMax = 1000;
  // The cell itself shows only the kListCellRunes cut.
  SendMessageW(lv->hwnd, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&it));
  EXPECT_EQ(fromW(shown), cutRunes(name, kListCellRunes));
  lv->Select(0);
  // Filling in the same long text again leaves the row unchanged, so its selection stays.
  lv->Fill({1}, {{name, "18"}});
  EXPECT_EQ(lv->Sel(), 0) << "the row did not change";

  ComboP c = NewCombo(parent);
  c->SetItems({"— нет —", name}, {0, 5});
  ASSERT_EQ(c->labels.size(), 2u);
  // The combo stores its labels already cut, so the long text is not kept whole.
  EXPECT_EQ(c->labels[1], cutRunes(name, kListCellRunes));
  c->SetSelID(5);
  // The same items again keep id 5 selected.
  c->SetItems({"— нет —", name}, {0, 5});
  EXPECT_EQ(c->SelID(), 5);
  // A pick's items go through the same cutting, and orElse(0) selects the 0 entry because it is
  // present.
  c->SetPick(pickValue(ComboItems{{"— нет —", name}, {0, 5}}, 0, ValueRule::orElse(0)));
  EXPECT_EQ(c->labels[1], cutRunes(name, kListCellRunes));
  EXPECT_EQ(c->SelID(), 0);
}

TEST_F(Controls, NoRedrawLeavesAWindowShownOrHiddenAsItWas) {
  ListViewP lv = NewListView(parent, {{"Имя", 1}}, false);
  ShowWindow(parent, SW_SHOWNA);
  for (bool shown : {true, false}) {
    // Each pass starts shown or hidden, and two nested NoRedraw guards on the same window must
    // together restore that state when they end.
    lv->Show(shown);
    {
      NoRedraw outer(lv->hwnd);
      NoRedraw inner(lv->hwnd);
      // The fill done inside the guards still takes effect.
      lv->Fill({1, 2}, {{"5А"}, {"5Б"}});
    }
    EXPECT_EQ(IsWindowVisible(lv->hwnd) != FALSE, shown);
    EXPECT_EQ(lv->Count(), 2);
  }
}

TEST_F(Controls, ListViewColorsCellsThroughItsColorFunction) {
  ListViewP lv = NewListView(parent, {{"Имя", 1}, {"Часы", 1}}, false);
  lv->Move(0, 0, 400, 200);
  lv->Add(1, {"Иванова", "ЖЖЖЖЖЖ"});
  lv->Add(2, {"Петров", "ЖЖЖЖЖЖ"});
  std::set<std::pair<int, int>> asked;
  // Color is asked for each cell and returns that cell's text color; here only row 1, column 1 is
  // red.
  lv->Color = [&](int row, int col) -> uint32_t {
    asked.insert({row, col});
    return row == 1 && col == 1 ? 0xFF0000 : 0;
  };
  Canvas c(400, 200);
  // WM_PRINTCLIENT draws the list into the canvas through custom draw, which the parent procedure
  // routes.
  SendMessageW(lv->hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(c.dc()), PRF_CLIENT | PRF_ERASEBKGND);
  pump();
  EXPECT_TRUE(asked.count({0, 0}));
  EXPECT_TRUE(asked.count({0, 1}));
  EXPECT_TRUE(asked.count({1, 0}));
  EXPECT_TRUE(asked.count({1, 1}));
  // red text only in the cell the function colored
  RECT cell{};
  // Asks for the whole bounds of subitem 1 in row 1.
  cell.top = 1;
  cell.left = LVIR_BOUNDS;
  SendMessageW(lv->hwnd, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell));
  auto reddish = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) {
        uint32_t p = c.pixel(x, y);
        // Counts strongly red pixels by channel thresholds: red above 150, green and blue below
        // 110.
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (r > 150 && g < 110 && b < 110) n++;
      }
    return n;
  };
  EXPECT_GT(reddish(cell.left, cell.top, cell.right, cell.bottom), 0);
  RECT other{};
  other.top = 1;
  other.left = LVIR_BOUNDS;
  SendMessageW(lv->hwnd, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&other));
  // The same column in row 0 got color 0 and shows no red.
  EXPECT_EQ(reddish(other.left, other.top, other.right, other.bottom), 0);
}

// ---- Form --------------------------------------------------------------------------------

RECT childRect(HWND parent, HWND h) {
  // Takes the window's screen rectangle and maps it into parent client coordinates.
  RECT r;
  GetWindowRect(h, &r);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(Controls, FormLaysOutItsFieldsAndReadsThem) {
  Form f;
  f.parent = parent;
  // Each field gets a label and a control, and Layout positions them later.
  FItemP name = f.Edit("Название", "например, 5А", 0);
  FItemP hours = f.Edit("Часов", "", ES_NUMBER);
  // Half fields share a row, so hours and room sit side by side.
  hours->Half = true;
  FItemP room = f.Combo("Кабинет");
  room->Half = true;
  // Layout at x 20, y 100 and width 310 returns the y below the fields: two rows of 61, one for
  // the full-width name and one for the pair of halves.
  int end = f.Layout(20, 100, 310);
  EXPECT_EQ(end, 100 + 2 * 61);
  EXPECT_EQ(f.Ctrls(), (std::vector<HWND>{name->Edit, hours->Edit, room->Combo->hwnd}));
  EXPECT_EQ(room->Hwnd(), room->Combo->hwnd);
  EXPECT_EQ(name->Hwnd(), name->Edit);

  RECT e = childRect(parent, name->Edit);
  // An edit is one font line plus 2 px high.
  int eh = fontHeight(fontUI) + 2;
  // The edit is inset 8 px on each side of its field: it starts at 20 + 8 = 28 and is 310 − 16
  // wide.
  EXPECT_EQ(e.left, 28);
  EXPECT_EQ(e.right - e.left, 310 - 16);
  EXPECT_EQ(e.bottom - e.top, eh);
  // The box starts 21 px below the row top, below the label, and is 30 high, and the edit is
  // centred vertically in it.
  EXPECT_EQ(e.top, 121 + (30 - eh) / 2);
  RECT cb = childRect(parent, room->Combo->hwnd);
  // The second half starts at 180 = 20 + 150 + 10: a half width of 150 plus a 10 px gap.
  EXPECT_EQ(cb.left, 180);
  // The second row starts at 161, then come 21 px for the label and 2 px more.
  EXPECT_EQ(cb.top, 100 + 61 + 21 + 2);
  EXPECT_EQ(cb.right - cb.left, 150);

  name->SetText("Кабинет «Физика»");
  EXPECT_EQ(name->Text(), "Кабинет «Физика»");
  hours->SetText("42");
  // Int parses the text and returns the given default when the text is empty or not a number.
  EXPECT_EQ(hours->Int(7), 42);
  hours->SetText("");
  EXPECT_EQ(hours->Int(7), 7);
  name->SetText("abc");
  EXPECT_EQ(name->Int(-1), -1);
  // A combo field with no items reads as empty text and as the default number.
  EXPECT_EQ(room->Text(), "");
  EXPECT_EQ(room->Int(3), 3);

  // the labels and the edit boxes are painted by the form
  Canvas c(400, 300, 0x00FF00);
  // On a green canvas the form paints the edit's bordered white box itself. The combo gets no box,
  // so the green shows through behind it.
  f.Paint(c.dc());
  EXPECT_EQ(c.pixel(20 + 100, 121), 0xCDD3DCu);      // box border of the first edit
  EXPECT_EQ(c.pixel(20 + 100, 121 + 15), 0xFFFFFFu); // its fill
  EXPECT_EQ(c.pixel(180 + 50, 182 + 15), 0x00FF00u); // no box behind the drop-down list
}

// ---- the picture sheet -------------------------------------------------------------------

void blitFrom(const Canvas& src, const Canvas& dst, int x, int y) {
  // Copies the whole source canvas to (x, y) on the destination.
  BitBlt(dst.dc(), x, y, src.width(), src.height(), src.dc(), 0, 0, SRCCOPY);
}

// Draws a small muted caption, 20 px high.
void label(const Canvas& c, const char* s, int x, int y, int w) { textL(c.dc(), s, x, y, w, 20, fontSmall, colMuted); }

TEST_F(Controls, SheetOfButtonsAndGrids) {
  // Paints every kind in every state, some button shapes and the availability grids onto one sheet
  // and saves it as a PNG in the build directory. Only the grid colors at the end are asserted.
  const int W = 980, H = 760;
  Canvas sheet(W, H, 0xF3F4F6);
  const char* kinds[] = {"Secondary", "Primary", "Danger", "Ghost", "Toggle off", "Toggle on"};
  struct St {
    const char* name;
    bool hover, down, disabled;
  } states[] = {{"plain", false, false, false},
                {"hover", true, false, false},
                {"down", true, true, false},
                {"disabled", false, false, true}};
  const int colW = 200, rowH = 46, x0 = 110, y0 = 40;
  textL(sheet.dc(), "Buttons, theme 10", 10, 2, 400, 16, fontBold, colInk);
  for (int s = 0; s < 4; s++) label(sheet, states[s].name, x0 + s * colW, y0 - 22, colW);
  for (int k = 0; k < 6; k++) {
    label(sheet, kinds[k], 10, y0 + k * rowH + 5, 100);
    for (int s = 0; s < 4; s++) {
      Button b;
      // The first five rows use the row index itself as Kind, and the sixth row is the toggle with
      // On set.
      b.Kind = k < 5 ? k : kindToggle;
      b.On = k == 5;
      b.Text = k == 2 ? "Удалить" : k == 3 ? "Очистить" : "Сохранить";
      b.Icon = k == 2 ? iconTrash : k == 1 ? iconPlay : iconSave;
      b.hover = states[s].hover;
      b.down = states[s].down;
      b.disabled = states[s].disabled;
      // Each button is painted at its natural width into its own canvas and then copied onto the
      // sheet.
      int w = btnWidth(true, true, textWidth(nullptr, fontUI, b.Text));
      Canvas c(w, BtnH());
      b.paint(c.dc(), w, BtnH());
      blitFrom(c, sheet, x0 + s * colW, y0 + k * rowH);
    }
  }
  // icon-only, text-only and a narrow button whose label does not fit
  int y = y0 + 6 * rowH;
  label(sheet, "shapes", 10, y + 5, 100);
  struct Shape {
    const char* text;
    int icon, w;
  } shapes[] = {{"", iconPlus, 0}, {"Только текст", 0, 0}, {"Очень длинная надпись кнопки", iconSave, 120}};
  int x = x0;
  for (const Shape& sh : shapes) {
    Button b;
    b.Text = sh.text;
    b.Icon = sh.icon;
    // A shape with w 0 gets its natural width; the last one is forced to 120, so its long label
    // cannot fit.
    int w = sh.w ? sh.w : btnWidth(sh.icon != 0, *sh.text != 0, textWidth(nullptr, fontUI, sh.text));
    Canvas c(w, BtnH());
    b.paint(c.dc(), w, BtnH());
    blitFrom(c, sheet, x, y);
    x += w + 20;
  }
  // a theme without a second color: the primary button is flat
  applyTheme(0);
  {
    Button b;
    b.Kind = kindPrimary;
    b.Text = "Синяя тема";
    int w = btnWidth(false, true, textWidth(nullptr, fontUI, b.Text));
    Canvas c(w, BtnH());
    b.paint(c.dc(), w, BtnH());
    blitFrom(c, sheet, x, y);
  }
  // Theme 10 is put back because the suite's setup applies it only once per process.
  applyTheme(10);

  // the grids: two states, and three states with the day's lesson counts
  y += 60;
  textL(sheet.dc(), "Availability: 2 states (5 x 7), 3 states (6 x 8, Monday 5 lessons)", 10, y, 700, 24, fontBold,
        colInk);
  y += 30;
  Avail two;
  two.Set(std::vector<bool>(kWeekFlags, false), 5, 7);
  // Day 4 is busy in every period, plus two single busy cells.
  for (int p = 0; p < 7; p++) two.setState(4, p, availBusy);
  two.setState(0, 0, availBusy);
  two.setState(2, 6, availBusy);
  Canvas g2(260, two.Height());
  two.paint(g2.dc(), g2.width(), g2.height());
  blitFrom(g2, sheet, 20, y);

  Avail three;
  three.Tri = true;
  three.Set(std::vector<bool>(kWeekFlags, false), 6, 8);
  // DayP gives the lessons per day. Monday has 5, so period index 6 lies beyond them.
  three.DayP = {5, 0, 6};
  three.setState(0, 1, availSoft);
  three.setState(0, 6, availBusy);  // beyond Monday's lessons: grey
  three.setState(1, 2, availBusy);
  three.setState(1, 3, availSoft);
  // Period index 7 is better-not on all six days.
  for (int d = 0; d < 6; d++) three.setState(d, 7, availSoft);
  Canvas g3(300, three.Height());
  three.paint(g3.dc(), g3.width(), g3.height());
  blitFrom(g3, sheet, 320, y);

  // a narrow grid: cells shrink
  Canvas gn(30 + 7 * 18, two.Height());
  // The same two-state grid is painted into 30 + 7 × 18 px, so its cells must shrink to fit.
  two.paint(gn.dc(), gn.width(), gn.height());
  blitFrom(gn, sheet, 660, y);

  // the top-left of the three-state grid, four times as large, to judge the marks
  y += three.Height() + 20;
  label(sheet, "x4", 10, y, 40);
  // The 150 × 40 region starting just under the 18 px header is scaled up four times.
  StretchBlt(sheet.dc(), 40, y, 150 * 4, 40 * 4, g3.dc(), 0, 18 + 22 * 0, 150, 40, SRCCOPY);

  std::string path = std::string(KEL_BUILD_DIR) + "/kit-controls-sheet.png";
  // The sheet is written out for inspection, and a failed save fails the test.
  ASSERT_TRUE(sheet.savePng(path)) << path;

  // spot checks of the grid cells: free green, busy red, better-not yellow, beyond grey
  AvailMetrics m = availMetrics(g3.width(), three.P);
  auto centre = [&](const Canvas& c, const AvailMetrics& mm, int d, int p, int dx) {
    // Samples 3 px right of and 4 px below a cell's top-left corner, inside the cell's own color.
    return c.pixel(mm.cellX(p) + 3 + dx, mm.rowY(d) + 4);
  };
  // A free cell blends the success color 85% toward white.
  EXPECT_EQ(centre(g3, m, 0, 0, 0), mix(colSuccess, 0xFFFFFF, 0.85));
  EXPECT_EQ(centre(g3, m, 1, 2, 0), 0xFDD8D8u);
  EXPECT_EQ(centre(g3, m, 1, 3, 0), 0xFFF1C2u);
  // Monday's period index 6 is beyond its 5 lessons, so it shows grey even though it was marked
  // busy.
  EXPECT_EQ(centre(g3, m, 0, 6, 0), 0xECEEF2u);
  EXPECT_EQ(centre(g3, m, 0, 1, 0), 0xFFF1C2u);
}

}  // namespace
}  // namespace kel
