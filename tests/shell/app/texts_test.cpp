/*
 * Checks the exact texts the shell shows the user and the file names it proposes. Each test feeds
 * a case to one function and compares the whole returned string, so changing any wording breaks
 * these tests. Covered here are the status line and progress rounding, the header and window
 * titles, cleaning of unsafe names, save-as proposals, unique paths in an in-memory file system,
 * which addresses and files may be opened, and the texts shown after solving.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "shell/bridge.h"
#include "shell/header.h"
#include "shell/names.h"

using namespace kel;

namespace {

// Rows run from strongest to weakest. Solving wins over a message, a message wins over a save
// error, a save error wins over the file name, and with nothing set the new-file hint shows.
TEST(StatusLine, Precedence) {
  const std::string hintNew = "Файл создастся автоматически в папке «Документы\\Kelmora» при первом изменении";
  struct Case {
    StatusInput in;
    std::string text;
    bool pale;
  } cases[] = {
      {{true, 0.379, "Сохранено", true, "disk full", "/a/x.kmr"}, "Идёт составление расписания… 37%", false},
      {{false, 0.5, "Сохранено", false, "disk full", "/a/x.kmr"}, "Сохранено", false},
      {{false, 0, "Ошибка", true, "", ""}, "Ошибка", true},
      {{false, 0, "", true, "disk full", "/a/x.kmr"}, "Не удалось сохранить файл — нажмите «Сохранить копию»", true},
      {{false, 0, "", true, "проект занял бы 65 МБ", "/a/x.kmr", true},
       "Не удалось сохранить файл — удалите лишнее: старые замены, ненужные записи", true},
      {{false, 0, "", false, "", "C:\\Док\\Школа.kmr"}, "Файл: Школа.kmr — изменения сохраняются автоматически", false},
      {{false, 0, "", false, "", ""}, hintNew, false},
  };
  for (const Case& c : cases) {
    StatusLine s = statusLine(c.in);
    EXPECT_EQ(s.text, c.text);
    // The expected text is streamed with the failure, so a wrong pale flag names its row.
    EXPECT_EQ(s.pale, c.pale) << c.text;
  }
}

// Percentages are truncated, not rounded, and clamped to 0..100, with NaN read as 0. For example,
// 0.29 gives 28 because 0.29 × 100 is 28.999….
TEST(StatusLine, PercentCutTowardZero) {
  EXPECT_EQ(progressPercent(0.29), 28);  // 0.29 × 100 is 28.999…
  EXPECT_EQ(progressPercent(0.379), 37);
  EXPECT_EQ(progressPercent(0), 0);
  EXPECT_EQ(progressPercent(1.0), 100);
  EXPECT_EQ(progressPercent(7.5), 100);
  EXPECT_EQ(progressPercent(-1), 0);
  EXPECT_EQ(progressPercent(std::numeric_limits<double>::quiet_NaN()), 0);
  StatusInput solving;
  solving.solving = true;
  solving.frac = 0.29;
  EXPECT_EQ(statusLine(solving).text, "Идёт составление расписания… 28%");
  // Width is truncated and clamped the same way: 1000 × 0.2999 = 299.9 gives 299, and 1e300 is
  // capped at the full 1000.
  EXPECT_EQ(progressWidth(1216, 0.5), 608);
  EXPECT_EQ(progressWidth(1000, 0.2999), 299);
  EXPECT_EQ(progressWidth(1000, 1e300), 1000);
}

// With no classes and no file, the school name is hidden behind "Новое расписание". A path or a
// single class makes the name show, and a year is appended after " · " even when the school name
// is empty.
TEST(Header, SchoolLine) {
  Project p;
  p.School = "Моя школа";
  EXPECT_EQ(schoolLine(p, ""), "Новое расписание");
  EXPECT_EQ(schoolLine(p, "/a/Моя школа.kmr"), "Моя школа");
  p.Classes.push_back(std::make_shared<Class>());
  EXPECT_EQ(schoolLine(p, ""), "Моя школа");
  p.Year = "2026–2027";
  EXPECT_EQ(schoolLine(p, ""), "Моя школа · 2026–2027");
  p.School = "";
  EXPECT_EQ(schoolLine(p, "/a/b.kmr"), "Новое расписание · 2026–2027");
}

// Only the final ".kmr" is stripped, so "Проект.backup" keeps its inner dot. Both path separators
// are handled, and a name without an extension stays whole.
TEST(Names, Title) {
  EXPECT_EQ(titleFor(""), "Kelmora — составление расписания");
  EXPECT_EQ(titleFor("C:\\Users\\u\\Documents\\Kelmora\\Проект.backup.kmr"), "Проект.backup — Kelmora");
  EXPECT_EQ(titleFor("/home/u/Школа.kmr"), "Школа — Kelmora");
  EXPECT_EQ(titleFor("/home/u/README"), "README — Kelmora");
}

// Forbidden path characters, guillemets and C0/C1 controls are removed, and blanks are trimmed.
// Reserved device names, in any case, get "_" before any extension. "COM10" and "Console" are not
// reserved, and "AUX:" becomes reserved once its colon is dropped.
TEST(Names, SafeName) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Гимназия «Лицей» № 5: 10/11", "Гимназия Лицей № 5 1011"},
      {"a\\b/c:d*e?f\"g<h>i|j", "abcdefghij"},
      {"  \t Школа  ", "Школа"},
      {"Шко\nла\x01\x7f", "Школа"},
      {"\xC2\x85x", "x"},  // a C1 control character
      {"«»", ""},
      {"CON", "CON_"},
      {"con", "con_"},
      {"nul.backup", "nul_.backup"},
      {"COM1", "COM1_"},
      {"LPT9  .x", "LPT9_  .x"},
      {"Console", "Console"},
      {"COM10", "COM10"},
      {"AUX:", "AUX_"},
  };
  for (const Case& c : cases) EXPECT_EQ(safeName(c.in), c.out) << c.in;

  // The 100-character cap counts characters, not bytes: each "ж" is two bytes. A cut that leaves a
  // trailing blank is trimmed again.
  std::string longName;
  for (int i = 0; i < 150; i++) longName += "ж";
  EXPECT_EQ(runeCount(safeName(longName)), 100u);
  EXPECT_EQ(safeName(std::string(99, 'a') + " b"), std::string(99, 'a'));  // no blank left at the cut
}

TEST(Names, SaveAsProposal) {
  // An existing file proposes "<name> — копия.kmr". Otherwise the cleaned school name is used,
  // falling back to "Расписание" when nothing remains after cleaning.
  EXPECT_EQ(saveAsName("C:\\Docs\\Школа.kmr", "X"), "Школа — копия.kmr");
  EXPECT_EQ(saveAsName("", "Гимназия «Лицей» № 5"), "Гимназия Лицей № 5.kmr");
  EXPECT_EQ(saveAsName("", ""), "Расписание.kmr");
  EXPECT_EQ(saveAsName("", "«»"), "Расписание.kmr");
  EXPECT_EQ(saveAsName("", "Моя школа"), "Моя школа.kmr");
  EXPECT_EQ(firstSaveName(""), "Расписание");
  EXPECT_EQ(firstSaveName("Моя школа"), "Расписание");
  EXPECT_EQ(firstSaveName("Лицей 2"), "Лицей 2");
}

// Taken names get " (n)" starting at 2, and a folder blocks a name just as a file does. The name
// is cleaned first.
TEST(Names, UniquePath) {
  test::MemFS fs;
  std::string dir = "/docs/Kelmora";
  EXPECT_EQ(uniquePath(fs, dir, "Моя школа"), joinPath(dir, "Моя школа.kmr"));
  EXPECT_EQ(uniquePath(fs, dir, ""), joinPath(dir, "Расписание.kmr"));
  fs.files[joinPath(dir, "Расписание.kmr")] = "";
  EXPECT_EQ(uniquePath(fs, dir, "Расписание"), joinPath(dir, "Расписание (2).kmr"));
  fs.dirs.insert(joinPath(dir, "Расписание (2).kmr"));  // a folder of that name counts too
  EXPECT_EQ(uniquePath(fs, dir, "Расписание"), joinPath(dir, "Расписание (3).kmr"));
  EXPECT_EQ(uniquePath(fs, dir, "Гимназия «Лицей» № 5: 10/11"), joinPath(dir, "Гимназия Лицей № 5 1011.kmr"));
}

TEST(Names, WhatMayBeOpened) {
  // Only https and mailto addresses pass. The extension must be the last one, compared without
  // case, after a non-empty stem, and must be given with its dot.
  EXPECT_TRUE(mayOpenAddress("https://example.com"));
  EXPECT_TRUE(mayOpenAddress("mailto:support@example.com?subject=Kelmora"));
  EXPECT_FALSE(mayOpenAddress("http://example.com"));
  EXPECT_FALSE(mayOpenAddress("file:///C:/Windows/system32/calc.exe"));
  EXPECT_FALSE(mayOpenAddress("https://a.b\" --x"));
  EXPECT_TRUE(mayOpenFile("C:\\Temp\\Замены 01.02.2026.html", ".html"));
  EXPECT_TRUE(mayOpenFile("C:\\Docs\\Tariff.XLSX", ".xlsx"));
  EXPECT_FALSE(mayOpenFile("C:\\Docs\\Tariff.xlsx.exe", ".xlsx"));
  EXPECT_FALSE(mayOpenFile("C:\\Docs\\.html", ".html"));
  EXPECT_FALSE(mayOpenFile("C:\\Docs\\a.html", "html"));
}

TEST(SolveTexts, Outcomes) {
  // Any unplaced hour switches to the failure text, marks it pale, and drops the gap and wish
  // counts. Unmet wishes are mentioned only when there are some.
  StatusLine ok = solvedStatus(120, 0, 3, 0);
  EXPECT_EQ(ok.text, "Готово: расставлено 120 ч., окон у учителей — 3");
  EXPECT_FALSE(ok.pale);
  EXPECT_EQ(solvedStatus(120, 0, 3, 2).text,
            "Готово: расставлено 120 ч., окон у учителей — 3, пожеланий учителей не выполнено: 2 (список — справа)");
  StatusLine bad = solvedStatus(116, 4, 3, 2);
  EXPECT_EQ(bad.text, "Не удалось расставить 4 ч. — проверьте запреты и нагрузку");
  EXPECT_TRUE(bad.pale);
  EXPECT_TRUE(startsWith(dataErrorsQuestion(2), "В данных есть ошибки: 2.\n"));
  EXPECT_EQ(solveFailedText(true), "Во время составления произошла ошибка. Подробности — в файле error.log.");
  EXPECT_EQ(solveFailedText(false), "Во время составления произошла ошибка.");
}

}  // namespace
