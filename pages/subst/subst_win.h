// The substitutions page: the date with its arrows and Today, the absent-teacher list with
// check boxes, the month calendar painted below it, the lessons to cover with the substitutes
// chosen, the ranked candidates, and the several-days and print menus.
#pragma once
#include "kit/controls_win.h"
#include "kit/tips_win.h"
#include "pages/subst/subst.h"
#include "shell/page_win.h"

namespace kel {

struct SubstPage : base, SubstCore {
  Form fDate;
  FItemP date;
  ButtonP bPrev, bNext, bToday, bAssign, bCancel, bPrint, bMore;
  ListViewP lvT, lvS, lvC;
  SubstLayout L;
  TitleRow T;                // the right card's title row, as painted last
  int titleW = 0, pillW = 0;  // the widths of the title's text and of its pill (0: none)
  TextTips tips;             // the whole texts of the title and the calendar's summary when cut
  bool settingText = false;  // the page itself writes the date field
  CalCache calCache;         // the calendar's month as painted
  // The absent-teacher list's ticks by row as it shows them (1, 0; -1 not known): the page
  // writes them and hears the user's, so that a refill asks the list only of new rows.
  std::vector<signed char> shownTicks;

  void Create(HWND parent) override;
  void Layout(int px, int py, int pw, int ph) override;
  void Paint(HDC hdc) override;
  bool Command(int id, int code, HWND ctl) override;
  NotifyResult Notify(NMHDR* hdr, LPARAM lp) override;
  void Show(bool show) override;
  void Refresh() override;
  bool Click(int px, int py) override;
  bool Hand(int px, int py) override;

  // The selected row of the lessons list as an index of entries, -1 when none.
  int selEntry() const;
  CalGeom cal() const { return calGeom(L); }
  // The marks and summary of the calendar's month, for the records and loads of now.
  const CalMonthMarks& calData();
  void paintCal(HDC hdc);
  // The right card's title row for the texts of now; moves «Печать и отчёты» when it changes.
  void fitTitle(HDC hdc);
  void more();
  void print();
  // Binds the page to the application's project and cached solver.
  void bind();

  // ---- SubstCore's effects ----
  void scheduleChanged() override;
  void status(const std::string& text, bool error) override;
  void info(const std::string& text) override;
  void showDate() override;
  void teachersChanged() override;
  void entriesChanged() override;
  void candsChanged() override;
};

}  // namespace kel
