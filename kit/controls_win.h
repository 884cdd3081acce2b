// The kit's controls as windows: the program's own Button and availability grid, and thin
// wrappers of the system's edit field, drop-down list and report list view, with Form, a
// column of labelled fields.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/choice.h"
#include "kit/controls.h"
#include "win/win32_win.h"

namespace kel {

class TextTips;

// ---- Button ------------------------------------------------------------------------------

struct Button : ButtonLook {
  HWND hwnd = nullptr;
  HWND parent = nullptr;  // receives WM_COMMAND
  int ID = 0;

  void SetEnabled(bool on);
  void SetOn(bool on);
  void Move(int x, int y, int w, int h);
  void Show(bool show);
  // The natural width of the label and icon.
  int Width() const;
  // The width with the icon alone.
  int BareWidth() const;
  // Shows only the icon, with the text as a tooltip; a button without an icon keeps its text.
  void SetBare(bool bare);
  // Moves the button to (x, y) at its natural width; returns where the next one starts.
  int Place(int x, int y);
  void paint(HDC hdc, int w, int h) const;
};
using ButtonP = std::shared_ptr<Button>;

ButtonP NewButton(HWND parent, std::string_view text, int icon, int kind);
// After a popup menu of the button closed: the hover look goes unless the mouse is still over
// the button (a menu takes the mouse, so no leave message may have come).
void settleHover(HWND button);
LRESULT btnProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// ---- availability grid -------------------------------------------------------------------

struct Avail : AvailGrid {
  HWND hwnd = nullptr;
  HWND parent = nullptr;
  int ID = 0;

  template <class Flags>
  void Set(const Flags& busy, int days, int periods) {
    AvailGrid::Set(busy, days, periods);
    Invalidate(hwnd);
  }
  template <class Flags>
  void SetSoft(const Flags& soft) {
    AvailGrid::SetSoft(soft);
    Invalidate(hwnd);
  }
  AvailMetrics metrics() const;  // at the window's client width
  void paint(HDC hdc, int w, int h) const;
};
using AvailP = std::shared_ptr<Avail>;

AvailP NewAvail(HWND parent);
LRESULT availProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// ---- Edit --------------------------------------------------------------------------------

// A borderless edit field; the cue shows whenever it is empty.
HWND NewEdit(HWND parent, std::string_view cue, DWORD style);
// The most characters the user can type into the edit.
void LimitEdit(HWND edit, int chars);

// ---- Combo -------------------------------------------------------------------------------

struct Combo {
  HWND hwnd = nullptr;
  int ID = 0;
  std::vector<int> ids;
  std::vector<std::string> labels;  // as shown

  // Keeps the selected id when the new items have it, else selects the first item.
  void SetItems(const std::vector<std::string>& labels, const std::vector<int>& ids);
  void SetItems(const std::vector<std::string>& labels);  // ids 0 .. n-1
  void SetItems(const ComboItems& items) { SetItems(items.labels, items.ids); }
  // Shows the pick's items (refilled only when they differ) and selects its item (see pickValue).
  void SetPick(const ComboPick& p);
  int Sel() const;
  void SetSel(int i);
  int SelID() const;  // -1 when nothing is selected
  bool SetSelID(int id);
  void Move(int x, int y, int w);
  void Show(bool show);

 private:
  int widest_ = 0;  // the widest label in the control's font
  int dropW_ = 0;   // the open list's width as last set
  int boxW_ = 0;    // the box's width as last moved
  void fill(const std::vector<std::string>& labels);
  void fitDrop();  // the open list as wide as widest_, within the monitor's work area
};
using ComboP = std::shared_ptr<Combo>;

ComboP NewCombo(HWND parent);

// ---- ListView ----------------------------------------------------------------------------

// Redrawing of a window off while it lives; at its end the window is drawn once, as a whole.
// A hidden window stays hidden, so nothing may show it while the guard lives.
class NoRedraw {
 public:
  explicit NoRedraw(HWND hwnd);
  ~NoRedraw();
  NoRedraw(const NoRedraw&) = delete;
  NoRedraw& operator=(const NoRedraw&) = delete;

 private:
  HWND hwnd_;
  bool visible_;
};

struct ListView {
  HWND hwnd = nullptr;
  int ID = 0;
  std::vector<Col> cols;
  std::vector<int> ids;  // one per row
  CellColor Color;       // text color per cell; empty: ink everywhere
  // The list asks for a cell's text when it draws it (set before the first row): a refill then
  // writes nothing into the list for a row that changed, and redraws it.
  bool TextOnDemand = false;

  // Sets the column widths only when the width or the columns changed.
  void Move(int x, int y, int w, int h);
  // Re-creates the columns only when they differ; then the rows go too.
  void SetCols(const std::vector<Col>& columns);
  void Clear();
  int Add(int id, const std::vector<std::string>& texts);
  // Makes the rows these, with redrawing off: rows that did not change stay as they are, the
  // others are rewritten in place (and lose their selection when their record changed).
  void Fill(const std::vector<int>& rowIDs, const std::vector<std::vector<std::string>>& rows);
  int Count() const;
  int Sel() const;
  int SelID() const;  // 0 when no row is selected
  void Select(int i);
  bool SelectID(int id);
  void Unselect();
  void SetChecked(int i, bool on);
  bool Checked(int i) const;
  void Show(bool show);
  LRESULT customDraw(NMLVCUSTOMDRAW* cd) const;
  // The answer to the list's request for a cell's text (TextOnDemand).
  void dispInfo(NMLVDISPINFOW* d) const;
  // The text of a cell that its column cuts, "" when it fits (or there is no such cell). The
  // mouse over a cut cell shows it as the list's tip.
  std::string CutText(int row, int col) const;
  // The cell under the mouse moved to (row, col): the tip becomes its cut text.
  void Hover(int row, int col);
  // The same for the column headers: the whole name of a header its column cuts, and the
  // header under the mouse.
  std::string HeadCutText(int col) const;
  void HoverHead(int col);
  // The window whose tooltip window holds the list's tips.
  HWND TipOwner() const;
  // A mouse message that the list or its header (from) got: the tips follow the mouse.
  void Mouse(HWND from, UINT msg, WPARAM wp, LPARAM lp);

 private:
  int hoverRow = -1, hoverCol = -1;  // the cell whose tip is set
  int hoverHead = -1;                // the header whose tip is set
  bool tracking = false;             // the list's mouse leave is asked for
  std::vector<std::vector<std::string>> texts;  // as shown, one per row
  int colsW = -1;                               // the width the column widths were set for
  void setText(int row, int col, const std::string& s);
};
using ListViewP = std::shared_ptr<ListView>;

ListViewP NewListView(HWND parent, const std::vector<Col>& columns, bool checkboxes);
// The kit's list view behind a window, or null.
ListView* listViewOf(HWND hwnd);
// NM_CUSTOMDRAW, or a request for a cell's text (LVN_GETDISPINFOW), from one of the kit's list
// views: true and its answer in *result.
bool routeCustomDraw(const NMHDR* hdr, LRESULT* result);

// ---- Form --------------------------------------------------------------------------------

struct FItem : FItemGeom {
  HWND Edit = nullptr;
  std::shared_ptr<kel::Combo> Combo;

  HWND Hwnd() const;  // the edit, else the combo's window
  std::string Text() const;
  void SetText(std::string_view s);
  int Int(int def) const;  // the typed whole number, else def
};
using FItemP = std::shared_ptr<FItem>;

struct Form {
  HWND parent = nullptr;
  std::vector<FItemP> Items;

  FItemP Edit(std::string_view label, std::string_view cue, DWORD style);
  FItemP Combo(std::string_view label);
  int Layout(int x, int y, int w);
  // The labels and the field boxes; a label that is cut gets its whole text as a tip of tips.
  void Paint(HDC hdc, TextTips* tips = nullptr) const;
  std::vector<HWND> Ctrls() const;
};

// Registers the classes KelBtn and KelAvail (start-up, and tests).
void registerControlClasses();

}  // namespace kel
