// The teaching-load page: a mode bar over either the per-class editor (the classes, the load
// lines of one class, the form with the class summary and the copy area) or one overview table
// (the plan of all classes, the teacher tariff), and the spreadsheet menu of its "Excel" button.
#pragma once
#include <functional>
#include <vector>

#include "kit/controls_win.h"
#include "kit/scroll_win.h"
#include "kit/tips_win.h"
#include "pages/load/load.h"
#include "shell/page_win.h"

namespace kel {

struct LoadPage : base {
  ListViewP lvC, lvL;
  Form form;
  FItemP fSubj, fTeach, fHours, fGroup, fDbl, fRoom;
  ComboP cCopy;
  ButtonP bMain, bNew, bDel, bCopy, bXls;
  int classID = 0;
  int selID = 0;
  bool loading = false;
  int cx = 0, cw = 0, mx = 0, mw = 0, rx = 0, rw = 0, cy = 0, ch = 0;
  int copyY = 0, formEnd = 0;
  CardHead head;  // the middle card's head, as placed last
  ScrollCard formScroll;  // the form card, when its fields and the copy area are taller than it
  TextTips tips;  // the whole texts of the painted ones that were cut
  int mode = loadModeClasses;
  ListViewP lvM;
  std::vector<Area> modeR;
  CellColor mCol;
  // The overview's footer, kept from its fill.
  std::string footer;

  void Create(HWND parent) override;
  void Layout(int px, int py, int pw, int ph) override;
  void Paint(HDC hdc) override;
  void Refresh() override;
  void Show(bool show) override;
  bool Command(int id, int code, HWND ctl) override;
  NotifyResult Notify(NMHDR* hdr, LPARAM lp) override;
  bool Click(int px, int py) override;
  bool Hand(int px, int py) override;
  bool Wheel(int delta, int px, int py) override;

  void applyVis();
  void reloadClasses();
  void reloadLoads();
  void reloadCopy();
  void setSel(int id);
  void fillTeachers();
  void suggestTeacher();
  void save();
  void deleteLine();
  void copyFrom(int source);
  // The form card with what it holds, with the card's own tips.
  void paintForm(HDC hdc);
  void paintSummary(HDC hdc, const Class& c, int px, int py, int pw);
  // The middle card's title and pill for the texts of now; moves its buttons and its list
  // when they need another place.
  void placeHead();
  std::string headTitle() const;
  // The controls of the form card.
  std::vector<HWND> formCtrls() const;
  void setMode(int m);
  void fillPlan();
  void fillTariff();
  void tableMenu();
  void importTable();
  void writeBook(int command);

 private:
  void fillOverview(Overview o);
  bool isField(HWND h) const;
  bool shown() const;
};

}  // namespace kel
