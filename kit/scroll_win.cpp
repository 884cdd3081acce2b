#include "kit/scroll_win.h"

#include <algorithm>

namespace kel {

void ScrollCard::Create(HWND parent) {
  bar = createWin(0, L"SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, parent, 0);
}

void ScrollCard::Frame(const Area& view, int contentH, int barX) {
  viewR = view;
  g.resize(view.h, contentH);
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
  if (bar) ShowWin(bar, show && g.scrolls());
}

void ScrollCard::Clip(const std::vector<HWND>& ctls) const {
  for (HWND h : ctls) {
    if (!h) continue;
    RECT r;
    ::GetWindowRect(h, &r);
    ::MapWindowPoints(nullptr, ::GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    int top = viewR.y, bottom = viewR.y + viewR.h;
    if (!g.scrolls() || (r.top >= top && r.bottom <= bottom)) {
      RECT box;
      if (::GetWindowRgnBox(h, &box) != ERROR) ::SetWindowRgn(h, nullptr, TRUE);
      continue;
    }
    int t = std::clamp(top - int(r.top), 0, int(r.bottom - r.top));
    int b = std::clamp(bottom - int(r.top), t, int(r.bottom - r.top));
    ::SetWindowRgn(h, ::CreateRectRgn(0, t, r.right - r.left, b), TRUE);  // the window owns it
  }
}

bool ScrollCard::Wheel(int delta, int x, int y) {
  if (!g.scrolls() || !viewR.contains(x, y)) return false;
  bool moved = g.scrollBy(ScrollGeom::wheelDistance(delta, S(20)));
  if (moved) syncBar();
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
    default: return true;
  }
  if (g.scrollTo(off)) syncBar();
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
  ::MapWindowPoints(nullptr, ::GetParent(ctl), reinterpret_cast<POINT*>(&r), 2);
  return RevealArea({r.left, r.top, r.right - r.left, r.bottom - r.top});
}

int ScrollCard::ClipPaint(HDC hdc) const {
  int saved = ::SaveDC(hdc);
  ::IntersectClipRect(hdc, viewR.x, viewR.y, viewR.x + viewR.w, viewR.y + viewR.h);
  return saved;
}

}  // namespace kel
