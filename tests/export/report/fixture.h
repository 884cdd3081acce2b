// A small school for the report and picture tests.
#pragma once
#include <string>

#include "model/model.h"

namespace kel::test {

struct School {
  ProjectP p = NewProject();

  School() {
    p->School = "Школа №5";
    p->Normalize();
  }
  int32_t teacher(const std::string& name, const std::string& shortName = "") {
    auto t = std::make_shared<Teacher>();
    t->ID = p->NewID();
    t->Name = name;
    t->Short = shortName.empty() ? ShortName(name) : shortName;
    p->Teachers.push_back(t);
    return t->ID;
  }
  int32_t cls(const std::string& name, int32_t room = 0) {
    auto c = std::make_shared<Class>();
    c->ID = p->NewID();
    c->Name = name;
    c->Room = room;
    p->Classes.push_back(c);
    return c->ID;
  }
  int32_t subject(const std::string& name, int32_t color = 0, int32_t room = 0) {
    auto s = std::make_shared<Subject>();
    s->ID = p->NewID();
    s->Name = name;
    s->Short = name;
    s->Color = color;
    s->Room = room;
    p->Subjects.push_back(s);
    return s->ID;
  }
  int32_t room(const std::string& name) {
    auto r = std::make_shared<Room>();
    r->ID = p->NewID();
    r->Name = name;
    p->Rooms.push_back(r);
    return r->ID;
  }
  int32_t load(int32_t c, int32_t s, int32_t t, int32_t hours, int32_t group = 0, int32_t groupsOf = 0) {
    auto l = std::make_shared<Load>();
    l->ID = p->NewID();
    l->Class = c;
    l->Subject = s;
    l->Teacher = t;
    l->Hours = hours;
    l->Group = group;
    l->GroupsOf = groupsOf;
    p->Loads.push_back(l);
    return l->ID;
  }
  void lesson(int32_t load, int day, int per, int len = 1) {
    auto ls = std::make_shared<Lesson>();
    ls->Load = load;
    ls->Day = day;
    ls->Per = per;
    ls->Len = len;
    p->Lessons.push_back(ls);
  }
  SubstP sub(const std::string& date, int day, int per, int32_t load, int32_t absent, int32_t teacher) {
    auto s = std::make_shared<Subst>();
    s->Date = date;
    s->Day = day;
    s->Per = per;
    s->Load = load;
    s->Absent = absent;
    s->Teacher = teacher;
    p->Subs.push_back(s);
    return s;
  }
};

}  // namespace kel::test
