// The list-and-form page apart from its windows: several names typed into one field, the
// search filter, the new-record caption and the geometry of both cards.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/gfx.h"

namespace kel {

// The outcome of a save: on failure err is set and nothing was written; on success id is the
// last record written and ok the status text.
struct SaveResult {
  int id = 0;
  std::string err;
  std::string ok;
};

// Names typed into one field: cut at line feeds, commas and semicolons (and at blanks when
// blanks is set), trimmed, empty pieces dropped, in the order of the text.
std::vector<std::string> splitNames(std::string_view text, bool blanks);

// The search field's text as the filter compares it: trimmed and lower-cased.
std::string searchKey(std::string_view typed);
// Whether a row's texts, joined by one blank and lower-cased, contain the key; an empty key
// matches every row.
bool rowMatches(const std::vector<std::string>& texts, const std::string& key);

// "Новый класс", or "Новая …" for a noun ending in "а".
std::string newRecordCaption(std::string_view noun);

// What the layout needs to know of the page.
struct CrudShape {
  int newW = 0;   // natural widths of the new-record, main and delete buttons
  int mainW = 0;
  int delW = 0;
  int fontH = 0;  // fontHeight(fontUI)
  bool summary = false;  // a line under the list
  bool hint = false;
  bool grid = false;
  int days = 5;    // the grid's rows
  int extraH = 0;  // the least height of the summary panel
  // The form card scrolls when its content is taller than the card (the panel then has its
  // least height); without it a panel without room is left out. offset: how far it is
  // scrolled.
  bool scroll = false;
  int offset = 0;
  int captionH = 0;  // the grid caption's wrapped height; the grid goes lower when it needs more
  int hintH = 0;     // the hint's wrapped height; what follows goes lower when it needs more
  // Places the form's fields from (x, y) in a column w wide; returns the bottom of the last.
  std::function<int(int x, int y, int w)> form;
};

// The page's geometry for its rectangle.
struct CrudGeom {
  int lx = 0, ly = 0, lw = 0, lh = 0;  // the list card
  int fx = 0, fy = 0, fw = 0, fh = 0;  // the form card
  int sx = 0, sy = 0, sw = 0;          // the search box
  int availY = 0, availH = 0, hintY = 0, hintH = 0, extraY = 0, extraBot = 0;
  bool extraOK = false;
  Area newBtn, searchEdit, list, grid, mainBtn, delBtn;
  // The form card's part that scrolls (under its title, over its buttons), the height of what
  // it holds and the offset within range; content == body.h when all of it fits.
  Area body;
  int content = 0, offset = 0;

  void layout(int x, int y, int w, int h, const CrudShape& s);
  // The grid's height for its days (days limited to the 6 the stored weeks hold).
  static int gridHeight(int days);
};

}  // namespace kel
