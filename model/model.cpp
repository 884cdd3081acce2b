/*
 * Holds the new-project defaults, lookups by ID, and the sums and labels derived from a Project's
 * records. The record lists hold shared pointers that may be null, so every loop skips null
 * entries. Lookups scan linearly and return the first match, and the name functions turn a missing
 * record into a dash, or an empty string for a room. Hour sums are 64-bit totals over Loads.
 */
#include "model/model.h"

#include <climits>

#include "model/text.h"

namespace kel {

const PaletteEntry subjectPalette[12] = {
    {"Голубой", 0xE3EEFF, 0x1E3A8A, 0x3B82F6},    {"Мятный", 0xDDF7EC, 0x065F46, 0x10B981},
    {"Персиковый", 0xFFE9DA, 0x9A3412, 0xF97316}, {"Сиреневый", 0xEFE6FF, 0x5B21B6, 0x8B5CF6},
    {"Розовый", 0xFFE4EF, 0x9D174D, 0xEC4899},    {"Лимонный", 0xFFF6D1, 0x854D0E, 0xEAB308},
    {"Бирюзовый", 0xD8F6F8, 0x155E75, 0x06B6D4},  {"Коралловый", 0xFFE1DE, 0x991B1B, 0xEF4444},
    {"Оливковый", 0xEDF5D6, 0x3F6212, 0x84CC16},  {"Лавандовый", 0xE6E8FF, 0x3730A3, 0x6366F1},
    {"Песочный", 0xF5EBDD, 0x78350F, 0xB45309},   {"Серый", 0xECEEF2, 0x374151, 0x6B7280},
};

const char* const dayNames[kWeekDays] = {"Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота"};
const char* const dayShort[kWeekDays] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};

// Out-of-range days are clamped: -1 gives the first name and 9 the last.
const char* dayName(int d) { return dayNames[d < 0 ? 0 : d >= kWeekDays ? kWeekDays - 1 : d]; }
const char* dayShortName(int d) { return dayShort[d < 0 ? 0 : d >= kWeekDays ? kWeekDays - 1 : d]; }

ProjectP NewProject() {
  auto p = std::make_shared<Project>();
  p->Version = 1;
  p->School = "Моя школа";
  p->Year = "2026–2027";
  p->Days = 5;
  p->Periods = 7;
  // Fourteen bell times, one for each of kDayPeriods.
  p->Bells = List<std::string>{"08:30–09:15", "09:25–10:10", "10:30–11:15", "11:35–12:20", "12:30–13:15",
                               "13:25–14:10", "14:20–15:05", "15:15–16:00", "16:10–16:55", "17:05–17:50",
                               "18:00–18:45", "18:55–19:40", "19:50–20:35", "20:45–21:30"};
  p->CalcSec = 20;
  p->WinWeight = 1;
  p->Accent = 0;
  p->NextID = 1;
  return p;
}

// Once NextID reaches INT32_MAX it stops advancing, so every later call returns that same ID.
int32_t Project::NewID() {
  int32_t id = NextID;
  if (NextID < INT32_MAX) NextID++;
  return id;
}

namespace {
template <class T>
std::shared_ptr<T> findByID(const List<std::shared_ptr<T>>& l, int32_t id) {
  for (auto& r : l)
    if (r && r->ID == id) return r;
  return nullptr;
}
}  // namespace

ClassP Project::Class(int32_t id) const { return findByID(Classes, id); }
TeacherP Project::Teacher(int32_t id) const { return findByID(Teachers, id); }
SubjectP Project::Subject(int32_t id) const { return findByID(Subjects, id); }
RoomP Project::Room(int32_t id) const { return findByID(Rooms, id); }
LoadP Project::Load(int32_t id) const { return findByID(Loads, id); }

std::string Project::ClassName(int32_t id) const {
  auto c = Class(id);
  return c ? c->Name : "—";
}
std::string Project::TeacherName(int32_t id) const {
  auto t = Teacher(id);
  return t ? t->Name : "—";
}
std::string Project::TeacherShort(int32_t id) const {
  auto t = Teacher(id);
  return t ? t->Short : "—";
}
std::string Project::SubjectName(int32_t id) const {
  auto s = Subject(id);
  return s ? s->Name : "—";
}
std::string Project::SubjectShort(int32_t id) const {
  auto s = Subject(id);
  return s ? s->Short : "—";
}
std::string Project::RoomName(int32_t id) const {
  auto r = Room(id);
  return r ? r->Name : "";
}

// A DayPer entry counts only from 1 to Periods-1. Zero, a negative value, a value at or above
// Periods, or a day with no entry gives Periods. Example: with Periods 7 and DayPer {5, 9}, day 0
// gives 5, day 1 gives 7 and day 2 gives 7.
int Project::PerDay(int d) const {
  if (d >= 0 && static_cast<size_t>(d) < DayPer.size()) {
    int v = DayPer[d];
    if (v >= 1 && v < Periods) return v;
  }
  return Periods;
}

std::string Project::bell(int p) const {
  if (p >= 0 && static_cast<size_t>(p) < Bells.size()) return Bells[p];
  return "";
}

// A grid of any other length is cut or padded with false to 84 flags. A grid of exactly 84 is
// returned as it is.
List<bool> normBusy(const List<bool>& flags) {
  if (flags.size() == kWeekFlags) return flags;
  List<bool> out;
  out.resize(kWeekFlags, false);
  for (size_t i = 0; i < flags.size() && i < kWeekFlags; i++) out[i] = flags[i];
  return out;
}

bool Teacher::AvoidAt(int d, int p) const {
  int i = BusyIdx(d, p);
  // Avoid may be shorter than a full grid. A negative index, or a position past its end, counts as
  // not avoided.
  return i >= 0 && static_cast<size_t>(i) < Avoid.size() && Avoid[i];
}

int64_t Project::ClassHours(int32_t classID) const {
  int64_t sum = 0;
  std::vector<int64_t> seen;
  for (auto& l : Loads) {
    if (!l || l->Class != classID) continue;
    // A whole-class load adds all its hours. A group load adds only the first time its (Subject,
    // GroupsOf) key is seen, so the parallel groups of one split count once. Example: groups 1 and
    // 2 of 2, each with 3 hours, add 3 in total.
    if (l->Group < 1) {
      sum += l->Hours;
      continue;
    }
    int64_t key = int64_t(l->Subject) * 100 + l->GroupsOf;
    bool dup = false;
    for (int64_t k : seen) dup = dup || k == key;
    if (dup) continue;
    seen.push_back(key);
    sum += l->Hours;
  }
  return sum;
}

int64_t Project::TeacherHours(int32_t teacherID) const {
  int64_t sum = 0;
  for (auto& l : Loads)
    if (l && l->Teacher == teacherID) sum += l->Hours;
  return sum;
}

int64_t Project::TotalHours() const {
  int64_t sum = 0;
  for (auto& l : Loads)
    if (l) sum += l->Hours;
  return sum;
}

int32_t Project::EffRoom(const kel::Load& l) const {
  // A room ID of 0, or one naming no existing room, is passed over. The load's own room wins, then
  // the subject's, the teacher's and the class's; 0 means none of them has one.
  auto exists = [&](int32_t id) { return id != 0 && Room(id) != nullptr; };
  if (exists(l.Room)) return l.Room;
  if (auto s = Subject(l.Subject); s && exists(s->Room)) return s->Room;
  if (auto t = Teacher(l.Teacher); t && exists(t->Room)) return t->Room;
  if (auto c = Class(l.Class); c && exists(c->Room)) return c->Room;
  return 0;
}

const PaletteEntry& Project::subjColor(int32_t subjectID) const {
  auto s = Subject(subjectID);
  // A missing subject gets the last palette entry.
  if (!s) return subjectPalette[11];
  // The double modulo keeps a negative Color within 0..11; for example, -1 gives 11.
  return subjectPalette[((s->Color % 12) + 12) % 12];
}

// Joins, with ", ", the short names of the distinct subjects the teacher teaches, in the order
// their loads first appear.
std::string Project::TeacherSubjects(int32_t teacherID) const {
  std::string out;
  std::vector<int32_t> seen;
  for (auto& l : Loads) {
    if (!l || l->Teacher != teacherID) continue;
    bool dup = false;
    for (int32_t s : seen) dup = dup || s == l->Subject;
    if (dup) continue;
    if (!seen.empty()) out += ", ";
    seen.push_back(l->Subject);
    out += SubjectShort(l->Subject);
  }
  return out;
}

std::string itoa(int64_t n) { return std::to_string(n); }

std::string signedStr(int64_t n) {
  if (n > 0) return "+" + std::to_string(n);
  return std::to_string(n);
}

// Trims the text, then accepts only ASCII digits, with no sign. Each value is checked right after
// its digit is added, so v never exceeds 1000000 before the next multiply, and the largest
// intermediate is 10000009. "1000001" fails; "" and "12a" fail with 0.
std::pair<int32_t, bool> atoi(std::string_view text) {
  std::string_view t = trimSpace(text);
  if (t.empty()) return {0, false};
  int32_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return {0, false};
    v = v * 10 + (c - '0');
    if (v > 1000000) return {0, false};
  }
  return {v, true};
}

std::string ShortName(std::string_view name) {
  // The first word is kept whole. The second and third words each become their first UTF-8
  // character and a dot, and any later words are dropped. Example: "Aa Bb Cc Dd" gives "Aa B.C.".
  auto words = splitFields(name);
  if (words.empty()) return "";
  if (words.size() == 1) return words[0];
  std::string out = words[0] + " ";
  for (size_t i = 1; i < words.size() && i <= 2; i++) {
    Rune r = decodeRune(words[i], 0);
    out += words[i].substr(0, r.len);
    out += ".";
  }
  return out;
}

std::string GroupLabel(const Load& l) {
  // A Group below 1 means the load covers the whole class.
  if (l.Group < 1) return "весь класс";
  return itoa(l.Group) + " из " + itoa(l.GroupsOf);
}

}  // namespace kel
