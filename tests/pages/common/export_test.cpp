// The export commands' one sequence: what is written, what the user is told, and which file
// is handed to the system's "open" — only a file of the kind the command wrote.
#include <gtest/gtest.h>

#include "pages/common/export.h"
#include "shell/app/fakes.h"

namespace kel {
namespace {

// The tests run saveExport and printExport against the TestApp fake. Its dialogAnswers queue
// supplies the file the dialog returns, and with no answer queued the save counts as cancelled.
// The writer lambda records each path it gets and returns an Error, where an empty Error means
// success. The fake's status, boxes and dialogs then show what the user was told and asked.
const FileDialogSpec kBook{true, "Сохранить учёт замен", "Книга Excel (*.xlsx)|*.xlsx", "xlsx", "Замены.xlsx", "C:\\Docs"};

// A chosen file is opened only if its name ends in ".xlsx" in any case and has something before
// that ending. So "Книга.XLSX" opens, while "xlsx", ".xlsx" and "x.xlsx.exe" are written but not
// opened.
TEST(Export, ASavedFileIsOpenedOnlyWhenItIsOfTheKindWritten) {
  struct Case {
    const char* chosen;
    bool opened;
  } cases[] = {
      {"C:\\Docs\\Замены за март 2026.xlsx", true},
      {"C:\\Docs\\Книга.XLSX", true},
      {"C:\\Docs\\x.cmd", false},
      {"C:\\Docs\\x.xlsx.exe", false},
      {"C:\\Docs\\x.bat", false},
      {"C:\\Docs\\xlsx", false},
      {"C:\\Docs\\.xlsx", false},
  };
  for (const Case& c : cases) {
    test::TestApp a;
    a.dialogAnswers.push_back(c.chosen);
    std::vector<std::string> writes;
    std::string open = saveExport(a, kBook, "Не удалось сохранить:\n", [&](const std::string& f) {
      writes.push_back(f);
      return Error();
    });
    // The writer runs exactly once with the chosen path whatever its kind, and the status names
    // the file even when it is not opened.
    EXPECT_EQ(writes, std::vector<std::string>{c.chosen});
    EXPECT_EQ(open, c.opened ? c.chosen : "") << c.chosen;
    EXPECT_EQ(a.status, "Сохранено: " + fileName(c.chosen));
    ASSERT_EQ(a.dialogs.size(), 1u);
    EXPECT_TRUE(a.dialogs[0].save);
    EXPECT_EQ(a.dialogs[0].initName, "Замены.xlsx");
    EXPECT_TRUE(a.boxes.empty());
  }
}

TEST(Export, ACancelledOrFailedSaveOpensNothing) {
  test::TestApp a;
  int writes = 0;
  auto fail = [&](const std::string&) {
    writes++;
    return Error("нет места на диске");
  };
  // With no answer queued the dialog gives nothing, so the writer is never called.
  EXPECT_EQ(saveExport(a, kBook, "Не удалось сохранить:\n", fail), "");  // cancelled
  EXPECT_EQ(writes, 0);
  a.dialogAnswers.push_back("C:\\Docs\\Замены.xlsx");
  EXPECT_EQ(saveExport(a, kBook, "Не удалось сохранить:\n", fail), "");
  EXPECT_EQ(writes, 1);
  ASSERT_EQ(a.boxes.size(), 1u);
  // The box text is the given prefix followed directly by the error's own text.
  EXPECT_EQ(a.boxes[0].first, "Не удалось сохранить:\nнет места на диске");
  EXPECT_EQ(a.boxes[0].second, BoxStyle::Error);
  EXPECT_EQ(a.status, "");

  // a command's own status in place of the file's name
  a.dialogAnswers.push_back("C:\\Docs\\Шаблон.xlsx");
  // A fifth argument replaces the "Сохранено: " status with its own text.
  EXPECT_EQ(saveExport(a, kBook, "", [](const std::string&) { return Error(); }, "Шаблон сохранён"),
            "C:\\Docs\\Шаблон.xlsx");
  EXPECT_EQ(a.status, "Шаблон сохранён");
}

TEST(Export, APrintablePageIsWrittenAndOpenedWithoutStatus) {
  test::TestApp a;
  auto ok = [](const std::string&) { return Error(); };
  // printExport takes its path directly with no dialog, and it leaves the status empty.
  EXPECT_EQ(printExport(a, "C:\\Temp\\Замены 01.02.2026.html", ".html", ok), "C:\\Temp\\Замены 01.02.2026.html");
  EXPECT_EQ(printExport(a, "C:\\Temp\\Замены.cmd", ".html", ok), "");
  EXPECT_EQ(a.status, "");
  // printExport takes no prefix of its own, so its failure box starts with "Ошибка:\n".
  EXPECT_EQ(printExport(a, "C:\\Temp\\Замены.html", ".html", [](const std::string&) { return Error("занят"); }), "");
  ASSERT_EQ(a.boxes.size(), 1u);
  EXPECT_EQ(a.boxes[0].first, "Ошибка:\nзанят");
}

}  // namespace
}  // namespace kel
