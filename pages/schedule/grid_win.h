// The timetable grid's window (class KelGrid): messages go to GridCore, which decides; this
// side paints and moves values in and out of the window system.
#pragma once
#include <string>

#include "kit/tips_win.h"
#include "pages/schedule/grid.h"
#include "win/win32_win.h"

namespace kel {

// What the grid calls on its page.
struct GridPage {
  virtual ~GridPage() = default;
  virtual void selChanged() = 0;
  virtual void invalidateSide() = 0;
  virtual void reloadUnplaced() = 0;
  virtual void setHint(const std::string& text) = 0;
  // The grid holds a solver that is no longer the application's: hand it the current one.
  virtual void Refresh() = 0;
};

struct Grid : GridHost {
  HWND hwnd = nullptr;
  GridPage* page = nullptr;
  GridCore core{*this};
  bool tracking = false;  // WM_MOUSELEAVE asked for
  // The whole texts of the lesson column's labels that were cut, two per row of the week.
  TextTips tips;

  void paint(HDC hdc, int w, int h);
  void chip(HDC hdc, int i, int x, int y, int w, int h, int selBlock);

  bool solving() override;
  SolverP current() override;
  void stale() override;
  void commitSolver() override;
  void setStatus(const std::string& text, bool error) override;
  std::string bell(int p) override;
  void selChanged() override;
  void invalidateSide() override;
  void reloadUnplaced() override;
  void setHint(const std::string& text) override;
  void repaint() override;
  void repaintMain() override;
  void setScrollBars(const ScrollBar& h, const ScrollBar& v) override;
  int showMenu(const Menu& m, int x, int y) override;
  void capture(bool on) override;
  void focus() override;
};

// The one grid, set when the timetable page creates it.
extern Grid* scheduleGrid;

// Registers KelGrid once.
void registerGridClass();
LRESULT gridProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace kel
