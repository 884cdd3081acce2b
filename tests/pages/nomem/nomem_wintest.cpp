// The chat pictures and the month report of substitutions when memory runs out, in the real
// main window: each fails like an export, with its error box and no other (no crash box), no
// file written, nothing opened, and the same command with room again works.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "export/export.h"
#include "export/report.h"
#include "model/demo.h"
#include "model/fsio.h"
#include "pages/nomem/short_of_memory.h"
#include "pages/picture/picture_win.h"
#include "pages/subst/subst_win.h"
#include "shell/app_win.h"
#include "solver/solver.h"
#include "support/app_run_win.h"
#include "support/modal_recorder_win.h"
#include "support/testutil.h"
#include "tools/synth/synth.h"

namespace kel {
namespace {

using test::kLimit;
using test::ShortOfMemory;

// The demo school with its timetable, every stored text 1,000 letters long, and the
// substitutions of September 2000 (60 a school day).
ProjectP school() {
  ProjectP p = DemoProject();
  LongTexts(*p, 1000);
  p->Normalize();
  p->SyncLessons();
  SolverP sv = NewSolver(p);
  sv->Seed(7);
  sv->Run(int64_t(1) * 1000000000, true, nullptr, nullptr);
  p->Lessons = sv->Lessons();
  SynthSubs(*p, 1200, 1);
  return p;
}

TEST(PicturesOutOfMemory, EachFailsWithTheMessageAndTheProgramGoesOn) {
  test::startAppOnce("nomem", 200);
  app.setProject(school(), "");
  app.switchPage(pageSubst);
  auto* pg = static_cast<SubstPage*>(app.page(pageSubst));
  ASSERT_NE(pg, nullptr);
  SetText(pg->date->Edit, "01.09.2000");
  ASSERT_EQ(pg->entries.size(), 60u);

  ModalRecorder rec;
  test::MenuAnswer menus;
  test::TempDir tmp;
  rec.dialogAnswer = tmp.path("Замены.xlsx");
  auto print = [&](int item) {
    return [&, item] {
      menus.id = item;
      SendMessage(app.hwnd, WM_COMMAND, MAKEWPARAM(pg->bPrint->ID, BN_CLICKED),
                  reinterpret_cast<LPARAM>(pg->bPrint->hwnd));
    };
  };
  const ClassP c = app.proj->Classes[0];
  const std::vector<PicDay> week = WeekPicture(*app.proj, c->ID, false).Days;
  const std::string picture = std::string("Не удалось сделать картинку:\n") + kExportNoMemoryText;
  // kDraw, above a stored text of 1,000 letters and below a week's drawing list: the drawing
  // runs out of memory; kText, below one stored text: already making the content does
  constexpr size_t kDraw = size_t(4) << 10, kText = 1000;
  struct Case {
    const char* name;
    size_t limit;
    std::function<void()> run;
    std::string box;
  } cases[] = {
      {"week picture", kDraw, [&] { weekPictureFor(c->ID, false); }, picture},
      {"week picture's content", kText, [&] { weekPictureFor(c->ID, false); }, picture},
      {"savePicture", kDraw, [&] { pictureDone(savePicture("Пробная", c->Name, c->Name, week)); }, picture},
      {"day picture", kLimit, print(2), picture},
      {"day picture's content", kText, print(2), picture},
      {"month report, workbook", kLimit, print(3),
       std::string("Не удалось сохранить (возможно, файл открыт в Excel):\n") + kExportNoMemoryText},
      {"month report, page", kLimit, print(4), std::string("Ошибка:\n") + kExportNoMemoryText},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // with room: the file it writes, then gone
    k.run();
    ASSERT_EQ(rec.boxes.size(), 0u) << rec.boxes[0].text.substr(0, 200);
    ASSERT_EQ(rec.opened.size(), 1u);
    const std::string file = rec.opened[0];
    ASSERT_EQ(removeFile(file), "");
    rec.opened.clear();
    app.setStatus("");

    {
      ShortOfMemory cap(k.limit);
      k.run();
    }
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, k.box) << rec.boxes[0].text.substr(0, 200);
    EXPECT_EQ(rec.boxes[0].flags & MB_ICONMASK, UINT(MB_ICONERROR));
    EXPECT_TRUE(rec.opened.empty());
    EXPECT_EQ(app.status, "");
    EXPECT_FALSE(fileExists(file));
    EXPECT_TRUE(test::tempFilesBeside(file).empty());

    // and again with room
    k.run();
    EXPECT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.opened, std::vector<std::string>{file});
    EXPECT_TRUE(fileExists(file));
    rec.boxes.clear();
    rec.opened.clear();
  }
  app.switchPage(pageHome);
}

}  // namespace
}  // namespace kel
