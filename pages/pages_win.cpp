#include "pages/pages_win.h"

#include "pages/page_about_win.h"
#include "pages/page_home_win.h"
#include "pages/page_settings_win.h"

namespace kel {

PageList makePages() {
  PageList pages;
  for (int i = 0; i < kPageCount; i++) pages[size_t(i)] = std::make_unique<EmptyPage>();
  pages[pageHome] = std::make_unique<HomePage>();
  pages[pageSettings] = std::make_unique<SettingsPage>();
  pages[pageAbout] = std::make_unique<AboutPage>();
  return pages;
}

}  // namespace kel
