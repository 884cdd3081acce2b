// For Windows tests that draw: GDI+ started, the default theme and the fonts at a given DPI.
#pragma once
#include "kit/gfx_win.h"

namespace kel {

inline void kitTestSetup(int atDpi = 96) {
  initGdiplus();
  bool remake = !fontUI || dpi != atDpi;
  dpi = atDpi;
  applyTheme(themeDefault);
  if (remake) initFonts();
}

}  // namespace kel
