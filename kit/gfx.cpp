#include "kit/gfx.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

std::string fitLine(std::string_view s, int w, const TextMeasure& width) {
  if (!width || width(s) <= w) return std::string(s);
  auto fits = [&](size_t end) {
    std::string t(s.substr(0, end));
    t += kEllipsis;
    return width(t) <= w;
  };
  const std::string_view partSep = " · ";
  size_t bestPart = 0, bestWord = 0;
  for (size_t i = 1; i < s.size(); i++) {
    if (s[i] != ' ') continue;
    size_t end = trimCut(s, i);
    if (end == 0 || !fits(end)) continue;
    bestWord = end;
    if (s.substr(i, partSep.size()) == partSep) bestPart = end;
  }
  size_t end = bestPart ? bestPart : bestWord;
  if (end == 0) {
    // the first word alone is too long: as many of its letters as fit
    size_t firstEnd = std::min(s.find(' '), s.size());
    for (size_t i = 0; i < firstEnd;) {
      size_t next = i + letterLen(s, i);
      if (next > firstEnd || !fits(next)) break;
      end = next;
      i = next;
    }
  }
  if (end == 0) return width(kEllipsis) <= w ? std::string(kEllipsis) : std::string();
  std::string out(s.substr(0, end));
  out += kEllipsis;
  return out;
}

std::vector<std::string> fitLines(std::string_view s, int w, int maxLines, const TextMeasure& width) {
  std::vector<std::string> lines;
  if (!width || maxLines < 1) return lines;
  size_t pos = 0;
  while (pos < s.size()) {
    while (pos < s.size() && s[pos] == ' ') pos++;
    if (pos >= s.size()) break;
    const std::string_view rest = s.substr(pos);
    if (int(lines.size()) == maxLines - 1) {
      lines.push_back(fitLine(rest, w, width));
      break;
    }
    // the longest run of whole words that fits
    size_t end = 0;
    for (size_t i = 0; i <= rest.size(); i++) {
      if (i < rest.size() && rest[i] != ' ') continue;
      if (width(rest.substr(0, i)) > w) break;
      end = i;
      if (i == rest.size()) break;
    }
    if (end == 0) {
      // one word alone is too long: its letters that fit, at least one
      const size_t wordEnd = std::min(rest.find(' '), rest.size());
      end = letterLen(rest, 0);
      for (size_t i = end; i < wordEnd;) {
        size_t next = i + letterLen(rest, i);
        if (width(rest.substr(0, next)) > w) break;
        end = i = next;
      }
    }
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
