/*
 * Builds the shell's table of page objects, one per page constant; makePages creates each page
 * once and hands the whole set to its caller.
 */
#include "pages/pages_win.h"

#include "pages/page_about_win.h"
#include "pages/page_home_win.h"
#include "pages/page_settings_win.h"
#include "pages/page_info_win.h"
#include "pages/page_load_win.h"
#include "pages/page_subst_win.h"
#include "pages/page_sched_win.h"

namespace kel {

PageList makePages() {
  PageList pages;
  // Every slot gets an EmptyPage first, so an index without a page of its own still holds a
  // non-null page.
  for (int i = 0; i < kPageCount; i++) pages[size_t(i)] = std::make_unique<EmptyPage>();
  pages[pageHome] = std::make_unique<HomePage>();
  pages[pageSettings] = std::make_unique<SettingsPage>();
  pages[pageClasses] = newClassesPage();
  pages[pageTeachers] = newTeachersPage();
  pages[pageSubjects] = newSubjectsPage();
  pages[pageRooms] = newRoomsPage();
  pages[pageLoad] = std::make_unique<LoadPage>();
  pages[pageAbout] = std::make_unique<AboutPage>();
  pages[pageSubst] = std::make_unique<SubstPage>();
  pages[pageSchedule] = std::make_unique<SchedPage>();
  return pages;
}

}  // namespace kel
