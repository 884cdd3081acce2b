// Today's solver step loop, frozen: the greedy start, the annealing steps and Run exactly as
// they were before the search learned to judge a move without making it. The side-by-side
// test and the benchmark run it beside the solver to show both make the same timetable.
#include "tools/solver_ref/ref_solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "solver/bits.h"

namespace kel {

namespace {

// The clock Run falls back on when no clock is passed in.
struct SteadyClock final : Clock {
  int64_t nowNs() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

// Progress is reported at most once per 120 ms of clock time.
constexpr int64_t reportEveryNs = 120'000'000;

}  // namespace

// Copies the solver's state, then builds cMulti. For each class that is not wide, bit k of a day
// is set when the class's k-th subject has more than one block that day. Wide classes are skipped,
// because classDayOwn treats every subject of theirs as repeatable.
RefSolver::RefSolver(const Solver& s) : Solver(s), cMulti(size_t(nc) * D, 0) {
  for (int c = 0; c < nc; c++) {
    if (cWide[size_t(c)]) continue;
    for (size_t k = 0; k < clsSubj[size_t(c)].size(); k++)
      for (int d = 0; d < D; d++)
        if (csDay[(size_t(c) * ns + clsSubj[size_t(c)][k]) * D + d] > 1) cMulti[size_t(c) * D + d] |= uint64_t(1) << k;
  }
}

// Checks only fixed limits. The day must be in range, the block must start no earlier than the
// class start and end within the day, and no period may be marked busy for the class or the
// teacher. With NP = 8 and ln = 2, p can be at most 6.
bool RefSolver::structOK(int i, int d, int p) const {
  const unit& u = U[i];
  if (d < 0 || d >= D || p < 0 || p < cStart[u.c] || p > NP - u.ln) return false;
  const int slot = d * NP + p;
  const uint8_t* cb = &cBusy[size_t(u.c) * SL + slot];
  const uint8_t* tb = u.t >= 0 ? &tBusy[size_t(u.t) * SL + slot] : nullptr;
  for (int k = 0; k < u.ln; k++) {
    if (cb[k]) return false;
    if (tb && tb[k]) return false;
  }
  return true;
}

// Adds occupancy and daily limits to structOK. A group block clashes with whole-class lessons or
// with its own group, and a whole-class block clashes with anything. The teacher must be free, and
// the room must be below its capacity.
bool RefSolver::canPlace(int i, int d, int p) const {
  if (!structOK(i, d, p)) return false;
  const unit& u = U[i];
  const int slot = d * NP + p;
  const size_t ci = size_t(u.c) * SL + slot;
  int fresh = 0;
  for (int k = 0; k < u.ln; k++) {
    if (u.g >= 1) {
      if (cWhole[ci + k] > 0 || cG[(ci + k) * 9 + u.g] > 0) return false;
    } else if (cAll[ci + k] > 0) {
      return false;
    }
    if (u.t >= 0 && tOcc[size_t(u.t) * SL + slot + k] > 0) return false;
    if (u.r >= 0 && rOcc[size_t(u.r) * SL + slot + k] >= rCap[u.r]) return false;
    if (cAll[ci + k] == 0) fresh++;
  }
  // fresh counts only periods the class does not use yet. With cDay 5, fresh 2 and cMax 6, the
  // placement is refused.
  if (cDay[size_t(u.c) * D + d] + fresh > cMax[u.c]) return false;
  if (u.t >= 0 && tDay[size_t(u.t) * D + d] + u.ln > tMax[u.t]) return false;
  // The subject's daily cap is raised to at least the block length, so a double block fits even
  // when sMax is 1.
  if (sCnt[sIdx(u.c, u.g, u.s, d)] + u.ln > std::max(sMax[u.s], u.ln)) return false;
  return true;
}

// Moves the unit if it is already placed. Each period's counters rise, and the first occupant of a
// slot also raises the day count and sets the mask bit. The masks are 16 bits wide, so periods run
// from 0 to 15.
void RefSolver::place(int i, int d, int p) {
  unit& u = U[i];
  if (u.d >= 0) unplace(i);
  u.d = d;
  u.p = p;
  const int slot = d * NP + p;
  const size_t ci = size_t(u.c) * SL + slot;
  const size_t cdk = size_t(u.c) * D + d;
  for (int k = 0; k < u.ln; k++) {
    const uint16_t bit = uint16_t(1u << (p + k));
    if (cAll[ci + k]++ == 0) {
      cDay[cdk]++;
      cMask[cdk] |= bit;
    }
    if (u.g >= 1) {
      cG[(ci + k) * 9 + u.g]++;
    } else if (cWhole[ci + k]++ == 0) {
      cWMask[cdk] |= bit;
    }
    cSlot.push(ci + k, i);
    if (u.t >= 0) {
      const size_t ti = size_t(u.t) * SL + slot + k;
      if (tOcc[ti]++ == 0) {
        tDay[size_t(u.t) * D + d]++;
        tMask[size_t(u.t) * D + d] |= bit;
      }
      tSlot.push(ti, i);
    }
    if (u.r >= 0) {
      const size_t ri = size_t(u.r) * SL + slot + k;
      rOcc[ri]++;
      rSlot.push(ri, i);
    }
  }
  cDiff840[cdk] += uDiff840[i];
  sCnt[sIdx(u.c, u.g, u.s, d)] += uint16_t(u.ln);
  // csDay counts the subject's blocks on that day. The first block sets the cSubMask bit and the
  // second sets the cMulti bit. A uLocal of 255 leaves both masks alone.
  const uint16_t nsd = ++csDay[(size_t(u.c) * ns + u.s) * D + d];
  if (uLocal[i] != 255) {
    if (nsd == 1) {
      cSubMask[cdk] |= uint64_t(1) << uLocal[i];
    } else if (nsd == 2) {
      cMulti[cdk] |= uint64_t(1) << uLocal[i];
    }
  }
  unplHours -= u.ln;
}

// Mirrors place step for step, so place followed by unplace restores every counter and mask. An
// unplaced unit is left as is.
void RefSolver::unplace(int i) {
  unit& u = U[i];
  if (u.d < 0) return;
  const int d = u.d, p = u.p;
  const int slot = d * NP + p;
  const size_t ci = size_t(u.c) * SL + slot;
  const size_t cdk = size_t(u.c) * D + d;
  for (int k = 0; k < u.ln; k++) {
    const uint16_t bit = uint16_t(1u << (p + k));
    if (--cAll[ci + k] == 0) {
      cDay[cdk]--;
      cMask[cdk] &= uint16_t(~bit);
    }
    if (u.g >= 1) {
      cG[(ci + k) * 9 + u.g]--;
    } else if (--cWhole[ci + k] == 0) {
      cWMask[cdk] &= uint16_t(~bit);
    }
    cSlot.remove(ci + k, i);
    if (u.t >= 0) {
      const size_t ti = size_t(u.t) * SL + slot + k;
      if (--tOcc[ti] == 0) {
        tDay[size_t(u.t) * D + d]--;
        tMask[size_t(u.t) * D + d] &= uint16_t(~bit);
      }
      tSlot.remove(ti, i);
    }
    if (u.r >= 0) {
      const size_t ri = size_t(u.r) * SL + slot + k;
      rOcc[ri]--;
      rSlot.remove(ri, i);
    }
  }
  cDiff840[cdk] -= uDiff840[i];
  sCnt[sIdx(u.c, u.g, u.s, d)] -= uint16_t(u.ln);
  const uint16_t nsd = --csDay[(size_t(u.c) * ns + u.s) * D + d];
  if (uLocal[i] != 255) {
    if (nsd == 0) {
      cSubMask[cdk] &= ~(uint64_t(1) << uLocal[i]);
    } else if (nsd == 1) {
      cMulti[cdk] &= ~(uint64_t(1) << uLocal[i]);
    }
  }
  unplHours += u.ln;
  u.d = -1;
  u.p = -1;
}

// Collects into buf the blocks that stand in the way of moving i to (d, p). Returns false when
// structOK fails or a pinned block is in the way, and then pinned receives that block or -1.
// Otherwise it returns true, possibly early once buf holds more than max entries.
bool RefSolver::conflictsEx(int i, int d, int p, std::vector<int32_t>& buf, size_t max,
                         int* pinned) const {
  buf.clear();
  if (pinned) *pinned = -1;
  if (!structOK(i, d, p)) return false;
  const unit& u = U[i];
  auto has = [&](int32_t j) {
    for (int32_t b : buf)
      if (b == j) return true;
    return false;
  };
  // 0: go on; 1: a pinned block is in the way
  auto take = [&](int32_t j) {
    if (j == i || has(j)) return 0;
    if (U[j].pin) {
      if (pinned) *pinned = j;
      return 1;
    }
    buf.push_back(j);
    return 0;
  };
  for (int k = 0; k < u.ln; k++) {
    const int slot = d * NP + p + k;
    {
      const size_t idx = size_t(u.c) * SL + slot;
      const int32_t* a = cSlot.data(idx);
      const size_t n = cSlot.len(idx);
      for (size_t x = 0; x < n; x++) {
        const int32_t j = a[x];
        const int g = U[j].g;
        // Two class blocks clash when either is whole-class (g == 0) or both have the same group.
        if ((u.g == 0 || g == 0 || g == u.g) && take(j)) return false;
      }
    }
    if (u.t >= 0) {
      const size_t idx = size_t(u.t) * SL + slot;
      const int32_t* a = tSlot.data(idx);
      const size_t n = tSlot.len(idx);
      for (size_t x = 0; x < n; x++)
        if (take(a[x])) return false;
    }
    if (u.r >= 0) {
      const size_t idx = size_t(u.r) * SL + slot;
      const int32_t* a = rSlot.data(idx);
      const size_t n = rSlot.len(idx);
      int others = 0;
      for (size_t x = 0; x < n; x++)
        if (a[x] != i && !has(a[x])) others++;
      // A room conflict is raised only when the others already fill the capacity, and then a
      // single unpinned occupant is taken. With rCap 1 and one other block there, that block is
      // taken.
      if (others >= rCap[u.r]) {
        int32_t pick = -1, firstPinned = -1;
        for (size_t x = 0; x < n && pick < 0; x++) {
          const int32_t j = a[x];
          if (j == i || has(j)) continue;
          if (!U[j].pin) {
            pick = j;
          } else if (firstPinned < 0) {
            firstPinned = j;
          }
        }
        if (pick < 0) {
          if (pinned) *pinned = firstPinned;
          return false;
        }
        buf.push_back(pick);
      }
    }
    // The early return leaves buf longer than max, and callers reject it by its size.
    if (buf.size() > max) return true;
  }
  return true;
}
// Cost of one class day without the pairs with the next day. It adds 8 per lesson away from the
// class average, 90 per empty period between the first and last lesson, 25 per period of late
// start, 12 per group missing in split periods, the subject-repeat charges, and 1.6 times the
// distance of cDiff from its target.
double RefSolver::classDayOwn(int c, int d) const {
  const size_t key = size_t(c) * D + d;
  const uint32_t mask = cMask[key];
  const int n = cDay[key];
  double cost = 8.0 * std::abs(n - cAvgCnt[c]);
  int64_t dayRules = 0;
  int64_t subjRules = 0;
  if (mask) {
    const int first = lowBit(mask), last = highBit(mask);
    // For lessons in periods 1, 2 and 4, n = 3 and 4 - 1 - 3 + 1 = 1 empty period, which costs 90.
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
    Start st[14 * 8];
    int ns_ = 0;
    const bool wide = cWide[c];
    const uint64_t multi = wide ? ~uint64_t(0) : cMulti[key];
    const size_t sdBase = size_t(c) * ns;
    // Periods are scanned only when some subject repeats that day. Only blocks starting at the
    // period count, and per subject the longest one is kept, with the lowest index on ties.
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
          // The previous block of the same subject ends at k + ln - 1. If the previous block is at
          // period 2 with length 2, it ends at 3, so a start at 4 costs 2 and a start at 5 costs
          // 14.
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

// Counts subjects present both on day d and on day d + 1, each costing 5 in classDayCost, so the
// last day has none. Classes that are not wide count only subjects in cLight. Wide classes count
// subjects with at most D/2 weekly hours, which is 2 when D is 5.
int RefSolver::classDayPairs(int c, int d) const {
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

double RefSolver::classDayCost(int c, int d) const { return classDayOwn(c, d) + double(5 * classDayPairs(c, d)); }

// w is the span of the teacher's lessons minus their count, that is, the empty periods. The cost
// is w times wWin, plus 140 per window for tNoGap. It adds 70 per lesson on the tMeth day, 45 per
// lesson in tAvMask periods, 3 per lesson away from the average, and 10 for a single lesson when
// the average is at least 2.
double RefSolver::teacherDayCost(int t, int d) const {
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

// Each unplaced or lost hour costs 4000, plus every class day and every teacher day.
double RefSolver::TotalCost() const {
  double sum = 4000.0 * double(unplHours + lostHours);
  for (int c = 0; c < nc; c++)
    for (int d = 0; d < D; d++) sum += classDayCost(c, d);
  for (int t = 0; t < nt; t++)
    for (int d = 0; d < D; d++) sum += teacherDayCost(t, d);
  return sum;
}

// Same sum as TotalCost but only over the collected days. The difference of two calls equals the
// change in the total when only those days changed.
double RefSolver::setCost() const {
  double sum = 4000.0 * double(unplHours + lostHours);
  for (int x = 0; x < cdN; x++) sum += classDayCost(cdS[x] / D, cdS[x] % D);
  for (int x = 0; x < tdN; x++) sum += teacherDayCost(tdS[x] / D, tdS[x] % D);
  return sum;
}

// The class day is added as direct and the day before as indirect. Once the array is full, further
// keys are not added.
void RefSolver::addCD(int d, int c) {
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

void RefSolver::addTD(int t, int d) {
  if (t < 0) return;
  const int32_t key = t * D + d;
  for (int x = 0; x < tdN; x++)
    if (tdS[x] == key) return;
  if (tdN < int(std::size(tdS))) tdS[tdN++] = key;
}

// Sorts the unplaced blocks by key, so blocks with fewer allowed slots, longer blocks and busier
// teachers go first. With 20 slots, ln 2 and a 30-hour teacher, the key is 20 - 12 - 9 = -1. The
// stable sort keeps index order on ties. Each block then takes the slot with the lowest cost rise
// plus up to 4 of noise, and a block with no legal slot stays unplaced.
void RefSolver::greedy() {
  std::vector<int64_t> teacherHours(size_t(nt), 0);
  for (const unit& u : U)
    if (u.t >= 0) teacherHours[size_t(u.t)] += u.ln;

  struct Cand {
    int32_t i;
    double key;
  };
  std::vector<Cand> cands;
  for (int i = 0; i < int(U.size()); i++) {
    const unit& u = U[size_t(i)];
    if (u.d >= 0) continue;
    int places = 0;
    for (int d = 0; d < D; d++)
      for (int p = 0; p < NP; p++) places += structOK(i, d, p);
    double th = u.t >= 0 ? double(teacherHours[size_t(u.t)]) : 0.0;
    cands.push_back({i, places - 6.0 * u.ln - 0.3 * th});
  }
  std::stable_sort(cands.begin(), cands.end(),
                   [](const Cand& a, const Cand& b) { return a.key < b.key; });

  for (const Cand& cand : cands) {
    const int i = cand.i;
    const unit& u = U[size_t(i)];
    double best = std::numeric_limits<double>::infinity();
    int bd = -1, bp = -1;
    for (int d = 0; d < D; d++) {
      // The set is rebuilt for each day, so setCost covers only this class's day, the day before
      // it and the teacher's day.
      cdN = tdN = 0;
      addCD(d, u.c);
      addTD(u.t, d);
      bool haveBefore = false;
      double before = 0;
      for (int p = cStart[u.c]; p + u.ln <= NP; p++) {
        if (!canPlace(i, d, p)) continue;
        // every trial placement is undone exactly, so the day's cost before is one figure
        if (!haveBefore) {
          before = setCost();
          haveBefore = true;
        }
        place(i, d, p);
        double after = setCost();
        unplace(i);
        double score = after - before + 4.0 * rng.uniform();
        if (score < best) {
          best = score;
          bd = d;
          bp = p;
        }
      }
    }
    if (bd >= 0) place(i, bd, bp);
  }
}

// Unplaces every logged block first and only then puts back those that had a place, so no logged
// block sits in another's old slot.
void RefSolver::revert() {
  for (int k = 0; k < histN; k++) unplace(histLog[k].i);
  for (int k = 0; k < histN; k++)
    if (histLog[k].d >= 0) place(histLog[k].i, histLog[k].d, histLog[k].p);
}

// Tries moving i to (d, p) and displaces at most two blocks, which become unplaced. A single
// displaced block of the same length is moved into i's old slot if it fits there. The move is
// accepted by the annealing rule. With cached set, the cost before comes from cdOwn, cdPairs and
// tdCache, which Run keeps current.
bool RefSolver::tryMoveImpl(int i, int d, int p, double T, std::vector<int32_t>& buf, bool cached) {
  const unit& u = U[size_t(i)];
  if (u.pin || (u.d == d && u.p == p)) return false;
  if (!conflictsEx(i, d, p, buf, 2, nullptr) || buf.size() > 2) return false;

  cdN = tdN = 0;
  addCD(d, u.c);
  addTD(u.t, d);
  const int od = u.d, op = u.p;
  if (od >= 0) {
    addCD(od, u.c);
    addTD(u.t, od);
  }
  const int nb = int(buf.size());
  for (int x = 0; x < nb; x++) {
    const unit& b = U[size_t(buf[size_t(x)])];
    addCD(b.d, b.c);
    addTD(b.t, b.d);
  }
  int swap = -1;
  if (od >= 0 && nb == 1 && U[size_t(buf[0])].ln == u.ln) {
    swap = buf[0];
    addCD(od, U[size_t(swap)].c);
    addTD(U[size_t(swap)].t, od);
  }

  double before;
  if (cached) {
    before = 4000.0 * double(unplHours + lostHours);
    for (int x = 0; x < cdN; x++) {
      const size_t k = size_t(cdS[x]);
      before += cdOwn[k] + double(5 * cdPairs[k]);
    }
    for (int x = 0; x < tdN; x++) before += tdCache[size_t(tdS[x])];
  } else {
    before = setCost();
  }

  histN = 0;
  histLog[histN++] = {i, od, op};
  for (int x = 0; x < nb; x++) {
    const int b = buf[size_t(x)];
    histLog[histN++] = {b, U[size_t(b)].d, U[size_t(b)].p};
  }
  for (int x = 0; x < nb; x++) unplace(buf[size_t(x)]);
  unplace(i);
  // Even with the blockers gone, i can still fail the daily limits, and then everything logged is
  // put back.
  if (!canPlace(i, d, p)) {
    revert();
    return false;
  }
  place(i, d, p);
  if (swap >= 0 && canPlace(swap, od, op)) place(swap, od, op);

  double after = 4000.0 * double(unplHours + lostHours);
  for (int x = 0; x < cdN; x++) {
    const int c = cdS[x] / D, dd = cdS[x] % D;
    // An indirect day is only the day before a changed day, so its own cost is unchanged and only
    // its pairs need recomputing.
    newOwn[x] = (cached && !cdDirect[x]) ? cdOwn[size_t(cdS[x])] : classDayOwn(c, dd);
    newPairs[x] = classDayPairs(c, dd);
    after += newOwn[x] + double(5 * newPairs[x]);
  }
  for (int x = 0; x < tdN; x++) {
    newTd[x] = teacherDayCost(tdS[x] / D, tdS[x] % D);
    after += newTd[x];
  }
  const double delta = after - before;
  bool accept = delta <= 0;
  if (!accept && T > 0) {
    const double u01 = rng.uniform();
    const double x = delta / T;
    // u01 is a multiple of 2^-32 and exp(-23) < 2^-32: above that only u01 = 0 can pass
    accept = x < 23 ? u01 < std::exp(-x) : (u01 == 0 && std::exp(-x) > 0);
  }
  if (!accept) {
    revert();
    return false;
  }
  // cur is kept as a running sum of deltas, and Run recomputes it in full every 2^20 steps.
  cur += delta;
  if (cached) {
    for (int x = 0; x < cdN; x++) {
      cdOwn[size_t(cdS[x])] = newOwn[x];
      cdPairs[size_t(cdS[x])] = newPairs[x];
    }
    for (int x = 0; x < tdN; x++) tdCache[size_t(tdS[x])] = newTd[x];
  }
  return true;
}

// Optionally clears unpinned blocks, places them greedily, then anneals. T falls from 45 to 45/300
// with the elapsed fraction of the limit, and the clock is read every 512 steps. The best
// placement seen is kept in a snapshot and restored at the end.
void RefSolver::Run(int64_t limitNs, bool fresh, const ProgressFn& reportProgress,
                 const std::atomic<int32_t>* stop, Clock* clock) {
  SteadyClock steady;
  Clock& ck = clock ? *clock : steady;
  runInfo = RunInfo{};
  const int64_t g0 = ck.nowNs();
  if (fresh) ClearUnpinned();
  greedy();
  cur = TotalCost();
  double best = cur;
  const size_t nu = U.size();
  // The snapshot stores days and periods as int8, with -1 for an unplaced block.
  std::vector<int8_t> snapD(nu), snapP(nu);
  for (size_t i = 0; i < nu; i++) {
    snapD[i] = int8_t(U[i].d);
    snapP[i] = int8_t(U[i].p);
  }
  int64_t bestUnpl = unplHours;
  std::vector<int32_t> pool;
  for (size_t i = 0; i < nu; i++)
    if (!U[i].pin) pool.push_back(int32_t(i));

  // blocks moved since the last snapshot
  std::vector<uint8_t> moved(nu, 0);
  std::vector<int32_t> movedList;
  movedList.reserve(nu);

  cdOwn.resize(size_t(nc) * D);
  cdPairs.resize(size_t(nc) * D);
  tdCache.resize(size_t(nt) * D);
  for (int c = 0; c < nc; c++)
    for (int d = 0; d < D; d++) {
      cdOwn[size_t(c) * D + d] = classDayOwn(c, d);
      cdPairs[size_t(c) * D + d] = classDayPairs(c, d);
    }
  for (int t = 0; t < nt; t++)
    for (int d = 0; d < D; d++) tdCache[size_t(t) * D + d] = teacherDayCost(t, d);

  const int64_t start = ck.nowNs();
  runInfo.greedyNs = start - g0;
  if (bestUnpl == 0) runInfo.firstZeroNs = 0;
  int64_t lastReport = start;
  double T = 45;
  int64_t counter = 0;
  std::vector<int32_t> buf;
  buf.reserve(32);
  const int32_t poolN = int32_t(pool.size());

  while (poolN > 0) {
    if (probe && counter % 1000 == 0 && counter > 0) probe->at(counter, cur, best);
    counter++;
    if ((counter & 511) == 0) {
      const int64_t now = ck.nowNs();
      const int64_t elapsed = now - start;
      if (elapsed >= limitNs) break;
      if (stop && stop->load(std::memory_order_acquire) != 0) break;
      const double frac = double(elapsed) / double(limitNs);
      // Halfway through, T = 45 × (1/300)^0.5, which is about 2.6.
      T = 45.0 * std::pow(1.0 / 300.0, frac);
      if (reportProgress && now - lastReport > reportEveryNs) {
        lastReport = now;
        reportProgress(Progress{frac, best, bestUnpl + lostHours, 0, 0});
      }
      // The full recompute drops any drift from summing deltas.
      if ((counter & ((int64_t(1) << 20) - 1)) == 0) cur = TotalCost();
      if (bestUnpl == 0 && runInfo.firstZeroNs < 0) runInfo.firstZeroNs = elapsed;
    }

    int32_t b;
    // While hours are unplaced, half the steps try up to 24 random draws to find an unplaced
    // block. If none turns up, the step is skipped.
    if (unplHours > 0 && rng.below(2) == 0) {
      b = -1;
      for (int k = 0; k < 24; k++) {
        const int32_t x = pool[size_t(rng.below(poolN))];
        if (U[size_t(x)].d < 0) {
          b = x;
          break;
        }
      }
      if (b < 0) continue;
    } else {
      b = pool[size_t(rng.below(poolN))];
    }
    const unit& u = U[size_t(b)];
    const int cs = cStart[size_t(u.c)];
    if (cs > NP - u.ln) continue;
    const int day = rng.below(D);
    // The period is uniform over cs to NP - ln, so the block always ends inside the day.
    const int per = cs + rng.below(NP - u.ln - cs + 1);
    if (!tryMoveImpl(b, day, per, T, buf, true)) continue;
    for (int k = 0; k < histN; k++) {
      const int32_t x = histLog[k].i;
      if (!moved[size_t(x)]) {
        moved[size_t(x)] = 1;
        movedList.push_back(x);
      }
    }
    if (cur < best - 1e-9) {
      best = cur;
      bestUnpl = unplHours;
      for (int32_t x : movedList) {
        snapD[size_t(x)] = int8_t(U[size_t(x)].d);
        snapP[size_t(x)] = int8_t(U[size_t(x)].p);
        moved[size_t(x)] = 0;
      }
      movedList.clear();
    }
  }
  const int64_t end = ck.nowNs();
  // The step that hits the time limit or stop is counted but not run, hence counter - 1. An empty
  // pool never enters the loop.
  runInfo.steps = poolN > 0 ? counter - 1 : 0;
  runInfo.elapsedNs = end - start;
  if (bestUnpl == 0 && runInfo.firstZeroNs < 0) runInfo.firstZeroNs = end - start;

  // Everything is unplaced before the snapshot is placed back, so no old position blocks a
  // snapshot position. The caches are dropped afterwards.
  for (size_t i = 0; i < nu; i++) unplace(int(i));
  for (size_t i = 0; i < nu; i++)
    if (snapD[i] >= 0) place(int(i), snapD[i], snapP[i]);
  cur = TotalCost();
  cdOwn.clear();
  cdPairs.clear();
  tdCache.clear();

  if (reportProgress) {
    SolverStats st = Stats();
    reportProgress(Progress{1.0, cur, st.Unplaced, st.Windows, st.ClassGaps});
  }
}

void RefSolver::ClearUnpinned() {
  for (int i = 0; i < int(U.size()); i++)
    if (!U[size_t(i)].pin) unplace(i);
}

}  // namespace kel
