// Normalize, SyncLessons and the cascading deletes.
#include <algorithm>
#include <climits>
#include <unordered_map>

#include "model/model.h"

namespace kel {

// Clamps the settings and every record into range, raises NextID past every class, teacher,
// subject, room and load ID, and only then calls SyncLessons, so lessons are checked against the
// cleaned loads and the final Days.
void Project::Normalize() {
  if (Days < 1 || Days > kWeekDays) Days = 5;
  if (Periods < 1 || Periods > kDayPeriods) Periods = 7;
  while (Bells.size() < kDayPeriods) Bells.push_back("");
  while (DayPer.size() < kWeekDays) DayPer.push_back(0);
  // DayPer always ends with exactly kWeekDays entries: it is padded with zeros or cut, and any
  // value outside 0 to Periods-1 becomes 0.
  if (DayPer.size() > kWeekDays) DayPer.vecMut().resize(kWeekDays);
  for (auto& v : DayPer)
    if (v < 0 || v >= Periods) v = 0;
  if (CalcSec < 1) CalcSec = 15;

  int32_t maxID = 0;
  auto seen = [&](int32_t id) { maxID = std::max(maxID, id); };

  // A null element is never stored, but drop one defensively so nothing below trips on it.
  filter(Classes, [](const ClassP& c) { return c != nullptr; });
  filter(Teachers, [](const TeacherP& t) { return t != nullptr; });
  filter(Subjects, [](const SubjectP& s) { return s != nullptr; });
  filter(Rooms, [](const RoomP& r) { return r != nullptr; });
  filter(Loads, [](const LoadP& l) { return l != nullptr; });
  filter(Lessons, [](const LessonP& l) { return l != nullptr; });

  for (auto& c : Classes) {
    c->Busy = normBusy(c->Busy);
    if (c->MaxPerDay < 1) c->MaxPerDay = Periods;
    seen(c->ID);
  }
  for (auto& t : Teachers) {
    t->Busy = normBusy(t->Busy);
    if (!t->Avoid.empty()) t->Avoid = normBusy(t->Avoid);
    if (t->MaxPerDay < 1) t->MaxPerDay = Periods;
    // MethodDay may be -1 up to Days; anything else is reset to 0.
    if (t->MethodDay > Days || t->MethodDay < -1) t->MethodDay = 0;
    if (t->Short.empty()) t->Short = ShortName(t->Name);
    if (t->Rate < 1) t->Rate = 18;
    seen(t->ID);
  }
  for (auto& s : Subjects) {
    if (s->MaxPerDay < 1) s->MaxPerDay = 1;
    if (s->Difficulty < 1) s->Difficulty = 5;
    if (s->Short.empty()) s->Short = s->Name;
    seen(s->ID);
  }
  for (auto& r : Rooms) {
    if (r->Capacity < 1) r->Capacity = 1;
    seen(r->ID);
  }
  for (auto& l : Loads) {
    if (l->Hours < 0) l->Hours = 0;
    // Doubles is capped so that double blocks never need more than Hours, e.g. Hours 5, Doubles 3
    // gives 6 > 5, so Doubles becomes 2; the 64-bit product cannot overflow.
    if (int64_t(l->Hours) < 2 * int64_t(l->Doubles)) l->Doubles = l->Hours / 2;
    if (l->Doubles < 0) l->Doubles = 0;
    // A group load gets GroupsOf clamped to 2..8 and Group to at most GroupsOf; a Group below 1
    // zeroes both fields.
    if (l->Group >= 1) {
      if (l->GroupsOf < 2) l->GroupsOf = 2;
      if (l->GroupsOf > 8) l->GroupsOf = 8;
      if (l->Group > l->GroupsOf) l->Group = l->GroupsOf;
    } else {
      l->Group = 0;
      l->GroupsOf = 0;
    }
    seen(l->ID);
  }
  // At INT32_MAX, NextID stays there instead of overflowing.
  if (maxID >= NextID) NextID = maxID == INT32_MAX ? INT32_MAX : maxID + 1;
  SyncLessons();
}

void Project::SyncLessons() {
  std::unordered_map<int32_t, const kel::Load*> loads;
  // quota key: load ID and block length
  std::unordered_map<int64_t, int64_t> quota;
  // Multiplying by 4 keeps the two lengths of one load apart: load 7 has keys 29 (singles) and 30
  // (doubles).
  auto key = [](int32_t load, int32_t ln) { return int64_t(load) * 4 + ln; };
  for (auto& l : Loads) {
    if (!l) continue;
    loads[l->ID] = l.get();
    quota[key(l->ID, 2)] = l->Doubles;
    // Singles are the hours that doubles leave over: Hours 5, Doubles 2 gives 1.
    quota[key(l->ID, 1)] = int64_t(l->Hours) - 2 * int64_t(l->Doubles);
  }
  // Pinned lessons go first, in their own order, so they take the quota before unpinned ones, and
  // an unpinned lesson is the one dropped when the count exceeds the load.
  std::stable_sort(Lessons.begin(), Lessons.end(), [](const LessonP& a, const LessonP& b) {
    return a->Pinned && !b->Pinned;
  });
  filter(Lessons, [&](const LessonP& ls) {
    if (!ls) return false;
    if (loads.find(ls->Load) == loads.end()) return false;
    if (ls->Len != 1 && ls->Len != 2) return false;
    if (ls->Day < 0 || ls->Day >= Days) return false;
    // The block must end within that day's periods; widening to 64 bits keeps Per + Len from
    // overflowing.
    if (ls->Per < 0 || int64_t(ls->Per) + ls->Len > PerDay(ls->Day)) return false;
    auto q = quota.find(key(ls->Load, ls->Len));
    if (q == quota.end() || q->second <= 0) return false;
    q->second--;
    return true;
  });
}

void Project::DeleteClass(int32_t id) {
  filter(Classes, [&](const ClassP& c) { return c->ID != id; });
  // Removing the class's loads lets SyncLessons drop their lessons too.
  filter(Loads, [&](const LoadP& l) { return l->Class != id; });
  SyncLessons();
}

void Project::DeleteTeacher(int32_t id) {
  filter(Teachers, [&](const TeacherP& t) { return t->ID != id; });
  // The teacher's loads stay, with Teacher set to 0, and so do their lessons.
  for (auto& l : Loads)
    if (l->Teacher == id) l->Teacher = 0;
  for (auto& c : Classes)
    if (c->Head == id) c->Head = 0;
  SyncLessons();
}

void Project::DeleteSubject(int32_t id) {
  filter(Subjects, [&](const SubjectP& s) { return s->ID != id; });
  filter(Loads, [&](const LoadP& l) { return l->Subject != id; });
  SyncLessons();
}

void Project::DeleteRoom(int32_t id) {
  filter(Rooms, [&](const RoomP& r) { return r->ID != id; });
  for (auto& c : Classes)
    if (c->Room == id) c->Room = 0;
  for (auto& t : Teachers)
    if (t->Room == id) t->Room = 0;
  for (auto& s : Subjects)
    if (s->Room == id) s->Room = 0;
  for (auto& l : Loads)
    if (l->Room == id) l->Room = 0;
}

void Project::DeleteLoad(int32_t id) {
  filter(Loads, [&](const LoadP& l) { return l->ID != id; });
  SyncLessons();
}

}  // namespace kel
