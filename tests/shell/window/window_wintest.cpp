// The application with its real main window under Wine: start-up, opening, the autosave on
// real timers, the first save, the settings file, a demo solve on the worker, the refusals
// while it runs, closing after a failed save, and what the window paints and hit-tests.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "kit/gfx_win.h"
#include "kit/tips_win.h"
#include "model/demo.h"
#include "model/fsio.h"
#include "model/text.h"
#include "pages/about/about_win.h"
#include "main/pages_win.h"
#include "shell/app_win.h"
#include "support/app_run_win.h"
#include "support/appdata_scope_win.h"
#include "shell/config.h"
#include "support/modal_recorder_win.h"
#include "shell/names.h"
#include "support/testutil.h"

namespace kel {
namespace {

using test::pump;

using Clock = std::chrono::steady_clock;

int64_t msSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// The real file system, with every project write recorded and writes that can be made to fail.
struct WatchFS : FileSys {
  FileSys& real = realFileSys();
  std::vector<std::pair<std::string, Clock::time_point>> writes;
  bool failWrites = false;

  FileData read(const std::string& p) override { return real.read(p); }
  Error writeAtomic(const std::string& p, std::string_view data) override {
    writes.push_back({p, Clock::now()});
    if (failWrites) return "Нет места на диске";
    return real.writeAtomic(p, data);
  }
  bool exists(const std::string& p) override { return real.exists(p); }
  Error makeDirs(const std::string& p) override { return real.makeDirs(p); }
  int projectWrites() const {
    int n = 0;
    for (auto& w : writes) n += endsWith(w.first, ".kmr");
    return n;
  }
};

// Colors equal to within a few steps per channel (gradients end between pixels).
bool closeTo(uint32_t a, uint32_t b) {
  for (int sh = 0; sh < 24; sh += 8)
    if (std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > 3) return false;
  return true;
}

struct StartState {
  RECT rect{};
  bool zoomed = true;
  std::string title;
  int cur = -2;
};
StartState atStart;

class Window : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // settings of this process only: no earlier run's last project is opened at start
    if (!test::startAppOnce("window", 300)) return;
    GetWindowRect(app.hwnd, &atStart.rect);
    atStart.zoomed = IsZoomed(app.hwnd);
    atStart.title = GetText(app.hwnd);
    atStart.cur = app.cur;
  }
  void SetUp() override {
    ASSERT_TRUE(IsWindow(app.hwnd));
    ASSERT_FALSE(app.solving);
    app.fs = &watch;
    app.setStatus("");
  }
  void TearDown() override {
    app.fs = &realFileSys();
    pump(50);
  }
  // A fresh project without file, saved nowhere yet.
  static void freshProject() {
    ProjectP p = NewProject();
    p->Normalize();
    app.setProject(p, "");
  }
  WatchFS watch;
  test::TempDir tmp;
};

TEST_F(Window, StartsCentredOnTheScreenWithItsTitleAndTheHomePage) {
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
  ASSERT_EQ(dpi, 96);
  EXPECT_EQ(atStart.rect.left, 32);
  EXPECT_EQ(atStart.rect.top, 26);
  EXPECT_EQ(atStart.rect.right, 1248);
  EXPECT_EQ(atStart.rect.bottom, 746);
  EXPECT_FALSE(atStart.zoomed);
  EXPECT_EQ(atStart.title, "Kelmora — составление расписания");
  EXPECT_EQ(atStart.cur, pageHome);
  EXPECT_TRUE(IsWindowVisible(app.hwnd));
  wchar_t cls[32] = {};
  GetClassNameW(app.hwnd, cls, 32);
  EXPECT_STREQ(cls, L"KelmoraMain");
  EXPECT_TRUE(GetWindowLongW(app.hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  EXPECT_TRUE(GetClassLongPtrW(app.hwnd, GCLP_HICON));  // the large and the small window icon
  EXPECT_TRUE(GetClassLongPtrW(app.hwnd, GCLP_HICONSM));
  // the tabs were measured with the bold font: the first starts at 8 and is 46 wider than its caption
  EXPECT_EQ(app.tabX[0], 8);
  EXPECT_EQ(app.tabX[1] - app.tabX[0], 46 + textWidth(nullptr, fontBold, "Главная"));
}

TEST_F(Window, AProjectNamedOnTheCommandLineOpens) {
  ProjectP demo = DemoProject();
  std::string file = tmp.path("Лицей.KMR");
  ASSERT_TRUE(demo->Save(file).empty());
  // given relative to the current folder, as a shell would
  ASSERT_TRUE(SetCurrentDirectoryW(widen(tmp.path("")).c_str()));
  app.openAtStart({"Лицей.KMR"});
  EXPECT_EQ(app.proj->School, demo->School);
  EXPECT_EQ(app.path, file);
  EXPECT_EQ(GetText(app.hwnd), "Лицей — Kelmora");
  EXPECT_EQ(app.cfg.Recent.front(), file);

  // a file that does not open says why in a box naming it; start-up then goes on
  ModalRecorder rec;
  app.openAtStart({tmp.path("missing.kmr")});
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].owner, app.hwnd);
  EXPECT_TRUE(startsWith(rec.boxes[0].text, "Не удалось открыть файл:\n" + tmp.path("missing.kmr") + "\n\n"))
      << rec.boxes[0].text;
  EXPECT_TRUE(rec.boxes[0].flags & MB_ICONERROR);
  EXPECT_EQ(app.path, file);
  SetCurrentDirectoryW(L"C:\\");
}

TEST_F(Window, ThreeChangesHalfASecondApartAreSavedOnce) {
  std::string file = tmp.path("Автосохранение.kmr");
  ProjectP p = NewProject();
  p->Normalize();
  app.setProject(p, file);
  watch.writes.clear();

  Clock::time_point last;
  for (int i = 0; i < 3; i++) {
    if (i) pump(500);
    app.changed();
    last = Clock::now();
  }
  pump(10000, [] { return !app.dirty; });
  ASSERT_FALSE(app.dirty) << "no autosave";
  pump(kAutosaveMs + 300);  // time for a second one
  ASSERT_EQ(watch.projectWrites(), 1);
  int64_t after = std::chrono::duration_cast<std::chrono::milliseconds>(watch.writes[0].second - last).count();
  EXPECT_GE(after, 1150);
  EXPECT_TRUE(fileExists(file));
}

TEST_F(Window, AProjectWithoutFileIsSavedAsРасписаниеInTheWorkFolder) {
  freshProject();
  std::string dir = app.workDir();
  std::string expect = joinPath(dir, "Расписание.kmr");
  std::error_code ec;
  std::filesystem::remove(std::filesystem::path(widen(expect)), ec);
  EXPECT_EQ(GetText(app.hwnd), "Kelmora — составление расписания");

  // Ctrl+S as the message loop decides it
  EXPECT_TRUE(app.onLoopKey(WM_KEYDOWN, 'S', true));
  EXPECT_EQ(app.path, expect);
  EXPECT_TRUE(fileExists(expect));
  EXPECT_EQ(GetText(app.hwnd), "Расписание — Kelmora");
  EXPECT_EQ(app.status, "Сохранено: " + expect);
  EXPECT_EQ(app.cfg.Last, expect);
}

TEST_F(Window, SetThemeWritesTheSettingsFile) {
  std::string cfgPath = joinPath(appDataDir(), "config.json");
  app.setTheme(11);
  EXPECT_EQ(themeIndex, 11);
  Config c;
  FileData f = readFile(cfgPath);
  ASSERT_TRUE(f.err.empty()) << f.err;
  ASSERT_TRUE(decodeConfig(f.data, c));
  EXPECT_EQ(c.Theme, 11);
  EXPECT_TRUE(c.Orange);
  pump(100);  // paints the New Year header

  // the same through the window's own message
  SendMessageW(app.hwnd, wmSetTheme, 10, 0);
  EXPECT_EQ(themeIndex, 10);
  ASSERT_TRUE(decodeConfig(readFile(cfgPath).data, c));
  EXPECT_EQ(c.Theme, 10);
}

TEST_F(Window, ADemoSolveEndsOnceAndReportsItsResult) {
  ModalRecorder rec;  // answers Yes to the data-error question, if the demo has errors
  app.loadDemo();
  app.proj->CalcSec = 1;
  app.switchPage(pageHome);
  int doneOk = 0, doneFailed = 0, progress = 0;
  auto watchMsgs = [&](const MSG& m) {
    if (m.hwnd != app.hwnd) return;
    if (m.message == wmSolveDone) (m.wParam == 0 ? doneOk : doneFailed)++;
    if (m.message == wmSolveProgress) progress++;
  };
  app.startSolve(true);
  ASSERT_TRUE(app.solving);
  for (auto& b : rec.boxes) EXPECT_TRUE(startsWith(b.text, "В данных есть ошибки: ")) << b.text;

  // while it runs: other pages, the file commands and a second solve are refused
  app.switchPage(pageAbout);
  EXPECT_EQ(app.cur, pageHome);
  EXPECT_EQ(app.status, "Дождитесь окончания составления или нажмите «Остановить»");
  EXPECT_TRUE(app.statusE);
  rec.dialogAnswer = "C:\\never.kmr";
  app.open();
  app.saveAs();
  EXPECT_TRUE(rec.dialogs.empty());
  app.startSolve(true);
  EXPECT_EQ(app.currentStatus(0).text.rfind("Идёт составление расписания… ", 0), 0u);
  // the header buttons do not react
  std::array<Area, 2> btns = app.headButtons();
  EXPECT_EQ(headBtnHit(btns, app.solving, btns[0].x + 2, btns[0].y + 2, dpi), -1);

  pump(15000, [] { return !app.solving; }, watchMsgs);
  ASSERT_FALSE(app.solving) << "the solve did not end";
  pump(400, {}, watchMsgs);
  EXPECT_EQ(doneOk, 1);
  EXPECT_EQ(doneFailed, 0);
  EXPECT_GE(progress, 1);
  EXPECT_TRUE(startsWith(app.status, "Готово: расставлено ") || startsWith(app.status, "Не удалось расставить "))
      << app.status;
  ASSERT_TRUE(app.sv);
  EXPECT_EQ(app.svVer, app.dataVer);
  EXPECT_FALSE(app.proj->Lessons.empty());
  EXPECT_TRUE(app.dirty);  // the autosave is armed
  EXPECT_EQ(app.solver(), app.sv);

  app.switchPage(pageAbout);  // allowed again
  EXPECT_EQ(app.cur, pageAbout);
}

TEST_F(Window, ClosingAfterAFailedSaveAsksAndNoKeepsTheWindow) {
  freshProject();
  app.changed();
  watch.failWrites = true;
  ModalRecorder rec;
  rec.boxAnswer = IDNO;
  SendMessageW(app.hwnd, WM_CLOSE, 0, 0);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, "Не удалось сохранить расписание. Всё равно закрыть программу?");
  EXPECT_EQ(rec.boxes[0].caption, "Kelmora");
  EXPECT_EQ(rec.boxes[0].flags, UINT(MB_YESNO | MB_ICONWARNING));
  EXPECT_EQ(rec.boxes[0].owner, app.hwnd);
  EXPECT_TRUE(IsWindow(app.hwnd));
  EXPECT_TRUE(app.dirty);
  EXPECT_TRUE(startsWith(app.status, "Не удалось сохранить: ")) << app.status;

  // replacing the project asks the same question, and No keeps it
  app.loadDemo();
  ASSERT_EQ(rec.boxes.size(), 2u);
  EXPECT_EQ(rec.boxes[1].text, rec.boxes[0].text);
  EXPECT_TRUE(app.proj->Classes.empty());
  watch.failWrites = false;
  app.flushSave();
}

TEST_F(Window, TabsAndTheAboutPageAnswerTheMouse) {
  app.switchPage(pageHome);
  int y = HeadH(dpi) + TabH(dpi) / 2;
  int x = (app.tabX[6] + app.tabX[7]) / 2;
  SendMessageW(app.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  ASSERT_EQ(app.cur, pageAbout);
  Area r = app.contentRect();
  EXPECT_EQ(r.y, 106);

  // the School tab opens the School page shown last
  app.switchPage(pageTeachers);
  EXPECT_EQ(app.contentRect().y, 160);
  app.switchPage(pageHome);
  SendMessageW(app.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((app.tabX[1] + app.tabX[2]) / 2, y));
  EXPECT_EQ(app.cur, pageTeachers);
  app.switchPage(pageAbout);

  // the e-mail link: a press 10 pixels into the value column of its row
  auto* about = static_cast<AboutPage*>(app.page(pageAbout));
  UpdateWindow(app.hwnd);
  InvalidateRect(app.hwnd, nullptr, FALSE);
  UpdateWindow(app.hwnd);  // a paint records the rows
  ASSERT_GT(about->mailY, 0);
  ModalRecorder rec;
  int v = about->rx + 150;
  SendMessageW(app.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(v + 10, about->mailY + 5));
  SendMessageW(app.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(v + 10, about->linkY + 5));
  SendMessageW(app.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(v + 270, about->mailY + 5));
  ASSERT_EQ(rec.opened.size(), 2u);
  EXPECT_EQ(rec.opened[0], mailLink());
  EXPECT_EQ(rec.opened[1], siteLink());
  EXPECT_TRUE(startsWith(rec.opened[0], "mailto:"));
  EXPECT_TRUE(startsWith(rec.opened[1], "https://"));
  EXPECT_TRUE(app.wantsHand(v + 10, about->mailY + 5));
  EXPECT_FALSE(app.wantsHand(v + 10, about->mailY + 2 * 30 + 5));  // the "Версия:" row
}

TEST_F(Window, TheHandShowsOnlyForTheMainWindowItself) {
  app.switchPage(pageHome);
  POINT p{(app.tabX[2] + app.tabX[3]) / 2, HeadH(dpi) + TabH(dpi) / 2};
  ClientToScreen(app.hwnd, &p);
  SetCursorPos(p.x, p.y);
  pump(50);
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, app.hwnd, nullptr, nullptr, nullptr);
  SetCursor(curArrow);
  SendMessageW(app.hwnd, WM_SETCURSOR, WPARAM(child), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(GetCursor(), curHand);
  EXPECT_EQ(SendMessageW(app.hwnd, WM_SETCURSOR, WPARAM(app.hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
  EXPECT_EQ(GetCursor(), curHand);
  DestroyWindow(child);
}

// A page that writes down what the main window asks of it.
struct RecordingPage : EmptyPage {
  std::vector<std::string> calls;
  HWND lastCtl = nullptr;
  bool hand = false;
  bool Command(int id, int code, HWND ctl) override {
    calls.push_back("command " + itoa(id) + " " + itoa(code));
    lastCtl = ctl;
    return true;
  }
  void Layout(int px, int py, int pw, int ph) override {
    EmptyPage::Layout(px, py, pw, ph);
    calls.push_back("layout " + itoa(px) + " " + itoa(py) + " " + itoa(pw) + " " + itoa(ph));
  }
  void Refresh() override { calls.push_back("refresh"); }
  void Show(bool on) override { calls.push_back(on ? "show" : "hide"); }
  bool Click(int px, int py) override {
    calls.push_back("click " + itoa(px) + " " + itoa(py));
    return true;
  }
  bool Hand(int, int) override { return hand; }
  NotifyResult Notify(NMHDR* hdr, LPARAM) override {
    calls.push_back("notify " + itoa(int(hdr->code)));
    return {42, hdr->code == 7u};
  }
};

TEST_F(Window, MessagesReachTheCurrentPage) {
  ModalRecorder modal;  // cancels the file dialog of the header button
  app.switchPage(pageHome);
  auto rec = std::make_unique<RecordingPage>();
  RecordingPage* page = rec.get();
  std::unique_ptr<Page> saved = std::move(app.pages[pageHome]);
  app.pages[pageHome] = std::move(rec);

  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 300, 100, 20, app.hwnd,
                              nullptr, nullptr, nullptr);
  SetFocus(edit);
  pump(50);
  page->calls.clear();  // the edit's own focus notification
  SendMessageW(app.hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);  // Esc: dropped
  SendMessageW(app.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);      // Enter: command 1, the focused control
  EXPECT_EQ(page->lastCtl, edit);
  SendMessageW(app.hwnd, WM_COMMAND, MAKEWPARAM(1005, 1), LPARAM(edit));
  NMHDR n{edit, 1005, 7};
  EXPECT_EQ(SendMessageW(app.hwnd, WM_NOTIFY, 1005, LPARAM(&n)), 42);
  n.code = 8;  // not handled: the default answer
  EXPECT_EQ(SendMessageW(app.hwnd, WM_NOTIFY, 1005, LPARAM(&n)), 0);
  SendMessageW(app.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 400));
  std::array<Area, 2> btns = app.headButtons();
  SendMessageW(app.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(btns[1].x + 5, btns[1].y + 5));  // a header button
  EXPECT_EQ(page->calls, (std::vector<std::string>{"command 1 0", "command 1005 1", "notify 7", "notify 8",
                                                   "click 300 400"}));
  ASSERT_EQ(modal.dialogs.size(), 1u);
  EXPECT_EQ(modal.dialogs[0].title, "Сохранить копию расписания");
  EXPECT_TRUE(modal.dialogs[0].save);
  EXPECT_TRUE(modal.dialogs[0].flags & OFN_NOCHANGEDIR);
  page->hand = true;
  EXPECT_TRUE(app.wantsHand(300, 400));

  // a resize lays the page out in the rectangle below the bands
  page->calls.clear();
  int w = 0, h = 0;
  app.sysClientSize(w, h);
  SendMessageW(app.hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
  ASSERT_FALSE(page->calls.empty());
  EXPECT_EQ(page->calls.back(), "layout 0 106 " + itoa(w) + " " + itoa(h - 106));

  // progress of a solve refreshes the schedule page only while it is current
  page->calls.clear();
  SendMessageW(app.hwnd, wmSolveProgress, 0, 0);
  EXPECT_TRUE(page->calls.empty());

  DestroyWindow(edit);
  app.switchPage(pageAbout);
  EXPECT_EQ(page->calls.back(), "hide");
  app.pages[pageHome] = std::move(saved);
}

TEST_F(Window, AMinimisedWindowLaysThePageOutWithNothingToShow) {
  app.switchPage(pageAbout);
  ShowWindow(app.hwnd, SW_MINIMIZE);
  pump(200);
  Area r = app.contentRect();
  auto* about = static_cast<AboutPage*>(app.page(pageAbout));
  EXPECT_TRUE(IsIconic(app.hwnd));
  EXPECT_EQ(r.w, 0);
  EXPECT_LT(r.h, 0);
  EXPECT_EQ(about->w, 0);
  ShowWindow(app.hwnd, SW_RESTORE);
  pump(200);
  EXPECT_EQ(about->w, app.contentRect().w);
  EXPECT_GT(about->w, 0);
}

// A resize from outside repaints every control of the page, also those that did not move or
// moved only in part.
TEST_F(Window, AnOutsideResizeRepaintsEveryControl) {
  app.switchPage(pageClasses);
  pump(100);
  if (IsZoomed(app.hwnd)) ShowWindow(app.hwnd, SW_RESTORE);
  RECT was{};
  GetWindowRect(app.hwnd, &was);
  pump(200);  // everything painted
  SetWindowPos(app.hwnd, nullptr, 0, 0, was.right - was.left - 37, was.bottom - was.top - 23,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  int shown = 0;
  for (HWND h = GetWindow(app.hwnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (!IsWindowVisible(h)) continue;
    RECT c{}, dirty{};
    GetClientRect(h, &c);
    if (c.right <= 0 || c.bottom <= 0) continue;
    shown++;
    GetUpdateRect(h, &dirty, FALSE);
    EXPECT_TRUE(EqualRect(&c, &dirty)) << "control " << GetDlgCtrlID(h) << " " << dirty.left << "," << dirty.top
                                       << " " << dirty.right << "," << dirty.bottom;
  }
  EXPECT_GT(shown, 3);
  SetWindowPos(app.hwnd, nullptr, 0, 0, was.right - was.left, was.bottom - was.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  pump(100);
  app.switchPage(pageHome);
}

// The painted window: the header gradient, the active tab's underline, the School segment bar
// and the About page's cards, into an off-screen picture.
TEST_F(Window, PaintsTheHeaderTabsSegmentsAndPage) {
  int w = 0, h = 0;
  app.sysClientSize(w, h);
  app.switchPage(pageClasses);
  {
    Canvas c(w, h);
    app.paint(c.dc(), w, h);
    EXPECT_TRUE(closeTo(c.pixel(1, 30), colAccent));       // the gradient starts in the accent color
    EXPECT_TRUE(closeTo(c.pixel(w - 2, 30), colAccent2));  // and ends in the second one
    EXPECT_EQ(c.pixel(5, 90), colCardBg);        // the tab bar
    EXPECT_EQ(c.pixel(5, 105), colLine);         // its last row
    int ux = (app.tabX[1] + app.tabX[2]) / 2;    // "Школа" is active for the classes page
    EXPECT_EQ(c.pixel(ux, 104), colAccent);
    EXPECT_EQ(c.pixel(w - 20, 130), colPageBg);  // the segment bar's band
    EXPECT_EQ(c.pixel(w / 2, h - 5), colPageBg);
    c.savePng(KEL_BUILD_DIR "/window-classes.png");
  }
  app.switchPage(pageAbout);
  {
    Canvas c(w, h);
    app.paint(c.dc(), w, h);
    auto* about = static_cast<AboutPage*>(app.page(pageAbout));
    EXPECT_EQ(c.pixel(about->lx + 5, about->cy + 200), 0xFFFFFFu);  // the left card
    Area tile = aboutPaint(*about, dpi).tile;
    EXPECT_NE(c.pixel(tile.x + 3, tile.y + tile.h / 2), 0xFFFFFFu);  // the logo tile
    c.savePng(KEL_BUILD_DIR "/window-about.png");
  }
}

// A status too long for its line keeps its whole text as the line's tooltip; a short one has none.
TEST_F(Window, ACutStatusKeepsItsWholeTextAsATip) {
  app.switchPage(pageHome);
  const std::string err = "Не удалось сохранить: проект занял бы 65 МБ, а открыть можно файл не больше 64 МБ; "
                          "файл не записан, прежний остался как был";
  auto tipNow = [] {
    RedrawWindow(app.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    for (const TextTips::Tip& t : app.headTips.tips())
      if (t.text == app.status) return tipTextOf(app.hwnd, t.key);
    return std::string();
  };
  app.setStatus(err, true);
  EXPECT_EQ(tipNow(), err);
  app.setStatus("Сохранено", false);
  EXPECT_EQ(tipNow(), "");
}

// Last, since it ends the window: closing during a solve stops it, ends the message loop at
// once, saves, and the process goes on to its end with the worker detached.
TEST_F(Window, ClosingDuringASolveEndsTheLoopWithoutWaiting) {
  ModalRecorder rec;
  app.loadDemo();
  app.proj->CalcSec = 60;
  app.startSolve(true);
  ASSERT_TRUE(app.solving);
  pump(300);
  app.changed();
  auto t0 = Clock::now();
  PostMessageW(app.hwnd, WM_CLOSE, 0, 0);
  messageLoop();  // until WM_QUIT
  EXPECT_LT(msSince(t0), 30000);  // well before the 60 s solve would end
  EXPECT_FALSE(IsWindow(app.hwnd));
  EXPECT_EQ(app.stop.load(), 1);
  EXPECT_FALSE(app.dirty);  // saved on closing
  finishRun();
  EXPECT_TRUE(fileExists(app.path));
}

}  // namespace
}  // namespace kel
