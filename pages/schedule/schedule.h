// The timetable page apart from its window: the layout, the texts and figures of the side
// card, the rows of the unplaced list, the export names and the print menu.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "pages/common/pill.h"
#include "kit/gfx.h"
#include "win/menu.h"
#include "pages/picture/picture.h"
#include "solver/solver.h"

namespace kel {

extern const char* const kRebuildQuestion;   // before a fresh build over placed lessons
extern const char* const kClearQuestion;
extern const char* const kScheduleGuidance;
extern const char* const kSolvingTitle;      // "Составляю расписание…"
extern const char* const kSolvingStopHint;

// The natural widths of the buttons.
// The natural widths of the buttons, and the width of one with its icon alone (0: the buttons
// keep their texts).
struct ScheduleWidths {
  int solve = 0, improve = 0, clear = 0, excel = 0, print = 0;
  std::array<int, 3> modes{};
  int bare = 0;
};

// The buttons that show only their icons, the toolbar being short of room.
struct ScheduleBare {
  bool solve = false, improve = false, clear = false, excel = false, print = false;
  std::array<bool, 3> modes{};
};

// Where the toolbar's groups would meet, the export buttons lose their texts first, then
// «Улучшить», «Очистить», the view toggles and «Составить расписание»; where that is not enough
// the export buttons take a second row of a taller toolbar.
struct ScheduleLayout {
  Area toolbar, gridCard, gridWin, side, list;
  int listY = 0, infoY = 0;
  Area bSolve, bStop, bImprove, bClear, bExcel, bPrint;
  std::array<Area, 3> modes{};
  ScheduleBare bare;
};
ScheduleLayout scheduleLayout(int x, int y, int w, int h, const ScheduleWidths& nat);

// One text of the side card.
enum class SideFont { UI, Bold, Small, SmallBold };
struct SideText {
  std::string text;
  uint32_t color = 0;
  SideFont font = SideFont::UI;
  Area box;
  bool wrap = false;
};
struct SideTop {
  std::vector<SideText> texts;
  bool bar = false;
  Area barBox;
  double frac = 0;
  uint32_t barColor = 0;
};
// The top of the side card: the progress of a solve, else the figures of the cached solver
// (st null: no cached solver, nothing).
SideTop sideTop(const Area& side, bool solving, const Progress& prog, const SolverStats* st);

// The unplaced pill: its text and colors.
PillLook unplacedPill(int rows);

// "Не удалось учесть пожелания: …" of the first four, " и ещё N" for the rest; empty for none.
std::string avoidSummary(const std::vector<std::string>& list);

struct InfoRow {
  std::string label, value;
};
struct SelInfo {
  std::string subject;
  uint32_t fill = 0, text = 0;
  std::vector<InfoRow> rows;
};
SelInfo selInfo(const Solver& s, int block);

// The texts of one row of the unplaced list: class, subject, teacher.
std::array<std::string, 3> unplacedRow(const Solver& s, int block);

// The move legend: a verdict, drawn in the grid's color for it (verdictColor), and its label.
struct LegendEntry {
  int verdict;
  const char* label;
};
extern const std::array<LegendEntry, 3> moveLegend;

// "Расписание " + the school's safe name (or "школы") + ext.
std::string exportName(const std::string& school, const std::string& ext);
// "Kelmora_HHMMSS.html"
std::string printableName(int hour, int minute, int second);

// The print menu: 1 the printable page, 2 the page for the site, then the picture submenus.
constexpr int kPrintOpen = 1, kPrintSave = 2, kPictureBase = 1000;
Menu printMenu(const Project& p, PictureIds* ids);

}  // namespace kel
