/*
 * Shows a data menu as a Win32 popup, or hands it to the seam when one is set; either answer is
 * passed through menuChoice.
 */
#include "kit/menu_win.h"

namespace kel {

// A function-local static, so every caller shares one seam.
MenuSeam& menuSeam() {
  static MenuSeam s;
  return s;
}

namespace {
HMENU build(const Menu& m) {
  HMENU h = ::CreatePopupMenu();
  if (!h) return nullptr;
  for (const MenuItem& it : m) {
    if (it.separator) {
      ::AppendMenuW(h, MF_SEPARATOR, 0, nullptr);
    } else if (!it.sub.empty()) {
      if (HMENU sub = build(it.sub)) ::AppendMenuW(h, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), W(it.text));
    } else {
      ::AppendMenuW(h, MF_STRING | (it.greyed ? MF_GRAYED : 0u), UINT_PTR(it.id), W(it.text));
    }
  }
  return h;
}
}  // namespace

int popupMenu(HWND owner, const Menu& m, int x, int y) {
  if (menuSeam()) return menuChoice(m, menuSeam()(m, x, y));
  HMENU h = build(m);
  if (!h) return 0;
  // TPM_RETURNCMD makes the call return the chosen id, 0 when dismissed, instead of sending
  // WM_COMMAND to the owner.
  int id = int(::TrackPopupMenu(h, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NONOTIFY | TPM_RIGHTBUTTON, x,
                                y, 0, owner, nullptr));
  ::DestroyMenu(h);  // its submenus go with it
  return menuChoice(m, id);
}

}  // namespace kel
