// kmr moves: the move verdict and reason of one lesson block for every slot of the week, the
// row the timetable grid colors its column from.
// kmr place-menu: the place menu of one grid cell, its items in order.
// Both read a project file and bring its placed lessons in line with the loads first.
#include <charconv>
#include <cstdio>

#include "win/menu.h"
#include "kmr.h"
#include "model/jsonw.h"
#include "model/model.h"
#include "pages/schedule/grid.h"
#include "solver/solver.h"

namespace {

// Accepts only a whole number that fills the entire string. For "12x" the parse stops before the
// end, and "" fails to parse, so both return false.
bool integer(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Any status other than the three named move kinds is reported as "blocked".
const char* verdictName(int v) {
  switch (v) {
    case kel::moveFree: return "free";
    case kel::moveSwap: return "swap";
    case kel::moveDisplace: return "displace";
    default: return "blocked";
  }
}

// Loads the file and syncs its lessons with the loads before building the solver, so the solver
// sees the current placement. If loading fails, err takes the load error and the result is
// nullptr.
kel::SolverP load(const std::string& file, std::string& err) {
  auto r = kel::LoadProject(file);
  if (!r.project) {
    err = r.err;
    return nullptr;
  }
  r.project->SyncLessons();
  return kel::NewSolver(r.project);
}

int cmdMoves(const kmr::Args& a) {
  int block = 0;
  if (a.size() != 2 || !integer(a[1], block)) return kmr::usage("moves");
  std::string err;
  kel::SolverP sv = load(a[0], err);
  if (!sv) return kmr::fail(err);
  // The block index can be checked only after loading, since the count of units is known only
  // then. With 40 units, valid blocks are 0 to 39.
  if (block < 0 || block >= int(sv->U.size()))
    return kmr::fail("нет такого урока: " + a[1] + " (уроков " + kel::itoa(int64_t(sv->U.size())) + ")");
  // A detached host stands in for the window. Selecting the block and then calling computeStatus
  // fills g.status with one verdict per slot.
  kel::DetachedGridHost host;
  host.sv = sv;
  kel::GridCore g(host);
  g.setSolver(sv);
  g.fillCols();
  g.sel = block;
  g.computeStatus();
  const kel::unit& u = sv->U[size_t(block)];
  kel::JsonWriter w;
  w.beginObject();
  w.key("block");
  w.integer(block);
  w.key("title");
  w.string(sv->unitTitle(block));
  w.key("day");
  w.integer(u.d);
  w.key("period");
  w.integer(u.p);
  w.key("slots");
  w.beginArray();
  for (int d = 0; d < sv->D; d++) {
    for (int p = 0; p < sv->NP; p++) {
      // The reason text comes from MoveStatus, while the verdict comes from the grid's status,
      // indexed as day * NP + period. With NP = 8, day 2 period 3 reads status[19].
      kel::MoveResult r = sv->MoveStatus(block, d, p);
      w.beginObject();
      w.key("day");
      w.integer(d);
      w.key("period");
      w.integer(p);
      w.key("verdict");
      w.string(verdictName(g.status[size_t(d * sv->NP + p)]));
      w.key("reason");
      w.string(r.reason);
      w.endObject();
    }
  }
  w.endArray();
  w.endObject();
  std::printf("%s\n", w.take().c_str());
  return 0;
}

int cmdPlaceMenu(const kmr::Args& a) {
  int mode = 0, col = 0, day = 0, per = 0;
  if (a.size() != 5) return kmr::usage("place-menu");
  // The view name picks the grid mode. The mode is set before fillCols, which builds the g.cols
  // that the column index is checked against.
  if (a[1] == "classes") mode = kel::gridClasses;
  else if (a[1] == "teachers") mode = kel::gridTeachers;
  else if (a[1] == "rooms") mode = kel::gridRooms;
  else return kmr::usage("place-menu");
  if (!integer(a[2], col) || !integer(a[3], day) || !integer(a[4], per)) return kmr::usage("place-menu");
  std::string err;
  kel::SolverP sv = load(a[0], err);
  if (!sv) return kmr::fail(err);
  kel::DetachedGridHost host;
  host.sv = sv;
  kel::GridCore g(host);
  g.setSolver(sv);
  g.mode = mode;
  g.fillCols();
  if (col < 0 || col >= int(g.cols.size())) return kmr::fail("нет такой колонки: " + a[2]);
  // The cell must lie inside the solver's D days and NP periods before items are built for it.
  if (day < 0 || day >= sv->D || per < 0 || per >= sv->NP) return kmr::fail("нет такой клетки");
  std::vector<kel::PlaceItem> items = g.placeItems(col, day, per);
  kel::Menu m = g.placeMenu(items, day, per);
  kel::JsonWriter w;
  w.beginObject();
  w.key("column");
  w.string(g.colName(col));
  w.key("items");
  w.beginArray();
  for (const kel::MenuItem& it : m) {
    w.beginObject();
    if (it.separator) {
      w.key("separator");
      w.boolean(true);
    } else {
      w.key("id");
      w.integer(it.id);
      w.key("text");
      w.string(it.text);
      w.key("greyed");
      w.boolean(it.greyed);
      // Menu ids from kPlaceFirstId on map back to items by offset, so id kPlaceFirstId + 2 reads
      // items[2]. Other ids get no block or verdict. The subtraction is done in int64_t so a large
      // id cannot overflow.
      int64_t k = int64_t(it.id) - kel::kPlaceFirstId;
      if (k >= 0 && k < int64_t(items.size())) {
        w.key("block");
        w.integer(items[size_t(k)].j);
        w.key("verdict");
        w.string(verdictName(items[size_t(k)].status));
      }
    }
    w.endObject();
  }
  w.endArray();
  w.endObject();
  std::printf("%s\n", w.take().c_str());
  return 0;
}

KMR_COMMAND("moves", "IN BLOCK", cmdMoves);
KMR_COMMAND("place-menu", "IN classes|teachers|rooms COL DAY PER", cmdPlaceMenu);

}  // namespace
