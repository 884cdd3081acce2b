// kmr subs-report: the substitution report of a date range as a workbook or a page.
// kmr picture: the content of a chat picture as JSON.
#include <cstdio>

#include "export/export.h"
#include "export/report.h"
#include "kmr.h"
#include "model/jsonw.h"
#include "model/model.h"
#include "model/text.h"

namespace {

// Takes IN, FROM, TO and OUT. Both dates are parsed before the project is loaded, and if both are
// bad the first one is reported.
int cmdSubsReport(const kmr::Args& a) {
  if (a.size() != 4) return kmr::usage("subs-report");
  auto [from, okFrom] = kel::parseDate(a[1]);
  auto [to, okTo] = kel::parseDate(a[2]);
  if (!okFrom) return kmr::fail("неверная дата: " + a[1]);
  if (!okTo) return kmr::fail("неверная дата: " + a[2]);
  const std::string& out = a[3];
  // OUT must end in .xlsx or .html as endsWithFold matches them. An .xlsx ending selects the
  // workbook, and the other accepted ending selects the page.
  bool xlsx = kel::endsWithFold(out, ".xlsx");
  if (!xlsx && !kel::endsWithFold(out, ".html")) return kmr::fail("файл отчёта должен быть .xlsx или .html: " + out);
  auto r = kel::LoadProject(a[0]);
  if (!r.project) return kmr::fail(r.err);
  kel::SubReport rep = kel::BuildSubReport(*r.project, from, to);
  kel::Error err = xlsx ? kel::ExportSubReportXLSX(*r.project, rep, out) : kel::ExportSubReportHTML(*r.project, rep, out);
  if (!err.empty()) return kmr::fail(err);
  // Printed only after a successful export: the period title, rep.Total, and rep.Cancel after
  // "снято".
  std::printf("%s: %lld, снято %lld\n", kel::periodTitle(from, to).c_str(), static_cast<long long>(rep.Total),
              static_cast<long long>(rep.Cancel));
  return 0;
}

// Each day becomes an object with its name and an array of lines. Each line keeps its six fields,
// with the accent colour written as hexc text.
void writeDays(kel::JsonWriter& w, const std::vector<kel::PicDay>& days) {
  w.key("days");
  w.beginArray();
  for (const auto& d : days) {
    w.beginObject();
    w.key("name");
    w.string(d.Name);
    w.key("lines");
    w.beginArray();
    for (const auto& l : d.Lines) {
      w.beginObject();
      w.key("num");
      w.string(l.Num);
      w.key("time");
      w.string(l.Time);
      w.key("title");
      w.string(l.Title);
      w.key("sub");
      w.string(l.Sub);
      w.key("accent");
      w.string(kel::hexc(l.Accent));
      w.key("strike");
      w.boolean(l.Strike);
      w.endObject();
    }
    w.endArray();
    w.endObject();
  }
  w.endArray();
}

// The second argument decides how the third is read: a date for "day", or a teacher or class
// number for the two week kinds.
int cmdPicture(const kmr::Args& a) {
  if (a.size() != 3) return kmr::usage("picture");
  const std::string& kind = a[1];
  if (kind != "week-class" && kind != "week-teacher" && kind != "day") return kmr::usage("picture");
  auto r = kel::LoadProject(a[0]);
  if (!r.project) return kmr::fail(r.err);
  const kel::Project& p = *r.project;

  std::string title;
  std::vector<kel::PicDay> days;
  if (kind == "day") {
    auto [date, ok] = kel::parseDate(a[2]);
    if (!ok) return kmr::fail("неверная дата: " + a[2]);
    // The date is normalized through formatDate so it compares equal to the stored text of the
    // records.
    std::string text = kel::formatDate(date);
    std::vector<kel::SubstP> recs;
    for (const auto& s : p.Subs)
      if (s && s->Date == text) recs.push_back(s);
    title = "Замены на " + text;
    days = kel::SubsPicture(p, recs);
  } else {
    auto [id, ok] = kel::atoi(a[2]);
    if (!ok) return kmr::fail("неверный номер: " + a[2]);
    const bool teacher = kind == "week-teacher";
    // The number is looked up as a teacher for week-teacher and as a class for week-class. An
    // unknown number fails before any picture is built.
    if (teacher ? !p.Teacher(id) : !p.Class(id))
      return kmr::fail(std::string(teacher ? "нет учителя с номером " : "нет класса с номером ") + a[2]);
    kel::WeekPic w = kel::WeekPicture(p, id, teacher);
    title = std::move(w.Title);
    days = std::move(w.Days);
  }
  kel::JsonWriter w;
  w.beginObject();
  w.key("title");
  w.string(title);
  writeDays(w, days);
  w.endObject();
  // The JSON plus a newline is written with fwrite by its length.
  std::string out = w.take();
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

KMR_COMMAND("subs-report", "IN FROM TO OUT(.xlsx|.html)", cmdSubsReport);
KMR_COMMAND("picture", "IN week-class|week-teacher|day ID_OR_DATE", cmdPicture);

}  // namespace
