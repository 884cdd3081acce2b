#include "pages/pages_win.h"

#include "pages/page_about_win.h"
#include "pages/page_sched_win.h"

namespace kel {

PageList makePages() {
  PageList pages;
  for (int i = 0; i < kPageCount; i++) pages[size_t(i)] = std::make_unique<EmptyPage>();
  pages[pageAbout] = std::make_unique<AboutPage>();
  pages[pageSchedule] = std::make_unique<SchedPage>();
  return pages;
}

}  // namespace kel
