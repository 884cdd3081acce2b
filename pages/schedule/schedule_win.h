// The timetable page: the toolbar that builds, stops, improves and clears the timetable and
// switches the grid's view, the grid, and the side card with the figures or the progress, the
// unplaced lessons, the selected lesson, the hover hint and the legend; the exports.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "kit/controls_win.h"
#include "kit/tips_win.h"
#include "pages/schedule/grid_win.h"
#include "pages/schedule/schedule.h"
#include "shell/page_win.h"

namespace kel {

struct SchedulePage : base, GridPage {
  Grid grid;
  ButtonP bSolve, bImprove, bClear, bStop, bExcel, bPrint;
  std::array<ButtonP, 3> bModes;
  ListViewP lvU;
  std::string hint;
  ScheduleLayout L;
  TextTips tips;  // the whole texts of the side card that were cut
  bool loading = false;

  void Create(HWND parent) override;
  void Show(bool on) override;
  void Layout(int px, int py, int pw, int ph) override;
  void Paint(HDC hdc) override;
  void Refresh() override;
  bool Command(int id, int code, HWND ctl) override;
  NotifyResult Notify(NMHDR* hdr, LPARAM lp) override;

  // GridPage
  void selChanged() override;
  void invalidateSide() override;
  void reloadUnplaced() override;
  void setHint(const std::string& text) override { hint = text; }

  void setMode(int m);
  void paintInfo(HDC hdc);
  void exportExcel();
  void exportHTMLMenu(HWND button);
  // The row of the list for a block, -1 when it has none.
  int rowOf(int block) const;
};

}  // namespace kel
