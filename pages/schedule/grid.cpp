/*
 * Holds the timetable grid's state and editing logic apart from any window: the entities that form
 * the columns in each view mode, the content size and scroll offsets, what a client point hits,
 * and how clicks, drags, keys and menus change the solver's placement. Every outside effect
 * (scroll bars, repaints, status and hint texts, menus, mouse capture) goes through the GridHost,
 * so the same code runs behind the window or behind a detached host. The selection `sel` and its
 * per-slot verdict cache `status` feed painting, hover, click and drop, and setSel and changed
 * refresh that cache after each change.
 */
#include "pages/schedule/grid.h"

#include <algorithm>
#include <cstdlib>

#include "export/dates.h"
#include "model/text.h"

namespace kel {

const char* const kGridEmptyClasses = "Заполните классы и нагрузку, затем нажмите «Составить расписание»";
const char* const kGridEmptyOther = "Пока нечего показать";
const char* const kNothingToPlace = "Нет уроков, которые можно поставить в эту клетку";

// Starts from fixed header, column and row metrics. Columns are widened only when the width left
// after the header column, split among n columns, exceeds the default column width, and the
// widened width is capped. With no columns, or no window yet (clientW < 0), the defaults stand.
GridDims gridDims(int n, int clientW) {
  GridDims g{S(84), S(36), S(118), S(46), S(8)};
  if (n > 0 && clientW >= 0) {
    int q = (clientW - g.hc) / n;
    if (q > S(118)) g.cw = std::min(q, S(230));
  }
  return g;
}

// Returns the wanted position without clamping, and updateScroll clamps it afterwards. For
// example, a page-up (code 2) at pos 300 with page 120 gives 180, while at pos 50 it gives -70,
// which the clamp turns into 0. Unknown codes keep the position.
int scrollTarget(int code, int pos, int track, int page, int max, int line) {
  switch (code) {
    case 0: return pos - line;  // line up / left
    case 1: return pos + line;  // line down / right
    case 2: return pos - page;
    case 3: return pos + page;
    case 4:
    case 5: return track;  // thumb position, thumb track
    case 6: return 0;
    case 7: return max;
    default: return pos;
  }
}

std::string periodLabel(int p) { return itoa(p + 1) + " урок"; }

std::string bellShort(const std::string& s) {
  // the first five characters (code points)
  size_t i = 0;
  for (int n = 0; i < s.size() && n < 5; n++) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The UTF-8 lead byte gives the length of its sequence, so a letter is never split. A
    // truncated last sequence can push i past the end, which is why the substr length is capped at
    // s.size().
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  }
  return s.substr(0, std::min(i, s.size()));
}

namespace {
template <class P>
std::string nameOf(const std::vector<P>& v, int i) {
  return i >= 0 && i < int(v.size()) && v[size_t(i)] ? v[size_t(i)]->Name : std::string();
}
template <class P>
std::string shortOf(const std::vector<P>& v, int i) {
  return i >= 0 && i < int(v.size()) && v[size_t(i)] ? v[size_t(i)]->Short : std::string();
}
}  // namespace

ChipText chipText(const Solver& s, int mode, int i) {
  ChipText t;
  if (i < 0 || i >= int(s.U.size())) return t;
  const unit& u = s.U[size_t(i)];
  t.line1 = shortOf(s.Sub, u.s);
  if (u.g > 0) t.line1 += " ·" + itoa(u.g);
  if (mode != gridClasses) t.line1 = nameOf(s.Cls, u.c) + " " + t.line1;
  if (mode == gridClasses) t.line2 = join2(shortOf(s.Tch, u.t), nameOf(s.Rms, u.r));
  else if (mode == gridTeachers) t.line2 = nameOf(s.Rms, u.r);
  else t.line2 = shortOf(s.Tch, u.t);
  return t;
}

std::string moveHint(int verdict, const std::string& reason) {
  switch (verdict) {
    case moveFree: return "Свободно — сюда можно перенести урок";
    case moveSwap: return "Уроки поменяются местами";
    case moveDisplace: return "Мешающий урок уйдёт в «Не расставлены»";
    default: return reason;
  }
}

std::string dropRefusal(int mode) {
  if (mode == gridTeachers) return "Урок можно перенести только в колонке своего учителя";
  if (mode == gridRooms) return "Урок можно перенести только в колонке своего кабинета";
  return "Урок можно перенести только в колонке своего класса";
}

std::string movedStatus(int d, int p) {
  return std::string("Урок перенесён: ") + dayShortName(d) + ", " + itoa(p + 1) + "-й урок";
}

uint32_t verdictColor(int verdict) {
  switch (verdict) {
    case moveFree: return 0xD9F5E6;
    case moveSwap: return 0xFFF1C7;
    case moveDisplace: return 0xFFE2D1;
    default: return 0xF4EEEE;
  }
}

// The order of checks decides. A click outside the cells deselects. In the selection's column, a
// click on any cell other than the selected lesson with a non-blocked verdict moves there, even
// onto another lesson. Otherwise an empty cell opens the place menu, another lesson becomes
// selected, and the selected lesson itself deselects.
ClickAct clickAct(const GridHit& h, int sel, bool inSelCol, int verdict) {
  if (!h.cell()) return ClickAct::Deselect;
  if (sel >= 0 && inSelCol && h.block != sel && verdict != moveBlocked) return ClickAct::Move;
  if (h.block < 0) return ClickAct::PlaceMenu;
  if (h.block != sel) return ClickAct::Select;
  return ClickAct::Deselect;
}

// ---- view ----

GridCore::Size GridCore::contentSize() const {
  // The width is computed in 64 bits and capped at INT32_MAX, so many wide columns cannot overflow
  // int.
  if (!sv) return {};
  GridDims g = dims();
  return {int(std::min<int64_t>(int64_t(g.cw) * int64_t(cols.size()), INT32_MAX)), g.dayH(sv->NP) * sv->D};
}

void GridCore::setClient(int w, int h) {
  clientW = w;
  clientH = h;
  updateScroll();
}

// setScrollBars may show or hide a bar, which resizes the client and calls back here through
// setClient; the flag makes that nested call return at once, and Reset clears it on every exit. A
// round whose nested resize changed clientW or clientH is redone with the new size.
void GridCore::updateScroll() {
  if (inScroll_) return;
  inScroll_ = true;
  struct Reset {
    bool& f;
    ~Reset() { f = false; }
  } reset{inScroll_};
  // setting the bars may show or hide them, which resizes the client: settle at most twice more
  for (int round = 0; round < 3; round++) {
    int w0 = clientW, h0 = clientH;
    GridDims g = dims();
    Size c = contentSize();
    int bodyW = std::max(clientW - g.hc, 0), bodyH = std::max(clientH - g.hr, 0);
    sx = clamp(sx, 0, std::max(c.w - bodyW, 0));
    sy = clamp(sy, 0, std::max(c.h - bodyH, 0));
    host_.setScrollBars({std::max(c.w - 1, 0), bodyW, sx}, {std::max(c.h - 1, 0), bodyH, sy});
    if (clientW == w0 && clientH == h0) break;
  }
}

GridHit GridCore::hit(int x, int y) const {
  GridHit none;
  if (!sv) return none;
  GridDims g = dims();
  if (x < g.hc || y < g.hr) return none;
  int64_t cx = int64_t(sx) + x - g.hc, cy = int64_t(sy) + y - g.hr;
  int dayH = g.dayH(sv->NP);
  if (g.cw <= 0 || dayH <= 0) return none;
  // yy is the offset inside the day block; values at or past rh*NP lie in the gap between days and
  // hit nothing.
  int64_t col = cx / g.cw, day = cy / dayH, yy = cy % dayH;
  if (col >= int64_t(cols.size()) || day >= sv->D || yy >= int64_t(g.rh) * sv->NP) return none;
  GridHit h;
  h.col = int(col);
  h.day = int(day);
  h.per = int(yy / g.rh);
  std::vector<int32_t> u = units(h.col, h.day, h.per);
  if (!u.empty()) {
    int n = int(u.size());
    // Lessons sharing a cell split its width evenly, in units() order, as paint draws them. With
    // cw 118, three units and a point 14 pixels into the column, 3*14/118 = 0 picks the first
    // unit.
    int m = clamp(int(int64_t(n) * (cx % g.cw) / g.cw), 0, n - 1);
    h.block = u[size_t(m)];
  }
  return h;
}

// Scrolls the least distance that shows column k whole. With cw 118, body 300, sx 0 and k 3, the
// right edge at 472 lies past 300, so sx becomes 172.
void GridCore::ensureColVisible(int k) {
  GridDims g = dims();
  int body = clientW - g.hc;
  if (k * g.cw < sx) sx = k * g.cw;
  else if (sx + body < k * g.cw + g.cw) sx = k * g.cw + g.cw - body;
  updateScroll();
  host_.repaint();
}

void GridCore::wheel(int delta, bool shift) {
  GridDims g = dims();
  if (shift) sx = int(sx - int64_t(delta) * g.cw / 120);
  else sy = int(sy - int64_t(delta) * 2 * g.rh / 120);
  updateScroll();
  host_.repaint();
}

void GridCore::hwheel(int delta) {
  sx = int(sx + int64_t(delta) * dims().cw / 120);
  updateScroll();
  host_.repaint();
}

void GridCore::scrollTo(bool horizontal, int pos) {
  (horizontal ? sx : sy) = pos;
  updateScroll();
  host_.repaint();
}

int GridCore::unitEntity(int i) const {
  if (!sv || i < 0 || i >= int(sv->U.size())) return -1;
  const unit& u = sv->U[size_t(i)];
  return mode == gridTeachers ? u.t : mode == gridRooms ? u.r : u.c;
}

int GridCore::unitCol(int i) const {
  int e = unitEntity(i);
  if (e < 0) return -1;
  for (size_t k = 0; k < cols.size(); k++)
    if (cols[k] == e) return int(k);
  return -1;
}

std::string GridCore::colName(int k) const {
  if (!sv || k < 0 || k >= int(cols.size())) return {};
  int e = cols[size_t(k)];
  if (mode == gridTeachers) return shortOf(sv->Tch, e);
  if (mode == gridRooms) return nameOf(sv->Rms, e);
  return nameOf(sv->Cls, e);
}

// Sorts by group, then by unit index, so hit() and paint always see the same left-to-right order
// for a cell.
std::vector<int32_t> GridCore::units(int k, int d, int p) const {
  if (!sv || k < 0 || k >= int(cols.size())) return {};
  int e = cols[size_t(k)];
  std::span<const int32_t> s = mode == gridTeachers ? sv->TeacherUnits(e, d, p)
                               : mode == gridRooms  ? sv->RoomUnits(e, d, p)
                                                    : sv->ClassUnits(e, d, p);
  std::vector<int32_t> v(s.begin(), s.end());
  const auto& U = sv->U;
  std::sort(v.begin(), v.end(), [&](int32_t a, int32_t b) {
    int ga = U[size_t(a)].g, gb = U[size_t(b)].g;
    return ga != gb ? ga < gb : a < b;
  });
  return v;
}

// Layers: a light base, then the verdict color in the selected lesson's column, then the closed
// color, which wins where the column's class or teacher is busy. Rooms mode has no closed overlay.
// The busy tables are indexed entity*SL+slot.
uint32_t GridCore::cellColor(int k, int d, int p) const {
  uint32_t c = mix(colPageBg, 0xFFFFFF, 0.35);
  if (!sv || k < 0 || k >= int(cols.size())) return c;
  size_t slot = size_t(d) * size_t(sv->NP) + size_t(p);
  if (k == selClassCol() && slot < status.size()) c = verdictColor(status[slot]);
  size_t e = size_t(cols[size_t(k)]);
  size_t at = e * size_t(sv->SL) + slot;
  if (mode == gridClasses && at < sv->cBusy.size() && sv->cBusy[at]) c = closedColor;
  if (mode == gridTeachers && at < sv->tBusy.size() && sv->tBusy[at]) c = closedColor;
  return c;
}

// ---- the page's side ----

void GridCore::setSolver(SolverP s) {
  if (s != sv) {
    sel = -1;
    status.clear();
    pressUnit = -1;
    dragging = false;
    hoverKey = -1;
  }
  sv = std::move(s);
}

void GridCore::fillCols() {
  int n = !sv ? 0 : mode == gridTeachers ? sv->nt : mode == gridRooms ? sv->nr : sv->nc;
  cols.resize(size_t(std::max(n, 0)));
  for (int i = 0; i < n; i++) cols[size_t(i)] = i;
}

void GridCore::setMode(int m) {
  mode = clamp(m, 0, 2);
  fillCols();
  sx = 0;
  computeStatus();
  updateScroll();
  host_.repaint();
}

// ---- editing ----

bool GridCore::editable() {
  // A solver that is no longer the application's current one is out of date: stale() has the page
  // hand over the new one, and this edit is dropped.
  if (host_.solving() || !sv) return false;
  if (host_.current() != sv) {
    host_.stale();
    return false;
  }
  return true;
}

void GridCore::setSel(int i) {
  sel = i;
  computeStatus();
  host_.selChanged();
  host_.repaint();
}

void GridCore::computeStatus() {
  status.clear();
  if (!validSel()) return;
  status.resize(size_t(sv->SL));
  for (int d = 0; d < sv->D; d++)
    for (int p = 0; p < sv->NP; p++) status[size_t(d * sv->NP + p)] = sv->MoveStatus(sel, d, p).verdict;
}

void GridCore::hover(int x, int y) {
  GridHit h = hit(x, y);
  int key = h.cell() ? h.col * kWeekFlags + BusyIdx(h.day, h.per) : -1;
  if (key == hoverKey) return;
  hoverKey = key;
  std::string hint;
  if (h.cell() && validSel() && h.col == selClassCol()) {
    MoveResult r = sv->MoveStatus(sel, h.day, h.per);
    hint = moveHint(r.verdict, r.reason);
  }
  host_.setHint(hint);
  host_.invalidateSide();
}

void GridCore::mouseLeave() {
  if (hoverKey == -1) return;
  hoverKey = -1;
  host_.setHint("");
  host_.invalidateSide();
}

void GridCore::click(int x, int y) {
  GridHit h = hit(x, y);
  bool inSel = h.cell() && validSel() && h.col == selClassCol();
  int verdict = moveBlocked;
  if (inSel) {
    size_t slot = size_t(h.day * sv->NP + h.per);
    verdict = slot < status.size() ? status[slot] : sv->MoveStatus(sel, h.day, h.per).verdict;
  }
  switch (clickAct(h, validSel() ? sel : -1, inSel, verdict)) {
    case ClickAct::Deselect: setSel(-1); break;
    case ClickAct::Move: tryMove(h.day, h.per); break;
    case ClickAct::PlaceMenu: placeAt(h.col, h.day, h.per, x, y); break;
    case ClickAct::Select: setSel(h.block); break;
    case ClickAct::Nothing: break;
  }
}

void GridCore::drop(int x, int y) {
  GridHit h = hit(x, y);
  if (!validSel() || !h.cell()) return;
  if (h.col == selClassCol()) tryMove(h.day, h.per);
  else host_.setStatus(dropRefusal(mode), true);
}

bool GridCore::tryMove(int d, int p) {
  if (!editable() || !validSel()) return false;
  MoveResult r = sv->MoveStatus(sel, d, p);
  if (r.verdict != moveBlocked) {
    sv->ApplyMove(sel, d, p);
    changed();
    host_.setStatus(movedStatus(d, p), false);
    return true;
  }
  if (!r.reason.empty()) host_.setStatus(r.reason, true);
  return false;
}

// The order matters: the solver is committed first, and verdicts are recomputed against the new
// placement before the unplaced list, the side panel and both windows are refreshed.
void GridCore::changed() {
  host_.commitSolver();
  computeStatus();
  host_.reloadUnplaced();
  host_.selChanged();
  host_.repaint();
  host_.repaintMain();
}

Menu GridCore::lessonMenu(int block) const {
  Menu m;
  if (!sv || block < 0 || block >= int(sv->U.size())) return m;
  const unit& u = sv->U[size_t(block)];
  std::string cls = nameOf(sv->Cls, u.c);
  m.push_back(menuItem(1, u.pin ? "Открепить урок" : "Закрепить урок (не двигать при составлении)"));
  m.push_back(menuItem(2, "Убрать из расписания"));
  m.push_back(menuSeparator());
  m.push_back(menuItem(4, "Закрепить все уроки " + cls));
  m.push_back(menuItem(3, "Убрать незакреплённые уроки " + cls));
  return m;
}

void GridCore::context(int x, int y) {
  if (!editable()) return;
  GridHit h = hit(x, y);
  if (!h.cell()) return;
  if (h.block < 0) {
    placeAt(h.col, h.day, h.per, x, y);
    return;
  }
  if (h.block != sel) setSel(h.block);
  int id = host_.showMenu(lessonMenu(h.block), x, y);
  // The menu is modal, so the grid is checked again afterwards: a solve may have started, the
  // solver may have changed, or the index may be out of range. Id 0 means dismissed, and unknown
  // ids return before changed().
  if (id == 0 || !editable() || h.block >= int(sv->U.size())) return;
  const int b = h.block;
  const int c = sv->U[size_t(b)].c;
  switch (id) {
    case 1: sv->SetPin(b, !sv->U[size_t(b)].pin); break;
    case 2: sv->Unplace(b); break;
    case 4:
      for (int i = 0; i < int(sv->U.size()); i++)
        if (sv->U[size_t(i)].c == c && sv->U[size_t(i)].d >= 0) sv->SetPin(i, true);
      break;
    case 3:
      for (int i = 0; i < int(sv->U.size()); i++) {
        const unit& u = sv->U[size_t(i)];
        if (u.c == c && !u.pin && u.d >= 0) sv->Unplace(i);
      }
      break;
    default: return;
  }
  changed();
}

// A first pass lists unplaced lessons and a second lists placed ones. Both skip pinned lessons,
// other entities' lessons and a lesson already in slot (d, p). They share one cap of
// kPlaceMenuCap, so many unplaced lessons can leave no room for placed ones. Unplaced copies with
// the same (loadID, ln) are listed once.
std::vector<PlaceItem> GridCore::placeItems(int k, int d, int p) {
  std::vector<PlaceItem> items;
  if (!sv || k < 0 || k >= int(cols.size())) return items;
  const int e = cols[size_t(k)];
  std::vector<std::pair<int32_t, int32_t>> seen;
  for (int pass = 0; pass < 2; pass++) {
    for (int j = 0; j < int(sv->U.size()) && items.size() < kPlaceMenuCap; j++) {
      const unit& u = sv->U[size_t(j)];
      bool placed = u.d >= 0;
      if (placed != (pass == 1) || unitEntity(j) != e || u.pin || (u.d == d && u.p == p)) continue;
      if (!placed) {
        std::pair<int32_t, int32_t> key{u.loadID, u.ln};
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
      }
      PlaceItem it;
      it.j = j;
      it.placed = placed;
      it.status = sv->MoveStatus(j, d, p).verdict;
      std::string s = mode == gridClasses ? nameOf(sv->Sub, u.s) + (u.t >= 0 ? " — " + shortOf(sv->Tch, u.t) : "")
                                          : nameOf(sv->Cls, u.c) + " · " + nameOf(sv->Sub, u.s);
      if (u.g > 0) s += " (гр. " + itoa(u.g) + ")";
      if (u.ln == 2) s += " [пара]";
      if (placed) s += std::string("   — сейчас ") + dayShortName(u.d) + ", " + itoa(u.p + 1) + "-й";
      else s += "   — не расставлен";
      if (it.status == moveSwap) s += " (обмен)";
      if (it.status == moveDisplace) s += " (вытеснит урок)";
      it.label = std::move(s);
      items.push_back(std::move(it));
    }
  }
  return items;
}

Menu GridCore::placeMenu(const std::vector<PlaceItem>& items, int d, int p) const {
  Menu m;
  m.push_back(menuItem(1, std::string("Поставить на ") + dayName(d) + ", " + itoa(p + 1) + "-й урок:", true));
  m.push_back(menuSeparator());
  for (size_t i = 0; i < items.size(); i++) {
    if (items[i].placed && i > 0 && !items[i - 1].placed) m.push_back(menuSeparator());
    m.push_back(menuItem(kPlaceFirstId + int(i), items[i].label, items[i].status == moveBlocked));
  }
  return m;
}

void GridCore::placeAt(int k, int d, int p, int x, int y) {
  if (!editable() || k < 0 || k >= int(cols.size())) return;
  std::vector<PlaceItem> items = placeItems(k, d, p);
  if (items.empty()) {
    host_.setStatus(kNothingToPlace, true);
    return;
  }
  int id = host_.showMenu(placeMenu(items, d, p), x, y);
  int64_t n = int64_t(id) - kPlaceFirstId;
  if (n < 0 || n >= int64_t(items.size()) || !editable()) return;
  // The chosen lesson becomes the selection before tryMove, which moves sel. If the move is
  // refused, setSel still runs, so the verdicts and the page follow the new selection.
  sel = items[size_t(n)].j;
  if (!tryMove(d, p)) setSel(sel);
}

// ---- messages ----

void GridCore::keyEscape() {
  dragging = false;
  pressed = false;
  pressUnit = -1;
  host_.capture(false);
  setSel(-1);
}

void GridCore::keyDelete() {
  if (!validSel() || !editable() || sv->U[size_t(sel)].d < 0) return;
  sv->Unplace(sel);
  changed();
}

void GridCore::lButtonDown(int x, int y) {
  host_.focus();
  if (host_.solving()) return;
  pressX = x;
  pressY = y;
  pressUnit = hit(x, y).block;
  dragging = false;
  pressed = true;
  if (pressUnit >= 0) host_.capture(true);
}

void GridCore::mouseMove(int x, int y, bool leftDown) {
  if (leftDown && pressed && pressUnit >= 0 && !host_.solving()) {
    // A drag starts once the pointer moves more than S(5) on either axis from the press, and the
    // pressed lesson becomes the selection so its verdicts show.
    if (!dragging && (std::abs(x - pressX) > S(5) || std::abs(y - pressY) > S(5))) {
      dragging = true;
      if (sel != pressUnit) setSel(pressUnit);
    }
    if (dragging) {
      dragX = x;
      dragY = y;
      hover(x, y);
      host_.repaint();
      return;
    }
  }
  hover(x, y);
}

void GridCore::lButtonUp(int x, int y) {
  // The flags are cleared before the capture is released. The release brings a capture-changed
  // message, whose captureLost then returns at once instead of cancelling this press. A press
  // cancelled earlier by lost capture ends in neither a drop nor a click.
  bool wasPressed = pressed, wasDrag = dragging;
  pressed = false;
  dragging = false;
  host_.capture(false);
  if (!host_.solving()) {
    if (wasDrag) {
      drop(x, y);
      host_.repaint();
    } else if (wasPressed) {
      click(x, y);
    }
  }
  pressUnit = -1;
}

void GridCore::rButtonUp(int x, int y) {
  if (!host_.solving()) context(x, y);
}

void GridCore::captureLost() {
  if (!dragging && !pressed) return;
  dragging = false;
  pressed = false;
  pressUnit = -1;
  host_.repaint();
}

}  // namespace kel
