#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "model/model.h"
#include "support/testutil.h"

using namespace kel;
using kel::test::readAll;
using kel::test::TempDir;
using kel::test::writeAll;

namespace {

std::string newProjectFile() {
  std::string s =
      "{\n"
      " \"version\": 1,\n"
      " \"school\": \"Моя школа\",\n"
      " \"year\": \"2026–2027\",\n"
      " \"days\": 5,\n"
      " \"periods\": 7,\n"
      " \"bells\": [\n";
  const char* bells[14] = {"08:30–09:15", "09:25–10:10", "10:30–11:15", "11:35–12:20", "12:30–13:15",
                           "13:25–14:10", "14:20–15:05", "15:15–16:00", "16:10–16:55", "17:05–17:50",
                           "18:00–18:45", "18:55–19:40", "19:50–20:35", "20:45–21:30"};
  for (int i = 0; i < 14; i++) s += std::string("  \"") + bells[i] + "\"" + (i < 13 ? ",\n" : "\n");
  s += " ],\n \"dayPer\": [\n";
  for (int i = 0; i < 6; i++) s += i < 5 ? "  0,\n" : "  0\n";
  s +=
      " ],\n"
      " \"calcSec\": 20,\n"
      " \"winWeight\": 1,\n"
      " \"accent\": 0,\n"
      " \"nextId\": 1,\n"
      " \"classes\": null,\n"
      " \"teachers\": null,\n"
      " \"subjects\": null,\n"
      " \"rooms\": null,\n"
      " \"loads\": null,\n"
      " \"lessons\": null,\n"
      " \"subs\": null\n"
      "}";
  return s;
}

ProjectP decode(const std::string& s) {
  auto r = DecodeProject(s);
  if (r.project) r.project->Normalize();
  return r.project;
}

}  // namespace

TEST(ProjectFile, NewProjectBytes) {
  auto p = NewProject();
  p->Normalize();
  std::string s = EncodeProject(*p);
  EXPECT_EQ(s, newProjectFile());
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n') + 1, 42);
}

TEST(ProjectFile, EmptyObjectGivesZeroedNormalizedProject) {
  auto p = decode("{}");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Version, 0);
  EXPECT_EQ(p->School, "");
  EXPECT_EQ(p->Days, 5);
  EXPECT_EQ(p->Periods, 7);
  ASSERT_EQ(p->Bells.size(), 14u);
  for (auto& b : p->Bells) EXPECT_EQ(b, "");
  EXPECT_EQ(p->DayPer.vec(), std::vector<int32_t>(6, 0));
  EXPECT_EQ(p->CalcSec, 15);
  EXPECT_EQ(p->WinWeight, 0);
  EXPECT_EQ(p->NextID, 1);
  EXPECT_TRUE(p->Classes.empty());
  EXPECT_TRUE(p->Classes.isNull());
  // a top-level null leaves the project at zero as well
  auto n = decode(" null ");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->CalcSec, 15);
}

TEST(ProjectFile, StrictRefusals) {
  const char* bad[] = {
      "",
      "   ",
      "\xEF\xBB\xBF",
      "[]",
      "7",
      "\"text\"",
      "{\"periods\": 7.0}",
      "{\"periods\": \"7\"}",
      "{\"days\": 1e3}",
      "{\"nextId\": 2147483648}",
      "{\"nextId\": -2147483649}",
      "{\"nextId\": 99999999999999999999999}",
      "{\"days\": true}",
      "{\"school\": 5}",
      "{\"classes\": {}}",
      "{\"classes\": [1]}",
      "{\"classes\": [{\"busy\": [1]}]}",
      "{\"teachers\": [{\"noGaps\": 1}]}",
      "{} {}",
      "{\"days\": 5,}",
      "{\"days\": 5} x",
      "{'days': 5}",
  };
  for (const char* s : bad) {
    auto r = DecodeProject(s);
    EXPECT_FALSE(r.project) << s;
    EXPECT_EQ(r.err, kDamagedFileText) << s;
  }
}

TEST(ProjectFile, LenientReading) {
  // keys match without regard to case, the exact key first; later duplicates win;
  // unknown keys are ignored; out-of-range values are normalised
  auto p = decode(R"({"DAYS": 3, "Periods": 6, "periods": 8, "periods": 9, "theme": {"a": [1, 2]},
                      "school": "A", "SCHOOL": "B", "calcSec": null, "nextId": -2147483648,
                      "classes": [null, {"ID": 4, "Name": "5А"}]})");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Days, 3);
  EXPECT_EQ(p->Periods, 9);
  EXPECT_EQ(p->School, "B");
  EXPECT_EQ(p->CalcSec, 15);
  ASSERT_EQ(p->Classes.size(), 1u);  // the null element is skipped
  EXPECT_EQ(p->Classes[0]->Name, "5А");
  EXPECT_EQ(p->Classes[0]->Busy.size(), 84u);
  EXPECT_EQ(p->NextID, 5);
  EXPECT_EQ(EncodeProject(*p).find("theme"), std::string::npos);

  auto q = decode(R"({"days": 9})");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->Days, 5);
}

TEST(ProjectFile, EscapingBothWays) {
  auto p = NewProject();
  p->School = "<a&b> \"q\" \\ \n\r\t\b\f\x01\x1f \xE2\x80\xA8\xE2\x80\xA9 Ж";
  p->Year = std::string("x\xFFy");
  p->Normalize();
  std::string s = EncodeProject(*p);
  EXPECT_NE(s.find(R"("school": "\u003ca\u0026b\u003e \"q\" \\ \n\r\t\b\f\u0001\u001f \u2028\u2029 Ж")"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find(R"("year": "x\ufffdy")"), std::string::npos);
  auto back = decode(s);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->School, p->School);
  EXPECT_EQ(back->Year, "x\xEF\xBF\xBDy");
}

TEST(ProjectFile, InvalidUtf8AndSurrogatesReadAsReplacement) {
  auto p = decode("{\"school\": \"a\xFF\xC0z\", \"year\": \"\\ud83d\\ude00 \\ud800 \\udc00 \\u0416\"}");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->School, "a\xEF\xBF\xBD\xEF\xBF\xBDz");
  EXPECT_EQ(p->Year, "\xF0\x9F\x98\x80 \xEF\xBF\xBD \xEF\xBF\xBD Ж");
}

TEST(ProjectFile, NullVersusEmptyListRoundTrip) {
  auto p = decode(R"({"classes": [], "teachers": null, "rooms": [{"id": 1, "name": "1"}]})");
  ASSERT_TRUE(p);
  std::string s = EncodeProject(*p);
  EXPECT_NE(s.find("\"classes\": [],"), std::string::npos);
  EXPECT_NE(s.find("\"teachers\": null,"), std::string::npos);
  EXPECT_NE(s.find("\"subjects\": null,"), std::string::npos);
  // a list that held elements and was emptied is written as []
  p->DeleteRoom(1);
  s = EncodeProject(*p);
  EXPECT_NE(s.find("\"rooms\": [],"), std::string::npos);
  auto again = decode(s);
  ASSERT_TRUE(again);
  EXPECT_EQ(EncodeProject(*again), s);
}

// Lists of records are made element by element while the file is read: a list given again
// replaces the earlier one, members nobody reads are passed over whatever they hold, and a
// fault anywhere, even after the last record, still refuses the whole file.
TEST(ProjectFile, RecordListsReadElementByElement) {
  struct Case {
    const char* text;
    const char* classes;  // the names, or "null" for a list never held
  };
  const Case cases[] = {
      {R"({"classes": [{"id": 1, "name": "5А"}], "Classes": [{"id": 2, "name": "6Б"}, null, {"name": "7В"}]})",
       "6Б,7В"},
      {R"({"classes": [{"id": 1, "name": "5А"}], "classes": null})", "null"},
      {R"({"classes": [{"id": 1, "name": "5А"}], "CLASSES": []})", ""},
      {R"({"old": {"classes": [{"id": 9, "name": "X"}]}, "classes": [{"name": "5А", "x": [[{"a": 1}]]}]})", "5А"},
      {R"({"classes": [{"name": "5А"}, {"name": "6Б", "busy": [true, null]}], "x": [1, [2, {"y": 3}]], "z": 4})",
       "5А,6Б"},
      {R"({"classes": [{"name": "5А", "name": "6Б"}], "subs": [{"date": "01.09.2026"}, null]})", "6Б"},
  };
  for (const Case& c : cases) {
    auto r = DecodeProject(c.text);
    ASSERT_TRUE(r.project) << c.text;
    std::string names = r.project->Classes.isNull() ? "null" : "";
    for (auto& cl : r.project->Classes) names += (names.empty() ? "" : ",") + cl->Name;
    EXPECT_EQ(names, c.classes) << c.text;
  }
  EXPECT_EQ(DecodeProject(cases[5].text).project->Subs.size(), 1u);

  const char* damaged[] = {
      R"({"classes": [{"id": 1}, {"id": "2"}]})",
      R"({"classes": [{"id": 1}, []]})",
      R"({"subs": [{"date": "01.09.2026"}], "subs": 3})",
      R"({"classes": [{"id": 1}])",
      R"({"classes": [{"id": 1}]], "days": 4})",
      R"({"x": [{"id": 1}}, "days": 4})",
      R"([{"classes": []}])",
  };
  for (const char* d : damaged) EXPECT_EQ(DecodeProject(d).err, kDamagedFileText) << d;
}

TEST(ProjectFile, DeepNestingNeverCrashes) {
  std::string deep = "{\"x\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
  EXPECT_FALSE(DecodeProject(deep).project);
  std::string shallow = "{\"x\": " + std::string(100, '[') + std::string(100, ']') + ", \"days\": 4}";
  auto p = decode(shallow);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Days, 4);
}

TEST(ProjectFile, SaveAndLoadThroughFiles) {
  TempDir dir;
  std::string path = dir.path("Школа.kmr");
  auto p = NewProject();
  p->Normalize();
  auto c = std::make_shared<Class>();
  c->ID = p->NewID();
  c->Name = "7Б";
  p->Classes.push_back(c);
  p->Normalize();
  ASSERT_EQ(p->Save(path), "");
  ASSERT_EQ(p->Save(path), "");  // over an existing file
  EXPECT_TRUE(kel::test::tempFilesBeside(path).empty());
  std::string bytes = readAll(path);
  EXPECT_EQ(bytes, EncodeProject(*p));

  auto r = LoadProject(path);
  ASSERT_TRUE(r.project) << r.err;
  EXPECT_EQ(EncodeProject(*r.project), bytes);

  // a byte-order mark is dropped
  writeAll(path, "\xEF\xBB\xBF" + bytes);
  r = LoadProject(path);
  ASSERT_TRUE(r.project) << r.err;
  EXPECT_EQ(r.project->Classes[0]->Name, "7Б");

  // missing file: the system's error, not the damaged-file text
  r = LoadProject(dir.path("нет.kmr"));
  EXPECT_FALSE(r.project);
  EXPECT_FALSE(r.err.empty());
  EXPECT_NE(r.err, kDamagedFileText);
}

// A file holds one value, white space after it and one byte-order mark at most: anything
// more is damage, and the file stays as it was.
TEST(ProjectFile, OnlyOneValueAndOneMark) {
  TempDir dir;
  auto demo = NewProject();
  demo->Normalize();
  demo->School = "Гимназия";
  const std::string whole = EncodeProject(*demo), bom = "\xEF\xBB\xBF", nul(1, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"a value, a NUL, a whole school", R"({"school": "A"})" + nul + whole, false},
      {"a value, a NUL and garbage", whole + nul + "garbage", false},
      {"a value and a NUL", whole + nul, false},
      {"a NUL inside the white space", whole + " " + nul + " ", false},
      {"two marks", bom + bom + whole, false},
      {"a second value", whole + " {}", false},
      {"garbage", whole + "x", false},
      {"only the mark", bom, false},
      {"one mark", bom + whole, true},
      {"white space after", whole + " \r\n\t\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.path("школа.kmr");
    writeAll(path, c.bytes);
    LoadResult r = LoadProject(path);
    EXPECT_EQ(r.project != nullptr, c.loads) << r.err;
    if (c.loads) {
      EXPECT_EQ(r.project->School, "Гимназия");
    } else {
      EXPECT_EQ(r.err, kDamagedFileText);
    }
    EXPECT_EQ(readAll(path), c.bytes);
  }
}

TEST(ProjectFile, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  std::string path = dir.path("a.kmr");
  writeAll(path, "old");
  // the temporary file cannot be created: a folder stands in its place, and stays there
  const std::string blocked = tempPathFor(path);
  ASSERT_EQ(makeDirs(blocked), "");
  auto p = NewProject();
  p->Normalize();
  Error e = p->Save(path);
  EXPECT_NE(e, "");
  EXPECT_NE(e.find(path), std::string::npos) << e;  // the user's file, not the temporary one
  EXPECT_EQ(e.find("~$"), std::string::npos) << e;
  EXPECT_TRUE(dirExists(blocked));
  EXPECT_EQ(readAll(path), "old");
  // a missing folder
  EXPECT_NE(p->Save(dir.path("missing/b.kmr")), "");
}

TEST(ProjectFile, NumbersAtTheEdgesOfInt32) {
  auto p = decode(R"({"nextId": 2147483647, "rooms": [{"id": 2147483647, "name": "x", "capacity": -2147483648}],
                      "loads": [{"id": 3, "hours": 2147483647, "doubles": 2147483647}],
                      "lessons": [{"load": 3, "day": 0, "per": 2147483647, "len": 2}]})");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->NextID, INT32_MAX);
  EXPECT_EQ(p->NewID(), INT32_MAX);
  EXPECT_EQ(p->NextID, INT32_MAX);
  EXPECT_EQ(p->Rooms[0]->Capacity, 1);
  EXPECT_EQ(p->Loads[0]->Doubles, INT32_MAX / 2);
  EXPECT_TRUE(p->Lessons.empty());
  EXPECT_EQ(p->TotalHours(), INT32_MAX);
}

// What a save writes must open again: the limit of a save is the limit of a read. ("<" is
// written as six bytes, which keeps the texts of these projects short.)
TEST(ProjectFile, SaveStopsAtTheSizeThatOpens) {
  TempDir dir;
  std::string path = dir.path("big.kmr");
  auto p = NewProject();
  p->Normalize();
  p->Note = "x";
  size_t rest = EncodeProject(*p).size() - 1, room = kProjectFileLimit - rest;
  // exactly at the limit: written, and the reading takes it whole
  p->Note = std::string(room / 6, '<') + std::string(room % 6, 'x');
  ASSERT_EQ(p->Save(path), "");
  LimitedFile f = readFileLimited(path, kProjectFileLimit);
  EXPECT_FALSE(f.tooLarge);
  EXPECT_EQ(f.data.size(), kProjectFileLimit);
  EXPECT_EQ(f.data, EncodeProject(*p));
  f = {};
  // one byte more: refused, and the file that opens stays
  writeAll(path, "old");
  p->Note += 'x';
  Error e = p->Save(path);
  EXPECT_EQ(e, "проект занял бы 65 МБ, а открыть можно файл не больше 64 МБ; файл не записан, прежний остался как был");
  EXPECT_EQ(readAll(path), "old");
  EXPECT_TRUE(kel::test::tempFilesBeside(path).empty());
}

TEST(ProjectFile, SizeWarningNearTheLimit) {
  const size_t mb = size_t(1) << 20;
  struct Case {
    size_t bytes;
    const char* warning;  // nullptr: none
  } cases[] = {
      {1000, nullptr},
      {kProjectWarnSize - 1, nullptr},
      {kProjectWarnSize, "Файл проекта занимает 58 МБ из 64 МБ, которые программа может открыть: удалите лишнее "
                         "(старые замены, ненужные записи)"},
      {kProjectFileLimit - mb + 1, "Файл проекта занимает 64 МБ из 64 МБ, которые программа может открыть: удалите "
                                   "лишнее (старые замены, ненужные записи)"},
      {kProjectFileLimit, "Файл проекта занимает 64 МБ из 64 МБ, которые программа может открыть: удалите лишнее "
                          "(старые замены, ненужные записи)"},
      {kProjectFileLimit + 1, nullptr},  // not written at all: projectSizeError says so
  };
  for (const auto& c : cases) {
    EXPECT_EQ(projectSizeWarning(c.bytes), c.warning ? c.warning : "") << c.bytes;
    EXPECT_EQ(projectSizeError(c.bytes).empty(), c.bytes <= kProjectFileLimit) << c.bytes;
  }
  EXPECT_EQ(projectSizeError(size_t(69) * mb - 5),
            "проект занял бы 69 МБ, а открыть можно файл не больше 64 МБ; файл не записан, прежний остался как был");
}

// A file the user made read-only keeps its content and its protection.
TEST(ProjectFile, ReadOnlyFileIsNotReplaced) {
  namespace fs = std::filesystem;
  TempDir dir;
  std::string path = dir.path("Школа.kmr");
  fs::path native(std::u8string(path.begin(), path.end()));
  writeAll(path, "old");
  EXPECT_FALSE(isReadOnly(path));
  fs::permissions(native, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(isReadOnly(path));
  auto p = NewProject();
  p->Normalize();
  Error e = p->Save(path);
  EXPECT_EQ(e, "replace " + path + ": " + kReadOnlyReason);
  EXPECT_EQ(readAll(path), "old");
  EXPECT_TRUE(isReadOnly(path));
  EXPECT_TRUE(kel::test::tempFilesBeside(path).empty());
  EXPECT_NE(writeFileAtomic(path, "new"), "");
  EXPECT_EQ(readAll(path), "old");
  // a folder or a missing file is not a read-only file
  EXPECT_FALSE(isReadOnly(dir.path("")));
  EXPECT_FALSE(isReadOnly(dir.path("нет.kmr")));
  fs::permissions(native, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(p->Save(path), "");
}

// Run by full_disk.sh, with KEL_FULL_DISK naming a folder on a file system of 1 MiB.
TEST(FullDisk, FailedSaveSaysWhyInTheSystemsWords) {
  const char* dir = std::getenv("KEL_FULL_DISK");
  if (!dir || !*dir) GTEST_SKIP() << "run by full_disk.sh";
#ifdef _WIN32
  std::string path = std::string(dir) + "\\big20.kmr";
#else
  std::string path = std::string(dir) + "/big20.kmr";
#endif
  writeAll(path, "old");
  auto p = NewProject();
  p->Normalize();
  p->Note = std::string(size_t(4) << 20, 'x');
  Error e = p->Save(path);
  std::string lead = "write " + path + ": ";
  ASSERT_EQ(e.substr(0, lead.size()), lead) << e;  // the user's file, not the temporary one
  std::string reason = e.substr(lead.size());
  std::printf("full disk: %s\n", reason.c_str());
  EXPECT_EQ(reason.find("Invalid argument"), std::string::npos) << e;
#ifndef _WIN32
  EXPECT_EQ(reason, std::strerror(ENOSPC));
#else
  EXPECT_NE(reason, std::strerror(ENOSPC));  // the system's text, not the C runtime's
  EXPECT_FALSE(reason.empty());
#endif
  EXPECT_EQ(readAll(path), "old");
  EXPECT_TRUE(kel::test::tempFilesBeside(path).empty());  // the room it took is given back
}
