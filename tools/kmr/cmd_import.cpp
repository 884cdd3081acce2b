// kmr import TABLE IN OUT [--dry-run]: the table import as the teaching-load page runs it,
// first on a copy of the project, then (unless --dry-run) on the project itself, saved to OUT.
// Prints the result's fields as one JSON line, then its summary.
// kmr template OUT: writes the import template.
#include <cstdio>

#include "export/importer.h"
#include "kmr.h"
#include "model/jsonw.h"

namespace {

std::string resultLine(const kel::ImportResult& r) {
  std::string s = "{\"TableKind\":";
  kel::appendJsonString(s, r.TableKind);
  const std::pair<const char*, int32_t> counts[] = {
      {"DataRows", r.DataRows},       {"NewClasses", r.NewClasses}, {"NewTeachers", r.NewTeachers},
      {"NewSubjects", r.NewSubjects}, {"NewRooms", r.NewRooms},     {"NewLoads", r.NewLoads},
      {"Updated", r.Updated},
  };
  for (auto& [k, v] : counts) s += ",\"" + std::string(k) + "\":" + std::to_string(v);
  s += ",\"Errors\":[";
  for (size_t i = 0; i < r.Errors.size(); i++) {
    if (i) s += ',';
    kel::appendJsonString(s, r.Errors[i]);
  }
  s += "],\"FaultyRows\":" + std::to_string(r.FaultyRows) + "}";
  return s;
}

int cmdImport(const kmr::Args& a) {
  kmr::Opts o = kmr::parse(a, {});
  for (auto& [k, v] : o.named)
    if (k != "dry-run") return kmr::usage("import");
  if (o.pos.size() != 3) return kmr::usage("import");
  kel::TableRead t = kel::ReadTable(o.pos[0]);
  if (!t.err.empty()) return kmr::fail(t.err);
  kel::LoadResult p = kel::LoadProject(o.pos[1]);
  if (!p.project) return kmr::fail(p.err);
  kel::ImportOutcome r = kel::PreviewImport(*p.project, t.table);
  if (!r.err.empty()) return kmr::fail(r.err);
  if (!o.has("dry-run")) {
    r = kel::ImportTable(*p.project, t.table);
    if (!r.err.empty()) return kmr::fail(r.err);
    if (auto err = p.project->Save(o.pos[2]); !err.empty()) return kmr::fail(err);
  }
  std::printf("%s\n%s\n", resultLine(r.result).c_str(), r.result.Summary().c_str());
  return 0;
}

int cmdTemplate(const kmr::Args& a) {
  if (a.size() != 1) return kmr::usage("template");
  auto err = kel::WriteImportTemplate(a[0]);
  return err.empty() ? 0 : kmr::fail(err);
}

KMR_COMMAND("import", "TABLE IN OUT [--dry-run]", cmdImport);
KMR_COMMAND("template", "OUT", cmdTemplate);

}  // namespace
