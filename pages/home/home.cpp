/*
 * Derives the home page's texts, figures and geometry from the project and performs its actions.
 * solveFigures copies the solver's statistics once, so the step and figure builders need no
 * solver. HomeGeom::layout sets every box from the page rectangle, the button widths and dpi, and
 * must run before figure, which reads the A, C, statY and statH it sets.
 */
#include "pages/home/home.h"

#include <algorithm>

#include "kit/gfx.h"
#include "kit/icons.h"
#include "model/text.h"
#include "pages/subst/core.h"
#include "shell/names.h"

namespace kel {

const char* const monthsGenitive[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                        "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

const char* const kDemoQuestion =
    "Открыть пример школы?\n\nВаше расписание сохранено в файле, его можно открыть кнопкой «Открыть».";

// Without a solver, has stays false and every count zero, which the texts read as nothing solved
// yet.
SolveFigures solveFigures(const Solver* sv) {
  SolveFigures f;
  if (!sv) return f;
  SolverStats s = sv->Stats();
  f.has = true;
  f.total = s.Total;
  f.placed = s.Placed;
  f.unplaced = s.Unplaced;
  f.windows = s.Windows;
  return f;
}

std::array<HomeStep, 6> homeSteps(const Project& p, const SolveFigures& f) {
  std::array<HomeStep, 6> s;
  // Settings count as done once the school has a name other than the default one.
  s[0] = {"Настройки школы", itoa(p.Days) + "-дневка, до " + itoa(p.Periods) + " уроков в день, звонки",
          !p.School.empty() && p.School != kDefaultSchool, pageSettings};
  s[1] = {"Школа → Предметы", itoa(int64_t(p.Subjects.size())) + " предметов", !p.Subjects.empty(), pageSubjects};
  s[2] = {"Школа → Классы", itoa(int64_t(p.Classes.size())) + " классов", !p.Classes.empty(), pageClasses};
  s[3] = {"Школа → Учителя и их пожелания", itoa(int64_t(p.Teachers.size())) + " учителей", !p.Teachers.empty(),
          pageTeachers};
  int64_t noTeacher = 0;
  // A load is without a teacher when its teacher id finds no teacher, which covers 0 and the ids
  // of teachers that were deleted.
  for (const LoadP& l : p.Loads) noTeacher += !p.Teacher(l->Teacher);
  std::string load = itoa(int64_t(p.Loads.size())) + " строк, " + itoa(p.TotalHours()) + " ч. в неделю";
  if (noTeacher > 0) load += " · без учителя: " + itoa(noTeacher);
  // Loads are done only when there are some and every one has a teacher.
  s[4] = {"Нагрузка: кто, что и сколько часов", load, !p.Loads.empty() && noTeacher == 0, pageLoad};
  std::string solve = "нажмите «Составить расписание»";
  // The placed count shows only once a solve has placed an hour; the step is done only when a
  // non-empty plan has nothing unplaced.
  if (f.has && f.total >= 1 && f.placed >= 1)
    solve = "расставлено " + itoa(f.placed) + " из " + itoa(f.total) + " ч.";
  s[5] = {"Составить расписание", solve, f.has && f.total >= 1 && f.unplaced == 0, pageSchedule};
  return s;
}

HeroTexts heroTexts(const Project& p) {
  if (!p.Classes.empty()) return {p.School, "Пройдите шаги ниже по порядку. Все изменения сохраняются автоматически."};
  return {"Добро пожаловать в Kelmora",
          "Откройте пример школы, чтобы посмотреть, как всё работает, или начните своё расписание."};
}

DateCard dateCard(const Project& p, Date today) {
  DateCard c;
  c.top = "Сегодня " + toLower(weekdayRU(today)) + ", " + itoa(today.d) + " " +
          monthsGenitive[std::clamp(today.m, 1, 12) - 1];
  int wd = weekdayNum(today);
  // A weekday number at or beyond the project's day count, such as day 5 of a five-day week
  // counted from 0, is a day off with no lesson or substitution counts.
  if (wd >= p.Days) {
    c.bottom = "выходной — уроков нет";
    return c;
  }
  SubstCount n = substCount(p, formatDate(today));
  c.bottom = itoa(p.PerDay(wd)) + " уроков · замен: " + itoa(n.total);
  if (n.uncovered > 0) c.bottom += " (без замены " + itoa(n.uncovered) + ")";
  return c;
}

std::array<FigureCard, 4> figureCards(const Project& p, const SolveFigures& f) {
  int64_t offRate = 0;
  for (const TeacherP& t : p.Teachers) offRate += LoadState(p.TeacherHours(t->ID), t->Rate).State != LoadNormal;
  std::string placed = "—";
  // Whole percent, rounded down: 37 of 40 hours gives 92%.
  if (f.has && f.total >= 1) placed = itoa(f.placed * 100 / f.total) + "%";
  return {{{iconPeople, "Классы", itoa(int64_t(p.Classes.size())), "в расписании"},
           {iconPerson, "Учителя", itoa(int64_t(p.Teachers.size())), "не по ставке: " + itoa(offRate)},
           {iconList, "Нагрузка", itoa(p.TotalHours()), "часов в неделю"},
           {iconTable, "Расставлено", placed, "окон у учителей: " + itoa(f.has ? f.windows : 0)}}};
}

std::vector<RecentRow> recentRows(const std::vector<std::string>& recent, const std::string& current,
                                  const FileTimeFn& mtime) {
  std::vector<RecentRow> rows;
  for (const std::string& path : recent) {
    std::optional<LocalTime> t = mtime(path);
    // A path whose time cannot be read is dropped, so files that are gone leave the list.
    if (!t) continue;
    RecentRow r;
    r.path = path;
    r.open = equalFold(path, current);
    r.name = fileStem(path) + (r.open ? "  (открыт)" : "");
    r.changed = formatStamp(*t);
    rows.push_back(std::move(r));
  }
  return rows;
}

uint32_t issueColor(const std::vector<Issue>& issues, int row) {
  if (row < 0 || size_t(row) >= issues.size()) return 0;
  switch (issues[size_t(row)].Level) {
    case 2: return colDanger;
    case 1: return colWarning;
    case 0: return colSuccess;
    default: return 0;
  }
}

int64_t errorCount(const std::vector<Issue>& issues) {
  return std::count_if(issues.begin(), issues.end(), [](const Issue& i) { return i.Level == 2; });
}

std::string errorPill(const std::vector<Issue>& issues) {
  int64_t n = errorCount(issues);
  return n > 0 ? "ошибок: " + itoa(n) : std::string();
}

void HomeGeom::layout(int px, int py, int pw, int ph, const std::array<int, 5>& heroW,
                      const std::array<int, 6>& stepW, int dpi) {
  auto S = [dpi](int n) { return scaled(n, dpi); };
  const int P = S(10), bh = S(30);
  const int x = px, y = py, w = pw, h = ph;
  heroH = S(112);
  A = x + P;
  B = y + P;
  C = w - 2 * P;
  // The left group ends after three widths and two gaps; the right group starts at scheduleX less
  // bSubst and a gap. When they come within a gap of each other, the hero grows by a button row
  // and the left group moves up into it.
  int leftEnd = A + S(18) + heroW[0] + heroW[1] + heroW[2] + 2 * S(8);
  int scheduleX = A + C - S(18) - heroW[4];
  heroWrapped = leftEnd + S(8) > scheduleX - S(8) - heroW[3];
  if (heroWrapped) heroH += bh + S(8);
  int by = B + heroH - S(18) - S(30);
  int bx = A + S(18);
  for (int i = 0; i < 3; i++) {
    hero[size_t(i)] = {bx, heroWrapped ? by - bh - S(8) : by, heroW[size_t(i)], bh};
    bx += heroW[size_t(i)] + S(8);
  }
  hero[4] = {scheduleX, by, heroW[4], bh};
  hero[3] = {scheduleX - S(8) - heroW[3], by, heroW[3], bh};

  statY = y + heroH + 2 * P;
  statH = S(78);
  botY = statY + statH + P;
  // The bottom cards get what the hero, the figure row and four paddings leave.
  botH = h - 4 * P - statH - heroH;
  leftW = (w - 3 * P) * 48 / 100;
  A2 = A + leftW + P;
  C2 = C - leftW - P;

  // a row needs its title and state line; below that the steps scroll
  R = std::max(std::min(S(48), (botH - S(48)) / 6), S(40));
  stepsView = {A, botY + S(40), leftW, std::max(botH - S(44), 0)};
  stepsContent = std::max(S(4) + 6 * R, stepsView.h);
  // The kept offset is clamped, so a taller window never leaves the steps scrolled past their end.
  stepsOffset = std::clamp(stepsOffset, 0, stepsContent - stepsView.h);
  for (int i = 0; i < 6; i++) {
    stepY[size_t(i)] = botY + S(44) + R * i - stepsOffset;
    int sw = stepW[size_t(i)];
    steps[size_t(i)] = {A + leftW - S(12) - sw, stepY[size_t(i)] + (R - S(30)) / 2, sw, bh};
  }
  rightView = stepsView;
  rightView.x = A2;
  rightView.w = C2;
  // The checks get 52% of the bottom and the recent files the rest, each less its title space.
  int checksH = botH * 52 / 100 - S(52), recentH = botH - botH * 52 / 100 - S(48);
  rightContent = rightView.h;
  // With botH 300 the lists get 104 and 96; with listMinH 120, the room of 200 is under 240, so
  // both get 120 and a content of 296 scrolls in a view of 256.
  if (checksH < listMinH || recentH < listMinH) {
    const int room = checksH + recentH;
    checksH = room >= 2 * listMinH ? std::clamp(checksH, listMinH, room - listMinH) : listMinH;
    recentH = std::max(room - checksH, listMinH);
    rightContent = std::max(rightView.h, checksH + recentH + S(56));
  }
  rightOffset = std::clamp(rightOffset, 0, rightContent - rightView.h);
  const int top = botY - rightOffset;
  const int listW = rightContent > rightView.h ? C2 - S(20) : C2 - S(16);  // clear of the bar
  checksBox = {A2 + S(8), top + S(44), listW, checksH};
  splitY = top + S(44) + checksH + S(8);
  recentBox = {A2 + S(8), splitY + S(40), listW, recentH};
}

Area HomeGeom::figure(int i, int dpi) const {
  const int P = scaled(10, dpi);
  // Four equal cards with three gaps across the hero's width.
  int cw = (C - 3 * P) / 4;
  return {A + i * (cw + P), statY, cw, statH};
}

// ---- actions ----

bool homeDemo(AppCore& app) {
  // An empty project loads the demo without asking; a project with classes loads it only after the
  // user agrees.
  if (!app.proj->Classes.empty() && !app.sysMsgBox(kDemoQuestion, BoxStyle::Question)) return false;
  app.loadDemo();
  return true;
}

bool openRecent(AppCore& app, const std::string& path) {
  if (path.empty() || equalFold(path, app.path)) return false;
  // The file is read before anything is flushed, so an unreadable file leaves the open project
  // untouched and asks nothing.
  LoadResult r = loadProjectFile(*app.fs, path);
  if (!r.project) {
    app.sysMsgBox("Не удалось открыть файл:\n" + r.err, BoxStyle::Warning);
    return false;
  }
  // the loaded file never replaces a project whose save failed, unless the user agrees
  if (!app.flushOrAsk()) return false;
  if (app.setProject(r.project, path)) app.setStatus("Открыт файл: " + fileName(path));
  return true;
}

void showTodaysSubs(AppCore& app, Date today) {
  // The date is set before the switch, so the page shows today when it appears.
  setSubstPageDate(formatDate(today));
  app.switchPage(pageSubst);
}

}  // namespace kel
