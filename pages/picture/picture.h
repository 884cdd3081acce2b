// The chat pictures apart from the window system: the layout of a picture as a display list
// (fixed pixel sizes, 1080 wide, independent of the screen's DPI), the outcome texts of a
// save, the week picture's subtitle and the two submenus of classes and teachers.
// picture_win.h replays the list with GDI and GDI+, saves it as PNG and copies it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export/report.h"
#include "kit/gfx.h"
#include "win/menu.h"
#include "model/model.h"

namespace kel {

constexpr int kPictureWidth = 1080;

// The seven fonts of a picture, all "Segoe UI".
enum class PicFont { Title, Subtitle, DayHead, Num, LineTitle, Second, Bell };
struct PicFontDef {
  int px;
  int weight;
};
PicFontDef picFontDef(PicFont f);

// Fixed colors besides the theme's accents.
constexpr uint32_t picDark = 0x111827;
constexpr uint32_t picGrey = 0x6B7280;
constexpr uint32_t picSecond = 0x4B5563;
constexpr uint32_t picPale = 0x9CA3AF;
constexpr uint32_t picDisc = 0xF1F3F6;
constexpr uint32_t picDivider = 0xE5E7EB;
constexpr uint32_t picStruck = 0xB91C1C;

extern const char* const kNoLessonsText;  // "уроков нет"

// One drawing step. Texts are one line, vertically centred, with an ellipsis.
struct PicOp {
  enum Kind { Fill, Gradient, Round, Disc, Text } kind = Fill;
  Area box;
  int radius = 0;
  uint32_t color = 0, color2 = 0;  // color2: the gradient's right end
  PicFont font = PicFont::Second;
  enum Align { Left, Centre, Right } align = Left;
  std::string text;
};

struct PicLayout {
  int width = kPictureWidth;
  int content = 0;  // H: everything above the footer
  int height = 0;   // H + 60
  std::vector<PicOp> ops;
};

// H: 176, then per day 64 for a heading, 92 per line and 24 after them, or 116 without lines.
int64_t pictureContent(const std::vector<PicDay>& days);

// The whole picture. footer: the text of its last line.
PicLayout layoutPicture(const std::string& title, const std::string& subtitle,
                        const std::vector<PicDay>& days, uint32_t accent, uint32_t accent2,
                        const std::string& footer);
// "Kelmora · <site> · dd.mm.yyyy"; without a date, today's.
std::string pictureFooter(const std::string& date);
std::string pictureFooter();

// ---- saving and reporting ----

extern const char* const kPicDrawFailed;  // "не удалось нарисовать картинку"
extern const char* const kPicSaveFailed;  // "не удалось сохранить картинку"

struct PictureResult {
  std::string path;   // empty when the file was not saved
  std::string error;  // empty on success
  bool copied = false;
};
// What savePicture reports from its three facts.
PictureResult pictureResult(bool drawn, const std::string& path, bool saved, bool copied);
// make's result; when it runs out of memory, a picture failed with kExportNoMemoryText, as
// an export fails.
PictureResult pictureOrNoMemory(const std::function<PictureResult()>& make);

struct PictureOutcome {
  bool box = false;      // an error box with text; else a status
  std::string text;
  bool open = false;     // ShellOpen the path
};
PictureOutcome pictureOutcome(const PictureResult& r);

// The week picture's subtitle: the school, then " · " and the year when there is one.
std::string weekSubtitle(const Project& p);

// ---- the two submenus ----

struct PictureIds {
  int base = 0;
  int teacherBase = 0;  // base + max(500, classes): never within the class range
  std::vector<int32_t> classIDs, teacherIDs;
};
// Appends "Картинка для чата: класс" and "Картинка для чата: учитель" to menu.
PictureIds pictureMenu(Menu& menu, int base, const Project& p);
struct PictureTarget {
  bool handled = false;
  int32_t id = 0;
  bool teacher = false;
};
PictureTarget pictureTarget(int id, const PictureIds& ids);

}  // namespace kel
