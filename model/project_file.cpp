// The project file: exact bytes on writing, strict types and forgiving keys on reading.
#include <climits>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "model/json_tree.h"
#include "model/jsonw.h"
#include "model/model.h"
#include "model/text.h"

namespace kel {

const char* const kDamagedFileText = "файл повреждён или не является проектом Kelmora";
const char* const kProjectTooLargeText =
    "файл слишком большой: проект Kelmora не бывает больше 64 МБ — возможно, это не файл расписания";
const char* const kProjectNoMemoryText = "не хватает памяти, чтобы открыть этот файл: он слишком велик";

// ---------------------------------------------------------------- writing

namespace {

void writeFlags(JsonWriter& w, const char* key, const List<bool>& l) {
  w.key(key);
  if (l.isNull() && l.empty()) return w.null();
  w.beginArray();
  for (bool b : l) w.boolean(b);
  w.endArray();
}

template <class T, class F>
void writeList(JsonWriter& w, const char* key, const List<T>& l, F each) {
  w.key(key);
  if (l.isNull() && l.empty()) return w.null();
  w.beginArray();
  for (auto& x : l) each(x);
  w.endArray();
}

}  // namespace

std::string EncodeProject(const Project& p) {
  JsonWriter w;
  w.beginObject();
  w.key("version"), w.integer(p.Version);
  if (!p.Note.empty()) w.key("note"), w.string(p.Note);
  w.key("school"), w.string(p.School);
  w.key("year"), w.string(p.Year);
  w.key("days"), w.integer(p.Days);
  w.key("periods"), w.integer(p.Periods);
  writeList(w, "bells", p.Bells, [&](const std::string& s) { w.string(s); });
  if (!p.DayPer.empty()) writeList(w, "dayPer", p.DayPer, [&](int32_t v) { w.integer(v); });
  w.key("calcSec"), w.integer(p.CalcSec);
  w.key("winWeight"), w.integer(p.WinWeight);
  w.key("accent"), w.integer(p.Accent);
  w.key("nextId"), w.integer(p.NextID);
  writeList(w, "classes", p.Classes, [&](const ClassP& c) {
    w.beginObject();
    w.key("id"), w.integer(c->ID);
    w.key("name"), w.string(c->Name);
    w.key("maxPerDay"), w.integer(c->MaxPerDay);
    w.key("start"), w.integer(c->Start);
    w.key("room"), w.integer(c->Room);
    writeFlags(w, "busy", c->Busy);
    if (c->Head != 0) w.key("head"), w.integer(c->Head);
    w.endObject();
  });
  writeList(w, "teachers", p.Teachers, [&](const TeacherP& t) {
    w.beginObject();
    w.key("id"), w.integer(t->ID);
    w.key("name"), w.string(t->Name);
    w.key("short"), w.string(t->Short);
    w.key("room"), w.integer(t->Room);
    w.key("maxPerDay"), w.integer(t->MaxPerDay);
    w.key("rate"), w.integer(t->Rate);
    writeFlags(w, "busy", t->Busy);
    if (!t->Avoid.empty()) writeFlags(w, "avoid", t->Avoid);
    if (t->MethodDay != 0) w.key("methodDay"), w.integer(t->MethodDay);
    if (t->NoGaps) w.key("noGaps"), w.boolean(true);
    if (t->NoFirst) w.key("noFirst"), w.boolean(true);
    w.endObject();
  });
  writeList(w, "subjects", p.Subjects, [&](const SubjectP& s) {
    w.beginObject();
    w.key("id"), w.integer(s->ID);
    w.key("name"), w.string(s->Name);
    w.key("short"), w.string(s->Short);
    w.key("difficulty"), w.integer(s->Difficulty);
    w.key("maxPerDay"), w.integer(s->MaxPerDay);
    w.key("room"), w.integer(s->Room);
    w.key("color"), w.integer(s->Color);
    w.endObject();
  });
  writeList(w, "rooms", p.Rooms, [&](const RoomP& r) {
    w.beginObject();
    w.key("id"), w.integer(r->ID);
    w.key("name"), w.string(r->Name);
    w.key("capacity"), w.integer(r->Capacity);
    w.endObject();
  });
  writeList(w, "loads", p.Loads, [&](const LoadP& l) {
    w.beginObject();
    w.key("id"), w.integer(l->ID);
    w.key("class"), w.integer(l->Class);
    w.key("subject"), w.integer(l->Subject);
    w.key("teacher"), w.integer(l->Teacher);
    w.key("room"), w.integer(l->Room);
    w.key("hours"), w.integer(l->Hours);
    w.key("doubles"), w.integer(l->Doubles);
    w.key("group"), w.integer(l->Group);
    w.key("groupsOf"), w.integer(l->GroupsOf);
    w.endObject();
  });
  writeList(w, "lessons", p.Lessons, [&](const LessonP& l) {
    w.beginObject();
    w.key("load"), w.integer(l->Load);
    w.key("day"), w.integer(l->Day);
    w.key("per"), w.integer(l->Per);
    w.key("len"), w.integer(l->Len);
    w.key("pinned"), w.boolean(l->Pinned);
    w.endObject();
  });
  writeList(w, "subs", p.Subs, [&](const SubstP& s) {
    w.beginObject();
    w.key("date"), w.string(s->Date);
    w.key("day"), w.integer(s->Day);
    w.key("per"), w.integer(s->Per);
    w.key("load"), w.integer(s->Load);
    w.key("absent"), w.integer(s->Absent);
    w.key("teacher"), w.integer(s->Teacher);
    w.endObject();
  });
  w.endObject();
  return w.take();
}

Error Project::Save(const std::string& path) const { return writeFileAtomic(path, EncodeProject(*this)); }

// ---------------------------------------------------------------- reading

namespace {

struct Fail {};

// Field setters: a value of the wrong type fails the whole document; null leaves the field.
void getInt(const JNode& v, int32_t& out) {
  if (v.t == JNode::Null) return;
  if (v.t != JNode::Int || v.i < INT32_MIN || v.i > INT32_MAX) throw Fail{};
  out = static_cast<int32_t>(v.i);
}
void getStr(const JNode& v, std::string& out) {
  if (v.t == JNode::Null) return;
  if (v.t != JNode::Str) throw Fail{};
  out = v.s;
}
void getBool(const JNode& v, bool& out) {
  if (v.t == JNode::Null) return;
  if (v.t != JNode::Bool) throw Fail{};
  out = v.b;
}
template <class T, class F>
void getList(const JNode& v, List<T>& out, F elem) {
  if (v.t == JNode::Null) {
    out.setNull();
    return;
  }
  if (v.t != JNode::Arr) throw Fail{};
  List<T> l = List<T>::emptyNotNull();
  l.reserve(v.a.size());
  for (auto& e : v.a) elem(e, l);
  out = std::move(l);
}
void getFlags(const JNode& v, List<bool>& out) {
  getList(v, out, [](const JNode& e, List<bool>& l) {
    bool b = false;
    getBool(e, b);
    l.push_back(b);
  });
}

// Walks an object's members in order and hands each to the field that its key names:
// the exact key first, else one that differs only in letter case.
template <class F>
void members(const JNode& obj, std::initializer_list<const char*> keys, F set) {
  for (auto& [k, v] : obj.o) {
    int found = -1, i = 0;
    for (const char* key : keys) {
      if (k == key) {
        found = i;
        break;
      }
      i++;
    }
    if (found < 0) {
      i = 0;
      for (const char* key : keys) {
        if (equalFold(k, key)) {
          found = i;
          break;
        }
        i++;
      }
    }
    if (found >= 0) set(found, v);
  }
}

template <class T, class F>
void getRecords(const JNode& v, List<std::shared_ptr<T>>& out, F fill) {
  getList(v, out, [&](const JNode& e, List<std::shared_ptr<T>>& l) {
    if (e.t == JNode::Null) return;  // a null element is skipped
    if (e.t != JNode::Obj) throw Fail{};
    auto r = std::make_shared<T>();
    fill(e, *r);
    l.push_back(std::move(r));
  });
}

void fillClass(const JNode& o, Class& c) {
  members(o, {"id", "name", "maxPerDay", "start", "room", "busy", "head"}, [&](int f, const JNode& v) {
    switch (f) {
      case 0: return getInt(v, c.ID);
      case 1: return getStr(v, c.Name);
      case 2: return getInt(v, c.MaxPerDay);
      case 3: return getInt(v, c.Start);
      case 4: return getInt(v, c.Room);
      case 5: return getFlags(v, c.Busy);
      case 6: return getInt(v, c.Head);
    }
  });
}

void fillTeacher(const JNode& o, Teacher& t) {
  members(o, {"id", "name", "short", "room", "maxPerDay", "rate", "busy", "avoid", "methodDay", "noGaps", "noFirst"},
          [&](int f, const JNode& v) {
            switch (f) {
              case 0: return getInt(v, t.ID);
              case 1: return getStr(v, t.Name);
              case 2: return getStr(v, t.Short);
              case 3: return getInt(v, t.Room);
              case 4: return getInt(v, t.MaxPerDay);
              case 5: return getInt(v, t.Rate);
              case 6: return getFlags(v, t.Busy);
              case 7: return getFlags(v, t.Avoid);
              case 8: return getInt(v, t.MethodDay);
              case 9: return getBool(v, t.NoGaps);
              case 10: return getBool(v, t.NoFirst);
            }
          });
}

void fillSubject(const JNode& o, Subject& s) {
  members(o, {"id", "name", "short", "difficulty", "maxPerDay", "room", "color"}, [&](int f, const JNode& v) {
    switch (f) {
      case 0: return getInt(v, s.ID);
      case 1: return getStr(v, s.Name);
      case 2: return getStr(v, s.Short);
      case 3: return getInt(v, s.Difficulty);
      case 4: return getInt(v, s.MaxPerDay);
      case 5: return getInt(v, s.Room);
      case 6: return getInt(v, s.Color);
    }
  });
}

void fillRoom(const JNode& o, Room& r) {
  members(o, {"id", "name", "capacity"}, [&](int f, const JNode& v) {
    switch (f) {
      case 0: return getInt(v, r.ID);
      case 1: return getStr(v, r.Name);
      case 2: return getInt(v, r.Capacity);
    }
  });
}

void fillLoad(const JNode& o, Load& l) {
  members(o, {"id", "class", "subject", "teacher", "room", "hours", "doubles", "group", "groupsOf"},
          [&](int f, const JNode& v) {
            switch (f) {
              case 0: return getInt(v, l.ID);
              case 1: return getInt(v, l.Class);
              case 2: return getInt(v, l.Subject);
              case 3: return getInt(v, l.Teacher);
              case 4: return getInt(v, l.Room);
              case 5: return getInt(v, l.Hours);
              case 6: return getInt(v, l.Doubles);
              case 7: return getInt(v, l.Group);
              case 8: return getInt(v, l.GroupsOf);
            }
          });
}

void fillLesson(const JNode& o, Lesson& l) {
  members(o, {"load", "day", "per", "len", "pinned"}, [&](int f, const JNode& v) {
    switch (f) {
      case 0: return getInt(v, l.Load);
      case 1: return getInt(v, l.Day);
      case 2: return getInt(v, l.Per);
      case 3: return getInt(v, l.Len);
      case 4: return getBool(v, l.Pinned);
    }
  });
}

void fillSubst(const JNode& o, Subst& s) {
  members(o, {"date", "day", "per", "load", "absent", "teacher"}, [&](int f, const JNode& v) {
    switch (f) {
      case 0: return getStr(v, s.Date);
      case 1: return getInt(v, s.Day);
      case 2: return getInt(v, s.Per);
      case 3: return getInt(v, s.Load);
      case 4: return getInt(v, s.Absent);
      case 5: return getInt(v, s.Teacher);
    }
  });
}

void fillProject(const JNode& o, Project& p) {
  members(o,
          {"version", "note", "school", "year", "days", "periods", "bells", "dayPer", "calcSec", "winWeight",
           "accent", "nextId", "classes", "teachers", "subjects", "rooms", "loads", "lessons", "subs"},
          [&](int f, const JNode& v) {
            switch (f) {
              case 0: return getInt(v, p.Version);
              case 1: return getStr(v, p.Note);
              case 2: return getStr(v, p.School);
              case 3: return getStr(v, p.Year);
              case 4: return getInt(v, p.Days);
              case 5: return getInt(v, p.Periods);
              case 6:
                return getList(v, p.Bells, [](const JNode& e, List<std::string>& l) {
                  std::string s;
                  getStr(e, s);
                  l.push_back(std::move(s));
                });
              case 7:
                return getList(v, p.DayPer, [](const JNode& e, List<int32_t>& l) {
                  int32_t n = 0;
                  getInt(e, n);
                  l.push_back(n);
                });
              case 8: return getInt(v, p.CalcSec);
              case 9: return getInt(v, p.WinWeight);
              case 10: return getInt(v, p.Accent);
              case 11: return getInt(v, p.NextID);
              case 12: return getRecords(v, p.Classes, fillClass);
              case 13: return getRecords(v, p.Teachers, fillTeacher);
              case 14: return getRecords(v, p.Subjects, fillSubject);
              case 15: return getRecords(v, p.Rooms, fillRoom);
              case 16: return getRecords(v, p.Loads, fillLoad);
              case 17: return getRecords(v, p.Lessons, fillLesson);
              case 18: return getRecords(v, p.Subs, fillSubst);
            }
          });
}

}  // namespace

LoadResult DecodeProject(std::string_view bytes) {
  JNode root;
  if (!parseJsonTree(bytes, root)) return {nullptr, kDamagedFileText};
  if (root.t != JNode::Obj && root.t != JNode::Null) return {nullptr, kDamagedFileText};
  auto p = std::make_shared<Project>();
  try {
    if (root.t == JNode::Obj) fillProject(root, *p);
  } catch (const Fail&) {
    return {nullptr, kDamagedFileText};
  }
  return {p, {}};
}

LoadResult ReadProjectBytes(std::string_view b) {
  try {
    if (b.size() > kProjectFileLimit) return {nullptr, kProjectTooLargeText};
    if (b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
    LoadResult r = DecodeProject(b);
    if (r.project) r.project->Normalize();
    return r;
  } catch (const std::bad_alloc&) {
    return {nullptr, kProjectNoMemoryText};
  } catch (const std::length_error&) {
    return {nullptr, kProjectNoMemoryText};
  }
}

LoadResult LoadProject(const std::string& path) {
  try {
    LimitedFile f = readFileLimited(path, kProjectFileLimit);
    if (f.tooLarge) return {nullptr, kProjectTooLargeText};
    if (!f.err.empty()) return {nullptr, f.err};
    return ReadProjectBytes(f.data);
  } catch (const std::bad_alloc&) {
    return {nullptr, kProjectNoMemoryText};
  }
}

}  // namespace kel
