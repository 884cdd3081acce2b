#include "kit/menu_win.h"

namespace kel {

MenuSeam& menuSeam() {
  static MenuSeam s;
  return s;
}

int popupMenu(HWND owner, const Menu& m, int x, int y) {
  if (menuSeam()) return menuChoice(m, menuSeam()(m, x, y));
  HMENU h = CreatePopupMenu();
  if (!h) return 0;
  for (const MenuItem& it : m) {
    if (it.separator) {
      AppendMenuW(h, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(h, MF_STRING | (it.greyed ? MF_GRAYED : 0u), UINT_PTR(it.id), W(it.text));
    }
  }
  int id = int(TrackPopupMenu(h, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NONOTIFY, x, y, 0, owner,
                              nullptr));
  DestroyMenu(h);
  return menuChoice(m, id);
}

}  // namespace kel
