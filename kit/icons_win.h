// Drawing the icon catalogue and the header logo.
#pragma once
#include "kit/gfx_win.h"
#include "kit/icons.h"

namespace kel {

// Icon number `icon` scaled to size × size pixels with its top-left corner at (x, y), in one
// color. Nothing for icon 0 or size <= 0 (or numbers outside the catalogue).
void drawIcon(HDC hdc, int icon, int x, int y, int size, uint32_t color);

// The header logo: a white rounded tile with the calendar icon.
void drawLogo(HDC hdc, int x, int y, int size, uint32_t color);

}  // namespace kel
