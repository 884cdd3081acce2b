// The settings page in the real main window under Wine: a swatch writes the settings file (and
// says so when it cannot), a typed name is applied when the focus moves on, Enter with nothing
// changed writes nothing, a typed bell reaches the file that Ctrl+S writes, a bad bell is
// refused and keeps the focus, a drop-down applies when its list closes, very long stored
// texts, and the lists of values without item.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/demo.h"
#include "model/fsio.h"
#include "model/text.h"
#include "pages/settings/settings_win.h"
#include "support/modal_recorder_win.h"
#include "support/app_run_win.h"
#include "support/screens_win.h"
#include "support/testutil.h"

namespace kel {
namespace {

class SettingsWin : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::startAppOnce("settings"); }
  void SetUp() override {
    ProjectP p = NewProject();
    p->Normalize();
    app.setProject(p, "");
    app.switchPage(pageHome);
    app.switchPage(pageSettings);
    app.setStatus("");
    test::pump(30);
    page = static_cast<SettingsPage*>(app.page(pageSettings));
  }
  void TearDown() override {
    app.setTheme(themeDefault);
    app.dirty = false;  // nothing of a test is saved by the next one
  }
  // Tab pressed in w: the message loop's dialog navigation moves the focus on.
  void tabFrom(HWND w) {
    SetFocus(w);
    MSG m{w, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    IsDialogMessageW(app.hwnd, &m);
    test::pump(50);
  }
  void enter() {
    SendMessage(app.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    test::pump(30);
  }
  SettingsPage* page = nullptr;
};

TEST_F(SettingsWin, ASwatchWritesTheSettingsFile) {
  int j = 3, k = themeOrder[3];
  ASSERT_NE(k, themeIndex);
  auto s = page->swatch(j, dpi);
  SendMessage(app.hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(s.x + S(18), s.y + S(18)));
  test::pump(30);
  EXPECT_EQ(themeIndex, k);
  EXPECT_EQ(app.status, std::string("Тема «") + themeNames[k] + "»");
  std::string cfg = test::readAll(app.cfgFile.path);
  EXPECT_NE(cfg.find("\"theme\": " + itoa(k)), std::string::npos) << cfg;
}

// A folder standing where config.json goes: the swatch changes the theme for this run and says
// that it was not stored.
TEST_F(SettingsWin, ASwatchSaysWhenTheSettingsCannotBeWritten) {
  const std::string cfg = app.cfgFile.path;
  ASSERT_EQ(removeFile(cfg), "");
  ASSERT_EQ(makeDirs(cfg), "");
  app.loadConfig();
  int k = themeOrder[5];
  auto s = page->swatch(5, dpi);
  SendMessage(app.hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(s.x + S(18), s.y + S(18)));
  test::pump(30);
  EXPECT_EQ(themeIndex, k);
  EXPECT_TRUE(startsWith(app.status, "Не удалось сохранить настройки: ")) << app.status;
  EXPECT_TRUE(app.statusE);
  EXPECT_TRUE(dirExists(cfg));
  std::error_code ec;
  std::filesystem::remove(std::filesystem::path(widen(cfg)), ec);
  app.loadConfig();
  EXPECT_TRUE(fileExists(cfg));
}

TEST_F(SettingsWin, ANameTypedIsAppliedWhenTheFocusMovesOn) {
  EXPECT_EQ(page->fSchool->Text(), "");  // the default name leaves the cue
  SetFocus(page->fSchool->Edit);
  page->fSchool->SetText("Лицей № 2");
  EXPECT_EQ(app.proj->School, "Моя школа");
  tabFrom(page->fSchool->Edit);
  EXPECT_NE(GetFocus(), page->fSchool->Edit);
  EXPECT_EQ(app.proj->School, "Лицей № 2");
  EXPECT_TRUE(app.dirty);
  EXPECT_EQ(app.status, "Сохранено");
}

TEST_F(SettingsWin, EnterWithNothingChangedWritesNothing) {
  int ver = app.dataVer;
  SetFocus(page->fYear->Edit);
  enter();
  EXPECT_EQ(app.dataVer, ver);
  EXPECT_FALSE(app.dirty);
  EXPECT_EQ(app.status, "");

  // a week of three days shows the nearest item, and leaving the list keeps the three
  ProjectP p = NewProject();
  p->Normalize();
  p->Days = 3;
  p->CalcSec = 15;
  app.setProject(p, "");
  EXPECT_EQ(page->fDays->Combo->SelID(), 5);
  EXPECT_EQ(page->fSec->Combo->SelID(), 20);
  EXPECT_FALSE(IsWindowVisible(page->dayCombo[3]->hwnd));
  EXPECT_TRUE(IsWindowVisible(page->dayCombo[2]->hwnd));
  tabFrom(page->fDays->Combo->hwnd);
  enter();
  EXPECT_FALSE(app.dirty);
  EXPECT_EQ(app.proj->Days, 3);
}

TEST_F(SettingsWin, ATypedBellIsInTheFileThatCtrlSWrites) {
  test::TempDir tmp;
  std::string file = tmp.path("Звонки.kmr");
  ASSERT_TRUE(app.proj->Save(file).empty());
  app.setProject(LoadProject(file).project, file);
  SetFocus(page->bellEdits[0]);
  SetText(page->bellEdits[0], "");
  // typed as H:MM with a hyphen, it is stored as the grid reads it
  for (char16_t c : utf8ToUtf16("8:00-8:45")) SendMessageW(page->bellEdits[0], WM_CHAR, WPARAM(c), 1);
  ModalRecorder rec;
  EXPECT_TRUE(app.onLoopKey(WM_KEYDOWN, 'S', true));  // what the loop does with Ctrl+S
  EXPECT_EQ(GetFocus(), page->bellEdits[0]);
  std::string saved = test::readAll(file);
  EXPECT_NE(saved.find("\"08:00–08:45\""), std::string::npos);
  EXPECT_EQ(saved.find("8:00-8:45"), std::string::npos);
  EXPECT_EQ(GetText(page->bellEdits[0]), "08:00–08:45");
  EXPECT_EQ(app.status, "Сохранено: " + file);
}

// A bell that does not read is refused with a box naming the lesson, nothing is stored, and the
// focus is back in that bell when the box goes, even after Tab moved it on.
TEST_F(SettingsWin, ABadBellIsRefusedAndKeepsTheFocus) {
  ModalRecorder rec;
  const std::string before = app.proj->Bells[1];
  SetFocus(page->bellEdits[1]);
  SetText(page->bellEdits[1], "25:99");
  tabFrom(page->bellEdits[1]);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, "Звонок 2-го урока «25:99» не понятен. Введите начало и конец урока, например 08:30–09:15.");
  EXPECT_EQ(app.proj->Bells[1], before);
  EXPECT_FALSE(app.dirty);
  EXPECT_EQ(GetFocus(), page->bellEdits[1]);
  // mended, it is applied when the focus moves on
  SetText(page->bellEdits[1], "9:00–9:45");
  tabFrom(page->bellEdits[1]);
  EXPECT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(app.proj->Bells[1], "09:00–09:45");
  // the start time of the filler gets the focus back too
  page->fStart->SetText("утром");
  SetFocus(page->bFill->hwnd);
  SendMessage(app.hwnd, WM_COMMAND, MAKEWPARAM(page->bFill->ID, BN_CLICKED), reinterpret_cast<LPARAM>(page->bFill->hwnd));
  EXPECT_EQ(rec.boxes.size(), 2u);
  EXPECT_EQ(GetFocus(), page->fStart->Edit);
}

// Moving through the open drop-down chooses nothing yet; what the list shows when it closes is
// what is stored. A key on the closed list applies at once.
TEST_F(SettingsWin, ADropDownAppliesWhenItsListCloses) {
  HWND days = page->fDays->Combo->hwnd;
  page->fDays->Combo->SetSelID(6);
  SendMessage(app.hwnd, WM_COMMAND, MAKEWPARAM(page->fDays->Combo->ID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(days));
  ASSERT_EQ(app.proj->Days, 6);
  SetFocus(days);
  SendMessage(days, CB_SHOWDROPDOWN, TRUE, 0);
  test::pump(30);
  ASSERT_TRUE(SendMessage(days, CB_GETDROPPEDSTATE, 0, 0));
  SendMessage(days, WM_KEYDOWN, VK_UP, 0);
  test::pump(30);
  EXPECT_EQ(app.proj->Days, 6);  // nothing chosen while the list is open
  SendMessage(days, CB_SHOWDROPDOWN, FALSE, 0);
  test::pump(30);
  EXPECT_EQ(app.proj->Days, page->fDays->Combo->SelID());

  // the closed list and the keyboard
  int was = app.proj->Days;
  SendMessage(days, WM_KEYDOWN, was == 6 ? VK_UP : VK_DOWN, 0);
  test::pump(30);
  EXPECT_NE(app.proj->Days, was);
  EXPECT_EQ(app.proj->Days, page->fDays->Combo->SelID());
}

// Texts longer than their fields take load and stay in the file; the fields show them cut.
TEST_F(SettingsWin, VeryLongStoredTextsAreShownCutAndKept) {
  test::TempDir tmp;
  std::string file = tmp.path("Длинные.kmr");
  ProjectP p = NewProject();
  p->Normalize();
  p->School = std::string(100000, 'S');
  p->Bells[0] = std::string(100000, '1');
  ASSERT_TRUE(p->Save(file).empty());
  app.setProject(LoadProject(file).project, file);
  test::pump(30);
  EXPECT_EQ(page->fSchool->Text(), std::string(200, 'S') + "…");
  EXPECT_EQ(GetText(page->bellEdits[0]), std::string(13, '1') + "…");
  // another edit, then Ctrl+S: the long texts are written as they were
  SetText(page->bellEdits[2], "10:30–11:15");
  ModalRecorder rec;
  EXPECT_TRUE(app.onLoopKey(WM_KEYDOWN, 'S', true));
  EXPECT_TRUE(rec.boxes.empty());
  LoadResult back = LoadProject(file);
  ASSERT_TRUE(back.project) << back.err;
  EXPECT_EQ(back.project->School, p->School);
  EXPECT_EQ(back.project->Bells[0], p->Bells[0]);
  EXPECT_EQ(back.project->Bells[2], "10:30–11:15");
  // and typing stops at the limits
  SetText(page->bellEdits[3], "");
  SetFocus(page->bellEdits[3]);
  for (char16_t c : utf8ToUtf16("08:30 – 09:15 and more")) SendMessageW(page->bellEdits[3], WM_CHAR, WPARAM(c), 1);
  EXPECT_EQ(GetText(page->bellEdits[3]), "08:30 – 09:15");
}

TEST_F(SettingsWin, MorePeriodsShowMoreBellsAndTheFillerFillsThemAll) {
  ModalRecorder rec;
  EXPECT_FALSE(IsWindowVisible(page->bellEdits[7]));
  page->fPer->Combo->SetSelID(9);
  SendMessage(app.hwnd, WM_COMMAND, MAKEWPARAM(page->fPer->Combo->ID, CBN_SELCHANGE),
              reinterpret_cast<LPARAM>(page->fPer->Combo->hwnd));
  EXPECT_EQ(app.proj->Periods, 9);
  EXPECT_TRUE(IsWindowVisible(page->bellEdits[8]));
  EXPECT_FALSE(IsWindowVisible(page->bellEdits[9]));
  EXPECT_EQ(page->dayCombo[0]->SelID(), 9);

  // the add slot: the 10th period with a proposed bell
  page->Click(page->bellX[9] + 4, page->bellY[9] + 4);
  EXPECT_EQ(app.proj->Periods, 10);
  EXPECT_EQ(GetText(page->bellEdits[9]), app.proj->Bells[9]);
  EXPECT_EQ(app.status, "Добавлен 10-й урок — проверьте время звонка");

  page->fStart->SetText("8.00");
  SendMessage(app.hwnd, WM_COMMAND, MAKEWPARAM(page->bFill->ID, BN_CLICKED), reinterpret_cast<LPARAM>(page->bFill->hwnd));
  EXPECT_EQ(app.proj->Bells[0], "08:00–08:45");
  EXPECT_EQ(GetText(page->bellEdits[13]), app.proj->Bells[13]);
  EXPECT_EQ(app.status, "Звонки заполнены");
  page->fStart->SetText("утром");
  SendMessage(app.hwnd, WM_COMMAND, MAKEWPARAM(page->bFill->ID, BN_CLICKED), reinterpret_cast<LPARAM>(page->bFill->hwnd));
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, "Введите время начала первого урока, например 08:30.");
  EXPECT_EQ(rec.boxes[0].flags, UINT(mbInfo));
}

// The settings page of the demo, and of a day of 14 periods, on the screens schools have (see
// screens_win.h).
TEST_F(SettingsWin, TheDemoFitsEveryScreen) {
  app.setProject(DemoProject(), "");
  test::checkScreens({{"settings", [] { app.switchPage(pageSettings); }},
                      {"settings-14-periods", [] {
                         ProjectP p = DemoProject();
                         p->Periods = 14;
                         p->Normalize();
                         app.setProject(p, "");
                         app.switchPage(pageSettings);
                       }}});
}

}  // namespace
}  // namespace kel
