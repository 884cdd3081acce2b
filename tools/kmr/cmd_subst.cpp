// subst: the substitutions page's logic without a window: the date, the absent teachers ticked
// one after another (each tick recomputes as the page does), the records stored; prints the
// date's records with their ranked candidates as JSON, and with OUT writes the project file.
#include <charconv>
#include <cstdio>

#include "kmr.h"
#include "model/jsonw.h"
#include "model/model.h"
#include "pages/subst/core.h"

namespace {

// Splits the string on commas, and each piece must be a whole int32 that fills its span. An empty
// piece, as in "3,,4" or a trailing comma, fails, and so does an empty string. The loop condition
// i <= size lets the piece after the last comma be read. Duplicate ids are kept.
bool parseIDs(const std::string& s, std::vector<int32_t>& out) {
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find(',', i);
    if (j == std::string::npos) j = s.size();
    int32_t v = 0;
    auto r = std::from_chars(s.data() + i, s.data() + j, v);
    if (r.ec != std::errc() || r.ptr != s.data() + j) return false;
    out.push_back(v);
    i = j + 1;
  }
  return !out.empty();
}

int cmdSubst(const kmr::Args& a) {
  if (a.size() != 3 && a.size() != 4) return kmr::usage("subst");
  std::vector<int32_t> ids;
  if (!parseIDs(a[2], ids)) return kmr::usage("subst");
  auto r = kel::LoadProject(a[0]);
  if (!r.project) return kmr::fail(r.err);
  // Lessons are synced before the solver behind the timetable view is built.
  r.project->SyncLessons();

  kel::SubstCore page;
  page.proj = r.project;
  page.tt = kel::TimetableView(kel::NewSolver(r.project));
  // setDate reports a bad date as day -1 and a date that is not a school day as another negative
  // day, and both are rejected.
  page.setDate(a[1]);
  if (page.day == -1) return kmr::fail("неверная дата: " + a[1]);
  if (page.day < 0) return kmr::fail(kel::kNeedSchoolDay);
  // Teachers are ticked in the given order, with a recompute after each tick as the page does. An
  // unknown id stops the command before anything is printed.
  for (int32_t id : ids) {
    if (!page.tick(id, true)) return kmr::fail("нет учителя с ID " + kel::itoa(id));
    page.recompute();
  }

  kel::JsonWriter w;
  w.beginObject();
  w.key("date");
  w.string(page.dateStr);
  w.key("weekday");
  w.integer(page.day);
  w.key("records");
  w.beginArray();
  for (size_t i = 0; i < page.entries.size(); i++) {
    const kel::Subst& s = *page.entries[i];
    w.beginObject();
    w.key("per");
    w.integer(s.Per);
    w.key("load");
    w.integer(s.Load);
    w.key("absent");
    w.integer(s.Absent);
    w.key("teacher");
    w.integer(s.Teacher);
    w.key("candidates");
    w.beginArray();
    // Candidates are asked for by entry index, so they belong to the record at position i.
    for (const kel::candidate& c : page.candidateList(int(i))) {
      w.beginObject();
      w.key("teacher");
      w.integer(c.id);
      w.key("score");
      w.integer(c.score);
      w.key("reason");
      w.string(c.why);
      w.endObject();
    }
    w.endArray();
    w.endObject();
  }
  w.endArray();
  w.endObject();
  std::printf("%s\n", w.take().c_str());

  // The project is saved only when OUT is given, and only after the JSON is printed. If the save
  // fails, the output is already out but the exit code is 1.
  if (a.size() == 4) {
    kel::Error err = r.project->Save(a[3]);
    if (!err.empty()) return kmr::fail(err);
  }
  return 0;
}

}  // namespace

KMR_COMMAND("subst", "IN DD.MM.YYYY ABSENT_ID[,ABSENT_ID...] [OUT]", cmdSubst);
