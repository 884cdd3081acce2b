// Popup menus as data: the items with their ids, texts, greying and separators. A window
// only shows them (menu_win.h); tests read and choose them.
#pragma once
#include <string>
#include <vector>

namespace kel {

struct MenuItem {
  int id = 0;  // what choosing it answers; 0 for a separator
  std::string text;
  bool greyed = false;
  bool separator = false;
};
using Menu = std::vector<MenuItem>;

inline MenuItem menuSeparator() { return MenuItem{0, "", false, true}; }

// The id of an item that may be chosen (present, not greyed, no separator), else 0.
int menuChoice(const Menu& m, int id);

}  // namespace kel
