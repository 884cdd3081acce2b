#include "kit/scroll_win.h"

#include <algorithm>
#include <cstdlib>

#include "kit/gfx_win.h"
#include "win/safe_win.h"

namespace kel {

namespace {

Area unite(const Area& a, const Area& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

ScrollCard* cardOf(HWND view) { return reinterpret_cast<ScrollCard*>(::GetWindowLongPtrW(view, GWLP_USERDATA)); }

// The card behind the view's controls, painted by the page's paint of the card into a buffer,
// only over the part to repaint.
void paintView(HWND hwnd) {
  HRGN update = ::CreateRectRgn(0, 0, 0, 0);
  const bool some = update && ::GetUpdateRgn(hwnd, update, FALSE) > NULLREGION;
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(hwnd, &ps);
  ScrollCard* c = cardOf(hwnd);
  const RECT& u = ps.rcPaint;
  if (dc && c && u.right > u.left && u.bottom > u.top) {
    const Area& v = c->view();
    // the buffer in the page's coordinates, as far as the view reaches
    const int bw = v.x + v.w, bh = v.y + v.h;
    HDC mem = ::CreateCompatibleDC(dc);
    HBITMAP bmp = bw > 0 && bh > 0 ? ::CreateCompatibleBitmap(dc, bw, bh) : nullptr;
    if (mem && bmp) {
      HGDIOBJ old = ::SelectObject(mem, bmp);
      const Area strip{v.x + int(u.left), v.y + int(u.top), int(u.right - u.left), int(u.bottom - u.top)};
      if (some) {
        ::OffsetRgn(update, v.x, v.y);
        ::SelectClipRgn(mem, update);
      } else {
        ::IntersectClipRect(mem, strip.x, strip.y, strip.x + strip.w, strip.y + strip.h);
      }
      fillRect(mem, strip.x, strip.y, strip.w, strip.h, colPageBg);
      c->Paint(mem);
      ::BitBlt(dc, u.left, u.top, strip.w, strip.h, mem, strip.x, strip.y, SRCCOPY);
      ::SelectObject(mem, old);
    }
    if (bmp) ::DeleteObject(bmp);
    if (mem) ::DeleteDC(mem);
  }
  ::EndPaint(hwnd, &ps);
  if (update) ::DeleteObject(update);
}

LRESULT viewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // the page answers the mouse where no control is
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paintView(hwnd);
      return 0;
    case WM_NCDESTROY:
      markView(hwnd, false);
      break;
    // the controls' messages reach the page as before
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (HWND page = ::GetParent(hwnd)) return SendMessage(page, msg, wp, lp);
      break;
    default:
      break;
  }
  return defProc(hwnd, msg, wp, lp);
}

}  // namespace

void revealFocused(UINT msg, WPARAM wp, LPARAM lp) {
  HWND ctl = nullptr;
  if (msg == WM_COMMAND && (HIWORD(wp) == EN_SETFOCUS || HIWORD(wp) == CBN_SETFOCUS))
    ctl = reinterpret_cast<HWND>(lp);
  else if (msg == WM_NOTIFY && lp && reinterpret_cast<NMHDR*>(lp)->code == UINT(NM_SETFOCUS))
    ctl = reinterpret_cast<NMHDR*>(lp)->hwndFrom;
  HWND view = ctl ? ::GetParent(ctl) : nullptr;
  if (!isView(view)) return;
  if (ScrollCard* c = cardOf(view)) c->Reveal(ctl);
}

void moveControl(HWND hwnd, int x, int y, int w, int h) {
  HWND p = ::GetParent(hwnd);
  if (isView(p)) {
    POINT o{0, 0};
    ::MapWindowPoints(p, ::GetParent(p), &o, 1);
    x -= o.x;
    y -= o.y;
  }
  // a layout after a scroll step finds most controls where they are: no move, no messages
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(nullptr, p, reinterpret_cast<POINT*>(&r), 2);
  if (r.left == x && r.top == y && r.right - r.left == std::max(w, 0) && r.bottom - r.top == std::max(h, 0)) return;
  MoveWin(hwnd, x, y, w, h);
}

void repaintViews(HWND parent) {
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  if (rgn && ::GetUpdateRgn(parent, rgn, FALSE) > NULLREGION) {
    for (HWND v : viewsOf(parent)) {
      if (!::IsWindowVisible(v)) continue;
      POINT o{0, 0};
      ::MapWindowPoints(v, parent, &o, 1);
      ::OffsetRgn(rgn, -o.x, -o.y);
      ::InvalidateRgn(v, rgn, FALSE);
      ::OffsetRgn(rgn, o.x, o.y);
    }
  }
  if (rgn) ::DeleteObject(rgn);
}

void ScrollCard::Create(HWND parent) {
  bar = createWin(0, L"SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, parent, 0);
  regClass<viewProc>(L"KelView", 0);  // once; later calls fail harmlessly
  win = createWin(WS_EX_CONTROLPARENT, L"KelView", "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                  parent, 0);
  if (win) {
    markView(win);
    ::SetWindowLongPtrW(win, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
}

void ScrollCard::Frame(const Area& view, int contentH, int barX) {
  viewR = view;
  g.resize(view.h, contentH);
  if (win) {
    RECT was;
    ::GetWindowRect(win, &was);
    ::MapWindowPoints(nullptr, ::GetParent(win), reinterpret_cast<POINT*>(&was), 2);
    moveControl(win, view.x, view.y, view.w, view.h);
    // the controls stay where the page put them
    int dx = view.x - int(was.left), dy = view.y - int(was.top);
    if (dx || dy)
      for (HWND c = ::GetWindow(win, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(c, &r);
        ::MapWindowPoints(nullptr, win, reinterpret_cast<POINT*>(&r), 2);
        ::SetWindowPos(c, nullptr, r.left - dx, r.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
  }
  if (!bar) return;
  moveControl(bar, barX, view.y, S(10), view.h);
  syncBar();
}

void ScrollCard::syncBar() const {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, std::max(g.content - 1, 0), UINT(std::max(g.view, 0)), g.offset, 0};
  ::SetScrollInfo(bar, SB_CTL, &si, TRUE);
  ShowWin(bar, g.scrolls() && visibleWanted);
}

void ScrollCard::Show(bool show) {
  visibleWanted = show;
  if (!show) tips.clear();
  if (win) ShowWin(win, show);
  if (bar) ShowWin(bar, show && g.scrolls());
}

void ScrollCard::Hold(const std::vector<HWND>& ctls) {
  if (!win) return;
  HWND page = ::GetParent(win);
  // after the first layout they are all held: the page's children are not walked again
  if (std::none_of(ctls.begin(), ctls.end(), [page](HWND h) { return h && ::GetParent(h) == page; })) return;
  // in the page's z-order, which is the Tab order
  std::vector<HWND> take;
  for (HWND h = ::GetWindow(page, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (std::find(ctls.begin(), ctls.end(), h) != ctls.end()) take.push_back(h);
  if (take.empty()) return;
  // the view takes the first one's place, the bar lies over the view
  HWND above = ::GetWindow(take[0], GW_HWNDPREV);
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  ::SetWindowPos(win, above ? above : HWND_TOP, 0, 0, 0, 0, keep);
  if (bar) {
    HWND overView = ::GetWindow(win, GW_HWNDPREV);
    if (overView != bar) ::SetWindowPos(bar, overView ? overView : HWND_TOP, 0, 0, 0, 0, keep);
  }
  for (HWND h : take) {
    RECT r;
    ::GetWindowRect(h, &r);
    ::MapWindowPoints(nullptr, win, reinterpret_cast<POINT*>(&r), 2);
    ::SetParent(h, win);
    ::SetWindowPos(h, HWND_BOTTOM, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

bool ScrollCard::Wheel(int delta, int x, int y) {
  if (!g.scrolls() || !viewR.contains(x, y)) return false;
  const int was = g.offset;
  if (!g.scrollBy(ScrollGeom::wheelDistance(delta, S(20)))) return false;
  stepFrom(was);
  return true;
}

bool ScrollCard::Scroll(HWND from, int code) {
  if (!bar || from != bar) return false;
  int off = g.offset;
  switch (code) {
    case SB_LINEUP: off -= S(20); break;
    case SB_LINEDOWN: off += S(20); break;
    case SB_PAGEUP: off -= std::max(g.view - S(20), S(20)); break;
    case SB_PAGEDOWN: off += std::max(g.view - S(20), S(20)); break;
    case SB_TOP: off = 0; break;
    case SB_BOTTOM: off = g.range(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      ::GetScrollInfo(bar, SB_CTL, &si);
      off = si.nTrackPos;
      break;
    }
    default: return false;
  }
  const int was = g.offset;
  if (!g.scrollTo(off)) return false;
  stepFrom(was);
  return true;
}

bool ScrollCard::RevealArea(const Area& r) {
  if (!g.scrolls()) return false;
  int want = g.reveal(r.y - viewR.y + g.offset, r.h);
  const int was = g.offset;
  if (!g.scrollTo(want)) return false;
  stepFrom(was);
  return true;
}

bool ScrollCard::Reveal(HWND ctl) {
  if (!ctl) return false;
  RECT r;
  ::GetWindowRect(ctl, &r);
  HWND page = win ? ::GetParent(win) : ::GetParent(ctl);
  ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
  Area a{r.left, r.top, r.right - r.left, r.bottom - r.top};
  // with its label above and its painted box around it
  for (const Form* f : forms)
    for (const FItemP& it : f->Items)
      if (it->Hwnd() == ctl) a = unite(a, {it->fx, it->ly, it->fw, it->fy + it->fh - it->ly});
  if (field)
    if (Area b = field(ctl); b.w > 0 && b.h > 0) a = unite(a, b);
  return RevealArea(a);
}

void ScrollCard::Paint(HDC hdc) {
  if (!paint) return;
  tips.begin();
  paint(hdc);
  tips.end();
}

void ScrollCard::stepFrom(int was) {
  syncBar();
  const int dy = was - g.offset;  // the content moves down by dy
  const bool shown = win && ::IsWindowVisible(win);
  const int h = viewR.h;
  if (!shown || dy == 0 || std::abs(dy) >= h) {
    if (relayout) relayout();
    if (shown) ::RedrawWindow(win, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return;
  }
  // the controls without a paint, then the picture with theirs as the screen shows it
  for (HWND c = ::GetWindow(win, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    ::GetWindowRect(c, &r);
    ::MapWindowPoints(nullptr, win, reinterpret_cast<POINT*>(&r), 2);
    ::SetWindowPos(c, nullptr, r.left, r.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS);
  }
  // what the screen could not give (a window over the view) is painted with the strip
  HRGN lost = ::CreateRectRgn(0, 0, 0, 0);
  if (HDC dc = ::GetDCEx(win, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS)) {  // the children's pixels too
    RECT all{0, 0, viewR.w, h};
    ::ScrollDC(dc, 0, dy, &all, &all, lost, nullptr);
    ::ReleaseDC(win, dc);
  }
  if (relayout) relayout();  // the page's geometry at the new offset; the controls are there already
  // the uncovered strip, and the card's edges that lie in the view and stay where they are
  const int e = std::min(S(8), h / 4);
  HRGN rgn = ::CreateRectRgn(0, dy > 0 ? 0 : h + dy - e, viewR.w, dy > 0 ? dy + e : h);
  HRGN edges = ::CreateRectRgn(0, 0, viewR.w, e);
  HRGN bottom = ::CreateRectRgn(0, h - e, viewR.w, h);
  ::CombineRgn(edges, edges, bottom, RGN_OR);
  ::CombineRgn(rgn, rgn, edges, RGN_OR);
  if (lost) ::CombineRgn(rgn, rgn, lost, RGN_OR);
  // the controls in view paint themselves at their new places too: the copy of their pixels is
  // not to be relied on (under Wine a moved control's place may keep what lay there before)
  for (HWND c = ::GetWindow(win, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    ::GetWindowRect(c, &r);
    ::MapWindowPoints(nullptr, win, reinterpret_cast<POINT*>(&r), 2);
    if (::IsWindowVisible(c) && r.bottom > 0 && r.top < h) ::InvalidateRect(c, nullptr, FALSE);
  }
  ::RedrawWindow(win, nullptr, rgn, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  if (lost) ::DeleteObject(lost);
  ::DeleteObject(bottom);
  ::DeleteObject(edges);
  ::DeleteObject(rgn);
}

int ScrollCard::ClipPaint(HDC hdc) const {
  int saved = ::SaveDC(hdc);
  ::IntersectClipRect(hdc, viewR.x, viewR.y, viewR.x + viewR.w, viewR.y + viewR.h);
  return saved;
}

}  // namespace kel
