// Hostile and oversized inputs through the library calls the program makes: each is refused
// with the program's own text or read safely, and nothing escapes as an exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <atomic>
#include <thread>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#endif
#include <stdexcept>

#include "export/export.h"
#include "export/importer.h"
#include "export/report.h"
#include "model/model.h"
#include "model/text.h"
#include "shell/filesys.h"
#include "solver/solver.h"
#include "support/builder.h"
#include "support/testutil.h"
#include "tests/export/import/zip_maker.h"

namespace kel {
namespace {

using test::TempDir;

std::string repeat(std::string_view s, int n) {
  std::string r;
  while (n-- > 0) r += s;
  return r;
}

// A file system whose reads run out of memory, as a huge file would on a 32-bit process.
struct StarvedFS : FileSys {
  FileData read(const std::string&) override { throw std::bad_alloc(); }
  Error writeAtomic(const std::string&, std::string_view) override { return {}; }
  bool exists(const std::string&) override { return true; }
  Error makeDirs(const std::string&) override { return {}; }
};

TEST(Hostile, ProjectFiles) {
  TempDir dir;
  // one byte beyond the limit, refused without being read (a sparse file costs nothing)
  std::string big = dir.path("большой.kmr");
  test::writeAll(big, "{}");
  std::filesystem::resize_file(std::filesystem::u8path(big), kProjectFileLimit + 1);
  EXPECT_EQ(LoadProject(big).err, kProjectTooLargeText);
  EXPECT_EQ(loadProjectFile(realFileSys(), big).err, kProjectTooLargeText);
  std::string atLimit = dir.path("ровно.kmr");
  test::writeAll(atLimit, "{}");
  std::filesystem::resize_file(std::filesystem::u8path(atLimit), kProjectFileLimit);
  EXPECT_NE(LoadProject(atLimit).err, kProjectTooLargeText);  // read, whatever it then holds

  // running out of memory is its own text, never an exception
  StarvedFS starved;
  LoadResult r = loadProjectFile(starved, "/x.kmr");
  EXPECT_FALSE(r.project);
  EXPECT_EQ(r.err, kProjectNoMemoryText);

  struct Case {
    const char* name;
    std::string text;
    bool loads;
  } cases[] = {
      {"beyond double in an unknown member", R"({"days": 4, "x": 1e400, "y": [-1e309, 2E+99999]})", true},
      {"beyond double in a nested object", R"({"classes": [{"id": 1, "w": -1e309, "name": "5А"}]})", true},
      {"a digit string beyond double", "{\"z\": " + std::string(400, '7') + ", \"days\": 4}", true},
      {"beyond double in an integer member", R"({"days": 1e400})", false},
      {"not a number after all", R"({"x": 01e400})", false},
      {"a tiny number is a number", R"({"x": 1e-400, "days": 4})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadResult l = ReadProjectBytes(c.text);
    EXPECT_EQ(l.project != nullptr, c.loads) << l.err;
    if (!c.loads) {
      EXPECT_EQ(l.err, kDamagedFileText);
    }
  }
  EXPECT_EQ(ReadProjectBytes(R"({"days": 4, "x": 1e400})").project->Days, 4);
  EXPECT_EQ(ReadProjectBytes(R"({"classes": [{"id": 1, "w": -1e309, "name": "5А"}]})").project->Classes[0]->Name,
            "5А");
}

TEST(Hostile, SolverTablesAreBoundedBeforeTheyAreBuilt) {
  // 10,000 classes and 10,000 subjects: a small file, tables of many gigabytes
  auto p = NewProject();
  p->Normalize();
  for (int i = 0; i < 10000; i++) {
    test::addRecord(*p, p->Classes)->Name = "к" + itoa(i);
    test::addRecord(*p, p->Subjects)->Name = "п" + itoa(i);
  }
  EXPECT_GT(SolverTableBytes(*p), kSolverTableLimit);
  EXPECT_TRUE(SolverTablesTooLarge(*p));
  try {
    NewSolver(p);
    FAIL() << "built";
  } catch (const std::length_error& e) {
    EXPECT_STREQ(e.what(), kSolverTooLargeText);
  }
  // many hours on many loads count too
  auto q = NewProject();
  q->Normalize();
  auto c = test::addRecord(*q, q->Classes);
  auto s = test::addRecord(*q, q->Subjects);
  for (int i = 0; i < 200000; i++) test::addLoad(*q, c->ID, s->ID, 0, 1000);
  EXPECT_TRUE(SolverTablesTooLarge(*q));

  // a large real school stays far below the bound
  auto school = NewProject();
  school->Normalize();
  school->Days = 6;
  school->Periods = 14;
  std::vector<int32_t> subj;
  for (int i = 0; i < 60; i++) subj.push_back(test::addRecord(*school, school->Subjects)->ID);
  for (int i = 0; i < 150; i++) test::addRecord(*school, school->Teachers);
  for (int i = 0; i < 120; i++) test::addRecord(*school, school->Rooms);
  for (int k = 0; k < 100; k++) {
    auto cl = test::addRecord(*school, school->Classes);
    for (int i = 0; i < 25; i++) test::addLoad(*school, cl->ID, subj[size_t(i)], 0, 3);
  }
  EXPECT_LT(SolverTableBytes(*school) * 20, kSolverTableLimit);
  EXPECT_NO_THROW(NewSolver(school));
}

TEST(Hostile, TableTextsLoseControlCharacters) {
  // NUL, BEL, ESC and U+FFFF go; tab and line breaks stay (white space inside names collapses)
  std::string dirty = std::string("5\0А\x07", 5) + "\x1b" + "\xEF\xBF\xBF";
  TableRead csv = readCSV("Класс;Предмет;Часов\n" + dirty + ";Мате\x01матика;2\n\"Физ\tика\"\n");
  ASSERT_EQ(csv.err, "");
  EXPECT_EQ(csv.table[1][0], "5А");
  EXPECT_EQ(csv.table[1][1], "Математика");
  EXPECT_EQ(csv.table[2][0], "Физ\tика");

  // (a workbook cannot carry them: its XML parser refuses such characters outright)
}

TEST(Hostile, MergedRangesTooLargeToCopy) {
  // a long text merged over the whole sheet, many times over: refused, not copied into gigabytes
  std::string text(40000, 'x');
  std::string sheet =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
      text + "</t></is></c></row></sheetData><mergeCells>";
  for (int i = 0; i < 50; i++) sheet += "<mergeCell ref=\"A1:GS20001\"/>";
  sheet += "</mergeCells></worksheet>";
  TableRead r = readXLSXData(ztest::make({{"xl/worksheets/sheet1.xml", sheet, true}}));
  EXPECT_EQ(r.err, kTableTooMuch);
}

TEST(Hostile, CyrillicCaseFoldingCoversTheBlockAndSupplement) {
  // every letter with a case partner maps there and back
  int pairs = 0;
  for (char32_t c = 0x400; c <= 0x52F; c++) {
    char32_t lo = lowerRune(c), up = upperRune(c);
    if (lo != c) {
      EXPECT_EQ(upperRune(lo), c) << std::hex << uint32_t(c);
      pairs++;
    }
    if (up != c) {
      EXPECT_EQ(lowerRune(up), c) << std::hex << uint32_t(c);
    }
    EXPECT_FALSE(lo != c && up != c) << std::hex << uint32_t(c);
  }
  EXPECT_EQ(pairs, 48 + 17 + 27 + 1 + 7 + 24 + 24);
  EXPECT_EQ(toLower("ӁӃӅӇӉӋӍ"), "ӂӄӆӈӊӌӎ");
  EXPECT_EQ(toLower("Ӏ"), "ӏ");
  EXPECT_EQ(toUpper("ӏӂ"), "ӀӁ");
  EXPECT_EQ(toLower("ԀԂԮ"), "ԁԃԯ");
  EXPECT_EQ(toLower("ѠҊҾӐӾ"), "ѡҋҿӑӿ");
  EXPECT_TRUE(equalFold("Ӂаӂа", "ӂаӁа"));
  EXPECT_FALSE(equalFold("ӂ", "Ӄ"));  // the old mapping took ӂ for Ӄ's small form
  EXPECT_EQ(toLower("҂҃"), "҂҃");      // signs without case stay
}

TEST(Hostile, SaveNamesTheUsersFileAndLongNamesSave) {
  TempDir dir;
  auto p = NewProject();
  p->Normalize();
  // the folder is missing: the error names the user's file, not the temporary one
  std::string missing = dir.path("нет/Расписание.kmr");
  Error e = p->Save(missing);
  EXPECT_NE(e.find(missing), std::string::npos) << e;
  EXPECT_EQ(e.find("~$"), std::string::npos) << e;

  for (const std::string& name : {std::string("Расписание.kmr"), std::string("a"), std::string("~$x.kmr"),
                                  std::string(251, 'a') + ".kmr", std::string(127, 'z') + repeat("Я", 64)}) {
    SCOPED_TRACE(name);
    std::string path = dir.path(name);
#ifdef _WIN32
    if (utf8ToUtf16(path).size() > kWinPathUnits) {  // no such file on Windows
      EXPECT_EQ(p->Save(path), "open " + path + ": " + kPathTooLongReason);
      continue;
    }
#endif
    ASSERT_EQ(p->Save(path), "");
    EXPECT_TRUE(LoadProject(path).project);
    EXPECT_TRUE(test::tempFilesBeside(path).empty());
  }
}

// Each write has a temporary file of its own beside its target, named after the whole target.
TEST(Hostile, TemporaryNamesOfTheirOwn) {
  const std::string a255 = std::string(251, 'a') + ".kmr", ya = std::string(126, 'z') + repeat("Я", 64);
  struct Case {
    std::string path, token, temp;
  } cases[] = {
      {"/d/10А.kmr", "3e8a1b2.1", "/d/~$10А.kmr.3e8a1b2.1.tmp"},
      {"/d/11А.kmr", "3e8a1b2.1", "/d/~$11А.kmr.3e8a1b2.1.tmp"},
      {"/d/10А.kmr", "3e8a1b2.2", "/d/~$10А.kmr.3e8a1b2.2.tmp"},
      {"/e/10А.kmr", "3e8a1b2.1", "/e/~$10А.kmr.3e8a1b2.1.tmp"},
      {"10А.kmr", "7.1", "~$10А.kmr.7.1.tmp"},
      {"/d/~$x.kmr", "7.1", "/d/~$~$x.kmr.7.1.tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string t = tempPathFor(c.path, c.token);
    EXPECT_EQ(t, c.temp);
    EXPECT_TRUE(utf8Valid(t));
  }
  // at most 255 bytes: the name's beginning, in whole characters, and a mark of the whole name
  const std::string a255b = std::string(251, 'a') + ".kmx";
  for (const std::string& name : {a255, ya, a255b}) {
    std::string t = tempPathFor("/d/" + name, "7.1");
    EXPECT_LE(t.size(), 3u + 255u);
    EXPECT_TRUE(utf8Valid(t));
    EXPECT_TRUE(startsWith(t, "/d/~$" + name.substr(0, 120)) && endsWith(t, ".7.1.tmp")) << t;
  }
  EXPECT_NE(tempPathFor("/d/" + a255, "7.1"), tempPathFor("/d/" + a255b, "7.1"));
  // the next write's own name differs from the one after it
  std::string path = "/d/10А.kmr", next = tempPathFor(path);
  EXPECT_TRUE(startsWith(next, "/d/~$10А.kmr.") && endsWith(next, ".tmp")) << next;
  ASSERT_NE(writeFileAtomic(TempDir().path("нет/x"), "x"), "");
  EXPECT_NE(tempPathFor(path), next);
}

size_t units16(std::string_view s) { return utf8ToUtf16(s).size(); }

// A full Windows path of exactly units UTF-16 units that ends in name, through Cyrillic folders.
std::string winPath(size_t units, const std::string& name) {
  std::string p = "C:";
  while (units16(p) + 1 + 20 + 3 + units16(name) <= units) p += "\\Папка для расписаний";
  p += "\\" + std::string(units - units16(p) - 2 - units16(name), 'x') + "\\" + name;
  return p;
}

// On Windows a whole path has at most 259 units: the temporary file of a target that fits
// fits too, by a shorter name or else in the long-path form; only a target that cannot be
// there itself has none.
TEST(Hostile, TemporaryNamesKeepToTheWindowsLimit) {
  const std::string longName = "Расписание гимназии на 2025-2026 год.kmr", shortName = "10А.kmr", token = "1f4a2b3c.12";
  enum Kind { full, cut, longForm, none };
  struct Case {
    size_t units;
    const std::string& name;
    Kind kind;
  } cases[] = {
      {200, longName, full}, {241, longName, full}, {250, longName, cut}, {255, longName, cut}, {259, longName, cut},
      {200, shortName, full}, {241, shortName, full}, {250, shortName, longForm}, {255, shortName, longForm},
      {259, shortName, longForm},
      // a folder of 259 units holds no file at all
      {259 + 1 + 7, shortName, none}, {260, longName, none},
  };
  for (const Case& c : cases) {
    std::string path = winPath(c.units, c.name), folder = path.substr(0, path.size() - c.name.size());
    ASSERT_EQ(units16(path), c.units);
    SCOPED_TRACE(path);
    TempPath t = tempPathFor(path, token, true);
    EXPECT_EQ(t.path.empty(), c.kind == none);
    EXPECT_EQ(t.longForm, c.kind == longForm);
    if (c.kind == none) continue;
    EXPECT_TRUE(startsWith(t.path, folder + "~$") && endsWith(t.path, "." + token + ".tmp"));
    if (c.kind != longForm) {
      EXPECT_LE(units16(t.path), kWinPathUnits);
    }
    if (c.kind == full || c.kind == longForm) {
      EXPECT_EQ(t.path, folder + "~$" + c.name + "." + token + ".tmp");
    }
    if (c.kind == cut) {
      EXPECT_EQ(units16(t.path), kWinPathUnits);  // as much of the name as fits
      EXPECT_TRUE(startsWith(t.path, folder + "~$Распис"));
      // another long name of the same beginning has a temporary file of its own
      std::string other = folder + "Расписание гимназии на 2025-2026 год.bak";
      ASSERT_LE(units16(other), kWinPathUnits);
      EXPECT_NE(tempPathFor(other, token, true).path, t.path);
    }
  }
  // every length, with a token of the longest process id: a target that fits always has one
  for (const std::string& name : {longName, shortName})
    for (size_t units = 20 + units16(name); units <= 270; units++) {
      std::string path = winPath(units, name);
      TempPath t = tempPathFor(path, "ffffffffffff.18446744073709551615", true);
      ASSERT_EQ(t.path.empty(), units > kWinPathUnits) << path;
      if (!t.path.empty() && !t.longForm) {
        ASSERT_LE(units16(t.path), kWinPathUnits) << path;
      }
    }
  // the long-path form has no such limit; elsewhere there is none either
  std::string deep = "\\\\?\\" + winPath(300, shortName);
  EXPECT_EQ(tempPathFor(deep, token, true).path,
            deep.substr(0, deep.size() - shortName.size()) + "~$10А.kmr." + token + ".tmp");
  EXPECT_FALSE(tempPathFor(deep, token, true).longForm);
  EXPECT_EQ(tempPathFor("/" + std::string(300, 'd') + "/10А.kmr", token, false).path,
            "/" + std::string(300, 'd') + "/~$10А.kmr." + token + ".tmp");
  struct Form {
    std::string full, form;
  } forms[] = {{"C:\\Школа\\10А.kmr", "\\\\?\\C:\\Школа\\10А.kmr"},
               {"\\\\server\\share\\10А.kmr", "\\\\?\\UNC\\server\\share\\10А.kmr"},
               {"\\\\?\\C:\\10А.kmr", "\\\\?\\C:\\10А.kmr"}};
  for (const Form& f : forms) EXPECT_EQ(longPathForm(f.full), f.form);
}

// Two schools saved at the same moment, again and again: each file holds its own school.
TEST(Hostile, SimultaneousSavesNeverCross) {
  TempDir dir;
  const std::string a = dir.path("10А.kmr"), b = dir.path("11А.kmr");
  const std::string bytesA = std::string(1 << 20, 'a'), bytesB = std::string(1 << 20, 'b');
  int crossed = 0, failed = 0;
  for (int round = 0; round < 100; round++) {
    std::atomic<int> ready{0};
    Error ea, eb;
    auto save = [&](const std::string& path, const std::string& bytes, Error& e) {
      ready++;
      while (ready.load() < 2) {
      }
      e = writeFileAtomic(path, bytes);
    };
    std::thread ta(save, std::cref(a), std::cref(bytesA), std::ref(ea));
    std::thread tb(save, std::cref(b), std::cref(bytesB), std::ref(eb));
    ta.join();
    tb.join();
    failed += !ea.empty() + !eb.empty();
    crossed += (fileExists(a) && test::readAll(a) != bytesA) + (fileExists(b) && test::readAll(b) != bytesB);
  }
  EXPECT_EQ(crossed, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(test::readAll(a) == bytesA && test::readAll(b) == bytesB);
  EXPECT_TRUE(test::tempFilesBeside(a).empty());
}

TEST(Hostile, HtmlPagesAreReplacedWhole) {
  TempDir dir;
  auto p = NewProject();
  p->Normalize();
  const std::string page = dir.path("Расписание.html"), sheet = dir.path("Замены.html"),
                    report = dir.path("Отчёт.html");
  ASSERT_EQ(ExportHTML(*p, page), "");
  ASSERT_EQ(ExportSubsHTML(*p, "01.09.2025", 0, {}, sheet), "");
  SubReport rep = BuildSubReport(*p, {2025, 9, 1}, {2025, 9, 30});
  ASSERT_EQ(ExportSubReportHTML(*p, rep, report), "");
  EXPECT_TRUE(test::tempFilesBeside(page).empty());
  for (const std::string& f : {page, sheet, report}) {
    std::string before = test::readAll(f);
    // the temporary file cannot be written: the earlier page stays as it was
    const std::string blocked = tempPathFor(f);
    ASSERT_EQ(makeDirs(blocked), "");
    p->School = "Другая школа";
    Error e = f == page     ? ExportHTML(*p, f)
              : f == sheet ? ExportSubsHTML(*p, "02.09.2025", 1, {}, f)
                           : ExportSubReportHTML(*p, rep, f);
    EXPECT_NE(e, "");
    EXPECT_EQ(test::readAll(f), before);
    EXPECT_TRUE(dirExists(blocked));
  }
}

TEST(Hostile, SubstitutionsOutsideTheWeekAreSkippedEverywhere) {
  auto p = NewProject();
  p->Normalize();
  auto c = test::addRecord(*p, p->Classes);
  c->Name = "5А";
  auto s = test::addRecord(*p, p->Subjects);
  s->Name = "Математика";
  auto t = test::addRecord(*p, p->Teachers);
  t->Name = "Иванова";
  auto l = test::addLoad(*p, c->ID, s->ID, t->ID, 4);
  test::addSubst(*p, "01.09.2025", 0, 1, l->ID, t->ID, 0);
  test::addSubst(*p, "01.09.2025", 0, 14, l->ID, t->ID, 0);  // period out of range
  test::addSubst(*p, "01.09.2025", 7, 1, l->ID, t->ID, 0);   // day out of range
  test::addSubst(*p, "01.09.2025", 0, -3, l->ID, t->ID, 0);
  std::vector<SubstP> all(p->Subs.begin(), p->Subs.end());
  std::string html = subsHTML(*p, "01.09.2025", 0, all);
  size_t rows = 0;
  for (size_t k = 0; (k = html.find("урок снят", k)) != std::string::npos; k++) rows++;
  EXPECT_EQ(rows, 1u);
  EXPECT_EQ(html.find("<b>15</b>"), std::string::npos);
  EXPECT_EQ(html.find("<b>-2</b>"), std::string::npos);
  EXPECT_EQ(BuildSubReport(*p, {2025, 9, 1}, {2025, 9, 1}).Total, 1);
  EXPECT_EQ(SubsPicture(*p, all)[0].Lines.size(), 1u);
  // only unusable records: the sheet says there are none
  std::vector<SubstP> bad(all.begin() + 1, all.end());
  EXPECT_NE(subsHTML(*p, "01.09.2025", 0, bad).find("Замен нет"), std::string::npos);
}

#ifndef _WIN32

// A process saving a 20 MB project again and again is killed at random moments: the file on
// disk is always the old project or the new one, whole, and the next save still works.
TEST(Hostile, SaveKilledWhileWritingABigProject) {
  TempDir dir;
  std::string path = dir.path("Школа.kmr");
  auto make = [](char fill) {
    auto p = NewProject();
    p->Normalize();
    p->Note = std::string(size_t(20) << 20, fill);
    return p;
  };
  ProjectP a = make('a');
  ASSERT_EQ(a->Save(path), "");
  const std::string bytesA = EncodeProject(*a), bytesB = EncodeProject(*make('b'));
  uint32_t seed = 12345;
  for (int round = 0; round < 10; round++) {
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(done[0]);
      // what Save writes, without encoding it anew each time; a byte down the pipe after each
      for (int k = 0;; k++) {
        writeFileAtomic(path, k % 2 ? bytesA : bytesB);
        if (write(done[1], "s", 1) != 1) _exit(1);
      }
    }
    close(done[1]);
    // the first save of the round has got through (however busy the machine); then a random kill
    char c = 0;
    ASSERT_EQ(read(done[0], &c, 1), 1) << "round " << round;
    seed = seed * 1103515245u + 12345u;
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + (seed >> 16) % 600));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(done[0]);
    std::string now = test::readAll(path);
    ASSERT_TRUE(now == bytesA || now == bytesB) << "round " << round << ": " << now.size() << " bytes";
  }
  ASSERT_EQ(a->Save(path), "");  // over whatever temporary file the kill left
  EXPECT_EQ(test::readAll(path), bytesA);
  // and it removes what the kills left: nothing but the file stays
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.dir())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"Школа.kmr"});
}

// A save removes the temporary files that killed writes of that same file left, and only those:
// not another file's, not one whose writer still runs, nothing else of the name's kind.
TEST(Hostile, SaveRemovesOnlyItsOwnFilesLeftByEndedWriters) {
  TempDir dir;
  const std::string file = dir.path("10А.kmr"), other = dir.path("11А.kmr");
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  char buf[64];
  auto token = [&](long pid, int seq) {
    std::snprintf(buf, sizeof buf, "%lx%04x.%d", pid, 0xbeef, seq);
    return std::string(buf);
  };
  const std::string dead = tempPathFor(file, token(gone, 3)), deadLong = tempPathFor(file, token(gone, 12345)),
                    running = tempPathFor(file, token(getppid(), 3)),
                    sameIdEarlier = tempPathFor(file, token(getpid(), 4)),
                    othersDead = tempPathFor(other, token(gone, 3)), odd = dir.path("~$10А.kmr.tmp"),
                    folder = tempPathFor(file, token(gone, 5));
  for (const std::string& t : {dead, deadLong, running, sameIdEarlier, othersDead, odd}) test::writeAll(t, "old");
  ASSERT_EQ(makeDirs(folder), "");
  ASSERT_EQ(writeFileAtomic(file, "new"), "");
  EXPECT_EQ(test::readAll(file), "new");
  for (const std::string& t : {dead, deadLong, sameIdEarlier}) EXPECT_FALSE(fileExists(t)) << t;
  for (const std::string& t : {running, othersDead, odd}) EXPECT_EQ(test::readAll(t), "old") << t;
  EXPECT_TRUE(dirExists(folder));
}
#endif

}  // namespace
}  // namespace kel
