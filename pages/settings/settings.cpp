/*
 * Moves the project's settings into the values the settings form shows and applies edited values
 * back. It also parses and generates bell times, adds or removes the last period in the form, and
 * lays out and hit-tests the settings page. shownSettings produces the values shown, and
 * applySettings compares the edited form with them. Untouched fields keep their stored values,
 * bells are checked before anything is written, and then classes, teachers and lessons are fitted
 * to the new grid. addLesson and removeLesson change only the form values, and the change is
 * stored when applySettings runs. SettingsGeom::columns must run before days and bells, and those
 * before the getters and hit, which read the fields they set.
 */
#include "pages/settings/settings.h"

#include <algorithm>

#include "export/table.h"
#include "kit/choice.h"
#include "kit/gfx.h"
#include "model/text.h"
#include "shell/names.h"

namespace kel {

// Each list pairs its labels with the values stored in the project.
const ComboItems kDaysItems = {{"5 дней", "6 дней"}, {5, 6}};
const ComboItems kSecItems = {{"10 секунд", "20 секунд", "40 секунд", "1 минута", "2 минуты", "5 минут"},
                              {10, 20, 40, 60, 120, 300}};
const ComboItems kWinItems = {{"не важно", "поменьше", "как можно меньше"}, {0, 1, 2}};
const ComboItems kLenItems = {{"30 минут", "35 минут", "40 минут", "45 минут"}, {30, 35, 40, 45}};
const ComboItems kBreakItems = {{"5 минут", "10 минут", "15 минут"}, {5, 10, 15}};
const ComboItems kBigItems = {{"15 минут", "20 минут", "25 минут", "30 минут"}, {15, 20, 25, 30}};
// The ids 23 and 34 stand for two periods each and are decoded by bigBreakAfter.
const ComboItems kBigNItems = {{"2-го урока", "3-го урока", "2-го и 3-го урока", "3-го и 4-го урока"},
                               {2, 3, 23, 34}};

ComboItems periodItems() { return numItems(4, kDayPeriods, ""); }

// ---- time texts ----

std::pair<int, bool> parseHM(std::string_view in) {
  std::string s(in);
  std::replace(s.begin(), s.end(), '.', ':');
  s = std::string(trimSpace(s));
  if (s.size() == 4 && s.find(':') == std::string::npos) {
    std::string t;
    t.append(s, 0, 2);
    t.push_back(':');
    t.append(s, 2, 2);
    s = t;
  }
  size_t colon = s.find(':');
  if (colon == std::string::npos || colon < 1 || colon > 2 || s.size() != colon + 3) return {0, false};
  // Only ASCII digits are allowed besides the colon, so the stoi calls below see plain digit runs.
  for (size_t i = 0; i < s.size(); i++)
    if (i != colon && !isDigitASCII(char32_t(static_cast<unsigned char>(s[i])))) return {0, false};
  int h = std::stoi(s.substr(0, colon)), m = std::stoi(s.substr(colon + 1));
  if (h > 23 || m > 59) return {0, false};
  return {h * 60 + m, true};
}

std::string twoDig(int n) {
  std::string s = itoa(n);
  // Only 0 to 9 are padded; negative numbers and numbers of two or more digits stay as itoa gives
  // them.
  if (n >= 0 && n < 10) s.insert(s.begin(), '0');
  return s;
}

std::string hm(int minutes) {
  // Wraps into one day, including negative input: -30 becomes 1410, "23:30", and 1500 becomes 60,
  // "01:00".
  int m = ((minutes % 1440) + 1440) % 1440;
  return twoDig(m / 60 % 24) + ":" + twoDig(m % 60);
}

namespace {
// The en dash used in every bell this file writes.
const std::string kDash = "–";

// lesson is 1-based; any bigN outside the four list values gives no long break.
bool bigBreakAfter(int lesson, int bigN) {
  switch (bigN) {
    case 2: return lesson == 2;
    case 3: return lesson == 3;
    case 23: return lesson == 2 || lesson == 3;
    case 34: return lesson == 3 || lesson == 4;
    default: return false;
  }
}
}  // namespace

// Each bell runs from t to t+L, followed by a long or short break, with floors of 30, 5 and 15
// minutes. For example, start 480, len 45, brk 10, big 20 and bigN 2 give 08:00–08:45, 08:55–09:40
// and then 10:00–10:45.
std::array<std::string, kBellCount> fillBells(int start, int len, int brk, int big, int bigN) {
  const int L = std::max(len, 30), B = std::max(brk, 5), G = std::max(big, 15);
  std::array<std::string, kBellCount> bells;
  int t = start;
  for (int i = 0; i < kBellCount; i++) {
    bells[size_t(i)] = hm(t) + kDash + hm(t + L);
    t += L;
    t += bigBreakAfter(i + 1, bigN) ? G : B;
  }
  return bells;
}

namespace {
// Minutes of an H:MM or HH:MM time, -1 for anything else.
int clockTime(std::string_view s) {
  // Stricter than parseHM: no dots and no four-digit form, and the digits are summed by hand so no
  // conversion can throw.
  s = trimSpace(s);
  size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon < 1 || colon > 2 || s.size() != colon + 3) return -1;
  int v[2] = {0, 0};
  for (size_t i = 0; i < s.size(); i++) {
    if (i == colon) continue;
    if (s[i] < '0' || s[i] > '9') return -1;
    int& part = v[i < colon ? 0 : 1];
    part = part * 10 + (s[i] - '0');
  }
  if (v[0] > 23 || v[1] > 59) return -1;
  return v[0] * 60 + v[1];
}
}  // namespace

namespace {
// The start and end of a bell that reads; {-1, -1} otherwise.
std::pair<int, int> bellTimes(std::string_view bell) {
  // The first dash kind found decides: if its two sides do not read or the end is not after the
  // start, the other dashes are not tried. "08:30-09:15" gives {510, 555}; "09:00–09:00" is
  // refused.
  for (std::string_view dash : {"–", "—", "-"}) {
    size_t at = bell.find(dash);
    if (at == std::string_view::npos) continue;
    int from = clockTime(bell.substr(0, at)), to = clockTime(bell.substr(at + dash.size()));
    if (from >= 0 && to > from) return {from, to};
    return {-1, -1};
  }
  return {-1, -1};
}
}  // namespace

bool bellReads(std::string_view bell) { return bellTimes(bell).first >= 0; }

// The next bell starts after prev's end plus the break (at least 5) and lasts len (at least 30).
// For example, prev "08:30–09:15" with brk 10 and len 45 gives "09:25–10:10"; an unreadable prev
// gives an empty text.
std::string proposeBell(std::string_view prev, int len, int brk) {
  const int end = bellTimes(prev).second;
  if (end < 0) return {};
  int start = end + std::max(brk, 5);
  return hm(start) + kDash + hm(start + std::max(len, 30));
}

// Rewrites a readable bell as HH:MM–HH:MM, so "8:30 - 9:15" becomes "08:30–09:15"; anything
// unreadable is only trimmed.
std::string normalBell(std::string_view bell) {
  auto [from, to] = bellTimes(bell);
  if (from < 0) return std::string(trimSpace(bell));
  return hm(from) + kDash + hm(to);
}

// period is 0-based and shown 1-based; the bell text is cut to kShownNameRunes.
std::string bellRefusal(int period, std::string_view bell) {
  return "Звонок " + itoa(period + 1) + "-го урока «" + cutRunes(trimSpace(bell), kShownNameRunes) +
         "» не понятен. Введите начало и конец урока, например 08:30–09:15.";
}

// ---- the form ----

SettingsValues shownSettings(const Project& p) {
  SettingsValues v;
  // The default school name is shown as an empty field; stored texts are cut to what the field can
  // hold.
  v.school = p.School == kDefaultSchool ? std::string() : cutRunes(p.School, size_t(kNameFieldChars));
  v.year = cutRunes(p.Year, size_t(kNameFieldChars));
  // pickValue maps each stored number onto an item of its list by the given rule, so the form
  // always has a selection to show.
  v.days = pickValue(kDaysItems, p.Days, ValueRule::nearest()).id();
  v.periods = pickValue(periodItems(), p.Periods, ValueRule::nearest()).id();
  v.sec = pickValue(kSecItems, p.CalcSec, ValueRule::orElse(20)).id();
  v.win = pickValue(kWinItems, p.WinWeight, ValueRule::nearest()).id();
  for (int i = 0; i < kBellCount; i++) v.bells[size_t(i)] = cutRunes(p.bell(i), size_t(kBellFieldChars));
  for (int i = 0; i < kWeekDays; i++) v.dayPer[size_t(i)] = p.PerDay(i);
  return v;
}

namespace {

std::string trimmed(std::string_view s) { return std::string(trimSpace(s)); }

// Texts count without the blanks around them, and a day's lesson count only for a day of the
// week with a selection in its list.
bool unchanged(const Project& p, SettingsValues f, SettingsValues s) {
  for (SettingsValues* v : {&f, &s}) {
    v->school = trimmed(v->school);
    v->year = trimmed(v->year);
    for (std::string& b : v->bells) b = trimmed(b);
  }
  for (size_t i = 0; i < f.dayPer.size(); i++)
    if (int(i) >= p.Days || f.dayPer[i] <= 0) f.dayPer[i] = s.dayPer[i] = -1;
  return f == s;
}

// A list the user left as it was keeps the stored value, which may have no item of its own.
int32_t edited(int form, int shown, int32_t stored, int floor) {
  // Form 6 and shown 6 with stored 7 keep 7; form 4 against shown 6 with floor 5 gives 5.
  return form == shown ? stored : std::max(form, floor);
}

}  // namespace

ApplyResult applySettings(Project& p, const SettingsValues& f, const SettingsValues& shown) {
  ApplyResult r;
  r.shown = shown;
  // Captured before any change; they are needed later for sameGrid, for the MaxPerDay rule and for
  // counting removed lessons.
  const int32_t oldDays = p.Days, oldPeriods = p.Periods;
  const size_t oldLessons = p.Lessons.size();
  // Nothing changed: r.changed stays false and the project is untouched.
  if (unchanged(p, f, shown)) return r;
  // an empty bell is a period without a time; a stored text that was not edited stays
  for (int i = 0; i < kBellCount; i++) {
    std::string bell = trimmed(f.bells[size_t(i)]);
    // An empty bell or one left as shown passes even if it does not read; only newly typed text
    // must parse.
    if (bell.empty() || bell == trimmed(shown.bells[size_t(i)]) || bellReads(bell)) continue;
    // Returns at the first bad bell, before any field is written, so a refusal leaves the whole
    // project unchanged.
    r.refusal = bellRefusal(i, bell);
    r.badBell = i;
    r.error = true;
    return r;
  }

  // a text field left as it was keeps the stored text, which may be longer than it shows
  auto typedIn = [](const std::string& form, const std::string& was) { return trimmed(form) != trimmed(was); };
  std::string school = cleanName(f.school);
  // A name that cleans to empty keeps the old school name.
  if (typedIn(f.school, shown.school) && !school.empty()) p.School = school;
  if (typedIn(f.year, shown.year)) p.Year = trimmed(f.year);
  p.Days = edited(f.days, shown.days, p.Days, 5);
  p.Periods = edited(f.periods, shown.periods, p.Periods, 4);
  // Always taken from the form with a floor of 5, unlike the lists that go through edited.
  p.CalcSec = std::max(f.sec, 5);
  p.WinWeight = edited(f.win, shown.win, p.WinWeight, 0);
  while (p.Bells.size() < size_t(kBellCount)) p.Bells.push_back("");
  for (int i = 0; i < kBellCount; i++)
    if (typedIn(f.bells[size_t(i)], shown.bells[size_t(i)])) p.Bells[size_t(i)] = normalBell(f.bells[size_t(i)]);

  const bool sameGrid = p.Days == oldDays && p.Periods == oldPeriods;
  for (size_t i = 0; i < p.DayPer.size(); i++) {
    int32_t v = p.DayPer[i];
    // Day counts come from the form only when the period count is unchanged. With 7 periods, a day
    // of 6 is kept and a day of 7 or 0 becomes 0.
    if (int(i) < p.Days && p.Periods == oldPeriods && i < f.dayPer.size()) v = f.dayPer[i];
    if (v < 1 || v >= p.Periods) v = 0;  // 0: a full day
    p.DayPer[i] = v;
  }
  for (const ClassP& c : p.Classes) {
    // A maximum equal to the old period count follows the new count (6 becomes 7 when periods go
    // from 6 to 7); a maximum above the new count is cut to it.
    if (c->MaxPerDay == oldPeriods || c->MaxPerDay > p.Periods) c->MaxPerDay = p.Periods;
    c->Start = std::clamp(c->Start, 0, p.Periods - 1);
  }
  for (const TeacherP& t : p.Teachers)
    if (t->MaxPerDay == oldPeriods || t->MaxPerDay > p.Periods) t->MaxPerDay = p.Periods;
  // Runs after the grid and limits are final; the drop in Lessons.size() it causes is what
  // r.removed reports.
  p.SyncLessons();

  r.changed = true;
  r.gridChanged = !sameGrid;
  // Guards the unsigned subtraction in case syncing added lessons.
  r.removed = oldLessons > p.Lessons.size() ? int64_t(oldLessons - p.Lessons.size()) : 0;
  if (r.removed > 0) {
    r.status = "Уроков вне новой сетки снято: " + itoa(r.removed);
    r.error = true;
  } else {
    r.status = "Сохранено";
  }
  // The saved form becomes what is shown, so the next apply compares against it; typed bells show
  // their normalized stored text.
  r.shown = f;
  for (int i = 0; i < kBellCount; i++)
    if (typedIn(f.bells[size_t(i)], shown.bells[size_t(i)])) r.shown.bells[size_t(i)] = p.Bells[size_t(i)];
  if (r.gridChanged)
    for (int i = 0; i < kWeekDays; i++) r.shown.dayPer[size_t(i)] = p.PerDay(i);
  return r;
}

bool addLesson(const Project& p, SettingsValues& form, SettingsValues& shown, int len, int brk) {
  // Only with at least one period and a free bell slot after the last; p itself is not changed.
  if (p.Periods >= kBellCount || p.Periods < 1) return false;
  std::string& next = form.bells[size_t(p.Periods)];
  // A blank next bell is proposed from the one before it; a bell already typed is left alone.
  if (trimSpace(next).empty()) next = proposeBell(form.bells[size_t(p.Periods - 1)], len, brk);
  form.periods = p.Periods + 1;
  // Setting shown to the old count makes applySettings treat the period list as edited.
  shown.periods = p.Periods;
  return true;
}

bool removeLesson(const Project& p, SettingsValues& form, SettingsValues& shown) {
  // Keeps at least 4 periods, matching the floor of 4 in applySettings.
  if (p.Periods < 5) return false;
  form.periods = p.Periods - 1;
  shown.periods = p.Periods;
  return true;
}

int64_t lessonsAtLast(const Project& p) {
  int64_t n = 0;
  // Counts lessons whose last period, Per plus Len minus 1 (Len at least 1), reaches the last
  // index. With 7 periods, Per 5 and Len 2 give 6, which is at least 6, so the lesson counts.
  for (const LessonP& l : p.Lessons) n += int64_t(l->Per) + std::max(l->Len, 1) - 1 >= int64_t(p.Periods) - 1;
  return n;
}

std::string removeQuestion(const Project& p, int64_t count) {
  return "Убрать " + itoa(p.Periods) + "-й урок?\n\nВ расписании на нём стоит уроков: " + itoa(count) +
         " — они будут сняты.";
}

std::string addCaption(int periods) { return "Добавить " + itoa(periods + 1) + "-й урок"; }
std::string removeCaption(int periods) { return "Убрать " + itoa(periods) + "-й урок"; }

// ---- geometry ----

void SettingsGeom::columns(int x, int y, int w, int h, int dpi) {
  // The width minus four pads is split 34%, 33% and the rest: with w=1000 and a pad of 10, c is
  // 960, giving aw 326, bw 316 and tw 318.
  const int pad = scaled(10, dpi);
  cy = y + pad;
  ch = h - 2 * pad;
  int c = w - 4 * pad;
  aw = c * 34 / 100;
  bw = c * 33 / 100;
  tw = c - aw - bw;
  ax = x + pad;
  bx = x + 2 * pad + aw;
  tx = bx + bw + pad;
  swY = cy + scaled(44, dpi);
  // The about block sits below two swatch rows of 70 plus a 20 gap.
  aboutY = swY + 2 * scaled(70, dpi) + scaled(20, dpi);
}

void SettingsGeom::days(int endY, int dpi) {
  auto S = [dpi](int n) { return scaled(n, dpi); };
  dayY = endY;
  // kWeekDays equal boxes across the first column, after a 14 margin on each side and 6 between
  // boxes.
  dayW = (aw - S(28) - (kWeekDays - 1) * S(6)) / kWeekDays;
  for (int i = 0; i < kWeekDays; i++) dayX[size_t(i)] = ax + S(14) + i * (dayW + S(6));
}

void SettingsGeom::bells(int endY, int nPeriods, int dpi, int scrolled, int fieldNeed) {
  auto S = [dpi](int n) { return scaled(n, dpi); };
  fillY = endY;
  periods = nPeriods;
  bellW = (bw - S(28) - S(10)) / 2;
  // Two bell columns unless an edit would then be narrower than fieldNeed; a fieldNeed of 0 keeps
  // two columns.
  const bool oneColumn = fieldNeed > 0 && bellW - S(52) < fieldNeed;
  if (oneColumn) bellW = bw - S(28);
  // One slot more than the periods holds the add button, unless every bell slot is in use. For
  // example, 7 periods give 8 slots and 4 rows in two columns.
  int slots = periods < kBellCount ? periods + 1 : kBellCount;
  int rows = oneColumn ? slots : std::max((slots + 1) / 2, 1);
  int top = endY + S(30) + S(16);
  // The row pitch shrinks to fit the card height, but stays between 30 and 34 scaled.
  int pitch = std::max(std::min((cy + ch - (top + scrolled) - S(40)) / rows, S(34)), S(30));
  for (int i = 0; i < kBellCount; i++) {
    bellX[size_t(i)] = bx + S(14) + std::min(i / rows, oneColumn ? 0 : 1) * (bellW + S(10));
    bellY[size_t(i)] = top + (i % rows) * pitch;
  }
  // The remove button row sits just below the last bell row.
  remY = top + rows * pitch + S(4);
}

Area SettingsGeom::body(int cardX, int cardW, int dpi) const {
  return {cardX, cy + scaled(40, dpi), cardW, std::max(ch - scaled(44, dpi), 0)};
}

// the day lists and the hint under them
int SettingsGeom::schoolEnd(int dpi) const { return dayY + scaled(40 + 30 + 12 + 40, dpi); }

// The remove row only adds height when removing is allowed, with more than 4 periods.
int SettingsGeom::bellsEnd(int dpi) const { return remY + scaled(periods > 4 ? 24 : 0, dpi); }

Area SettingsGeom::bellEdit(int i, int fontH, int dpi) const {
  // The edit sits right of a 44-wide label and is centred in the 28-high bell row.
  int eh = fontH + scaled(2, dpi);
  return {bellX.at(size_t(i)) + scaled(44, dpi), bellY.at(size_t(i)) + (scaled(28, dpi) - eh) / 2,
          std::max(bellW - scaled(52, dpi), 0), eh};
}

SettingsGeom::Swatch SettingsGeom::swatch(int j, int dpi) const {
  auto S = [dpi](int n) { return scaled(n, dpi); };
  // Six swatches per row, each centred in its cell of width cw.
  int cw = (tw - S(28)) / 6;
  return {tx + S(14) + (j % 6) * cw + (cw - S(36)) / 2, swY + (j / 6) * S(70), cw};
}

SettingsGeom::Hit SettingsGeom::hit(int x, int y, int removeW, int dpi) const {
  auto S = [dpi](int n) { return scaled(n, dpi); };
  // The add area is the slot just after the last period, matching the range addLesson accepts.
  if (periods >= 0 && periods < kBellCount &&
      inRect(x, y, bellX[size_t(periods)], bellY[size_t(periods)], bellW, S(28)))
    return {hitAdd, -1};
  // Remove is live only above 4 periods, as removeLesson requires.
  if (periods > 4 && inRect(x, y, bx + S(14), remY, S(20) + removeW + S(4), S(24))) return {hitRemove, -1};
  for (int j = 0; j < themeCount; j++) {
    Swatch s = swatch(j, dpi);
    // The hit box reaches 4 beyond the swatch's top-left corner to widen the target.
    if (inRect(x, y, s.x - S(4), s.y - S(4), S(44), S(60))) return {hitSwatch, j};
  }
  return {};
}

void pickTheme(AppCore& app, int theme) {
  // The status line changes only when setTheme reports success.
  if (app.setTheme(theme)) app.setStatus(std::string("Тема «") + themeNames[size_t(theme)] + "»");
}

}  // namespace kel
