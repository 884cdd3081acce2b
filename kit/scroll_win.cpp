#include "kit/scroll_win.h"

#include <algorithm>

#include "win/safe_win.h"

namespace kel {

namespace {

// The page's own paint of the part to repaint, with the view's controls over it.
void paintView(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(hwnd, &ps);
  HWND page = ::GetParent(hwnd);
  const RECT& u = ps.rcPaint;
  Size2 pc = ClientRect(page);
  if (dc && page && u.right > u.left && u.bottom > u.top && pc.w > 0 && pc.h > 0) {
    POINT o{0, 0};
    ::MapWindowPoints(hwnd, page, &o, 1);
    HDC mem = ::CreateCompatibleDC(dc);
    HBITMAP bmp = ::CreateCompatibleBitmap(dc, pc.w, pc.h);
    if (mem && bmp) {
      HGDIOBJ old = ::SelectObject(mem, bmp);
      ::IntersectClipRect(mem, o.x + u.left, o.y + u.top, o.x + u.right, o.y + u.bottom);
      SendMessage(page, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
      ::BitBlt(dc, u.left, u.top, u.right - u.left, u.bottom - u.top, mem, o.x + u.left, o.y + u.top, SRCCOPY);
      ::SelectObject(mem, old);
    }
    if (bmp) ::DeleteObject(bmp);
    if (mem) ::DeleteDC(mem);
  }
  ::EndPaint(hwnd, &ps);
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

void repaintViews(HWND parent) {
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  if (rgn && ::GetUpdateRgn(parent, rgn, FALSE) > NULLREGION) {
    for (HWND v = ::GetWindow(parent, GW_CHILD); v; v = ::GetWindow(v, GW_HWNDNEXT)) {
      if (!isView(v) || !::IsWindowVisible(v)) continue;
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
  if (win) markView(win);
}

void ScrollCard::Frame(const Area& view, int contentH, int barX) {
  viewR = view;
  g.resize(view.h, contentH);
  if (win) {
    RECT was;
    ::GetWindowRect(win, &was);
    ::MapWindowPoints(nullptr, ::GetParent(win), reinterpret_cast<POINT*>(&was), 2);
    MoveWin(win, view.x, view.y, view.w, view.h);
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
  MoveWin(bar, barX, view.y, S(10), view.h);
  syncBar();
}

void ScrollCard::syncBar() const {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, std::max(g.content - 1, 0), UINT(std::max(g.view, 0)), g.offset, 0};
  ::SetScrollInfo(bar, SB_CTL, &si, TRUE);
  ShowWin(bar, g.scrolls() && visibleWanted);
}

void ScrollCard::Show(bool show) {
  visibleWanted = show;
  if (win) ShowWin(win, show);
  if (bar) ShowWin(bar, show && g.scrolls());
}

void ScrollCard::Clip(const std::vector<HWND>& ctls) {
  if (!win) return;
  HWND page = ::GetParent(win);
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
  if (!g.scrollBy(ScrollGeom::wheelDistance(delta, S(20)))) return false;
  syncBar();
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
  if (!g.scrollTo(off)) return false;
  syncBar();
  return true;
}

bool ScrollCard::RevealArea(const Area& r) {
  if (!g.scrolls()) return false;
  int want = g.reveal(r.y - viewR.y + g.offset, r.h);
  if (!g.scrollTo(want)) return false;
  syncBar();
  return true;
}

bool ScrollCard::Reveal(HWND ctl) {
  if (!ctl) return false;
  RECT r;
  ::GetWindowRect(ctl, &r);
  HWND page = win ? ::GetParent(win) : ::GetParent(ctl);
  ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
  return RevealArea({r.left, r.top, r.right - r.left, r.bottom - r.top});
}

int ScrollCard::ClipPaint(HDC hdc) const {
  int saved = ::SaveDC(hdc);
  ::IntersectClipRect(hdc, viewR.x, viewR.y, viewR.x + viewR.w, viewR.y + viewR.h);
  return saved;
}

}  // namespace kel
