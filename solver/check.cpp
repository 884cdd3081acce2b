// The invariant checker: every table rebuilt from the blocks' places and compared, the rules
// of a valid placement, and the day costs recomputed the long way.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "solver/solver.h"
#include "solver/weights.h"

namespace kel {

namespace {

// Collects problem messages for CheckInvariants. Every problem is counted, but only the first 12
// are written out, so a badly broken state still gives a short report with a count of the rest.
struct Problems {
  std::ostringstream out;
  int n = 0;
  template <class... A>
  void add(const A&... parts) {
    // n grows on every call, and text is written only while it was below 12. With 15 problems, 12
    // lines are written, n ends at 15, and CheckInvariants adds "… and 3 more".
    if (n++ < 12) {
      ((out << parts), ...);
      out << "\n";
    }
  }
};

// Reports a size mismatch, or else only the first index where the two tables differ. One broken
// table therefore costs at most one line of the 12.
template <class T, class U>
void compare(Problems& pr, const char* name, const std::vector<T>& have, const std::vector<U>& want) {
  if (have.size() != want.size()) {
    pr.add(name, ": size ", have.size(), " want ", want.size());
    return;
  }
  for (size_t k = 0; k < have.size(); k++) {
    // want is converted to have's element type first, so the int64 rebuilt counts can be compared
    // with a solver table of whatever element type it uses.
    if (have[k] != T(want[k])) {
      // The unary plus promotes char-sized elements to int, so they print as numbers rather than
      // as characters.
      pr.add(name, "[", k, "] = ", +have[k], " want ", +want[k]);
      return;
    }
  }
}

}  // namespace

// The tables rebuilt from the blocks' places, and what was found so far.
struct Solver::InvariantCheck {
  Problems pr;
  // Each W table is the rebuilt twin of the solver table with the same name and uses the same
  // indexing. cL, tL and rL hold the block indices standing in each class, teacher and room slot.
  // sMaxLn follows sCnt's indexing and holds the longest block counted there.
  std::vector<int64_t> tOccW, cAllW, cWholeW, rOccW, cGW, cDiffW, sCntW, csDayW;
  std::vector<std::vector<int32_t>> cL, tL, rL;
  std::vector<int32_t> sMaxLn;
  int64_t unpl = 0;
  // These are filled by compareDayFigures and read later by checkRules, so that stage must run
  // first.
  std::vector<int64_t> cDayW, tDayW;
};

// The tables rebuilt from the blocks' places and compared.
void Solver::rebuildTables(InvariantCheck& w) const {
  Problems& pr = w.pr;
  const size_t nu = U.size();
  // Per-slot tables are sized count × SL. cG keeps 9 counters per class slot, indexed by group
  // number. sCnt is sized nc × 9 × ns × D, the range sIdx indexes into.
  w.tOccW.assign(size_t(nt) * SL, 0);
  w.cAllW.assign(size_t(nc) * SL, 0);
  w.cWholeW.assign(size_t(nc) * SL, 0);
  w.rOccW.assign(size_t(nr) * SL, 0);
  w.cGW.assign(size_t(nc) * SL * 9, 0);
  w.cDiffW.assign(size_t(nc) * D, 0);
  w.sCntW.assign(size_t(nc) * 9 * ns * D, 0);
  w.csDayW.assign(size_t(nc) * ns * D, 0);
  w.cL.assign(size_t(nc) * SL, {});
  w.tL.assign(size_t(nt) * SL, {});
  w.rL.assign(size_t(nr) * SL, {});
  w.sMaxLn.assign(w.sCntW.size(), 0);
  auto &tOccW = w.tOccW, &cAllW = w.cAllW, &cWholeW = w.cWholeW, &rOccW = w.rOccW, &cGW = w.cGW,
       &cDiffW = w.cDiffW, &sCntW = w.sCntW, &csDayW = w.csDayW;
  auto &cL = w.cL, &tL = w.tL, &rL = w.rL;
  auto& sMaxLn = w.sMaxLn;
  int64_t& unpl = w.unpl;
  for (size_t i = 0; i < nu; i++) {
    const unit& u = U[i];
    // An unplaced block must have both d and p at -1. A negative d with any other p is reported as
    // half placed. Either way its hours go to the unplaced total.
    if (u.d < 0) {
      if (u.p != -1 || u.d != -1) pr.add("block ", i, " half placed");
      unpl += u.ln;
      continue;
    }
    // The structural check only reports. A block in range is still tallied, so the table
    // comparisons stay meaningful.
    if (!structOK(int(i), u.d, u.p)) pr.add("block ", i, " at a closed or impossible place");
    // Blocks whose day or periods fall outside the grid are left out of the tallies, which keeps
    // every index below inside the tables.
    if (u.d >= D || u.p < 0 || u.p > NP - u.ln) continue;
    for (int k = 0; k < u.ln; k++) {
      // The flat slot is d × NP + p + k. With NP = 8, a block at d = 2, p = 3 covers slots 19 and
      // 20 for k = 0 and 1.
      const size_t slot = size_t(u.d) * NP + u.p + k;
      const size_t ci = size_t(u.c) * SL + slot;
      cAllW[ci]++;
      // Group lessons (g 1 to 8) are counted per group in cG, and g 0 counts as whole-class in
      // cWhole. Both kinds also count in cAll.
      if (u.g >= 1) {
        cGW[ci * 9 + u.g]++;
      } else {
        cWholeW[ci]++;
      }
      cL[ci].push_back(int32_t(i));
      if (u.t >= 0) {
        tOccW[size_t(u.t) * SL + slot]++;
        tL[size_t(u.t) * SL + slot].push_back(int32_t(i));
      }
      if (u.r >= 0) {
        rOccW[size_t(u.r) * SL + slot]++;
        rL[size_t(u.r) * SL + slot].push_back(int32_t(i));
      }
    }
    cDiffW[size_t(u.c) * D + u.d] += uDiff840[i];
    // sCnt adds hours, not blocks. sMaxLn remembers the longest block in that cell, so checkRules
    // can let one long block exceed the subject's daily limit.
    const size_t si = size_t(sIdx(u.c, u.g, u.s, u.d));
    sCntW[si] += u.ln;
    sMaxLn[si] = std::max(sMaxLn[si], u.ln);
    // csDay counts blocks, not hours, of subject s for the class on that day.
    csDayW[(size_t(u.c) * ns + u.s) * D + u.d]++;
  }
  compare(pr, "tOcc", tOcc, tOccW);
  compare(pr, "cAll", cAll, cAllW);
  compare(pr, "cWhole", cWhole, cWholeW);
  compare(pr, "rOcc", rOcc, rOccW);
  compare(pr, "cG", cG, cGW);
  compare(pr, "cDiff", cDiff840, cDiffW);
  compare(pr, "sCnt", sCnt, sCntW);
  compare(pr, "csDay", csDay, csDayW);
  if (unpl != unplHours) pr.add("unplHours ", unplHours, " want ", unpl);
}

// The day counts and masks rebuilt from the tables and compared.
void Solver::compareDayFigures(InvariantCheck& w) const {
  Problems& pr = w.pr;
  const auto &cAllW = w.cAllW, &cWholeW = w.cWholeW, &tOccW = w.tOccW, &csDayW = w.csDayW;
  // A class-day figure counts occupied periods. A period shared by several group lessons counts
  // once, because the test is cAll > 0, not the count itself.
  w.cDayW.assign(size_t(nc) * D, 0);
  w.tDayW.assign(size_t(nt) * D, 0);
  auto &cDayW = w.cDayW, &tDayW = w.tDayW;
  std::vector<int64_t> cMaskW(size_t(nc) * D), cWMaskW(size_t(nc) * D), tMaskW(size_t(nt) * D),
      cSubW(size_t(nc) * D);
  for (int c = 0; c < nc; c++)
    for (int d = 0; d < D; d++)
      for (int p = 0; p < NP; p++) {
        const size_t ci = size_t(c) * SL + d * NP + p;
        if (cAllW[ci] > 0) {
          cDayW[size_t(c) * D + d]++;
          cMaskW[size_t(c) * D + d] |= int64_t(1) << p;
        }
        // cWMask marks only periods taken by a whole-class lesson.
        if (cWholeW[ci] > 0) cWMaskW[size_t(c) * D + d] |= int64_t(1) << p;
      }
  for (int t = 0; t < nt; t++)
    for (int d = 0; d < D; d++)
      for (int p = 0; p < NP; p++)
        if (tOccW[size_t(t) * SL + d * NP + p] > 0) {
          tDayW[size_t(t) * D + d]++;
          tMaskW[size_t(t) * D + d] |= int64_t(1) << p;
        }
  // Wide classes have no subject mask. Their rebuilt rows stay zero, and the solver's rows are
  // zeroed in the copy below, so both sides ignore them.
  for (int c = 0; c < nc; c++) {
    if (cWide[size_t(c)]) continue;
    // Bit k stands for the k-th entry of clsSubj for the class, not for the subject number.
    for (size_t k = 0; k < clsSubj[size_t(c)].size(); k++)
      for (int d = 0; d < D; d++) {
        const int64_t n = csDayW[(size_t(c) * ns + clsSubj[size_t(c)][k]) * D + d];
        if (n > 0) cSubW[size_t(c) * D + d] |= int64_t(1) << k;
      }
  }
  compare(pr, "cDay", cDay, cDayW);
  compare(pr, "tDay", tDay, tDayW);
  compare(pr, "cMask", cMask, cMaskW);
  compare(pr, "cWMask", cWMask, cWMaskW);
  compare(pr, "tMask", tMask, tMaskW);
  {
    std::vector<int64_t> have(cSubMask.begin(), cSubMask.end());
    for (int c = 0; c < nc; c++)
      if (cWide[size_t(c)])
        for (int d = 0; d < D; d++) have[size_t(c) * D + d] = 0;
    compare(pr, "cSubMask", have, cSubW);
  }
}

// The slot lists hold the blocks standing in each slot, in any order.
void Solver::compareSlotLists(InvariantCheck& w) const {
  Problems& pr = w.pr;
  // Lists are compared as sets: both sides are sorted first, because the order inside a SlotLists
  // entry carries no meaning. The rebuilt lists are sorted in place, and the later long-way cost
  // reads them only in ways that do not depend on order.
  auto lists = [&](const char* name, const SlotLists& sl, std::vector<std::vector<int32_t>>& want) {
    if (sl.lists() != want.size()) {
      pr.add(name, ": ", sl.lists(), " lists, want ", want.size());
      return;
    }
    for (size_t k = 0; k < want.size(); k++) {
      auto have = sl[k];
      std::vector<int32_t> h(have.begin(), have.end());
      std::sort(h.begin(), h.end());
      std::sort(want[k].begin(), want[k].end());
      if (h != want[k]) {
        pr.add(name, "[", k, "]: ", h.size(), " entries, want ", want[k].size());
        return;
      }
    }
  };
  lists("cSlot", cSlot, w.cL);
  lists("tSlot", tSlot, w.tL);
  lists("rSlot", rSlot, w.rL);
}

// The rules of a valid placement.
void Solver::checkRules(InvariantCheck& w) const {
  Problems& pr = w.pr;
  const auto &cAllW = w.cAllW, &cWholeW = w.cWholeW, &cGW = w.cGW, &tOccW = w.tOccW, &rOccW = w.rOccW,
             &cDayW = w.cDayW, &tDayW = w.tDayW, &sCntW = w.sCntW;
  const auto& sMaxLn = w.sMaxLn;
  for (int c = 0; c < nc; c++)
    for (int slot = 0; slot < SL; slot++) {
      const size_t ci = size_t(c) * SL + slot;
      // A whole-class lesson must stand alone: two whole-class lessons, or one together with
      // anything else in the same class slot, are reported.
      if (cWholeW[ci] > 1 || (cWholeW[ci] == 1 && cAllW[ci] > 1))
        pr.add("class ", c, " slot ", slot, ": a whole-class lesson shares the period");
      for (int g = 1; g <= 8; g++)
        if (cGW[ci * 9 + g] > 1) pr.add("class ", c, " slot ", slot, ": group ", g, " twice");
    }
  // k is the flat teacher-slot index t × SL + slot, and more than one lesson there is a clash.
  for (size_t k = 0; k < tOccW.size(); k++)
    if (tOccW[k] > 1) pr.add("teacher list ", k, ": ", tOccW[k], " lessons at once");
  for (int r = 0; r < nr; r++)
    for (int slot = 0; slot < SL; slot++)
      if (rOccW[size_t(r) * SL + slot] > rCap[size_t(r)]) pr.add("room ", r, " slot ", slot, " over capacity");
  for (int c = 0; c < nc; c++)
    for (int d = 0; d < D; d++)
      if (cDayW[size_t(c) * D + d] > cMax[size_t(c)]) pr.add("class ", c, " day ", d, " over its limit");
  for (int t = 0; t < nt; t++)
    for (int d = 0; d < D; d++)
      if (tDayW[size_t(t) * D + d] > tMax[size_t(t)]) pr.add("teacher ", t, " day ", d, " over its limit");
  for (size_t k = 0; k < sCntW.size(); k++) {
    // The subject is read off the flat index as (k / D) % ns, the layout this assumes for sIdx.
    // With D = 5 and ns = 4, k = 37 gives 7 % 4 = 3.
    const int s = int((k / size_t(D)) % size_t(ns));
    // The limit is the larger of sMax and the longest block. A double block of a subject limited
    // to 1 a day is therefore allowed (limit 2), but a second block beside it is not.
    if (sCntW[k] > std::max<int64_t>(sMax[size_t(s)], sMaxLn[k])) pr.add("subject count ", k, " over its limit");
  }
}

// The class-day costs the long way, each compared with classDayCost, added to total.
void Solver::classDayCostsLongWay(InvariantCheck& w, double& total) const {
  Problems& pr = w.pr;
  const auto &cAllW = w.cAllW, &cWholeW = w.cWholeW, &cDiffW = w.cDiffW, &csDayW = w.csDayW;
  const auto& cL = w.cL;
  for (int c = 0; c < nc; c++)
    for (int d = 0; d < D; d++) {
      // n counts occupied periods, and first and last bound them. Both stay -1 on an empty day.
      int n = 0, first = -1, last = -1;
      for (int k = 0; k < NP; k++)
        if (cAllW[size_t(c) * SL + d * NP + k] > 0) {
          n++;
          if (first < 0) first = k;
          last = k;
        }
      // Unevenness is charged on empty days too, as the distance of 0 from the class average.
      double cost = kCostUnevenDay * std::abs(n - cAvgCnt[size_t(c)]);
      if (n > 0) {
        // Gaps are the empty periods inside the span. Lessons in periods 1, 2 and 5 give 5 − 1 − 3
        // + 1 = 2.
        cost += double(kCostClassGap) * (last - first - n + 1);
        if (first > cStart[size_t(c)]) cost += double(kCostLateStart) * (first - cStart[size_t(c)]);
        // Idle groups are counted in each period taken only by group lessons. m is the largest
        // division size (gm) there, compared with the distinct groups present. A 3-group division
        // with groups 1 and 2 present costs one kCostIdleGroup.
        for (int k = first; k <= last; k++) {
          const size_t ci = size_t(c) * SL + d * NP + k;
          if (cAllW[ci] == 0 || cWholeW[ci] > 0) continue;
          int m = 0;
          std::vector<int> groups;
          for (int32_t j : cL[ci]) {
            m = std::max(m, U[size_t(j)].gm);
            if (std::find(groups.begin(), groups.end(), U[size_t(j)].g) == groups.end())
              groups.push_back(U[size_t(j)].g);
          }
          if (int(groups.size()) < m) cost += double(kCostIdleGroup) * (m - int(groups.size()));
        }
      }
      cost += kCostDifficulty * std::abs(double(cDiffW[size_t(c) * D + d]) / 840.0 - cTarget[size_t(c) * D + d]);
      // Repeats are counted for subjects with two or more blocks that day. The walk visits periods
      // where a block of the subject starts. When several groups start there, the longest one
      // stands for all of them, with ties going to the lowest index. This matches repCharge's
      // masks.
      for (int s : clsSubj[size_t(c)]) {
        if (csDayW[(size_t(c) * ns + s) * D + d] <= 1 || n == 0) continue;
        bool any = false;
        // prevEnd's starting value is never used, because the first start only sets any.
        int prevEnd = 0;
        for (int k = first; k <= last; k++) {
          int pick = -1;
          for (int32_t j : cL[size_t(c) * SL + d * NP + k]) {
            const unit& o = U[size_t(j)];
            if (o.s != s || o.p != k) continue;
            if (pick < 0 || o.ln > U[size_t(pick)].ln || (o.ln == U[size_t(pick)].ln && j < pick)) pick = j;
          }
          if (pick < 0) continue;
          // A start right after the previous block ends is near. A double at 1 (ending 2) followed
          // by a single at 3 gives 3 − 2 = 1, so near; a single at 5 would be far.
          if (any) cost += (k - prevEnd <= 1) ? kCostRepeatNear : kCostRepeatFar;
          any = true;
          prevEnd = k + U[size_t(pick)].ln - 1;
        }
      }
      // Light subjects, with at most D / 2 weekly hours in integer division, taught on both d and
      // d + 1 are charged to day d. The last day carries no such term.
      if (d + 1 < D)
        for (int s : clsSubj[size_t(c)])
          if (csHours[size_t(c) * ns + s] <= D / 2 && csDayW[(size_t(c) * ns + s) * D + d] > 0 &&
              csDayW[(size_t(c) * ns + s) * D + d + 1] > 0)
            cost += kCostNextDay;
      const double fast = classDayCost(c, d);
      // Each day is checked against the incremental classDayCost with an absolute tolerance of
      // 1e-6.
      if (std::abs(fast - cost) > 1e-6) pr.add("classDayCost(", c, ", ", d, ") = ", fast, " want ", cost);
      total += cost;
    }
}

// The teacher-day costs the long way, each compared with teacherDayCost, added to total.
void Solver::teacherDayCostsLongWay(InvariantCheck& w, double& total) const {
  Problems& pr = w.pr;
  const auto& tOccW = w.tOccW;
  for (int t = 0; t < nt; t++)
    for (int d = 0; d < D; d++) {
      // avoided counts occupied periods that the teacher flagged in tAvoid.
      int n = 0, first = -1, last = -1, avoided = 0;
      for (int k = 0; k < NP; k++) {
        const size_t ti = size_t(t) * SL + d * NP + k;
        if (tOccW[ti] > 0) {
          n++;
          if (first < 0) first = k;
          last = k;
          if (tAvoid[ti]) avoided++;
        }
      }
      // This local w shadows the InvariantCheck parameter for the rest of the loop. pr was bound
      // to it before. The value is the teacher's windows, found by the same gap formula as for
      // classes.
      const int w = n > 0 ? last - first - n + 1 : 0;
      double cost = wWin * w;
      if (tNoGap[size_t(t)]) cost += kCostNoGapWindow * w;
      // On the teacher's method day every lesson is charged.
      if (d == tMeth[size_t(t)]) cost += kCostMethodDayLesson * n;
      cost += kCostAvoided * avoided;
      // A teacher whose average is 0 gets neither the unevenness nor the single-lesson charge.
      if (tAvg[size_t(t)] > 0) {
        cost += kCostTeacherUneven * std::abs(n - tAvg[size_t(t)]);
        if (n == 1 && tAvg[size_t(t)] >= kSingleLessonAvg) cost += kCostSingleLesson;
      }
      const double fast = teacherDayCost(t, d);
      if (std::abs(fast - cost) > 1e-6) pr.add("teacherDayCost(", t, ", ", d, ") = ", fast, " want ", cost);
      total += cost;
    }
}

// Returns an empty string when everything agrees, else one line per problem found. The stages must
// run in this order: rebuildTables fills the W tables, compareDayFigures adds cDayW and tDayW for
// checkRules, and compareSlotLists sorts the lists the cost pass reads.
std::string Solver::CheckInvariants() const {
  InvariantCheck w;
  rebuildTables(w);
  compareDayFigures(w);
  compareSlotLists(w);
  checkRules(w);
  // The day costs the long way: every period, every list, every subject.
  double total = kCostUnplacedHour * double(unplHours + lostHours);
  classDayCostsLongWay(w, total);
  teacherDayCostsLongWay(w, total);
  Problems& pr = w.pr;
  // The tolerance is relative, with a floor of 1e-6. A total of 5e6 allows a difference of 5, so
  // rounding across many days does not count as a failure.
  if (std::abs(TotalCost() - total) > 1e-6 * std::max(1.0, std::abs(total)))
    pr.add("TotalCost ", TotalCost(), " want ", total);
  if (pr.n > 12) pr.out << "… and " << (pr.n - 12) << " more\n";
  return pr.out.str();
}

}  // namespace kel
