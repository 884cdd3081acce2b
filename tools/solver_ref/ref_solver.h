// Today's solver step loop, kept as the reference for the side-by-side test and benchmark.
// A RefSolver is a copy of a solver whose placement primitives, costs and search are the
// loop of before (they hide the solver's own); it reads and writes the solver's tables.
#pragma once
#include "solver/solver.h"

namespace kel {

struct RefSolver : Solver {
  explicit RefSolver(const Solver& s);

  bool structOK(int i, int d, int p) const;
  bool canPlace(int i, int d, int p) const;
  void place(int i, int d, int p);
  void unplace(int i);
  bool conflictsEx(int i, int d, int p, std::vector<int32_t>& buf, size_t max, int* pinned) const;
  double classDayOwn(int c, int d) const;
  int classDayPairs(int c, int d) const;
  double classDayCost(int c, int d) const;
  double teacherDayCost(int t, int d) const;
  double TotalCost() const;
  double setCost() const;
  void addCD(int d, int c);
  void addTD(int t, int d);
  void greedy();
  void revert();
  bool tryMoveImpl(int i, int d, int p, double T, std::vector<int32_t>& buf, bool cached);
  void Run(int64_t limitNs, bool fresh, const ProgressFn& reportProgress,
           const std::atomic<int32_t>* stop, Clock* clock = nullptr);
  void ClearUnpinned();

 private:
  std::vector<uint64_t> cMulti;  // nc × D: local subjects with more than one block
  std::vector<double> cdOwn, tdCache;
  std::vector<int32_t> cdPairs;
  double newOwn[16], newTd[16];
  int32_t newPairs[16];
};

}  // namespace kel
