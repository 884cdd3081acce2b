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
