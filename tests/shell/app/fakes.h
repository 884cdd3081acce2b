// A file system in memory and an application whose window, timers and dialogs are fakes.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/text.h"
#include "shell/app.h"
#include "shell/names.h"

namespace kel::test {

// Keeps files as path-to-bytes in a map and reports failures with the strings the tests compare
// against; writes are logged before any failure is decided, so failed attempts still count in
// writesTo.
class MemFS : public FileSys {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> dirs;
  std::set<std::string> unreadable;  // exist, but reading fails
  std::set<std::string> readOnlyFiles;  // marked read-only: never replaced, as the real one
  std::function<bool(const std::string&)> failWrite;
  std::vector<std::string> writes;  // every path written, in order

  FileData read(const std::string& path) override {
    // Unreadable paths fail before the map is searched, even if bytes are stored for them.
    if (unreadable.count(path)) return {"", "access denied"};
    auto it = files.find(path);
    if (it == files.end()) return {"", "no such file"};
    return {it->second, ""};
  }
  // Checks run in a fixed order: log the path, then failWrite, then the read-only set, and only
  // then replace the stored bytes.
  Error writeAtomic(const std::string& path, std::string_view data) override {
    writes.push_back(path);
    if (failWrite && failWrite(path)) return "disk full";
    // The message names the path and ends with kReadOnlyReason.
    if (readOnlyFiles.count(path)) return "replace " + path + ": " + kReadOnlyReason;
    files[path] = std::string(data);
    return {};
  }
  bool readOnly(const std::string& path) override { return readOnlyFiles.count(path) > 0; }
  bool exists(const std::string& path) override {
    // An unreadable path counts as existing even with no stored bytes.
    return files.count(path) || dirs.count(path) || unreadable.count(path);
  }
  Error makeDirs(const std::string& path) override {
    // Only records the folder; parents are not added and nothing can fail.
    dirs.insert(path);
    return {};
  }
  // Counts every logged write to path, failed ones included.
  int writesTo(const std::string& path) const {
    int n = 0;
    for (const auto& w : writes) n += w == path;
    return n;
  }
};

// The application over fakes: a clock in milliseconds drives its timers.
class TestApp : public AppCore {
 public:
  MemFS mem;
  int64_t now = 0;
  std::map<int, std::pair<int64_t, int>> timers;  // id -> (due, period)
  int clientW = 1216, clientH = 690, dpi = 96;
  std::string title;
  std::vector<std::string> log;  // page calls and repaints
  std::vector<std::pair<std::string, BoxStyle>> boxes;
  std::deque<bool> answers;  // answers of the next boxes; empty: No
  std::deque<std::string> dialogAnswers;
  std::vector<FileDialogSpec> dialogs;
  std::string docs = "/home/u/Documents", appData = "/home/u/AppData/Vintrel/Kelmora", appDataEnv = "/home/u/AppData";
  int appliedTheme = -1, redraws = 0, headerRepaints = 0, bandRepaints = 0;
  bool pageHandAnswer = false;

  // Points the core at the memory file system and lays out kTabCount tabs of width 60 at the
  // starting dpi.
  TestApp() {
    fs = &mem;
    tabX = calcTabs(std::vector<int>(kTabCount, 60), dpi);
  }

  // Runs the timers due up to now + ms, in time order.
  void advance(int64_t ms) {
    // Repeatedly picks the earliest timer due by end, ties going to the lowest id because the map
    // is ordered and the comparison is strict; e.g. from now 0, advance(120) fires a timer due at
    // 100 with period 50 once at now 100, makes it due at 150, and leaves now at 120.
    int64_t end = now + ms;
    for (;;) {
      int id = -1;
      int64_t due = end + 1;
      for (auto& [i, t] : timers)
        if (t.first <= end && t.first < due) {
          id = i;
          due = t.first;
        }
      if (id < 0) break;
      now = due;
      timers[id].first += timers[id].second;  // periodic until killed, as SetTimer is
      onTimer(id);
    }
    now = end;
  }
  bool armed(int id) const { return timers.count(id) > 0; }

  std::string workFile(const std::string& name) const { return joinPath(joinPath(docs, "Kelmora"), name); }

  // The first firing comes ms after the current clock, and the period is ms too.
  void sysSetTimer(int id, int ms) override { timers[id] = {now + ms, ms}; }
  void sysKillTimer(int id) override { timers.erase(id); }
  void sysInvalidate() override { log.push_back("invalidate"); }
  void sysInvalidateRect(const Area& r) override {
    // A repaint exactly HeadH(dpi) tall counts as the header, any other as a band.
    if (r.h == HeadH(dpi)) headerRepaints++;
    else bandRepaints++;
  }
  void sysRedrawAll() override { redraws++; }
  void sysTrackLeave() override {}
  void sysSetTitle(const std::string& t) override { title = t; }
  void sysClientSize(int& w, int& h) override {
    w = clientW;
    h = clientH;
  }
  int sysDpi() override { return dpi; }
  // Seven pixels per character, the same measure as width7 in geometry_test.cpp.
  int sysTextWidth(FontKind, std::string_view s) override { return 7 * static_cast<int>(runeCount(s)); }
  void sysFocusMain() override { log.push_back("focus"); }
  void sysApplyTheme(int i) override { appliedTheme = i; }
  bool sysMsgBox(const std::string& text, BoxStyle style) override {
    boxes.push_back({text, style});
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  std::string sysFileDialog(const FileDialogSpec& req) override {
    dialogs.push_back(req);
    // With no queued answer the dialog returns an empty string.
    if (dialogAnswers.empty()) return "";
    std::string a = dialogAnswers.front();
    dialogAnswers.pop_front();
    return a;
  }
  // Relative paths are taken from the folder /cwd.
  std::string sysFullPath(const std::string& p) override {
    // A leading slash or backslash, or any colon as in a drive letter, marks the path as already
    // full; empty input is returned unchanged.
    if (p.empty() || p[0] == '/' || p[0] == '\\' || p.find(':') != std::string::npos) return p;
    return joinPath("/cwd", p);
  }
  std::string sysDocumentsDir() override { return docs; }
  std::string sysAppDataDir() override { return appData; }
  std::string sysAppDataEnv() override { return appDataEnv; }
  void pageShow(int page, bool show) override {
    if (show) log.push_back("show " + itoa(page));
  }
  void pageLayout(int page, const Area& r) override {
    log.push_back("layout " + itoa(page) + " " + itoa(r.y) + " " + itoa(r.h));
  }
  void pageRefresh(int page) override { log.push_back("refresh " + itoa(page)); }
  void pageClick(int page, int x, int y) override { log.push_back("click " + itoa(page)); }
  bool pageHand(int page, int x, int y) override { return pageHandAnswer; }
};

}  // namespace kel::test
