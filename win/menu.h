// Popup menus as data: the items with their ids, texts, greying, separators and submenus. A
// window only shows them (popupMenu in win32_win.h); tests read and choose them.
#pragma once
#include <string>
#include <vector>

namespace kel {

struct MenuItem {
  int id = 0;  // what choosing it answers; 0 for a separator or a submenu
  std::string text;
  bool greyed = false;
  bool separator = false;
  std::vector<MenuItem> sub;  // the items of a submenu
};
using Menu = std::vector<MenuItem>;

inline MenuItem menuItem(int id, std::string text, bool greyed = false) {
  return MenuItem{id, std::move(text), greyed, false, {}};
}
inline MenuItem menuSeparator() { return MenuItem{0, "", false, true, {}}; }
// A submenu; greyed when it has no items.
inline MenuItem menuSub(std::string text, Menu items) {
  bool none = items.empty();
  return MenuItem{0, std::move(text), none, false, std::move(items)};
}

// The id of an item that may be chosen (present, also in a submenu, not greyed, no
// separator), else 0.
int menuChoice(const Menu& m, int id);

}  // namespace kel
