#include "kit/wrap.h"

#include <gtest/gtest.h>

#include "model/text.h"

namespace kel {
namespace {

using Lines = std::vector<std::string>;

// Every character one unit wide.
int units(std::string_view s) { return int(runeCount(s)); }

TEST(Wrap, ACutTextEndsWithTheMark) {
  struct Case {
    const char* text;
    int w, lines;
    Lines want;
  } cases[] = {
      {"Мат 5 · Рус 4 · ИЗО 1", 9, 3, {"Мат 5 ·", "Рус 4 ·", "ИЗО 1"}},  // fits: no mark
      {"Мат 5 · Рус 4 · ИЗО 1", 9, 2, {"Мат 5 ·", "Рус 4 ·…"}},          // the last subject hidden
      {"Мат 5 · Рус 4 · ИЗО 1", 7, 2, {"Мат 5 ·", "Рус 4…"}},            // words give way to the mark
      {"Мат 5 · Рус 4 · ИЗО 1", 30, 1, {"Мат 5 · Рус 4 · ИЗО 1"}},
      {"один\nдва\nтри", 10, 2, {"один", "два…"}},                         // line feeds break
      {"один\nдва\n", 10, 2, {"один", "два"}},
      {"Длинноеслово и ещё", 5, 1, {"Длинноеслово…"}},                   // a wide word is the painter's
      {"а б", 5, 0, {"а б"}},                                             // at least one line
      {"", 5, 2, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapLines(c.text, c.w, c.lines, units), c.want) << c.text << " " << c.lines;
}

}  // namespace
}  // namespace kel
