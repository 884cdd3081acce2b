/*
 * Drives the application shell through a test double whose clock, files, dialogs and message boxes
 * all live in memory. The tests cover autosave timing, first-save names, save-copy and open, what
 * is refused while a solve runs, page switching and mouse hits, and start-up with a command-line
 * argument. Each AppCase starts from the same state: settings read, a default project made, the
 * first page shown and the call log cleared. Time moves only through advance, so timer checks are
 * exact millisecond counts. Failures come from setting failWrite, readOnlyFiles or unreadable on
 * the in-memory files before the action.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "model/demo.h"

using namespace kel;
using kel::test::TestApp;

namespace {

// Fixture that runs the three start-up steps and then clears the log, so a test's log comparisons
// see only the calls that test made.
struct AppCase : ::testing::Test {
  TestApp app;
  void SetUp() override {
    app.initConfig();
    app.initProject();
    app.showFirstPage();
    app.log.clear();
  }
  // Returns the first in-memory file whose path starts with the work folder, which is workFile of
  // an empty name, or an empty string when there is none; it suits tests where at most one such
  // file is expected.
  std::string onlyWorkFile() const {
    std::string dir = app.workFile("");
    for (const auto& [p, d] : app.mem.files)
      if (p.rfind(dir, 0) == 0) return p;
    return "";
  }
  // Counts writes rather than checking that the file exists, so a second save of unchanged content
  // still adds one.
  int savesOf(const std::string& p) const { return app.mem.writesTo(p); }
  // The settings file's text as last written; comparing it before and after an action shows
  // whether a settings write happened.
  std::string configText() { return app.mem.files[app.cfgFile.path]; }
};

// Fresh start: home page shown, theme 10 applied and stored, nothing dirty, no path yet, the
// school tab set to the classes page and no tab hovered.
TEST_F(AppCase, StartUpState) {
  EXPECT_EQ(app.cur, pageHome);
  EXPECT_EQ(app.appliedTheme, 10);
  EXPECT_EQ(app.cfg.Theme, 10);
  EXPECT_FALSE(app.dirty);
  EXPECT_EQ(app.school, pageClasses);
  EXPECT_EQ(app.tabHov, -1);
  EXPECT_TRUE(app.path.empty());
  EXPECT_EQ(app.proj->School, "Моя школа");
  EXPECT_TRUE(app.mem.dirs.count(app.appData));
  EXPECT_TRUE(app.mem.exists(app.cfgFile.path));  // the default theme was stored once
}

// Autosave waits for a pause: each change restarts the wait. With changes at 0, 500 and 1000 ms
// the save comes at 1000 + 1200 = 2200 ms, not 1200 ms after the first change. That first save
// names a file in the work folder and makes it the path, the last-opened entry and the only recent
// file.
TEST_F(AppCase, ThreeChangesGiveOneSaveAfterTheLast) {
  app.changed();
  app.advance(500);
  app.changed();
  app.advance(500);
  app.changed();
  EXPECT_EQ(app.title, "Kelmora — составление расписания");
  // 1199 ms after the last change nothing is written yet; one more millisecond writes it.
  app.advance(1199);
  EXPECT_TRUE(onlyWorkFile().empty());
  app.advance(1);
  std::string file = app.workFile("Расписание.kmr");
  EXPECT_EQ(onlyWorkFile(), file);
  EXPECT_EQ(savesOf(file), 1);
  EXPECT_FALSE(app.dirty);
  EXPECT_EQ(app.path, file);
  EXPECT_EQ(app.title, "Расписание — Kelmora");
  EXPECT_EQ(app.cfg.Last, file);
  EXPECT_EQ(app.cfg.Recent, std::vector<std::string>{file});
  EXPECT_NE(configText().find("Расписание.kmr"), std::string::npos);
  // Ten more quiet seconds bring no second save, and the autosave timer is no longer armed.
  app.advance(10000);
  EXPECT_EQ(savesOf(file), 1);
  EXPECT_FALSE(app.armed(timerAutosave));
  // The saved file is the project.
  LoadResult r = loadProjectFile(app.mem, file);
  ASSERT_TRUE(r.project);
  // Comparing encodings checks that the loaded file equals the live project as far as the encoder
  // sees.
  EXPECT_EQ(EncodeProject(*r.project), EncodeProject(*app.proj));
}

// scheduleChanged marks dirty and repaints the header without bumping dataVer; changed() bumps
// dataVer by exactly one and ends with an invalidate.
TEST_F(AppCase, DataVersionAndScheduleChanges) {
  int v = app.dataVer;
  app.scheduleChanged();
  EXPECT_EQ(app.dataVer, v);
  EXPECT_TRUE(app.dirty);
  EXPECT_GT(app.headerRepaints, 0);
  app.changed();
  EXPECT_EQ(app.dataVer, v + 1);
  EXPECT_EQ(app.log.back(), "invalidate");
}

// While solving, the timer stays armed and the save is postponed in 2 s steps. Firing at 1200, it
// moves on to 3200, 5200, 7200 and then 9200. So once solving ends at 7200, 1999 ms later it is
// still dirty and 1 ms more saves.
TEST_F(AppCase, AutosaveWaitsForTheSolve) {
  app.solving = true;
  app.changed();
  app.advance(1200);
  EXPECT_TRUE(app.dirty);
  EXPECT_TRUE(app.armed(timerAutosave));
  app.advance(2000 * 3);
  EXPECT_TRUE(app.dirty);  // postponed in 2-second steps
  app.solving = false;
  app.advance(1999);
  EXPECT_TRUE(app.dirty);
  app.advance(1);
  EXPECT_FALSE(app.dirty);  // within 2 s of the solve's end
}

// With Расписание.kmr and Расписание (2).kmr taken, the first free number is 3.
TEST_F(AppCase, FreeNamesForFirstSaves) {
  app.mem.files[app.workFile("Расписание.kmr")] = "{}";
  app.mem.files[app.workFile("Расписание (2).kmr")] = "{}";
  ASSERT_TRUE(app.saveNow(false));
  EXPECT_EQ(app.path, app.workFile("Расписание (3).kmr"));
  EXPECT_TRUE(app.mem.dirs.count(joinPath(app.docs, "Kelmora")));  // the work folder is made

  // A new project clears the path, so the next save picks a fresh name from the school name.
  app.setProject(NewProject(), "");
  app.proj->School = "Гимназия «Лицей» № 5: 10/11";
  ASSERT_TRUE(app.saveNow(true));
  // From «Лицей», the colon and the slash are dropped, while letters, digits, spaces and № stay.
  EXPECT_EQ(app.path, app.workFile("Гимназия Лицей № 5 1011.kmr"));
  EXPECT_EQ(app.status, "Сохранено: " + app.path);
  EXPECT_FALSE(app.statusE);
}

// A failing first save keeps the chosen path for the retry but leaves the settings and their file
// untouched, so a file never written never enters the recent list.
TEST_F(AppCase, FailedFirstSaveIsNotRemembered) {
  Config before = app.cfg;
  std::string configBefore = configText();
  app.mem.failWrite = [](const std::string& p) { return endsWith(p, ".kmr"); };
  app.changed();
  app.advance(1200);
  EXPECT_TRUE(app.dirty);
  // disk full is the error text the fake gives for a failed write.
  EXPECT_EQ(app.saveErr, "disk full");
  EXPECT_EQ(app.status, "Не удалось сохранить: disk full");
  EXPECT_TRUE(app.statusE);
  EXPECT_EQ(app.path, app.workFile("Расписание.kmr"));  // kept for the next try
  EXPECT_EQ(app.cfg, before);
  EXPECT_EQ(configText(), configBefore);
  // The status times out and the save-error hint shows.
  app.advance(6000);
  EXPECT_TRUE(app.status.empty());
  EXPECT_EQ(app.currentStatus(0).text, "Не удалось сохранить файл — нажмите «Сохранить копию»");
  // The next change saves, and only now the file is remembered.
  app.mem.failWrite = nullptr;
  app.changed();
  app.advance(1200);
  EXPECT_FALSE(app.dirty);
  EXPECT_TRUE(app.saveErr.empty());
  EXPECT_EQ(app.cfg.Last, app.workFile("Расписание.kmr"));
  EXPECT_EQ(app.currentStatus(0).text, "Файл: Расписание.kmr — изменения сохраняются автоматически");
}

// The status clears 6000 ms after the latest setStatus. A new message restarts that wait, so at
// 3000 + 5999 it still shows and one more millisecond clears it and disarms the timer.
TEST_F(AppCase, StatusMessageTimesOut) {
  app.setStatus("Готово", false);
  app.advance(3000);
  app.setStatus("Ещё", true);  // restarts the 6 s
  app.advance(5999);
  EXPECT_EQ(app.status, "Ещё");
  app.advance(1);
  EXPECT_TRUE(app.status.empty());
  EXPECT_FALSE(app.armed(timerStatus));
}

// After a failed autosave, save-copy writes to the chosen path, made absolute against /cwd, and
// adopts it as the project's file.
TEST_F(AppCase, SaveCopyBecomesTheProjectsFile) {
  app.mem.failWrite = [](const std::string& p) { return endsWith(p, ".kmr"); };
  app.changed();
  app.advance(1200);
  ASSERT_FALSE(app.saveErr.empty());
  app.mem.failWrite = nullptr;
  app.dialogAnswers.push_back("copies/Школа.kmr");
  app.saveAs();
  ASSERT_EQ(app.dialogs.size(), 1u);
  EXPECT_TRUE(app.dialogs[0].save);
  EXPECT_EQ(app.dialogs[0].title, "Сохранить копию расписания");
  EXPECT_EQ(app.dialogs[0].initName, "Расписание — копия.kmr");
  EXPECT_EQ(app.dialogs[0].defExt, "kmr");
  EXPECT_EQ(app.dialogs[0].filter, "Расписание Kelmora (*.kmr)|*.kmr|Все файлы (*.*)|*.*");
  // The start folder is the work folder without its trailing separator: workFile("") ends in one,
  // hence size() - 1.
  EXPECT_EQ(app.dialogs[0].initDir, app.workFile("").substr(0, app.workFile("").size() - 1));
  std::string abs = joinPath("/cwd", "copies/Школа.kmr");  // made absolute
  EXPECT_EQ(app.path, abs);
  EXPECT_EQ(app.cfg.Last, abs);
  EXPECT_FALSE(app.dirty);
  EXPECT_EQ(app.status, "Сохранено: " + abs + " — дальше изменения пишутся в этот файл");
  EXPECT_EQ(app.title, "Школа — Kelmora");
  app.advance(6000);
  EXPECT_EQ(app.currentStatus(0).text, "Файл: Школа.kmr — изменения сохраняются автоматически");
  // The next copy proposes "Школа — копия.kmr"; a failing copy changes nothing.
  app.mem.failWrite = [](const std::string&) { return true; };
  app.dialogAnswers.push_back("/x/y.kmr");
  app.saveAs();
  // The proposal follows the current file's base name; a copy whose write fails shows an error box
  // and keeps the earlier path.
  EXPECT_EQ(app.dialogs[1].initName, "Школа — копия.kmr");
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, "Не удалось сохранить файл:\ndisk full");
  EXPECT_EQ(app.boxes[0].second, BoxStyle::Error);
  EXPECT_EQ(app.path, abs);
}

// An empty school name proposes the default name. An empty dialogAnswers queue acts as a cancel,
// so no path is set.
TEST_F(AppCase, SaveCopyOfAnEmptySchoolName) {
  app.proj->School = "";
  app.saveAs();  // cancelled
  EXPECT_EQ(app.dialogs.at(0).initName, "Расписание.kmr");
  EXPECT_TRUE(app.path.empty());
}

// Open loads the chosen file, adopts its path, puts it first among the recent files and sets an
// Открыто status.
TEST_F(AppCase, OpenReplacesTheProject) {
  ProjectP other = NewProject();
  other->School = "Лицей";
  std::string file = "/data/Лицей.kmr";
  ASSERT_EQ(saveProjectFile(app.mem, *other, file), "");
  app.dialogAnswers.push_back(file);
  app.open();
  EXPECT_EQ(app.dialogs.at(0).title, "Открыть расписание");
  EXPECT_FALSE(app.dialogs[0].save);
  EXPECT_EQ(app.proj->School, "Лицей");
  EXPECT_EQ(app.path, file);
  EXPECT_EQ(app.status, "Открыто: Лицей.kmr");
  EXPECT_EQ(app.cfg.Recent.front(), file);
  // setProject refreshes and lays out the current page, then repaints.
  std::vector<std::string> tail(app.log.end() - 3, app.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"refresh 0", "layout 0 106 584", "invalidate"}));

  // Unparsable content gives an error box and keeps the current file as the path.
  app.dialogAnswers.push_back("/data/broken.kmr");
  app.mem.files["/data/broken.kmr"] = "{";
  app.open();
  EXPECT_EQ(app.boxes.back().second, BoxStyle::Error);
  EXPECT_TRUE(startsWith(app.boxes.back().first, "Не удалось открыть файл:\n"));
  EXPECT_EQ(app.path, file);

  // a killed save's temporary file holds a whole project, yet is never opened as one: later
  // saves of its own file remove it
  const std::string temp = "/data/~$Лицей.kmr.3e8a1b2.7.tmp";
  app.mem.files[temp] = app.mem.files[file];
  app.dialogAnswers.push_back(temp);
  app.open();
  // The same bytes as the real project are refused because of the name alone, and the recent list
  // is left unchanged.
  EXPECT_EQ(app.boxes.back().first, "Не удалось открыть файл:\nэто временный файл сохранения, а не проект Kelmora");
  EXPECT_EQ(app.path, file);
  EXPECT_EQ(app.cfg.Recent.front(), file);
}

// A file with more after its value is refused, and the next saves never touch it.
TEST_F(AppCase, DamagedFileStaysAsItWas) {
  ASSERT_TRUE(app.saveNow(false));
  std::string own = app.path, damaged = "/data/10А.kmr";
  ProjectP school = NewProject();
  school->School = "Вторая школа";
  // Valid JSON, then a NUL byte, then a whole second project: the test expects the file refused
  // entirely rather than either part loaded.
  app.mem.files[damaged] = std::string(R"({"school": "A"})") + '\0' + EncodeProject(*school);
  const std::string bytes = app.mem.files[damaged];
  app.dialogAnswers.push_back(damaged);
  app.open();
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, std::string("Не удалось открыть файл:\n") + kDamagedFileText);
  EXPECT_EQ(app.proj->School, "Моя школа");
  EXPECT_EQ(app.path, own);
  // Change, autosave and close: the own file gets two writes (saveNow and the autosave) and the
  // damaged file none.
  app.changed();
  app.advance(kAutosaveMs);
  app.onClose();
  EXPECT_EQ(app.mem.files[damaged], bytes);
  EXPECT_EQ(savesOf(damaged), 0);
  EXPECT_EQ(savesOf(own), 2);
}

// With every write failing, replacing a dirty project first asks the close question; No stops
// before the file dialog opens.
TEST_F(AppCase, ReplacingAfterAFailedSaveAsks) {
  app.proj->School = "Несохранённая";
  app.changed();
  app.mem.failWrite = [](const std::string&) { return true; };
  ProjectP other = NewProject();
  app.mem.files["/data/b.kmr"] = EncodeProject(*other);

  app.dialogAnswers.push_back("/data/b.kmr");
  app.answers.push_back(false);
  app.open();
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].second, BoxStyle::WarnQuestion);
  EXPECT_EQ(app.boxes[0].first, kCloseQuestion);
  EXPECT_TRUE(app.dialogs.empty());  // No: no dialog, the project stays
  EXPECT_EQ(app.proj->School, "Несохранённая");
  EXPECT_TRUE(app.dirty);

  app.loadDemo();  // no answer is No again
  EXPECT_EQ(app.proj->School, "Несохранённая");
  app.proj->Classes.push_back(std::make_shared<Class>());
  app.answers = {true, false};  // Yes to "new", No to dropping the changes
  app.newProject();
  EXPECT_EQ(app.proj->School, "Несохранённая");

  // Yes drops the unsaved changes: the file opens and the project is clean.
  app.answers.push_back(true);
  app.open();
  EXPECT_EQ(app.path, "/data/b.kmr");
  EXPECT_FALSE(app.dirty);
}

// A project with no classes is replaced without a question, and the new project lands on the
// settings page with a hint.
TEST_F(AppCase, NewAndDemo) {
  app.newProject();  // no classes: nothing to ask
  EXPECT_TRUE(app.boxes.empty());
  EXPECT_EQ(app.cur, pageSettings);
  EXPECT_EQ(app.status, "Новое расписание: укажите название школы и режим занятий");

  app.loadDemo();
  EXPECT_EQ(app.proj->Classes.size(), 12u);
  EXPECT_TRUE(app.path.empty());
  EXPECT_EQ(app.cur, pageSettings);
  EXPECT_EQ(app.status, "Открыт пример: 12 классов, 23 учителя. Перейдите в «Расписание» и нажмите «Составить»");

  // The demo has 12 classes, so now newProject asks; the empty answers queue counts as No.
  app.newProject();
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].second, BoxStyle::Question);
  EXPECT_EQ(app.proj->Classes.size(), 12u);  // No keeps the demo
}

// While solving, open, saveAs, newProject and loadDemo all stop before any dialog, leaving the
// empty default project on the home page.
TEST_F(AppCase, NothingReplacesTheProjectWhileSolving) {
  app.solving = true;
  app.dialogAnswers = {"/a.kmr", "/b.kmr"};
  app.open();
  app.saveAs();
  app.newProject();
  app.loadDemo();
  EXPECT_TRUE(app.dialogs.empty());
  EXPECT_EQ(app.proj->Classes.size(), 0u);
  EXPECT_EQ(app.cur, pageHome);
}

// A first switch logs focus, layout, refresh, show, a second layout and invalidate; switching to
// the current page logs nothing. pageLoad does not move app.school off pageTeachers.
TEST_F(AppCase, SwitchPageOrderAndGuards) {
  app.switchPage(pageTeachers);
  EXPECT_EQ(app.log, (std::vector<std::string>{"focus", "layout 2 160 530", "refresh 2", "show 2",
                                               "layout 2 160 530", "invalidate"}));
  EXPECT_EQ(app.school, pageTeachers);
  app.log.clear();
  app.switchPage(pageTeachers);
  EXPECT_TRUE(app.log.empty());
  app.switchPage(pageLoad);
  EXPECT_EQ(app.school, pageTeachers);

  // While solving, pageAbout is refused with an error status but pageSchedule is allowed; an index
  // past the pages throws std::out_of_range.
  app.solving = true;
  app.switchPage(pageAbout);
  EXPECT_EQ(app.cur, pageLoad);
  EXPECT_EQ(app.status, "Дождитесь окончания составления или нажмите «Остановить»");
  EXPECT_TRUE(app.statusE);
  app.switchPage(pageSchedule);
  EXPECT_EQ(app.cur, pageSchedule);
  EXPECT_THROW(app.switchPage(10), std::out_of_range);
}

// Clicks at y = 80 hit the tab band. The school tab opens its remembered page, the classes page at
// first, and its four segments switch school pages. The segments vanish on the settings page.
TEST_F(AppCase, TabsSegmentsAndHeaderButtons) {
  int tabY = 80;
  app.onLButtonDown(app.tabX[1] + 1, tabY);  // "Школа" opens the classes page first
  EXPECT_EQ(app.cur, pageClasses);
  std::vector<Area> segs = app.schoolSegs();
  ASSERT_EQ(segs.size(), 4u);
  app.onLButtonDown(segs[1].x + 1, segs[1].y + 1);
  EXPECT_EQ(app.cur, pageTeachers);
  app.onLButtonDown(app.tabX[5] + 1, tabY);
  EXPECT_EQ(app.cur, pageSettings);
  EXPECT_TRUE(app.schoolSegs().empty());
  app.onLButtonDown(app.tabX[1] + 1, tabY);  // back to the teachers page
  EXPECT_EQ(app.cur, pageTeachers);

  // Header button 1 is "Сохранить копию".
  std::array<Area, 2> b = app.headButtons();
  app.onLButtonDown(b[1].x + 1, b[1].y + 1);
  ASSERT_EQ(app.dialogs.size(), 1u);
  EXPECT_TRUE(app.dialogs[0].save);
  app.onLButtonDown(b[0].x + 1, b[0].y + 1);
  EXPECT_FALSE(app.dialogs.at(1).save);
  // While solving, header button 0 neither opens a dialog nor shows the hand cursor.
  app.solving = true;
  app.onLButtonDown(b[0].x + 1, b[0].y + 1);
  EXPECT_EQ(app.dialogs.size(), 2u);
  EXPECT_FALSE(app.wantsHand(b[0].x + 1, b[0].y + 1));
  // Anything else is the page's.
  app.log.clear();
  app.onLButtonDown(300, 400);
  EXPECT_EQ(app.log, std::vector<std::string>{"click 2"});
  EXPECT_FALSE(app.wantsHand(300, 400));
  // pageHandAnswer is the fake page's reply; points outside the band and header defer to it, while
  // a tab point shows the hand on its own.
  app.pageHandAnswer = true;
  EXPECT_TRUE(app.wantsHand(300, 400));
  EXPECT_TRUE(app.wantsHand(app.tabX[0], tabY));
}

// bandRepaints counts only changes of hover. Entering tab 2 gives 1 and leaving it 2; moving
// within the tab or leaving with nothing hovered adds none. Header button 0 gives 3, and the leave
// that clears it gives 4.
TEST_F(AppCase, HoverRepaintsOnlyOnChange) {
  app.onMouseMove(app.tabX[2] + 1, 80);
  EXPECT_EQ(app.tabHov, 2);
  EXPECT_EQ(app.bandRepaints, 1);
  app.onMouseMove(app.tabX[2] + 5, 85);
  EXPECT_EQ(app.bandRepaints, 1);
  app.onMouseMove(500, 500);
  EXPECT_EQ(app.tabHov, -1);
  EXPECT_EQ(app.bandRepaints, 2);
  app.onMouseLeave();
  EXPECT_EQ(app.bandRepaints, 2);
  std::array<Area, 2> b = app.headButtons();
  app.onMouseMove(b[0].x, b[0].y);
  EXPECT_EQ(app.hbHov, 0);
  app.onMouseLeave();
  EXPECT_EQ(app.hbHov, -1);
  EXPECT_EQ(app.bandRepaints, 4);
}

// With the last argument true, S saves even when nothing changed, writing again each time, and O
// opens the dialog. S with it false and the Escape key return false.
TEST_F(AppCase, LoopKeys) {
  EXPECT_TRUE(app.onLoopKey(kWmKeyDown, 'S', true));
  EXPECT_EQ(app.path, app.workFile("Расписание.kmr"));
  EXPECT_EQ(app.status, "Сохранено: " + app.path);
  EXPECT_EQ(savesOf(app.path), 1);
  EXPECT_TRUE(app.onLoopKey(kWmKeyDown, 'S', true));  // also when nothing changed
  EXPECT_EQ(savesOf(app.path), 2);
  EXPECT_TRUE(app.onLoopKey(kWmKeyDown, 'O', true));
  EXPECT_EQ(app.dialogs.size(), 1u);
  EXPECT_FALSE(app.onLoopKey(kWmKeyDown, 'S', false));
  EXPECT_FALSE(app.onLoopKey(kWmKeyDown, 0x1B, true));
}

// Closing while solving sets stop to 1. A dirty project whose save fails asks whether to close
// anyway, and No returns false so the window stays.
TEST_F(AppCase, CloseWithAFailingSave) {
  app.changed();
  app.mem.failWrite = [](const std::string&) { return true; };
  app.solving = true;
  EXPECT_FALSE(app.onClose());  // No keeps the window
  EXPECT_EQ(app.stop.load(), 1);
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, "Не удалось сохранить расписание. Всё равно закрыть программу?");
  EXPECT_EQ(app.boxes[0].second, BoxStyle::WarnQuestion);
  EXPECT_TRUE(app.dirty);
  app.answers.push_back(true);
  EXPECT_TRUE(app.onClose());
  // Clean projects close at once; a saving one closes after the save.
  TestApp clean;
  clean.initConfig();
  clean.initProject();
  EXPECT_TRUE(clean.onClose());
  clean.changed();
  EXPECT_TRUE(clean.onClose());
  EXPECT_FALSE(clean.dirty);
  EXPECT_TRUE(clean.boxes.empty());
}

// A save that could not be opened again is refused like any failed save; near the limit the
// user is told after each save.
TEST_F(AppCase, SaveTooLargeToOpenIsRefused) {
  ASSERT_TRUE(app.saveNow(false));
  std::string file = app.path, before = app.mem.files[file];
  // One '<' more than the limit allows: the save is refused before writing, so writesTo stays at
  // the one earlier write and the old bytes stay.
  app.proj->Note = std::string(kProjectFileLimit / 6 + 1, '<');  // six bytes each in the file
  app.changed();
  app.advance(1200);
  EXPECT_EQ(app.mem.files[file], before);
  EXPECT_EQ(app.mem.writesTo(file), 1);  // not even tried
  EXPECT_TRUE(app.dirty);
  EXPECT_TRUE(app.statusE);
  EXPECT_EQ(app.status, "Не удалось сохранить: проект занял бы 65 МБ, а открыть можно файл не больше 64 МБ; "
                        "файл не записан, прежний остался как был");
  // saveErr is the status without its prefix, and the close question and saveAs reuse it.
  EXPECT_EQ(app.saveErr, app.status.substr(std::string("Не удалось сохранить: ").size()));
  EXPECT_FALSE(app.onClose());
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, kCloseQuestion);
  // a copy would be refused alike: the hint names what helps
  app.advance(kStatusMs);
  EXPECT_EQ(app.currentStatus(0).text, "Не удалось сохранить файл — удалите лишнее: старые замены, ненужные записи");
  app.dialogAnswers.push_back("/data/копия.kmr");
  app.saveAs();
  EXPECT_EQ(app.boxes.back().first, "Не удалось сохранить файл:\n" + app.saveErr);
  EXPECT_FALSE(app.mem.exists("/data/копия.kmr"));

  // kProjectWarnSize / 6 characters fall between the warning size and the limit: the file is
  // saved, yet the status is an error-styled size warning.
  app.proj->Note = std::string(kProjectWarnSize / 6, '<');
  ASSERT_TRUE(app.saveNow(true));
  EXPECT_FALSE(app.dirty);
  EXPECT_TRUE(app.saveErr.empty());
  EXPECT_EQ(app.status, projectSizeWarning(app.mem.files[file].size()));
  EXPECT_TRUE(startsWith(app.status, "Файл проекта занимает 58 МБ из 64 МБ")) << app.status;
  EXPECT_TRUE(app.statusE);
  // and so after a copy
  app.setStatus("");
  app.dialogAnswers.push_back("/data/копия.kmr");
  app.saveAs();
  EXPECT_EQ(app.path, "/data/копия.kmr");
  EXPECT_EQ(app.status, projectSizeWarning(app.mem.files["/data/копия.kmr"].size()));
  EXPECT_TRUE(app.statusE);
  file = app.path;
  // well under it, the usual status
  app.proj->Note.clear();
  ASSERT_TRUE(app.saveNow(true));
  EXPECT_EQ(app.status, "Сохранено: " + file);
  EXPECT_FALSE(app.statusE);
}

// A damaged settings file set aside at start is told once, in the status line, with the name it
// was kept under; the next start reads the file written anew and says nothing.
TEST(AppStart, DamagedSettingsKeptAsideAreToldOnce) {
  TestApp app;
  const std::string cfg = joinPath(app.appData, "config.json");
  // Valid JSON followed by a stray x: the whole file is refused and kept byte for byte as
  // config.json.bad, and theme and recent files are reset.
  app.mem.files[cfg] = R"({"theme": 3, "orange": true, "last": "/p/a.kmr", "recent": ["/p/a.kmr"]}x)";
  app.initConfig();
  app.initProject();
  app.openAtStart({});
  app.showFirstPage();
  EXPECT_EQ(app.status,
            "Файл настроек повреждён: тема и недавние файлы сброшены, прежний файл сохранён как " + cfg + ".bad");
  EXPECT_TRUE(app.statusE);
  EXPECT_EQ(app.mem.files[cfg + ".bad"].back(), 'x');
  // A second app on the same memory reads the settings written anew and shows no status.
  TestApp next;
  next.mem = app.mem;
  next.initConfig();
  next.initProject();
  next.openAtStart({});
  next.showFirstPage();
  EXPECT_EQ(next.status, "");
}

// A read-only project file or settings file keeps its content; the user is told.
TEST_F(AppCase, ReadOnlyFilesAreNotReplaced) {
  ASSERT_TRUE(app.saveNow(false));
  std::string file = app.path, project = app.mem.files[file], settings = configText();
  app.mem.readOnlyFiles = {file, app.cfgFile.path};
  app.changed();
  app.advance(1200);
  EXPECT_EQ(app.mem.files[file], project);
  EXPECT_TRUE(app.dirty);
  EXPECT_EQ(app.status, "Не удалось сохранить: replace " + file + ": файл только для чтения");
  EXPECT_TRUE(app.statusE);
  // The project write failed first; setTheme then replaces that status with its own settings error
  // while still applying the theme.
  app.setTheme(3);
  EXPECT_EQ(app.appliedTheme, 3);  // the theme still changes for this run
  EXPECT_EQ(configText(), settings);
  const std::string settingsErr = "Не удалось сохранить настройки: " + app.cfgFile.path + ": файл только для чтения";
  EXPECT_EQ(app.status, settingsErr);
  EXPECT_TRUE(app.statusE);
}

// A settings write that fails keeps its error on the status line: the command that caused it
// does not report success over it.
TEST_F(AppCase, FailedSettingsWriteKeepsItsError) {
  ProjectP other = NewProject();
  ASSERT_EQ(saveProjectFile(app.mem, *other, "/data/Лицей.kmr"), "");
  std::string settings = configText();
  // Only the settings file fails. Project writes succeed, so each command completes yet leaves the
  // settings error on the status line instead of its own success.
  app.mem.failWrite = [this](const std::string& p) { return p == app.cfgFile.path; };
  const std::string err = "Не удалось сохранить настройки: disk full";
  // a first save, Ctrl+S, an open, a copy, a theme
  app.changed();
  app.advance(kAutosaveMs);
  EXPECT_FALSE(app.dirty);
  EXPECT_EQ(app.status, err);
  app.setStatus("");
  app.dialogAnswers.push_back("/data/Лицей.kmr");
  app.open();
  EXPECT_EQ(app.path, "/data/Лицей.kmr");
  EXPECT_EQ(app.status, err);
  app.setStatus("");
  app.dialogAnswers.push_back("/data/копия.kmr");
  app.saveAs();
  EXPECT_EQ(app.path, "/data/копия.kmr");
  EXPECT_EQ(app.status, err);
  EXPECT_TRUE(app.statusE);
  app.setStatus("");
  // setTheme returns false when its settings write fails, and the stored settings keep their
  // earlier text.
  EXPECT_FALSE(app.setTheme(2));
  EXPECT_EQ(app.status, err);
  EXPECT_EQ(configText(), settings);
  // written again, the commands report as before
  app.mem.failWrite = nullptr;
  EXPECT_TRUE(app.setTheme(2));
  app.dialogAnswers.push_back("/data/Лицей.kmr");
  app.open();
  EXPECT_EQ(app.status, "Открыто: Лицей.kmr");
  EXPECT_FALSE(app.statusE);
}

// setTheme applies theme 11, redraws once and writes settings that decode with theme 11 and Orange
// true.
TEST_F(AppCase, ThemeIsStored) {
  app.setTheme(11);
  EXPECT_EQ(app.appliedTheme, 11);
  EXPECT_EQ(app.redraws, 1);
  Config stored;
  ASSERT_TRUE(decodeConfig(configText(), stored));
  EXPECT_EQ(stored.Theme, 11);
  EXPECT_TRUE(stored.Orange);
}

// Start-up fixture: two project files and settings whose Last names one of them, all written
// before initConfig reads them; each test calls openAtStart itself.
struct StartCase : ::testing::Test {
  TestApp app;
  // The argument's upper-case .KMR still counts as a project file, as the first test shows.
  std::string last = "/data/Последний.kmr", arg = "/data/Аргумент.KMR";
  void SetUp() override {
    ProjectP a = NewProject(), b = NewProject();
    a->School = "Последний";
    b->School = "Аргумент";
    saveProjectFile(app.mem, *a, last);
    saveProjectFile(app.mem, *b, arg);
    Config c;
    c.Orange = true;
    c.Last = last;
    app.mem.files[configFileIn(app.appData, app.appDataEnv).path] = encodeConfig(c);
    app.initConfig();
    app.initProject();
  }
};

// An argument opens instead of the last project and becomes Last; the log then holds only the
// open's refresh, layout and invalidate.
TEST_F(StartCase, ArgumentThenLastProject) {
  app.openAtStart({arg});
  EXPECT_EQ(app.proj->School, "Аргумент");
  EXPECT_EQ(app.path, arg);
  EXPECT_EQ(app.cfg.Last, arg);
  EXPECT_EQ(app.title, "Аргумент — Kelmora");
  EXPECT_EQ(app.log, (std::vector<std::string>{"refresh 0", "layout 0 106 584", "invalidate"}));
}

// An argument without the project extension is passed over even though its content is a valid
// project, and the last project opens.
TEST_F(StartCase, OtherArgumentsOpenTheLastProject) {
  app.mem.files["/data/x.json"] = app.mem.files[arg];
  app.openAtStart({"/data/x.json"});
  EXPECT_EQ(app.proj->School, "Последний");
  EXPECT_EQ(app.path, last);
}

// A file named on the command line that does not open says why in a box naming it; start-up
// then goes on with the last project.
TEST_F(StartCase, ArgumentThatFailsShowsWhy) {
  // Four failures: over the size limit, a wrong value type, an unreadable file and a missing one.
  // Each gives one error box naming the path and the reason, and the last project then opens.
  std::string big = "/data/Большой.kmr", bad = "/data/Битый.kmr", locked = "/data/Закрытый.kmr";
  app.mem.files[big] = std::string(kProjectFileLimit + 1, ' ');
  app.mem.files[bad] = "{\"days\": \"пять\"}";
  app.mem.unreadable.insert(locked);
  struct Case {
    std::string arg, reason;
  } cases[] = {
      {big, kProjectTooLargeText},
      {bad, kDamagedFileText},
      {locked, "access denied"},
      {"/data/missing.kmr", "no such file"},
  };
  for (const auto& c : cases) {
    app.boxes.clear();
    // initProject resets to the default project, so each case starts alike.
    app.initProject();
    app.openAtStart({c.arg});
    ASSERT_EQ(app.boxes.size(), 1u) << c.arg;
    EXPECT_EQ(app.boxes[0].first, "Не удалось открыть файл:\n" + c.arg + "\n\n" + c.reason);
    EXPECT_EQ(app.boxes[0].second, BoxStyle::Error);
    EXPECT_EQ(app.proj->School, "Последний") << c.arg;
    EXPECT_EQ(app.path, last);
  }
}

// When the remembered last project is missing or unparsable, the default project stays, with no
// path and no box.
TEST_F(StartCase, LastProjectFailuresAreSilent) {
  app.mem.files.erase(last);
  app.openAtStart({});
  EXPECT_EQ(app.proj->School, "Моя школа");
  EXPECT_TRUE(app.path.empty());
  app.mem.files[last] = "not json";
  app.openAtStart({});
  EXPECT_TRUE(app.path.empty());
  EXPECT_TRUE(app.boxes.empty());
  // A relative argument is made absolute.
  app.mem.files[joinPath("/cwd", "rel.kmr")] = app.mem.files[arg];
  app.openAtStart({"rel.kmr"});
  EXPECT_EQ(app.path, joinPath("/cwd", "rel.kmr"));
}

}  // namespace
