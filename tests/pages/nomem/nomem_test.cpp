// Exports when memory runs out, as a huge export does in the 32-bit program: this executable's
// allocator refuses every block above a limit while a test sets one. Each export then fails
// like a failed save: the message in the error box, the old file kept, no temporary file left,
// nothing opened, and the next export with room again works.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>

#include "export/export.h"
#include "export/plan_xlsx.h"
#include "export/report.h"
#include "model/demo.h"
#include "pages/common/export.h"
#include "pages/nomem/short_of_memory.h"
#include "shell/app/fakes.h"
#include "support/testutil.h"
#include "tools/synth/synth.h"

namespace {
using kel::test::largestBlock;

void* take(size_t n) {
  if (n > largestBlock.load(std::memory_order_relaxed)) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t n) { return take(n); }
void* operator new[](size_t n) { return take(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  return n > largestBlock ? nullptr : std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace kel {
namespace {

using test::kLimit;
using test::ShortOfMemory;

// The demo school with every stored text 1,000 letters long (as long as an export writes one)
// and a day of substitutions: every export of it needs blocks far above kLimit.
ProjectP school() {
  ProjectP p = DemoProject();
  LongTexts(*p, 1000);
  SynthSubs(*p, 60, 1);
  return p;
}

TEST(ExportOutOfMemory, EveryExportFailsWithTheMessageAndKeepsTheOldFile) {
  ProjectP p = school();
  std::vector<SubstP> day(p->Subs.begin(), p->Subs.end());
  SubReport rep = BuildSubReport(*p, {2000, 9, 1}, {2000, 9, 30});
  ASSERT_EQ(rep.Total, 60);
  using Write = std::function<Error(const std::string&)>;
  struct Case {
    const char* name;
    bool print;  // the print page's sequence, else the save dialog's
    Write write;
  } cases[] = {
      {"Расписание.xlsx", false, [&](const std::string& f) { return ExportXLSX(*p, f); }},
      {"Расписание.html", false, [&](const std::string& f) { return ExportHTML(*p, f); }},
      {"Kelmora_101500.html", true, [&](const std::string& f) { return ExportHTML(*p, f); }},
      {"Тарификация.xlsx", false, [&](const std::string& f) { return ExportTariffXLSX(*p, f); }},
      {"Сводная нагрузка.xlsx", false, [&](const std::string& f) { return ExportPlanXLSX(*p, f); }},
      {"Замены 01.09.2000.html", true,
       [&](const std::string& f) { return ExportSubsHTML(*p, "01.09.2000", 4, day, f); }},
      {"Замены за сентябрь 2000.xlsx", false, [&](const std::string& f) { return ExportSubReportXLSX(*p, rep, f); }},
      {"Замены за сентябрь 2000.html", true, [&](const std::string& f) { return ExportSubReportHTML(*p, rep, f); }},
      // a writer that does not catch it: the sequence does
      {"Страница.html", false, [](const std::string& f) { return writeFileAtomic(f, std::string(kLimit * 4, 'x')); }},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path(c.name), ext = path.substr(path.rfind('.') + 1);
    test::writeAll(path, "old");
    test::TestApp a;
    const FileDialogSpec d{true, "Сохранить", "", ext, c.name, dir.path("")};
    auto run = [&] {
      if (c.print) return printExport(a, path, ".html", c.write);
      a.dialogAnswers.push_back(path);
      return saveExport(a, d, "Не удалось сохранить:\n", c.write);
    };
    std::string open;
    {
      ShortOfMemory cap(kLimit);
      open = run();
    }
    EXPECT_EQ(open, "");
    ASSERT_EQ(a.boxes.size(), 1u);
    EXPECT_EQ(a.boxes[0].first, std::string(c.print ? "Ошибка:\n" : "Не удалось сохранить:\n") + kExportNoMemoryText);
    EXPECT_EQ(a.boxes[0].second, BoxStyle::Error);
    EXPECT_EQ(a.status, "");
    EXPECT_EQ(test::readAll(path), "old");
    EXPECT_TRUE(test::tempFilesBeside(path).empty());
    // with room again
    EXPECT_EQ(run(), path);
    EXPECT_EQ(a.boxes.size(), 1u);
    EXPECT_NE(test::readAll(path), "old");
  }
}

// The exports themselves give the message, for callers without the sequence (kmr).
TEST(ExportOutOfMemory, TheExportReturnsTheMessage) {
  ProjectP p = school();
  test::TempDir dir;
  const std::string path = dir.path("Расписание.html");
  Error e;
  {
    ShortOfMemory cap(kLimit);
    e = ExportHTML(*p, path);
  }
  EXPECT_EQ(e, kExportNoMemoryText);
  EXPECT_FALSE(fileExists(path));
  EXPECT_TRUE(test::tempFilesBeside(path).empty());
}

}  // namespace
}  // namespace kel
