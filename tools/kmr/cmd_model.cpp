/*
 * Two commands: new saves a freshly made, normalized project to OUT, and roundtrip loads IN and
 * saves it to OUT with no edits in between.
 */
#include "kmr.h"
#include "model/model.h"

namespace {

int cmdNew(const kmr::Args& a) {
  if (a.size() != 1) return kmr::usage("new");
  auto p = kel::NewProject();
  // Normalize runs before the first save.
  p->Normalize();
  auto err = p->Save(a[0]);
  return err.empty() ? 0 : kmr::fail(err);
}

int cmdRoundtrip(const kmr::Args& a) {
  if (a.size() != 2) return kmr::usage("roundtrip");
  auto r = kel::LoadProject(a[0]);
  if (!r.project) return kmr::fail(r.err);
  auto err = r.project->Save(a[1]);
  return err.empty() ? 0 : kmr::fail(err);
}

KMR_COMMAND("new", "OUT", cmdNew);
KMR_COMMAND("roundtrip", "IN OUT", cmdRoundtrip);

}  // namespace
