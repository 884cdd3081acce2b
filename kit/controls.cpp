/*
 * Computes the platform-free parts of the kit's controls: button colours and content placement,
 * the availability grid's model with its click-to-cycle rules, id lookups for drop-downs, the list
 * view's custom-draw answer, weighted column widths and form geometry. Pixel sizes go through S,
 * so they scale together. The grid keeps every cell in the full-size Busy and Soft week-flag
 * vectors and reads only the D x P part that was set. The window code calls these with its own
 * state and does the drawing.
 */
#include "kit/controls.h"

#include "kit/gfx.h"

#include <algorithm>
#include <limits>
#include <string>

namespace kel {

// Pre-incremented by newID, so the first id handed out is 1001.
int nextCtrlID = 1000;

int newID() { return ++nextCtrlID; }

// ---- button ------------------------------------------------------------------------------

BtnColors btnColors(const ButtonLook& b) {
  BtnColors c;
  const uint32_t white = 0xFFFFFF;
  // A disabled look replaces every hover, press and toggle state. A disabled primary button is a
  // pale accent with white text and icon.
  if (b.disabled) {
    if (b.Kind == kindPrimary) {
      c.fill = c.border = mix(colAccent, white, 0.55);
      c.text = c.icon = white;
    } else {
      c.fill = mix(b.Bg, 0x808080, 0.06);
      c.border = mix(colLine, white, 0.3);
      c.text = c.icon = colMuted;
    }
    return c;
  }
  switch (b.Kind) {
    case kindPrimary:
      c.fill = b.down ? mix(colAccentDark, 0x000000, 0.15) : b.hover ? colAccentDark : colAccent;
      c.border = c.fill;
      c.text = c.icon = white;
      // A pressed primary button is flat. Otherwise, when gradientOn is set, it is drawn as a
      // gradient whose ends are mixed with black by 0.12 while hovered.
      if (!b.down && gradientOn) {
        c.gradient = true;
        c.grad1 = b.hover ? mix(colAccent, 0x000000, 0.12) : colAccent;
        c.grad2 = b.hover ? mix(colAccent2, 0x000000, 0.12) : colAccent2;
      }
      break;
    case kindDanger:
      c.fill = b.down ? 0xFECACA : b.hover ? 0xFEE2E2 : white;
      c.border = 0xFCA5A5;
      c.text = c.icon = colDanger;
      break;
    case kindGhost:
      c.fill = b.down ? colAccentSoft : b.hover ? colAccentFaint : b.Bg;
      c.border = c.fill;
      c.text = colInk;
      c.icon = colAccent;
      break;
    case kindToggle:
      if (b.On) {
        c.fill = colAccentSoft;
        c.border = mix(colAccent, white, 0.45);
        c.text = colAccentDark;
        c.icon = colAccent;
      } else {
        c.fill = b.hover ? colAccentFaint : white;
        c.border = colLine;
        c.text = b.hover ? colInk : colMuted;
        c.icon = colMuted;
      }
      break;
    // Secondary and any unknown kind.
    default:
      c.fill = b.down ? colAccentSoft : b.hover ? colAccentFaint : white;
      c.border = b.hover ? mix(colAccent, white, 0.5) : colLine;
      c.text = colInk;
      c.icon = colAccent;
      break;
  }
  return c;
}

int BtnH() { return S(30); }

// Padding S(28) plus the text, S(16) for an icon and S(7) between the two. The result is never
// narrower than BtnH, so an empty button at scale 1 is 30 wide rather than 28.
int btnWidth(bool hasIcon, bool hasText, int textW) {
  int w = S(28) + std::max(textW, 0);
  if (hasIcon) w += S(16);
  if (hasIcon && hasText) w += S(7);
  return std::max(w, BtnH());
}

BtnContent btnContent(int w, int h, bool hasIcon, int textW) {
  BtnContent c;
  int m = hasIcon ? S(16) : 0;
  int t = std::max(textW, 0);
  int g = (m >= 1 && t >= 1) ? S(7) : 0;
  // Centres icon, gap and text as one block, but no closer than S(6) to the left edge. The label
  // then gets the room up to S(4) short of the right edge, which can be less than textW.
  int x0 = std::max(S(6), (w - m - g - t) / 2);
  c.iconSize = m;
  c.iconX = x0;
  c.iconY = (h - m) / 2;
  x0 += m + g;
  c.textX = x0;
  c.label = t >= 1;
  c.textW = w - S(4) - x0;
  return c;
}

// ---- availability grid -------------------------------------------------------------------

int AvailGrid::days() const { return std::clamp(D, 0, kWeekDays); }
int AvailGrid::periods() const { return std::clamp(P, 0, kDayPeriods); }

// Flat index of a cell in the week flags. It is -1 outside the full kWeekDays x kDayPeriods block,
// and callers treat -1 as no cell.
static int flagIndex(int d, int p) {
  if (d < 0 || d >= kWeekDays || p < 0 || p >= kDayPeriods) return -1;
  return BusyIdx(d, p);
}

int AvailGrid::state(int d, int p) const {
  int i = flagIndex(d, p);
  if (i < 0) return availFree;
  // Flag vectors shorter than kWeekFlags read as free past their end. Busy wins over Soft, and
  // Soft counts only in tri-state mode.
  if (size_t(i) < Busy.size() && Busy[i]) return availBusy;
  if (Tri && size_t(i) < Soft.size() && Soft[i]) return availSoft;
  return availFree;
}

void AvailGrid::setState(int d, int p, int s) {
  int i = flagIndex(d, p);
  if (i < 0) return;
  // Pads both vectors to full size before writing, so an index from flagIndex is always inside
  // them.
  if (Busy.size() != size_t(kWeekFlags)) Busy.resize(kWeekFlags, false);
  if (Soft.size() != size_t(kWeekFlags)) Soft.resize(kWeekFlags, false);
  Busy[i] = s == availBusy;
  // In two-state mode Soft is left as it was, so a soft flag loaded earlier is kept.
  if (Tri) Soft[i] = s == availSoft;
}

int AvailGrid::next(int s) const {
  // Tri-state cycles free, soft, busy, free (0, 1, 2). Two-state toggles between busy and free, so
  // a soft cell turns busy.
  if (Tri) return (s + 1) % 3;
  return s == availBusy ? availFree : availBusy;
}

int AvailGrid::dayP(int d) const {
  int np = periods();
  // A day's own period count from DayP is used only when it is positive and below the shown
  // periods. Otherwise the whole row counts.
  if (d >= 0 && size_t(d) < DayP.size() && DayP[d] > 0 && DayP[d] < np) return DayP[d];
  return np;
}

// Sets the whole day to the successor of its lowest shown state. A day with any free cell turns
// all soft (tri-state) or all busy; an all-busy day turns free. All kDayPeriods cells are written,
// hidden ones included.
void AvailGrid::stepDay(int d) {
  int low = availBusy;
  for (int p = 0; p < periods(); p++) low = std::min(low, state(d, p));
  int s = next(low);
  for (int p = 0; p < kDayPeriods; p++) setState(d, p, s);
}

// The same rule as stepDay, applied down one period column over all kWeekDays.
void AvailGrid::stepPeriod(int p) {
  int low = availBusy;
  for (int d = 0; d < days(); d++) low = std::min(low, state(d, p));
  int s = next(low);
  for (int d = 0; d < kWeekDays; d++) setState(d, p, s);
}

// x left of labelW leaves c at -1 (the day labels) and y above headH leaves r at -1 (the period
// header). A label steps a day, a header steps a period, the corner does nothing and a cell
// cycles. With labelW 30, headH 18, rowH 22 and cellW 30, the point (45, 50) gives c = 0, r = 1.
bool AvailGrid::click(int x, int y, const AvailMetrics& m) {
  int c = -1, r = -1;
  if (x >= m.labelW) {
    // A zero or negative cell width or row height would break the division, so such a press
    // changes nothing.
    if (m.cellW <= 0) return false;
    c = (x - m.labelW) / m.cellW;
  }
  if (y >= m.headH) {
    if (m.rowH <= 0) return false;
    r = (y - m.headH) / m.rowH;
  }
  // Presses right of the last shown period or below the last shown day change nothing.
  if (r >= days() || c >= periods()) return false;
  if (r >= 0 && c == -1) {
    if (periods() == 0) return false;
    stepDay(r);
  } else if (r == -1 && c == -1) {
    return false;
  } else if (r == -1) {
    if (days() == 0) return false;
    stepPeriod(c);
  } else {
    setState(r, c, next(state(r, c)));
  }
  return true;
}

AvailGrid::CellLook AvailGrid::look(int d, int p) const {
  // Periods past the day's own count draw as beyond, whatever their flags hold.
  if (p >= dayP(d)) return lookBeyond;
  switch (state(d, p)) {
    case availBusy: return lookBusy;
    case availSoft: return lookSoft;
    default: return lookFree;
  }
}

// Header row S(18), one S(22) row per shown day and S(2) to spare.
int AvailGrid::Height() const { return S(18) + days() * S(22) + S(2); }

AvailMetrics availMetrics(int clientW, int periods) {
  AvailMetrics m;
  m.labelW = S(30);
  m.headH = S(18);
  m.rowH = S(22);
  // Cells share the width after the label column, capped at S(30). std::max keeps zero periods
  // from dividing by zero, and a very narrow client can make cellW zero or negative.
  m.cellW = std::min((clientW - m.labelW) / std::max(periods, 1), S(30));
  return m;
}

// ---- drop-down list and list view ids ------------------------------------------------------

ComboItems numItems(int from, int to, const std::string& suffix) {
  ComboItems r;
  // The long long counter lets to == INT_MAX end the loop. from > to gives no items.
  for (long long n = from; n <= to; n++) {
    r.labels.push_back(std::to_string(n) + suffix);
    r.ids.push_back(int(n));
  }
  return r;
}

int idAt(const std::vector<int>& ids, int i, int none) {
  // An index outside ids, including -1 for no selection, yields none.
  if (i < 0 || size_t(i) >= ids.size()) return none;
  return ids[size_t(i)];
}

int indexOfID(const std::vector<int>& ids, int id) {
  for (size_t i = 0; i < ids.size(); i++)
    if (ids[i] == id) return int(i);
  return -1;
}

CustomDrawAnswer customDrawAnswer(uint32_t stage, long long row, int col, size_t rows, const CellColor& color) {
  CustomDrawAnswer a;
  // Asks for item and sub-item notifications at the first two stages. Any other stage gets result
  // 0.
  if (stage == cdPrepaint || stage == cdItemPrepaint) {
    a.result = cdNotifyItems;
  } else if (stage == cdSubItemPrepaint) {
    uint32_t c = 0;
    // A missing callback, a row outside the data or a 0 from the callback all give the usual ink.
    if (color && row >= 0 && (unsigned long long)row < rows) c = color(int(row), col);
    a.setText = true;
    a.color = c == 0 ? colInk : c;
  }
  return a;
}

// ---- list-view columns -------------------------------------------------------------------

std::vector<int> columnWidths(int w, const std::vector<int>& weights) {
  const int minW = S(36), scrollW = S(24);
  long long total = 0;
  for (int x : weights) total += x;
  // A weight total below 2 is taken as 1, so all-zero weights do not divide by zero. Their shares
  // are then 0 and are raised to minW.
  if (total < 2) total = 1;
  std::vector<int> out;
  out.reserve(weights.size());
  for (int x : weights) {
    // With S as identity: w 424 and weights 1, 3 give 400 * 1 / 4 = 100 and 300. A share below
    // S(36) is raised to it, so the widths can add up to more than w.
    long long share = (static_cast<long long>(w) - scrollW) * x / total;
    out.push_back(int(std::max<long long>(minW, std::min<long long>(share, std::numeric_limits<int>::max()))));
  }
  return out;
}

// ---- form layout -------------------------------------------------------------------------

int FieldH() { return S(30); }

// A full item takes a whole row and resets the pairing. A Half item with c == 0 takes the left
// half; the next Half item takes the right half and goes back up to py, the previous item's y.
// Each item is a label S(18) high, a gap of S(3), the field FieldH and then S(10).
int layoutForm(const std::vector<FItemGeom*>& items, int x, int y, int w) {
  const int gap = S(10);
  int c = 0, py = y;
  for (FItemGeom* it : items) {
    int fw = w, fx = x;
    if (it->Half) {
      fw = (w - gap) / 2;
      if (c == 1) {
        fx = x + fw + gap;
        // The right half shares the row of the left half before it.
        y = py;
      }
    }
    it->lx = fx;
    it->ly = y;
    it->fx = fx;
    it->fw = fw;
    it->fy = y + S(18) + S(3);
    it->fh = FieldH();
    // c flips on each Half item, so halves pair up in order. A full item resets it, so a lone half
    // is followed by a fresh row.
    c = it->Half ? 1 - c : 0;
    py = y;
    y = it->fy + FieldH() + gap;
  }
  return y;
}

Area editRect(const FItemGeom& it, int fontH) {
  Area r;
  // Insets the edit S(8) on each side and centres a box fontH + S(2) high vertically inside the
  // field.
  r.x = it.fx + S(8);
  r.w = std::max(it.fw - S(16), 0);
  r.h = fontH + S(2);
  r.y = it.fy + (FieldH() - r.h) / 2;
  return r;
}

Area comboRect(const FItemGeom& it) {
  Area r;
  r.x = it.fx;
  // Only x, y and w are set. r.h is left to Area's default, because the combo keeps its own
  // height.
  r.y = it.fy + S(2);
  r.w = std::max(it.fw, 0);
  return r;
}

}  // namespace kel
