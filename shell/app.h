// The application's state and its operations apart from the window system: the status line,
// the marks of change and the autosave, the title, installing a project, the settings, the
// file commands and page switching. The Windows application derives from AppCore and supplies
// the effects (timers, repainting, the pages, message boxes, dialogs); tests supply fakes.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "solver/solver.h"
#include "shell/config.h"
#include "shell/filesys.h"
#include "shell/header.h"
#include "shell/mainwin.h"

namespace kel {

constexpr int timerStatus = 7;
constexpr int timerAutosave = 8;
constexpr int kStatusMs = 6000;
constexpr int kAutosaveMs = 1200;
constexpr int kAutosaveSolvingMs = 2000;

// The five message-box styles.
enum class BoxStyle { Error, Warning, Info, Question, WarnQuestion };

enum class FontKind { UI, Bold, Small };

struct FileDialogSpec {
  bool save = false;
  std::string title, filter, defExt, initName, initDir;
};

extern const char* const kProjectFilter;      // "Расписание Kelmora (*.kmr)|*.kmr|Все файлы (*.*)|*.*"
extern const char* const kRefuseWhileSolving; // switchPage's refusal during a solve
// Closing, or replacing the project, after a failed save.
extern const char* const kCloseQuestion;

class AppCore {
 public:
  virtual ~AppCore() = default;

  // ---- state ----
  Config cfg;
  ProjectP proj;
  std::string path;  // absolute; empty until the first save
  bool dirty = false;
  int dataVer = 0;
  int cur = 0;  // the current page; -1 just before the first switch
  std::vector<int> tabX;
  int tabHov = -1, hbHov = -1, segHov = -1;
  int school = pageClasses;
  std::string status;
  bool statusE = false;
  std::string saveErr;
  // The failed save was too large for the file or for the memory left: a copy fails alike.
  bool saveErrTooBig = false;
  bool solving = false;
  std::atomic<int32_t> stop{0};
  // The cached solver and the data version it was built at; dropped by setProject.
  SolverP sv;
  int svVer = 0;

  FileSys* fs = &realFileSys();
  ConfigFile cfgFile;
  // The path was picked for a first save that has not succeeded yet: it becomes the last
  // project and a recent entry only once written.
  bool rememberPending = false;

  // ---- start-up ----
  void initConfig();   // loadConfig, then the theme
  void initProject();  // the default project
  // The project named on the command line (a failure shows its reason in a box naming the
  // file), else the last one (silently).
  void openAtStart(const std::vector<std::string>& args);
  // cur = -1, switchPage(pageHome); a settings file kept aside as damaged at this start is
  // then told in the status line
  void showFirstPage();

  // ---- status, changes, autosave ----
  void setStatus(const std::string& text, bool error = false);
  void invalidateHeader();
  void changed();
  void scheduleChanged();
  void touch();
  void onTimer(int id);
  void updateTitle();

  // ---- project and settings ----
  // These write the settings: false when that failed, whose error status then stays in place
  // of the caller's own report.
  bool setProject(ProjectP p, const std::string& path);
  bool remember(const std::string& path);
  void loadConfig();
  bool saveConfig();
  bool setTheme(int i);
  std::string workDir();

  // ---- saving and the file commands ----
  bool saveNow(bool announce);
  // Saves a dirty project; true when nothing is left unsaved.
  bool flushSave();
  // flushSave, and when it fails the closing question (warning Yes/No); false keeps the
  // current project.
  bool flushOrAsk();
  void open();
  void saveAs();
  void newProject();
  void loadDemo();

  // ---- the window ----
  void switchPage(int i);
  void layout();
  Area contentRect();
  // WM_CLOSE: true when the window may be destroyed.
  bool onClose();
  // Hover of tabs, segments and header buttons; repaints the top band when one changed.
  void onMouseMove(int x, int y);
  void onMouseLeave();
  void onLButtonDown(int x, int y);
  // WM_SETCURSOR over the client area: whether the hand shows.
  bool wantsHand(int x, int y);
  // The key decision of the message loop; true when the message goes no further.
  bool onLoopKey(uint32_t msg, uintptr_t wParam, bool ctrlHeld);

  // Geometry of the top bands for the current client size.
  std::vector<Area> schoolSegs();
  std::array<Area, 2> headButtons();
  StatusLine currentStatus(double frac) const;

  // ---- effects, supplied by the window (or a test) ----
  virtual void sysSetTimer(int id, int ms) = 0;
  virtual void sysKillTimer(int id) = 0;
  virtual void sysInvalidate() = 0;  // the whole client area, no erase
  virtual void sysInvalidateRect(const Area& r) = 0;
  virtual void sysRedrawAll() = 0;   // with every child, after a theme change
  virtual void sysTrackLeave() = 0;  // ask for WM_MOUSELEAVE
  virtual void sysSetTitle(const std::string& title) = 0;
  virtual void sysClientSize(int& w, int& h) = 0;
  virtual int sysDpi() = 0;
  virtual int sysTextWidth(FontKind f, std::string_view s) = 0;
  virtual void sysFocusMain() = 0;
  virtual void sysApplyTheme(int i) = 0;
  // Shows a box; true when the answer was Yes.
  virtual bool sysMsgBox(const std::string& text, BoxStyle style) = 0;
  // Empty when cancelled.
  virtual std::string sysFileDialog(const FileDialogSpec& req) = 0;
  virtual std::string sysFullPath(const std::string& path) = 0;
  virtual std::string sysDocumentsDir() = 0;
  virtual std::string sysAppDataDir() = 0;
  virtual std::string sysAppDataEnv() = 0;  // the APPDATA value, empty when unset
  virtual void pageShow(int page, bool show) = 0;
  virtual void pageLayout(int page, const Area& r) = 0;
  virtual void pageRefresh(int page) = 0;
  virtual void pageClick(int page, int x, int y) = 0;
  virtual bool pageHand(int page, int x, int y) = 0;
  // Pending edits of a page reach the project (before Ctrl+S and closing).
  virtual void pageFlush(int) {}

 private:
  bool hasPage() const { return cur >= 0 && cur < kPageCount; }
  Area topBand();
};

}  // namespace kel
