// Building a solver from the project, and the placement primitives.
#include "solver/solver.h"

#include "solver/bits.h"
#include "solver/weights.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace kel {

// Lays out one fixed-size list per (record, slot) pair in a single array: record e owns SL
// consecutive heads, each with room for caps[e] entries, record after record. For example, caps
// {2, 1} with SL = 3 gives heads at offsets 0, 2, 4 for record 0 and 6, 7, 8 for record 1, with 9
// entries in all, each first set to -1. A record with cap 0 gets heads that can hold nothing.
void SlotLists::init(int SL, const std::vector<uint32_t>& caps) {
  h_.assign(caps.size() * size_t(SL), Head{});
  size_t total = 0;
  for (size_t e = 0; e < caps.size(); e++) total += size_t(caps[e]) * size_t(SL);
  // Offsets are 32-bit, so the total is checked before anything is allocated; past this check the
  // running offset below cannot wrap.
  if (total > UINT32_MAX) throw std::length_error("slot lists too large");
  data_.assign(total, -1);
  uint32_t off = 0;
  for (size_t e = 0; e < caps.size(); e++) {
    for (int s = 0; s < SL; s++) {
      Head& h = h_[e * size_t(SL) + size_t(s)];
      h.off = off;
      h.cap = uint16_t(caps[e]);
      off += caps[e];
    }
  }
}

// Replaces a list's entries in place. The new contents must have exactly the list's current
// length; any other n leaves the list as it was.
void SlotLists::overwrite(size_t idx, const int32_t* v, size_t n) {
  Head& h = h_[idx];
  if (n != h.len) return;
  std::copy(v, v + n, data_.data() + h.off);
}

namespace {

// A negative index, or one past the end of the list, reads as false. A Busy list shorter than the
// week therefore marks the missing periods as free.
bool flagAt(const List<bool>& l, int i) {
  return i >= 0 && size_t(i) < l.size() && l[size_t(i)];
}

// Wall-clock time, used only to seed the solver's random source. It differs from run to run,
// unlike the steady clock the search uses.
int64_t nowUnixNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The message thrown as std::length_error by NewSolver when SolverTablesTooLarge holds.
const char* const kSolverTooLargeText =
    "Расписание не может быть рассчитано: в проекте слишком много классов, предметов или уроков — "
    "намного больше, чем бывает в школе. Проверьте импортированные данные.";

// Estimates the solver's table sizes from the project alone, before anything is built. It uses the
// same day and period clamps as records() and counts only loads with positive hours whose class
// and subject exist, as blocks() does. Each load counts at most SL blocks: with D = 5 and NP = 8,
// SL = 40, so a 50-hour load counts 40.
uint64_t SolverTableBytes(const Project& pr) {
  const uint64_t D = uint64_t(clamp(pr.Days, 1, kWeekDays)), SL = D * uint64_t(clamp(pr.Periods, 1, kDayPeriods));
  const uint64_t nc = pr.Classes.size(), nt = pr.Teachers.size(), ns = pr.Subjects.size(),
                 nr = pr.Rooms.size();
  std::unordered_set<int32_t> cls, subj;
  for (auto& c : pr.Classes)
    if (c) cls.insert(c->ID);
  for (auto& s : pr.Subjects)
    if (s) subj.insert(s->ID);
  // every block: its record, its per-block figures and entries, and at most one entry per slot
  // in a room's slot lists
  uint64_t blocks = 0;
  for (auto& l : pr.Loads)
    if (l && l->Hours > 0 && cls.count(l->Class) && subj.count(l->Subject))
      blocks += std::min<uint64_t>(uint64_t(l->Hours), SL);
  uint64_t bytes = blocks * (sizeof(unit) + 96 + 4 * SL);
  // These per-record terms grow with SL and D because the class, teacher and room tables are
  // indexed per slot or per day.
  bytes += nc * (63 * SL + 50 * D + 256);
  bytes += nt * (16 * SL + 14 * D + 128);
  bytes += nr * (10 * SL + 64);
  bytes += ns * 64;
  bytes += nc * ns * (20 * D + 13);  // the class × subject tables
  return bytes;
}

// NewSolver checks this first, so an oversized project is refused before any table is allocated.
bool SolverTablesTooLarge(const Project& p) { return SolverTableBytes(p) > kSolverTableLimit; }

// The steps of NewSolver, in the order it takes them.
struct SolverSetup {
  // The record indexes by ID.
  struct Index {
    // Maps each record's ID to its position in project order. Null records are skipped. When two
    // records share an ID, the later position overwrites the earlier one.
    std::unordered_map<int32_t, int> c, t, s, r;
    // Returns -1 for an ID with no record. blocks() turns this into "no teacher" or "no room", or
    // drops the load when the class or subject is missing.
    static int find(const std::unordered_map<int32_t, int>& m, int32_t id) {
      auto it = m.find(id);
      return it == m.end() ? -1 : it->second;
    }
  };

  // The week's size and the records, in project order.
  static void records(Solver& S, const Project& pr) {
    // SL is the number of slots in the week; a slot is addressed everywhere as d * NP + p.
    S.D = clamp(pr.Days, 1, kWeekDays);
    S.NP = clamp(pr.Periods, 1, kDayPeriods);
    S.SL = S.D * S.NP;
    // Null pointers are kept, so that positions match project order; later steps check each record
    // for null before reading it.
    for (auto& c : pr.Classes) S.Cls.push_back(c);
    for (auto& t : pr.Teachers) S.Tch.push_back(t);
    for (auto& s : pr.Subjects) S.Sub.push_back(s);
    for (auto& r : pr.Rooms) S.Rms.push_back(r);
    S.nc = int(S.Cls.size());
    S.nt = int(S.Tch.size());
    S.ns = int(S.Sub.size());
    S.nr = int(S.Rms.size());
  }

  static Index index(const Solver& S) {
    Index x;
    for (int i = 0; i < S.nc; i++)
      if (S.Cls[i]) x.c[S.Cls[i]->ID] = i;
    for (int i = 0; i < S.nt; i++)
      if (S.Tch[i]) x.t[S.Tch[i]->ID] = i;
    for (int i = 0; i < S.ns; i++)
      if (S.Sub[i]) x.s[S.Sub[i]->ID] = i;
    for (int i = 0; i < S.nr; i++)
      if (S.Rms[i]) x.r[S.Rms[i]->ID] = i;
    return x;
  }

  // The blocks. A load can hold at most one block per slot of its class or group, so no load
  // gets more than SL blocks; the hours beyond stay unplaced.
  static void blocks(Solver& S, const Project& pr, const Index& x) {
    const int SL = S.SL;
    for (auto& lp : pr.Loads) {
      if (!lp) continue;
      const Load& l = *lp;
      // A load is dropped only when its class or subject is missing or it has no hours. A missing
      // teacher or room just leaves that field at -1.
      int c = Index::find(x.c, l.Class), s = Index::find(x.s, l.Subject);
      if (c < 0 || s < 0 || l.Hours <= 0) continue;
      unit u;
      u.loadID = l.ID;
      u.c = c;
      u.s = s;
      u.t = Index::find(x.t, l.Teacher);
      // A room ID of 0 is treated as no room.
      int32_t room = pr.EffRoom(l);
      u.r = room ? Index::find(x.r, room) : -1;
      // A group lesson carries its group number (1..8) and the count of groups (gm). A whole-class
      // lesson gets g = 0 and gm = 1, so dividing by gm leaves its hours whole.
      if (l.Group > 0) {
        u.g = clamp(l.Group, 1, 8);
        u.gm = clamp(l.GroupsOf, 1, 8);
      } else {
        u.g = 0;
        u.gm = 1;
      }
      u.diff = S.Sub[s] ? double(S.Sub[s]->Difficulty) : 0.0;
      int64_t hours = l.Hours;
      // Doubles are capped by the doubles asked for, by half the hours and by SL; singles fill the
      // rest of SL. For example, Hours = 7 and Doubles = 5 with SL = 40 give nd = 3 and n1 = 1.
      // Hours = 10, no doubles and SL = 4 give n1 = 4, and 6 hours are lost.
      int64_t nd = std::min<int64_t>({std::max<int64_t>(l.Doubles, 0), hours / 2, SL});
      int64_t n1 = std::min<int64_t>(hours - 2 * nd, SL - nd);
      S.lostHours += hours - 2 * nd - n1;
      u.ln = 2;
      // Each block is a copy of u with only ln changed. A load's doubles precede its singles in U.
      for (int64_t k = 0; k < nd; k++) S.U.push_back(u);
      u.ln = 1;
      for (int64_t k = 0; k < n1; k++) S.U.push_back(u);
    }
  }

  // The days' lengths and every record's limits, closed slots and wishes.
  static void limits(Solver& S, const Project& pr) {
    const int D = S.D, NP = S.NP, SL = S.SL, nc = S.nc, nt = S.nt, ns = S.ns, nr = S.nr;
    S.dayPer.resize(D);
    // Each day's length is clamped to [1, NP]. Periods at or past it are marked busy below for
    // every class and every teacher.
    for (int d = 0; d < D; d++) S.dayPer[d] = clamp(pr.PerDay(d), 1, NP);

    S.cMax.resize(nc);
    S.cStart.resize(nc);
    S.cBusy.assign(size_t(nc) * SL, 0);
    for (int c = 0; c < nc; c++) {
      const Class* cl = S.Cls[c].get();
      // A null class gets no daily limit beyond NP and starts at period 0. cStart is clamped so at
      // least one period remains.
      S.cMax[c] = clamp(cl ? cl->MaxPerDay : NP, 1, NP);
      S.cStart[c] = clamp(cl ? cl->Start : 0, 0, NP - 1);
      for (int d = 0; d < D; d++)
        for (int p = 0; p < NP; p++)
          S.cBusy[size_t(c) * SL + d * NP + p] =
              (cl && flagAt(cl->Busy, BusyIdx(d, p))) || p >= S.dayPer[d];
    }

    S.tMax.resize(nt);
    S.tNoGap.assign(nt, 0);
    S.tMeth.assign(nt, -1);
    S.tBusy.assign(size_t(nt) * SL, 0);
    S.tAvoid.assign(size_t(nt) * SL, 0);
    S.tAvMask.assign(size_t(nt) * D, 0);
    for (int t = 0; t < nt; t++) {
      const Teacher* th = S.Tch[t].get();
      S.tMax[t] = clamp(th ? th->MaxPerDay : NP, 1, NP);
      if (!th) continue;
      S.tNoGap[t] = th->NoGaps;
      // A MethodDay of 1..D is a fixed free day, counted from 1, and is marked busy throughout. A
      // value of -1 asks pickMethodDay for one, which happens only after every teacher's tables
      // are filled.
      int m = (th->MethodDay >= 1 && th->MethodDay <= D) ? th->MethodDay - 1 : -1;
      for (int d = 0; d < D; d++) {
        for (int p = 0; p < NP; p++) {
          size_t k = size_t(t) * SL + d * NP + p;
          S.tBusy[k] = flagAt(th->Busy, BusyIdx(d, p)) || p >= S.dayPer[d] || d == m;
          // Avoided periods are not busy. They are kept both per slot and as a per-day bit mask,
          // with bit p for period p. NoFirst adds period 0.
          S.tAvoid[k] = th->AvoidAt(d, p) || (p == 0 && th->NoFirst);
          if (S.tAvoid[k]) S.tAvMask[size_t(t) * D + d] |= uint16_t(1u << p);
        }
      }
    }
    for (int t = 0; t < nt; t++)
      if (S.Tch[t] && S.Tch[t]->MethodDay == -1) S.tMeth[t] = S.pickMethodDay(t);

    S.sMax.resize(ns);
    // sMax is at least 1. The checks compare against max(sMax, ln), so a double still fits when
    // sMax is 1.
    for (int s = 0; s < ns; s++) S.sMax[s] = S.Sub[s] ? std::max(S.Sub[s]->MaxPerDay, 1) : 1;
    S.rCap.resize(nr);
    // Capacity is clamped to the 16-bit cap held in each SlotLists head.
    for (int r = 0; r < nr; r++) S.rCap[r] = S.Rms[r] ? clamp(S.Rms[r]->Capacity, 1, 65535) : 1;
  }

  // The class figures: the hours of each subject, the subjects, the day targets.
  static void classFigures(Solver& S) {
    const int D = S.D, nc = S.nc, ns = S.ns;
    std::vector<double> diffSum(nc, 0.0), cnt(nc, 0.0);
    S.csHours.assign(size_t(nc) * ns, 0.0);
    S.clsSubj.assign(nc, {});
    std::vector<uint8_t> seenSubj(size_t(nc) * ns, 0);
    for (const unit& u : S.U) {
      // Hours are weighted by 1/gm. For example, a double of difficulty 6 for one of 2 groups adds
      // 6 to diffSum and 1 to cnt.
      diffSum[u.c] += u.diff * u.ln / u.gm;
      cnt[u.c] += double(u.ln) / u.gm;
      S.csHours[size_t(u.c) * ns + u.s] += double(u.ln) / u.gm;
      if (!seenSubj[size_t(u.c) * ns + u.s]) {
        seenSubj[size_t(u.c) * ns + u.s] = 1;
        // clsSubj lists a class's subjects in the order of their first block in U.
        S.clsSubj[u.c].push_back(u.s);
      }
    }
    double W = 0;
    for (int d = 0; d < D; d++) W += kDayWeight[d];
    S.cTarget.assign(size_t(nc) * D, 0.0);
    S.cAvgCnt.assign(nc, 0.0);
    for (int c = 0; c < nc; c++) {
      // Splits the class's weighted difficulty over the days by kDayWeight, with W summed over the
      // first D days only. Weights 1, 1, 2 and a diffSum of 40 give W = 4 and targets 10, 10, 20.
      for (int d = 0; d < D; d++) S.cTarget[size_t(c) * D + d] = diffSum[c] / W * kDayWeight[d];
      S.cAvgCnt[c] = cnt[c] / D;
    }
  }

  // The subject positions inside each class, for the day masks, and the blocks' weights.
  static void subjectPositions(Solver& S) {
    const int D = S.D, nc = S.nc, ns = S.ns, nu = int(S.U.size());
    S.cWide.assign(nc, 0);
    S.cLight.assign(nc, 0);
    // 255 means no local position. A class with more than 64 subjects gets 255 for every block, so
    // its cSubMask bits are never set.
    std::vector<int> localOf(size_t(nc) * ns, 255);
    for (int c = 0; c < nc; c++) {
      const auto& subj = S.clsSubj[c];
      S.cWide[c] = subj.size() > 64;
      for (size_t k = 0; k < subj.size() && k < 64; k++) {
        localOf[size_t(c) * ns + subj[k]] = int(k);
        // A subject is light when the class has at most D / 2 hours of it, using integer division:
        // with D = 5 that is 2 hours or fewer.
        if (S.csHours[size_t(c) * ns + subj[k]] <= double(D / 2)) S.cLight[c] |= uint64_t(1) << k;
      }
    }
    S.uLocal.resize(nu);
    S.uDiff840.resize(nu);
    for (int i = 0; i < nu; i++) {
      const unit& u = S.U[i];
      S.uLocal[i] = S.cWide[u.c] ? 255 : uint8_t(localOf[size_t(u.c) * ns + u.s]);
      // Integer division by gm. Difficulty 3 with gm = 2 gives 2520 / 2 = 1260, and ln = 2 makes
      // the block's figure 2520.
      int64_t d840 = S.Sub[u.s] ? int64_t(S.Sub[u.s]->Difficulty) * 840 : 0;
      S.uDiff840[i] = int64_t(u.ln) * (d840 / u.gm);
    }
  }

  // Each teacher's average hours over the days he can teach.
  static void teacherAverages(Solver& S) {
    const int D = S.D, NP = S.NP, SL = S.SL, nt = S.nt;
    S.tAvg.assign(nt, 0.0);
    std::vector<int64_t> th(nt, 0);
    for (const unit& u : S.U)
      if (u.t >= 0) th[u.t] += u.ln;
    for (int t = 0; t < nt; t++) {
      int open = 0;
      for (int d = 0; d < D; d++) {
        bool any = false;
        // A day counts as open when any of its periods is not busy, so method days and closed days
        // are left out. A teacher with no open day keeps an average of 0.
        for (int p = 0; p < NP && !any; p++) any = !S.tBusy[size_t(t) * SL + d * NP + p];
        open += any;
      }
      if (open > 0) S.tAvg[t] = double(th[t]) / open;
    }
  }

  // The empty placement tables, all hours unplaced.
  static void tables(Solver& S) {
    const int D = S.D, SL = S.SL, nc = S.nc, nt = S.nt, ns = S.ns, nr = S.nr, nu = int(S.U.size());
    S.tOcc.assign(size_t(nt) * SL, 0);
    S.cAll.assign(size_t(nc) * SL, 0);
    S.cWhole.assign(size_t(nc) * SL, 0);
    S.rOcc.assign(size_t(nr) * SL, 0);
    // Nine counters per class slot, indexed by group number. Index 0 is never written; whole-class
    // lessons are counted in cWhole.
    S.cG.assign(size_t(nc) * SL * 9, 0);
    S.cDay.assign(size_t(nc) * D, 0);
    S.tDay.assign(size_t(nt) * D, 0);
    S.cDiff840.assign(size_t(nc) * D, 0);
    S.sCnt.assign(size_t(nc) * 9 * ns * D, 0);
    S.csDay.assign(size_t(nc) * ns * D, 0);
    S.cMask.assign(size_t(nc) * D, 0);
    S.cWMask.assign(size_t(nc) * D, 0);
    S.tMask.assign(size_t(nt) * D, 0);
    S.cSubMask.assign(size_t(nc) * D, 0);
    S.cSplit.assign(size_t(nc) * SL, 0);
    S.cSplitSum.assign(size_t(nc) * D, 0);
    S.cRepSum.assign(size_t(nc) * D, 0);
    S.cPairOff.assign(size_t(nc) + 1, 0);
    // Prefix sums over each class's subject count. Class c's (class, subject) pairs are numbered
    // cPairOff[c] up to cPairOff[c+1] - 1, with D csStart entries per pair. Classes with 3 and 2
    // subjects give offsets 0, 3, 5.
    for (int c = 0; c < nc; c++) S.cPairOff[c + 1] = S.cPairOff[c] + int32_t(S.clsSubj[c].size());
    S.csStart.assign(size_t(S.cPairOff[nc]) * D, Solver::SubjDay{});
    S.uPair.resize(nu);
    {
      std::vector<int32_t> pos(size_t(nc) * ns, 0);
      for (int c = 0; c < nc; c++)
        for (size_t k = 0; k < S.clsSubj[c].size(); k++) pos[size_t(c) * ns + S.clsSubj[c][k]] = int32_t(k);
      for (int i = 0; i < nu; i++) {
        const unit& u = S.U[i];
        S.uPair[i] = S.cPairOff[u.c] + pos[size_t(u.c) * ns + u.s];
      }
    }
    {
      // A class slot holds at most one block per group (8) or one whole-class block, a
      // teacher slot one block, a room slot at most its capacity.
      std::vector<uint32_t> cb(nc, 0), tb(nt, 0), rb(nr, 0);
      // List capacities never exceed a record's block count, so a record without blocks gets lists
      // that hold nothing.
      for (const unit& u : S.U) {
        cb[u.c]++;
        if (u.t >= 0) tb[u.t]++;
        if (u.r >= 0) rb[u.r]++;
      }
      for (auto& v : cb) v = std::min<uint32_t>(v, 8);
      for (auto& v : tb) v = std::min<uint32_t>(v, 1);
      for (int r = 0; r < nr; r++) rb[r] = std::min<uint32_t>(rb[r], uint32_t(S.rCap[r]));
      S.cSlot.init(SL, cb);
      S.tSlot.init(SL, tb);
      S.rSlot.init(SL, rb);
    }
    // Every block starts unplaced; place() subtracts its length from this count.
    S.unplHours = 0;
    for (const unit& u : S.U) S.unplHours += u.ln;
  }

  // The stored lessons put back, each on a block of its load and length, where it still fits.
  static void storedLessons(Solver& S, const Project& pr) {
    const int nu = int(S.U.size());
    std::unordered_map<int32_t, std::vector<int>> byLoad;
    // Each load's blocks are listed in U order, doubles first.
    for (int i = 0; i < nu; i++) byLoad[S.U[i].loadID].push_back(i);
    std::vector<uint8_t> claimed(nu, 0);
    for (auto& lp : pr.Lessons) {
      if (!lp) continue;
      auto it = byLoad.find(lp->Load);
      if (it == byLoad.end()) continue;
      int b = -1;
      // Takes the first unclaimed block of the same length. A stored lesson with no such block is
      // dropped.
      for (int i : it->second) {
        if (!claimed[i] && S.U[i].ln == lp->Len) {
          b = i;
          break;
        }
      }
      if (b < 0) continue;
      // The block stays claimed even when it cannot be placed, so a later stored lesson cannot
      // take it.
      claimed[b] = 1;
      // canPlace runs structOK first, so a stored day or period out of range is refused rather
      // than indexed. The pin is kept only on blocks that were put back.
      if (S.canPlace(b, lp->Day, lp->Per)) {
        S.place(b, lp->Day, lp->Per);
        S.U[b].pin = lp->Pinned;
      }
    }
  }
};

// Builds the solver in a fixed order, and each step reads what the earlier ones filled in. blocks
// needs the Index and subjects; classFigures and subjectPositions need the blocks; teacherAverages
// needs the busy tables; tables needs clsSubj and rCap; storedLessons needs empty tables to place
// into.
SolverP NewSolver(const ProjectP& project) {
  if (!project) throw std::invalid_argument("NewSolver: no project");
  if (SolverTablesTooLarge(*project)) throw std::length_error(kSolverTooLargeText);
  auto sp = std::make_shared<Solver>();
  Solver& S = *sp;
  const Project& pr = *project;
  S.P = project;
  SolverSetup::records(S, pr);
  const SolverSetup::Index x = SolverSetup::index(S);
  // Seeded from wall-clock time, so two solvers built from one project search differently.
  S.rng.seed(uint64_t(nowUnixNs()));
  // WinWeight is clamped to [0, 2] to pick an entry of kCostWindow.
  S.wWin = kCostWindow[clamp(pr.WinWeight, 0, 2)];
  SolverSetup::blocks(S, pr, x);
  SolverSetup::limits(S, pr);
  SolverSetup::classFigures(S);
  SolverSetup::subjectPositions(S);
  SolverSetup::teacherAverages(S);
  SolverSetup::tables(S);
  SolverSetup::storedLessons(S, pr);
  return sp;
}

// Checks the block index for the public entry points and throws std::out_of_range when it is bad.
// Internal methods index U without this check.
const unit& Solver::at(int i) const {
  if (i < 0 || size_t(i) >= U.size()) throw std::out_of_range("solver: no such block");
  return U[size_t(i)];
}

// Checks only fixed limits: the day is in range, the period is at or after the class's start, the
// block ends by NP, and no period it covers is busy for the class or the teacher. With NP = 8 a
// double may start at period 6 at the latest. Lessons already placed are not looked at.
bool Solver::structOK(int i, int d, int p) const {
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

// A group block needs no whole-class lesson there and its own group free; a whole-class block
// needs the class slot empty. fresh counts the periods where the class has nothing yet, since cDay
// counts occupied periods and not lessons. With cDay = 5 and cMax = 6, a double sharing one period
// with another group adds 1 and fits.
bool Solver::canPlace(int i, int d, int p) const {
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
  if (cDay[size_t(u.c) * D + d] + fresh > cMax[u.c]) return false;
  if (u.t >= 0 && tDay[size_t(u.t) * D + d] + u.ln > tMax[u.t]) return false;
  if (sCnt[sIdx(u.c, u.g, u.s, d)] + u.ln > std::max(sMax[u.s], u.ln)) return false;
  return true;
}

// Applies the same tests as canPlace to the counts as they would be after the pending moves in mv.
// Each move adds its sign on the periods in its cover mask. structural = false skips structOK when
// the caller has already checked it.
bool Solver::canPlaceMv(int i, int d, int p, bool structural) const {
  if (structural && !structOK(i, d, p)) return false;
  const unit& u = U[i];
  const int slot = d * NP + p;
  const size_t ci = size_t(u.c) * SL + slot;
  int fresh = 0;
  for (int k = 0; k < u.ln; k++) {
    int all = cAll[ci + k], whole = cWhole[ci + k], grp = u.g >= 1 ? cG[(ci + k) * 9 + u.g] : 0;
    int tocc = u.t >= 0 ? tOcc[size_t(u.t) * SL + slot + k] : 0;
    int rocc = u.r >= 0 ? rOcc[size_t(u.r) * SL + slot + k] : 0;
    const int q = p + k;
    for (int x = 0; x < mvN; x++) {
      const Mv& e = mv[x];
      if (e.d != d || !((e.cover >> q) & 1)) continue;
      if (e.c == u.c) {
        all += e.sign;
        if (e.g == 0) {
          whole += e.sign;
        } else if (e.g == u.g) {
          grp += e.sign;
        }
      }
      if (u.t >= 0 && e.t == u.t) tocc += e.sign;
      if (u.r >= 0 && e.r == u.r) rocc += e.sign;
    }
    if (u.g >= 1) {
      if (whole > 0 || grp > 0) return false;
    } else if (all > 0) {
      return false;
    }
    if (tocc > 0) return false;
    if (u.r >= 0 && rocc >= rCap[u.r]) return false;
    if (all == 0) fresh++;
  }
  if (classLessonsMv(u.c, d) + fresh > cMax[u.c]) return false;
  if (u.t >= 0 && teacherLessonsMv(u.t, d) + u.ln > tMax[u.t]) return false;
  int sc = sCnt[sIdx(u.c, u.g, u.s, d)];
  for (int x = 0; x < mvN; x++) {
    const Mv& e = mv[x];
    if (e.d == d && e.c == u.c && e.g == u.g && e.s == u.s) sc += e.sign * e.ln;
  }
  if (sc + u.ln > std::max(sMax[u.s], u.ln)) return false;
  return true;
}

// Placing a block that is already placed first takes it from its old place. Day counts and mask
// bits change only when a period's counter goes from 0 to 1. updSplit runs after the slot's
// counter and list have changed.
void Solver::place(int i, int d, int p) {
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
    updSplit(ci + k, cdk);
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
  const uint16_t nsd = ++csDay[(size_t(u.c) * ns + u.s) * D + d];
  if (uLocal[i] != 255 && nsd == 1) cSubMask[cdk] |= uint64_t(1) << uLocal[i];
  addStart(i, d, p, +1);
  unplHours -= u.ln;
}

// Undoes place() step for step and does nothing for an unplaced block. d and p are reset last,
// because every step above reads them. Removing entries can change the order inside a slot list.
void Solver::unplace(int i) {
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
    updSplit(ci + k, cdk);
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
  if (uLocal[i] != 255 && nsd == 0) cSubMask[cdk] &= ~(uint64_t(1) << uLocal[i]);
  addStart(i, d, p, -1);
  unplHours += u.ln;
  u.d = -1;
  u.p = -1;
}

// The same as conflictsEx with no limit on the number of blockers and no report of a pinned block.
bool Solver::conflicts(int i, int d, int p, std::vector<int32_t>& buf) const {
  return conflictsEx(i, d, p, buf, SIZE_MAX, nullptr);
}

// Collects the blocks that must leave for block i to sit at (d, p). It returns false when structOK
// fails or a pinned block is in the way, and reports that block through pinned. In the class list,
// occupants clash when either side is whole-class or both are in the same group. Every teacher
// occupant clashes. In a full room, one unpinned occupant per period is taken, the first in list
// order.
bool Solver::conflictsEx(int i, int d, int p, std::vector<int32_t>& buf, size_t max,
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
    // Block i itself is skipped, since it may overlap its own current place. Blocks already taken
    // are skipped too, since a double meets them in two periods.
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
    // Stops early with more than max blockers and still returns true; callers compare the size
    // themselves.
    if (buf.size() > max) return true;
  }
  return true;
}

std::span<const int32_t> Solver::ClassUnits(int c, int d, int p) const {
  // Out-of-range arguments give an empty span instead of throwing. The teacher and room lookups
  // below do the same.
  if (c < 0 || c >= nc || d < 0 || d >= D || p < 0 || p >= NP) return {};
  return cSlot[size_t(c) * SL + d * NP + p];
}

std::span<const int32_t> Solver::TeacherUnits(int t, int d, int p) const {
  if (t < 0 || t >= nt || d < 0 || d >= D || p < 0 || p >= NP) return {};
  return tSlot[size_t(t) * SL + d * NP + p];
}

std::span<const int32_t> Solver::RoomUnits(int r, int d, int p) const {
  if (r < 0 || r >= nr || d < 0 || d >= D || p < 0 || p >= NP) return {};
  return rSlot[size_t(r) * SL + d * NP + p];
}

bool Solver::TeacherFree(int t, int d, int p) const {
  if (t < 0 || t >= nt || d < 0 || d >= D || p < 0 || p >= NP) return false;
  const size_t k = size_t(t) * SL + d * NP + p;
  // An avoided period still counts as free; only busy periods and placed lessons make a teacher
  // unavailable.
  return !tBusy[k] && tOcc[k] == 0;
}

// Emits one lesson per placed block; unplaced blocks are skipped.
List<LessonP> Solver::Lessons() const {
  List<LessonP> out;
  for (const unit& u : U) {
    if (u.d < 0) continue;
    auto l = std::make_shared<Lesson>();
    l->Load = u.loadID;
    l->Day = u.d;
    l->Per = u.p;
    l->Len = u.ln;
    l->Pinned = u.pin;
    out.push_back(std::move(l));
  }
  return out;
}

// Changes only the flag; the block stays where it is.
void Solver::SetPin(int i, bool on) {
  at(i);
  U[size_t(i)].pin = on;
}

// The pin is cleared first, so the unplaced block can be moved by the search again.
void Solver::Unplace(int i) {
  at(i);
  U[size_t(i)].pin = false;
  unplace(i);
}

// Pinned blocks keep their places; every other block becomes unplaced.
void Solver::ClearUnpinned() {
  for (int i = 0; i < int(U.size()); i++)
    if (!U[size_t(i)].pin) unplace(i);
}

}  // namespace kel
