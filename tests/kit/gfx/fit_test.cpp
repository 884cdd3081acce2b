#include <gtest/gtest.h>

#include "kit/gfx.h"

namespace kel {
namespace {

// Every letter (not byte) 10 pixels wide, "…" too.
int letters10(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return 10 * n;
}

TEST(FitLine, CutsAfterWholeWordsAndWholeParts) {
  struct Case {
    const char* text;
    int w;
    const char* want;
  };
  const Case cases[] = {
      {"Расписание составлено", 210, "Расписание составлено"},  // fits exactly
      {"Расписание составлено", 209, "Расписание…"},
      {"Расписание составлено", 110, "Расписание…"},
      {"один два три четыре", 129, "один два…"},  // "один два три…" is 130
      {"один два три четыре", 130, "один два три…"},
      // the separator before the cut goes with it
      {"Уроков: 12 из 30", 80, "Уроков…"},
      {"Окна — 3, классы — 2", 130, "Окна — 3…"},
      // a " · " list keeps whole parts when one fits
      {"За месяц замен: 4 · отсутствовали: 2 · без замены: 1", 400, "За месяц замен: 4 · отсутствовали: 2…"},
      {"За месяц замен: 4 · отсутствовали: 2 · без замены: 1", 369, "За месяц замен: 4…"},
      {"За месяц замен: 4 · отсутствовали: 2 · без замены: 1", 170, "За месяц замен…"},
      // a first word too long for the box loses letters, never bytes of a letter
      {"Физкультура", 60, "Физку…"},
      {"Физкультура 2", 60, "Физку…"},
      {"Физкультура", 10, "…"},
      {"Физкультура", 9, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    std::string got = fitLine(c.text, c.w, letters10);
    EXPECT_EQ(got, c.want) << c.text << " in " << c.w;
    EXPECT_LE(letters10(got), c.w) << c.text << " in " << c.w;
  }
}

TEST(FitLines, WrapsWholeWordsAndEndsTheLastLineShownWithAnEllipsis) {
  struct Case {
    const char* text;
    int w, maxLines;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"Перетащите урок мышью или щёлкните его", 140, 9, {"Перетащите", "урок мышью или", "щёлкните его"}},
      {"Перетащите урок мышью или щёлкните его", 150, 9, {"Перетащите урок", "мышью или", "щёлкните его"}},
      {"Перетащите урок мышью или щёлкните его", 140, 2, {"Перетащите", "урок мышью…"}},
      {"Перетащите урок мышью или щёлкните его", 140, 1, {"Перетащите…"}},
      {"Перетащите урок мышью или щёлкните его", 400, 1, {"Перетащите урок мышью или щёлкните его"}},
      // a word longer than a line keeps its letters on lines of their own
      {"Ко Физкультура", 50, 9, {"Ко", "Физку", "льтур", "а"}},
      // a panel's list cut at its box: the hidden part leaves the mark
      {"Мат 5 · Рус 4 · ИЗО 1", 90, 3, {"Мат 5 ·", "Рус 4 ·", "ИЗО 1"}},
      {"Мат 5 · Рус 4 · ИЗО 1", 90, 2, {"Мат 5 ·", "Рус 4…"}},
      {"", 100, 3, {}},
      {"  два  ", 100, 3, {"два"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got = fitLines(c.text, c.w, c.maxLines, letters10);
    EXPECT_EQ(got, c.want) << c.text << " in " << c.w << " × " << c.maxLines;
    for (const std::string& line : got) EXPECT_LE(letters10(line), c.w) << line;
  }
}

}  // namespace
}  // namespace kel
