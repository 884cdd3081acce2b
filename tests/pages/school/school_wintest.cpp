// The School pages in the real main window under Wine: a batch of classes typed and entered,
// the autosave that follows, the focus after a refused name, a very long stored name, grid
// clicks stored at once, the search, a rate that no list item carries, deleting with the
// question, opening a record from another page, and how long the teachers page takes to
// refresh on a large school.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "kit/gfx_win.h"
#include "model/demo.h"
#include "model/fsio.h"
#include "model/text.h"
#include "pages/school/school_win.h"
#include "main/pages_win.h"
#include "shell/app_win.h"
#include "support/app_run_win.h"
#include "support/screens_win.h"
#include "support/appdata_scope_win.h"
#include "support/modal_recorder_win.h"
#include "pages/school/school_fixture.h"
#include "support/testutil.h"
#include "tools/synth/synth.h"

namespace kel {
namespace {

using test::pump;

using Clock = std::chrono::steady_clock;

CrudPage* page(int i) { return dynamic_cast<CrudPage*>(app.page(i)); }

// A command as the main window receives it.
void command(int id, int code, HWND ctl) {
  SendMessageW(app.hwnd, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(ctl));
}
void press(const ButtonP& b) { command(b->ID, 0, b->hwnd); }
// Enter with the focus in a window, as dialog navigation sends it.
void enterIn(HWND focus) {
  SetFocus(focus);
  SendMessageW(app.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
}

bool visible(HWND h) { return (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0; }

// The form card scrolled to its end by its bar.
void scrollToEnd(CrudPage* pg) {
  SendMessageW(app.hwnd, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), reinterpret_cast<LPARAM>(pg->formScroll.bar));
}

class SchoolPages : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::startAppOnce("school", 300);
  }
  void SetUp() override {
    ASSERT_TRUE(IsWindow(app.hwnd));
    app.switchPage(pageHome);
  }
  // A project with a file in the temporary folder, installed and shown on page i.
  void open(ProjectP p, int i) {
    file = tmp.path("Школа.kmr");
    ASSERT_TRUE(p->Save(file).empty());
    LoadResult r = LoadProject(file);
    ASSERT_TRUE(r.project) << r.err;
    app.setProject(r.project, file);
    app.switchPage(i);
    pump(50);
  }
  static ProjectP fresh() { return test::schoolProject(); }
  // The demo on page i in the window the program opens by itself, its first record selected.
  CrudPage* demoInDefaultWindow(int i) {
    open(DemoProject(), i);
    test::placeOn(test::screens()[0]);
    CrudPage* pg = page(i);
    pg->lv->Select(0);
    pump(50);
    return pg;
  }
  ProjectP saved() {
    LoadResult r = LoadProject(file);
    EXPECT_TRUE(r.project) << r.err;
    return r.project;
  }
  test::TempDir tmp;
  std::string file;
};

TEST_F(SchoolPages, TwoClassesTypedAndEnteredReachTheFile) {
  open(fresh(), pageClasses);
  CrudPage* pg = page(pageClasses);
  ASSERT_TRUE(pg);
  ASSERT_EQ(pg->form.Items.size(), 5u);
  HWND name = pg->form.Items[0]->Edit;
  SetText(name, "5А, 5Б");
  // Enter with the focus in the search box is not the main button
  enterIn(pg->search);
  EXPECT_TRUE(app.proj->Classes.empty());
  enterIn(name);
  ASSERT_EQ(app.proj->Classes.size(), 2u);
  EXPECT_EQ(app.status, "Добавлено классов: 2");
  EXPECT_FALSE(app.statusE);
  EXPECT_TRUE(app.dirty);
  // the form is empty again, the focus in its first field, no row selected
  EXPECT_EQ(GetText(name), "");
  EXPECT_EQ(GetFocus(), name);
  EXPECT_EQ(pg->lv->Count(), 2);
  EXPECT_EQ(pg->lv->Sel(), -1);
  EXPECT_EQ(pg->selID, 0);
  EXPECT_FALSE(visible(pg->bDel->hwnd));

  pump(3000, [] { return !app.dirty; });
  EXPECT_FALSE(app.dirty);
  ProjectP p = saved();
  ASSERT_EQ(p->Classes.size(), 2u);
  EXPECT_EQ(p->Classes[0]->Name, "5А");
  EXPECT_EQ(p->Classes[1]->Name, "5Б");
  EXPECT_EQ(p->Classes[1]->MaxPerDay, 6);

  // a duplicate is refused with the warning box, the text stays
  ModalRecorder rec;
  SetText(name, "5б");
  enterIn(name);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, "Класс «5б» уже есть");
  EXPECT_EQ(rec.boxes[0].caption, "Kelmora");
  EXPECT_EQ(rec.boxes[0].flags, UINT(MB_ICONWARNING));
  EXPECT_TRUE(app.statusE);
  EXPECT_EQ(GetText(name), "5б");
  EXPECT_EQ(app.proj->Classes.size(), 2u);
}

// A refusal from the main button gives the focus back to the name, so the next keys go there;
// pasted control characters are not kept, and a name of nothing else is refused.
TEST_F(SchoolPages, ARefusedNameHasTheFocusAfterTheBox) {
  ProjectP p = fresh();
  test::addRoom(*p, "Каб. 1", 1);
  open(p, pageRooms);
  CrudPage* pg = page(pageRooms);
  HWND name = pg->form.Items[0]->Edit;
  ModalRecorder rec;
  SetText(name, "\x02");
  SetFocus(pg->bMain->hwnd);
  press(pg->bMain);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, "Введите название кабинета");
  EXPECT_EQ(app.proj->Rooms.size(), 1u);
  EXPECT_EQ(GetFocus(), name);

  app.switchPage(pageClasses);
  pg = page(pageClasses);
  name = pg->form.Items[0]->Edit;
  SetText(name, "8\xD0\x91\x01\x07");
  SetFocus(pg->bMain->hwnd);
  press(pg->bMain);
  EXPECT_EQ(rec.boxes.size(), 1u);
  ASSERT_EQ(app.proj->Classes.size(), 1u);
  EXPECT_EQ(app.proj->Classes[0]->Name, "8\xD0\x91");
  SetText(name, "8\xD0\xB1\x1F");
  press(pg->bMain);
  ASSERT_EQ(rec.boxes.size(), 2u);
  EXPECT_EQ(rec.boxes[1].text, "Класс «8\xD0\xB1» уже есть");
  EXPECT_EQ(GetFocus(), name);
}

// A stored name longer than a name field takes is shown cut, kept whole by a save of the
// record, and cut in the delete question; typing stops at the field's limit.
TEST_F(SchoolPages, AVeryLongStoredNameIsShownCutAndKept) {
  ProjectP p = fresh();
  const std::string longName(100000, 'x');
  test::addSubject(*p, longName);
  open(p, pageSubjects);
  CrudPage* pg = page(pageSubjects);
  pg->lv->Select(0);
  pump(50);
  ASSERT_NE(pg->selID, 0);
  HWND name = pg->form.Items[0]->Edit;
  EXPECT_EQ(GetText(name), std::string(200, 'x') + "…");
  press(pg->bMain);
  EXPECT_EQ(app.status, "Сохранено");
  EXPECT_EQ(app.proj->Subjects[0]->Name, longName);
  EXPECT_EQ(app.proj->Subjects[0]->Short, longName);
  ModalRecorder rec;
  rec.boxAnswer = IDNO;
  press(pg->bDel);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, "Удалить предмет «" + std::string(100, 'x') + "…» вместе с нагрузкой по нему?");

  press(pg->bNew);
  SetFocus(name);
  for (int i = 0; i < 250; i++) SendMessageW(name, WM_CHAR, L'я', 1);
  EXPECT_EQ(runeCount(GetText(name)), 200u);
}

TEST_F(SchoolPages, AGridClickOnASelectedClassIsSavedAtOnce) {
  ProjectP p = fresh();
  for (const char* n : {"5А", "5Б"}) test::addClass(*p, n);
  open(p, pageClasses);
  CrudPage* pg = page(pageClasses);
  ASSERT_EQ(pg->lv->Count(), 2);
  // a new record: the click only stays in the grid
  AvailMetrics m = pg->avail->metrics();
  LPARAM cell = MAKELPARAM(m.cellX(2) + 3, m.rowY(1) + 3);  // Tuesday, period 3
  SendMessageW(pg->avail->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, cell);
  app.setStatus("");
  pump(50);
  EXPECT_FALSE(app.dirty);
  EXPECT_EQ(app.status, "");
  EXPECT_TRUE(pg->avail->Busy[BusyIdx(1, 2)]);

  pg->lv->Select(1);  // the user picks 5Б
  pump(50);
  int32_t id = app.proj->Classes[1]->ID;
  ASSERT_EQ(pg->selID, id);
  EXPECT_EQ(pg->bMain->Text, "Сохранить");
  EXPECT_TRUE(visible(pg->bDel->hwnd));
  EXPECT_FALSE(pg->avail->Busy[BusyIdx(1, 2)]);  // the form shows 5Б's own cells
  SendMessageW(pg->avail->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, cell);
  pump(50);
  EXPECT_TRUE(app.proj->Classes[1]->Busy[BusyIdx(1, 2)]);
  EXPECT_FALSE(app.proj->Classes[0]->Busy[BusyIdx(1, 2)]);
  EXPECT_EQ(app.status, "Сохранено");
  EXPECT_TRUE(app.dirty);
  EXPECT_EQ(pg->selID, id);
  EXPECT_EQ(pg->lv->SelID(), id);
  pump(3000, [] { return !app.dirty; });
  EXPECT_TRUE(saved()->Classes[1]->Busy[BusyIdx(1, 2)]);

  // the teachers' grid keeps better-not and closed cells apart
  app.switchPage(pageTeachers);
  CrudPage* tp = page(pageTeachers);
  SetText(tp->form.Items[0]->Edit, "Иванова Мария Петровна");
  press(tp->bMain);
  ASSERT_EQ(app.proj->Teachers.size(), 1u);
  tp->lv->Select(0);
  pump(50);
  AvailMetrics tm = tp->avail->metrics();
  LPARAM tc = MAKELPARAM(tm.cellX(0) + 3, tm.rowY(0) + 3);
  SendMessageW(tp->avail->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, tc);
  pump(50);
  TeacherP t = app.proj->Teachers[0];
  EXPECT_TRUE(t->AvoidAt(0, 0));
  EXPECT_FALSE(t->Busy[0]);
  SendMessageW(tp->avail->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, tc);
  pump(50);
  EXPECT_TRUE(t->Busy[0]);
  EXPECT_FALSE(t->AvoidAt(0, 0));
}

TEST_F(SchoolPages, TheSearchHidesRowsAndDropsTheSelection) {
  ProjectP p = fresh();
  for (const char* n : {"5А", "5Б", "10А"}) test::addClass(*p, n);
  open(p, pageClasses);
  CrudPage* pg = page(pageClasses);
  pg->lv->Select(0);
  pump(50);
  ASSERT_NE(pg->selID, 0);
  SetText(pg->search, "  б ");  // lower case finds the capital letter
  pump(50);
  EXPECT_EQ(pg->lv->Count(), 1);
  EXPECT_EQ(pg->lv->ids, (std::vector<int>{app.proj->Classes[1]->ID}));
  EXPECT_EQ(pg->selID, 0);
  EXPECT_EQ(pg->bMain->Text, "Добавить");
  EXPECT_FALSE(visible(pg->bDel->hwnd));
  EXPECT_EQ(GetText(pg->form.Items[0]->Edit), "");
  SetText(pg->search, "а");
  pump(50);
  EXPECT_EQ(pg->lv->Count(), 2);
  EXPECT_EQ(pg->selID, 0);  // clearing does not bring the old selection back
  SetText(pg->search, "");
  pump(50);
  EXPECT_EQ(pg->lv->Count(), 3);
  EXPECT_EQ(pg->lv->Sel(), -1);

  // a saved record stays selected though the search no longer lists it
  SetText(pg->search, "5");
  pg->lv->Select(0);
  pump(50);
  SetText(pg->form.Items[0]->Edit, "6А");
  press(pg->bMain);
  EXPECT_EQ(app.status, "Класс сохранён");
  EXPECT_EQ(pg->selID, app.proj->Classes[0]->ID);
  EXPECT_EQ(pg->lv->Count(), 1);
  EXPECT_EQ(GetText(pg->form.Items[0]->Edit), "6А");
  SetText(pg->search, "");
}

TEST_F(SchoolPages, ATeacherRateOf40FromTheFileSurvivesAnUnrelatedEdit) {
  ProjectP p = fresh();
  test::addTeacher(*p, "Петров Пётр Ильич", 20);
  test::addTeacher(*p, "Иванова Мария Петровна", 40);
  open(p, pageTeachers);
  ASSERT_EQ(app.proj->Teachers[1]->Rate, 40);
  CrudPage* pg = page(pageTeachers);
  ASSERT_EQ(pg->form.Items.size(), 7u);
  ComboP rate = pg->form.Items[1]->Combo, windows = pg->form.Items[6]->Combo;
  pg->lv->Select(0);
  pump(50);
  EXPECT_EQ(rate->SelID(), 20);
  pg->lv->Select(1);
  pump(50);
  ASSERT_EQ(pg->selID, app.proj->Teachers[1]->ID);
  EXPECT_EQ(rate->SelID(), 40);
  EXPECT_EQ(GetText(rate->hwnd), "40 ч.");
  windows->SetSelID(1);
  press(pg->bMain);
  EXPECT_EQ(app.status, "Сохранено");
  EXPECT_EQ(app.proj->Teachers[1]->Rate, 40);
  EXPECT_TRUE(app.proj->Teachers[1]->NoGaps);
  pump(3000, [] { return !app.dirty; });
  EXPECT_EQ(saved()->Teachers[1]->Rate, 40);
  // the other teacher's list has no 40
  pg->lv->Select(0);
  pump(50);
  EXPECT_EQ(int(SendMessageW(rate->hwnd, CB_GETCOUNT, 0, 0)), 36);
}

TEST_F(SchoolPages, DeleteAsksAndNoKeepsTheRecord) {
  ProjectP p = fresh();
  test::addRoom(*p, "Каб. 21");
  open(p, pageRooms);
  CrudPage* pg = page(pageRooms);
  pg->lv->Select(0);
  pump(50);
  ModalRecorder rec;
  rec.boxAnswer = IDNO;
  press(pg->bDel);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, "Удалить кабинет «Каб. 21»?");
  EXPECT_EQ(rec.boxes[0].flags, UINT(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(app.proj->Rooms.size(), 1u);
  rec.boxAnswer = IDYES;
  press(pg->bDel);
  EXPECT_TRUE(app.proj->Rooms.empty());
  EXPECT_EQ(app.status, "Удалено");
  EXPECT_EQ(pg->selID, 0);
  EXPECT_FALSE(visible(pg->bDel->hwnd));
  // the new-record button and typing two rooms
  press(pg->bNew);
  EXPECT_EQ(GetFocus(), pg->form.Items[0]->Edit);
  SetText(pg->form.Items[0]->Edit, "Каб. 1, Каб. 2");
  press(pg->bMain);
  EXPECT_EQ(app.status, "Добавлено кабинетов: 2");
  EXPECT_EQ(pg->lv->Count(), 2);
}

TEST_F(SchoolPages, AnotherPageOpensATeacher) {
  ProjectP p = fresh();
  for (const char* n : {"Петров Пётр Ильич", "Иванова Мария Петровна"}) test::addTeacher(*p, n);
  open(p, pageHome);
  CrudPage* pg = page(pageTeachers);
  SetText(pg->search, "Петров");
  int32_t id = app.proj->Teachers[1]->ID;
  ASSERT_TRUE(openSchoolRecord(pageTeachers, id));
  EXPECT_EQ(app.cur, pageTeachers);
  EXPECT_EQ(app.school, pageTeachers);
  EXPECT_EQ(pg->selID, id);
  EXPECT_EQ(pg->lv->SelID(), id);
  EXPECT_EQ(GetText(pg->form.Items[0]->Edit), "Иванова Мария Петровна");
  EXPECT_TRUE(visible(pg->bDel->hwnd));
  // again while the page is shown
  ASSERT_TRUE(openSchoolRecord(pageTeachers, app.proj->Teachers[0]->ID));
  EXPECT_EQ(pg->lv->SelID(), app.proj->Teachers[0]->ID);
  EXPECT_FALSE(openSchoolRecord(pageLoad, id));
}

TEST_F(SchoolPages, EachPagePaintsItsCardsWithARecordSelected) {
  open(SynthSchool(12, 3), pageClasses);
  int w = 0, h = 0;
  app.sysClientSize(w, h);
  for (int i = pageClasses; i <= pageRooms; i++) {
    app.switchPage(i);
    CrudPage* pg = page(i);
    pg->lv->Select(1);
    pump(50);
    ASSERT_NE(pg->selID, 0) << i;
    Canvas c(w, h);
    app.paint(c.dc(), w, h);
    EXPECT_EQ(c.pixel(pg->g.lx + 3, pg->g.ly + pg->g.lh / 2), colCardBg) << i;
    EXPECT_EQ(c.pixel(pg->g.fx + 3, pg->g.fy + pg->g.fh / 2), colCardBg) << i;
    c.savePng(KEL_BUILD_DIR "/school-page-" + itoa(i) + ".png");
  }
}

// How long the teachers page takes to show a school of 44 classes: its refresh (lists, rows,
// form) and the paint of the list (colors) and of the window (summary line). Printed, never
// asserted; the best of 20 runs, since the machine may be busy.
TEST_F(SchoolPages, TeachersRefreshOfALargeSchool) {
  open(SynthSchool(44, 1), pageTeachers);
  CrudPage* pg = page(pageTeachers);
  auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  double refresh = 1e9, painted = 1e9;
  for (int i = 0; i < 20; i++) {
    auto t0 = Clock::now();
    pg->Refresh();
    auto t1 = Clock::now();
    UpdateWindow(pg->lv->hwnd);
    InvalidateRect(app.hwnd, nullptr, FALSE);
    UpdateWindow(app.hwnd);
    auto t2 = Clock::now();
    refresh = std::min(refresh, ms(t0, t1));
    painted = std::min(painted, ms(t0, t2));
  }
  EXPECT_EQ(pg->lv->Count(), int(app.proj->Teachers.size()));
  std::printf("teachers page, %zu teachers of 44 classes: refresh %.1f ms, with the paints %.1f ms\n",
              app.proj->Teachers.size(), refresh, painted);
  // typing into the search: one filtered reload per keystroke
  double key = 1e9;
  for (const char* s : {"и", "ив", "ива", "иван", "", "а", ""}) {
    auto t0 = Clock::now();
    SetText(pg->search, s);
    key = std::min(key, ms(t0, Clock::now()));
  }
  std::printf("teachers search, one keystroke: %.1f ms\n", key);
}

// Each form's hint (the teachers' has none) is painted whole, in a box as tall as its wrapped
// lines (the rooms hint takes three at 96 DPI), and the box the page reports is the one painted.
TEST_F(SchoolPages, EveryFormHintIsPaintedWholeInTheBoxItReports) {
  open(DemoProject(), pageClasses);
  for (int i = pageClasses; i <= pageRooms; i++) {
    app.switchPage(i);
    CrudPage* pg = page(i);
    if (pg->hint.empty()) continue;
    pg->formScroll.Wheel(1200, pg->g.fx + 5, pg->g.fy + 60);  // the top of the form
    pg->Layout(pg->x, pg->y, pg->w, pg->h);
    pump(30);
    std::vector<DrawnText> texts = test::paintedTexts();
    auto it = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == pg->hint; });
    ASSERT_NE(it, texts.end()) << i << ": the hint is not painted through the fitting cut";
    EXPECT_FALSE(it->cut) << i;
    const int lines = int(fitLines(pg->hint, it->box.w, 100, [](std::string_view v) {
                            return textWidth(nullptr, fontSmall, v);
                          }).size());
    EXPECT_GE(it->box.h, lines * fontHeight(fontSmall)) << i << ": " << lines << " lines";
    std::vector<PaintedBox> boxes = pg->Painted();
    auto hb = std::find_if(boxes.begin(), boxes.end(), [](const PaintedBox& b) { return b.name == "hint"; });
    ASSERT_NE(hb, boxes.end()) << i;
    EXPECT_EQ(hb->box, it->box) << i << ": reported " << hb->box.h << " px high, painted " << it->box.h;
  }
}

// The four segments of the demo, each with a record selected, on the screens
// schools have (see screens_win.h).
TEST_F(SchoolPages, TheDemoFitsEveryScreen) {
  open(DemoProject(), pageClasses);
  std::vector<test::View> views;
  const char* names[] = {"classes", "teachers", "subjects", "rooms"};
  for (int i = pageClasses; i <= pageRooms; i++) {
    views.push_back({std::string("school-") + names[i - pageClasses], [i] {
                       app.switchPage(i);
                       page(i)->lv->Select(0);
                     }});
  }
  test::checkScreens(views);
}

// The teacher's form card in the window the program opens by itself, which is too short for
// it: the wheel and the bar move its fields, grid and painted caption together, the summary
// panel shows whole at the end, and a field reached by Tab comes back into view.
TEST_F(SchoolPages, AShortFormCardScrollsAndBringsATabbedFieldIntoView) {
  CrudPage* pg = demoInDefaultWindow(pageTeachers);
  ASSERT_TRUE(IsWindowVisible(pg->formScroll.bar));
  ASSERT_EQ(pg->formScroll.offset(), 0);
  auto top = [](HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, app.hwnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  int gridTop = top(pg->avail->hwnd).top, captionY = pg->g.availY;
  POINT at{pg->g.fx + pg->g.fw / 2, pg->g.body.y + pg->g.body.h / 2};
  ClientToScreen(app.hwnd, &at);
  SendMessageW(app.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(at.x, at.y));
  int d = pg->formScroll.offset();
  EXPECT_GT(d, 0);
  EXPECT_EQ(top(pg->avail->hwnd).top, gridTop - d);
  EXPECT_EQ(pg->g.availY, captionY - d);

  scrollToEnd(pg);
  EXPECT_EQ(pg->formScroll.offset(), pg->formScroll.g.range());
  EXPECT_TRUE(pg->g.extraOK);
  EXPECT_LE(pg->g.extraBot, pg->g.mainBtn.y);
  HWND first = pg->form.Items[0]->Hwnd();
  EXPECT_LT(top(first).bottom, pg->g.body.y);  // scrolled out of view
  test::saveShot(KEL_BUILD_DIR "/screens/default-96-school-teachers-scrolled.png");

  SetFocus(pg->lv->hwnd);
  MSG m{pg->lv->hwnd, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  IsDialogMessageW(app.hwnd, &m);
  pump(50);
  ASSERT_EQ(GetFocus(), first);
  RECT r = top(first);
  EXPECT_GE(r.top, pg->g.body.y);
  EXPECT_LE(r.bottom, pg->g.body.y + pg->g.body.h);
}

// The class summary in the window the program opens by itself: the form scrolled to its end
// shows the whole panel, down to the class's subjects and their hours.
TEST_F(SchoolPages, TheClassSummaryScrollsToItsSubjects) {
  CrudPage* pg = demoInDefaultWindow(pageClasses);
  scrollToEnd(pg);
  pump(20);
  ASSERT_TRUE(pg->g.extraOK);
  Panel panel = classPanel(*app.proj, pg->selID, pg->g.fx + S(14), pg->g.extraY, pg->g.fw - S(28),
                           pg->g.extraBot - pg->g.extraY);
  auto list = std::find_if(panel.begin(), panel.end(), [](const PanelOp& o) { return o.kind == PanelOp::Wrap; });
  ASSERT_NE(list, panel.end()) << "the panel has no room for the subjects";
  const Area& v = pg->formScroll.view();
  EXPECT_GE(list->box.y, v.y);
  EXPECT_LE(list->box.y + list->box.h, v.y + v.h);
  // every line of it
  TextMeasure width = [](std::string_view t) { return textWidth(nullptr, fontSmall, t); };
  int lines = list->box.h / fontHeight(fontSmall);
  EXPECT_LE(int(fitLines(list->text, list->box.w, lines + 1, width).size()), lines) << list->text;
  test::saveShot(KEL_BUILD_DIR "/screens/default-96-school-classes-scrolled.png");
}

// A new record, and another one picked in the list, show the form from its top: the name's
// label and box are in view, not where the form was scrolled to before.
TEST_F(SchoolPages, ANewOrPickedRecordShowsTheFormFromItsTop) {
  CrudPage* pg = demoInDefaultWindow(pageTeachers);
  ASSERT_TRUE(IsWindowVisible(pg->formScroll.bar));
  const FItem& name = *pg->form.Items[0];
  std::pair<const char*, std::function<void()>> steps[] = {
      {"new", [&] { press(pg->bNew); }},
      {"picked", [&] { pg->lv->Select(2); }},
      {"new again", [&] { press(pg->bNew); }},
  };
  for (auto& [what, step] : steps) {
    scrollToEnd(pg);
    ASSERT_GT(pg->formScroll.offset(), 0) << what;
    step();
    pump(50);
    EXPECT_EQ(pg->formScroll.offset(), 0) << what;
    EXPECT_GE(name.ly, pg->g.body.y) << what << ": the name's label is hidden";
    EXPECT_LE(name.fy + name.fh, pg->g.body.y + pg->g.body.h) << what;
  }
  EXPECT_EQ(GetFocus(), name.Hwnd());  // the last step: a new record, its name to type
}

}  // namespace
}  // namespace kel
