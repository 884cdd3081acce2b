// Shows a popup menu made as data and answers the chosen id (0 when dismissed).
#pragma once
#include <functional>

#include "kit/menu.h"
#include "win/win32_win.h"

namespace kel {

// Opens the menu with its top-left corner at the screen point (x, y), owned by owner; either
// mouse button chooses.
int popupMenu(HWND owner, const Menu& m, int x, int y);

// Stands in for showing the menu when set (tests): gets the menu and the point, answers an id.
using MenuSeam = std::function<int(const Menu& m, int x, int y)>;
MenuSeam& menuSeam();

}  // namespace kel
