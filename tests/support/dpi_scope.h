// For tests: the screen's DPI set for one scope and put back afterwards.
#pragma once
#include "kit/gfx.h"

namespace kel {

struct DpiScope {
  int saved = dpi;
  explicit DpiScope(int d) { dpi = d; }
  ~DpiScope() { dpi = saved; }
  DpiScope(const DpiScope&) = delete;
  DpiScope& operator=(const DpiScope&) = delete;
};

}  // namespace kel
