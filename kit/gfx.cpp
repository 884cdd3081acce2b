#include "kit/gfx.h"

#include <algorithm>
#include <cmath>
#include <vector>

// mix must round the same in the 32-bit product as in the 64-bit tests
#if defined(__i386__) && !defined(__SSE2_MATH__)
#error "x86 builds need SSE2 floating point (-msse2 -mfpmath=sse)"
#endif

namespace kel {

int dpi = 96;

int S(int n) { return scaled(n, dpi); }

uint32_t mix(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    double ca = double((a >> shift) & 0xFF), cb = double((b >> shift) & 0xFF);
    double v = ca * (1 - t) + cb * t + 0.5;
    int c = v <= 0 ? 0 : v >= 255 ? 255 : int(v);
    out |= uint32_t(c) << shift;
  }
  return out;
}

const std::array<const char*, themeCount> themeNames = {
    "Синяя",      "Изумрудная", "Фиолетовая", "Рубиновая", "Бирюзовая", "Графитовая",
    "Океан",      "Сияние",     "Закат",      "Космос",    "Vintrel",   "Новогодняя"};
const std::array<uint32_t, themeCount> themeAccents = {
    0x2563EB, 0x059669, 0x7C4DD6, 0xD6304A, 0x0891B2, 0x475569,
    0x1D4ED8, 0x0D9488, 0xDB2777, 0x4338CA, 0xE86A16, 0xCE2029};
const std::array<uint32_t, themeCount> themeSeconds = {
    0, 0, 0, 0, 0, 0, 0x06B6D4, 0x7C3AED, 0xF97316, 0xDB2777, 0xFFA53A, 0x96122C};
const std::array<int, themeCount> themeOrder = {10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

int themeIndex = 0;
uint32_t colAccent = 0, colAccent2 = 0, colAccentDark = 0, colAccentSoft = 0, colAccentFaint = 0;
bool gradientOn = false;
uint32_t colPageBg = 0, colCardBg = 0, colLine = 0, colInk = 0, colMuted = 0, colFieldBg = 0,
         colFieldBorder = 0;
uint32_t colDanger = 0, colDangerBg = 0, colSuccess = 0, colSuccessBg = 0, colWarning = 0,
         colWarningBg = 0;
uint32_t colHeaderSub = 0;

void applyTheme(int i) {
  i = std::clamp(i, 0, themeCount - 1);
  themeIndex = i;
  colAccent = themeAccents[size_t(i)];
  colAccentDark = mix(colAccent, 0x000000, 0.28);
  colAccentSoft = mix(colAccent, 0xFFFFFF, 0.86);
  colAccentFaint = mix(colAccent, 0xFFFFFF, 0.93);
  gradientOn = themeSeconds[size_t(i)] != 0;
  colAccent2 = gradientOn ? themeSeconds[size_t(i)] : colAccentDark;
  colPageBg = mix(colAccent, 0xF1F3F6, 0.93);
  colCardBg = 0xFFFFFF;
  colLine = 0xDEE2E8;
  colInk = 0x1F2937;
  colMuted = 0x6B7280;
  colFieldBg = 0xFFFFFF;
  colFieldBorder = 0xCDD3DC;
  colDanger = 0xDC2626;
  colDangerBg = 0xFEE2E2;
  colSuccess = 0x059669;
  colSuccessBg = 0xDCF5EA;
  colWarning = 0xB45309;
  colWarningBg = 0xFEF3C7;
  colHeaderSub = mix(0xFFFFFF, colAccent, 0.14);
  brushCache().clear();
}

int fontPixels(double points, int atDpi) { return int(points * atDpi / 72 + 0.5); }

namespace {

// The bytes at the end of a cut that go before "…".
size_t trimCut(std::string_view s, size_t end) {
  static const std::string_view tails[] = {" ", ":", ",", ";", "-", "·", "—", "–"};
  for (bool again = true; again && end > 0;) {
    again = false;
    for (std::string_view t : tails) {
      if (end >= t.size() && s.substr(end - t.size(), t.size()) == t) {
        end -= t.size();
        again = true;
        break;
      }
    }
  }
  return end;
}

// The length of the UTF-8 letter that starts at s[i].
size_t letterLen(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(n, s.size() - i);
}

// The count of leading items of [0, n) for which ok holds, when it holds for a beginning of
// them and for none after: about log2(n) calls.
template <class Ok>
size_t leadingOk(size_t n, Ok ok) {
  size_t lo = 0, hi = n;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (ok(mid)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// A length at a letter's start whose beginning of s is wider than w, found by doubling and so at
// most about twice the part that fits; s.size() + 1 when all of s fits. A longer beginning
// is never narrower, so no cut at or after it can fit.
size_t tooWide(std::string_view s, int w, const TextMeasure& width) {
  for (size_t n = 64; n < s.size(); n *= 2) {
    size_t end = n;
    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) end++;
    if (end < s.size() && width(s.substr(0, end)) > w) return end;
  }
  return width(s) > w ? s.size() : s.size() + 1;
}

// The letter ends in (from, to] before limit: the places a word may be cut.
std::vector<size_t> letterEnds(std::string_view s, size_t from, size_t to, size_t limit) {
  std::vector<size_t> ends;
  for (size_t i = from; i < to;) {
    size_t next = i + letterLen(s, i);
    if (next > to || next >= limit) break;
    ends.push_back(next);
    i = next;
  }
  return ends;
}

// How far one wrapped line of rest (which starts with no blank) goes: the longest run of whole
// words that fits, else the letters of its first word that fit, at least one.
size_t wrapEnd(std::string_view rest, int w, const TextMeasure& width) {
  const size_t limit = tooWide(rest, w, width);
  if (limit > rest.size()) return rest.size();
  std::vector<size_t> blanks;
  for (size_t i = rest.find(' '); i < limit; i = rest.find(' ', i + 1)) blanks.push_back(i);
  size_t k = leadingOk(blanks.size(), [&](size_t j) { return width(rest.substr(0, blanks[j])) <= w; });
  if (k > 0) return blanks[k - 1];
  // one word alone is too long: its letters that fit, at least one
  const size_t first = letterLen(rest, 0);
  const std::vector<size_t> ends = letterEnds(rest, first, std::min(rest.find(' '), rest.size()), limit);
  k = leadingOk(ends.size(), [&](size_t j) { return width(rest.substr(0, ends[j])) <= w; });
  return k > 0 ? ends[k - 1] : first;
}

}  // namespace

std::string fitLine(std::string_view s, int w, const TextMeasure& width) {
  if (!width) return std::string(s);
  const size_t limit = tooWide(s, w, width);
  if (limit > s.size()) return std::string(s);
  auto fits = [&](size_t end) {
    if (end >= limit) return false;
    std::string t(s.substr(0, end));
    t += kEllipsis;
    return width(t) <= w;
  };
  // the cuts after a whole word, and those between whole " · " parts
  const std::string_view partSep = " · ";
  std::vector<size_t> words, parts;
  // a blank past limit matters only when separators alone lie between (the bytes of "·—–" too)
  const std::string_view sepBytes = " :,;-\xC2\xB7\xE2\x80\x93\x94";
  size_t stop = limit;
  while (stop < s.size() && sepBytes.find(s[stop]) != std::string_view::npos) stop++;
  for (size_t i = s.find(' ', 1); i <= stop && i < s.size(); i = s.find(' ', i + 1)) {
    size_t end = trimCut(s, i);
    if (end == 0) continue;
    words.push_back(end);
    if (s.substr(i, partSep.size()) == partSep) parts.push_back(end);
  }
  size_t k = leadingOk(parts.size(), [&](size_t j) { return fits(parts[j]); });
  size_t end = k > 0 ? parts[k - 1] : 0;
  if (end == 0) {
    k = leadingOk(words.size(), [&](size_t j) { return fits(words[j]); });
    end = k > 0 ? words[k - 1] : 0;
  }
  if (end == 0) {
    // the first word alone is too long: as many of its letters as fit
    const std::vector<size_t> ends = letterEnds(s, 0, std::min(s.find(' '), s.size()), limit);
    k = leadingOk(ends.size(), [&](size_t j) { return fits(ends[j]); });
    end = k > 0 ? ends[k - 1] : 0;
  }
  if (end == 0) return width(kEllipsis) <= w ? std::string(kEllipsis) : std::string();
  std::string out(s.substr(0, end));
  out += kEllipsis;
  return out;
}

std::vector<std::string> fitLines(std::string_view s, int w, int maxLines, const TextMeasure& width, bool* cut) {
  std::vector<std::string> lines;
  if (cut) *cut = false;
  auto more = [&](size_t pos) { return s.find_first_not_of(' ', pos) != std::string_view::npos; };
  if (!width || maxLines < 1) {
    if (cut) *cut = more(0);
    return lines;
  }
  size_t pos = 0;
  while (pos < s.size()) {
    while (pos < s.size() && s[pos] == ' ') pos++;
    if (pos >= s.size()) break;
    const std::string_view rest = s.substr(pos);
    if (int(lines.size()) == maxLines - 1) {
      lines.push_back(fitLine(rest, w, width));
      if (cut) *cut = more(pos + wrapEnd(rest, w, width));
      break;
    }
    size_t end = wrapEnd(rest, w, width);
    pos += end;
    while (end > 0 && rest[end - 1] == ' ') end--;
    lines.emplace_back(rest.substr(0, end));
  }
  return lines;
}

RoundShape roundShape(int x, int y, int w, int h, int r) {
  RoundShape s;
  s.x = x;
  s.y = y;
  s.w = w;
  s.h = h;
  s.radius = std::min(r, std::min(w, h) / 2);
  if (s.radius <= 0) {
    s.radius = 0;
    return s;
  }
  int d = 2 * s.radius;
  s.arcs[0] = RoundArc{x, y, d, 180, 90};
  s.arcs[1] = RoundArc{x + w - d, y, d, 270, 90};
  s.arcs[2] = RoundArc{x + w - d, y + h - d, d, 0, 90};
  s.arcs[3] = RoundArc{x, y + h - d, d, 90, 90};
  return s;
}

int barFill(int w, int h, double fraction) {
  if (!(fraction > 0)) return 0;
  double f = std::min(fraction, 1.0);
  return std::max(int(std::trunc(w * f)), h);
}

void* HandleCache::get(uint32_t color, Make make, Free free) {
  auto it = items_.find(color);
  if (it != items_.end()) return it->second.handle;
  void* h = make(color);
  if (h) items_.emplace(color, Item{h, free});
  return h;
}

void HandleCache::clear() {
  for (auto& [color, item] : items_)
    if (item.free) item.free(item.handle);
  items_.clear();
}

HandleCache& brushCache() {
  static HandleCache cache;
  return cache;
}

}  // namespace kel
