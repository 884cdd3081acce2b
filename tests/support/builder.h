// Record builders shared by the test fixtures.
#pragma once
#include <memory>
#include <string>

#include "model/model.h"

namespace kel::test {

// A new record with a fresh ID, appended to one of the project's lists.
template <class T>
std::shared_ptr<T> addRecord(Project& p, List<std::shared_ptr<T>>& list) {
  auto r = std::make_shared<T>();
  r->ID = p.NewID();
  list.push_back(r);
  return r;
}

inline LoadP addLoad(Project& p, int32_t cls, int32_t subj, int32_t tch, int32_t hours, int32_t doubles = 0,
                     int32_t group = 0, int32_t groupsOf = 0) {
  auto l = addRecord(p, p.Loads);
  l->Class = cls;
  l->Subject = subj;
  l->Teacher = tch;
  l->Hours = hours;
  l->Doubles = doubles;
  l->Group = group;
  l->GroupsOf = groupsOf;
  return l;
}

inline LessonP addLesson(Project& p, int32_t load, int day, int per, int len = 1, bool pinned = false) {
  auto l = std::make_shared<Lesson>(Lesson{load, day, per, len, pinned});
  p.Lessons.push_back(l);
  return l;
}

inline SubstP addSubst(Project& p, const std::string& date, int day, int per, int32_t load, int32_t absent,
                       int32_t teacher) {
  auto s = std::make_shared<Subst>(Subst{date, day, per, load, absent, teacher});
  p.Subs.push_back(s);
  return s;
}

}  // namespace kel::test
