/*
 * Holds the application logic apart from the window system: start-up, the status line and its
 * timed clearing, change marks with a delayed autosave, installing a project, settings, file
 * commands, page switching and top-band mouse handling. Every window effect goes through the sys*
 * and page* virtuals. dataVer grows whenever data or the project changes. touch() marks the
 * project dirty and restarts the autosave timer, so a save follows kAutosaveMs after the last
 * change and is postponed while solving. Commands that replace the project refuse during a solve
 * and first settle unsaved changes through flushOrAsk.
 */
#include "shell/app.h"

#include <stdexcept>

#include "model/demo.h"
#include "shell/names.h"

namespace kel {

const char* const kProjectFilter = "Расписание Kelmora (*.kmr)|*.kmr|Все файлы (*.*)|*.*";
const char* const kRefuseWhileSolving = "Дождитесь окончания составления или нажмите «Остановить»";
const char* const kCloseQuestion = "Не удалось сохранить расписание. Всё равно закрыть программу?";

// ---- start-up ----

void AppCore::initConfig() {
  // The settings must be loaded before their theme can be applied.
  loadConfig();
  sysApplyTheme(cfg.Theme);
}

void AppCore::initProject() {
  proj = NewProject();
  proj->Normalize();
  path.clear();
}

void AppCore::openAtStart(const std::vector<std::string>& args) {
  // A failed command-line file is reported, then the last project is still tried.
  if (!args.empty() && isProjectArg(args[0])) {
    std::string file = sysFullPath(args[0]);
    LoadResult r = loadProjectFile(*fs, file);
    if (r.project) {
      setProject(r.project, file);
      return;
    }
    // the user chose this file: say why it did not open before another one does
    sysMsgBox("Не удалось открыть файл:\n" + file + "\n\n" + r.err, BoxStyle::Error);
  }
  // The last project opens only if the file still exists; its failure is silent.
  if (!cfg.Last.empty() && fs->exists(cfg.Last)) {
    LoadResult r = loadProjectFile(*fs, cfg.Last);
    if (r.project) setProject(r.project, cfg.Last);
  }
}

void AppCore::showFirstPage() {
  // With cur at -1, switchPage cannot take the home page as already shown.
  cur = -1;
  switchPage(pageHome);
  // said once the window is there, unless a settings error already stands
  if (!cfgFile.keptAs.empty() && !statusE)
    setStatus("Файл настроек повреждён: тема и недавние файлы сброшены, прежний файл сохранён как " + cfgFile.keptAs,
              true);
}

// ---- status, changes, autosave ----

void AppCore::setStatus(const std::string& text, bool error) {
  status = text;
  statusE = error;
  // Restarting the timer gives each new message the full kStatusMs before onTimer clears it.
  sysKillTimer(timerStatus);
  sysSetTimer(timerStatus, kStatusMs);
  invalidateHeader();
}

void AppCore::invalidateHeader() {
  int w = 0, h = 0;
  sysClientSize(w, h);
  // Only the header band, HeadH at the current DPI, is repainted.
  sysInvalidateRect({0, 0, w, HeadH(sysDpi())});
}

Area AppCore::topBand() {
  int w = 0, h = 0;
  sysClientSize(w, h);
  int dpi = sysDpi();
  return {0, 0, w, HeadH(dpi) + TabH(dpi) + SegH(dpi)};
}

void AppCore::changed() {
  // Unlike scheduleChanged, this bumps dataVer, so anything tied to the data version is rebuilt,
  // and repaints the whole client area.
  dataVer++;
  touch();
  sysInvalidate();
}

void AppCore::scheduleChanged() {
  touch();
  invalidateHeader();
}

void AppCore::touch() {
  dirty = true;
  // Each change restarts the 1200 ms timer, so a burst of edits ends in one save.
  sysKillTimer(timerAutosave);
  sysSetTimer(timerAutosave, kAutosaveMs);
  updateTitle();
}

void AppCore::onTimer(int id) {
  if (id == timerStatus) {
    sysKillTimer(timerStatus);
    status.clear();
    invalidateHeader();
  } else if (id == timerAutosave) {
    sysKillTimer(timerAutosave);
    // During a solve, the save is retried every kAutosaveSolvingMs instead.
    if (solving)
      sysSetTimer(timerAutosave, kAutosaveSolvingMs);
    else
      saveNow(false);
  }
}

void AppCore::updateTitle() { sysSetTitle(titleFor(path)); }

// ---- project and settings ----

bool AppCore::setProject(ProjectP p, const std::string& file) {
  // Throws before any state changes, so a null project never replaces the current one.
  if (!p) throw std::invalid_argument("setProject: no project");
  proj = std::move(p);
  path = file.empty() ? std::string() : sysFullPath(file);
  dirty = false;
  saveErr.clear();
  saveErrTooBig = false;
  dataVer++;
  // The cached solver belongs to the old project and is dropped.
  sv.reset();
  rememberPending = false;
  // An unnamed project has nothing to remember and counts as stored.
  bool stored = path.empty() || remember(path);
  updateTitle();
  // Page refresh and layout run only when a page is current, e.g. not before showFirstPage.
  if (hasPage()) {
    pageRefresh(cur);
    pageLayout(cur, contentRect());
  }
  sysInvalidate();
  return stored;
}

bool AppCore::remember(const std::string& file) {
  rememberIn(cfg, file);
  return saveConfig();
}

void AppCore::loadConfig() {
  std::string dir = sysAppDataDir();
  fs->makeDirs(dir);
  cfgFile = configFileIn(dir, sysAppDataEnv());
  cfg = kel::loadConfig(*fs, cfgFile);
}

bool AppCore::saveConfig() {
  // a settings file the user made read-only keeps its protection
  Error err = !cfgFile.readOnly && fs->readOnly(cfgFile.path) ? cfgFile.path + ": " + kReadOnlyReason
                                                               : kel::saveConfig(*fs, cfgFile, cfg);
  if (err.empty()) return true;
  setStatus("Не удалось сохранить настройки: " + err, true);
  return false;
}

bool AppCore::setTheme(int i) {
  cfg.Theme = i;
  bool stored = saveConfig();
  sysApplyTheme(i);
  sysRedrawAll();
  return stored;
}

std::string AppCore::workDir() {
  // The Documents folder's Kelmora directory is created on demand.
  std::string dir = sysFullPath(joinPath(sysDocumentsDir(), "Kelmora"));
  fs->makeDirs(dir);
  return dir;
}

// ---- saving and the file commands ----

bool AppCore::saveNow(bool announce) {
  sysKillTimer(timerAutosave);
  if (path.empty()) {
    // An unnamed project gets a unique file named from School; it is remembered only once written,
    // through rememberPending.
    path = uniquePath(*fs, workDir(), firstSaveName(proj->School));
    rememberPending = true;
  }
  size_t written = 0;
  Error err = saveProjectFile(*fs, *proj, path, &written);
  if (!err.empty()) {
    saveErr = err;
    // Too big when more than kProjectFileLimit bytes were written, or when memory ran out.
    saveErrTooBig = written > kProjectFileLimit || err == kProjectSaveNoMemoryText;
    setStatus("Не удалось сохранить: " + err, true);
    return false;
  }
  dirty = false;
  saveErr.clear();
  saveErrTooBig = false;
  bool stored = true;
  if (rememberPending) {
    rememberPending = false;
    stored = remember(path);
  }
  updateTitle();
  if (!stored) return true;  // the settings' error stays on the status line
  // A size warning outranks the «Сохранено» message.
  if (std::string near = projectSizeWarning(written); !near.empty())
    setStatus(near, true);
  else if (announce)
    setStatus("Сохранено: " + path);
  else
    invalidateHeader();
  return true;
}

// A clean project counts as saved.
bool AppCore::flushSave() { return !dirty || saveNow(false); }

// True also when the user answers Yes to closing despite the failed save.
bool AppCore::flushOrAsk() { return flushSave() || sysMsgBox(kCloseQuestion, BoxStyle::WarnQuestion); }

void AppCore::open() {
  if (solving || !flushOrAsk()) return;
  std::string file = sysFileDialog({false, "Открыть расписание", kProjectFilter, "kmr", "", workDir()});
  if (file.empty()) return;
  file = sysFullPath(file);
  LoadResult r = loadProjectFile(*fs, file);
  if (!r.project) {
    sysMsgBox("Не удалось открыть файл:\n" + r.err, BoxStyle::Error);
    return;
  }
  // The «Открыто» status is set only when the settings were stored; otherwise their error stays.
  if (setProject(r.project, file)) setStatus("Открыто: " + fileName(file));
}

void AppCore::saveAs() {
  if (solving) return;
  std::string file = sysFileDialog(
      {true, "Сохранить копию расписания", kProjectFilter, "kmr", saveAsName(path, proj->School), workDir()});
  if (file.empty()) return;
  file = sysFullPath(file);
  size_t written = 0;
  Error err = saveProjectFile(*fs, *proj, file, &written);
  // A failed copy leaves path and dirty unchanged and reports in a box.
  if (!err.empty()) {
    sysMsgBox("Не удалось сохранить файл:\n" + err, BoxStyle::Error);
    return;
  }
  // From here on, the copy is the current file.
  path = file;
  dirty = false;
  saveErr.clear();
  saveErrTooBig = false;
  rememberPending = false;
  bool stored = remember(path);
  updateTitle();
  if (!stored) return;  // the settings' error stays
  if (std::string near = projectSizeWarning(written); !near.empty())
    setStatus(near, true);
  else
    setStatus("Сохранено: " + path + " — дальше изменения пишутся в этот файл");
}

void AppCore::newProject() {
  if (solving) return;
  // The question is asked only when the project has classes.
  if (!proj->Classes.empty() &&
      !sysMsgBox("Начать новое пустое расписание?\n\nТекущее уже сохранено в файле и откроется через «Открыть».",
                 BoxStyle::Question))
    return;
  if (!flushOrAsk()) return;
  ProjectP p = NewProject();
  p->Normalize();
  setProject(p, "");
  switchPage(pageSettings);
  setStatus("Новое расписание: укажите название школы и режим занятий");
}

void AppCore::loadDemo() {
  if (solving || !flushOrAsk()) return;
  setProject(DemoProject(), "");
  setStatus("Открыт пример: 12 классов, 23 учителя. Перейдите в «Расписание» и нажмите «Составить»");
}

// ---- the window ----

void AppCore::switchPage(int i) {
  // An out-of-range page throws; the current page stays.
  if (i < 0 || i >= kPageCount) throw std::out_of_range("switchPage: no page " + itoa(i));
  if (i == cur) return;
  // During a solve, only the schedule page may be opened.
  if (solving && i != pageSchedule) {
    setStatus(kRefuseWhileSolving, true);
    return;
  }
  sysFocusMain();
  if (isSchool(i)) school = i;
  // Every other page is hidden before the new one is laid out, refreshed, shown and laid out
  // again.
  for (int j = 0; j < kPageCount; j++)
    if (j != i) pageShow(j, false);
  cur = i;
  Area r = contentRect();
  pageLayout(i, r);
  pageRefresh(i);
  pageShow(i, true);
  pageLayout(i, r);
  sysInvalidate();
}

void AppCore::layout() {
  if (hasPage()) pageLayout(cur, contentRect());
  sysInvalidate();
}

Area AppCore::contentRect() {
  int w = 0, h = 0;
  sysClientSize(w, h);
  return kel::contentRect(w, h, cur, sysDpi());
}

bool AppCore::onClose() {
  // The solver's stop flag is raised; pending page edits are flushed before the final save.
  if (solving) stop.store(1);
  if (hasPage()) pageFlush(cur);
  if (dirty && !saveNow(false) && !sysMsgBox(kCloseQuestion, BoxStyle::WarnQuestion)) return false;
  return true;
}

std::vector<Area> AppCore::schoolSegs() {
  // Segments exist only on school pages with a project.
  if (!isSchool(cur) || !proj) return {};
  std::array<int64_t, 4> counts = {int64_t(proj->Classes.size()), int64_t(proj->Teachers.size()),
                                   int64_t(proj->Subjects.size()), int64_t(proj->Rooms.size())};
  return segRects(counts, [this](std::string_view s) { return sysTextWidth(FontKind::Bold, s); }, sysDpi());
}

std::array<Area, 2> AppCore::headButtons() {
  int w = 0, h = 0;
  sysClientSize(w, h);
  return headBtns(w, [this](std::string_view s) { return sysTextWidth(FontKind::UI, s); }, sysDpi());
}

StatusLine AppCore::currentStatus(double frac) const {
  return statusLine({solving, frac, status, statusE, saveErr, path, saveErrTooBig});
}

void AppCore::onMouseMove(int x, int y) {
  int dpi = sysDpi();
  int t = tabHit(tabX, x, y, dpi);
  int b = headBtnHit(headButtons(), solving, x, y, dpi);
  int s = segHit(schoolSegs(), cur, x, y, dpi);
  // Nothing changed: no repaint and no new leave tracking.
  if (t == tabHov && b == hbHov && s == segHov) return;
  tabHov = t;
  hbHov = b;
  segHov = s;
  sysTrackLeave();
  sysInvalidateRect(topBand());
}

void AppCore::onMouseLeave() {
  if (tabHov == -1 && hbHov == -1 && segHov == -1) return;
  tabHov = hbHov = segHov = -1;
  sysInvalidateRect(topBand());
}

void AppCore::onLButtonDown(int x, int y) {
  int dpi = sysDpi();
  // Tabs take precedence, then the school segments, then the header buttons, and only then the
  // page.
  if (int t = tabHit(tabX, x, y, dpi); t >= 0) {
    switchPage(tabTarget(t, school));
  } else if (int s = segHit(schoolSegs(), cur, x, y, dpi); s >= 0) {
    // Segment s opens page s + 1.
    switchPage(s + 1);
  } else if (int b = headBtnHit(headButtons(), solving, x, y, dpi); b >= 0) {
    // Header button 0 is «Открыть»; any other is the save-as button.
    if (b == 0)
      open();
    else
      saveAs();
  } else if (hasPage()) {
    pageClick(cur, x, y);
  }
}

bool AppCore::wantsHand(int x, int y) {
  int dpi = sysDpi();
  if (tabHit(tabX, x, y, dpi) >= 0 || segHit(schoolSegs(), cur, x, y, dpi) >= 0 ||
      headBtnHit(headButtons(), solving, x, y, dpi) >= 0)
    return true;
  return hasPage() && pageHand(cur, x, y);
}

bool AppCore::onLoopKey(uint32_t msg, uintptr_t wParam, bool ctrlHeld) {
  switch (loopKey(msg, wParam, ctrlHeld)) {
    case LoopKey::Open:
      open();
      return true;
    case LoopKey::Save:
      // A page's pending edits reach the project before the announced save.
      if (hasPage()) pageFlush(cur);
      saveNow(true);
      return true;
    case LoopKey::Pass:
      break;
  }
  return false;
}

}  // namespace kel
