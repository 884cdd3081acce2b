/*
 * Works out the geometry and texts of the header, the tab row and the School segment row from the
 * DPI, measured text widths, counts and the current page, drawing nothing itself. Every base size
 * passes through scaled with the DPI. tabNames, tabIcons and tabPages are parallel arrays indexed
 * by tab number.
 */
#include "shell/header.h"

#include <algorithm>

#include "kit/icons.h"
#include "shell/names.h"

namespace kel {

const std::array<const char*, kTabCount> tabNames = {"Главная",  "Школа",     "Нагрузка",   "Расписание",
                                                     "Замены",   "Настройки", "О программе"};
const std::array<int, kTabCount> tabIcons = {iconHome, iconPeople, iconList,  iconTable,
                                             iconSwap, iconGear,   iconInfo};
const std::array<int, kTabCount> tabPages = {pageHome,  pageClasses,  pageLoad,  pageSchedule,
                                             pageSubst, pageSettings, pageAbout};
const std::array<const char*, 4> schoolSegNames = {"Классы", "Учителя", "Предметы", "Кабинеты"};
const std::array<int, 4> schoolSegIcons = {iconPeople, iconPerson, iconBook, iconDoor};
const std::array<const char*, 2> headBtnNames = {"Открыть", "Сохранить копию"};
const std::array<int, 2> headBtnIcons = {iconFolder, iconSave};

namespace {
int S(int n, int dpi) { return scaled(n, dpi); }
}  // namespace

// ---- tabs ----

std::vector<int> calcTabs(const std::vector<int>& captionWidths, int dpi) {
  // Each tab is 8 + 16 + its caption + 22 scaled units wide, and the first starts 8 in. For
  // example, a caption 60 wide makes a tab 106 wide.
  std::vector<int> x(kTabCount + 1);
  int at = S(8, dpi);
  for (int i = 0; i < kTabCount; i++) {
    x[i] = at;
    at += S(8, dpi) + S(16, dpi) + captionWidths.at(i) + S(22, dpi);
  }
  x[kTabCount] = at;
  return x;
}

int tabHit(const std::vector<int>& tabX, int x, int y, int dpi) {
  // Only the tab row band counts. The intervals are half-open, so an edge x belongs to the tab on
  // its right.
  if (y < HeadH(dpi) || y >= HeadH(dpi) + TabH(dpi)) return -1;
  for (size_t i = 0; i + 1 < tabX.size(); i++)
    if (tabX[i] <= x && x < tabX[i + 1]) return static_cast<int>(i);
  return -1;
}

// Tab 1 opens whichever School page was last remembered.
int tabTarget(int tab, int school) { return tab == 1 ? school : tabPages.at(tab); }

// Tab 1 is active on any School page.
bool tabActive(int tab, int cur) { return cur == tabPages.at(tab) || (tab == 1 && isSchool(cur)); }

TabParts tabParts(const std::vector<int>& tabX, int tab, int dpi) {
  int left = tabX.at(tab), w = tabX.at(tab + 1) - left;
  TabParts t;
  // The hover box is one pixel shorter than the tab row.
  t.hover = {left, HeadH(dpi), w, TabH(dpi) - 1};
  t.iconX = left + S(15, dpi);
  t.caption = {left + S(15, dpi) + S(8, dpi) + S(16, dpi), HeadH(dpi), w - S(15, dpi) - S(24, dpi), TabH(dpi)};
  t.underline = {left + S(6, dpi), HeadH(dpi) + TabH(dpi) - S(3, dpi), w - S(12, dpi), S(3, dpi)};
  return t;
}

// ---- segments ----

std::vector<Area> segLayout(int x, int y, int h, const std::vector<std::string>& labels,
                            const std::vector<std::string>& badges, const Measure& bold, int dpi) {
  // Each label is measured with its badge after two spaces. Every segment gets the widest width
  // plus 52, so all segments are equal.
  int widest = 0;
  for (size_t j = 0; j < labels.size(); j++) {
    std::string t = labels[j];
    if (j < badges.size() && !badges[j].empty()) t += "  " + badges[j];
    widest = std::max(widest, bold(t));
  }
  int w = widest + S(52, dpi);
  std::vector<Area> out;
  for (size_t j = 0; j < labels.size(); j++) out.push_back({x + S(4, dpi) + static_cast<int>(j) * w, y, w, h});
  return out;
}

std::vector<Area> segRects(const std::array<int64_t, 4>& counts, const Measure& bold, int dpi) {
  std::vector<std::string> labels(schoolSegNames.begin(), schoolSegNames.end()), badges;
  for (int64_t c : counts) badges.push_back(itoa(c));
  // Centres segments 34 units high within the segment row.
  int top = HeadH(dpi) + TabH(dpi) + (SegH(dpi) - S(34, dpi)) / 2;
  return segLayout(S(16, dpi), top, S(34, dpi), labels, badges, bold, dpi);
}

int segHit(const std::vector<Area>& rects, int cur, int x, int y, int dpi) {
  int b = HeadH(dpi) + TabH(dpi);
  // Segments exist only on School pages.
  if (!isSchool(cur) || y < b || y >= b + SegH(dpi)) return -1;
  for (size_t j = 0; j < rects.size(); j++)
    if (rects[j].contains(x, y)) return static_cast<int>(j);
  return -1;
}

Area segTrack(const std::vector<Area>& rects, int dpi) {
  if (rects.empty()) return {};
  const Area &a = rects.front(), &z = rects.back();
  // The track encloses all segments with a margin of 4 on each side.
  return {a.x - S(4, dpi), a.y - S(4, dpi), z.x + z.w - a.x + S(8, dpi), a.h + S(8, dpi)};
}

SegParts segParts(const Area& r, int labelW, int badgeW, bool hasBadge, int dpi) {
  int cw = labelW + (hasBadge ? S(8, dpi) + badgeW : 0);
  SegParts p;
  // The 24-unit icon, the label and an optional badge after an 8-unit gap are centred together in
  // the segment.
  p.iconX = r.x + (r.w - S(24, dpi) - cw) / 2;
  p.label = {p.iconX + S(24, dpi), r.y, labelW + S(2, dpi), r.h};
  if (hasBadge) p.badge = {p.label.x + labelW + S(8, dpi), r.y, S(40, dpi), r.h};
  return p;
}

SegHint segHint(const std::vector<Area>& rects, int cur, int width, int dpi) {
  SegHint h;
  if (rects.empty()) return h;
  int start = rects.back().x + rects.back().w + S(22, dpi);
  // The hint appears only when more than 200 units remain to the right of the segments; the
  // teachers page gets its own text.
  if (start >= width - S(200, dpi)) return h;
  h.text = cur == pageTeachers
               ? "В карточке учителя — занятость и пожелания: методический день, без окон, не больше N уроков"
               : "Щёлкните строку слева — справа откроется карточка для правки";
  h.box = {start, HeadH(dpi) + TabH(dpi), width - S(16, dpi) - start, SegH(dpi)};
  return h;
}

// ---- header ----

std::array<Area, 2> headBtns(int clientW, const Measure& ui, int dpi) {
  int w0 = ui(headBtnNames[0]) + S(49, dpi), w1 = ui(headBtnNames[1]) + S(49, dpi);
  int y = (HeadH(dpi) - S(32, dpi)) / 2;
  // The buttons sit right-aligned 14 units from the edge with 8 units between them, each its
  // caption width plus 49.
  int x1 = clientW - S(14, dpi) - w1;
  int x0 = x1 - S(8, dpi) - w0;
  return {Area{x0, y, w0, S(32, dpi)}, Area{x1, y, w1, S(32, dpi)}};
}

int headBtnHit(const std::array<Area, 2>& btns, bool solving, int x, int y, int dpi) {
  // The header buttons do not respond during a solve or below the header.
  if (solving || y >= HeadH(dpi)) return -1;
  for (int i = 0; i < 2; i++)
    if (btns[i].contains(x, y)) return i;
  return -1;
}

HeaderBoxes headerBoxes(int titleH, int smallH, int headingH, int uiH, int btn0X, int dpi) {
  HeaderBoxes b;
  int logo = S(42, dpi);
  b.logo = {S(14, dpi), (HeadH(dpi) - logo) / 2, logo, logo};
  int x = S(42, dpi) + S(14, dpi) + S(10, dpi);
  int t = (HeadH(dpi) - titleH - smallH) / 2;
  b.name = {x, t, S(180, dpi), titleH};
  b.sub = {x + S(2, dpi), t + titleH - S(2, dpi), S(180, dpi), smallH + S(2, dpi)};
  // The school and status lines run from 250 units to 16 units before the first header button.
  int left = S(250, dpi), w = btn0X - S(16, dpi) - left;
  int t2 = (HeadH(dpi) - headingH - uiH - S(2, dpi)) / 2;
  b.school = {left, t2, w, headingH + S(2, dpi)};
  b.status = {left, t2 + headingH + S(2, dpi), w, uiH + S(2, dpi)};
  return b;
}

std::string schoolLine(const Project& p, std::string_view path) {
  std::string line = p.School;
  // An unchanged default school name with no classes and no file shows "Новое расписание"; a year
  // is appended after a middle dot.
  if (line.empty() || (line == kDefaultSchool && p.Classes.empty() && path.empty())) line = "Новое расписание";
  if (!p.Year.empty()) line += " · " + p.Year;
  return line;
}

int progressPercent(double frac) {
  // !(frac > 0) also catches NaN. Values are truncated, so 0.999 gives 99.
  if (!(frac > 0)) return 0;
  if (frac >= 1) return 100;
  return static_cast<int>(frac * 100);
}

int progressWidth(int width, double frac) {
  // A zero or negative width gives 0, and frac is treated as in progressPercent.
  if (!(frac > 0) || width <= 0) return 0;
  if (frac >= 1) return width;
  return static_cast<int>(width * frac);
}

StatusLine statusLine(const StatusInput& in) {
  // Priority: the solve in progress, an explicit status, a save error (too big before the general
  // one), the file name, then the no-file hint.
  if (in.solving) return {"Идёт составление расписания… " + itoa(progressPercent(in.frac)) + "%", false};
  if (!in.status.empty()) return {std::string(in.status), in.statusE};
  if (!in.saveErr.empty() && in.saveErrTooBig)
    return {"Не удалось сохранить файл — удалите лишнее: старые замены, ненужные записи", true};
  if (!in.saveErr.empty()) return {"Не удалось сохранить файл — нажмите «Сохранить копию»", true};
  if (!in.path.empty()) return {"Файл: " + fileName(in.path) + " — изменения сохраняются автоматически", false};
  return {"Файл создастся автоматически в папке «Документы\\Kelmora» при первом изменении", false};
}

}  // namespace kel
