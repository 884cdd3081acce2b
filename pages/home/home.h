// The home page apart from its windows: the six set-up steps, the hero and date-card texts,
// the four figure cards, the rows of recent files, the colors of the checks, the page's
// geometry, and its actions on the application (demo, recent file, today's substitutions).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/dates.h"
#include "model/model.h"
#include "model/validate.h"
#include "shell/app.h"

namespace kel {

extern const char* const monthsGenitive[12];

// What the page reads of the application's cached solver (has = false without one).
struct SolveFigures {
  bool has = false;
  int64_t total = 0, placed = 0, unplaced = 0;
  int32_t windows = 0;
};
SolveFigures solveFigures(const Solver* sv);

struct HomeStep {
  std::string title;
  std::string sub;  // the current state
  bool done = false;
  int page = 0;     // what its button opens
};
std::array<HomeStep, 6> homeSteps(const Project& p, const SolveFigures& f);

// The hero's title and line: the school once it has classes, else the welcome.
struct HeroTexts {
  std::string title, line;
};
HeroTexts heroTexts(const Project& p);

// "Сегодня суббота, 5 декабря" and the day's lessons with the substitutions of that date
// (records whose load is gone are skipped), or the day off.
struct DateCard {
  std::string top, bottom;
};
DateCard dateCard(const Project& p, Date today);

struct FigureCard {
  int icon = 0;
  std::string caption, figure, note;
};
std::array<FigureCard, 4> figureCards(const Project& p, const SolveFigures& f);

// One row of the recent list: the stem of the file name, "  (открыт)" for the open project,
// and the file's modification time.
struct RecentRow {
  std::string path;
  std::string name;
  std::string changed;  // "dd.mm.yyyy hh:mm"
  bool open = false;
};
// The modification time of a file in local time; nothing when its status cannot be read.
using FileTimeFn = std::function<std::optional<LocalTime>(const std::string& path)>;
// The recent paths, newest first, without files that are gone.
std::vector<RecentRow> recentRows(const std::vector<std::string>& recent, const std::string& current,
                                  const FileTimeFn& mtime);

// Text color of a checks row by its issue's level (0 beyond the issues: the usual ink).
uint32_t issueColor(const std::vector<Issue>& issues, int row);
int64_t errorCount(const std::vector<Issue>& issues);
// "ошибок: 4", or empty without errors.
std::string errorPill(const std::vector<Issue>& issues);

// The page's geometry. Widths of the hero buttons (bDemo, bNew, bOpen, bSubst, bSchedule) and of
// the step buttons come from their windows.
struct HomeGeom {
  int A = 0, C = 0, B = 0;  // hero left edge, width, top
  int heroH = 0, statY = 0, statH = 0, botY = 0, botH = 0, leftW = 0;
  int A2 = 0, C2 = 0;       // the right card's left edge and width
  int R = 0;                // step row height
  std::array<int, 6> stepY{};
  int splitY = 0;
  std::array<Area, 5> hero{};   // bDemo, bNew, bOpen, bSubst, bSchedule
  std::array<Area, 6> steps{};  // the step buttons
  Area checksBox, recentBox;    // the two lists
  // Where the hero's two groups of buttons would meet, the right one takes a second row.
  bool heroWrapped = false;
  // The steps under the steps card's title; they scroll when their rows do not fit (stepsOffset,
  // set before layout, is kept within range).
  Area stepsView;
  int stepsContent = 0, stepsOffset = 0;
  // Each list at least listMinH high (set before layout); when the right card is too low for
  // both, its part under its title scrolls, as the steps do.
  int listMinH = 0;
  Area rightView;
  int rightContent = 0, rightOffset = 0;

  void layout(int px, int py, int pw, int ph, const std::array<int, 5>& heroW, const std::array<int, 6>& stepW,
              int dpi);
  // The i-th of the four figure cards.
  Area figure(int i, int dpi) const;
};

// ---- actions on the application ----

extern const char* const kDemoQuestion;

// The demo button: asks first when the project has classes; false when the user said No.
bool homeDemo(AppCore& app);

// A recent file double-clicked: nothing for the open project; an unreadable file gives the
// warning box and keeps the project; a project that cannot be saved first is replaced only
// after the closing question. True when the file was opened.
bool openRecent(AppCore& app, const std::string& path);

// The shortcut to today's substitutions: the substitutions page's date becomes today, then
// that page shows.
void showTodaysSubs(AppCore& app, Date today);

}  // namespace kel
