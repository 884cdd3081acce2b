// The ten pages of the main window, in page order.
#pragma once
#include "shell/app_win.h"

namespace kel {

PageList makePages();

}  // namespace kel
