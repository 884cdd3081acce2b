// A small school for the report and picture tests.
#pragma once
#include <string>

#include "model/model.h"
#include "support/builder.h"

namespace kel::test {

// School wraps a fresh project. Each helper adds one record and returns its ID so that later
// records can refer to it.
struct School {
  ProjectP p = NewProject();

  School() {
    // The name is set before Normalize runs, and before any record is added.
    p->School = "Школа №5";
    p->Normalize();
  }
  int32_t teacher(const std::string& name, const std::string& shortName = "") {
    auto t = addRecord(*p, p->Teachers);
    t->Name = name;
    // With no short form given, one is made from the full name: the picture tests show "Иванов
    // Иван Иванович" as "Иванов И.И.".
    t->Short = shortName.empty() ? ShortName(name) : shortName;
    return t->ID;
  }
  int32_t cls(const std::string& name, int32_t room = 0) {
    auto c = addRecord(*p, p->Classes);
    c->Name = name;
    c->Room = room;
    return c->ID;
  }
  int32_t subject(const std::string& name, int32_t color = 0, int32_t room = 0) {
    auto s = addRecord(*p, p->Subjects);
    s->Name = name;
    // The short name is the full name.
    s->Short = name;
    s->Color = color;
    s->Room = room;
    return s->ID;
  }
  int32_t room(const std::string& name) {
    auto r = addRecord(*p, p->Rooms);
    r->Name = name;
    return r->ID;
  }
  int32_t load(int32_t c, int32_t s, int32_t t, int32_t hours, int32_t group = 0, int32_t groupsOf = 0) {
    // Passes 0 as the addLoad argument that follows hours. With group and groupsOf both 0 the load
    // is not split into groups.
    return addLoad(*p, c, s, t, hours, 0, group, groupsOf)->ID;
  }
  // Day and period count from 0, and len is the number of periods the lesson spans.
  void lesson(int32_t load, int day, int per, int len = 1) { addLesson(*p, load, day, per, len); }
  // Returns the stored record, so tests can compare it with what the report lists.
  SubstP sub(const std::string& date, int day, int per, int32_t load, int32_t absent, int32_t teacher) {
    return addSubst(*p, date, day, per, load, absent, teacher);
  }
};

}  // namespace kel::test
