/*
 * Checks a chosen id against the menu data, searching submenus too.
 */
#include "win/menu.h"

namespace kel {

int menuChoice(const Menu& m, int id) {
  if (id == 0) return 0;
  for (const MenuItem& it : m) {
    // A greyed submenu blocks all its items.
    if (it.separator || it.greyed) continue;
    if (!it.sub.empty()) {
      if (menuChoice(it.sub, id)) return id;
    } else if (it.id == id) {
      return id;
    }
  }
  return 0;
}

}  // namespace kel
