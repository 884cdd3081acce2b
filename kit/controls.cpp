#include "kit/controls.h"

#include <algorithm>
#include <string>

namespace kel {

int nextCtrlID = 1000;

int newID() { return ++nextCtrlID; }

// ---- availability grid -------------------------------------------------------------------

int AvailGrid::days() const { return std::clamp(D, 0, availMaxDays); }
int AvailGrid::periods() const { return std::clamp(P, 0, availMaxPeriods); }

static int flagIndex(int d, int p) {
  if (d < 0 || d >= availMaxDays || p < 0 || p >= availMaxPeriods) return -1;
  return d * availMaxPeriods + p;
}

int AvailGrid::state(int d, int p) const {
  int i = flagIndex(d, p);
  if (i < 0) return availFree;
  if (size_t(i) < Busy.size() && Busy[i]) return availBusy;
  if (Tri && size_t(i) < Soft.size() && Soft[i]) return availSoft;
  return availFree;
}

void AvailGrid::setState(int d, int p, int s) {
  int i = flagIndex(d, p);
  if (i < 0) return;
  if (Busy.size() != size_t(availFlags)) Busy.resize(availFlags, false);
  if (Soft.size() != size_t(availFlags)) Soft.resize(availFlags, false);
  Busy[i] = s == availBusy;
  if (Tri) Soft[i] = s == availSoft;
}

int AvailGrid::next(int s) const {
  if (Tri) return (s + 1) % 3;
  return s == availBusy ? availFree : availBusy;
}

int AvailGrid::dayP(int d) const {
  int np = periods();
  if (d >= 0 && size_t(d) < DayP.size() && DayP[d] > 0 && DayP[d] < np) return DayP[d];
  return np;
}

void AvailGrid::stepDay(int d) {
  int low = availBusy;
  for (int p = 0; p < periods(); p++) low = std::min(low, state(d, p));
  int s = next(low);
  for (int p = 0; p < availMaxPeriods; p++) setState(d, p, s);
}

void AvailGrid::stepPeriod(int p) {
  int low = availBusy;
  for (int d = 0; d < days(); d++) low = std::min(low, state(d, p));
  int s = next(low);
  for (int d = 0; d < availMaxDays; d++) setState(d, p, s);
}

bool AvailGrid::click(int x, int y, const AvailMetrics& m) {
  int c = -1, r = -1;
  if (x >= m.labelW) {
    if (m.cellW <= 0) return false;
    c = (x - m.labelW) / m.cellW;
  }
  if (y >= m.headH) {
    if (m.rowH <= 0) return false;
    r = (y - m.headH) / m.rowH;
  }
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
  if (p >= dayP(d)) return lookBeyond;
  switch (state(d, p)) {
    case availBusy: return lookBusy;
    case availSoft: return lookSoft;
    default: return lookFree;
  }
}

AvailMetrics availMetrics(int clientW, int periods, int labelW, int headH, int rowH, int maxCellW) {
  AvailMetrics m;
  m.labelW = labelW;
  m.headH = headH;
  m.rowH = rowH;
  m.cellW = std::min((clientW - labelW) / std::max(periods, 1), maxCellW);
  return m;
}

// ---- drop-down list and list view ids ------------------------------------------------------

ComboItems numItems(int from, int to, const std::string& suffix) {
  ComboItems r;
  for (long long n = from; n <= to; n++) {
    r.labels.push_back(std::to_string(n) + suffix);
    r.ids.push_back(int(n));
  }
  return r;
}

int idAt(const std::vector<int>& ids, int i, int none) {
  if (i < 0 || size_t(i) >= ids.size()) return none;
  return ids[size_t(i)];
}

int indexOfID(const std::vector<int>& ids, int id) {
  for (size_t i = 0; i < ids.size(); i++)
    if (ids[i] == id) return int(i);
  return -1;
}

CustomDrawAnswer customDrawAnswer(uint32_t stage, long long row, int col, size_t rows, const CellColor& color,
                                  uint32_t ink) {
  CustomDrawAnswer a;
  if (stage == cdPrepaint || stage == cdItemPrepaint) {
    a.result = cdNotifyItems;
  } else if (stage == cdSubItemPrepaint) {
    uint32_t c = 0;
    if (color && row >= 0 && (unsigned long long)row < rows) c = color(int(row), col);
    a.setText = true;
    a.color = c == 0 ? ink : c;
  }
  return a;
}

}  // namespace kel
