// The scrolling card's view window under Wine: the messages of its controls reach the page's
// window with their words and answer, the others stay with the view; a field reached by the
// focus comes into view with its label, from below and from above (its edit tells the window
// it was made in, which asks the card); a layout that finds the held controls in place makes no
// call to Wine's server, and a destroyed view is a view no more.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/controls_win.h"
#include "kit/icons.h"
#include "kit/scroll_win.h"
#include "kit/kit_setup_win.h"

namespace kel {
namespace {

struct Got {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};
std::vector<Got> got;
constexpr LRESULT kAnswer = 0x5eed;

LRESULT CALLBACK pageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND || msg == WM_NOTIFY) revealFocused(msg, wp, lp);  // as the main window does
  if (msg >= WM_USER || msg == WM_COMMAND || msg == WM_NOTIFY || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) ||
      msg == WM_DRAWITEM || msg == WM_MEASUREITEM || msg == WM_COMPAREITEM || msg == WM_DELETEITEM ||
      msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_VSCROLL || msg == WM_HSCROLL) {
    got.push_back({msg, wp, lp});
    return kAnswer + LRESULT(msg);
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND newPage() {
  static bool reg = false;
  if (!reg) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = pageProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KelScrollTestPage";
    RegisterClassW(&wc);
    reg = true;
  }
  return CreateWindowExW(0, L"KelScrollTestPage", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 500,
                         500, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

TEST(ScrollView, PassesItsControlsMessagesOnAndKeepsTheRest) {
  kitTestSetup();
  HWND page = newPage();
  ScrollCard card;
  card.Create(page);
  ASSERT_TRUE(card.win);
  NMHDR hdr{nullptr, 7, UINT(LVN_ITEMCHANGED)};
  const UINT passed[] = {WM_COMMAND,      WM_NOTIFY,         WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN,
                         WM_CTLCOLORSTATIC, WM_CTLCOLORSCROLLBAR, WM_DRAWITEM, WM_MEASUREITEM,   WM_COMPAREITEM,
                         WM_DELETEITEM,   WM_VKEYTOITEM,     WM_CHARTOITEM,   WM_VSCROLL,         WM_HSCROLL};
  for (UINT m : passed) {
    got.clear();
    const WPARAM wp = m == WM_COMMAND ? MAKEWPARAM(12, BN_CLICKED) : WPARAM(m + 1);
    const LPARAM lp = reinterpret_cast<LPARAM>(&hdr);
    EXPECT_EQ(SendMessageW(card.win, m, wp, lp), kAnswer + LRESULT(m)) << "message " << m;
    ASSERT_EQ(got.size(), 1u) << "message " << m;
    EXPECT_EQ(got[0].msg, m);
    EXPECT_EQ(got[0].wp, wp) << "message " << m;
    EXPECT_EQ(got[0].lp, lp) << "message " << m;
  }
  // the view's own
  got.clear();
  for (UINT m : {UINT(WM_USER + 5), UINT(WM_KEYDOWN), UINT(WM_SETCURSOR), UINT(WM_TIMER)})
    SendMessageW(card.win, m, 0, 0);
  EXPECT_TRUE(got.empty()) << got.size() << " passed on, the first " << got[0].msg;
  DestroyWindow(page);
}

TEST(ScrollView, AFieldReachedByTheFocusShowsWithItsLabel) {
  kitTestSetup();
  HWND page = newPage();
  ScrollCard card;
  card.Create(page);
  Form form;
  form.parent = page;
  for (const char* l : {"Первое поле", "Второе", "Третье", "Четвёртое", "Пятое"}) form.Edit(l, "", 0);
  const Area view{20, 40, 300, 120};
  card.forms = {&form};
  card.relayout = [&] {
    int end = form.Layout(view.x + 14, view.y + 10 - card.offset(), view.w - 28);
    card.Frame(view, end + 10 + card.offset() - view.y, view.x + view.w - 11);
  };
  card.relayout();
  card.Hold(form.Ctrls());
  card.Show(true);
  pump();
  ASSERT_TRUE(card.g.scrolls());
  auto shown = [&](const FItemP& it) {
    return it->ly >= view.y && it->fy + it->fh <= view.y + view.h;
  };
  // from the top down to the last field, then from the bottom up to the first
  SetFocus(form.Items.back()->Edit);
  pump();
  EXPECT_GT(card.offset(), 0);
  EXPECT_TRUE(shown(form.Items.back())) << "label at " << form.Items.back()->ly << ", view " << view.y << "…"
                                        << view.y + view.h;
  card.Scroll(card.bar, SB_BOTTOM);
  SetFocus(form.Items.front()->Edit);
  pump();
  EXPECT_TRUE(shown(form.Items.front())) << "label at " << form.Items.front()->ly << ", view from " << view.y;
  DestroyWindow(page);
}

// This thread's read system calls so far, through Wine's Z: drive: a Wine thread asks its
// server over a pipe, so they count its calls to the server (and none of the other threads').
long long serverReads() {
  long long reads = -1;
  if (FILE* f = _wfopen(L"Z:\\proc\\thread-self\\io", L"r")) {
    char key[32];
    long long v;
    while (std::fscanf(f, "%31[^:]: %lld ", key, &v) == 2)
      if (std::string(key) == "syscr") reads = v;
    std::fclose(f);
  }
  return reads;
}

TEST(ScrollView, ALayoutWithItsControlsInPlaceAsksTheServerNothing) {
  kitTestSetup();
  HWND page = newPage();
  ScrollCard card;
  card.Create(page);
  Form form;
  form.parent = page;
  for (const char* l : {"Первое поле", "Второе", "Третье", "Четвёртое", "Пятое", "Шестое"}) form.Edit(l, "", 0);
  for (int i = 0; i < 30; i++) NewButton(page, "Кнопка", iconPlus, kindSecondary);  // the page's other children
  const Area view{20, 40, 300, 120};
  auto place = [&] { form.Layout(view.x + 14, view.y + 10, view.w - 28); };
  card.Frame(view, 400, view.x + view.w - 11);
  place();
  card.Hold(form.Ctrls());
  card.Show(true);
  pump();
  ASSERT_TRUE(isView(card.win));
  EXPECT_EQ(viewsOf(page), std::vector<HWND>{card.win});
  // Wine itself may ask now and then (another Wine process that starts changes what the display
  // cache reads back), so fewer than one read a layout over many; a move asks for several.
  const int layouts = 50;
  const long long a = serverReads(), b = serverReads();
  ASSERT_GE(a, 0) << "no /proc/thread-self/io";
  for (int k = 0; k < layouts; k++) {
    place();
    card.Hold(form.Ctrls());
  }
  const long long c = serverReads();
  EXPECT_LT((c - b) - (b - a), layouts) << "server reads of " << layouts << " layouts beyond the reading's own";
  EXPECT_EQ(GetParent(form.Items[0]->Edit), card.win);
  HWND view1 = card.win;
  DestroyWindow(page);
  EXPECT_FALSE(isView(view1));
  EXPECT_TRUE(viewsOf(page).empty());
}

}  // namespace
}  // namespace kel
