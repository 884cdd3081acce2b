#include "pages/pages_win.h"

#include "pages/page_about_win.h"
#include "pages/page_subst_win.h"

namespace kel {

PageList makePages() {
  PageList pages;
  for (int i = 0; i < kPageCount; i++) pages[size_t(i)] = std::make_unique<EmptyPage>();
  pages[pageAbout] = std::make_unique<AboutPage>();
  pages[pageSubst] = std::make_unique<SubstPage>();
  return pages;
}

}  // namespace kel
