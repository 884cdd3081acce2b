// The timetable grid apart from its window: the view modes and columns, the metrics, content
// size and scrolling, the hit test, the texts of chips and period labels, the cell colors, and
// the editing (selection and move verdicts, hover hints, clicks, drag and drop, keys, the lesson
// and place menus). The window (grid_win.h) only forwards messages here and paints.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/gfx.h"
#include "win/menu.h"
#include "solver/solver.h"

namespace kel {

constexpr int gridClasses = 0, gridTeachers = 1, gridRooms = 2;

struct GridDims {
  int hc = 0, hr = 0, cw = 0, rh = 0, gap = 0;
  int dayH(int periods) const { return rh * periods + gap; }
};
// cw for n columns in a client clientW wide (no window: clientW < 0).
GridDims gridDims(int n, int clientW);

// What the grid hit: all -1 outside the cells; block -1 for an empty cell.
struct GridHit {
  int col = -1, day = -1, per = -1, block = -1;
  bool cell() const { return col >= 0; }
  bool operator==(const GridHit&) const = default;
};

// The state of one scroll bar.
struct ScrollBar {
  int max = 0, page = 0, pos = 0;
  bool operator==(const ScrollBar&) const = default;
};

// A scroll bar's new position for one request (SB_* code, the track position, the bar's state
// and the line step); -1 code-independent "leave it".
int scrollTarget(int code, int pos, int track, int page, int max, int line);

// Texts.
std::string periodLabel(int p);            // "3 урок"
std::string bellShort(const std::string&);  // the first five characters
struct ChipText {
  std::string line1, line2;
};
ChipText chipText(const Solver& s, int mode, int i);
std::string moveHint(int verdict, const std::string& reason);
std::string dropRefusal(int mode);
std::string movedStatus(int d, int p);
extern const char* const kGridEmptyClasses;
extern const char* const kGridEmptyOther;
extern const char* const kNothingToPlace;

// Verdict colors of the cells, and the color of a closed slot.
uint32_t verdictColor(int verdict);
constexpr uint32_t closedColor = 0xE9EBF0;

// The click decision.
enum class ClickAct { Deselect, Move, PlaceMenu, Select, Nothing };
// inSelCol: the cell lies in the selection's column; verdict: of the selection there.
ClickAct clickAct(const GridHit& h, int sel, bool inSelCol, int verdict);

// One entry of the place menu.
struct PlaceItem {
  int j = 0;
  std::string label;
  int status = moveBlocked;
  bool placed = false;
};
constexpr size_t kPlaceMenuCap = 45;
constexpr int kPlaceFirstId = 100;

// What the grid asks of its page and the application.
struct GridHost {
  virtual ~GridHost() = default;
  virtual bool solving() = 0;
  // The application's cached solver when current for the data, else null (no rebuild).
  virtual SolverP current() = 0;
  // The grid's solver is not the current one: the page hands it the new one.
  virtual void stale() = 0;
  virtual void commitSolver() = 0;
  virtual void setStatus(const std::string& text, bool error) = 0;
  virtual std::string bell(int p) = 0;
  virtual void selChanged() = 0;
  virtual void invalidateSide() = 0;
  virtual void reloadUnplaced() = 0;
  virtual void setHint(const std::string& text) = 0;
  virtual void repaint() = 0;      // the grid, without erasing
  virtual void repaintMain() = 0;  // the main window, without erasing
  virtual void setScrollBars(const ScrollBar& h, const ScrollBar& v) = 0;
  // Shows a menu at a client point of the grid; the chosen id or 0.
  virtual int showMenu(const Menu& m, int x, int y) = 0;
  virtual void capture(bool on) = 0;
  virtual void focus() = 0;
};

// A host without a window or page (the harness, benchmarks): no solve runs, its solver is the
// current one, every effect is dropped and every menu dismissed.
struct DetachedGridHost : GridHost {
  SolverP sv;
  bool solving() override { return false; }
  SolverP current() override { return sv; }
  void stale() override {}
  void commitSolver() override {}
  void setStatus(const std::string&, bool) override {}
  std::string bell(int) override { return {}; }
  void selChanged() override {}
  void invalidateSide() override {}
  void reloadUnplaced() override {}
  void setHint(const std::string&) override {}
  void repaint() override {}
  void repaintMain() override {}
  void setScrollBars(const ScrollBar&, const ScrollBar&) override {}
  int showMenu(const Menu&, int, int) override { return 0; }
  void capture(bool) override {}
  void focus() override {}
};

class GridCore {
 public:
  explicit GridCore(GridHost& host) : host_(host) {}

  int mode = gridClasses;
  std::vector<int> cols;
  int sx = 0, sy = 0;
  int sel = -1;
  std::vector<int> status;
  SolverP sv;
  int hoverKey = -1;
  int pressX = 0, pressY = 0;
  int pressUnit = -1;
  bool pressed = false;  // the left button went down here and nothing cancelled it
  bool dragging = false;
  int dragX = 0, dragY = 0;
  int clientW = -1, clientH = 0;  // -1: no window yet

  // ---- view ----
  GridDims dims() const { return gridDims(int(cols.size()), clientW); }
  struct Size {
    int w = 0, h = 0;
  };
  Size contentSize() const;
  void setClient(int w, int h);
  // Clamps the offsets and sets both bars; re-entry (bars resize the client) does nothing.
  void updateScroll();
  GridHit hit(int x, int y) const;
  void ensureColVisible(int k);
  void wheel(int delta, bool shift);
  void hwheel(int delta);
  void scrollTo(bool horizontal, int pos);

  int unitEntity(int i) const;
  int unitCol(int i) const;
  int selClassCol() const { return validSel() ? unitCol(sel) : -1; }
  std::string colName(int k) const;
  std::vector<int32_t> units(int k, int d, int p) const;
  bool validSel() const { return sv && sel >= 0 && sel < int(sv->U.size()); }
  // The fill of cell (k, d, p).
  uint32_t cellColor(int k, int d, int p) const;

  // ---- the page's side ----
  void setSolver(SolverP s);  // clears the selection when it is another solver
  void fillCols();
  void setMode(int m);

  // ---- editing ----
  void setSel(int i);
  void computeStatus();
  void hover(int x, int y);
  void mouseLeave();
  void click(int x, int y);
  void drop(int x, int y);
  void context(int x, int y);
  std::vector<PlaceItem> placeItems(int k, int d, int p);
  Menu placeMenu(const std::vector<PlaceItem>& items, int d, int p) const;
  void placeAt(int k, int d, int p, int x, int y);
  Menu lessonMenu(int block) const;
  bool tryMove(int d, int p);
  void changed();

  // ---- messages ----
  void keyEscape();
  void keyDelete();
  void lButtonDown(int x, int y);
  void mouseMove(int x, int y, bool leftDown);
  void lButtonUp(int x, int y);
  void rButtonUp(int x, int y);
  void captureLost();

 private:
  // No solve runs and the solver is still the application's; a stale one is handed back.
  bool editable();
  GridHost& host_;
  bool inScroll_ = false;
};

}  // namespace kel
