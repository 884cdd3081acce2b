// export and subs-html: the timetable page and workbooks, the load workbooks and the day sheet.
#include <string>
#include <vector>

#include "export/dates.h"
#include "export/export.h"
#include "export/plan_xlsx.h"
#include "kmr.h"

namespace {

// Takes exactly three arguments: the export kind, the project file and the output path. A wrong
// count or an unknown kind prints the usage line and returns 2.
int cmdExport(const kmr::Args& a) {
  if (a.size() != 3) return kmr::usage("export");
  const std::string& kind = a[0];
  if (kind != "html" && kind != "xlsx" && kind != "tariff" && kind != "plan") return kmr::usage("export");
  auto r = kel::LoadProject(a[1]);
  if (!r.project) return kmr::fail(r.err);
  const kel::Project& p = *r.project;
  kel::Error err;
  // The kind was already checked against the four accepted names, so the final else is reached
  // only for "plan".
  if (kind == "html")
    err = kel::ExportHTML(p, a[2]);
  else if (kind == "xlsx")
    err = kel::ExportXLSX(p, a[2]);
  else if (kind == "tariff")
    err = kel::ExportTariffXLSX(p, a[2]);
  else
    err = kel::ExportPlanXLSX(p, a[2]);
  // An empty error means success and exit code 0. Otherwise fail prints the text to stderr and
  // returns 1.
  return err.empty() ? 0 : kmr::fail(err);
}

int cmdSubsHTML(const kmr::Args& a) {
  if (a.size() != 3) return kmr::usage("subs-html");
  auto [date, ok] = kel::parseDate(a[1]);
  if (!ok) return kmr::fail("Неверная дата: " + a[1] + " (нужно ДД.ММ.ГГГГ)");
  auto r = kel::LoadProject(a[0]);
  if (!r.project) return kmr::fail(r.err);
  // Records are matched by their stored date text, so the parsed date is formatted back into that
  // text before comparing. Null entries in Subs are skipped.
  const std::string text = kel::formatDate(date);
  std::vector<kel::SubstP> subs;
  for (const auto& s : r.project->Subs)
    if (s && s->Date == text) subs.push_back(s);
  // The export gets the date text, the weekday number of the date, and only the matching records,
  // which are moved in.
  auto err = kel::ExportSubsHTML(*r.project, text, kel::weekdayNum(date), std::move(subs), a[2]);
  return err.empty() ? 0 : kmr::fail(err);
}

KMR_COMMAND("export", "html|xlsx|tariff|plan IN OUT", cmdExport);
KMR_COMMAND("subs-html", "IN DD.MM.YYYY OUT", cmdSubsHTML);

}  // namespace
