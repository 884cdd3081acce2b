// The settings page: the school and its week, the bells with their filler and the add and
// remove slots of the last period, and the color themes. Every edit is applied at once.
#pragma once
#include <array>

#include "kit/controls_win.h"
#include "kit/scroll_win.h"
#include "kit/tips_win.h"
#include "pages/settings/settings.h"
#include "shell/page_win.h"

namespace kel {

struct SettingsPage : base, SettingsGeom {
  Form form;
  FItemP fSchool, fYear, fDays, fPer, fSec, fWin;
  std::array<ComboP, kWeekDays> dayCombo;
  Form bf;
  FItemP fStart, fLen, fBreak, fBig, fBigN;
  ButtonP bFill;
  std::array<HWND, kBellCount> bellEdits{};
  bool loading = false;
  bool refusing = false;     // a bell was refused and the focus is going back to it
  HWND refused = nullptr;    // that bell
  ScrollCard schoolScroll, bellScroll;  // the school card and the bell card, when taller than the page
  TextTips tips;  // the whole texts of the painted ones that were cut
  // What the fields held after the last Refresh or apply.
  SettingsValues shown;

  void Create(HWND parent) override;
  void Layout(int px, int py, int pw, int ph) override;
  void Paint(HDC hdc) override;
  void Show(bool on) override;
  void Refresh() override;
  bool Click(int px, int py) override;
  bool Hand(int px, int py) override;
  bool Command(int id, int code, HWND ctl) override;
  // Ctrl+S and closing: a typed value that has not been applied yet is applied now.
  void Flush() override;

  SettingsValues read() const;
  void fillDayCombos();
  void apply() { apply(read()); }
  void apply(const SettingsValues& f);
  void addLessonClick();
  void removeLessonClick();
  void fillBellsClick();
  bool isCurrent() const;
  std::vector<HWND> schoolCtrls() const;
  std::vector<HWND> bellCtrls() const;
  // The two scrolling cards with what they hold, each with its own tips.
  void paintSchool(HDC hdc);
  void paintBells(HDC hdc);
  // A held control's field beyond the forms': a day's list with its day, a bell with its number.
  Area fieldOf(HWND ctl) const;
};

}  // namespace kel
