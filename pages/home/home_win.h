// The home page: the hero band with the date card and its buttons, four figure cards, the six
// set-up steps, the data checks and the recent files.
#pragma once
#include <string>
#include <vector>

#include "kit/controls_win.h"
#include "kit/scroll_win.h"
#include "kit/tips_win.h"
#include "pages/home/home.h"
#include "shell/page_win.h"

namespace kel {

struct HomePage : base, HomeGeom {
  ButtonP bDemo, bNew, bOpen, bSubst, bSchedule;
  std::array<ButtonP, 6> bSteps;
  ListViewP lv, lvR;
  std::vector<std::string> recent;  // the paths of lvR's rows
  std::vector<Issue> issues;
  ScrollCard stepsScroll;
  ScrollCard rightScroll;  // the two lists, when the card is too low for both
  TextTips tips;  // the whole texts of the painted ones that were cut

  void Create(HWND parent) override;
  void Layout(int px, int py, int pw, int ph) override;
  void Refresh() override;
  // An empty recent list is hidden, so that the hint painted in its place shows.
  void Show(bool on) override;
  void Paint(HDC hdc) override;
  NotifyResult Notify(NMHDR* hdr, LPARAM lp) override;
  bool Command(int id, int code, HWND ctl) override;

  // The two scrolling cards, each with its own tips; the steps as the last paint found them.
  std::array<HomeStep, 6> shownSteps{};
  void paintSteps(HDC hdc);
  void paintRight(HDC hdc);
  // The step texts' column, clear of the step's button.
  Area stepText(int i) const;
};

// The modification time of a file in local time, nothing when its status cannot be read.
std::optional<LocalTime> fileModified(const std::string& path);

}  // namespace kel
