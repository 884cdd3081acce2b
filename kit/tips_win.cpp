/*
 * Keeps one tooltip window for each owner window and registers two kinds of tools on it: child
 * windows keyed by their own handle, and painted text boxes keyed by numbers from newKey. setTool
 * adds, updates or deletes one tool, and tipWindow makes the tooltip window only when a non-empty
 * text needs it. TextTips follows one paint's tips in order, so a repaint sends messages only for
 * tips that changed, and end drops those not put again. tipLine and tipWrap paint a text and
 * register it only when it was cut. paintedTipsOf and tipTextOf read the registered tools back.
 */
#include "kit/tips_win.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "kit/gfx_win.h"

namespace kel {

namespace {

// Painted texts have keys far above any window handle a tooltip also serves; each new tip takes
// the next one.
constexpr uintptr_t kFirstKey = uintptr_t(1) << 30;
// Shared by every TextTips in the process, so two owners' painted tips never get the same key
// until the counter wraps.
uintptr_t nextKey = kFirstKey;

uintptr_t newKey() {
  if (nextKey < kFirstKey) nextKey = kFirstKey;  // wrapped round, after billions of tips
  return nextKey++;
}

// A function-local static map from each owner window to its tooltip window, built on its first
// use.
std::unordered_map<HWND, HWND>& tipWindows() {
  static std::unordered_map<HWND, HWND> t;
  return t;
}

// An entry whose tooltip window has been destroyed is erased and, when make allows, replaced. With
// make false or a null owner nothing is created, so reads and removals never make a window just to
// find it empty.
HWND tipWindow(HWND owner, bool make) {
  auto& t = tipWindows();
  auto it = t.find(owner);
  if (it != t.end()) {
    if (::IsWindow(it->second)) return it->second;
    t.erase(it);
  }
  if (!make || !owner) return nullptr;
  // TTS_ALWAYSTIP shows tips while the owner is inactive, and TTS_NOPREFIX keeps "&" in a text as
  // written.
  HWND tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                               hInst ? hInst : ::GetModuleHandleW(nullptr), nullptr);
  if (!tip) return nullptr;
  // long texts wrap
  ::SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, S(420));
  // Stored only after creation succeeded, so a failed create is tried again on the next call.
  t[owner] = tip;
  return tip;
}

TOOLINFOW toolInfo(HWND owner, uintptr_t key, UINT flags) {
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = flags;
  ti.hwnd = owner;
  ti.uId = key;
  return ti;
}

// ti is taken by value, so the query writes into a copy and the caller's text pointer and rect
// stay as set.
bool hasTool(HWND tip, TOOLINFOW ti) { return ::SendMessageW(tip, TTM_GETTOOLINFOW, 0, LPARAM(&ti)) != 0; }

// An empty text deletes the tool, without making a tooltip window for it. Otherwise the tool is
// added when owner has none under key, or its text is updated, and its rectangle too when box is
// given. w must outlive the sends, which read lpszText before they return.
void setTool(HWND owner, uintptr_t key, UINT flags, const RECT* box, std::string_view text) {
  HWND tip = tipWindow(owner, !text.empty());
  if (!tip) return;
  TOOLINFOW ti = toolInfo(owner, key, flags);
  if (text.empty()) {
    ::SendMessageW(tip, TTM_DELTOOLW, 0, LPARAM(&ti));
    return;
  }
  std::wstring w(W(text));
  ti.lpszText = w.data();
  if (box) ti.rect = *box;
  if (!hasTool(tip, toolInfo(owner, key, flags))) {
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, LPARAM(&ti));
    return;
  }
  ::SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, LPARAM(&ti));
  if (box) ::SendMessageW(tip, TTM_NEWTOOLRECTW, 0, LPARAM(&ti));
}

}  // namespace

// A control held in a card's view registers on the page window one level up, so it has one tool
// wherever it is held. TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself.
void setWindowTip(HWND ctl, std::string_view text) {
  HWND owner = ctl ? ::GetParent(ctl) : nullptr;
  if (isView(owner)) owner = ::GetParent(owner);  // one tool, wherever the control is held
  if (!owner) return;
  setTool(owner, reinterpret_cast<uintptr_t>(ctl), TTF_IDISHWND | TTF_SUBCLASS, nullptr, text);
}

void setRelayedTip(HWND owner, HWND ctl, std::string_view text) {
  // Without TTF_SUBCLASS the tooltip sees this control's mouse only through relayTipMouse.
  if (owner && ctl) setTool(owner, reinterpret_cast<uintptr_t>(ctl), TTF_IDISHWND, nullptr, text);
}

void relayTipMouse(HWND owner, HWND over, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg < WM_MOUSEFIRST || msg > WM_MOUSELAST) return;
  HWND tip = tipWindow(owner, false);
  if (!tip) return;
  MSG m{};
  m.hwnd = over;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  ::SendMessageW(tip, TTM_RELAYEVENT, 0, LPARAM(&m));
}

// A destroyed owner has taken its owned tooltip window with it, so no removal is sent then.
TextTips::~TextTips() {
  if (::IsWindow(owner_)) clear();
}

void TextTips::begin() { next_ = 0; }

// Reuses the slot at next_: unchanged box and text send nothing, a changed one updates the same
// key, and past the last paint's count a new key is taken. A new owner first clears every tip.
// Example: the last paint put A, B, C and this one puts A, D: A is left alone, slot 1 becomes D,
// and end removes C.
void TextTips::put(HWND owner, const Area& box, std::string_view text) {
  if (text.empty()) return;
  if (owner != owner_) {
    clear();
    owner_ = owner;
  }
  RECT r{box.x, box.y, box.x + box.w, box.y + box.h};
  if (next_ < tips_.size()) {
    Tip& t = tips_[next_++];
    if (t.box == box && t.text == text) return;
    setTool(owner_, t.key, 0, &r, text);
    t.box = box;
    t.text = std::string(text);
    return;
  }
  Tip t{box, std::string(text), newKey()};
  setTool(owner_, t.key, 0, &r, text);
  tips_.push_back(std::move(t));
  next_ = tips_.size();
}

void TextTips::end() {
  // Removes from the back, so the kept tips stay in paint order; with no owner yet, entries are
  // only popped.
  while (tips_.size() > next_) {
    if (owner_) setTool(owner_, tips_.back().key, 0, nullptr, "");
    tips_.pop_back();
  }
}

void TextTips::clear() {
  next_ = 0;
  end();
}

bool tipLine(TextTips& tips, HWND owner, HDC hdc, std::string_view s, const Area& b, HFONT font, uint32_t c,
             UINT align) {
  // The painters report a cut text; only then does its whole text become a tip on box b.
  bool cut = align == DT_CENTER  ? textC(hdc, s, b.x, b.y, b.w, b.h, font, c)
             : align == DT_RIGHT ? textR(hdc, s, b.x, b.y, b.w, b.h, font, c)
                                 : textL(hdc, s, b.x, b.y, b.w, b.h, font, c);
  if (cut) tips.put(owner, b, s);
  return cut;
}

bool tipWrap(TextTips& tips, HWND owner, HDC hdc, std::string_view s, const Area& b, HFONT font, uint32_t c) {
  bool cut = false;
  textWrapFit(hdc, s, b.x, b.y, b.w, b.h, font, c, &cut);
  if (cut) tips.put(owner, b, s);
  return cut;
}

// Walks every tool by index, skips child-window tools (TTF_IDISHWND), and reads each painted tip's
// text back through tipTextOf by its key.
std::vector<ShownTip> paintedTipsOf(HWND owner) {
  std::vector<ShownTip> out;
  HWND tip = tipWindow(owner, false);
  if (!tip) return out;
  int n = int(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
  for (int i = 0; i < n; i++) {
    wchar_t buf[1024] = {};  // the text is copied up to its size
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.lpszText = buf;
    if (!::SendMessageW(tip, TTM_ENUMTOOLSW, WPARAM(i), LPARAM(&ti)) || (ti.uFlags & TTF_IDISHWND)) continue;
    const RECT& r = ti.rect;
    out.push_back({{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)}, tipTextOf(owner, ti.uId)});
  }
  return out;
}

// Tries the key first with TTF_IDISHWND, as child-window tools are registered, then without, as
// painted texts are.
std::string tipTextOf(HWND owner, uintptr_t key) {
  HWND tip = tipWindow(owner, false);
  if (!tip) return {};
  wchar_t buf[1024] = {};
  for (UINT flags : {UINT(TTF_IDISHWND), UINT(0)}) {
    TOOLINFOW ti = toolInfo(owner, key, flags);
    ti.lpszText = buf;
    if (!hasTool(tip, ti)) continue;
    // Cleared so that a text the query leaves unwritten reads as "".
    buf[0] = 0;
    ::SendMessageW(tip, TTM_GETTEXTW, WPARAM(std::size(buf)), LPARAM(&ti));
    return fromW(buf);
  }
  return {};
}

}  // namespace kel
