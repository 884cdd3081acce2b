// The timetable solver: lesson blocks built from the teaching load, occupancy tables by slot,
// the cost of a timetable, the greedy start and the annealing search, and the pages' queries.
//
// Indices: slot = day × NP + period; per-entity tables at entity × SL + slot; day tables at
// entity × D + day. A block's index in U is its identity for the solver's life.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/model.h"
#include "solver/rng.h"

namespace kel {

// lo when v < lo, else hi when v > hi, else v (lo is tested first).
constexpr int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// One lesson block to place.
struct unit {
  int32_t loadID = 0;
  int32_t c = 0;   // class index
  int32_t g = 0;   // group 1..8, 0 for the whole class
  int32_t gm = 0;  // groups of the division, 1 for the whole class
  int32_t t = 0;   // teacher index, -1 without teacher
  int32_t s = 0;   // subject index
  int32_t r = 0;   // room index, -1 without room
  int32_t ln = 0;  // 1, or 2 for a double period
  int32_t d = -1;  // day of the first period, -1 while unplaced
  int32_t p = -1;  // first period, -1 while unplaced
  bool pin = false;
  double diff = 0;
};

// One entry of the undo log: the place a block had before the step (-1, -1: unplaced).
struct hist {
  int32_t i = 0;
  int32_t d = -1;
  int32_t p = -1;
};

struct Progress {
  double Frac = 0;
  double Cost = 0;
  int64_t Unplaced = 0;
  int32_t Windows = 0;
  int32_t ClassGaps = 0;
};
using ProgressFn = std::function<void(const Progress&)>;

// Where Run reads the time; tests and benchmarks pass their own.
struct Clock {
  virtual ~Clock() = default;
  virtual int64_t nowNs() = 0;  // monotonic nanoseconds
};

// Watches a run step by step (tests): called at every 1000th step, before the step is made.
struct StepProbe {
  virtual ~StepProbe() = default;
  virtual void at(int64_t steps, double cur, double best) = 0;
};

// Move verdicts.
constexpr int moveBlocked = 0;
constexpr int moveFree = 1;
constexpr int moveSwap = 2;
constexpr int moveDisplace = 3;

struct MoveResult {
  int verdict = moveBlocked;
  std::string reason;
};

struct SolverStats {
  int64_t Total = 0;     // hours of all blocks, and of loads beyond what blocks can hold
  int64_t Placed = 0;    // hours of placed blocks
  int64_t Unplaced = 0;  // Total - Placed
  int32_t Windows = 0;   // teacher windows
  int32_t ClassGaps = 0;
  int32_t Pinned = 0;  // pinned blocks
  int32_t Unmet = 0;   // lines of AvoidList
};

// Figures of the last Run (not used by the search itself).
struct RunInfo {
  int64_t steps = 0;         // annealing steps made
  int64_t elapsedNs = 0;     // from the end of the greedy start to the end of the loop
  int64_t greedyNs = 0;      // time of the greedy start
  int64_t firstZeroNs = -1;  // when the best timetable first had no unplaced block (-1: never)
};

// Slot lists of blocks, one list per entity × SL + slot, each with a fixed capacity. Removal
// moves the last entry into the gap.
class SlotLists {
 public:
  std::span<const int32_t> operator[](size_t idx) const {
    const Head& h = h_[idx];
    return {data_.data() + h.off, h.len};
  }
  size_t lists() const { return h_.size(); }
  size_t len(size_t idx) const { return h_[idx].len; }
  const int32_t* data(size_t idx) const { return data_.data() + h_[idx].off; }

  // caps: the capacity of the lists of each entity; SL lists per entity.
  void init(int SL, const std::vector<uint32_t>& caps);
  // Appends v; a full list is left unchanged (false).
  bool push(size_t idx, int32_t v) {
    Head& h = h_[idx];
    if (h.len >= h.cap) return false;
    data_[h.off + h.len++] = v;
    return true;
  }
  // Removes the first entry equal to v; a list without v is left unchanged (false).
  bool remove(size_t idx, int32_t v) {
    Head& h = h_[idx];
    int32_t* a = data_.data() + h.off;
    for (uint32_t k = 0; k < h.len; k++) {
      if (a[k] == v) {
        a[k] = a[--h.len];
        return true;
      }
    }
    return false;
  }
  // Replaces the entries of a list of the same length (restoring a saved order).
  void overwrite(size_t idx, const int32_t* v, size_t n);

 private:
  struct Head {
    uint32_t off = 0;
    uint16_t len = 0;
    uint16_t cap = 0;
  };
  std::vector<Head> h_;
  std::vector<int32_t> data_;
};

struct Solver;
using SolverP = std::shared_ptr<Solver>;

// What the solver's blocks and tables for the project would take, in bytes (an upper estimate,
// computed without building them), and the bound above which no solver is built: far beyond
// any school, and well inside what a 32-bit process can hold.
uint64_t SolverTableBytes(const Project& p);
constexpr uint64_t kSolverTableLimit = uint64_t(256) << 20;
bool SolverTablesTooLarge(const Project& p);
extern const char* const kSolverTooLargeText;

// Builds the blocks and tables from the project and puts its stored lessons back. A project
// whose tables would pass the bound is refused first: std::length_error with
// kSolverTooLargeText.
SolverP NewSolver(const ProjectP& project);

struct Solver {
  ProjectP P;
  int D = 0;
  int NP = 0;
  int SL = 0;
  std::vector<unit> U;
  int nc = 0, nt = 0, nr = 0, ns = 0;
  std::vector<ClassP> Cls;
  std::vector<TeacherP> Tch;
  std::vector<SubjectP> Sub;
  std::vector<RoomP> Rms;

  std::vector<int32_t> cMax, cStart;
  std::vector<uint8_t> cBusy;   // nc × SL
  std::vector<uint8_t> tBusy;   // nt × SL
  std::vector<uint8_t> tAvoid;  // nt × SL
  std::vector<int32_t> tMeth;
  std::vector<uint8_t> tNoGap;
  std::vector<int32_t> dayPer;
  std::vector<int32_t> tMax, sMax, rCap;
  std::vector<double> cTarget;  // nc × D
  std::vector<double> cAvgCnt;
  std::vector<double> csHours;  // nc × ns
  std::vector<std::vector<int32_t>> clsSubj;
  double wWin = 12;
  std::vector<double> tAvg;

  std::vector<uint16_t> tOcc, cAll, cWhole, rOcc;  // entity × SL
  std::vector<uint16_t> cG;                        // (c × SL + slot) × 9 + g
  SlotLists cSlot, tSlot, rSlot;
  std::vector<uint16_t> cDay, tDay;  // entity × D
  std::vector<int64_t> cDiff840;     // nc × D: difficulty placed on the day, times 840
  std::vector<uint16_t> sCnt;        // sIdx(c, g, s, d)
  std::vector<uint16_t> csDay;       // (c × ns + s) × D + d
  int64_t unplHours = 0;             // Σ ln over unplaced blocks
  int64_t lostHours = 0;             // load hours beyond the blocks a load can have
  double cur = 0;
  Rng rng;
  hist histLog[3];
  int histN = 0;
  int32_t cdS[16];
  uint8_t cdDirect[16];  // the class-day itself changed (else only the next day did)
  int cdN = 0;
  int32_t tdS[16];
  int tdN = 0;

  // Bit masks by day (bit = period) kept by place and unplace, for the day costs.
  std::vector<uint16_t> cMask;   // nc × D: periods with a lesson of the class
  std::vector<uint16_t> cWMask;  // nc × D: periods with a whole-class lesson
  std::vector<uint16_t> tMask;   // nt × D: periods with a lesson of the teacher
  std::vector<uint16_t> tAvMask; // nt × D: avoided periods (fixed)
  std::vector<uint64_t> cSubMask;  // nc × D: local subjects (position in clsSubj) present
  std::vector<uint64_t> cLight;    // per class: local subjects of few weekly hours
  std::vector<uint8_t> cWide;      // class with more than 64 subjects: no subject masks
  std::vector<uint8_t> uLocal;     // per block: position of its subject in clsSubj (255: none)
  std::vector<int64_t> uDiff840;   // per block: ln × diff × 840 / gm

  // Day-cost terms kept by place and unplace, so that no day cost walks the slot lists.
  struct SubjDay {  // one subject of a class on one day: blocks by first period
    uint16_t m[2] = {0, 0};         // bit p: some block of length 1 (m[0]) or 2 (m[1]) starts at p
    int16_t charge = 0;             // its repeated-subject charge
    uint8_t n[2][kDayPeriods] = {};  // how many
  };
  std::vector<int16_t> cSplit;     // nc × SL: idle-group charge of the class slot
  std::vector<int32_t> cSplitSum;  // nc × D: Σ cSplit over the day
  std::vector<int32_t> cRepSum;    // nc × D: repeated-subject charge of the day
  std::vector<SubjDay> csStart;    // (class-subject pair) × D
  std::vector<int32_t> cPairOff;   // per class: its first class-subject pair (pairs follow clsSubj)
  std::vector<int32_t> uPair;      // per block: its class-subject pair

  RunInfo runInfo;
  StepProbe* probe = nullptr;

  // ---- placement primitives ----
  int sIdx(int c, int g, int s, int d) const { return ((c * 9 + g) * ns + s) * D + d; }
  bool structOK(int i, int d, int p) const;
  bool canPlace(int i, int d, int p) const;
  void place(int i, int d, int p);
  void unplace(int i);
  // Blockers of block i at (d, p) into buf (emptied first); false when a pinned block is in
  // the way or the place is impossible.
  bool conflicts(int i, int d, int p, std::vector<int32_t>& buf) const;

  // ---- cost ----
  double classDayCost(int c, int d) const;  // classDayOwn + 5 × classDayPairs
  double classDayOwn(int c, int d) const;   // every term but the next-day one
  // classDayOwn from the day's lesson mask, idle-group and repeated-subject charges and
  // difficulty (× 840)
  double classDayCharge(int c, int d, uint32_t mask, int64_t split, int64_t diff840, int64_t rep) const;
  int classDayPairs(int c, int d) const;    // light subjects on this day and the next
  double teacherDayCost(int t, int d) const;
  double teacherDayCharge(int t, int d, uint32_t mask, int n, int w) const;
  struct DayFigures {
    int lessons = 0;
    int windows = 0;
  };
  DayFigures teacherDay(int t, int d) const;
  double TotalCost() const;
  double setCost() const;
  void addCD(int d, int c);
  void addTD(int t, int d);
  int pickMethodDay(int t) const;
  bool fullBusy(const Teacher& teacher, int d) const;
  double cDiff(int c, int d) const { return double(cDiff840[size_t(c) * D + d]) / 840.0; }

  // ---- search ----
  // limitNs: time limit; fresh: clear the unpinned placement first; stop: set non-zero to
  // end the run early; clock: where time is read (the steady clock when null).
  void Run(int64_t limitNs, bool fresh, const ProgressFn& reportProgress,
           const std::atomic<int32_t>* stop, Clock* clock = nullptr);
  void greedy();
  bool tryMove(int i, int d, int p, double T, std::vector<int32_t>& buf);
  void revert();
  // Seeds the random source (NewSolver seeds it from the clock).
  void Seed(uint64_t seed) { rng.seed(seed); }

  // ---- queries ----
  MoveResult MoveStatus(int i, int d, int p);
  bool ApplyMove(int i, int d, int p);
  SolverStats Stats() const;
  int TeacherWindows(int t) const;
  std::vector<std::string> AvoidList() const;
  std::string unitTitle(int i) const;
  std::string conflReason(int i, int j) const;
  std::string dayReason(int i, int d) const;

  // ---- accessors ----
  std::span<const int32_t> ClassUnits(int c, int d, int p) const;
  std::span<const int32_t> TeacherUnits(int t, int d, int p) const;
  std::span<const int32_t> RoomUnits(int r, int d, int p) const;
  bool TeacherFree(int t, int d, int p) const;
  List<LessonP> Lessons() const;
  void SetPin(int i, bool on);
  void Unplace(int i);
  void ClearUnpinned();

  // Rebuilds every table from U and compares; also checks that the placement keeps every
  // rule. Empty when all holds, else a description of the first differences.
  std::string CheckInvariants() const;

 private:
  friend SolverP NewSolver(const ProjectP& project);
  friend struct SolverSetup;
  // The invariant checker's steps.
  struct InvariantCheck;
  void rebuildTables(InvariantCheck& w) const;
  void compareDayFigures(InvariantCheck& w) const;
  void compareSlotLists(InvariantCheck& w) const;
  void checkRules(InvariantCheck& w) const;
  void classDayCostsLongWay(InvariantCheck& w, double& total) const;
  void teacherDayCostsLongWay(InvariantCheck& w, double& total) const;
  // conflicts with a cap on the blockers (stops once more than max are found) and the
  // pinned block that stood in the way.
  bool conflictsEx(int i, int d, int p, std::vector<int32_t>& buf, size_t max, int* pinned) const;
  bool tryMoveImpl(int i, int d, int p, double T, std::vector<int32_t>& buf);
  // The touched days of moving block i to day d with the blockers into cdS and tdS; the swap
  // candidate, or -1.
  int touchDays(int i, int d, const int32_t* blockers, int nb);
  // Logs the places of block i and its blockers in hist, then unplaces the blockers and i.
  void takeAway(int i, const int32_t* blockers, int nb);
  // The step's verdict on a cost change: accepted when it is not worse, else by a draw (u01,
  // drawn here unless it was drawn already, i.e. is not negative) against the temperature.
  bool acceptDraw(double delta, double T, double& u01);
  struct Judged {
    MoveResult res;
    std::vector<int32_t> blockers;
  };
  void judge(int i, int d, int p, Judged& out);
  const unit& at(int i) const;

  // The step of Run: judges the move on the tables as they are (the move taken away and put
  // in virtually) and carries it out only when it is accepted; same draws and same result as
  // tryMove with the day costs cached.
  bool annealStep(int i, int d, int p, double T, std::vector<int32_t>& buf);
  // The pending move of annealStep: blocks taken from (sign -1) or put to (+1) a place, in
  // order, and what they change: the class-days, teacher-days and subject-days they touch, as
  // they would be after the move.
  struct Mv {
    int32_t i, d, p, sign;
    int32_t c, t, g, s, r, ln;
    uint32_t cover;  // bit k: the block covers period k
  };
  struct ClassDayMv {
    int32_t key;
    uint32_t mask;    // cMask
    uint32_t groups;  // periods where group lessons come or go
    int64_t diff;     // cDiff840
    int64_t rep;      // cRepSum
    uint64_t sub;     // cSubMask
    int8_t all[16];   // change of cAll by period
    double own;       // classDayOwn (set by judgeDays)
  };
  struct TeacherDayMv {
    int32_t key;
    uint32_t mask;  // tMask
    double cost;    // teacherDayCost (set by judgeDays)
  };
  struct SubjDayMv {
    int32_t idx;  // into csStart
    int32_t day;  // its class-day in cdMv
    int32_t n;    // csDay
    uint32_t m[2];
    int32_t charge;  // before the move
    uint8_t local;
    int8_t cells;
    struct {
      int8_t L, p, delta;
    } cell[5];
  };
  Mv mv[5];
  int mvN = 0;
  ClassDayMv cdMv[5];
  int cdMvN = 0;
  TeacherDayMv tdMv[5];
  int tdMvN = 0;
  SubjDayMv sdMv[5];
  int sdMvN = 0;
  bool fitsAfterRemoval(int i, int d, int p, const int32_t* blockers, int nb) const;
  void clearMv() { mvN = cdMvN = tdMvN = sdMvN = 0; }
  void pushMv(int i, int d, int p, int sign);
  void recordMv(const Mv& e);  // into the day records (judgeDays)
  int classLessonsMv(int c, int d) const;
  int teacherLessonsMv(int t, int d) const;
  // canPlace as the tables would be after mv; structural: test structOK too.
  bool canPlaceMv(int i, int d, int p, bool structural) const;
  int splitAtMv(int c, int d, int k) const;
  int csDayMv(int c, int s, int d) const;
  void judgeDays();
  int classDayPairsAfter(int c, int d) const;
  int splitAt(size_t ci) const;
  void updSplit(size_t ci, size_t cdk);
  void addStart(int i, int d, int p, int sign);
  // The slot lists after a move that was judged and refused, in the order the old loop's
  // take-away and put-back left them.
  void shuffleRefused(const int32_t* blockers, int nb, int i);

  // Day costs of the current state while Run anneals: class-days as their own part and
  // next-day pairs, so that a day whose next day changed needs only its pairs again.
  std::vector<double> cdOwn, tdCache;
  std::vector<int32_t> cdPairs;
  double newOwn[16], newTd[16];
  int32_t newPairs[16];
  // scratch of the queries
  std::vector<int32_t> qBuf;
  std::vector<int32_t> qSave;
  std::vector<size_t> qSaveIdx;
};

}  // namespace kel
