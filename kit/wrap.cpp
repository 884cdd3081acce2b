/*
 * Wraps text at blanks into at most maxLines lines that width measures no wider than w. Paragraphs
 * split at line feeds; words splits each one at blanks, and words join a line while it fits. When
 * text is left over, the last line loses whole words from its end until it fits with the ellipsis
 * appended.
 */
#include "kit/wrap.h"

#include <algorithm>

namespace kel {

namespace {

// The words of one paragraph, split at blanks.
std::vector<std::string_view> words(std::string_view s) {
  // Runs of blanks count as one break and give no empty words; only ' ' splits, so other
  // whitespace stays inside a word.
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') i++;
    size_t j = i;
    while (j < s.size() && s[j] != ' ') j++;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

std::vector<std::string> wrapLines(std::string_view s, int w, int maxLines,
                                   const std::function<int(std::string_view)>& width) {
  // maxLines below 1 is taken as 1.
  const size_t most = size_t(std::max(maxLines, 1));
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.remove_suffix(1);
  std::vector<std::string> lines;
  bool more = false;  // text left over after the last line that fits
  size_t start = 0;
  // Each pass takes one paragraph up to the next line feed; an empty paragraph still adds an empty
  // line.
  while (start <= s.size() && !more) {
    size_t end = s.find('\n', start);
    if (end == std::string_view::npos) end = s.size();
    std::string line;
    for (std::string_view word : words(s.substr(start, end - start))) {
      std::string next = line.empty() ? std::string(word) : line + " " + std::string(word);
      // The first word of a line is always taken, even when wider than w.
      if (line.empty() || width(next) <= w) {
        line = std::move(next);
        continue;
      }
      // A break that would need a line beyond the last allowed one stops the wrap and marks it.
      if (lines.size() + 1 == most) {
        more = true;
        break;
      }
      lines.push_back(std::move(line));
      line = std::string(word);
    }
    lines.push_back(std::move(line));
    if (end == s.size()) break;
    // A further paragraph after the last allowed line also counts as left-over text.
    if (lines.size() == most) more = true;
    start = end + 1;
  }
  while (lines.size() > 1 && lines.back().empty() && !more) lines.pop_back();
  if (!more) return lines;
  // the last line gets the mark; words go until it fits
  std::string& last = lines.back();
  for (;;) {
    std::string marked = last + "…";
    // A line of a single word keeps it and gets the mark even when that is too wide. Example: "one
    // two" too wide with the mark becomes "one…".
    if (width(marked) <= w || last.find(' ') == std::string::npos) {
      last = std::move(marked);
      break;
    }
    last.erase(last.rfind(' '));
    while (!last.empty() && last.back() == ' ') last.pop_back();
  }
  return lines;
}

}  // namespace kel
