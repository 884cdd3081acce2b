// A tiny school built record by record for the model tests.
#pragma once
#include <string>

#include "model/model.h"
#include "support/builder.h"

namespace kel::test {

// Wraps one project from NewProject; each helper adds a record through addRecord and returns a
// reference to it, so a test can change further fields after adding it.
struct School {
  ProjectP p = NewProject();

  // Days and Periods are set before Normalize so that it works with them.
  School(int days = 5, int periods = 7) {
    p->Days = days;
    p->Periods = periods;
    p->Normalize();
  }

  Class& cls(const std::string& name, int32_t maxPerDay = 0) {
    auto c = addRecord(*p, p->Classes);
    c->Name = name;
    c->MaxPerDay = maxPerDay;
    c->Busy = normBusy({});
    // A maxPerDay of zero or below becomes the project's Periods, for example 7 in a default
    // School.
    if (c->MaxPerDay < 1) c->MaxPerDay = p->Periods;
    return *c;
  }
  Teacher& teacher(const std::string& name, int32_t rate = 18) {
    auto t = addRecord(*p, p->Teachers);
    t->Name = name;
    t->Short = ShortName(name);
    t->Rate = rate;
    // A teacher's daily cap is always Periods here; tests that need another cap change MaxPerDay
    // on the returned record.
    t->MaxPerDay = p->Periods;
    t->Busy = normBusy({});
    return *t;
  }
  Subject& subject(const std::string& name, int32_t maxPerDay = 1, const std::string& shortName = "") {
    auto s = addRecord(*p, p->Subjects);
    s->Name = name;
    s->Short = shortName.empty() ? name : shortName;
    s->Difficulty = 5;
    s->MaxPerDay = maxPerDay;
    return *s;
  }
  Room& room(const std::string& name, int32_t capacity = 1) {
    auto r = addRecord(*p, p->Rooms);
    r->Name = name;
    r->Capacity = capacity;
    return *r;
  }
  // Takes the IDs of the class, subject and teacher; group and groupsOf default to 0.
  Load& load(int32_t cls, int32_t subj, int32_t teacher, int32_t hours, int32_t group = 0, int32_t groupsOf = 0) {
    return *addLoad(*p, cls, subj, teacher, hours, 0, group, groupsOf);
  }
};

}  // namespace kel::test
