// The cost of a timetable: one term per class-day and per teacher-day, and 4000 per
// unplaced hour.
#include <cmath>

#include "solver/bits.h"
#include "solver/solver.h"

namespace kel {

double Solver::classDayOwn(int c, int d) const {
  const size_t key = size_t(c) * D + d;
  const uint32_t mask = cMask[key];
  const int n = cDay[key];
  double cost = 8.0 * std::abs(n - cAvgCnt[c]);
  int64_t dayRules = 0;
  int64_t subjRules = 0;
  if (mask) {
    const int first = lowBit(mask), last = highBit(mask);
    dayRules += 90 * (last - first - n + 1);
    if (first > cStart[c]) dayRules += 25 * (first - cStart[c]);
    const size_t base = size_t(c) * SL + d * NP;
    // split periods in which some groups sit idle
    for (uint32_t split = mask & ~uint32_t(cWMask[key]); split; split &= split - 1) {
      const size_t idx = base + lowBit(split);
      const int32_t* a = cSlot.data(idx);
      const size_t len = cSlot.len(idx);
      int m = 0;
      uint32_t groups = 0;
      for (size_t x = 0; x < len; x++) {
        const unit& o = U[a[x]];
        if (o.gm > m) m = o.gm;
        groups |= 1u << o.g;
      }
      const int k = bitCount(groups);
      if (k < m) dayRules += 12 * (m - k);
    }
    // repeated subjects: for each period the longest block of the subject starting there
    // (lowest index among equals), then 2 for a block right after the previous one, else 14
    struct Start {
      int32_t k, ln, s, j;
    };
    Start st[kDayPeriods * 8];
    int ns_ = 0;
    const bool wide = cWide[c];
    const uint64_t multi = wide ? ~uint64_t(0) : cMulti[key];
    const size_t sdBase = size_t(c) * ns;
    for (uint32_t occ = multi ? mask : 0; occ; occ &= occ - 1) {
      const int k = lowBit(occ);
      const size_t idx = base + k;
      const int32_t* a = cSlot.data(idx);
      const size_t len = cSlot.len(idx);
      const int from = ns_;
      for (size_t x = 0; x < len; x++) {
        const int32_t j = a[x];
        const unit& o = U[j];
        if (o.p != k) continue;
        if (wide ? csDay[(sdBase + o.s) * D + d] <= 1 : !((multi >> uLocal[j]) & 1)) continue;
        int y = from;
        while (y < ns_ && st[y].s != o.s) y++;
        if (y == ns_) {
          st[ns_++] = {k, o.ln, o.s, j};
        } else if (o.ln > st[y].ln || (o.ln == st[y].ln && j < st[y].j)) {
          st[y].ln = o.ln;
          st[y].j = j;
        }
      }
    }
    for (int x = 1; x < ns_; x++) {
      for (int y = x - 1; y >= 0; y--) {
        if (st[y].s == st[x].s) {
          subjRules += (st[x].k - (st[y].k + st[y].ln - 1) <= 1) ? 2 : 14;
          break;
        }
      }
    }
  }
  cost += double(dayRules);
  cost += 1.6 * std::abs(cDiff(c, d) - cTarget[key]);
  cost += double(subjRules);
  return cost;
}

int Solver::classDayPairs(int c, int d) const {
  if (d + 1 >= D) return 0;
  const size_t key = size_t(c) * D + d;
  if (!cWide[c]) return bitCount64(cSubMask[key] & cSubMask[key + 1] & cLight[c]);
  int pairs = 0;
  const size_t sdBase = size_t(c) * ns;
  for (int s : clsSubj[c])
    if (csHours[sdBase + s] <= double(D / 2) && csDay[(sdBase + s) * D + d] > 0 &&
        csDay[(sdBase + s) * D + d + 1] > 0)
      pairs++;
  return pairs;
}

double Solver::classDayCost(int c, int d) const { return classDayOwn(c, d) + double(5 * classDayPairs(c, d)); }

Solver::DayFigures Solver::teacherDay(int t, int d) const {
  const uint32_t mask = tMask[size_t(t) * D + d];
  if (!mask) return {};
  const int n = tDay[size_t(t) * D + d];
  return {n, highBit(mask) - lowBit(mask) - n + 1};
}

double Solver::teacherDayCost(int t, int d) const {
  const size_t key = size_t(t) * D + d;
  const uint32_t mask = tMask[key];
  int n = 0, w = 0;
  if (mask) {
    n = tDay[key];
    w = highBit(mask) - lowBit(mask) - n + 1;
  }
  double cost = wWin * w;
  if (tNoGap[t]) cost += 140.0 * w;
  if (d == tMeth[t]) cost += 70.0 * n;
  cost += 45.0 * bitCount(mask & tAvMask[key]);
  const double avg = tAvg[t];
  if (avg > 0) {
    cost += 3.0 * std::abs(n - avg);
    if (n == 1 && avg >= 2) cost += 10.0;
  }
  return cost;
}

double Solver::TotalCost() const {
  double sum = 4000.0 * double(unplHours + lostHours);
  for (int c = 0; c < nc; c++)
    for (int d = 0; d < D; d++) sum += classDayCost(c, d);
  for (int t = 0; t < nt; t++)
    for (int d = 0; d < D; d++) sum += teacherDayCost(t, d);
  return sum;
}

double Solver::setCost() const {
  double sum = 4000.0 * double(unplHours + lostHours);
  for (int x = 0; x < cdN; x++) sum += classDayCost(cdS[x] / D, cdS[x] % D);
  for (int x = 0; x < tdN; x++) sum += teacherDayCost(tdS[x] / D, tdS[x] % D);
  return sum;
}

void Solver::addCD(int d, int c) {
  // the day itself, and the day before, whose cost looks at this day's subjects
  auto add = [&](int32_t key, bool direct) {
    for (int x = 0; x < cdN; x++)
      if (cdS[x] == key) {
        cdDirect[x] |= direct;
        return;
      }
    if (cdN < int(std::size(cdS))) {
      cdDirect[cdN] = direct;
      cdS[cdN++] = key;
    }
  };
  add(c * D + d, true);
  if (d >= 1) add(c * D + d - 1, false);
}

void Solver::addTD(int t, int d) {
  if (t < 0) return;
  const int32_t key = t * D + d;
  for (int x = 0; x < tdN; x++)
    if (tdS[x] == key) return;
  if (tdN < int(std::size(tdS))) tdS[tdN++] = key;
}

bool Solver::fullBusy(const Teacher& teacher, int d) const {
  for (int k = 0; k < dayPer[d]; k++) {
    const int i = BusyIdx(d, k);
    if (size_t(i) >= teacher.Busy.size() || !teacher.Busy[size_t(i)]) return false;
  }
  return true;
}

int Solver::pickMethodDay(int t) const {
  if (t < 0 || t >= nt || !Tch[t]) return -1;
  const Teacher& th = *Tch[t];
  int best = -1, bestCount = -1;
  for (int i = 0; i < D; i++) {
    const int d = (t + i) % D;
    if (fullBusy(th, d)) return -1;
    int count = 0;
    for (int k = 0; k < dayPer[d]; k++) {
      const int bi = BusyIdx(d, k);
      const bool busy = size_t(bi) < th.Busy.size() && th.Busy[size_t(bi)];
      if (busy || th.AvoidAt(d, k)) count++;
    }
    if (count > bestCount) {
      best = d;
      bestCount = count;
    }
  }
  return best;
}

}  // namespace kel
