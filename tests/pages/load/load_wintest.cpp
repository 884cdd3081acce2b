// The teaching-load page in the real main window under Wine: a line typed into the form and
// saved with Enter, the table import through the spreadsheet menu (answered No and Yes), the
// workbooks, a double-click in the tariff, and the time the overviews of a large school take.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "model/demo.h"
#include "model/text.h"
#include "pages/common/crud_win.h"
#include "pages/load/load_win.h"
#include "kit/scroll_win.h"
#include "kit/tips_win.h"
#include "main/pages_win.h"
#include "shell/app_win.h"
#include "shell/names.h"
#include "support/app_run_win.h"
#include "support/appdata_scope_win.h"
#include "support/builder.h"
#include "support/modal_recorder_win.h"
#include "support/screens_win.h"
#include "support/testutil.h"

namespace kel {
namespace {

using Clock = std::chrono::steady_clock;

// The message loop's dispatching (dialog navigation included) for ms milliseconds.
void pump(int ms) {
  // The do-while makes even a zero wait drain the queue once. Messages that IsDialogMessageW
  // takes, such as Tab or Enter in the form, are not translated and dispatched again.
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (IsDialogMessageW(app.hwnd, &m)) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    // Instead of spinning, the loop sleeps up to 10 ms or until new input arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (Clock::now() < end);
}

// A small school: 5А with two load lines, 5Б empty; two teachers, two subjects.
ProjectP smallSchool() {
  // Teachers[0] is Иванова and Teachers[1] is Смирнов, who teaches math in 5А. Several tests rely
  // on that order and on 5Б having no lines.
  ProjectP p = NewProject();
  auto cls = [&](const char* name) {
    auto c = test::addRecord(*p, p->Classes);
    c->Name = name;
    c->MaxPerDay = 6;
    return c->ID;
  };
  auto tch = [&](const char* name) {
    auto t = test::addRecord(*p, p->Teachers);
    t->Name = name;
    t->Rate = 18;
    return t->ID;
  };
  auto subj = [&](const char* name, const char* shortName) {
    auto s = test::addRecord(*p, p->Subjects);
    s->Name = name;
    s->Short = shortName;
    return s->ID;
  };
  int a = cls("5А");
  cls("5Б");
  int t1 = tch("Иванова Анна Петровна"), t2 = tch("Смирнов Олег Ильич");
  int math = subj("Математика", "Мат."), rus = subj("Русский язык", "Рус.");
  test::addLoad(*p, a, math, t2, 5);
  test::addLoad(*p, a, rus, t1, 4);
  p->Normalize();
  return p;
}

class LoadPageTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::startAppOnce("load", 200);
  }
  // classID and selID are cleared before the project is set, so the page starts on the first class
  // with an empty form for a new line. The mode is set explicitly because it survives projects and
  // page switches.
  void SetUp() override {
    page = dynamic_cast<LoadPage*>(app.page(pageLoad));
    ASSERT_TRUE(page);
    page->classID = page->selID = 0;  // the first class, a new line
    app.setProject(smallSchool(), "");
    app.switchPage(pageLoad);
    page->setMode(loadModeClasses);
    pump(50);
  }
  // The test leaves the page, so the next SetUp enters it again from another page.
  void TearDown() override {
    app.dirty = false;  // no autosave of a test project into Documents
    app.sysKillTimer(timerAutosave);
    app.switchPage(pageHome);
  }
  void command(int id) { SendMessage(app.hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  // Each UTF-16 unit goes to the edit as its own WM_CHAR, as typed keys do, so the edit's handlers
  // see the text arrive.
  void type(HWND h, const std::string& s) {
    SetFocus(h);
    for (char16_t c : utf8ToUtf16(s)) SendMessage(h, WM_CHAR, WPARAM(c), 0);
  }
  // The file name is the one the import preview reports on its "Файл:" line.
  std::string csv(const std::string& body) {
    std::string f = tmp.path("Нагрузка.csv");
    test::writeAll(f, body);
    return f;
  }
  LoadPage* page = nullptr;
  test::TempDir tmp;
};

TEST_F(LoadPageTest, ANewLineTypedAndSavedWithEnter) {
  ModalRecorder rec;
  EXPECT_EQ(page->classID, app.proj->Classes[0]->ID);
  EXPECT_EQ(page->lvL->Count(), 2);
  EXPECT_EQ(page->lvC->SelID(), page->classID);
  // choose 5Б in the class list, as a click does
  page->lvC->Select(1);
  pump(30);
  ASSERT_EQ(page->classID, app.proj->Classes[1]->ID);
  EXPECT_EQ(page->lvL->Count(), 0);
  // the first subject is chosen; its teacher is suggested
  EXPECT_EQ(page->fSubj->Combo->SelID(), app.proj->Subjects[0]->ID);
  // Смирнов is suggested because he already teaches the first subject, math.
  EXPECT_EQ(page->fTeach->Combo->SelID(), app.proj->Teachers[1]->ID);
  type(page->fHours->Edit, "4");
  type(page->fDbl->Edit, "1");
  // The Enter is posted, not sent, so it reaches the page through pump's IsDialogMessageW path as
  // a real key would.
  PostMessage(page->fDbl->Edit, WM_KEYDOWN, VK_RETURN, 0);
  pump(100);
  ASSERT_TRUE(rec.boxes.empty()) << rec.boxes[0].text;
  ASSERT_EQ(app.proj->Loads.size(), 3u);
  const Load& l = *app.proj->Loads.back();
  EXPECT_EQ(l.Class, page->classID);
  EXPECT_EQ(l.Hours, 4);
  EXPECT_EQ(l.Doubles, 1);
  EXPECT_EQ(l.Teacher, app.proj->Teachers[1]->ID);
  EXPECT_EQ(app.status, "Математика добавлен в 5Б");
  EXPECT_TRUE(app.dirty);
  EXPECT_EQ(page->lvL->Count(), 1);
  // After an addition the form resets for another new line: no selection, empty hours, focus on
  // the subject.
  EXPECT_EQ(page->selID, 0);
  EXPECT_EQ(page->fHours->Text(), "");
  EXPECT_EQ(GetFocus(), page->fSubj->Hwnd());

  // a refusal: an information box, no status, nothing written
  app.setStatus("");
  // 31 is one past the form's range, so the save is refused with the hours message.
  type(page->fHours->Edit, "31");
  PostMessage(page->fHours->Edit, WM_KEYDOWN, VK_RETURN, 0);
  pump(100);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, "Укажите, сколько часов в неделю (от 1 до 30).");
  EXPECT_EQ(rec.boxes[0].flags, UINT(mbInfo));
  EXPECT_EQ(app.status, "");
  EXPECT_EQ(app.proj->Loads.size(), 3u);
}

TEST_F(LoadPageTest, ALineWhoseTeacherIsGoneShowsNobodyNotThePreviousLine) {
  app.proj->Loads[1]->Teacher = 9999;
  app.proj->Loads[0]->Group = 2;
  app.proj->Loads[0]->GroupsOf = 6;
  page->Refresh();
  page->lvL->Select(0);
  pump(30);
  EXPECT_EQ(page->selID, app.proj->Loads[0]->ID);
  EXPECT_EQ(page->fTeach->Combo->SelID(), app.proj->Teachers[1]->ID);
  EXPECT_EQ(page->fGroup->Combo->SelID(), 62);  // a division into six, as imported
  EXPECT_EQ(GetText(page->fGroup->Combo->hwnd), "Группа 2 из 6");
  page->lvL->Select(1);
  pump(30);
  EXPECT_EQ(page->selID, app.proj->Loads[1]->ID);
  EXPECT_EQ(page->fTeach->Combo->SelID(), 0);
  EXPECT_EQ(page->bMain->Text, "Сохранить");
  EXPECT_TRUE(IsWindowVisible(page->bDel->hwnd));
  EXPECT_EQ(page->fGroup->Combo->SelID(), 0);
  EXPECT_EQ(page->fGroup->Combo->ids.size(), 10u);
  // saved as shown: the line keeps its missing teacher out, nobody else is put in
  command(page->bMain->ID);
  pump(30);
  EXPECT_EQ(app.proj->Loads[1]->Teacher, 0);
  EXPECT_EQ(app.proj->Loads[0]->GroupsOf, 6);
  EXPECT_EQ(app.status, "Сохранено");
}

TEST_F(LoadPageTest, AnImportAnsweredNoLeavesTheProjectAndItsDirtyFlag) {
  std::string file = csv("Класс;Предмет;Учитель;Часов\n5Б;Математика;Смирнов Олег Ильич;5\n6А;Физика;Новый Учитель;2\n"
                         "5Б;;;x\n");
  // Running the import with the project both clean and dirty shows that answering No restores
  // neither flag from a fixed value; the flag stays as it was.
  for (bool dirty : {false, true}) {
    app.dirty = dirty;
    std::string before = EncodeProject(*app.proj);
    ModalRecorder rec;
    rec.menuAnswer = cmdImportTable;
    rec.dialogAnswer = file;
    rec.boxAnswer = IDNO;
    command(page->bXls->ID);
    pump(30);
    ASSERT_EQ(rec.menus.size(), 1u);
    EXPECT_EQ(rec.menus[0].size(), 5u);
    RECT r{};
    GetWindowRect(page->bXls->hwnd, &r);
    // The menu opens at the bottom-left corner of the «Excel» button.
    EXPECT_EQ(rec.menuAt[0].x, r.left);
    EXPECT_EQ(rec.menuAt[0].y, r.bottom);
    ASSERT_EQ(rec.dialogs.size(), 1u);
    EXPECT_FALSE(rec.dialogs[0].save);
    EXPECT_EQ(rec.dialogs[0].title, "Загрузить из Excel");
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].flags, UINT(mbQuestion));
    // "строк: 3" counts the data rows after the header. The row with hours "x" is the one reported
    // as skipped.
    EXPECT_TRUE(startsWith(rec.boxes[0].text, "Файл: Нагрузка.csv\nРаспознано: нагрузка, строк: 3\n\nБудет добавлено:\n"))
        << rec.boxes[0].text;
    EXPECT_NE(rec.boxes[0].text.find("Пропущено строк: 1\n"), std::string::npos);
    // The encoded project is compared whole, so any change the dry run leaked would show.
    EXPECT_EQ(EncodeProject(*app.proj), before);
    EXPECT_EQ(app.dirty, dirty);
  }
}

TEST_F(LoadPageTest, AnImportAnsweredYesAddsTheLines) {
  // The box's answer is left at the recorder's default, and the import goes ahead.
  std::string file = csv("Класс;Предмет;Учитель;Часов\n5Б;Математика;Смирнов Олег Ильич;5\n6А;Физика;Новый Учитель;2\n");
  ModalRecorder rec;
  rec.menuAnswer = cmdImportTable;
  rec.dialogAnswer = file;
  command(page->bXls->ID);
  pump(30);
  ASSERT_EQ(rec.boxes.size(), 1u);
  // Two new lines join the two existing ones, and 6А is the third class.
  EXPECT_EQ(app.proj->Loads.size(), 4u);
  EXPECT_EQ(app.proj->Classes.size(), 3u);
  EXPECT_TRUE(app.dirty);
  EXPECT_EQ(app.status, "Загружено из Excel: новых классов: 1, новых учителей: 1, новых предметов: 1, строк нагрузки: 2");
  // the page shows the new project: the class list holds 6А
  EXPECT_EQ(page->lvC->Count(), 3);

  // a table without hours: the dry run refuses, nothing changes
  std::string bad = csv("Класс;Предмет\n5А;Физика\n");
  std::string before = EncodeProject(*app.proj);
  ModalRecorder rec2;
  rec2.menuAnswer = cmdImportTable;
  rec2.dialogAnswer = bad;
  command(page->bXls->ID);
  pump(30);
  ASSERT_EQ(rec2.boxes.size(), 1u);
  EXPECT_EQ(rec2.boxes[0].flags, UINT(mbWarning));
  EXPECT_TRUE(endsWith(rec2.boxes[0].text, "\n\nГотовый шаблон: кнопка «Excel» → «Сохранить шаблон Excel»."));
  EXPECT_EQ(EncodeProject(*app.proj), before);
}

// For each workbook command the save dialog carries its title and initial name. The file written
// is over 1000 bytes and is the only one opened.
TEST_F(LoadPageTest, WorkbooksAreWrittenAndOnlyTheWrittenFileOpens) {
  struct {
    int cmd;
    std::string name, title;
  } cases[] = {{cmdTariffBook, "Тарификация.xlsx", "Сохранить в Excel"},
               {cmdPlanBook, "Сводная нагрузка.xlsx", "Сохранить в Excel"},
               {cmdSaveTemplate, "Шаблон нагрузки Kelmora.xlsx", "Сохранить шаблон"}};
  for (auto& c : cases) {
    ModalRecorder rec;
    rec.menuAnswer = c.cmd;
    rec.dialogAnswer = tmp.path(c.name);
    command(page->bXls->ID);
    pump(30);
    ASSERT_EQ(rec.dialogs.size(), 1u);
    EXPECT_TRUE(rec.dialogs[0].save);
    EXPECT_EQ(rec.dialogs[0].title, c.title);
    EXPECT_EQ(rec.dialogs[0].initialName, c.name);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_GT(test::readAll(rec.dialogAnswer).size(), 1000u);
    EXPECT_EQ(rec.opened, (std::vector<std::string>{rec.dialogAnswer}));
    EXPECT_EQ(app.status, c.cmd == cmdSaveTemplate ? std::string(kTemplateSaved) : "Сохранено: " + c.name);
  }
  // a name that is not a workbook is written but not opened
  ModalRecorder rec;
  rec.menuAnswer = cmdPlanBook;
  rec.dialogAnswer = tmp.path("plan.txt");
  command(page->bXls->ID);
  pump(30);
  EXPECT_TRUE(rec.opened.empty());
  // a folder that does not exist: an error box
  ModalRecorder rec2;
  rec2.menuAnswer = cmdTariffBook;
  rec2.dialogAnswer = tmp.path("нет/такой/папки.xlsx");
  command(page->bXls->ID);
  pump(30);
  ASSERT_EQ(rec2.boxes.size(), 1u);
  EXPECT_TRUE(startsWith(rec2.boxes[0].text, "Не удалось сохранить:\n"));
  EXPECT_TRUE(rec2.opened.empty());
}

TEST_F(LoadPageTest, ModesSurviveAndADoubleClickOpensTheClassOrTheTeacher) {
  page->setMode(loadModePlan);
  pump(30);
  EXPECT_TRUE(IsWindowVisible(page->lvM->hwnd));
  EXPECT_FALSE(IsWindowVisible(page->lvL->hwnd));
  EXPECT_TRUE(IsWindowVisible(page->bXls->hwnd));
  // The plan has one row per class and a final "Итого".
  EXPECT_EQ(page->lvM->Count(), 3);  // two classes and "Итого"
  // the mode survives a page switch and a new project
  app.switchPage(pageHome);
  app.setProject(smallSchool(), "");
  app.switchPage(pageLoad);
  EXPECT_EQ(page->mode, loadModePlan);
  EXPECT_EQ(page->lvM->Count(), 3);

  auto dblclick = [&](int row) {
    page->lvM->Select(row);
    NMHDR h{page->lvM->hwnd, UINT_PTR(page->lvM->ID), UINT(NM_DBLCLK)};
    SendMessage(app.hwnd, WM_NOTIFY, WPARAM(h.idFrom), reinterpret_cast<LPARAM>(&h));
    pump(30);
  };
  // Row 2 is "Итого", whose id is 0, so a double-click there changes nothing.
  dblclick(2);  // "Итого": nothing
  EXPECT_EQ(page->mode, loadModePlan);
  // A double-click on a class row returns to the classes mode with that class chosen.
  dblclick(1);
  EXPECT_EQ(page->mode, loadModeClasses);
  EXPECT_EQ(page->classID, app.proj->Classes[1]->ID);
  EXPECT_TRUE(IsWindowVisible(page->lvL->hwnd));
  EXPECT_FALSE(IsWindowVisible(page->lvM->hwnd));

  page->setMode(loadModeTariff);
  ASSERT_EQ(page->lvM->Count(), 2);
  // The tariff lists teachers by name, so Смирнов is row 1. A double-click opens the teachers page
  // with him selected in both the page's state and its list.
  EXPECT_EQ(page->lvM->ids[1], app.proj->Teachers[1]->ID);  // by name: Иванова, Смирнов
  dblclick(1);
  EXPECT_EQ(app.cur, pageTeachers);
  auto* teachers = dynamic_cast<CrudPage*>(app.page(pageTeachers));
  ASSERT_TRUE(teachers);
  EXPECT_EQ(teachers->selID, app.proj->Teachers[1]->ID);
  EXPECT_EQ(teachers->lv->SelID(), app.proj->Teachers[1]->ID);
}

// CPU time of this thread (the machine may be busy with other work).
double threadMs() {
  // GetThreadTimes reports 100-ns units; dividing by 10,000 gives milliseconds. Kernel and user
  // time are added, and creation and exit times are not used.
  FILETIME c, e, k, u;
  GetThreadTimes(GetCurrentThread(), &c, &e, &k, &u);
  auto v = [](FILETIME f) { return double((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 1e4; };
  return v(k) + v(u);
}

// 44 classes: the demo school's twelve copied with their loads.
ProjectP bigSchool() {
  // Twelve demo classes are copied round-robin until there are 44. That is 32 copies, k = 0..31,
  // named with suffix k / 12 + 2: twelve with -2, twelve with -3 and eight with -4. Each copy
  // takes the source class's lines with new IDs.
  ProjectP p = DemoProject();
  // Classes and loads are taken as snapshots first, because p->Classes and p->Loads grow inside
  // the loop and copies must not be copied again.
  std::vector<ClassP> base(p->Classes.begin(), p->Classes.end());
  std::vector<LoadP> loads(p->Loads.begin(), p->Loads.end());
  for (int k = 0; p->Classes.size() < 44; k++) {
    const ClassP& src = base[size_t(k) % base.size()];
    auto c = std::make_shared<Class>(*src);
    c->ID = p->NewID();
    c->Name = src->Name + "-" + itoa(k / int(base.size()) + 2);
    p->Classes.push_back(c);
    for (const LoadP& l : loads)
      if (l->Class == src->ID) {
        auto n = std::make_shared<Load>(*l);
        n->ID = p->NewID();
        n->Class = c->ID;
        p->Loads.push_back(n);
      }
  }
  p->Normalize();
  return p;
}

// The times are printed, not asserted. The only check is that the last overview, the tariff, has
// one row per teacher.
TEST_F(LoadPageTest, OverviewsOfAFortyFourClassSchool) {
  app.setProject(bigSchool(), "");
  for (int m : {loadModePlan, loadModeTariff}) {
    // Switching to classes first makes setMode(m) fill the overview anew on every pass.
    page->setMode(loadModeClasses);
    double cpu0 = threadMs();
    auto t0 = Clock::now();
    page->setMode(m);
    double fill = std::chrono::duration<double, std::milli>(Clock::now() - t0).count(), fillCpu = threadMs() - cpu0;
    // UpdateWindow paints at once, so the time since t0 minus the fill time is the painting.
    UpdateWindow(page->lvM->hwnd);
    double paint = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() - fill;
    std::printf("[ figure ] %s of 44 classes, %d rows: filled in %.1f ms (%.0f ms of this thread's CPU), painted in "
                "%.1f ms more\n",
                m == loadModePlan ? "plan" : "tariff", page->lvM->Count(), fill, fillCpu, paint);
  }
  EXPECT_EQ(page->lvM->Count(), int(app.proj->Teachers.size()));
}

TEST_F(LoadPageTest, EveryScreenKeepsTheHeadsPillAndTheFormClearOfTheButtons) {
  app.setProject(DemoProject(), "");
  page->classID = app.proj->Classes.front()->ID;
  app.switchPage(pageLoad);
  std::vector<test::View> views;
  const std::pair<int, const char*> modes[] = {
      {loadModeClasses, "load-classes"}, {loadModePlan, "load-plan"}, {loadModeTariff, "load-tariff"}};
  // Each view reselects the page and its mode, since checkScreens runs them in turn.
  for (auto [m, name] : modes)
    views.push_back({name, [this, m] {
                       app.switchPage(pageLoad);
                       page->setMode(m);
                     }});
  test::checkScreens(views);
  page->setMode(loadModeClasses);
  // The «Excel» button has a tooltip with its text only while it is shown as a bare icon;
  // otherwise the tip is empty.
  EXPECT_EQ(tipTextOf(app.hwnd, reinterpret_cast<uintptr_t>(page->bXls->hwnd)), page->bXls->Bare ? page->bXls->Text : "");
}

// The text of the tooltip owner's tooltip window shows now; "" when none shows.
std::string shownTip(HWND owner) {
  // Every window of the thread is visited, and the first visible tooltip owned by owner is read.
  struct Find {
    HWND owner;
    std::string text;
  } f{owner, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM lp) {
        auto* f = reinterpret_cast<Find*>(lp);
        wchar_t cls[64] = {};
        GetClassNameW(h, cls, 64);
        if (lstrcmpiW(cls, TOOLTIPS_CLASSW) != 0 || GetWindow(h, GW_OWNER) != f->owner || !IsWindowVisible(h))
          return TRUE;
        wchar_t buf[1024] = {};
        TOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.lpszText = buf;
        // TTM_GETCURRENTTOOLW writes the current tool's text into buf through lpszText; it returns
        // zero when no tool is current.
        if (SendMessageW(h, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&ti))) f->text = fromW(buf);
        // Returning FALSE stops the enumeration at the first matching tooltip.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&f));
  return f.text;
}

// The mode hint cut at 1024 × 768 shows its whole text when the mouse rests on it, after the
// other view's tips went (the classes' form labels and summary).
TEST_F(LoadPageTest, TheCutModeHintShowsItsWholeTextUnderTheMouse) {
  // The screen profile placed below is the 96 DPI one, so the hint is cut only at that DPI.
  if (dpi != 96) GTEST_SKIP() << "the screen is one of 96 DPI";
  app.setProject(DemoProject(), "");
  test::placeOn({"1024x768-96", 1024, 768, 96});
  page->classID = app.proj->Classes.front()->ID;
  // Showing the classes mode first gives its tips a chance to exist before the plan's hint is
  // tested after them.
  page->setMode(loadModeClasses);
  pump(50);
  page->setMode(loadModePlan);
  pump(50);
  const std::string hint = loadModeHints.at(size_t(loadModePlan));
  std::vector<DrawnText> texts = test::paintedTexts();
  auto it = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == hint; });
  ASSERT_NE(it, texts.end());
  ASSERT_TRUE(it->cut) << "the hint fits: the screen no longer cuts it";
  POINT p{it->box.x + it->box.w / 2, it->box.y + it->box.h / 2};
  ClientToScreen(app.hwnd, &p);
  SetCursorPos(p.x, p.y);
  std::string shown;
  // The tooltip shows after a delay, so the loop polls for up to five seconds.
  for (auto end = Clock::now() + std::chrono::seconds(5); shown.empty() && Clock::now() < end;) {
    pump(20);
    shown = shownTip(app.hwnd);
  }
  EXPECT_EQ(shown, hint);
  // The cursor is moved away so later tests start without a hover.
  SetCursorPos(0, 0);
  pump(50);
}

// The screens check judges every painted text, not only the boxes a page files: the copy
// area's drop-down moved over its caption is an overlap.
TEST_F(LoadPageTest, TheScreensCheckSeesADropDownOverAPaintedText) {
  app.setProject(DemoProject(), "");
  page->classID = app.proj->Classes.front()->ID;
  app.switchPage(pageLoad);
  page->setMode(loadModeClasses);
  pump(50);
  const std::string caption = "Скопировать всю нагрузку из другого класса";
  std::vector<DrawnText> texts = test::paintedTexts();
  auto it = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == caption; });
  ASSERT_NE(it, texts.end());
  ASSERT_GT(it->shown.h, 0) << "the caption is scrolled out of view";
  // The copy drop-down is moved onto its caption's box and made 360 units tall, so it covers the
  // painted text.
  moveControl(page->cCopy->hwnd, it->box.x, it->box.y, it->box.w, S(360));
  // A fake reporter catches the failures checkPaintedTexts raises, so they are inspected here
  // instead of failing this test.
  testing::TestPartResultArray found;
  {
    testing::ScopedFakeTestPartResultReporter catcher(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &found);
    test::checkPaintedTexts("", test::visibleControls());
  }
  ASSERT_GT(found.size(), 0) << "no overlap reported";
  for (int i = 0; i < found.size(); i++) {
    const std::string m = found.GetTestPartResult(i).message();
    // Each reported failure must name the caption and say it lies under a control.
    EXPECT_TRUE(m.find(caption) != std::string::npos && m.find("lies under") != std::string::npos) << m;
  }
  // The layout is run again to put the drop-down back for later tests.
  app.layout();
  pump(50);
}

}  // namespace
}  // namespace kel
