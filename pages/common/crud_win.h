// The list-and-form page: a searchable list of one kind of record on the left, the form of the
// selected (or a new) record on the right, with an optional availability grid, hint and summary
// panel, and the add/save and delete buttons. What differs between classes, teachers, subjects
// and rooms is a record of functions set by each page's maker (school_win.h).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kit/controls_win.h"
#include "kit/scroll_win.h"
#include "kit/tips_win.h"
#include "pages/common/crud.h"
#include "shell/page_win.h"

namespace kel {

struct CrudPage : base {
  std::string noun;       // "класс": the new-record button's caption
  std::string nounNew;    // the form's title for a new record
  std::string listTitle;
  int icon = 0;
  std::vector<Col> cols;
  ListViewP lv;
  Form form;
  AvailP avail;           // only with availLabel
  std::string availLabel;
  bool availTri = false;
  std::string hint;
  int extraH = 0;         // the panel is painted only with this much room
  std::function<int(int w)> extraNeed;  // the selected record's whole panel at width w, when taller
  std::function<void(HDC hdc, int x, int y, int w, int h)> extraPaint;
  HWND search = nullptr;
  ButtonP bMain, bNew, bDel;

  // The configuration (empty functions: the page has none).
  std::function<void()> setup;                         // appends the form's fields
  std::function<std::vector<int>()> ids;               // the records, in project order
  std::function<void()> prepare;                       // once before the rows of each reload
  std::function<std::vector<std::string>(int id)> row; // one text per column
  std::function<uint32_t(int id, int col)> color;      // 0 for the usual ink
  std::function<std::string(int id)> titleOf;
  std::function<void(int id)> fill;                    // 0: the defaults of a new record
  std::function<SaveResult(int id)> save;
  std::function<bool(int id)> del;                     // asks, then deletes
  std::function<void()> combos;                        // lists whose items come from the project
  std::function<void(int id, const std::vector<bool>& flags)> applyBusy, applySoft;
  std::function<std::string()> summary;

  int selID = 0;  // the record in the form; 0 a new one
  bool loading = false;
  CrudGeom g;
  // the form card's fields, grid and panel when they are taller than it; its painted texts'
  // tips are its own
  ScrollCard formScroll;
  TextTips tips;  // the whole texts of the painted ones that were cut

  void Create(HWND parent) override;
  void Layout(int px, int py, int pw, int ph) override;
  void Paint(HDC hdc) override;
  void Refresh() override;
  void Show(bool show) override;
  bool Command(int id, int code, HWND ctl) override;
  NotifyResult Notify(NMHDR* hdr, LPARAM lp) override;

  void setSel(int id);
  void reload();
  // This page's place among the application's pages, -1 when none.
  int pageIndex() const;

 private:
  std::vector<HWND> bodyCtrls() const;
  void paintForm(HDC hdc);
  void onSave();
  void focusFirst();
};

// Opens the School page (pageClasses … pageRooms) with the record id selected; the load page's
// tariff opens a teacher this way. A search that would hide the record is cleared. False when
// the page was not shown (a solve is running) or is not a list-and-form page.
bool openSchoolRecord(int page, int id);

}  // namespace kel
