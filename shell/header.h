// The top of the main window apart from its drawing: the tab bar, the School segment bar and
// the generic segmented control, the header buttons, the header's text boxes and status line and
// the progress strip. Text widths come from the caller; lengths are scaled by the dpi given.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"
#include "shell/mainwin.h"

namespace kel {

// Width of a text in a given font, measured by the caller.
using Measure = std::function<int(std::string_view)>;

constexpr int kTabCount = 7;
extern const std::array<const char*, kTabCount> tabNames;
extern const std::array<int, kTabCount> tabIcons;
extern const std::array<int, kTabCount> tabPages;
extern const std::array<const char*, 4> schoolSegNames;
extern const std::array<int, 4> schoolSegIcons;
extern const std::array<const char*, 2> headBtnNames;  // "Открыть", "Сохранить копию"
extern const std::array<int, 2> headBtnIcons;
constexpr uint32_t kStatusPale = 0xFFF0B3;

// ---- tabs ----

// The tabs' x edges from their captions' widths in the bold font: kTabCount + 1 entries.
std::vector<int> calcTabs(const std::vector<int>& captionWidths, int dpi);
int tabHit(const std::vector<int>& tabX, int x, int y, int dpi);
// The page a click on the tab opens; the tab "Школа" opens the last School sub-page shown.
int tabTarget(int tab, int school);
// The tab is drawn active for this page ("Школа" for pages 1 to 4 too).
bool tabActive(int tab, int cur);

struct TabParts {
  Area hover;      // the fill of a hovered tab
  int iconX = 0;   // the icon's left edge; it is S(16) square, centred vertically
  Area caption;    // one line, centred vertically, with ellipsis
  Area underline;  // the active tab's mark
};
TabParts tabParts(const std::vector<int>& tabX, int tab, int dpi);

// ---- segments ----

// Segments of equal width for labels (with a badge where one is not empty), at x + S(4) + j × w.
std::vector<Area> segLayout(int x, int y, int h, const std::vector<std::string>& labels,
                            const std::vector<std::string>& badges, const Measure& bold, int dpi);
// The four School segments for the counts of classes, teachers, subjects and rooms.
std::vector<Area> segRects(const std::array<int64_t, 4>& counts, const Measure& bold, int dpi);
// The segment under the point while a School sub-page is current, else -1.
int segHit(const std::vector<Area>& rects, int cur, int x, int y, int dpi);

// The rounded track behind the segments (nothing when there are none).
Area segTrack(const std::vector<Area>& rects, int dpi);
// Where one segment's icon, label and badge go.
struct SegParts {
  int iconX = 0;  // S(16) square, centred vertically
  Area label;
  Area badge;     // empty without a badge
};
SegParts segParts(const Area& r, int labelW, int badgeW, bool hasBadge, int dpi);

// The hint right of the School segments; empty text when there is no room for it.
struct SegHint {
  std::string text;
  Area box;
};
SegHint segHint(const std::vector<Area>& rects, int cur, int width, int dpi);

// ---- header ----

// The two header buttons for the client width and the buttons' label widths in the UI font.
std::array<Area, 2> headBtns(int clientW, const Measure& ui, int dpi);
int headBtnHit(const std::array<Area, 2>& btns, bool solving, int x, int y, int dpi);

// The header's text boxes from the line heights of its fonts and the left edge of button 0.
struct HeaderBoxes {
  Area logo;     // S(42) square
  Area name;     // "Kelmora", title font
  Area sub;      // "расписание уроков", small font
  Area school;   // the school line, heading font
  Area status;   // the status line, UI font
};
HeaderBoxes headerBoxes(int titleH, int smallH, int headingH, int uiH, int btn0X, int dpi);

// The school line: the school's name ("Новое расписание" for an empty one, or for the default
// one while the project has no classes and no file), then " · " and the year.
std::string schoolLine(const Project& p, std::string_view path);

// What the status line shows, in its order of precedence.
struct StatusInput {
  bool solving = false;
  double frac = 0;  // the solve's share of its time limit
  std::string_view status;
  bool statusE = false;
  std::string_view saveErr;
  std::string_view path;
  bool saveErrTooBig = false;  // a copy would fail alike
};
struct StatusLine {
  std::string text;
  bool pale = false;  // drawn in kStatusPale instead of the header's text color
};
StatusLine statusLine(const StatusInput& in);

// The whole percentage of a share, cut toward zero (0.29 gives 28); limited to 0..100.
int progressPercent(double frac);
// The filled part of the progress strip, cut to a whole pixel.
int progressWidth(int width, double frac);

}  // namespace kel
