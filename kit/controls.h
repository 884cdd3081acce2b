// The platform-free half of the kit's controls: the control-id counter, the button's looks and
// layout, the availability grid's model, list-view column shares, the form layout and the
// custom-draw decision. The windows that use them live in controls_win.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/gfx.h"
#include "model/model.h"

namespace kel {

// ---- control ids -------------------------------------------------------------------------

// One counter for every control of the program: the first control gets 1001.
extern int nextCtrlID;
int newID();

// ---- button ------------------------------------------------------------------------------

constexpr int kindSecondary = 0;  // also the look of any unknown kind
constexpr int kindPrimary = 1;
constexpr int kindDanger = 2;
constexpr int kindGhost = 3;
constexpr int kindToggle = 4;

// The button's data apart from its window.
struct ButtonLook {
  std::string Text;
  int Icon = 0;
  int Kind = kindSecondary;
  uint32_t Bg = 0xFFFFFF;
  bool hover = false;
  bool down = false;
  bool disabled = false;
  bool On = false;
  bool Bare = false;  // the icon alone, the text as a tooltip (a toolbar short of room)
};

struct BtnColors {
  uint32_t fill = 0, border = 0, text = 0, icon = 0;
  bool gradient = false;  // a left-to-right gradient from grad1 to grad2 in place of the box
  uint32_t grad1 = 0, grad2 = 0;
};
// The colors of a button in the current palette.
BtnColors btnColors(const ButtonLook& b);

// The standard button height, S(30).
int BtnH();

// The natural width for a label textW wide.
int btnWidth(bool hasIcon, bool hasText, int textW);

struct BtnContent {
  int iconX = 0, iconY = 0, iconSize = 0;  // iconSize 0: no icon
  bool label = false;                      // a label is drawn in textX, textW
  int textX = 0, textW = 0;
};
// Where the icon and the label go in a button w x h.
BtnContent btnContent(int w, int h, bool hasIcon, int textW);

// ---- availability grid -------------------------------------------------------------------

enum AvailState { availFree = 0, availSoft = 1, availBusy = 2 };

// Pixel metrics of the grid in its client coordinates.
struct AvailMetrics {
  int labelW = 0;  // day-label column
  int headH = 0;   // period-number row
  int rowH = 0;    // one day row
  int cellW = 0;   // one period column, at most labelW
  int cellX(int p) const { return labelW + p * cellW; }
  int rowY(int d) const { return headH + d * rowH; }
};

// The grid's model: days x periods of free / better-not / busy cells over the week flags.
struct AvailGrid {
  std::vector<bool> Busy = std::vector<bool>(kWeekFlags, false);
  std::vector<bool> Soft = std::vector<bool>(kWeekFlags, false);
  bool Tri = false;
  int D = 5;
  int P = 7;
  std::vector<int32_t> DayP;

  // D and P limited to what the week flags hold.
  int days() const;
  int periods() const;

  int state(int d, int p) const;
  void setState(int d, int p, int s);
  int next(int s) const;
  int dayP(int d) const;

  // Copies flags (cut or padded to kWeekFlags) and the shown size.
  template <class Flags>
  void Set(const Flags& busy, int days, int periods) {
    copyFlags(Busy, busy);
    D = days;
    P = periods;
    D = this->days();
    P = this->periods();
  }
  template <class Flags>
  void SetSoft(const Flags& soft) {
    copyFlags(Soft, soft);
  }

  // The height the grid needs for its days.
  int Height() const;

  // A mouse press at (x, y); true when something changed (repaint and tell the parent).
  bool click(int x, int y, const AvailMetrics& m);

  enum CellLook { lookBeyond, lookFree, lookSoft, lookBusy };
  CellLook look(int d, int p) const;

 private:
  template <class Flags>
  static void copyFlags(std::vector<bool>& dst, const Flags& src) {
    dst.assign(kWeekFlags, false);
    size_t n = src.size() < size_t(kWeekFlags) ? src.size() : size_t(kWeekFlags);
    for (size_t i = 0; i < n; i++) dst[i] = bool(src[i]);
  }
  void stepDay(int d);
  void stepPeriod(int p);
};

// The metrics for a client width: cells shrink with the width and never grow past S(30).
AvailMetrics availMetrics(int clientW, int periods);

// ---- drop-down list and list view ids ------------------------------------------------------

// Labels with their ids, as a drop-down list takes them.
struct ComboItems {
  std::vector<std::string> labels;
  std::vector<int> ids;
};

// The numbers from..to as decimal labels with the suffix; the number is the id.
ComboItems numItems(int from, int to, const std::string& suffix);

// The id at index i, or none when i lies outside ids.
int idAt(const std::vector<int>& ids, int i, int none);
// The first index holding id, -1 when no item has it.
int indexOfID(const std::vector<int>& ids, int id);

// Text color of one list-view cell: (row, column) -> 0xRRGGBB, 0 for the usual ink.
using CellColor = std::function<uint32_t(int row, int col)>;

// The list view's answer to one custom-draw stage. At the sub-item stage setText is true and
// color is the cell's text color (0xRRGGBB).
struct CustomDrawAnswer {
  long result = 0;
  bool setText = false;
  uint32_t color = 0;
};
constexpr uint32_t cdPrepaint = 0x1;
constexpr uint32_t cdItemPrepaint = 0x10001;
constexpr uint32_t cdSubItemPrepaint = 0x30001;
constexpr long cdNotifyItems = 0x20;  // notify item draw / notify sub-item draw
CustomDrawAnswer customDrawAnswer(uint32_t stage, long long row, int col, size_t rows, const CellColor& color);

// ---- list-view columns -------------------------------------------------------------------

// One column of a list view: its header and its share of the width.
struct Col {
  std::string Name;
  int W = 1;
};

// One column of a list whose rows show R records: its header and width share, its cell's text,
// and its cell's text color (0xRRGGBB, 0 for the usual ink; none: ink). A list's columns are one
// table of these, so a column's color goes with it wherever it stands.
template <class R>
struct ListColumn {
  const char* name;
  int weight;
  std::string (*text)(const Project& p, const R& r);
  uint32_t (*color)(const Project& p, const R& r) = nullptr;
};

template <class R>
std::vector<Col> columnHeads(const std::vector<ListColumn<R>>& cols) {
  std::vector<Col> out;
  for (const ListColumn<R>& c : cols) out.push_back({c.name, c.weight});
  return out;
}

template <class R>
std::vector<std::string> rowTexts(const std::vector<ListColumn<R>>& cols, const Project& p, const R& r) {
  std::vector<std::string> out;
  for (const ListColumn<R>& c : cols) out.push_back(c.text(p, r));
  return out;
}

// The color of column col's cell; 0 for a column outside the table or without a color.
template <class R>
uint32_t cellColor(const std::vector<ListColumn<R>>& cols, const Project& p, const R& r, int col) {
  if (col < 0 || size_t(col) >= cols.size() || !cols[size_t(col)].color) return 0;
  return cols[size_t(col)].color(p, r);
}

// Column widths for a list w wide: shares of w - S(24) (room for the scroll bar) by weight,
// none below S(36).
std::vector<int> columnWidths(int w, const std::vector<int>& weights);

// ---- text fields -------------------------------------------------------------------------

// The most a user types into a name field and into a bell field ("08:30 – 09:15"); a stored
// text longer than that is kept, and its field shows it cut with "…".
constexpr int kNameFieldChars = 200;
constexpr int kBellFieldChars = 13;

// ---- form layout -------------------------------------------------------------------------

// One labelled field's place in a form; Layout fills in the geometry.
struct FItemGeom {
  std::string Label;
  bool Half = false;  // takes half a row; two consecutive halves share one
  int lx = 0, ly = 0;                  // label
  int fx = 0, fy = 0, fw = 0, fh = 0;  // field box
};

// The height of a field box, S(30).
int FieldH();

// Places the items from (x, y) in a column w wide; returns the y below the last one.
int layoutForm(const std::vector<FItemGeom*>& items, int x, int y, int w);
// Where an item's edit goes inside its box, for a font fontH high.
Area editRect(const FItemGeom& it, int fontH);
// Where an item's drop-down list goes (its height is its own).
Area comboRect(const FItemGeom& it);

}  // namespace kel
