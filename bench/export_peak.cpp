// export_peak [RUNES]: the time and memory of every export on the demo school with every stored
// text RUNES letters long (default 100,000; LongTexts), solved for one second, with one school
// day of 60 substitutions (01.09.2000). For each export it prints the process CPU time, the heap
// peak above what was live before it (every byte handed out by operator new, counted by this
// program) and the size of what it made; then the process's largest resident size.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "export/export.h"
#include "export/plan_xlsx.h"
#include "export/report.h"
#include "model/demo.h"
#include "pages/picture/picture.h"
#include "pages/subst/subst.h"
#include "solver/solver.h"
#include "tools/heapcount/heap_count.h"
#include "tools/synth/synth.h"

namespace {

using namespace kel;
namespace fs = std::filesystem;

double mb(int64_t b) { return double(b) / (1 << 20); }

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long maxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Runs one export; made gives the size of its result (a file's size, or the bytes of a
// picture's texts).
void measure(const char* name, const std::function<int64_t()>& run) {
  int64_t before = heap::live.load();
  heap::peak = before;
  double t0 = cpuSeconds();
  int64_t made = run();
  double t = cpuSeconds() - t0;
  std::printf("%-34s %9.3f s  heap peak %8.1f MB  made %9.2f MB\n", name, t, mb(heap::peak.load() - before), mb(made));
  std::fflush(stdout);
}

int64_t picBytes(const PicLayout& l) {
  int64_t n = 0;
  for (const PicOp& o : l.ops) n += int64_t(o.text.size());
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t runes = argc > 1 ? size_t(std::atol(argv[1])) : 100000;
  ProjectP p = DemoProject();
  LongTexts(*p, runes);
  p->SyncLessons();
  SolverP s = NewSolver(p);
  s->Seed(3);
  s->Run(int64_t(1) * 1000000000, true, nullptr, nullptr);
  p->Lessons = s->Lessons();
  s.reset();
  SynthSubs(*p, 60, 1);
  std::printf("demo school, every stored text %zu letters long: %zu lessons, %zu substitutions\n", runes,
              p->Lessons.size(), p->Subs.size());

  const std::string dir = (fs::temp_directory_path() / ("kel_export_peak_" + std::to_string(::getpid()))).string();
  fs::create_directories(dir);
  auto file = [&](const char* name, const std::function<Error(const std::string&)>& write) {
    return [&, name, write] {
      std::string path = dir + "/" + name;
      Error e = write(path);
      if (!e.empty()) std::printf("  %s: %s\n", name, e.c_str());
      std::error_code ec;
      int64_t size = int64_t(fs::file_size(path, ec));
      fs::remove(path, ec);
      return ec ? int64_t(0) : size;
    };
  };
  const Project& q = *p;
  const std::string date = "01.09.2000";
  std::vector<SubstP> day;
  for (const SubstP& r : q.Subs)
    if (r->Date == date) day.push_back(r);
  MonthRange month = MonthBounds(parseDate(date).first);

  measure("timetable page (html, print)", file("t.html", [&](const std::string& f) { return ExportHTML(q, f); }));
  measure("timetable workbook (xlsx)", file("t.xlsx", [&](const std::string& f) { return ExportXLSX(q, f); }));
  measure("tariff workbook", file("tariff.xlsx", [&](const std::string& f) { return ExportTariffXLSX(q, f); }));
  measure("class-load workbook", file("plan.xlsx", [&](const std::string& f) { return ExportPlanXLSX(q, f); }));
  measure("day sheet (html, print)",
          file("day.html", [&](const std::string& f) { return ExportSubsHTML(q, date, 4, day, f); }));
  measure("substitution report (xlsx)", file("rep.xlsx", [&](const std::string& f) {
            return ExportSubReportXLSX(q, BuildSubReport(q, month.first, month.last), f);
          }));
  measure("substitution report (html)", file("rep.html", [&](const std::string& f) {
            return ExportSubReportHTML(q, BuildSubReport(q, month.first, month.last), f);
          }));
  measure("class week picture (content)", [&] {
    WeekPic w = WeekPicture(q, q.Classes[0]->ID, false);
    return picBytes(layoutPicture(w.Title, weekSubtitle(q), w.Days, 0xE86A16, 0xFFA53A, pictureFooter()));
  });
  measure("teacher week picture (content)", [&] {
    WeekPic w = WeekPicture(q, q.Teachers[0]->ID, true);
    return picBytes(layoutPicture(w.Title, weekSubtitle(q), w.Days, 0xE86A16, 0xFFA53A, pictureFooter()));
  });
  measure("day picture (content)", [&] {
    return picBytes(layoutPicture(pictureTitle(date), pictureSubtitle(q, 4), SubsPicture(q, day), 0xE86A16, 0xFFA53A,
                                  pictureFooter()));
  });
  fs::remove_all(dir);
  std::printf("largest resident size: %.1f MB\n", double(maxRssKb()) / 1024);
  return 0;
}
