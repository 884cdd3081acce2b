// Saves under Windows' own rules: writers killed mid-write, temporary files held open, and
// folders near the system's path limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/text.h"
#include "support/appdata_scope_win.h"
#include "support/testutil.h"
#include "win/win32_win.h"

namespace kel {
namespace {

using test::TempDir;

// What a folder holds, by name.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(widen(folder))))
    names.push_back(narrow(e.path().filename().wstring()));
  return names;
}

// A process of this executable running the test named filter, with one variable set.
PROCESS_INFORMATION startSelf(const char* filter, const wchar_t* var, const std::string& value) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring cmd = L"\"" + std::wstring(exe) + L"\" --gtest_filter=" + widen(filter);
  SetEnvironmentVariableW(var, widen(value).c_str());
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  BOOL ok = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableW(var, nullptr);
  EXPECT_TRUE(ok);
  return pi;
}

// The killed writer: saves the file named in its variable again and again, and sets the event
// named beside it after the first save.
constexpr const wchar_t* kWriterVar = L"KEL_TEST_KILLED_WRITER";

TEST(HostileWin, SaveKilledWhileWritingLeavesNothingAfterTheNextSave) {
  if (std::string job = envW(kWriterVar); !job.empty()) {
    size_t bar = job.find('|');
    std::string path = job.substr(0, bar);
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, widen(job.substr(bar + 1)).c_str());
    const std::string a(size_t(20) << 20, 'a'), b(size_t(20) << 20, 'b');
    for (int k = 0;; k++) {
      writeFileAtomic(path, k % 2 ? a : b);
      if (k == 0) SetEvent(ready);
    }
  }
  TempDir dir;
  const std::string path = dir.path("Школа.kmr"), other = dir.path("11А.kmr");
  test::writeAll(path, "old");
  uint32_t seed = 777;
  for (int round = 0; round < 6; round++) {
    std::string event = "kel-writer-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(round);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, widen(event).c_str());
    // a killed writer of another file in the same folder as well
    PROCESS_INFORMATION pi = startSelf("HostileWin.SaveKilledWhileWritingLeavesNothingAfterTheNextSave", kWriterVar,
                                       (round == 5 ? other : path) + "|" + event);
    ASSERT_EQ(WaitForSingleObject(ready, 120000), WAIT_OBJECT_0) << "round " << round;
    seed = seed * 1103515245u + 12345u;
    Sleep(1 + (seed >> 16) % 600);
    TerminateProcess(pi.hProcess, 9);
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(ready);
  }
  std::vector<std::string> othersLeft;
  for (const std::string& t : test::tempFilesBeside(other))
    if (startsWith(t, "~$11А.kmr.")) othersLeft.push_back(t);
  ASSERT_EQ(writeFileAtomic(path, "whole"), "");
  EXPECT_EQ(test::readAll(path), "whole");
  std::vector<std::string> left = namesIn(dir.path("")), want = othersLeft;
  want.push_back("11А.kmr");
  want.push_back("Школа.kmr");
  std::sort(left.begin(), left.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(left, want);  // only the file, and what belongs to the other one
}

// A temporary file that a writer holds open cannot be removed: the save goes through and
// leaves it; once it is closed the next save removes it.
TEST(HostileWin, ATemporaryFileHeldOpenStaysAndTheSaveSucceeds) {
  TempDir dir;
  const std::string path = dir.path("10А.kmr");
  // a process that has ended
  PROCESS_INFORMATION pi = startSelf("HostileWin.NoSuchTest", L"KEL_TEST_UNUSED", "1");
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD gone = pi.dwProcessId;
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%lxbeef.", static_cast<unsigned long>(gone));
  const std::string held = tempPathFor(path, std::string(buf) + "1"), loose = tempPathFor(path, std::string(buf) + "2");
  test::writeAll(loose, "left");
  HANDLE h = CreateFileW(widen(held).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_EQ(writeFileAtomic(path, "new"), "");
  EXPECT_TRUE(fileExists(held));
  EXPECT_FALSE(fileExists(loose));
  CloseHandle(h);
  ASSERT_EQ(writeFileAtomic(path, "newer"), "");
  EXPECT_FALSE(fileExists(held));
  EXPECT_EQ(test::readAll(path), "newer");
}

// Targets whose temporary files pass the 259-unit limit: saved whole, and nothing else stays;
// a folder of 259 units holds no file, so the save there fails clearly and keeps the old one.
TEST(HostileWin, SavesInFoldersNearThePathLimit) {
  TempDir dir;
  std::string base = dir.path("");
  while (!base.empty() && base.back() == '\\') base.pop_back();
  auto deep = [&](size_t units, const std::string& name) {
    std::string folder = base;
    while (utf8ToUtf16(folder).size() + 1 + 40 + 3 + utf8ToUtf16(name).size() <= units)
      folder += "\\" + std::string(40, 'p');
    folder += "\\" + std::string(units - utf8ToUtf16(folder).size() - 2 - utf8ToUtf16(name).size(), 'x');
    EXPECT_EQ(makeDirs(folder), "");
    return folder + "\\" + name;
  };
  for (const auto& [units, name] : {std::pair<size_t, std::string>{255, "10А.kmr"},
                                    {259, "10А.kmr"},
                                    {252, "Расписание гимназии на 2025-2026 год.kmr"}}) {
    std::string path = deep(units, name);
    ASSERT_EQ(utf8ToUtf16(path).size(), units);
    SCOPED_TRACE(path);
    ASSERT_EQ(writeFileAtomic(path, "first"), "");
    ASSERT_EQ(writeFileAtomic(path, "second"), "");
    EXPECT_EQ(test::readAll(path), "second");
    EXPECT_EQ(namesIn(path.substr(0, path.rfind('\\'))), std::vector<std::string>{name});
  }
  std::string folder = base;
  while (utf8ToUtf16(folder).size() + 41 <= 259) folder += "\\" + std::string(40, 'q');
  folder += "\\" + std::string(259 - utf8ToUtf16(folder).size() - 1, 'y');
  ASSERT_EQ(utf8ToUtf16(folder).size(), 259u);
  ASSERT_EQ(makeDirs(folder), "");
  std::string path = folder + "\\10А.kmr";
  test::writeAll(path, "old");  // Wine knows no limit; Windows would need the long-path form
  Error e = writeFileAtomic(path, "new");
  EXPECT_EQ(e, "open " + path + ": " + kPathTooLongReason);
  EXPECT_EQ(test::readAll(path), "old");
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"10А.kmr"});
}

}  // namespace
}  // namespace kel
