/*
 * Exercises the Win32 layer in a real process: UTF-8 to UTF-16 conversion through W, window text
 * and sizing, and message parameter helpers. It also covers the seams through which message boxes,
 * shell opening and file dialogs go to a ModalRecorder instead of the screen. The Guard tests
 * register a window class whose procedure throws, then check that each failure is logged and
 * answered with zero, and that only one box appears after resetPanicOnce. The Harness test checks
 * the Wine prefix that the start script prepares, and is skipped outside Wine.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "kel_version.h"
#include "model/fsio.h"
#include "model/text.h"
#include "support/appdata_scope_win.h"
#include "support/modal_recorder_win.h"
#include "win/safe_win.h"
#include "win/win32_win.h"

namespace kel {
namespace {

// Counts records by the header each one carries after its bracketed time; searching again from p +
// 1 keeps one match from being counted twice.
int countRecords(const std::string& log) {
  std::string data = readFile(log).data;
  int n = 0;
  for (size_t p = data.find("] Kelmora " KEL_VERSION ": "); p != std::string::npos; p = data.find("] Kelmora " KEL_VERSION ": ", p + 1)) ++n;
  return n;
}

TEST(Calls, WDropsNulAndConverts) {
  using namespace std::string_literals;
  // The literal keeps an embedded NUL through std::string_literals, and W must drop it rather than
  // end the text there.
  EXPECT_EQ(std::wstring(W("a\0b"s)), L"ab");
  EXPECT_EQ(std::wstring(W("Расписание")), L"Расписание");
  // W goes through the shared ring, so one conversion advances its count by exactly one.
  uint64_t before = utf16Ring().count();
  W("x");
  EXPECT_EQ(utf16Ring().count(), before + 1);
}

TEST(Calls, WindowTextRoundTrip) {
  HWND h = createWin(0, L"STATIC", "", WS_POPUP, 0, 0, 50, 20, nullptr, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetText(h), "");
  SetText(h, "Гимназия «Лицей» № 5");
  EXPECT_EQ(GetText(h), "Гимназия «Лицей» № 5");
  SetText(h, "");
  EXPECT_EQ(GetText(h), "");
  EXPECT_EQ(ClientRect(h).w, 50);
  // A width of -5 is expected to come out as a client width of 0, not a wrapped or negative value.
  MoveWin(h, 0, 0, -5, 30);
  EXPECT_EQ(ClientRect(h).w, 0);
  EXPECT_EQ(ClientRect(h).h, 30);
  DestroyWindow(h);
}

TEST(Calls, MessageParameterHelpers) {
  // uint16_t(-5) stores 0xFFFB in the low word; GETX must sign-extend it back to -5, while LOWORD
  // keeps the raw 0xFFFB.
  LPARAM lp = MAKELPARAM(uint16_t(-5), 300);
  EXPECT_EQ(GETX(lp), -5);
  EXPECT_EQ(GETY(lp), 300);
  EXPECT_EQ(LOWORD(lp), 0xFFFB);
  EXPECT_EQ(HIWORD(WPARAM(0x12345678)), 0x1234);
}

TEST(Calls, MessageBoxesGoThroughTheSeam) {
  ModalRecorder rec;
  HWND saved = mainWnd;
  // Boxes are expected to be owned by mainWnd, so a known value is put there and restored before
  // the first ASSERT, which could return early.
  mainWnd = reinterpret_cast<HWND>(0x1234);
  // With no answer set the recorder is expected to give IDOK; confirm is true only for IDYES.
  EXPECT_EQ(MsgBox("Сохранено", mbInfo), IDOK);
  rec.boxAnswer = IDNO;
  EXPECT_FALSE(confirm("Удалить класс 5А?"));
  rec.boxAnswer = IDYES;
  EXPECT_TRUE(confirm("Удалить класс 5А?"));
  mainWnd = saved;
  ASSERT_EQ(rec.boxes.size(), 3u);
  EXPECT_EQ(rec.boxes[0].caption, "Kelmora");
  EXPECT_EQ(rec.boxes[0].flags, 0x40u);
  EXPECT_EQ(rec.boxes[0].owner, reinterpret_cast<HWND>(0x1234));
  EXPECT_EQ(rec.boxes[1].flags, 0x24u);
  EXPECT_EQ(rec.boxes[1].text, "Удалить класс 5А?");
  EXPECT_EQ(mbError, 0x10u);
  EXPECT_EQ(mbWarning, 0x30u);
  EXPECT_EQ(mbWarnQuestion, 0x34u);
}

TEST(Calls, ShellOpenGoesThroughTheSeam) {
  ModalRecorder rec;
  ShellOpen("C:\\Папка\\Расписание.html");
  ASSERT_EQ(rec.opened.size(), 1u);
  EXPECT_EQ(rec.opened[0], "C:\\Папка\\Расписание.html");
}

TEST(Calls, FileDialogRecord) {
  ModalRecorder rec;
  HWND owner = reinterpret_cast<HWND>(0x42);
  EXPECT_EQ(fileDialog(owner, true, "Сохранить копию расписания",
                       "Расписание Kelmora (*.kmr)|*.kmr|Все файлы (*.*)|*.*", "kmr",
                       "Школа — копия.kmr", "C:\\Docs\\Kelmora"),
            "");  // cancelled
  rec.dialogAnswer = "C:\\Docs\\Kelmora\\Новая.kmr";
  EXPECT_EQ(fileDialog(owner, false, "Открыть расписание", "Книга Excel (*.xlsx)|*.xlsx", "xlsx",
                       "", ""),
            "C:\\Docs\\Kelmora\\Новая.kmr");
  ASSERT_EQ(rec.dialogs.size(), 2u);
  const auto& s = rec.dialogs[0];
  EXPECT_TRUE(s.save);
  EXPECT_EQ(s.owner, owner);
  EXPECT_EQ(s.title, "Сохранить копию расписания");
  EXPECT_EQ(s.initialName, "Школа — копия.kmr");
  EXPECT_EQ(s.initialDir, "C:\\Docs\\Kelmora");
  EXPECT_EQ(s.defExt, "kmr");
  // The recorded structure shows what reaches the system call: the first filter selected, a
  // 1024-unit name buffer, and the overwrite prompt for saving versus the must-exist flag for
  // opening.
  EXPECT_EQ(s.filterIndex, 1u);
  EXPECT_EQ(s.maxFile, 1024u);
  EXPECT_EQ(s.structSize, sizeof(OPENFILENAMEW));
  EXPECT_EQ(s.flags, DWORD(OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT));
  // The length is given because the expected text holds NULs: 26 units of label, NUL, 5 of
  // pattern, NUL, 15 of label, NUL, 3 of pattern, then two NULs make 54.
  EXPECT_EQ(s.filter, std::u16string(u"Расписание Kelmora (*.kmr)\0*.kmr\0Все файлы (*.*)\0*.*\0\0", 54));
  const auto& o = rec.dialogs[1];
  EXPECT_FALSE(o.save);
  EXPECT_EQ(o.flags, DWORD(OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST));
  EXPECT_EQ(o.filter, std::u16string(u"Книга Excel (*.xlsx)\0*.xlsx\0\0", 29));
}

TEST(Calls, FileDialogCutsALongInitialName) {
  ModalRecorder rec;
  fileDialog(nullptr, true, "t", "a|*.a", "a", std::string(2000, 'x'), "");
  ASSERT_EQ(rec.dialogs.size(), 1u);
  // 2000 single-byte characters are cut to 1023, leaving the last of the 1024 units for the
  // terminator.
  EXPECT_EQ(rec.dialogs[0].initialName, std::string(1023, 'x'));
}

TEST(Folders, AppDataUnderAppDataOrTemp) {
  AppDataScope scope("appdata");
  std::string dir = appDataDir();
  EXPECT_EQ(dir, scope.dir());
  EXPECT_TRUE(dirExists(dir));
  // An empty APPDATA sends appDataDir to the temporary folder, where it is also expected to create
  // the two subfolders.
  SetEnvironmentVariableW(L"APPDATA", L"");
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  std::string underTemp = appDataDir();
  EXPECT_EQ(underTemp, joinPath(joinPath(fromW(tmp), "Vintrel"), "Kelmora"));
  EXPECT_TRUE(dirExists(underTemp));
}

TEST(Folders, DocumentsExists) {
  std::string docs = documentsDir();
  EXPECT_FALSE(docs.empty());
  EXPECT_NE(docs, ".");
}

LRESULT failingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Two message numbers throw different exceptions and one returns 42, so the tests can see that a
  // throwing message does not stop later ones from being served.
  if (m == WM_USER + 1) throw std::out_of_range("list index 7 of 3");
  if (m == WM_USER + 2) return 42;
  if (m == WM_USER + 3) throw std::runtime_error("second failure");
  return defProc(h, m, w, l);
}

TEST(Guard, FailingProcedureAnswersZeroAndTheProgramGoesOn) {
  AppDataScope scope("guard");
  ModalRecorder rec;
  // The one-box state is shared across tests, so it is reset first; otherwise an earlier failure
  // would suppress this test's box.
  resetPanicOnce();
  regClass<failingProc>(L"KelTestFailing", 0);
  HWND h = createWin(0, L"KelTestFailing", "", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 0);
  EXPECT_EQ(SendMessage(h, WM_USER + 2, 0, 0), 42);  // still served
  EXPECT_EQ(SendMessage(h, WM_USER + 3, 0, 0), 0);
  EXPECT_EQ(SendMessage(h, WM_USER + 2, 0, 0), 42);
  DestroyWindow(h);

  // two failures: two records, one box
  EXPECT_EQ(countRecords(scope.log()), 2);
  // Both failures are logged, but only the first brings up a box, and its text names the log
  // because the write succeeded.
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].flags, 0x30u);
  EXPECT_EQ(rec.boxes[0].caption, "Kelmora");
  EXPECT_EQ(rec.boxes[0].text, panicBoxText("list index 7 of 3", scope.log(), true));
  std::string log = readFile(scope.log()).data;
  EXPECT_NE(log.find("Kelmora " KEL_VERSION ": list index 7 of 3\n"), std::string::npos);
  EXPECT_NE(log.find(".exe+0x"), std::string::npos);  // module and offset lines
  EXPECT_NE(log.find("\n\n["), std::string::npos);    // an empty line between records
}

TEST(Guard, SafeCallLogsAndReturns) {
  AppDataScope scope("safecall");
  ModalRecorder rec;
  resetPanicOnce();
  bool after = false;
  // The exception must stay inside safeCall; the next call running proves control came back.
  safeCall([] { throw std::logic_error("ctrl+s failed"); });
  safeCall([&] { after = true; });
  EXPECT_TRUE(after);
  EXPECT_EQ(countRecords(scope.log()), 1);
  ASSERT_EQ(rec.boxes.size(), 1u);
  // logPanicSilent adds a record but never a box.
  logPanicSilent("from the worker");
  EXPECT_EQ(countRecords(scope.log()), 2);
  EXPECT_EQ(rec.boxes.size(), 1u);
}

TEST(Guard, UnwritableLogLeavesTheFileSentenceOut) {
  AppDataScope scope("nolog");
  ModalRecorder rec;
  resetPanicOnce();
  // A folder at the log's path makes the write fail, so the box must leave out the sentence naming
  // the file.
  makeDirs(scope.log());  // a folder where the log should be
  bool written = true;
  EXPECT_EQ(writeLog("x", &written), scope.log());
  EXPECT_FALSE(written);
  logPanic("boom");
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, "Произошла внутренняя ошибка, работа продолжится.\n\nboom");
}

TEST(Guard, ModalUiWithoutASeamIsRefusedInTests) {
  // The refusal depends on this variable, which the start script sets; without it the throws below
  // are not expected.
  ASSERT_NE(std::getenv("KEL_TEST_NO_MODAL"), nullptr) << "run under kel_wine_start";
  EXPECT_THROW(MsgBox("x", mbInfo), std::logic_error);
  EXPECT_THROW(ShellOpen("x"), std::logic_error);
}

}  // namespace
}  // namespace kel

namespace kel {
namespace {

// Treats an ntdll export named wine_get_version as the sign of running under Wine.
bool underWine() {
  HMODULE nt = GetModuleHandleW(L"ntdll.dll");
  return nt && GetProcAddress(nt, "wine_get_version");
}

std::string asWinePath(std::string unix) {
  for (char& c : unix)
    if (c == '/') c = '\\';
  return "Z:" + unix;
}

// What scripts/lib/wine-env.sh sets up for every run.
TEST(Harness, PrefixAsSetUp) {
  if (!underWine()) GTEST_SKIP() << "not under Wine";
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  ASSERT_NE(rtlGetVersion, nullptr);
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof(v);
  rtlGetVersion(&v);
  EXPECT_EQ(v.dwMajorVersion, 6u);
  EXPECT_EQ(v.dwMinorVersion, 1u);  // Windows 7

  // "Segoe UI" has Cyrillic letters
  HDC dc = GetDC(nullptr);
  HFONT f = CreateFontW(-12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Segoe UI");
  HGDIOBJ old = SelectObject(dc, f);
  WORD glyphs[3] = {};
  // With GGI_MARK_NONEXISTING_GLYPHS a missing letter comes back as 0xFFFF, so all three must map
  // to real glyphs.
  EXPECT_EQ(GetGlyphIndicesW(dc, L"ЖыЁ", 3, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 3u);
  for (WORD g : glyphs) EXPECT_NE(g, 0xFFFF);
  SelectObject(dc, old);
  DeleteObject(f);
  // The screen DPI is read before the device context is released, for the comparison with
  // KEL_WINE_DPI below.
  int logPixels = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);

  // the embedded manifest brings the common controls of version 6: cue banners work
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  HWND edit = createWin(0, L"EDIT", "", WS_POPUP, 0, 0, 100, 20, nullptr, 0);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(SendMessage(edit, EM_SETCUEBANNER, TRUE, LPARAM(W("Поиск"))), TRUE);
  DestroyWindow(edit);

  const char* d = std::getenv("KEL_WINE_DPI");
  const char* a = std::getenv("KEL_WINE_APPDATA");
  const char* p = std::getenv("KEL_WINE_PROFILE");
  ASSERT_TRUE(d && a && p) << "run under kel_wine_start";
  EXPECT_EQ(logPixels, std::atoi(d));
  // APPDATA and USERPROFILE inside the prefix must be the Z: forms of the host folders the script
  // passed in.
  EXPECT_EQ(envW(L"APPDATA"), asWinePath(a));
  EXPECT_EQ(envW(L"USERPROFILE"), asWinePath(p));
}

}  // namespace
}  // namespace kel
