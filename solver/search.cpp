// The greedy start and the annealing search.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "solver/bits.h"
#include "solver/solver.h"
#include "solver/weights.h"

namespace kel {

namespace {

struct SteadyClock final : Clock {
  int64_t nowNs() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace

void Solver::greedy() {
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
    cands.push_back({i, places - kGreedyDouble * u.ln - kGreedyTeacherHours * th});
  }
  std::stable_sort(cands.begin(), cands.end(),
                   [](const Cand& a, const Cand& b) { return a.key < b.key; });

  for (const Cand& cand : cands) {
    const int i = cand.i;
    const unit& u = U[size_t(i)];
    double best = std::numeric_limits<double>::infinity();
    int bd = -1, bp = -1;
    for (int d = 0; d < D; d++) {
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
        double score = after - before + kGreedyNoise * rng.uniform();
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

void Solver::revert() {
  for (int k = 0; k < histN; k++) unplace(histLog[k].i);
  for (int k = 0; k < histN; k++)
    if (histLog[k].d >= 0) place(histLog[k].i, histLog[k].d, histLog[k].p);
}

int Solver::touchDays(int i, int d, const int32_t* blockers, int nb) {
  const unit& u = U[size_t(i)];
  cdN = tdN = 0;
  addCD(d, u.c);
  addTD(u.t, d);
  const int od = u.d;
  if (od >= 0) {
    addCD(od, u.c);
    addTD(u.t, od);
  }
  for (int x = 0; x < nb; x++) {
    const unit& b = U[size_t(blockers[x])];
    addCD(b.d, b.c);
    addTD(b.t, b.d);
  }
  if (od < 0 || nb != 1 || U[size_t(blockers[0])].ln != u.ln) return -1;
  const unit& sw = U[size_t(blockers[0])];
  addCD(od, sw.c);
  addTD(sw.t, od);
  return blockers[0];
}

bool Solver::acceptDraw(double delta, double T, double& u01) {
  if (delta <= 0) return true;
  if (T <= 0) return false;
  if (u01 < 0) u01 = rng.uniform();
  const double x = delta / T;
  // u01 is a multiple of 2^-32 and exp(-23) < 2^-32: above that only u01 = 0 can pass
  return x < 23 ? u01 < std::exp(-x) : (u01 == 0 && std::exp(-x) > 0);
}

void Solver::takeAway(int i, const int32_t* blockers, int nb) {
  histN = 0;
  histLog[histN++] = {i, U[size_t(i)].d, U[size_t(i)].p};
  for (int x = 0; x < nb; x++) histLog[histN++] = {blockers[x], U[size_t(blockers[x])].d, U[size_t(blockers[x])].p};
  for (int x = 0; x < nb; x++) unplace(blockers[x]);
  unplace(i);
}

bool Solver::tryMove(int i, int d, int p, double T, std::vector<int32_t>& buf) {
  at(i);
  return tryMoveImpl(i, d, p, T, buf);
}

bool Solver::tryMoveImpl(int i, int d, int p, double T, std::vector<int32_t>& buf) {
  const unit& u = U[size_t(i)];
  if (u.pin || (u.d == d && u.p == p)) return false;
  if (!conflictsEx(i, d, p, buf, kMaxBlockers, nullptr) || buf.size() > size_t(kMaxBlockers)) return false;
  const int nb = int(buf.size());
  const int od = u.d, op = u.p;
  const int swap = touchDays(i, d, buf.data(), nb);

  const double before = setCost();

  takeAway(i, buf.data(), nb);
  if (!canPlace(i, d, p)) {
    revert();
    return false;
  }
  place(i, d, p);
  if (swap >= 0 && canPlace(swap, od, op)) place(swap, od, op);

  const double delta = setCost() - before;
  double u01 = -1;
  if (!acceptDraw(delta, T, u01)) {
    revert();
    return false;
  }
  cur += delta;
  return true;
}

bool Solver::annealStep(int i, int d, int p, double T, std::vector<int32_t>& buf) {
  const unit& u = U[size_t(i)];
  if (u.pin || (u.d == d && u.p == p)) return false;
  if (!conflictsEx(i, d, p, buf, kMaxBlockers, nullptr) || buf.size() > size_t(kMaxBlockers)) return false;
  const int nb = int(buf.size());
  if (!fitsAfterRemoval(i, d, p, buf.data(), nb)) {
    shuffleRefused(buf.data(), nb, i);
    return false;
  }

  const int od = u.d, op = u.p;
  const int swap = touchDays(i, d, buf.data(), nb);

  double before = kCostUnplacedHour * double(unplHours + lostHours);
  for (int x = 0; x < cdN; x++) {
    const size_t k = size_t(cdS[x]);
    before += cdOwn[k] + double(kCostNextDay * cdPairs[k]);
  }
  for (int x = 0; x < tdN; x++) before += tdCache[size_t(tdS[x])];

  // The move on paper: the blockers and the block taken away, the block put to its new place
  // and the swap partner to the old one when it fits.
  clearMv();
  for (int x = 0; x < nb; x++) {
    const int b = buf[size_t(x)];
    pushMv(b, U[size_t(b)].d, U[size_t(b)].p, -1);
  }
  if (od >= 0) pushMv(i, od, op, -1);
  pushMv(i, d, p, +1);
  const bool swapped = swap >= 0 && canPlaceMv(swap, od, op, true);
  if (swapped) pushMv(swap, od, op, +1);

  // Every day cost is at least 0, so the cost after the move is at least the charge for the
  // hours it leaves unplaced. When even that makes the step's draw unable to accept it, the
  // draw is made and the step refused without working the move out: the draw and the verdict
  // are those the whole sum would give.
  int64_t unpl = unplHours;
  for (int x = 0; x < mvN; x++) unpl -= mv[x].sign * mv[x].ln;
  const double low = kCostUnplacedHour * double(unpl + lostHours) - before;
  double u01 = -1;
  if (low > 0 && T > 0) {
    u01 = rng.uniform();
    if (u01 != 0 && low / T >= 23) {
      shuffleRefused(buf.data(), nb, i);
      return false;
    }
  }

  judgeDays();
  double after = kCostUnplacedHour * double(unpl + lostHours);
  for (int x = 0; x < cdN; x++) {
    const int32_t key = cdS[x];
    newOwn[x] = cdOwn[size_t(key)];
    if (cdDirect[x])
      for (int y = 0; y < cdMvN; y++)
        if (cdMv[y].key == key) newOwn[x] = cdMv[y].own;
    newPairs[x] = classDayPairsAfter(key / D, key % D);
    after += newOwn[x] + double(kCostNextDay * newPairs[x]);
  }
  for (int x = 0; x < tdN; x++) {
    const int32_t key = tdS[x];
    newTd[x] = tdCache[size_t(key)];
    for (int y = 0; y < tdMvN; y++)
      if (tdMv[y].key == key) newTd[x] = tdMv[y].cost;
    after += newTd[x];
  }
  clearMv();
  const double delta = after - before;
  if (!acceptDraw(delta, T, u01)) {
    shuffleRefused(buf.data(), nb, i);
    return false;
  }

  takeAway(i, buf.data(), nb);
  place(i, d, p);
  if (swapped) place(swap, od, op);
  cur += delta;
  for (int x = 0; x < cdN; x++) {
    cdOwn[size_t(cdS[x])] = newOwn[x];
    cdPairs[size_t(cdS[x])] = newPairs[x];
  }
  for (int x = 0; x < tdN; x++) tdCache[size_t(tdS[x])] = newTd[x];
  return true;
}

// canPlace(i, d, p) once the blockers and the block are taken away. The blockers are all the
// blocks in the way of the class, the teacher and the room, so only the day limits can refuse.
bool Solver::fitsAfterRemoval(int i, int d, int p, const int32_t* blockers, int nb) const {
  const unit& u = U[size_t(i)];
  const size_t ck = size_t(u.c) * D + d;
  uint32_t mask = cMask[ck];
  int tLessons = u.t >= 0 ? tDay[size_t(u.t) * D + d] : 0;
  int subj = sCnt[sIdx(u.c, u.g, u.s, d)];
  const size_t base = size_t(u.c) * SL + d * NP;
  const int ng = nb + (u.d == d ? 1 : 0);  // the block itself when it leaves the same day
  auto gone = [&](int x) -> const unit& { return x < nb ? U[size_t(blockers[x])] : u; };
  for (int x = 0; x < ng; x++) {
    const unit& o = gone(x);
    if (u.t >= 0 && o.t == u.t) tLessons -= o.ln;
    if (o.c != u.c) continue;
    if (o.g == u.g && o.s == u.s) subj -= o.ln;
    if (o.g == 0) {
      // a whole-class lesson stands alone in its periods
      mask &= ~(((1u << o.ln) - 1) << o.p);
      continue;
    }
    for (int k = o.p; k < o.p + o.ln; k++) {
      int left = cAll[base + k];
      for (int y = 0; y < ng; y++) {
        const unit& q = gone(y);
        if (q.c == u.c && k >= q.p && k < q.p + q.ln) left--;
      }
      if (left == 0) mask &= ~(1u << k);
    }
  }
  const uint32_t cover = ((1u << u.ln) - 1) << p;
  if (bitCount(mask | cover) > cMax[u.c]) return false;
  if (u.t >= 0 && tLessons + u.ln > tMax[u.t]) return false;
  return subj + u.ln <= std::max(sMax[u.s], u.ln);
}

// A judged move that is refused leaves every table as it was, except the order inside the
// slot lists: the loop used to take the blockers and the block away (in that order) and put
// them back (the block first), and the search's blocker order depends on the lists' order.
// Only lists that can hold more than one block change: group lessons of a class and rooms of
// a capacity above 1 (the new place's lists get the block and lose it again: no change).
void Solver::shuffleRefused(const int32_t* blockers, int nb, int i) {
  int32_t moved[3];
  int nm = 0;
  for (int x = 0; x < nb; x++) moved[nm++] = blockers[x];
  moved[nm++] = i;
  // another moved block in the same list (a class's group lessons, or a room)
  auto shares = [&](int j, int slot, bool room) {
    const unit& o = U[size_t(j)];
    for (int y = 0; y < nm; y++) {
      if (moved[y] == j) continue;
      const unit& q = U[size_t(moved[y])];
      const int first = q.d * NP + q.p;
      if (q.d != o.d || slot < first || slot >= first + q.ln) continue;
      if (room ? q.r == o.r : (q.c == o.c && q.g >= 1)) return true;
    }
    return false;
  };
  // A block that is the last entry of a list and the only moved one in it leaves the list as
  // it was: only the other lists are taken apart and put back.
  uint8_t keep[3][2][2] = {};
  auto move = [&](int y, bool put) {
    const int j = moved[y];
    const unit& o = U[size_t(j)];
    if (o.d < 0) return;
    const bool group = o.g >= 1, shared = o.r >= 0 && rCap[size_t(o.r)] > 1;
    if (!group && !shared) return;
    for (int k = 0; k < o.ln; k++) {
      const int slot = o.d * NP + o.p + k;
      for (int room = 0; room < 2; room++) {
        if (room ? !shared : !group) continue;
        SlotLists& sl = room ? rSlot : cSlot;
        const size_t idx = room ? size_t(o.r) * SL + slot : size_t(o.c) * SL + slot;
        if (!put) {
          keep[y][k][room] = sl.data(idx)[sl.len(idx) - 1] == j && !shares(j, slot, room);
          if (!keep[y][k][room]) sl.remove(idx, j);
        } else if (!keep[y][k][room]) {
          sl.push(idx, j);
        }
      }
    }
  };
  for (int y = 0; y < nm; y++) move(y, false);
  move(nm - 1, true);
  for (int y = 0; y < nm - 1; y++) move(y, true);
}

void Solver::Run(int64_t limitNs, bool fresh, const ProgressFn& reportProgress,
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
  double T = kTempStart;
  int64_t counter = 0;
  std::vector<int32_t> buf;
  buf.reserve(32);
  const int32_t poolN = int32_t(pool.size());

  while (poolN > 0) {
    if (probe && counter % 1000 == 0 && counter > 0) probe->at(counter, cur, best);
    counter++;
    if (counter % kCheckEvery == 0) {
      const int64_t now = ck.nowNs();
      const int64_t elapsed = now - start;
      if (elapsed >= limitNs) break;
      if (stop && stop->load(std::memory_order_acquire) != 0) break;
      const double frac = double(elapsed) / double(limitNs);
      T = kTempStart * std::pow(kTempEndRatio, frac);
      if (reportProgress && now - lastReport > kReportEveryNs) {
        lastReport = now;
        reportProgress(Progress{frac, best, bestUnpl + lostHours, 0, 0});
      }
      if (counter % kRecostEvery == 0) cur = TotalCost();
      if (bestUnpl == 0 && runInfo.firstZeroNs < 0) runInfo.firstZeroNs = elapsed;
    }

    int32_t b;
    if (unplHours > 0 && rng.below(2) == 0) {
      b = -1;
      for (int k = 0; k < kUnplacedPicks; k++) {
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
    const int per = cs + rng.below(NP - u.ln - cs + 1);
    if (!annealStep(b, day, per, T, buf)) continue;
    for (int k = 0; k < histN; k++) {
      const int32_t x = histLog[k].i;
      if (!moved[size_t(x)]) {
        moved[size_t(x)] = 1;
        movedList.push_back(x);
      }
    }
    if (cur < best - kBestMargin) {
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
  runInfo.steps = poolN > 0 ? counter - 1 : 0;
  runInfo.elapsedNs = end - start;
  if (bestUnpl == 0 && runInfo.firstZeroNs < 0) runInfo.firstZeroNs = end - start;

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

}  // namespace kel
