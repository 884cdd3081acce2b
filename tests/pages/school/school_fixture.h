// Records for the School page tests: a week of 5 days × 7 periods and records with the values
// a normalised project gives them.
#pragma once
#include <string>

#include "model/model.h"
#include "support/builder.h"

namespace kel::test {

inline ProjectP schoolProject() {
  ProjectP p = NewProject();
  p->Normalize();
  p->Days = 5;
  p->Periods = 7;
  return p;
}

inline ClassP addClass(Project& p, const std::string& name, int perDay = 6) {
  auto c = addRecord(p, p.Classes);
  c->Name = name;
  c->MaxPerDay = perDay;
  c->Busy = normBusy({});
  return c;
}

inline TeacherP addTeacher(Project& p, const std::string& name, int rate = 18) {
  auto t = addRecord(p, p.Teachers);
  t->Name = name;
  t->Short = ShortName(name);
  t->Rate = rate;
  t->MaxPerDay = 7;
  t->Busy = normBusy({});
  return t;
}

inline SubjectP addSubject(Project& p, const std::string& name, int room = 0) {
  auto s = addRecord(p, p.Subjects);
  s->Name = s->Short = name;
  s->Difficulty = 5;
  s->MaxPerDay = 2;
  s->Room = room;
  return s;
}

inline RoomP addRoom(Project& p, const std::string& name, int cap = 1) {
  auto r = addRecord(p, p.Rooms);
  r->Name = name;
  r->Capacity = cap;
  return r;
}

}  // namespace kel::test
