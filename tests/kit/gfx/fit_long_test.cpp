// A long stored text is cut with a few measurements, each no longer than about twice what fits:
// a cut that measured every beginning of a 100,000-letter text froze the pages for minutes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/gfx.h"

namespace kel {
namespace {

// Every letter 10 pixels wide; counts the calls and the bytes measured, and gives up on a cut
// that measures without end.
struct Counted {
  int64_t calls = 0, bytes = 0;
  TextMeasure measure() {
    return [this](std::string_view s) {
      calls++;
      bytes += int64_t(s.size());
      if (calls > 10000) throw std::runtime_error("10,000 measurements");
      int n = 0;
      for (unsigned char c : s) n += (c & 0xC0) != 0x80;
      return 10 * n;
    };
  }
};

std::string repeated(std::string_view part, size_t letters) {
  std::string s;
  while (s.size() < 2 * letters) s += part;  // two bytes a letter
  return s;
}

TEST(FitLong, CutsAHundredThousandLettersWithAFewShortMeasurements) {
  const std::string words = repeated("слово ", 100000);  // a word and a blank: 6 letters
  const std::string parts = repeated("Мат 5 · ", 100000);
  const std::string oneWord = repeated("ы", 100000);
  struct Case {
    const std::string* text;
    int w;
    std::string want;
  };
  const Case cases[] = {
      {&words, 400, "слово слово слово слово слово слово…"},
      {&parts, 400, "Мат 5 · Мат 5 · Мат 5 · Мат 5 · Мат 5…"},
      {&oneWord, 60, "ыыыыы…"},
  };
  for (const Case& c : cases) {
    Counted n;
    std::string got;
    EXPECT_NO_THROW(got = fitLine(*c.text, c.w, n.measure()));
    EXPECT_EQ(got, c.want);
    EXPECT_LE(n.calls, 64) << c.want;
    EXPECT_LE(n.bytes, 8000) << c.want;
  }
  // a text that fits is measured whole once, its beginnings about once more
  Counted all;
  std::string got;
  EXPECT_NO_THROW(got = fitLine(words, 2000000, all.measure()));
  EXPECT_EQ(got, words);
  EXPECT_LE(all.calls, 64);
  EXPECT_LE(all.bytes, 3 * int64_t(words.size()));
}

TEST(FitLong, WrapsAHundredThousandLettersLineByLine) {
  const std::string words = repeated("слово ", 100000);
  for (const std::string& text : {words, repeated("ы", 100000)}) {
    Counted n;
    bool cut = false;
    std::vector<std::string> lines;
    EXPECT_NO_THROW(lines = fitLines(text, 400, 5, n.measure(), &cut));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(cut);
    EXPECT_LE(n.calls, 6 * 64);
    EXPECT_LE(n.bytes, 6 * 8000);
  }
  // the mark of text left out, for every count of lines
  struct Case {
    const char* text;
    int maxLines;
    bool cut;
  };
  const Case cases[] = {{"Мат 5 · Рус 4 · ИЗО 1", 3, false}, {"Мат 5 · Рус 4 · ИЗО 1", 2, true},
                        {"Мат 5 · Рус 4 · ИЗО 1", 0, true}, {"   ", 0, false},
                        {"", 1, false}, {"Мат 5 · Рус 4   ", 2, false}};
  for (const Case& c : cases) {
    bool cut = !c.cut;
    Counted n;
    fitLines(c.text, 90, c.maxLines, n.measure(), &cut);
    EXPECT_EQ(cut, c.cut) << c.text << " × " << c.maxLines;
  }
}

}  // namespace
}  // namespace kel
