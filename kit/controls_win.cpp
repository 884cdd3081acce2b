/*
 * Wraps Win32 windows as the kit's controls: owner-drawn buttons and availability grids, plain
 * edits, drop-down combo boxes, report-style list views and a form of labelled fields. Buttons,
 * grids and list views are kept alive in static tables keyed by window handle; their procedures
 * look the wrapper up for each message and drop it at WM_NCDESTROY. Clicks reach the parent as a
 * posted WM_COMMAND carrying the control's id. Texts are cut before they reach a window, and new
 * combo and list contents are compared with the last ones sent, so unchanged data sends no refill.
 * NoRedraw guards batch the changes.
 */
#include "kit/controls_win.h"

#include <algorithm>
#include <unordered_map>

#include "kit/gfx_win.h"
#include "kit/icons_win.h"
#include "kit/scroll_win.h"
#include "kit/tips_win.h"
#include "model/model.h"
#include "model/text.h"
#include "win/safe_win.h"

namespace kel {

// A longer text goes to a list or a drop-down list cut, so a stored 100,000-letter name costs
// what a short one does.
static const wchar_t* shownW(std::string_view s) {
  // The byte-length test is a quick pass. Any text with more bytes than kListCellRunes goes
  // through cutRunes.
  return s.size() <= kListCellRunes ? W(s) : W(cutRunes(s, kListCellRunes));
}

// What a list view keeps of a cell for its tip (kListTipRunes), and a drop-down list of an item
// (kListCellRunes): so much of a long text, not all of it.
static std::vector<std::string> keptTexts(const std::vector<std::string>& texts, size_t runes) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  // Applies the same byte-length shortcut to each text. Callers compare the result with what they
  // sent last to skip refills.
  for (const std::string& t : texts) out.push_back(t.size() <= runes ? t : cutRunes(t, runes));
  return out;
}

// The table holds a shared_ptr, so a wrapper lives as long as its window, even after the caller
// drops its own pointer.
template <class T>
using HandleTable = std::unordered_map<HWND, std::shared_ptr<T>>;

template <class T>
static T* lookup(const HandleTable<T>& t, HWND hwnd) {
  auto it = t.find(hwnd);
  // The raw pointer stays valid only while the entry is in the table, that is, until the window's
  // WM_NCDESTROY.
  return it == t.end() ? nullptr : it->second.get();
}

static void postCommand(HWND parent, int id, HWND from) {
  // Posted, not sent, so the parent handles the click after the control's own message has
  // returned. The notification code in the high word is 0.
  PostMessage(parent, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(from));
}

static HCURSOR handCursor() {
  // Loaded once into curHand and reused after that.
  if (!curHand) curHand = LoadCursorW(nullptr, IDC_HAND);
  return curHand;
}

// One buffered paint of a control that has paint(hdc, w, h).
template <class T>
static LRESULT paintBuffered(HWND hwnd, const T& ctl) {
  Buffer buf(hwnd);
  ctl.paint(buf.mem, buf.w, buf.h);
  buf.end();
  return 0;
}

// ---- Button ------------------------------------------------------------------------------

static HandleTable<Button>& buttons() {
  // A function-local static, so the table is built on first use whatever order globals start in.
  static HandleTable<Button> t;
  return t;
}

ButtonP NewButton(HWND parent, std::string_view text, int icon, int kind) {
  auto b = std::make_shared<Button>();
  b->parent = parent;
  b->ID = newID();
  b->Text = std::string(text);
  b->Icon = icon;
  b->Kind = kind;
  // The window starts 10x10 at the origin until Move or Place sets its place. Only a created
  // window is registered, so a failed create leaves a wrapper with a null hwnd that no procedure
  // finds.
  b->hwnd = createWin(0, L"KelBtn", text, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, b->ID);
  if (b->hwnd) buttons()[b->hwnd] = b;
  return b;
}

// Drops a press: the mouse went to another window or the button can no longer be used.
static void cancelPress(Button& b) {
  // Only a press in progress is undone. Capture is released only when this button holds it, and
  // the button repaints as up.
  if (!b.down) return;
  b.down = false;
  if (GetCapture() == b.hwnd) ReleaseCapture();
  Invalidate(b.hwnd);
}

void Button::SetEnabled(bool on) {
  // Setting the current state again does nothing.
  if (disabled == !on) return;
  disabled = !on;
  if (disabled) {
    cancelPress(*this);
    hover = false;  // no WM_MOUSELEAVE comes to a disabled window
  }
  EnableWindow(hwnd, on ? TRUE : FALSE);
  Invalidate(hwnd);
}

void Button::SetOn(bool on) {
  On = on;
  Invalidate(hwnd);
}

void Button::Move(int x, int y, int w, int h) { moveControl(hwnd, x, y, std::max(w, 0), std::max(h, 0)); }

void Button::Show(bool show) { ShowWin(hwnd, show); }

// The natural width, with the text measured in fontUI.
int Button::Width() const { return btnWidth(Icon != 0, !Text.empty(), textWidth(nullptr, fontUI, Text)); }

int Button::BareWidth() const { return btnWidth(Icon != 0, false, 0); }

void Button::SetBare(bool bare) {
  // A button without an icon is never bare, since it would show nothing.
  bare = bare && Icon != 0;
  // Returns early only when the button stays non-bare. Setting bare again reapplies the tip, so a
  // changed Text reaches it.
  if (Bare == bare && !bare) return;
  Bare = bare;
  setWindowTip(hwnd, bare ? std::string_view(Text) : std::string_view());
  Invalidate(hwnd);
}

int Button::Place(int x, int y) {
  int w = Width();
  Move(x, y, w, BtnH());
  // Returns the right edge, so buttons can be placed along a row one after another.
  return x + w;
}

void Button::paint(HDC hdc, int w, int h) const {
  // Fills with Bg first, so the corners outside the rounded box show the parent's colour.
  fillRect(hdc, 0, 0, w, h, Bg);
  BtnColors c = btnColors(*this);
  if (c.gradient)
    gradRound(hdc, 0, 0, w, h, S(5), c.grad1, c.grad2);
  else
    box(hdc, 0, 0, w, h, S(5), c.border, c.fill);
  // A bare button measures its text as 0 wide. The icon is then centred alone and no label is
  // drawn.
  BtnContent ct = btnContent(w, h, Icon != 0, Bare ? 0 : textWidth(hdc, fontUI, Text));
  if (ct.iconSize > 0) drawIcon(hdc, Icon, ct.iconX, ct.iconY, ct.iconSize, c.icon);
  if (ct.label) textL(hdc, Text, ct.textX, 0, ct.textW, h, fontUI, c.text);
}

static bool insideClient(HWND hwnd, LPARAM lp) {
  Size2 sz = ClientRect(hwnd);
  int x = GETX(lp), y = GETY(lp);
  // A release outside the client rectangle is not a click.
  return x >= 0 && y >= 0 && x < sz.w && y < sz.h;
}

static void trackLeave(HWND hwnd) {
  TRACKMOUSEEVENT t{};
  t.cbSize = sizeof t;
  t.dwFlags = TME_LEAVE;
  t.hwndTrack = hwnd;
  t.dwHoverTime = 0;
  // Asks for one WM_MOUSELEAVE. It has to be asked for again after each leave.
  TrackMouseEvent(&t);
}

// Clears a hover left behind when the button was covered, hidden or moved without a leave message.
// Hover stays only when the cursor is inside the visible button and WindowFromPoint finds this
// button there.
void settleHover(HWND button) {
  Button* b = lookup(buttons(), button);
  if (!b || !b->hover) return;
  POINT pt{};
  RECT r{};
  bool over = ::GetCursorPos(&pt) && ::IsWindowVisible(button) && ::GetWindowRect(button, &r) && ::PtInRect(&r, pt) &&
              ::WindowFromPoint(pt) == button;
  if (over) {
    trackLeave(button);  // the leave message comes when the mouse goes
    return;
  }
  b->hover = false;
  Invalidate(button);
}

LRESULT btnProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Button* b = lookup(buttons(), hwnd);
  if (!b) return defProc(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_PAINT:
      return paintBuffered(hwnd, *b);
    case WM_SETCURSOR:
      // A disabled button keeps the default cursor.
      if (b->disabled) return defProc(hwnd, msg, wp, lp);
      SetCursor(handCursor());
      return 1;
    // Background erasing is skipped; the buffered WM_PAINT fills the whole client area.
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE:
      // Only the first move after entering repaints and starts leave tracking.
      if (!b->hover) {
        b->hover = true;
        trackLeave(hwnd);
        Invalidate(hwnd);
      }
      return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS, a quick second click comes as a double click. It is handled as a press, so
    // each click counts.
    case WM_LBUTTONDBLCLK:
      if (!b->disabled) {
        b->down = true;
        SetCapture(hwnd);
        Invalidate(hwnd);
      }
      return 0;
    case WM_LBUTTONUP:
      if (!b->down) return 0;  // the press was not on this button
      b->down = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      Invalidate(hwnd);
      // A click is posted only when the release is inside the button and the button is still
      // enabled. Dragging out and releasing cancels the click.
      if (!b->disabled && insideClient(hwnd, lp)) postCommand(b->parent, b->ID, hwnd);
      return 0;
    case WM_MOUSELEAVE:
      b->hover = false;
      Invalidate(hwnd);
      return 0;
    case WM_CAPTURECHANGED:
      // lparam is the new capture owner. If another window took the capture mid-press, the pressed
      // look goes and no click is posted.
      if (reinterpret_cast<HWND>(lp) != hwnd && b->down) {
        b->down = false;
        Invalidate(hwnd);
      }
      return 0;
    case WM_CANCELMODE:
      cancelPress(*b);
      // Drops a press, then leaves the rest of the message to the default procedure.
      return defProc(hwnd, msg, wp, lp);
    case WM_ENABLE:
      // wparam 0 means the window is being disabled.
      if (!wp) cancelPress(*b);
      return 0;
    case WM_NCDESTROY:
      // This is the window's last message. Erasing the entry can free the wrapper, so b is not
      // touched after it.
      buttons().erase(hwnd);
      return defProc(hwnd, msg, wp, lp);
  }
  return defProc(hwnd, msg, wp, lp);
}

// ---- availability grid -------------------------------------------------------------------

static HandleTable<Avail>& avails() {
  static HandleTable<Avail> t;
  return t;
}

AvailP NewAvail(HWND parent) {
  auto a = std::make_shared<Avail>();
  a->parent = parent;
  a->ID = newID();
  // Created like a button: 10x10 until placed, and registered only when the window exists.
  a->hwnd = createWin(0, L"KelAvail", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, a->ID);
  if (a->hwnd) avails()[a->hwnd] = a;
  return a;
}

// Uses the live client width, the same availMetrics call paint makes with its buffer width, so
// presses land on what is drawn.
AvailMetrics Avail::metrics() const { return availMetrics(ClientRect(hwnd).w, periods()); }

void Avail::paint(HDC hdc, int w, int h) const {
  fillRect(hdc, 0, 0, w, h, colCardBg);
  AvailMetrics m = availMetrics(w, periods());
  const int cw = m.cellW, rh = m.rowH;
  // Period numbers are shown from 1.
  for (int p = 0; p < periods(); p++) textC(hdc, itoa(p + 1), m.cellX(p), 0, cw, m.headH, fontSmall, colMuted);
  const uint32_t freeFill = mix(colSuccess, 0xFFFFFF, 0.85);
  for (int d = 0; d < days(); d++) {
    int y = m.rowY(d);
    textL(hdc, dayShortName(d), 0, y, m.labelW, rh, fontSmallBold, colInk);
    for (int p = 0; p < periods(); p++) {
      int x = m.cellX(p);
      CellLook lk = look(d, p);
      // Each look has its own fill. Soft cells also get a small bar and busy cells a cross.
      uint32_t fill = lk == lookBeyond ? 0xECEEF2 : lk == lookBusy ? 0xFDD8D8 : lk == lookSoft ? 0xFFF1C2 : freeFill;
      fillRound(hdc, x + 1, y + 1, cw - 2, rh - 2, S(4), fill);
      if (lk == lookSoft)
        fillRound(hdc, x + (cw - S(10)) / 2, y + (rh - S(3)) / 2, S(10), S(3), S(1), 0xD08A00);
      else if (lk == lookBusy)
        drawIcon(hdc, iconCross, x + (cw - S(10)) / 2, y + (rh - S(10)) / 2, S(10), colDanger);
    }
  }
}

LRESULT availProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Avail* a = lookup(avails(), hwnd);
  if (!a) return defProc(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_PAINT:
      return paintBuffered(hwnd, *a);
    case WM_SETCURSOR:
      SetCursor(handCursor());
      return 1;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      // click changes the model and reports whether anything changed. Only then is the grid
      // repainted and the parent told.
      if (a->click(GETX(lp), GETY(lp), a->metrics())) {
        Invalidate(hwnd);
        postCommand(a->parent, a->ID, hwnd);
      }
      return 0;
    case WM_NCDESTROY:
      avails().erase(hwnd);
      return defProc(hwnd, msg, wp, lp);
  }
  return defProc(hwnd, msg, wp, lp);
}

void registerControlClasses() {
  // Only buttons take double clicks. For the grid, a fast second press arrives as another
  // WM_LBUTTONDOWN and cycles the cell again.
  regClass<btnProc>(L"KelBtn", CS_DBLCLKS);
  regClass<availProc>(L"KelAvail", 0);
}

// ---- Edit --------------------------------------------------------------------------------

HWND NewEdit(HWND parent, std::string_view cue, DWORD style) {
  // ES_AUTOHSCROLL lets the typed text run past the box's width.
  HWND h = createWin(0, L"EDIT", "", style | WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 10, 10,
                     parent, newID());
  SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(fontUI), TRUE);
  // The cue is the grey hint shown while the edit is empty.
  if (!cue.empty()) SendMessage(h, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(W(cue)));
  return h;
}

// The limit is at least one character, because an EM_SETLIMITTEXT of 0 sets the largest limit the
// system allows.
void LimitEdit(HWND edit, int chars) { SendMessage(edit, EM_SETLIMITTEXT, WPARAM(std::max(chars, 1)), 0); }

// ---- Combo -------------------------------------------------------------------------------

ComboP NewCombo(HWND parent) {
  auto c = std::make_shared<Combo>();
  c->ID = newID();
  // The height 300 is for the open list, not the closed box.
  c->hwnd = createWin(0, L"COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 0, 0,
                      10, 300, parent, c->ID);
  SendMessage(c->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fontUI), TRUE);
  // Item height -1 sets the selection field and 0 the list items.
  SendMessage(c->hwnd, CB_SETITEMHEIGHT, WPARAM(-1), S(22));
  SendMessage(c->hwnd, CB_SETITEMHEIGHT, 0, S(20));
  return c;
}

void Combo::SetItems(const std::vector<std::string>& all, const std::vector<int>& newIDs) {
  std::vector<std::string> labels = keptTexts(all, kListCellRunes);
  // Compares the cut labels, as they are stored. Unchanged items only make sure that something is
  // selected.
  if (newIDs == ids && labels == this->labels) {  // the same items: nothing to refill
    if (Sel() < 0 && !labels.empty()) SetSel(0);
    return;
  }
  // Keeps the selected id across a refill. When the new ids lack it, the first item is selected
  // instead.
  int keep = SelID();
  NoRedraw quiet(hwnd);
  fill(labels);
  ids = newIDs;
  this->labels = std::move(labels);
  if (!SetSelID(keep) && !this->labels.empty()) SetSel(0);
}

void Combo::fill(const std::vector<std::string>& items) {
  SendMessage(hwnd, CB_RESETCONTENT, 0, 0);
  std::wstring lines;  // the items one a line: one measure gives the widest
  for (const std::string& s : items) {
    const wchar_t* t = shownW(s);
    SendMessage(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    lines += t;
    lines += L'\n';
  }
  widest_ = 0;
  if (HDC dc = ::GetDC(hwnd)) {
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT measures all the lines in one call, and the width of the rect is the widest
    // line's. DT_NOPREFIX keeps an & from being taken as a mnemonic.
    if (!lines.empty() && ::DrawTextW(dc, lines.c_str(), int(lines.size()), &r, DT_CALCRECT | DT_NOPREFIX))
      widest_ = int(r.right - r.left);
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
  }
  fitDrop();
}

void Combo::fitDrop() {
  // the items' margins, the list's border and room for its scroll bar
  int w = widest_ + S(12) + 2 * ::GetSystemMetrics(SM_CXBORDER) + ::GetSystemMetrics(SM_CXVSCROLL);
  // A list that fits in the box needs no wider drop-down.
  if (w <= boxW_) {
    w = 1;  // the box's own width
  } else {  // the monitor is asked only then, as that is slow
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi))
      w = std::min(w, int(mi.rcWork.right - mi.rcWork.left));
    w = std::max(w, 1);
  }
  // An unchanged width sends nothing.
  if (w == dropW_) return;
  // back to the box's width first: some combo boxes refuse a width below the last one
  if (w < dropW_) SendMessage(hwnd, CB_SETDROPPEDWIDTH, 1, 0);
  SendMessage(hwnd, CB_SETDROPPEDWIDTH, WPARAM(w), 0);  // never below the box's width
  dropW_ = w;
}

void Combo::SetItems(const std::vector<std::string>& labels) {
  std::vector<int> seq(labels.size());
  // The ids are the indices 0, 1, 2 and so on.
  for (size_t i = 0; i < seq.size(); i++) seq[i] = int(i);
  SetItems(labels, seq);
}

void Combo::SetPick(const ComboPick& p) {
  std::vector<std::string> shown = keptTexts(p.items.labels, kListCellRunes);
  // Refills only when the items differ, but always selects p.index, so a selection from the
  // previous record never stays. An index of -1 clears the selection.
  if (ids != p.items.ids || labels != shown) {
    NoRedraw quiet(hwnd);
    fill(shown);
    ids = p.items.ids;
    labels = std::move(shown);
  }
  SetSel(p.index);
}

int Combo::Sel() const {
  LRESULT r = SendMessage(hwnd, CB_GETCURSEL, 0, 0);
  // CB_ERR, which is negative, becomes -1.
  return r < 0 ? -1 : int(r);
}

void Combo::SetSel(int i) { SendMessage(hwnd, CB_SETCURSEL, WPARAM(i), 0); }

int Combo::SelID() const { return idAt(ids, Sel(), -1); }

bool Combo::SetSelID(int id) {
  int i = indexOfID(ids, id);
  if (i < 0) return false;
  SetSel(i);
  return true;
}

void Combo::Move(int x, int y, int w) {
  // its window is as high as it shows closed, the height given is the drop-down's: a place it
  // has already is left alone, not sized and repainted again
  boxW_ = std::max(w, 0);
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  // Converts the window's screen rectangle into the coordinates that x and y use. These are the
  // parent's, or the grandparent's when isView holds for the parent.
  HWND parent = ::GetParent(hwnd);
  ::MapWindowPoints(nullptr, isView(parent) ? ::GetParent(parent) : parent, reinterpret_cast<POINT*>(&r), 2);
  if (r.left == x && r.top == y && r.right - r.left == boxW_ && ::IsWindowVisible(hwnd)) return;
  // S(360) is the window height with the list open.
  moveControl(hwnd, x, y, boxW_, S(360));
  fitDrop();  // the window may stand on another monitor now
}

void Combo::Show(bool show) { ShowWin(hwnd, show); }

// ---- ListView ----------------------------------------------------------------------------

static HandleTable<ListView>& listViews() {
  static HandleTable<ListView> t;
  return t;
}

// 1 pixel wide and S(26) high: as the small-image list it sets the row height. The list views
// share it (LVS_SHAREIMAGELISTS), so none of them deletes it.
static HIMAGELIST rowImages() {
  // Created once, on first use, at the scale S gives then.
  static HIMAGELIST il = ImageList_Create(1, S(26), ILC_COLOR32, 1, 1);
  return il;
}

static void insertColumns(HWND hwnd, const std::vector<Col>& cols) {
  for (size_t i = 0; i < cols.size(); i++) {
    std::wstring name(W(cols[i].Name));
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    // Every column starts S(100) wide. Move then sets the weighted widths.
    c.cx = S(100);
    c.pszText = name.data();
    SendMessage(hwnd, LVM_INSERTCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&c));
  }
}

static void watchMouse(HWND hwnd);

ListViewP NewListView(HWND parent, const std::vector<Col>& columns, bool checkboxes) {
  auto lv = std::make_shared<ListView>();
  lv->ID = newID();
  lv->hwnd = createWin(0, WC_LISTVIEWW, "",
                       LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_SHAREIMAGELISTS |
                           WS_TABSTOP | WS_CHILD | WS_VISIBLE,
                       0, 0, 10, 10, parent, lv->ID);
  // Full-row selection, plus double buffering for the list's own painting.
  DWORD ex = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
  if (checkboxes) ex |= LVS_EX_CHECKBOXES;
  SendMessage(lv->hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, ex, ex);
  SendMessage(lv->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fontUI), TRUE);
  SetWindowTheme(lv->hwnd, L"Explorer", nullptr);
  SendMessage(lv->hwnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(rowImages()));
  SendMessage(lv->hwnd, LVM_SETTEXTCOLOR, 0, cref(colInk));
  lv->cols = columns;
  insertColumns(lv->hwnd, columns);
  // Only a created list is registered and watched. Both the list and its header are watched, so
  // headings get tips too.
  if (lv->hwnd) {
    listViews()[lv->hwnd] = lv;
    watchMouse(lv->hwnd);
    watchMouse(reinterpret_cast<HWND>(SendMessage(lv->hwnd, LVM_GETHEADER, 0, 0)));
  }
  return lv;
}

ListView* listViewOf(HWND hwnd) { return lookup(listViews(), hwnd); }

std::string ListView::CutText(int row, int col) const {
  // A row or column outside the stored texts, or an empty text, has no tip.
  if (row < 0 || col < 0 || size_t(row) >= texts.size() || size_t(col) >= texts[size_t(row)].size()) return {};
  const std::string& s = texts[size_t(row)][size_t(col)];
  if (s.empty()) return {};
  RECT r{};
  // On input to LVM_GETSUBITEMRECT, top carries the sub-item index and left the part wanted.
  r.top = col;
  r.left = LVIR_LABEL;
  // A failed query gives no tip.
  if (!SendMessage(hwnd, LVM_GETSUBITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r))) return {};
  // the list leaves a margin on each side of a cell's text
  return textWidth(nullptr, fontUI, s) + S(12) > r.right - r.left ? s : std::string();
}

void ListView::Hover(int row, int col) {
  // Further moves inside the same cell leave the tip alone.
  if (row == hoverRow && col == hoverCol) return;
  hoverRow = row;
  hoverCol = col;
  // CutText is empty when the cell already shows its whole text.
  setRelayedTip(TipOwner(), hwnd, CutText(row, col));
}

std::string ListView::HeadCutText(int col) const {
  // A column outside the table or without a name has no tip.
  if (col < 0 || size_t(col) >= cols.size() || cols[size_t(col)].Name.empty()) return {};
  HWND head = reinterpret_cast<HWND>(SendMessage(hwnd, LVM_GETHEADER, 0, 0));
  RECT r{};
  if (!head || !SendMessage(head, HDM_GETITEMRECT, WPARAM(col), reinterpret_cast<LPARAM>(&r))) return {};
  auto font = reinterpret_cast<HFONT>(SendMessage(head, WM_GETFONT, 0, 0));
  // the header leaves three edges' width on each side of a name
  const int margin = 3 * GetSystemMetrics(SM_CXEDGE);
  const std::string& name = cols[size_t(col)].Name;
  // The name is offered as a tip only when it is wider than its heading can show.
  return textWidth(nullptr, font ? font : fontUI, name) + 2 * margin > r.right - r.left ? name : std::string();
}

void ListView::HoverHead(int col) {
  if (col == hoverHead) return;
  hoverHead = col;
  setRelayedTip(TipOwner(), reinterpret_cast<HWND>(SendMessage(hwnd, LVM_GETHEADER, 0, 0)), HeadCutText(col));
}

HWND ListView::TipOwner() const { return GetAncestor(hwnd, GA_ROOT); }

void ListView::Mouse(HWND from, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages come from the list or from its header, and only the header's handle differs from
  // hwnd.
  const bool head = from != hwnd;
  if (msg == WM_MOUSELEAVE) {
    tracking = false;
    Hover(-1, -1);
    HoverHead(-1);
    return;
  }
  if (msg == WM_MOUSEMOVE) {
    // Signed words keep positions left of or above the window negative.
    const POINT pt{short(LOWORD(lp)), short(HIWORD(lp))};
    if (head) {
      HDHITTESTINFO hit{};
      hit.pt = pt;
      int col = int(SendMessage(from, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
      // Over the header the cell hover is cleared, and over the list the header hover is cleared,
      // so only one tip is live.
      HoverHead((hit.flags & HHT_ONHEADER) ? col : -1);
      Hover(-1, -1);
    } else {
      LVHITTESTINFO hit{};
      hit.pt = pt;
      int row = int(SendMessage(hwnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
      // LVM_SUBITEMHITTEST returns -1 off every row, and then no cell is hovered.
      Hover(row < 0 ? -1 : hit.iItem, row < 0 ? -1 : hit.iSubItem);
      HoverHead(-1);
    }
    if (!tracking) {
      // one leave for the list and its header: the header's leave comes when the mouse goes
      // into the list too, and the next move there looks again
      TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, from, 0};
      tracking = TrackMouseEvent(&t) != FALSE;
    }
  }
  // Every mouse message except the leave is passed on to the tip owner's tip.
  relayTipMouse(TipOwner(), from, msg, wp, lp);
}

// The list views and their headers, each with the window procedure it had: the mouse over them
// is looked at here, before their own procedure. Not a comctl32 subclass: that would ask the
// window server for the window's subclass chain at every message a list gets, every row filled.
static std::unordered_map<HWND, WNDPROC>& mouseWatched() {
  static std::unordered_map<HWND, WNDPROC> m;
  return m;
}

// Mouse messages first go to the owning ListView, found by the window itself or, for a header, by
// its parent. Then the window's own procedure runs.
static LRESULT CALLBACK watchedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto it = mouseWatched().find(hwnd);
  // A window missing from the map gets default handling.
  if (it == mouseWatched().end()) return DefWindowProcW(hwnd, msg, wp, lp);
  const WNDPROC own = it->second;
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE)
    safeCall([&] {
      ListView* lv = listViewOf(hwnd);
      if (!lv) lv = listViewOf(GetParent(hwnd));  // the header
      if (lv) lv->Mouse(hwnd, msg, wp, lp);
    });
  LRESULT r = CallWindowProcW(own, hwnd, msg, wp, lp);
  // The entry is dropped only after the own procedure has handled WM_NCDESTROY, so every earlier
  // message can still chain to it.
  if (msg == WM_NCDESTROY) mouseWatched().erase(hwnd);
  return r;
}

static void watchMouse(HWND hwnd) {
  if (!hwnd) return;
  // Keeps the current procedure before replacing it, so watchedProc can chain to it.
  auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  if (!own) return;
  mouseWatched()[hwnd] = own;
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchedProc));
}

void ListView::dispInfo(NMLVDISPINFOW* d) const {
  LVITEMW& it = d->item;
  // Nothing is written without a text request and a buffer.
  if (!(it.mask & LVIF_TEXT) || !it.pszText || it.cchTextMax <= 0) return;
  const size_t row = size_t(it.iItem), col = size_t(it.iSubItem);
  const bool known = it.iItem >= 0 && it.iSubItem >= 0 && row < texts.size() && col < texts[row].size();
  // lstrcpynW cuts to cchTextMax, counting the terminator. An unknown row or column gets an empty
  // text.
  lstrcpynW(it.pszText, known ? shownW(texts[row][col]) : L"", it.cchTextMax);
}

bool routeCustomDraw(const NMHDR* hdr, LRESULT* result) {
  // Only custom-draw and display-info notifications are handled. Anything else returns false, and
  // the caller goes on with it.
  if (!hdr || (hdr->code != UINT(NM_CUSTOMDRAW) && hdr->code != UINT(LVN_GETDISPINFOW))) return false;
  ListView* lv = listViewOf(hdr->hwndFrom);
  if (!lv) return false;
  // a handle left behind by a destroyed list view may now name another kind of window
  wchar_t cls[32] = {};
  GetClassNameW(hdr->hwndFrom, cls, 32);
  if (lstrcmpiW(cls, WC_LISTVIEWW) != 0) return false;
  if (hdr->code == UINT(LVN_GETDISPINFOW)) {
    // Without TextOnDemand the list holds its own texts, so the notification is left to the
    // caller.
    if (!lv->TextOnDemand) return false;
    lv->dispInfo(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(hdr)));
    *result = 0;
    return true;
  }
  *result = lv->customDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(hdr)));
  return true;
}

// Guards of one window nest: only the outermost turns redrawing off and on.
static std::unordered_map<HWND, int>& noRedrawDepth() {
  static std::unordered_map<HWND, int> m;
  return m;
}

// Remembers whether the window was visible, because turning redraw back on marks it visible.
NoRedraw::NoRedraw(HWND hwnd) : hwnd_(hwnd), visible_((GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0) {
  // Only the first guard of a window turns redraw off.
  if (noRedrawDepth()[hwnd_]++ == 0) SendMessage(hwnd_, WM_SETREDRAW, FALSE, 0);
}

NoRedraw::~NoRedraw() {
  auto& depth = noRedrawDepth();
  // Inner guards only count down.
  if (--depth[hwnd_] > 0) return;
  depth.erase(hwnd_);
  SendMessage(hwnd_, WM_SETREDRAW, TRUE, 0);
  // the default handling of WM_SETREDRAW marks the window visible
  LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
  if (!visible_ && (style & WS_VISIBLE)) SetWindowLongW(hwnd_, GWL_STYLE, style & ~LONG(WS_VISIBLE));
  // Repaints the whole window once, since nothing was drawn while redraw was off.
  if (visible_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void ListView::Move(int x, int y, int w, int h) {
  moveControl(hwnd, x, y, std::max(w, 0), std::max(h, 0));
  // Widths are recomputed only when the width changes. The hover indices are reset because the
  // cells have moved.
  if (std::max(w, 0) == colsW) return;
  colsW = std::max(w, 0);
  hoverRow = hoverCol = hoverHead = -1;
  std::vector<int> weights;
  for (const Col& c : cols) weights.push_back(c.W);
  std::vector<int> widths = columnWidths(colsW, weights);
  NoRedraw quiet(hwnd);
  for (size_t i = 0; i < widths.size(); i++) SendMessage(hwnd, LVM_SETCOLUMNWIDTH, WPARAM(i), widths[i]);
}

void ListView::SetCols(const std::vector<Col>& columns) {
  auto same = [](const Col& a, const Col& b) { return a.Name == b.Name && a.W == b.W; };
  // The same names and weights in the same order leave the list as it is, rows included. Any other
  // change clears the rows.
  if (std::equal(cols.begin(), cols.end(), columns.begin(), columns.end(), same)) return;
  NoRedraw quiet(hwnd);
  Clear();
  // Deletes from the last column, so each index still names a column.
  for (int i = int(cols.size()) - 1; i >= 0; i--) SendMessage(hwnd, LVM_DELETECOLUMN, WPARAM(i), 0);
  cols = columns;
  insertColumns(hwnd, cols);
  // -1 makes the next Move set the widths, whatever width it is given.
  colsW = -1;
  hoverHead = -1;
}

void ListView::Clear() {
  hoverRow = hoverCol = -1;
  SendMessage(hwnd, LVM_DELETEALLITEMS, 0, 0);
  ids.clear();
  texts.clear();
}

int ListView::Add(int id, const std::vector<std::string>& all) {
  // Keeps up to kListTipRunes for the tip; shownW cuts further for the list itself.
  const std::vector<std::string> row = keptTexts(all, kListTipRunes);
  // with the texts on demand the list asks for a row's texts when it draws the row
  std::wstring first = TextOnDemand || row.empty() ? std::wstring() : std::wstring(shownW(row[0]));
  LVITEMW it{};
  it.mask = LVIF_TEXT;
  it.iItem = Count();
  it.pszText = TextOnDemand ? LPSTR_TEXTCALLBACKW : first.data();
  // Row n is asked for, so the row is appended. The index the list returns places ids and texts,
  // and a negative one means nothing is stored.
  int at = int(SendMessage(hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
  if (at < 0) return at;
  // min keeps an index past the stored rows within range.
  size_t pos = std::min<size_t>(size_t(at), ids.size());
  ids.insert(ids.begin() + std::ptrdiff_t(pos), id);
  texts.insert(texts.begin() + std::ptrdiff_t(std::min(pos, texts.size())), row);
  // Column 0 went in with the insert, and the other columns are set one at a time.
  for (size_t k = 1; k < row.size(); k++) setText(at, int(k), row[k]);
  return at;
}

void ListView::setText(int row, int col, const std::string& s) {
  std::wstring t = TextOnDemand ? std::wstring() : std::wstring(shownW(s));
  LVITEMW sub{};
  sub.iSubItem = col;
  // With TextOnDemand the list gets the callback marker and asks for the text through
  // LVN_GETDISPINFOW.
  sub.pszText = TextOnDemand ? LPSTR_TEXTCALLBACKW : t.data();
  SendMessage(hwnd, LVM_SETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&sub));
}

static void setRowState(HWND hwnd, int i, UINT state, UINT mask);

// Updates the rows in place. It deletes rows past n, rewrites changed ids and cells, and appends
// the rest, so an unchanged list sends nothing and keeps its selection and scroll. n is the
// shorter of rowIDs and rows.
void ListView::Fill(const std::vector<int>& rowIDs, const std::vector<std::vector<std::string>>& rows) {
  NoRedraw quiet(hwnd);
  hoverRow = hoverCol = -1;  // the next move of the mouse looks at the cell again
  const size_t n = std::min(rowIDs.size(), rows.size());
  // Stored ids or texts out of step with the list's own rows start everything from empty.
  if (texts.size() != ids.size() || int(ids.size()) != Count()) Clear();
  while (ids.size() > n) {
    SendMessage(hwnd, LVM_DELETEITEM, WPARAM(ids.size() - 1), 0);
    ids.pop_back();
    texts.pop_back();
  }
  for (size_t i = 0; i < ids.size(); i++) {
    if (ids[i] != rowIDs[i]) {
      // A row that now holds another record loses its selection and focus, so the selection never
      // jumps to a different record.
      setRowState(hwnd, int(i), 0, LVIS_SELECTED | LVIS_FOCUSED);
      ids[i] = rowIDs[i];
    }
    std::vector<std::string> now = keptTexts(rows[i], kListTipRunes);
    std::vector<std::string>& shown = texts[i];
    const size_t cells = std::max(now.size(), shown.size());
    for (size_t k = 0; k < cells; k++) {
      const std::string& want = k < now.size() ? now[k] : std::string();
      if (k < shown.size() && shown[k] == want) continue;
      // A cell that was absent before and is empty now needs no message.
      if (k >= shown.size() && want.empty()) continue;
      if (TextOnDemand && k < shown.size()) continue;  // asked for when the list is drawn again
      setText(int(i), int(k), want);
    }
    shown = std::move(now);
  }
  // Rows beyond the existing ones are appended in order.
  for (size_t i = ids.size(); i < n; i++) Add(rowIDs[i], rows[i]);
}

int ListView::Count() const { return int(SendMessage(hwnd, LVM_GETITEMCOUNT, 0, 0)); }

// Searching from -1 finds the first selected row, or -1 when none is selected.
int ListView::Sel() const { return int(SendMessage(hwnd, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); }

// Returns 0, not -1, when nothing is selected.
int ListView::SelID() const { return idAt(ids, Sel(), 0); }

static bool validRow(const ListView& lv, int i) { return i >= 0 && i < lv.Count(); }

static void setRowState(HWND hwnd, int i, UINT state, UINT mask) {
  LVITEMW it{};
  it.state = state;
  it.stateMask = mask;
  SendMessage(hwnd, LVM_SETITEMSTATE, WPARAM(i), reinterpret_cast<LPARAM>(&it));
}

void ListView::Select(int i) {
  if (!validRow(*this, i)) return;
  setRowState(hwnd, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessage(hwnd, LVM_ENSUREVISIBLE, WPARAM(i), FALSE);
}

bool ListView::SelectID(int id) {
  int i = indexOfID(ids, id);
  // An unknown id gives -1, which validRow rejects. So does an index past the list's current rows.
  if (!validRow(*this, i)) return false;
  Select(i);
  return true;
}

// Row -1 applies the state to every row.
void ListView::Unselect() { setRowState(hwnd, -1, 0, LVIS_SELECTED); }

void ListView::SetChecked(int i, bool on) {
  if (!validRow(*this, i)) return;
  // In the state image bits (12 to 15), image 1 is unchecked and 2 is checked.
  setRowState(hwnd, i, INDEXTOSTATEIMAGEMASK(on ? 2 : 1), LVIS_STATEIMAGEMASK);
}

bool ListView::Checked(int i) const {
  if (!validRow(*this, i)) return false;
  UINT st = UINT(SendMessage(hwnd, LVM_GETITEMSTATE, WPARAM(i), LVIS_STATEIMAGEMASK));
  return ((st & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

void ListView::Show(bool show) { ShowWin(hwnd, show); }

LRESULT ListView::customDraw(NMLVCUSTOMDRAW* cd) const {
  CustomDrawAnswer a =
      customDrawAnswer(cd->nmcd.dwDrawStage, (long long)cd->nmcd.dwItemSpec, cd->iSubItem, ids.size(), Color);
  if (a.setText) cd->clrText = cref(a.color);
  return a.result;
}

// ---- Form --------------------------------------------------------------------------------

HWND FItem::Hwnd() const { return Edit ? Edit : Combo ? Combo->hwnd : nullptr; }

// Only an edit has text; a combo item gives an empty string.
std::string FItem::Text() const { return Edit ? GetText(Edit) : std::string(); }

void FItem::SetText(std::string_view s) {
  if (Edit) kel::SetText(Edit, s);
}

int FItem::Int(int def) const {
  // Text that atoi does not accept gives def.
  auto [n, ok] = atoi(Text());
  return ok ? n : def;
}

FItemP Form::Edit(std::string_view label, std::string_view cue, DWORD style) {
  auto it = std::make_shared<FItem>();
  it->Label = std::string(label);
  // The control is created on the form's parent and placed only when Layout runs.
  it->Edit = NewEdit(parent, cue, style);
  Items.push_back(it);
  return it;
}

FItemP Form::Combo(std::string_view label) {
  auto it = std::make_shared<FItem>();
  it->Label = std::string(label);
  it->Combo = NewCombo(parent);
  Items.push_back(it);
  return it;
}

int Form::Layout(int x, int y, int w) {
  std::vector<FItemGeom*> geo;
  for (const FItemP& it : Items) geo.push_back(it.get());
  // Geometry comes first. Then each edit goes inside its box and each combo to the top of its box.
  int end = layoutForm(geo, x, y, w);
  const int fh = fontHeight(fontUI);
  for (const FItemP& it : Items) {
    if (it->Edit) {
      Area r = editRect(*it, fh);
      moveControl(it->Edit, r.x, r.y, r.w, r.h);
    } else if (it->Combo) {
      Area r = comboRect(*it);
      it->Combo->Move(r.x, r.y, r.w);
    }
  }
  return end;
}

void Form::Paint(HDC hdc, TextTips* tips) const {
  for (const FItemP& it : Items) {
    const Area label{it->lx, it->ly, it->fw, S(18)};
    // With tips, the label goes through tipLine, which gets the main window when it is set, else
    // the parent.
    if (tips)
      tipLine(*tips, mainWnd ? mainWnd : parent, hdc, it->Label, label, fontSmall, colMuted);
    else
      textL(hdc, it->Label, label.x, label.y, label.w, label.h, fontSmall, colMuted);
    // Only edits get a drawn box, since a combo box draws itself.
    if (it->Edit) box(hdc, it->fx, it->fy, it->fw, it->fh, S(5), colFieldBorder, colFieldBg);
  }
}

std::vector<HWND> Form::Ctrls() const {
  std::vector<HWND> out;
  for (const FItemP& it : Items)
    if (HWND h = it->Hwnd()) out.push_back(h);
  return out;
}

}  // namespace kel
