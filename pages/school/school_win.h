// The four pages of «Школа»: classes, teachers, subjects and rooms, each a list-and-form page
// whose functions move values between the controls and school.h.
#pragma once
#include <memory>

#include "pages/common/crud_win.h"
#include "pages/school/school.h"

namespace kel {

std::unique_ptr<CrudPage> newClassesPage();
std::unique_ptr<CrudPage> newTeachersPage();
std::unique_ptr<CrudPage> newSubjectsPage();
std::unique_ptr<CrudPage> newRoomsPage();

// Plays a summary panel's steps.
void paintPanel(HDC hdc, const Panel& panel, TextTips& tips);

}  // namespace kel
