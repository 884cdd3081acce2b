/*
 * Fills every page slot with an EmptyPage, then puts each implemented page in its slot, the four
 * list pages coming from their factories.
 */
#include "main/pages_win.h"

#include "pages/about/about_win.h"
#include "pages/home/home_win.h"
#include "pages/settings/settings_win.h"
#include "pages/school/school_win.h"
#include "pages/load/load_win.h"
#include "pages/subst/subst_win.h"
#include "pages/schedule/schedule_win.h"

namespace kel {

PageList makePages() {
  PageList pages;
  // Any slot not set below still holds a page, never a null pointer.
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
  pages[pageSchedule] = std::make_unique<SchedulePage>();
  return pages;
}

}  // namespace kel
