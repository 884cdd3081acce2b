// A tiny school built record by record for the model tests.
#pragma once
#include <string>

#include "model/model.h"

namespace kel::test {

struct School {
  ProjectP p = NewProject();

  School(int days = 5, int periods = 7) {
    p->Days = days;
    p->Periods = periods;
    p->Normalize();
  }

  Class& cls(const std::string& name, int32_t maxPerDay = 0) {
    auto c = std::make_shared<Class>();
    c->ID = p->NewID();
    c->Name = name;
    c->MaxPerDay = maxPerDay;
    c->Busy = normBusy({});
    if (c->MaxPerDay < 1) c->MaxPerDay = p->Periods;
    p->Classes.push_back(c);
    return *c;
  }
  Teacher& teacher(const std::string& name, int32_t rate = 18) {
    auto t = std::make_shared<Teacher>();
    t->ID = p->NewID();
    t->Name = name;
    t->Short = ShortName(name);
    t->Rate = rate;
    t->MaxPerDay = p->Periods;
    t->Busy = normBusy({});
    p->Teachers.push_back(t);
    return *t;
  }
  Subject& subject(const std::string& name, int32_t maxPerDay = 1, const std::string& shortName = "") {
    auto s = std::make_shared<Subject>();
    s->ID = p->NewID();
    s->Name = name;
    s->Short = shortName.empty() ? name : shortName;
    s->Difficulty = 5;
    s->MaxPerDay = maxPerDay;
    p->Subjects.push_back(s);
    return *s;
  }
  Room& room(const std::string& name, int32_t capacity = 1) {
    auto r = std::make_shared<Room>();
    r->ID = p->NewID();
    r->Name = name;
    r->Capacity = capacity;
    p->Rooms.push_back(r);
    return *r;
  }
  Load& load(int32_t cls, int32_t subj, int32_t teacher, int32_t hours, int32_t group = 0, int32_t groupsOf = 0) {
    auto l = std::make_shared<Load>();
    l->ID = p->NewID();
    l->Class = cls;
    l->Subject = subj;
    l->Teacher = teacher;
    l->Hours = hours;
    l->Group = group;
    l->GroupsOf = groupsOf;
    p->Loads.push_back(l);
    return *l;
  }
};

}  // namespace kel::test
