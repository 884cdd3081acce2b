// The cost of a timetable: one term per class-day and per teacher-day, and a large charge per
// unplaced hour. The class-day terms that need the slot lists (idle groups, repeated subjects)
// are kept up to date by place and unplace.
#include <cmath>

#include "solver/bits.h"
#include "solver/solver.h"
#include "solver/weights.h"

namespace kel {

namespace {

// Repeated subjects on one day: over the periods where blocks of the subject start (m0: a
// single, m1: a double), every start after the first costs kCostRepeatNear when it follows
// the end of the previous one at once, else kCostRepeatFar. Blocks of several groups starting
// in one period count once, as the longest of them.
int repCharge(uint32_t m0, uint32_t m1) {
  // all marks every period where a block of the subject starts, single or double. If both start in
  // one period, m1's bit makes it count as the double.
  uint32_t all = m0 | m1;
  // With no start or a single start there is nothing to repeat; x & (x − 1) clears the lowest bit.
  if ((all & (all - 1)) == 0) return 0;
  int cost = 0;
  // prevEnd is the last period of the first block: one later when that start is a double.
  int prevEnd = lowBit(all) + int((m1 >> lowBit(all)) & 1);
  // Each pass removes the lowest start. m1 at period 1 and m0 at period 3 give prevEnd 2, then 3 −
  // 2 = 1, so near. Singles at 0 and 2 give 2 − 0 = 2, so far.
  for (all &= all - 1; all; all &= all - 1) {
    const int k = lowBit(all);
    cost += (k - prevEnd <= 1) ? kCostRepeatNear : kCostRepeatFar;
    prevEnd = k + int((m1 >> k) & 1);
  }
  return cost;
}

// The idle-group charge of a period: m the most groups of a division there, k the groups
// present.
int idleCharge(int m, uint32_t groups) {
  // k is the number of distinct groups present. Each group of the division missing from the period
  // costs kCostIdleGroup.
  const int k = bitCount(groups);
  return k < m ? kCostIdleGroup * (m - k) : 0;
}

}  // namespace

// Idle-group charge of one class slot from the live slot list. It is zero when the slot is empty
// or holds a whole-class lesson.
int Solver::splitAt(size_t ci) const {
  if (cAll[ci] == 0 || cWhole[ci] > 0) return 0;
  const int32_t* a = cSlot.data(ci);
  const size_t len = cSlot.len(ci);
  int m = 0;
  uint32_t groups = 0;
  for (size_t x = 0; x < len; x++) {
    const unit& o = U[size_t(a[x])];
    if (o.gm > m) m = o.gm;
    // groups is a bitmask by group number, so two blocks of the same group count once.
    groups |= 1u << o.g;
  }
  return idleCharge(m, groups);
}

void Solver::updSplit(size_t ci, size_t cdk) {
  const int v = splitAt(ci);
  // The day sum is moved by the difference between the new and cached slot values, then the cache
  // is updated, so the sum follows without a rescan.
  cSplitSum[cdk] += v - cSplit[ci];
  cSplit[ci] = int16_t(v);
}

// Keeps the start counts of a subject pair per day: n[L][p] counts blocks of length L + 1 starting
// at p, and m[L] holds bit p while that count is above 0. sign > 0 adds a start, otherwise one is
// removed.
void Solver::addStart(int i, int d, int p, int sign) {
  const unit& u = U[size_t(i)];
  SubjDay& sd = csStart[size_t(uPair[size_t(i)]) * D + d];
  const int L = u.ln - 1;
  const uint16_t bit = uint16_t(1u << p);
  if (sign > 0) {
    // The mask bit changes only on the 0 → 1 and 1 → 0 transitions of the count.
    if (sd.n[L][p]++ == 0) sd.m[L] |= bit;
  } else if (--sd.n[L][p] == 0) {
    sd.m[L] &= uint16_t(~bit);
  }
  // The day's repeat charge is recomputed from the masks, and cRepSum is moved by its change from
  // the cached sd.charge.
  const int charge = repCharge(sd.m[0], sd.m[1]);
  cRepSum[size_t(u.c) * D + d] += charge - sd.charge;
  sd.charge = int16_t(charge);
}

// All class-day terms except next-day pairs, read from the cached per-day sums.
double Solver::classDayOwn(int c, int d) const {
  const size_t key = size_t(c) * D + d;
  return classDayCharge(c, d, cMask[key], cSplitSum[key], cDiff840[key], cRepSum[key]);
}

// The figures may be the current ones (classDayOwn) or those of a pending move (judgeDays).
// Integer rule charges are summed first, then added as one double. Difficulty compares diff840 /
// 840 with the day's target.
double Solver::classDayCharge(int c, int d, uint32_t mask, int64_t split, int64_t diff840, int64_t rep) const {
  const int n = bitCount(mask);
  double cost = kCostUnevenDay * std::abs(n - cAvgCnt[c]);
  int64_t dayRules = 0;
  if (mask) {
    const int first = lowBit(mask), last = highBit(mask);
    dayRules += kCostClassGap * (last - first - n + 1);
    if (first > cStart[c]) dayRules += kCostLateStart * (first - cStart[c]);
    dayRules += split;
  }
  cost += double(dayRules);
  cost += kCostDifficulty * std::abs(double(diff840) / 840.0 - cTarget[size_t(c) * D + d]);
  cost += double(rep);
  return cost;
}

// ---- the pending move of annealStep (mv): the tables as they would be after it ----

void Solver::pushMv(int i, int d, int p, int sign) {
  const unit& u = U[size_t(i)];
  // cover has ln bits starting at p. For ln 2 and p 3 it is 0b11000.
  mv[mvN++] = {i, d, p, sign, u.c, u.t, u.g, u.s, u.r, u.ln, ((1u << u.ln) - 1) << p};
}

// A whole-class lesson stands alone in its periods and a teacher has one lesson a period, so
// their periods simply go and come; only periods of group lessons need their counters.
int Solver::classLessonsMv(int c, int d) const {
  // Whole-class entries switch their periods straight in the mask. Group entries only collect
  // periods into groups, which are recounted below.
  uint32_t mask = cMask[size_t(c) * D + d], groups = 0;
  for (int x = 0; x < mvN; x++) {
    const Mv& e = mv[x];
    if (e.c != c || e.d != d) continue;
    if (e.g) {
      groups |= e.cover;
    } else if (e.sign < 0) {
      mask &= ~e.cover;
    } else {
      mask |= e.cover;
    }
  }
  const size_t base = size_t(c) * SL + d * NP;
  for (; groups; groups &= groups - 1) {
    const int k = lowBit(groups);
    // The recount is the current cAll plus the sign of every pending entry covering period k. The
    // period stays occupied while the result is above 0.
    int n = cAll[base + k];
    for (int x = 0; x < mvN; x++)
      if (mv[x].c == c && mv[x].d == d && ((mv[x].cover >> k) & 1)) n += mv[x].sign;
    mask = n > 0 ? (mask | (1u << k)) : (mask & ~(1u << k));
  }
  return bitCount(mask);
}

int Solver::teacherLessonsMv(int t, int d) const {
  uint32_t mask = tMask[size_t(t) * D + d];
  for (int x = 0; x < mvN; x++)
    if (mv[x].t == t && mv[x].d == d) mask = mv[x].sign < 0 ? (mask & ~mv[x].cover) : (mask | mv[x].cover);
  return bitCount(mask);
}

// Folds one pending entry into the scratch records of its class-day, subject-day and teacher-day.
// Each record is found by linear search and, on first touch, created from the current tables with
// zero deltas.
void Solver::recordMv(const Mv& e) {
  const int i = e.i, d = e.d, p = e.p, sign = e.sign;
  const unit& u = U[size_t(i)];
  const uint32_t cover = e.cover;
  const int32_t ck = u.c * D + d;
  int y = 0;
  while (y < cdMvN && cdMv[y].key != ck) y++;
  ClassDayMv& cm = cdMv[y];
  if (y == cdMvN) {
    cdMvN++;
    cm.key = ck;
    cm.mask = cMask[size_t(ck)];
    cm.groups = 0;
    cm.diff = cDiff840[size_t(ck)];
    cm.rep = cRepSum[size_t(ck)];
    cm.sub = cSubMask[size_t(ck)];
    std::fill(std::begin(cm.all), std::end(cm.all), int8_t(0));
  }
  const size_t base = size_t(u.c) * SL + d * NP;
  for (int k = p; k < p + u.ln; k++) {
    cm.all[k] = int8_t(cm.all[k] + sign);
    // all[k] holds the pending change, so a period counts as occupied while the table count plus
    // that change is above 0.
    if (cAll[base + k] + cm.all[k] > 0) {
      cm.mask |= 1u << k;
    } else {
      cm.mask &= ~(1u << k);
    }
  }
  // Periods touched by group lessons are marked for judgeDays to redo their idle-group charge.
  if (u.g) cm.groups |= cover;
  cm.diff += sign * uDiff840[size_t(i)];

  const int32_t si = uPair[size_t(i)] * D + d;
  int z = 0;
  while (z < sdMvN && sdMv[z].idx != si) z++;
  SubjDayMv& sm = sdMv[z];
  const SubjDay& sd = csStart[size_t(si)];
  if (z == sdMvN) {
    sdMvN++;
    sm.idx = si;
    // day links the subject-day record to its class-day record, so judgeDays can carry the repeat
    // and subject-mask changes over.
    sm.day = y;
    sm.n = csDay[(size_t(u.c) * ns + u.s) * D + d];
    sm.m[0] = sd.m[0];
    sm.m[1] = sd.m[1];
    sm.charge = sd.charge;
    sm.local = uLocal[size_t(i)];
    sm.cells = 0;
  }
  sm.n += sign;
  const int L = u.ln - 1;
  int q = 0;
  while (q < sm.cells && !(sm.cell[q].L == L && sm.cell[q].p == p)) q++;
  if (q == sm.cells) sm.cell[sm.cells++] = {int8_t(L), int8_t(p), 0};
  sm.cell[q].delta = int8_t(sm.cell[q].delta + sign);
  if (sd.n[L][p] + sm.cell[q].delta > 0) {
    sm.m[L] |= 1u << p;
  } else {
    sm.m[L] &= ~(1u << p);
  }

  // a teacher has one lesson a period: its periods go and come
  if (u.t >= 0) {
    const int32_t tk = u.t * D + d;
    int w = 0;
    while (w < tdMvN && tdMv[w].key != tk) w++;
    if (w == tdMvN) {
      tdMvN++;
      tdMv[w].key = tk;
      tdMv[w].mask = tMask[size_t(tk)];
    }
    if (sign < 0) {
      tdMv[w].mask &= ~cover;
    } else {
      tdMv[w].mask |= cover;
    }
  }
}

// Idle-group charge of one slot as it would be after the pending move. Listed blocks with any
// removal entry are skipped, and every block being placed over period k of this class-day is
// added.
int Solver::splitAtMv(int c, int d, int k) const {
  const size_t ci = size_t(c) * SL + d * NP + k;
  int m = 0;
  uint32_t groups = 0;
  bool whole = false, any = false;
  const int32_t* a = cSlot.data(ci);
  const size_t len = cSlot.len(ci);
  for (size_t x = 0; x < len; x++) {
    const int32_t j = a[x];
    bool gone = false;
    for (int y = 0; y < mvN; y++) gone |= mv[y].i == j && mv[y].sign < 0;
    if (gone) continue;
    const unit& o = U[size_t(j)];
    any = true;
    whole |= o.g == 0;
    if (o.gm > m) m = o.gm;
    groups |= 1u << o.g;
  }
  for (int y = 0; y < mvN; y++) {
    if (mv[y].sign < 0 || mv[y].c != c || mv[y].d != d || !((mv[y].cover >> k) & 1)) continue;
    const unit& o = U[size_t(mv[y].i)];
    any = true;
    whole |= o.g == 0;
    if (o.gm > m) m = o.gm;
    groups |= 1u << o.g;
  }
  return any && !whole ? idleCharge(m, groups) : 0;
}

// The day's block count of a subject with each pending entry's sign applied.
int Solver::csDayMv(int c, int s, int d) const {
  int n = csDay[(size_t(c) * ns + s) * D + d];
  for (int x = 0; x < mvN; x++)
    if (mv[x].c == c && mv[x].s == s && mv[x].d == d) n += mv[x].sign;
  return n;
}

void Solver::judgeDays() {
  // The scratch counts are reset on each call, so every call judges exactly the entries now in mv.
  cdMvN = tdMvN = sdMvN = 0;
  for (int x = 0; x < mvN; x++) recordMv(mv[x]);
  for (int z = 0; z < sdMvN; z++) {
    const SubjDayMv& sm = sdMv[z];
    ClassDayMv& cm = cdMv[sm.day];
    // The repeat sum moves by the difference between the pending and cached charge of each touched
    // subject-day.
    cm.rep += repCharge(sm.m[0], sm.m[1]) - sm.charge;
    // A local index of 255 leaves cSubMask unchanged. Otherwise the subject's bit follows whether
    // any block of it remains that day.
    if (sm.local != 255) {
      const uint64_t bit = uint64_t(1) << sm.local;
      cm.sub = sm.n > 0 ? (cm.sub | bit) : (cm.sub & ~bit);
    }
  }
  for (int y = 0; y < cdMvN; y++) {
    ClassDayMv& cm = cdMv[y];
    const size_t key = size_t(cm.key);
    const int c = cm.key / D, d = cm.key % D;
    // idle groups change only in periods where group lessons come or go
    int64_t split = cSplitSum[key];
    const size_t base = size_t(c) * SL + d * NP;
    for (uint32_t g = cm.groups; g; g &= g - 1) {
      const int k = lowBit(g);
      split += splitAtMv(c, d, k) - cSplit[base + k];
    }
    cm.own = classDayCharge(c, d, cm.mask, split, cm.diff, cm.rep);
  }
  for (int y = 0; y < tdMvN; y++) {
    const int t = tdMv[y].key / D, d = tdMv[y].key % D;
    const uint32_t mask = tdMv[y].mask;
    int n = 0, w = 0;
    if (mask) {
      n = bitCount(mask);
      w = highBit(mask) - lowBit(mask) - n + 1;
    }
    tdMv[y].cost = teacherDayCharge(t, d, mask, n, w);
  }
}

// Next-day pairs of day d as they would be after the pending move. When neither d nor d + 1 was
// touched, the cached cdPairs value is returned. Other classes intersect the two days' subject
// masks with cLight, and wide classes recount each subject with csDayMv.
int Solver::classDayPairsAfter(int c, int d) const {
  if (d + 1 >= D) return 0;
  const int32_t k0 = c * D + d;
  int y0 = -1, y1 = -1;
  for (int y = 0; y < cdMvN; y++) {
    if (cdMv[y].key == k0) y0 = y;
    if (cdMv[y].key == k0 + 1) y1 = y;
  }
  if (y0 < 0 && y1 < 0) return cdPairs[size_t(k0)];
  if (!cWide[c]) {
    const uint64_t m0 = y0 >= 0 ? cdMv[y0].sub : cSubMask[size_t(k0)];
    const uint64_t m1 = y1 >= 0 ? cdMv[y1].sub : cSubMask[size_t(k0) + 1];
    return bitCount64(m0 & m1 & cLight[c]);
  }
  int pairs = 0;
  const size_t sdBase = size_t(c) * ns;
  for (int s : clsSubj[c])
    if (csHours[sdBase + s] <= double(D / 2) && csDayMv(c, s, d) > 0 && csDayMv(c, s, d + 1) > 0) pairs++;
  return pairs;
}

int Solver::classDayPairs(int c, int d) const {
  if (d + 1 >= D) return 0;
  const size_t key = size_t(c) * D + d;
  // Light subjects taught on both days are counted by intersecting the masks, one bit per subject.
  if (!cWide[c]) return bitCount64(cSubMask[key] & cSubMask[key + 1] & cLight[c]);
  int pairs = 0;
  const size_t sdBase = size_t(c) * ns;
  for (int s : clsSubj[c])
    if (csHours[sdBase + s] <= double(D / 2) && csDay[(sdBase + s) * D + d] > 0 &&
        csDay[(sdBase + s) * D + d + 1] > 0)
      pairs++;
  return pairs;
}

double Solver::classDayCost(int c, int d) const {
  // The full class-day cost: its own terms plus kCostNextDay for each light subject repeated on
  // the next day.
  return classDayOwn(c, d) + double(kCostNextDay * classDayPairs(c, d));
}

Solver::DayFigures Solver::teacherDay(int t, int d) const {
  const uint32_t mask = tMask[size_t(t) * D + d];
  // A day with no lessons has no count and no windows.
  if (!mask) return {};
  const int n = tDay[size_t(t) * D + d];
  // Windows are empty periods between the first and last lesson. Periods 0, 1 and 4 with n = 3
  // give 4 − 0 − 3 + 1 = 2.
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
  return teacherDayCharge(t, d, mask, n, w);
}

double Solver::teacherDayCharge(int t, int d, uint32_t mask, int n, int w) const {
  double cost = wWin * w;
  if (tNoGap[t]) cost += kCostNoGapWindow * w;
  if (d == tMeth[t]) cost += kCostMethodDayLesson * n;
  // Each occupied period that the teacher asked to avoid costs kCostAvoided.
  cost += kCostAvoided * bitCount(mask & tAvMask[size_t(t) * D + d]);
  const double avg = tAvg[t];
  if (avg > 0) {
    cost += kCostTeacherUneven * std::abs(n - avg);
    if (n == 1 && avg >= kSingleLessonAvg) cost += kCostSingleLesson;
  }
  return cost;
}

double Solver::TotalCost() const {
  double sum = kCostUnplacedHour * double(unplHours + lostHours);
  for (int c = 0; c < nc; c++)
    for (int d = 0; d < D; d++) sum += classDayCost(c, d);
  for (int t = 0; t < nt; t++)
    for (int d = 0; d < D; d++) sum += teacherDayCost(t, d);
  return sum;
}

// The same sum as TotalCost, but only over the class-days and teacher-days collected by addCD and
// addTD.
double Solver::setCost() const {
  double sum = kCostUnplacedHour * double(unplHours + lostHours);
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
  // The previous day is added as indirect, because its next-day term reads this day's subjects.
  if (d >= 1) add(c * D + d - 1, false);
}

void Solver::addTD(int t, int d) {
  // A negative teacher index means no teacher, so there is no teacher-day to add.
  if (t < 0) return;
  const int32_t key = t * D + d;
  for (int x = 0; x < tdN; x++)
    if (tdS[x] == key) return;
  if (tdN < int(std::size(tdS))) tdS[tdN++] = key;
}

// True only when every period of the day is marked busy. A busy index beyond the teacher's Busy
// list counts as free.
bool Solver::fullBusy(const Teacher& teacher, int d) const {
  for (int k = 0; k < dayPer[d]; k++) {
    const int i = BusyIdx(d, k);
    if (size_t(i) >= teacher.Busy.size() || !teacher.Busy[size_t(i)]) return false;
  }
  return true;
}

// The scan starts at day t % D, so teachers with equal counts are spread over the week. With D =
// 5, t = 7 scans days 2, 3, 4, 0 and 1. Any fully busy day means no method day (-1). Otherwise the
// day with the most busy or avoided periods wins, and the first one found wins ties.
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
