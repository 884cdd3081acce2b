// The interface through which the main window drives its ten pages, and `base`, the part
// every page type starts with: its rectangle, its child controls and the default operations.
// A page has no window of its own: its controls are children of the main window, or of the
// view window of a card that scrolls (ScrollCard), and it paints into the main window's buffer
// below the header and tabs.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "kit/gfx.h"
#include "kit/scroll_win.h"
#include "win/win32_win.h"

namespace kel {

// Something the page paints that no control may cover (a pill, a count, a caption), as it lies
// now in the main window's client area, and the card it belongs to.
struct PaintedBox {
  std::string name;
  Area box;
  Area card;
};

// The answer of Notify: the result word, and whether the page handled the notification.
struct NotifyResult {
  LRESULT result = 0;
  bool handled = false;
};

class Page {
 public:
  virtual ~Page() = default;
  // A left-button press off the tabs, segments and header buttons.
  virtual bool Click(int x, int y) = 0;
  // Every WM_COMMAND of the main window except IDCANCEL (Enter arrives as id 1 with the
  // focused control).
  virtual bool Command(int id, int code, HWND ctl) = 0;
  // Once at start-up, in page order: make the controls as children of parent.
  virtual void Create(HWND parent) = 0;
  // The cursor over the page: true shows the hand.
  virtual bool Hand(int x, int y) = 0;
  virtual void Layout(int x, int y, int w, int h) = 0;
  // Every WM_NOTIFY that is not a list view's custom draw.
  virtual NotifyResult Notify(NMHDR* hdr, LPARAM lp) = 0;
  // Inside the main window's buffered paint, after the header and the bars.
  virtual void Paint(HDC hdc) = 0;
  // Whenever the page is shown, and after the project or the timetable changed under it.
  virtual void Refresh() = 0;
  virtual void Show(bool show) = 0;
  // Before Ctrl+S and closing: edits the page applies on leaving a field reach the project.
  virtual void Flush() {}
  // The mouse wheel over the page (client coordinates); true when the page used it.
  virtual bool Wheel(int /*delta*/, int /*x*/, int /*y*/) { return false; }
  // WM_VSCROLL from a scroll bar of the page.
  virtual bool Scroll(HWND /*bar*/, int /*code*/) { return false; }
  // What the page paints now that must stay inside its card and clear of every control.
  virtual std::vector<PaintedBox> Painted() const { return {}; }
};

struct base : Page {
  int x = 0, y = 0, w = 0, h = 0;  // stored by Layout
  std::vector<HWND> ctrls;         // shown and hidden with the page
  // What the last Paint drew that no control may cover: the paint files each box as it draws
  // it, and Painted reports them.
  std::vector<PaintedBox> drawn;
  // The page's scrolling cards: shown with the page, stepped by the wheel and their bars.
  std::vector<ScrollCard*> scrolls;

  // A box of card drawn now; only its part inside view (a scrolling card's) when view is given.
  void drew(std::string name, const Area& box, const Area& card, const Area* view = nullptr) {
    Area b = box;
    if (view) {
      int top = std::max(b.y, view->y), bottom = std::min(b.y + b.h, view->y + view->h);
      if (bottom <= top) return;
      b = {b.x, top, b.w, bottom - top};
    }
    drawn.push_back({std::move(name), b, card});
  }
  std::vector<PaintedBox> Painted() const override { return drawn; }
  // The boxes of card drawn so far, dropped before the card is painted again on its own.
  void forget(const Area& card) {
    std::erase_if(drawn, [&](const PaintedBox& b) { return b.card == card; });
  }

  void keep(HWND c) { ctrls.push_back(c); }
  void keepAll(const std::vector<HWND>& cs) { ctrls.insert(ctrls.end(), cs.begin(), cs.end()); }
  void setRect(int px, int py, int pw, int ph) {
    x = px;
    y = py;
    w = pw;
    h = ph;
  }

  void Show(bool show) override {
    for (HWND c : ctrls) ShowWin(c, show);
    for (ScrollCard* s : scrolls) s->Show(show);
  }
  bool Wheel(int delta, int px, int py) override {
    for (ScrollCard* s : scrolls)
      if (s->Wheel(delta, px, py)) return true;
    return false;
  }
  bool Scroll(HWND bar, int code) override {
    for (ScrollCard* s : scrolls)
      if (s->Scroll(bar, code)) return true;
    return false;
  }
  bool Click(int, int) override { return false; }
  bool Hand(int, int) override { return false; }
  NotifyResult Notify(NMHDR*, LPARAM) override { return {}; }
};

// A page with nothing on it yet: it paints nothing and answers nothing.
struct EmptyPage : base {
  bool Command(int, int, HWND) override { return false; }
  void Create(HWND) override {}
  void Layout(int px, int py, int pw, int ph) override { setRect(px, py, pw, ph); }
  void Paint(HDC) override {}
  void Refresh() override {}
};

}  // namespace kel
