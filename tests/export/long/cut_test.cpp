// Stored texts longer than the exports write them: cut by code points to 1,000 and "…" in one
// copy of the project, shorter ones passed as they are.
#include <gtest/gtest.h>

#include <string>

#include "export/export.h"
#include "export/xlsx/fixture.h"
#include "model/text.h"

namespace kel {
namespace {

std::string letters(size_t n, std::string_view letter = "ж") {
  std::string s;
  for (size_t i = 0; i < n; i++) s += letter;
  return s;
}

TEST(ExportText, CutsByCodePointsAboveAThousand) {
  const std::string clef = "\xF0\x9D\x84\x9E";  // four bytes
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {letters(999), letters(999)},
      {letters(1000), letters(1000)},
      {letters(1001), letters(1000) + "…"},
      {letters(100000), letters(1000) + "…"},
      {letters(1000, "x"), letters(1000, "x")},
      {letters(1001, "x"), letters(1000, "x") + "…"},
      {letters(999) + clef, letters(999) + clef},
      {letters(999) + clef + "я", letters(999) + clef + "…"},
      {letters(999, "x") + "яя", letters(999, "x") + "я…"},
      // a broken byte counts as one character and stays for the writers to replace
      {"\xFF" + letters(1000), "\xFF" + letters(999) + "…"},
  };
  for (const Case& c : cases) {
    std::string got = exportText(c.in);
    EXPECT_EQ(got, c.out) << runeCount(c.in) << " characters, " << c.in.size() << " bytes";
  }
}

TEST(CutTexts, ShortTextsLeaveTheProjectItself) {
  auto f = test::makeExportFixture();
  f.p->School = letters(1000);
  f.p->Subjects[0]->Name = letters(1000);
  auto cut = cutTexts(*f.p);
  EXPECT_EQ(cut.get(), f.p.get());
}

TEST(CutTexts, EveryLongTextIsCutInACopy) {
  auto f = test::makeExportFixture();
  Project& p = *f.p;
  const std::string big = letters(5000);
  p.School = p.Year = p.Note = big;
  p.Bells = List<std::string>{"08:30", big};
  p.Classes[0]->Name = big;
  p.Teachers[1]->Short = big;
  p.Subjects[2]->Name = big;
  p.Rooms[0]->Name = big;
  auto s = std::make_shared<Subst>();
  s->Date = "02.03.2026";
  p.Subs.push_back(s);
  const std::string cutText = letters(1000) + "…";

  auto cut = cutTexts(p);
  ASSERT_NE(cut.get(), &p);
  const Project& c = *cut;
  EXPECT_EQ(c.School, cutText);
  EXPECT_EQ(c.Year, cutText);
  EXPECT_EQ(c.Note, cutText);
  EXPECT_EQ(c.Bells.vec(), (std::vector<std::string>{"08:30", cutText}));
  EXPECT_EQ(c.Classes[0]->Name, cutText);
  EXPECT_EQ(c.Teachers[1]->Short, cutText);
  EXPECT_EQ(c.Teachers[1]->Name, p.Teachers[1]->Name);
  EXPECT_EQ(c.Subjects[2]->Name, cutText);
  EXPECT_EQ(c.Rooms[0]->Name, cutText);
  // the stored project is untouched; the records without a long text are the same records
  EXPECT_EQ(p.Classes[0]->Name, big);
  EXPECT_EQ(p.Teachers[1]->Short, big);
  EXPECT_EQ(c.Classes[1], p.Classes[1]);
  EXPECT_EQ(c.Teachers[0], p.Teachers[0]);
  EXPECT_EQ(c.Loads.vec(), p.Loads.vec());
  EXPECT_EQ(c.Lessons.vec(), p.Lessons.vec());
  EXPECT_EQ(c.Subs.vec(), p.Subs.vec());
  EXPECT_EQ(c.Classes[0]->ID, p.Classes[0]->ID);
  EXPECT_EQ(c.NextID, p.NextID);
}

}  // namespace
}  // namespace kel
