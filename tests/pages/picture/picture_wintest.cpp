// The week picture under Wine: drawn 1080 wide, written as PNG under «Картинки», put on the
// clipboard as a bitmap, and reported.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "kit/gfx_win.h"
#include "model/demo.h"
#include "model/fsio.h"
#include "pages/picture/picture_win.h"
#include "shell/app_win.h"
#include "solver/solver.h"
#include "support/modal_recorder_win.h"
#include "support/testutil.h"

namespace kel {
namespace {

// Compares the low 24 bits one 8-bit channel at a time, allowing a difference of up to 6 in each,
// so pixels drawn in a gradient need not equal its end colours exactly.
bool closeRGB(uint32_t a, uint32_t b) {
  for (int sh = 0; sh < 24; sh += 8)
    if (std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > 6) return false;
  return true;
}

struct PictureWin : testing::Test {
  // GDI+, the theme and the fonts are set up once for the whole suite. Each test then gets a fresh
  // demo project whose lessons come from a solver run with the fixed seed 7.
  static void SetUpTestSuite() {
    initGdiplus();
    applyTheme(themeDefault);
    initFonts();
  }
  void SetUp() override {
    ProjectP p = DemoProject();
    p->SyncLessons();
    SolverP s = NewSolver(p);
    s->Seed(7);
    s->Run(int64_t(1) * 1000000000, true, nullptr, nullptr);
    p->Lessons = s->Lessons();
    app.proj = p;
    app.setStatus("");
  }
};

TEST_F(PictureWin, AClassWeekIsSavedCopiedAndOpened) {
  ModalRecorder rec;
  const ClassP& c = app.proj->Classes[0];
  using SC = std::chrono::steady_clock;
  auto since = [](SC::time_point t) {
    return double(std::chrono::duration_cast<std::chrono::microseconds>(SC::now() - t).count()) / 1000;
  };
  auto t0 = SC::now();
  weekPictureFor(c->ID, false);
  // The first call is timed apart from the later one because, as the printout notes, it also
  // starts the encoder.
  double first = since(t0);
  WeekPic w0 = WeekPicture(*app.proj, c->ID, false);
  t0 = SC::now();
  PicBitmap bm0 = renderPicture("Класс " + c->Name, "", WeekPicture(*app.proj, c->ID, false).Days);
  double drawn = since(t0);
  // renderPicture hands back a GDI bitmap, which the caller must delete.
  DeleteObject(bm0.bmp);
  // This forgets the file opened by the first weekPictureFor, so the check on rec.opened below
  // sees only the second call.
  rec.opened.clear();
  {
    PicLayout L = layoutPicture("Класс " + c->Name, "", w0.Days, colAccent, colAccent2, "x");
    Canvas cv(L.width, L.height);
    t0 = SC::now();
    replayPicture(cv.dc(), L);
    // GdiFlush makes any batched GDI drawing finish before the replay timing is read.
    GdiFlush();
    double r = since(t0);
    t0 = SC::now();
    cv.savePng(test::TempDir().path("x.png"));
    std::printf("of which replay %.1f ms, PNG encoding %.1f ms\n", r, since(t0));
  }
  t0 = SC::now();
  weekPictureFor(c->ID, false);
  std::printf("week picture of a class: first %.1f ms (starting the encoder), then %.1f ms; drawing alone %.1f ms\n",
              first, since(t0), drawn);

  ASSERT_TRUE(rec.boxes.empty()) << rec.boxes[0].text;
  EXPECT_EQ(app.status, "Картинка скопирована — вставьте её в чат (Ctrl+V)");
  std::string file = joinPath(joinPath(app.workDir(), "Картинки"), "Расписание Класс " + c->Name + ".png");
  ASSERT_EQ(rec.opened, std::vector<std::string>{file});
  std::string png = test::readAll(file);
  ASSERT_GT(png.size(), 24u);
  // The PNG signature has "PNG" at bytes 1 to 3. The header chunk stores the width at offset 16
  // and the height at offset 20, both big-endian.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&](size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
           uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 1080u);
  WeekPic w = WeekPicture(*app.proj, c->ID, false);
  // The saved height is the content plus 60, the same gap the layout test sees between
  // pictureContent and the laid-out height.
  EXPECT_EQ(int64_t(be32(20)), pictureContent(w.Days) + 60);

  // The clipboard's bitmap must match the saved file's size.
  ASSERT_TRUE(OpenClipboard(nullptr));
  HBITMAP clip = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(clip, nullptr);
  BITMAP bm{};
  GetObjectW(clip, sizeof bm, &bm);
  CloseClipboard();
  EXPECT_EQ(bm.bmWidth, 1080);
  EXPECT_EQ(int64_t(bm.bmHeight), pictureContent(w.Days) + 60);
}

TEST_F(PictureWin, TheReplayDrawsTheBandTheDiscsAndTheStruckTitle) {
  PicDay d;
  d.Name = "Понедельник";
  PicLine l;
  l.Num = "1";
  l.Title = "Математика";
  l.Strike = true;
  d.Lines.push_back(l);
  PicLayout L = layoutPicture("Класс 5А", "Школа", {d}, 0x2563EB, 0x7C3AED, "footer");
  Canvas cv(L.width, L.height);
  replayPicture(cv.dc(), L);
  // Points (1,5) and (1078,5) lie inside the band, which is 14 high, at its two ends, so they must
  // match its first and second colours.
  EXPECT_TRUE(closeRGB(cv.pixel(1, 5), 0x2563EB)) << std::hex << cv.pixel(1, 5);
  EXPECT_TRUE(closeRGB(cv.pixel(1078, 5), 0x7C3AED)) << std::hex << cv.pixel(1078, 5);
  EXPECT_EQ(cv.pixel(500, 160), 0xFFFFFFu);
  EXPECT_EQ(cv.pixel(100, 176 + 64 + 24), picDisc);  // inside the number's disc, off the digit
  // the struck title is red somewhere in its box
  bool red = false;
  // This scans the box right of the disc through the first line's height, from y 252 to 291, for
  // any pixel in the struck colour.
  for (int x = 144; x < 400 && !red; x++)
    for (int y = 176 + 64 + 12; y < 176 + 64 + 52 && !red; y++) red = cv.pixel(x, y) == picStruck;
  EXPECT_TRUE(red);
}

// Another program holds the clipboard as the picture is copied: the copy waits for it. The
// holder lets go once the picture's window answers a message, which it does only while it
// waits for the clipboard.
TEST_F(PictureWin, TheCopyWaitsForAProgramThatHoldsTheClipboard) {
  ModalRecorder rec;
  // Saving an empty picture first creates the clipboard window that FindWindowW looks for.
  ASSERT_TRUE(savePicture("Пробная", "Т", "П", {}).copied);  // the clipboard's window is made
  HWND owner = FindWindowW(L"KelPictureClip", nullptr);
  ASSERT_TRUE(owner);
  // The event holds the main thread back until the holder thread has tried to open the clipboard,
  // so the second save always meets a held clipboard when the open succeeded.
  HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> opened{false}, done{false}, answered{false};
  std::thread holder([&] {
    opened = OpenClipboard(nullptr) != FALSE;
    SetEvent(held);
    if (!opened) return;
    DWORD_PTR r = 0;
    while (!done && !answered) answered = SendMessageTimeoutW(owner, WM_NULL, 0, 0, SMTO_NORMAL, 50, &r) != 0;
    CloseClipboard();
  });
  WaitForSingleObject(held, INFINITE);
  PictureResult r = savePicture("Пробная", "Т", "П", {});
  // Setting done ends the holder's loop even if the window never answered, so the join cannot
  // hang.
  done = true;
  holder.join();
  CloseHandle(held);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(r.copied);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  CloseClipboard();
}

TEST_F(PictureWin, AnUnwritableFolderStillCopiesAndSaysSo) {
  ModalRecorder rec;
  // a file where the folder «Картинки» should be: the save fails, the copy does not
  std::string dir = joinPath(app.workDir(), "Картинки");
  std::string moved = dir + ".bak";
  // The folder is moved aside and a file takes its name. Both are put back before the checks, so a
  // failing check still leaves the work folder whole.
  MoveFileW(widen(dir).c_str(), widen(moved).c_str());
  test::writeAll(dir, "x");
  PictureResult r = savePicture("Пробная", "Т", "П", {});
  DeleteFileW(widen(dir).c_str());
  MoveFileW(widen(moved).c_str(), widen(dir).c_str());
  // A failed save with a working copy gives no error and no path, so pictureDone opens nothing and
  // only reports the copy.
  EXPECT_TRUE(r.error.empty());
  EXPECT_TRUE(r.path.empty());
  EXPECT_TRUE(r.copied);
  pictureDone(r);
  EXPECT_TRUE(rec.opened.empty());
  EXPECT_EQ(app.status, "Картинка скопирована — вставьте её в чат (Ctrl+V)");
}

}  // namespace
}  // namespace kel
