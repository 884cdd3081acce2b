// The platform-free half of the drawing kit: screen scale, color themes and the palette,
// color maths, the geometry of rounded shapes and bars, and the solid-brush cache.
// Colors are 0xRRGGBB everywhere; they become COLORREF (cref) or ARGB (argb) only at a call.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kel {

// ---- scale -------------------------------------------------------------------------------

// The one scaling rule: n pixels at 96 DPI, at the given dpi, truncated (64-bit product).
constexpr int scaled(int n, int dpi) { return static_cast<int>(int64_t(n) * dpi / 96); }
// The screen's DPI: 96 until start-up stores the real one (never below 96).
extern int dpi;
// scaled(n, dpi) at the screen's DPI.
int S(int n);
// The margin around and between the cards of every page.
inline int PagePad() { return S(10); }

// ---- colors -----------------------------------------------------------------------------

// Channel by channel a·(1 − t) + b·t, rounded half up.
uint32_t mix(uint32_t a, uint32_t b, double t);
constexpr uint32_t argb(uint32_t c) { return 0xFF000000u | (c & 0xFFFFFFu); }
constexpr uint32_t argbA(uint32_t c, uint32_t alpha) { return (alpha & 0xFFu) << 24 | (c & 0xFFFFFFu); }
constexpr uint32_t cref(uint32_t c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
// Right and bottom edges outside.
constexpr bool inRect(int px, int py, int x, int y, int w, int h) {
  return px >= x && px < x + w && py >= y && py < y + h;
}

// A rectangle in client pixels; the right and bottom edges lie outside.
struct Area {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool contains(int px, int py) const { return inRect(px, py, x, y, w, h); }
  bool operator==(const Area&) const = default;
};

// ---- themes ------------------------------------------------------------------------------

constexpr int themeCount = 12;
extern const std::array<const char*, themeCount> themeNames;
extern const std::array<uint32_t, themeCount> themeAccents;
extern const std::array<uint32_t, themeCount> themeSeconds;  // 0: none
// The order of the Settings page.
extern const std::array<int, themeCount> themeOrder;
inline constexpr int themeDefault = 10;
inline constexpr int themeNewYear = 11;

// The palette of the theme in force, recomputed by applyTheme; all 0 before the first call.
extern int themeIndex;
extern uint32_t colAccent, colAccent2, colAccentDark, colAccentSoft, colAccentFaint;
extern bool gradientOn;
extern uint32_t colPageBg, colCardBg, colLine, colInk, colMuted, colFieldBg, colFieldBorder;
extern uint32_t colDanger, colDangerBg, colSuccess, colSuccessBg, colWarning, colWarningBg;
extern uint32_t colHeaderSub;

// Selects theme i (limited to 0..11), recomputes the palette and empties the brush cache.
void applyTheme(int i);

// ---- fonts -------------------------------------------------------------------------------

// The character height in pixels of a font of the given points at the given DPI.
int fontPixels(double points, int atDpi);

// ---- fitting text ------------------------------------------------------------------------

// The width of a text in pixels, in the font it will be drawn in.
using TextMeasure = std::function<int(std::string_view)>;

// The letters of a text a list view cell or a drop-down list item is given at most: a list view
// shows no more than 259 characters of a cell.
inline constexpr size_t kListCellRunes = 260;
// The letters of a cell a list keeps for the cell's tip at most.
inline constexpr size_t kListTipRunes = 1000;

// The ellipsis that ends a text cut short.
inline constexpr std::string_view kEllipsis = "…";

// s itself when it is at most w wide. Otherwise the longest beginning of s that ends after a
// whole word, followed by "…" and at most w wide; a list of parts joined by " · " loses whole
// parts when one fits. Separators left at the cut (a blank, ":", ",", "·", a dash) go. When not
// even the first word fits, that word is cut by letters; "" when not even "…" fits.
std::string fitLine(std::string_view s, int w, const TextMeasure& width);

// s word-wrapped into lines at most w wide (a word wider than a line alone is cut by letters),
// at most maxLines of them: the last one shown ends with "…" (fitLine) when more would follow.
// *cut tells whether the wrapped text needs more than maxLines lines. A cut of fitLine or of a
// line here costs about log2 of the text's length in measurements, none much longer than twice
// what fits.
std::vector<std::string> fitLines(std::string_view s, int w, int maxLines, const TextMeasure& width,
                                  bool* cut = nullptr);

// ---- geometry ----------------------------------------------------------------------------

// A rounded rectangle: the plain rectangle when radius <= 0, else four quarter arcs clockwise
// from the top-left corner, each in a d × d square (d = 2 × radius).
struct RoundArc {
  int x = 0, y = 0, d = 0;
  float start = 0, sweep = 0;
};
struct RoundShape {
  int x = 0, y = 0, w = 0, h = 0;
  int radius = 0;
  std::array<RoundArc, 4> arcs{};
};
RoundShape roundShape(int x, int y, int w, int h, int r);

// Whether a rounded fill needs GDI+ (rounding or transparency) rather than a plain GDI fill.
constexpr bool roundNeedsGdiplus(int r, uint32_t argbColor) {
  return r > 0 || (argbColor >> 24) < 0xFFu;
}

// The filled width of a progress bar w × h at fraction; 0 when nothing is filled.
int barFill(int w, int h, double fraction);

// ---- handle cache ------------------------------------------------------------------------

// One system object per color, made on first use and freed when the cache is emptied.
class HandleCache {
 public:
  using Make = void* (*)(uint32_t color);
  using Free = void (*)(void* handle);
  void* get(uint32_t color, Make make, Free free);
  void clear();
  size_t size() const { return items_.size(); }
  ~HandleCache() = default;  // the handles live until the process ends

 private:
  struct Item {
    void* handle;
    Free free;
  };
  std::unordered_map<uint32_t, Item> items_;
};
// The solid-brush cache, emptied by applyTheme.
HandleCache& brushCache();

}  // namespace kel
