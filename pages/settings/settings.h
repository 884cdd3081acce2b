// The settings page apart from its windows: the choices of its lists, the bell times, what the
// form shows for a project, `apply` (the form's values written into the project), the add and
// remove slots of the last period, and the page's geometry and hot spots.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/controls.h"
#include "model/model.h"
#include "shell/app.h"

namespace kel {

constexpr int kBellCount = kDayPeriods;  // one bell a period

// ---- the lists ----
extern const ComboItems kDaysItems;    // 5, 6 days
extern const ComboItems kSecItems;     // 10 s … 5 min
extern const ComboItems kWinItems;     // 0, 1, 2
extern const ComboItems kLenItems;     // lesson 30 … 45 min
extern const ComboItems kBreakItems;   // break 5 … 15 min
extern const ComboItems kBigItems;     // big break 15 … 30 min
extern const ComboItems kBigNItems;    // after the 2nd, 3rd, 2nd and 3rd, 3rd and 4th lesson
ComboItems periodItems();              // 4 … 14

// ---- time texts ----

// Minutes after midnight of "8:30", "08.30" or "0830"; ok false for anything else.
std::pair<int, bool> parseHM(std::string_view s);
// "08:45" for 525; the hours wrap at 24.
std::string hm(int minutes);
std::string twoDig(int n);

// The 14 bells from a start time: lessons len long, breaks brk long, big breaks big long after
// lesson 2 (bigN 2), 3 (3), 2 and 3 (23) or 3 and 4 (34). The list ids are passed as they are
// selected (-1 for none) and limited to their floors.
std::array<std::string, kBellCount> fillBells(int start, int len, int brk, int big, int bigN);

// The bell proposed for the period after the one whose bell text is prev: it starts a break
// after prev's end and lasts a lesson. Empty when prev does not read as a bell (bellReads).
std::string proposeBell(std::string_view prev, int len, int brk);

// Whether a bell text reads as a lesson's times: a start and an end, each H:MM or HH:MM
// within 00:00–23:59, joined by a dash (blanks around it allowed), the end after the start.
bool bellReads(std::string_view bell);
// A bell that reads as it is stored: "08:00–08:45", two-digit hours and an en dash; any other
// text trimmed and otherwise as it is.
std::string normalBell(std::string_view bell);
// The box for a bell that does not read (period counted from 0).
std::string bellRefusal(int period, std::string_view bell);

// ---- the form ----

// What the page's fields hold: the edits' texts and the lists' selected ids (-1 for none).
struct SettingsValues {
  std::string school, year;
  int days = -1, periods = -1, sec = -1, win = -1;
  std::array<std::string, kBellCount> bells{};
  std::array<int, kWeekDays> dayPer{-1, -1, -1, -1, -1, -1};
  bool operator==(const SettingsValues&) const = default;
};

// What Refresh puts into the fields: the name (empty for the default one, so the cue shows),
// the nearest item of each list, 20 seconds for a time without item, the bells, and each day's
// lesson count.
SettingsValues shownSettings(const Project& p);

struct ApplyResult {
  bool changed = false;      // something was written (the caller then calls changed)
  bool gridChanged = false;  // Days or Periods changed: the day lists and the layout follow
  int64_t removed = 0;       // placed lessons taken out
  std::string status;
  bool error = false;
  SettingsValues shown;      // what the fields hold now, the base of the next unchanged test
  std::string refusal;       // not empty: nothing was written, the box to show
  int badBell = -1;          // the bell that was refused
};

// Writes the form into the project. shown is what the fields held after the last Refresh or
// apply: a field the user left as it was writes nothing, so a stored value without list item
// survives; only a real edit writes the value shown. Nothing at all when no field changed,
// and nothing either when an edited bell does not read (refusal). The school's name is kept
// as typed names are (control characters dropped).
// Then Days, Periods, DayPer, the classes' and teachers' MaxPerDay and the classes' Start are
// repaired, and SyncLessons takes out lessons beyond the new grid (counted in removed).
ApplyResult applySettings(Project& p, const SettingsValues& form, const SettingsValues& shown);

// The add slot: one period more, with a proposed bell in an empty edit. False at 14 periods.
// form and shown are adjusted so that the next apply writes the new period count.
bool addLesson(const Project& p, SettingsValues& form, SettingsValues& shown, int len, int brk);
// The remove link: one period less. False below 5 periods.
bool removeLesson(const Project& p, SettingsValues& form, SettingsValues& shown);
// Placed lessons that reach the last period.
int64_t lessonsAtLast(const Project& p);
std::string removeQuestion(const Project& p, int64_t count);
std::string addCaption(int periods);     // "Добавить 8-й урок"
std::string removeCaption(int periods);  // "Убрать 7-й урок"

// ---- geometry ----

struct SettingsGeom {
  int ax = 0, aw = 0, bx = 0, bw = 0, tx = 0, tw = 0, cy = 0, ch = 0;
  int dayY = 0;
  int dayW = 0;
  std::array<int, kWeekDays> dayX{};
  int fillY = 0;  // the fill button's top (the end of the bell form)
  int bellW = 0;
  std::array<int, kBellCount> bellX{}, bellY{};
  int remY = 0, swY = 0, aboutY = 0;
  int periods = 0;  // the project's, at the last layout

  // The three cards; then the forms go at formX/formY, bellFormX/formY.
  void columns(int x, int y, int w, int h, int dpi);
  int formX(int dpi) const { return ax + scaled(14, dpi); }
  int formW(int dpi) const { return aw - scaled(28, dpi); }
  int bellFormX(int dpi) const { return bx + scaled(14, dpi); }
  int bellFormW(int dpi) const { return bw - scaled(28, dpi); }
  int formY(int dpi) const { return cy + scaled(44, dpi); }
  // The day lists below the school form, which ends at endY.
  void days(int endY, int dpi);
  // The bell slots below the bell form, which ends at endY; scrolled: how far the bell card is
  // scrolled (the rows' spacing follows the card's room, never closer than a slot and a gap).
  // fieldNeed: the width a bell's field needs to show a whole bell ("08:30–09:15"); where two
  // columns would cut it, the slots stand in one column (0: always two).
  void bells(int endY, int periods, int dpi, int scrolled = 0, int fieldNeed = 0);
  // The school card's and the bell card's parts under their titles, which scroll when their
  // content is taller, and the bottoms of that content as laid out.
  Area body(int cardX, int cardW, int dpi) const;
  int schoolEnd(int dpi) const;
  int bellsEnd(int dpi) const;
  // Where bell edit i goes for a font fontH high.
  Area bellEdit(int i, int fontH, int dpi) const;
  // Swatch j of themeOrder: its circle's left, top and the cell width.
  struct Swatch {
    int x = 0, y = 0, cw = 0;
  };
  Swatch swatch(int j, int dpi) const;

  enum HitKind { hitNone, hitAdd, hitRemove, hitSwatch };
  struct Hit {
    HitKind kind = hitNone;
    int swatch = -1;  // the position in themeOrder
  };
  // The hot spots in their order; removeW is the width of the remove caption in fontSmall.
  Hit hit(int x, int y, int removeW, int dpi) const;
};

// ---- the theme ----

// A swatch picked: the theme is stored and shown, and the status names it; when it could not
// be stored, the error stays instead.
void pickTheme(AppCore& app, int theme);

}  // namespace kel
