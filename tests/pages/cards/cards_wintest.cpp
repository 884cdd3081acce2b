// The scrolling cards in the real main window under Wine: a card scrolled so that some of its
// controls lie partly or wholly outside its view, repainted whole, shows no pixel of those
// controls outside the view. The screen is compared with the page's own paint, which draws no
// control, everywhere in the card's column outside the view and clear of the other controls.
// And a wheel step on a card shows no torn frame: the screen, looked at after every message
// the step brings, shows the card as it was or as a whole repaint shows it after the step. And
// a field that gets the focus in a card scrolled the other way comes into view whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kit/gfx_win.h"
#include "kit/scroll_win.h"
#include "main/pages_win.h"
#include "model/demo.h"
#include "pages/common/crud_win.h"
#include "pages/home/home_win.h"
#include "pages/load/load_win.h"
#include "pages/settings/settings_win.h"
#include "shell/app_win.h"
#include "support/app_run_win.h"
#include "support/screens_win.h"
#include "support/testutil.h"

namespace kel {
namespace {

using test::pump;

RECT clientRect(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  MapWindowPoints(nullptr, app.hwnd, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The client area as the screen shows it after a whole repaint (the window lies on the display
// whole, see fitOnDisplay).
void shoot(Canvas& out) {
  POINT org{0, 0};
  ClientToScreen(app.hwnd, &org);
  RedrawWindow(app.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pump(100);
  HDC screen = GetDC(nullptr);
  BitBlt(out.dc(), 0, 0, out.width(), out.height(), screen, org.x, org.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
}

// The window of a screen as wide as the display has its frame off the display; it is made as
// narrow as the display, at the display's top left corner, so that the screen shows all of it.
void fitOnDisplay() {
  RECT wr;
  GetWindowRect(app.hwnd, &wr);
  int w = std::min(int(wr.right - wr.left), GetSystemMetrics(SM_CXSCREEN));
  int h = std::min(int(wr.bottom - wr.top), GetSystemMetrics(SM_CYSCREEN));
  SetWindowPos(app.hwnd, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  pump(100);
}

// The page's own paint, which draws no control, into a bitmap like the window's own buffer.
void paintPage(Canvas& out) {
  HDC wdc = GetDC(app.hwnd);
  HDC mem = CreateCompatibleDC(wdc);
  HBITMAP bmp = CreateCompatibleBitmap(wdc, out.width(), out.height());
  HGDIOBJ old = SelectObject(mem, bmp);
  app.paint(mem, out.width(), out.height());
  BitBlt(out.dc(), 0, 0, out.width(), out.height(), mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(app.hwnd, wdc);
}

struct Card {
  ScrollCard* scroll;
  Area card;                // as painted
  std::vector<HWND> ctrls;  // the controls it holds
};

struct Case {
  const char* name;
  int page;
  size_t screen;               // in test::screens()
  std::function<Card()> card;  // after the page is shown
  bool toBottom;               // else half-way
};

class Cards : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { test::startAppOnce("cards", 300); }
  // The case's page shown on its screen with a record selected; here stays false when the case
  // runs in the child of its DPI instead (its result is then checked here).
  void SetUp() override {
    const Case& c = GetParam();
    ASSERT_TRUE(IsWindow(app.hwnd));
    const test::Screen& screen = test::screens()[c.screen];
    if (screen.dpi != dpi) {
      if (test::childDpi()) GTEST_SKIP() << "another DPI's case";
      EXPECT_EQ(test::runChild(screen.dpi), 0) << c.name << " at " << screen.dpi << " DPI (the child run's messages are above)";
      return;
    }
    app.setProject(DemoProject(), "");
    if (c.page == pageLoad) dynamic_cast<LoadPage*>(app.page(pageLoad))->classID = app.proj->Classes.front()->ID;
    app.switchPage(c.page);
    test::placeOn(screen);
    fitOnDisplay();
    if (auto* crud = dynamic_cast<CrudPage*>(app.page(c.page))) crud->lv->Select(0);
    here = true;
  }
  bool here = false;
};

TEST_P(Cards, NoControlIsDrawnOutsideItsView) {
  if (!here) return;
  const Case& c = GetParam();
  const test::Screen& screen = test::screens()[c.screen];
  pump(100);
  Card card = c.card();
  ScrollCard& sc = *card.scroll;
  ASSERT_TRUE(sc.g.scrolls()) << c.name << ": the card fits, nothing to scroll";
  HWND bar = sc.bar;
  if (c.toBottom) {
    SendMessageW(app.hwnd, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), reinterpret_cast<LPARAM>(bar));
  } else {
    for (int was = -1; sc.offset() < sc.g.range() / 2 && sc.offset() != was;) {
      was = sc.offset();
      SendMessageW(app.hwnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(bar));
    }
    ASSERT_GE(sc.offset(), sc.g.range() / 2) << c.name << ": the bar did not scroll the card";
  }
  pump(100);
  const Area& v = sc.view();
  const RECT view{v.x, v.y, v.x + v.w, v.y + v.h};
  int out = 0;
  for (HWND h : card.ctrls) {
    RECT r = clientRect(h);
    if (IsWindowVisible(h) && (r.top < view.top || r.bottom > view.bottom)) out++;
  }
  ASSERT_GT(out, 0) << c.name << ": no control reaches outside the view";

  // what may be on the screen besides the page's paint: the other controls
  std::vector<RECT> others;
  for (HWND h = GetWindow(app.hwnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h) && std::find(card.ctrls.begin(), card.ctrls.end(), h) == card.ctrls.end())
      others.push_back(clientRect(h));
  Size2 cs = ClientRect(app.hwnd);
  Canvas shot(cs.w, cs.h), painted(cs.w, cs.h);
  shoot(shot);
  paintPage(painted);
  const Page& pg = *app.page(c.page);
  // the card's column from the page's top to the card's bottom edge
  RECT band{view.left, dynamic_cast<const base&>(pg).y, view.right, std::min(card.card.y + card.card.h, cs.h)};
  int wrong = 0;
  POINT first{-1, -1};
  for (int y = band.top; y < band.bottom; y++)
    for (int x = band.left; x < band.right; x++) {
      if (inside(view, x, y)) continue;
      if (std::any_of(others.begin(), others.end(), [&](const RECT& r) { return inside(r, x, y); })) continue;
      if (shot.pixel(x, y) == painted.pixel(x, y)) continue;
      if (!wrong++) first = {x, y};
    }
  test::makeDir(KEL_BUILD_DIR "/screens");
  std::string path = std::string(KEL_BUILD_DIR "/screens/cards-") + screen.name + "-" + c.name + ".png";
  EXPECT_TRUE(shot.savePng(path));
  if (wrong) painted.savePng(path + "-painted.png");
  EXPECT_EQ(wrong, 0) << c.name << ": " << wrong << " pixels outside the view " << test::str(view)
                      << " differ from the page's paint, the first at " << first.x << "," << first.y << " ("
                      << path << ")";
}

// The view's pixels on the screen, as the program has drawn them so far. Wine puts a window's
// drawing on the display when its thread waits, or in the middle of a message that runs long on a
// busy machine; a wait of no time here puts there all that was drawn, and no more.
std::vector<uint32_t> viewPixels(const Area& v) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  POINT org{v.x, v.y};
  ClientToScreen(app.hwnd, &org);
  Canvas c(v.w, v.h);
  HDC screen = GetDC(nullptr);
  BitBlt(c.dc(), 0, 0, v.w, v.h, screen, org.x, org.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  std::vector<uint32_t> out;
  out.reserve(size_t(v.w) * size_t(v.h));
  for (int y = 0; y < v.h; y++)
    for (int x = 0; x < v.w; x++) out.push_back(c.pixel(x, y));
  return out;
}

// Handles messages until none has come for 200 ms (the page's late refills and repaints done).
void settle() {
  auto last = std::chrono::steady_clock::now();
  for (int i = 0; i < 300; i++) {
    bool any = false;
    pump(10, {}, [&](const MSG&) { any = true; });
    if (any) last = std::chrono::steady_clock::now();
    if (std::chrono::steady_clock::now() - last >= std::chrono::milliseconds(200)) return;
  }
}

// Saves pixels of a w wide picture as a PNG.
void savePixels(const std::vector<uint32_t>& px, int w, const std::string& path) {
  const int h = w > 0 ? int(px.size() / size_t(w)) : 0;
  Canvas c(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint32_t v = px[size_t(y) * size_t(w) + size_t(x)];
      SetPixel(c.dc(), x, y, RGB((v >> 16) & 255, (v >> 8) & 255, v & 255));
    }
  c.savePng(path);
}

TEST_P(Cards, AWheelStepShowsNoTornFrame) {
  if (!here) return;
  const Case& c = GetParam();
  const test::Screen& screen = test::screens()[c.screen];
  SetFocus(app.hwnd);  // no caret blinks in the card
  POINT off{S(10), S(10)};  // and the pointer is on the header, hovering nothing of the card
  ClientToScreen(app.hwnd, &off);
  SetCursorPos(off.x, off.y);
  pump(100);
  ScrollCard& sc = *c.card().scroll;
  ASSERT_TRUE(sc.g.scrolls()) << c.name << ": the card fits, nothing to scroll";
  SendMessageW(app.hwnd, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), reinterpret_cast<LPARAM>(sc.bar));
  RedrawWindow(app.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pump(150);
  const Area v = sc.view();
  POINT at{v.x + S(20), v.y + S(20)};
  ClientToScreen(app.hwnd, &at);
  for (int step = 0; step < 2; step++) {
    settle();
    const std::vector<uint32_t> before = viewPixels(v);
    const int was = sc.offset();
    std::vector<std::vector<uint32_t>> frames;
    SendMessageW(app.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), MAKELPARAM(at.x, at.y));
    frames.push_back(viewPixels(v));
    pump(300, {}, [&](const MSG&) { frames.push_back(viewPixels(v)); });
    frames.push_back(viewPixels(v));
    ASSERT_NE(sc.offset(), was) << c.name << ": the wheel did not scroll the card";
    RedrawWindow(app.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump(150);
    const std::vector<uint32_t> after = viewPixels(v);
    RECT diff{v.w, v.h, -1, -1};
    for (int y = 0; y < v.h; y++)
      for (int x = 0; x < v.w; x++)
        if (size_t i = size_t(y) * size_t(v.w) + size_t(x); frames.back()[i] != after[i])
          diff = {std::min(int(diff.left), x), std::min(int(diff.top), y), std::max(int(diff.right), x + 1),
                  std::max(int(diff.bottom), y + 1)};
    EXPECT_TRUE(frames.back() == after) << c.name << ", step " << step + 1
                                        << ": the card after the step is not what a whole repaint shows, in "
                                        << test::str(diff) << " of the view";
    int torn = 0;
    test::makeDir(KEL_BUILD_DIR "/screens");
    const std::string base = std::string(KEL_BUILD_DIR "/screens/step-") + screen.name + "-" + c.name + "-" +
                             std::to_string(step + 1);
    for (const auto& f : frames)
      if (f != before && f != after) savePixels(f, v.w, base + "-torn-" + std::to_string(torn++) + ".png");
    if (frames.back() != after) savePixels(after, v.w, base + "-repainted.png");
    EXPECT_EQ(torn, 0) << c.name << ", step " << step + 1 << ": " << torn << " of " << frames.size()
                       << " pictures show neither the card before the step nor after it";
  }
}

Card teachersCard() {
  auto* pg = dynamic_cast<CrudPage*>(app.page(pageTeachers));
  std::vector<HWND> ctrls = pg->form.Ctrls();
  if (pg->avail) ctrls.push_back(pg->avail->hwnd);
  return {&pg->formScroll, {pg->g.fx, pg->g.fy, pg->g.fw, pg->g.fh}, ctrls};
}

Card bellsCard() {
  auto* pg = dynamic_cast<SettingsPage*>(app.page(pageSettings));
  return {&pg->bellScroll, {pg->bx, pg->cy, pg->bw, pg->ch}, pg->bellCtrls()};
}

Card schoolCard() {
  auto* pg = dynamic_cast<SettingsPage*>(app.page(pageSettings));
  return {&pg->schoolScroll, {pg->ax, pg->cy, pg->aw, pg->ch}, pg->schoolCtrls()};
}

Card homeStepsCard() {
  auto* pg = dynamic_cast<HomePage*>(app.page(pageHome));
  std::vector<HWND> ctrls;
  for (const ButtonP& b : pg->bSteps) ctrls.push_back(b->hwnd);
  return {&pg->stepsScroll, {pg->A, pg->botY, pg->leftW, pg->botH}, ctrls};
}

Card loadCard() {
  auto* pg = dynamic_cast<LoadPage*>(app.page(pageLoad));
  return {&pg->formScroll, pg->formScroll.view(), pg->formCtrls()};
}

struct FieldCase {
  const char* name;
  int page;
  size_t screen;
  std::function<Card()> card;
  int sb;                              // where the card is scrolled first
  std::function<HWND()> ctl;           // the field's control
  std::function<Area()> field;         // the whole field: its label, its painted box
};

class CardFields : public testing::TestWithParam<FieldCase> {
 protected:
  static void SetUpTestSuite() { test::startAppOnce("cards", 300); }
};

TEST_P(CardFields, AFocusedFieldComesIntoViewWithItsLabel) {
  const FieldCase& c = GetParam();
  const test::Screen& screen = test::screens()[c.screen];
  if (screen.dpi != dpi) {
    if (test::childDpi()) GTEST_SKIP() << "another DPI's case";
    EXPECT_EQ(test::runChild(screen.dpi), 0) << c.name << " at " << screen.dpi << " DPI (the child run's messages are above)";
    return;
  }
  app.setProject(DemoProject(), "");
  if (c.page == pageLoad) dynamic_cast<LoadPage*>(app.page(pageLoad))->classID = app.proj->Classes.front()->ID;
  app.switchPage(c.page);
  test::placeOn(screen);
  fitOnDisplay();
  SetFocus(app.hwnd);
  pump(100);
  ScrollCard& sc = *c.card().scroll;
  ASSERT_TRUE(sc.g.scrolls()) << c.name << ": the card fits, nothing to scroll";
  SendMessageW(app.hwnd, WM_VSCROLL, MAKEWPARAM(c.sb, 0), reinterpret_cast<LPARAM>(sc.bar));
  pump(50);
  SetFocus(c.ctl());
  pump(100);
  const Area f = c.field(), &v = sc.view();
  EXPECT_TRUE(f.y >= v.y && f.y + f.h <= v.y + v.h) << c.name << ": the field " << f.y << "…" << f.y + f.h
                                                     << " shows in the view " << v.y << "…" << v.y + v.h << " only in part";
}

Area itemField(const FItemP& it) { return {it->fx, it->ly, it->fw, it->fy + it->fh - it->ly}; }

INSTANTIATE_TEST_SUITE_P(
    Scrolled, CardFields,
    testing::Values(
        FieldCase{"teachers-first-field", pageTeachers, 1, teachersCard, SB_BOTTOM,
                  [] { return dynamic_cast<CrudPage*>(app.page(pageTeachers))->form.Items.front()->Hwnd(); },
                  [] { return itemField(dynamic_cast<CrudPage*>(app.page(pageTeachers))->form.Items.front()); }},
        FieldCase{"bells-start", pageSettings, 5, bellsCard, SB_BOTTOM,
                  [] { return dynamic_cast<SettingsPage*>(app.page(pageSettings))->fStart->Hwnd(); },
                  [] { return itemField(dynamic_cast<SettingsPage*>(app.page(pageSettings))->fStart); }},
        FieldCase{"load-subject", pageLoad, 5, loadCard, SB_BOTTOM,
                  [] { return dynamic_cast<LoadPage*>(app.page(pageLoad))->fSubj->Hwnd(); },
                  [] { return itemField(dynamic_cast<LoadPage*>(app.page(pageLoad))->fSubj); }}),
    [](const testing::TestParamInfo<FieldCase>& i) {
      std::string n = i.param.name;
      std::replace(n.begin(), n.end(), '-', '_');
      return n;
    });

INSTANTIATE_TEST_SUITE_P(Scrolled, Cards,
                         testing::Values(Case{"teachers-bottom", pageTeachers, 0, teachersCard, true},
                                         Case{"bells-half", pageSettings, 5, bellsCard, false},
                                         Case{"school-half", pageSettings, 5, schoolCard, false},
                                         Case{"load-half", pageLoad, 5, loadCard, false},
                                         Case{"teachers-144-half", pageTeachers, 5, teachersCard, false},
                                         Case{"home-steps-half", pageHome, 5, homeStepsCard, false}),
                         [](const testing::TestParamInfo<Case>& i) {
                           std::string n = i.param.name;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

}  // namespace
}  // namespace kel
