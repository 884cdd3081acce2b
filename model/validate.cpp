/*
 * Checks the project's input data before a schedule is made and judges each teacher's load. For
 * classes and teachers it counts the weekly periods open to them and compares that with their
 * hours; for rooms it compares the hours against capacity times the week's periods. Validate
 * gathers Issues at levels 0–2 and orders them stably from the most severe down.
 */
#include "model/validate.h"

#include <algorithm>

namespace kel {

namespace {

// An index outside the list counts as not busy, so a short or empty Busy list leaves every period
// open.
bool flagAt(const List<bool>& flags, int i) {
  return i >= 0 && static_cast<size_t>(i) < flags.size() && flags[i];
}

// Days of the week as stored; a project that skipped Normalize never walks past Saturday.
int weekDays(const Project& p) { return std::clamp(p.Days, 0, kWeekDays); }

// Counts the periods of day d from period from up to the day's count, capped at kDayPeriods, that
// are not busy; a negative from starts at 0.
int64_t openPeriods(const Project& p, const List<bool>& busy, int d, int from) {
  int64_t n = 0;
  for (int per = std::max(from, 0); per < std::min(p.PerDay(d), kDayPeriods); per++)
    if (!flagAt(busy, BusyIdx(d, per))) n++;
  return n;
}

}  // namespace

int64_t ClassAvailable(const Project& p, const Class& c) {
  int64_t sum = 0;
  // Example: a day of 6 periods with Start 1 and one busy period leaves 4 open; with MaxPerDay 3
  // that day adds 3.
  for (int d = 0; d < weekDays(p); d++) sum += std::min<int64_t>(c.MaxPerDay, openPeriods(p, c.Busy, d, c.Start));
  return sum;
}

int64_t TeacherAvailable(const Project& p, const Teacher& t) {
  int64_t sum = 0;
  for (int d = 0; d < weekDays(p); d++) {
    // MethodDay counts days from 1, so 0 skips no day and 1 skips the first.
    if (d + 1 == t.MethodDay) continue;
    sum += std::min<int64_t>(t.MaxPerDay, openPeriods(p, t.Busy, d, 0));
  }
  return sum;
}

int64_t RoomCapacity(const Project& p, const Room& r) {
  int64_t lessons = 0;
  for (int d = 0; d < weekDays(p); d++) lessons += p.PerDay(d);
  // Capacity counts lessons held at once, so it multiplies the week's total periods.
  return int64_t(r.Capacity) * lessons;
}

int64_t RoomHours(const Project& p, int32_t roomID) {
  int64_t sum = 0;
  for (auto& l : p.Loads)
    if (l && p.EffRoom(*l) == roomID) sum += l->Hours;
  return sum;
}

LoadJudgement LoadState(int64_t hours, int32_t rate) {
  // A rate of zero or less is judged against 18; with 18, fewer than 16 hours is an underload with
  // Diff 18 − hours, and more than 27 an overload.
  int64_t r = rate <= 0 ? 18 : rate;
  if (hours < r - 2) return {LoadUnder, r - hours};
  // 2 × hours > 3 × rate, without the products
  if (hours > r + r / 2) return {LoadOver, hours - r};
  return {LoadNormal, 0};
}

std::string LoadText(int64_t hours, int32_t rate) {
  std::string s = itoa(hours) + " из " + itoa(rate);
  auto j = LoadState(hours, rate);
  if (j.State == LoadUnder) s += " · недогруз " + itoa(j.Diff);
  if (j.State == LoadOver) s += " · перегруз " + itoa(j.Diff);
  return s;
}

std::vector<Issue> Validate(const Project& p) {
  std::vector<Issue> out;
  auto add = [&](int level, std::string text) { out.push_back({level, std::move(text)}); };

  if (p.Classes.empty()) add(2, "Не заданы классы");
  if (p.Subjects.empty()) add(2, "Не заданы предметы");
  if (p.Teachers.empty()) add(2, "Не заданы учителя");
  if (p.Loads.empty()) add(2, "Не заполнена нагрузка (тарификация)");

  for (auto& l : p.Loads) {
    if (!l) continue;
    std::string cs = p.ClassName(l->Class) + " · " + p.SubjectName(l->Subject);
    if (!p.Teacher(l->Teacher)) add(2, "Нагрузка «" + cs + "»: не назначен учитель");
    if (l->Hours == 0) add(1, "Нагрузка «" + cs + "»: 0 часов");
    if (auto s = p.Subject(l->Subject)) {
      // Doubles need two lessons a day, so a one-a-day subject with doubles gets a limit of two.
      int64_t limit = l->Doubles >= 1 && s->MaxPerDay <= 1 ? int64_t(p.Days) * 2 : int64_t(p.Days) * s->MaxPerDay;
      // Example: 5 days with MaxPerDay 1 allow 5 hours, or 10 when the load has doubles.
      if (limit < l->Hours)
        add(2, "«" + cs + "»: " + itoa(l->Hours) + " ч. не помещаются при лимите " + itoa(s->MaxPerDay) +
                   " ур./день по предмету");
    }
  }

  for (auto& c : p.Classes) {
    if (!c) continue;
    int64_t h = p.ClassHours(c->ID);
    int64_t a = ClassAvailable(p, *c);
    // Fewer open periods than hours is an error; at least one hour with at most one period to
    // spare is a warning.
    if (a < h)
      add(2, "Класс " + c->Name + ": " + itoa(h) + " ч. в неделю, а доступно только " + itoa(a) + " уроков");
    else if (h >= 1 && a - h <= 1)
      add(1, "Класс " + c->Name + ": почти нет свободных уроков (" + itoa(h) + " из " + itoa(a) + ")");
  }

  for (auto& t : p.Teachers) {
    if (!t) continue;
    int64_t h = p.TeacherHours(t->ID);
    int64_t a = TeacherAvailable(p, *t);
    auto j = LoadState(h, t->Rate);
    std::string n = "Учитель " + t->Name + ": ";
    std::string tail = " ч. (" + itoa(h) + " при ставке " + itoa(t->Rate) + ")";
    // The first matching case wins: too few free periods, then overload, then underload with some
    // hours, then no hours at all.
    if (a < h)
      add(2, n + itoa(h) + " ч. нагрузки, а свободно только " + itoa(a) + " уроков");
    else if (j.State == LoadOver)
      add(1, n + "перегруз " + itoa(j.Diff) + tail);
    else if (j.State == LoadUnder && h > 0)
      add(1, n + "недогруз " + itoa(j.Diff) + tail);
    else if (h == 0)
      add(1, n + "нет нагрузки — назначьте предметы в разделе «Нагрузка»");
  }

  // Each load's room is looked up once.
  std::vector<std::pair<int32_t, int64_t>> roomOf;
  roomOf.reserve(p.Loads.size());
  for (auto& l : p.Loads)
    if (l) roomOf.emplace_back(p.EffRoom(*l), l->Hours);
  // Each room's sum equals what RoomHours would give, drawn from the list built once above.
  for (auto& r : p.Rooms) {
    if (!r) continue;
    int64_t h = 0;
    for (auto& [room, hours] : roomOf)
      if (room == r->ID) h += hours;
    int64_t k = RoomCapacity(p, *r);
    if (k < h) add(2, "Кабинет " + r->Name + ": " + itoa(h) + " ч. при вместимости " + itoa(k));
  }

  // The level-0 line appears only when no issue at all was found.
  if (out.empty()) add(0, "Ошибок в исходных данных не найдено — можно составлять расписание");
  // The stable sort puts level 2 before level 1 and keeps the order of discovery within a level.
  std::stable_sort(out.begin(), out.end(), [](const Issue& a, const Issue& b) { return a.Level > b.Level; });
  return out;
}

}  // namespace kel
