// Move verdicts with their reasons, the statistics and the unmet teacher wishes.
#include "solver/bits.h"

#include "solver/solver.h"

namespace kel {

namespace {
template <class P>
const std::string& nameOf(const P& rec) {
  // The static empty string keeps the returned reference valid for a null record.
  static const std::string none;
  return rec ? rec->Name : none;
}
}  // namespace

std::string Solver::unitTitle(int i) const {
  const unit& u = at(i);
  std::string s = nameOf(Cls[size_t(u.c)]) + " · " + nameOf(Sub[size_t(u.s)]);
  if (u.g >= 1) s += " (гр. " + itoa(u.g) + ")";
  return s;
}

std::string Solver::conflReason(int i, int j) const {
  const unit& a = at(i);
  const unit& b = at(j);
  // The teacher clash is named first, then the room, and otherwise a general conflict.
  if (a.t >= 0 && a.t == b.t) return "Учитель " + nameOf(Tch[size_t(a.t)]) + " занят: " + unitTitle(j);
  if (a.r >= 0 && a.r == b.r) return "Кабинет " + nameOf(Rms[size_t(a.r)]) + " занят: " + unitTitle(j);
  return "Конфликт с уроком: " + unitTitle(j);
}

std::string Solver::dayReason(int i, int d) const {
  const unit& u = at(i);
  // Uses the same subject limit as the invariant checker: sMax, raised to the block's length. If
  // neither the subject nor the teacher limit is broken, the class's daily limit is reported.
  if (sCnt[size_t(sIdx(u.c, u.g, u.s, d))] + u.ln > std::max(sMax[size_t(u.s)], u.ln))
    return "В этот день уже есть «" + nameOf(Sub[size_t(u.s)]) + "» (лимит " + itoa(sMax[size_t(u.s)]) +
           " в день)";
  if (u.t >= 0 && tDay[size_t(u.t) * D + d] + u.ln > tMax[size_t(u.t)])
    return "У учителя превышен лимит уроков в день";
  return "У класса " + nameOf(Cls[size_t(u.c)]) + " превышен лимит уроков в день (" + itoa(cMax[size_t(u.c)]) +
         ")";
}

void Solver::judge(int i, int d, int p, Judged& out) {
  const unit& u = at(i);
  out.blockers.clear();
  out.res = MoveResult{};
  auto blocked = [&](std::string why) { out.res = {moveBlocked, std::move(why)}; };
  // Moving a block to where it already stands is blocked with an empty reason.
  if (d == u.d && p == u.p) return blocked("");
  if (d < 0 || d >= D || p < 0 || p > NP - u.ln) return blocked("Урок не помещается в сетку");
  if (p + u.ln > dayPer[size_t(d)])
    return blocked(std::string(dayName(d)) + ": в этот день только " + itoa(dayPer[size_t(d)]) +
                   " уроков (Настройки)");
  if (p < cStart[size_t(u.c)])
    return blocked("Класс " + nameOf(Cls[size_t(u.c)]) + " начинает занятия с " + itoa(cStart[size_t(u.c)] + 1) +
                   "-го урока");
  for (int k = 0; k < u.ln; k++) {
    const int slot = d * NP + p + k;
    if (cBusy[size_t(u.c) * SL + slot]) return blocked("Время закрыто для класса " + nameOf(Cls[size_t(u.c)]));
    if (u.t >= 0 && tBusy[size_t(u.t) * SL + slot])
      return blocked("Учитель " + nameOf(Tch[size_t(u.t)]) + " в это время не работает");
  }
  int pinned = -1;
  // When conflictsEx reports false, a pinned lesson stands in the way. It is named when
  // conflictsEx returned one through pinned.
  if (!conflictsEx(i, d, p, out.blockers, SIZE_MAX, &pinned)) {
    out.blockers.clear();
    if (pinned >= 0) return blocked("Мешает закреплённый урок: " + unitTitle(pinned));
    return blocked("Мешает закреплённый урок");
  }

  // Trial on the solver itself. The slot lists that the trial touches are saved first and
  // written back at the end, so the state afterwards is exactly the one before.
  const std::vector<int32_t>& bl = out.blockers;
  qSave.clear();
  qSaveIdx.clear();
  auto save = [&](int which, size_t idx) {
    const SlotLists& sl = which == 0 ? cSlot : which == 1 ? tSlot : rSlot;
    // Each saved list takes three entries: the list kind (0 class, 1 teacher, 2 room) in the low
    // two bits with the index above them, then the offset into qSave, then the length.
    qSaveIdx.push_back(size_t(which) | (idx << 2));
    qSaveIdx.push_back(qSave.size());
    qSaveIdx.push_back(sl.len(idx));
    qSave.insert(qSave.end(), sl.data(idx), sl.data(idx) + sl.len(idx));
  };
  auto saveBlock = [&](int b) {
    const unit& o = U[size_t(b)];
    if (o.d < 0) return;
    for (int k = 0; k < o.ln; k++) {
      const int slot = o.d * NP + o.p + k;
      save(0, size_t(o.c) * SL + slot);
      if (o.t >= 0) save(1, size_t(o.t) * SL + slot);
      if (o.r >= 0) save(2, size_t(o.r) * SL + slot);
    }
  };
  // Saving happens before anything is unplaced, so the lists are kept in their original order.
  saveBlock(i);
  for (int b : bl) saveBlock(b);
  const int od = u.d, op = u.p;
  struct Noted {
    int i, d, p;
  };
  // the block and at most a few blockers per covered slot
  std::vector<Noted> noted;
  noted.reserve(bl.size() + 1);
  noted.push_back({i, od, op});
  for (int b : bl) noted.push_back({b, U[size_t(b)].d, U[size_t(b)].p});

  for (int b : bl) unplace(b);
  unplace(i);
  // Even with the blockers gone the block does not fit, so a daily limit is what stops it.
  if (!canPlace(i, d, p)) {
    blocked(dayReason(i, d));
  } else if (bl.empty()) {
    out.res = {moveFree, ""};
  } else {
    bool swap = false;
    // A swap is tried only when the block is placed now and exactly one blocker of the same length
    // is in the way. The block is put at the target, and the test is whether the blocker then fits
    // at the block's old place.
    if (od >= 0 && bl.size() == 1 && U[size_t(bl[0])].ln == u.ln) {
      place(i, d, p);
      swap = canPlace(bl[0], od, op);
      unplace(i);
    }
    if (swap) {
      out.res = {moveSwap, ""};
    } else {
      int other = -1;
      for (int b : bl) {
        if (U[size_t(b)].c != u.c) {
          other = b;
          break;
        }
      }
      // Blockers all from the block's own class can be displaced. A blocker from another class
      // blocks the move and supplies the reason.
      if (other < 0) {
        out.res = {moveDisplace, ""};
      } else {
        blocked(conflReason(i, other));
      }
    }
  }

  // Every noted block is taken out and put back at its recorded place; blocks that were unplaced
  // stay out. Writing the saved list contents back afterwards restores the order inside each list
  // as well.
  for (const Noted& n : noted) unplace(n.i);
  for (const Noted& n : noted)
    if (n.d >= 0) place(n.i, n.d, n.p);
  for (size_t x = 0; x + 2 < qSaveIdx.size(); x += 3) {
    const int which = int(qSaveIdx[x] & 3);
    const size_t idx = qSaveIdx[x] >> 2;
    SlotLists& sl = which == 0 ? cSlot : which == 1 ? tSlot : rSlot;
    sl.overwrite(idx, qSave.data() + qSaveIdx[x + 1], qSaveIdx[x + 2]);
  }
}

MoveResult Solver::MoveStatus(int i, int d, int p) {
  Judged j;
  judge(i, d, p, j);
  return std::move(j.res);
}

bool Solver::ApplyMove(int i, int d, int p) {
  Judged j;
  judge(i, d, p, j);
  // The verdict is judged again here because the state may have changed since the last query.
  if (j.res.verdict == moveBlocked) return false;
  const int od = U[size_t(i)].d, op = U[size_t(i)].p;
  for (int b : j.blockers) unplace(b);
  unplace(i);
  place(i, d, p);
  // On a swap, the blocker goes to the old place only if it still fits there. Displaced blockers
  // are left unplaced.
  if (j.res.verdict == moveSwap && j.blockers.size() == 1 && canPlace(j.blockers[0], od, op))
    place(j.blockers[0], od, op);
  return true;
}

int Solver::TeacherWindows(int t) const {
  if (t < 0 || t >= nt) return 0;
  int w = 0;
  for (int d = 0; d < D; d++) w += teacherDay(t, d).windows;
  return w;
}

// Totals count hours. Lost hours count as total but never as placed. Pinned counts blocks. Unmet
// adds one for each avoided period in use, one for a method day with lessons, and one for a no-gap
// teacher with any window.
SolverStats Solver::Stats() const {
  SolverStats st;
  for (const unit& u : U) {
    st.Total += u.ln;
    if (u.d >= 0) st.Placed += u.ln;
    if (u.pin) st.Pinned++;
  }
  st.Total += lostHours;
  st.Unplaced = st.Total - st.Placed;
  for (int t = 0; t < nt; t++) {
    int w = TeacherWindows(t);
    st.Windows += w;
    for (int d = 0; d < D; d++)
      st.Unmet += bitCount(uint32_t(tMask[size_t(t) * D + d] & tAvMask[size_t(t) * D + d]));
    if (tMeth[size_t(t)] >= 0 && tDay[size_t(t) * D + tMeth[size_t(t)]] > 0) st.Unmet++;
    if (tNoGap[size_t(t)] && w > 0) st.Unmet++;
  }
  for (size_t k = 0; k < cMask.size(); k++) {
    const uint32_t m = cMask[k];
    if (!m) continue;
    // Class gaps use the same formula as teacher windows, over each class-day's occupied periods.
    st.ClassGaps += highBit(m) - lowBit(m) - bitCount(m) + 1;
  }
  return st;
}

std::vector<std::string> Solver::AvoidList() const {
  std::vector<std::string> out;
  auto shortOf = [&](int t) -> const std::string& {
    static const std::string none;
    return Tch[size_t(t)] ? Tch[size_t(t)]->Short : none;
  };
  // Method-day and no-gap wishes come first for every teacher, then each avoided period in use, in
  // teacher, day and period order. Periods print one-based.
  for (int t = 0; t < nt; t++) {
    const int m = tMeth[size_t(t)];
    if (m >= 0 && tDay[size_t(t) * D + m] > 0)
      out.push_back(shortOf(t) + " — методический день (" + dayShortName(m) + ") не получился");
    if (tNoGap[size_t(t)]) {
      int w = TeacherWindows(t);
      if (w > 0) out.push_back(shortOf(t) + " — просил без окон, окон: " + itoa(w));
    }
  }
  for (int t = 0; t < nt; t++)
    for (int d = 0; d < D; d++)
      for (int p = 0; p < NP; p++) {
        const size_t k = size_t(t) * SL + d * NP + p;
        if (tAvoid[k] && tOcc[k] > 0)
          out.push_back(shortOf(t) + " — " + dayShortName(d) + ", " + itoa(p + 1) + "-й урок");
      }
  return out;
}

}  // namespace kel
