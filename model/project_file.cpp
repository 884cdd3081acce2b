// The project file: exact bytes on writing, strict types and forgiving keys on reading.
#include <climits>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <stdexcept>

#include "model/json_tree.h"
#include "model/jsonw.h"
#include "model/model.h"
#include "model/nomem.h"
#include "model/text.h"

namespace kel {

// Returned as the message of a LoadResult or Error when reading or saving fails.
const char* const kDamagedFileText = "файл повреждён или не является проектом Kelmora";
const char* const kProjectTooLargeText =
    "файл слишком большой: проект Kelmora не бывает больше 64 МБ — возможно, это не файл расписания";
const char* const kProjectNoMemoryText = "не хватает памяти, чтобы открыть этот файл: он слишком велик";
const char* const kProjectSaveNoMemoryText =
    "не хватает памяти, чтобы записать проект; файл не записан, прежний остался как был";

// ---------------------------------------------------------------- writing

namespace {

// A list that is null and empty is written as null, any other as an array, so a list read from
// null goes back out as null and a list read from [] goes back out as [].
void writeFlags(JsonWriter& w, const char* key, const List<bool>& l) {
  w.key(key);
  if (l.isNull() && l.empty()) return w.null();
  w.beginArray();
  for (bool b : l) w.boolean(b);
  w.endArray();
}

// Keeps the same null-or-array rule as writeFlags; each is called once per element, in list order,
// and writes that element's value after the key.
template <class T, class F>
void writeList(JsonWriter& w, const char* key, const List<T>& l, F each) {
  w.key(key);
  if (l.isNull() && l.empty()) return w.null();
  w.beginArray();
  for (auto& x : l) each(x);
  w.endArray();
}

// Near the size of the encoded project, a little above it for the usual records: the lines of
// each kind of record with numbers of up to six digits, and the bytes of its texts.
size_t encodedSizeHint(const Project& p) {
  // Example: an empty project gives 2048; a class named "5А" (3 bytes) with 30 busy flags adds 180
  // + 240 + 3 = 423.
  size_t n = 2048 + 32 * p.Bells.size();
  for (auto& c : p.Classes) n += 180 + 8 * c->Busy.size() + c->Name.size();
  for (auto& t : p.Teachers) n += 240 + 8 * (t->Busy.size() + t->Avoid.size()) + t->Name.size() + t->Short.size();
  for (auto& s : p.Subjects) n += 160 + s->Name.size() + s->Short.size();
  for (auto& r : p.Rooms) n += 80 + r->Name.size();
  // Loads and lessons hold only numbers, so they are counted per record with no text bytes.
  n += 220 * p.Loads.size() + 100 * p.Lessons.size();
  for (auto& s : p.Subs) n += 110 + s->Date.size();
  return n;
}

}  // namespace

std::string EncodeProject(const Project& p) {
  JsonWriter w;
  // Reserving the hint up front keeps the writer's buffer from growing step by step for projects
  // of the usual size.
  w.reserve(encodedSizeHint(p));
  w.beginObject();
  // Keys go out in a fixed order, so the same project always encodes to the same bytes.
  w.key("version"), w.integer(p.Version);
  // Optional keys (note, dayPer, head, avoid, methodDay, noGaps, noFirst) are written only when
  // non-empty, non-zero or true; when one is absent on reading, its member keeps the value it was
  // constructed with.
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

Error SaveProjectWith(const Project& p, const std::function<Error(std::string_view)>& write, size_t* written) {
  // Cleared first so that a failure while encoding reports zero bytes.
  if (written) *written = 0;
  return orNoMemory(kProjectSaveNoMemoryText, [&] {
    std::string bytes = EncodeProject(p);
    // Set before the size check, so a caller still learns the size of a project that was too large
    // to write.
    if (written) *written = bytes.size();
    // The limit is tested on the encoded bytes and before write is called, so an oversized project
    // never reaches the file.
    if (Error e = projectSizeError(bytes.size()); !e.empty()) return e;
    return write(bytes);
  });
}

Error Project::Save(const std::string& path) const {
  return SaveProjectWith(*this, [&](std::string_view bytes) { return writeFileAtomic(path, bytes); });
}

// ---------------------------------------------------------------- reading

namespace {

// Thrown by the field readers on a value of the wrong type; it carries no data.
struct Fail {};

// Field readers, one per stored type: a value of the wrong type fails the whole document;
// null leaves the field as it is (a null list is remembered as null).
void get(const JNode& v, int32_t& out) {
  if (v.t == JNode::Null) return;
  // A node of another type, or an integer such as 3000000000 that lies outside int32, fails.
  if (v.t != JNode::Int || v.i < INT32_MIN || v.i > INT32_MAX) throw Fail{};
  out = static_cast<int32_t>(v.i);
}
void get(const JNode& v, std::string& out) {
  if (v.t == JNode::Null) return;
  if (v.t != JNode::Str) throw Fail{};
  out = v.s;
}
void get(const JNode& v, bool& out) {
  if (v.t == JNode::Null) return;
  if (v.t != JNode::Bool) throw Fail{};
  out = v.b;
}
template <class T, class F>
void getList(const JNode& v, List<T>& out, F elem) {
  // A null list is marked null rather than emptied, so writeList later writes it back as null.
  if (v.t == JNode::Null) {
    out.setNull();
    return;
  }
  if (v.t != JNode::Arr) throw Fail{};
  // Built in a local list and moved in only at the end, so out changes only after the whole array
  // has been read.
  List<T> l = List<T>::emptyNotNull();
  l.reserve(v.a.size());
  for (auto& e : v.a) elem(e, l);
  out = std::move(l);
}
// A list of flags, texts or numbers: a null element reads as false, "" or 0.
template <class T>
void get(const JNode& v, List<T>& out) {
  getList(v, out, [](const JNode& e, List<T>& l) {
    T x{};
    get(e, x);
    l.push_back(std::move(x));
  });
}
// A list of records: a null element is skipped.
template <class T>
void get(const JNode& v, List<std::shared_ptr<T>>& out);

// One stored field of a record: its key and the reader that fills its member.
template <class T>
struct Field {
  // The key exactly as EncodeProject writes it.
  const char* key;
  // Fills one member of the record from one value through the get overload of that member's type.
  void (*set)(const JNode&, T&);
};
// Declared only: it is used inside decltype to name the class that a member pointer belongs to.
template <class C, class V>
C ownerOf(V C::*);
// Turns a member pointer into a plain function with the Field::set signature, so every table entry
// is a constexpr function pointer.
template <auto M>
void member(const JNode& v, decltype(ownerOf(M))& r) {
  get(v, r.*M);
}

// The keys match those EncodeProject writes for a class; an object key absent from this table is
// ignored on reading.
constexpr Field<Class> kClassFields[] = {
    {"id", member<&Class::ID>},     {"name", member<&Class::Name>}, {"maxPerDay", member<&Class::MaxPerDay>},
    {"start", member<&Class::Start>}, {"room", member<&Class::Room>}, {"busy", member<&Class::Busy>},
    {"head", member<&Class::Head>},
};
constexpr Field<Teacher> kTeacherFields[] = {
    {"id", member<&Teacher::ID>},
    {"name", member<&Teacher::Name>},
    {"short", member<&Teacher::Short>},
    {"room", member<&Teacher::Room>},
    {"maxPerDay", member<&Teacher::MaxPerDay>},
    {"rate", member<&Teacher::Rate>},
    {"busy", member<&Teacher::Busy>},
    {"avoid", member<&Teacher::Avoid>},
    {"methodDay", member<&Teacher::MethodDay>},
    {"noGaps", member<&Teacher::NoGaps>},
    {"noFirst", member<&Teacher::NoFirst>},
};
constexpr Field<Subject> kSubjectFields[] = {
    {"id", member<&Subject::ID>},
    {"name", member<&Subject::Name>},
    {"short", member<&Subject::Short>},
    {"difficulty", member<&Subject::Difficulty>},
    {"maxPerDay", member<&Subject::MaxPerDay>},
    {"room", member<&Subject::Room>},
    {"color", member<&Subject::Color>},
};
constexpr Field<Room> kRoomFields[] = {
    {"id", member<&Room::ID>},
    {"name", member<&Room::Name>},
    {"capacity", member<&Room::Capacity>},
};
constexpr Field<Load> kLoadFields[] = {
    {"id", member<&Load::ID>},         {"class", member<&Load::Class>},   {"subject", member<&Load::Subject>},
    {"teacher", member<&Load::Teacher>}, {"room", member<&Load::Room>},     {"hours", member<&Load::Hours>},
    {"doubles", member<&Load::Doubles>}, {"group", member<&Load::Group>},   {"groupsOf", member<&Load::GroupsOf>},
};
constexpr Field<Lesson> kLessonFields[] = {
    {"load", member<&Lesson::Load>}, {"day", member<&Lesson::Day>},       {"per", member<&Lesson::Per>},
    {"len", member<&Lesson::Len>},   {"pinned", member<&Lesson::Pinned>},
};
constexpr Field<Subst> kSubstFields[] = {
    {"date", member<&Subst::Date>},     {"day", member<&Subst::Day>},       {"per", member<&Subst::Per>},
    {"load", member<&Subst::Load>},     {"absent", member<&Subst::Absent>}, {"teacher", member<&Subst::Teacher>},
};

// The table is chosen by overload on the record type, which lets addRecord fill every kind of
// record through one template.
std::span<const Field<Class>> fieldsOf(const Class&) { return kClassFields; }
std::span<const Field<Teacher>> fieldsOf(const Teacher&) { return kTeacherFields; }
std::span<const Field<Subject>> fieldsOf(const Subject&) { return kSubjectFields; }
std::span<const Field<Room>> fieldsOf(const Room&) { return kRoomFields; }
std::span<const Field<Load>> fieldsOf(const Load&) { return kLoadFields; }
std::span<const Field<Lesson>> fieldsOf(const Lesson&) { return kLessonFields; }
std::span<const Field<Subst>> fieldsOf(const Subst&) { return kSubstFields; }

// The field that a key names: the exact key first, else one that differs only in letter case.
template <class T>
const Field<T>* fieldFor(std::string_view k, std::span<const Field<T>> fields) {
  // Example: "maxPerDay" matches in the first pass, "MaxPerDay" only in the second, and
  // "max_per_day" matches nothing and is ignored.
  for (const Field<T>& f : fields)
    if (k == f.key) return &f;
  for (const Field<T>& f : fields)
    if (equalFold(k, f.key)) return &f;
  return nullptr;
}

// Walks an object's members in order and hands each to the field that its key names.
template <class T>
void fill(const JNode& obj, std::span<const Field<T>> fields, T& r) {
  // A repeated key is handed to its field each time, so the later value wins.
  for (auto& [k, v] : obj.o)
    if (const Field<T>* f = fieldFor(k, fields)) f->set(v, r);
}

// One element of a stored list of records: a null element is skipped.
template <class T>
void addRecord(const JNode& e, List<std::shared_ptr<T>>& l) {
  if (e.t == JNode::Null) return;
  // An element that is neither null nor an object fails the document; keys that the record's table
  // does not know are ignored.
  if (e.t != JNode::Obj) throw Fail{};
  // Each record starts default-constructed; only the keys present in the object overwrite its
  // members.
  auto r = std::make_shared<T>();
  fill(e, fieldsOf(*r), *r);
  l.push_back(std::move(r));
}

template <class T>
void get(const JNode& v, List<std::shared_ptr<T>>& out) {
  getList(v, out, [&](const JNode& e, List<std::shared_ptr<T>>& l) { addRecord(e, l); });
}

// The record lists are listed here too, so that their keys are found by the same exact-then-folded
// lookup as the other members.
constexpr Field<Project> kProjectFields[] = {
    {"version", member<&Project::Version>},
    {"note", member<&Project::Note>},
    {"school", member<&Project::School>},
    {"year", member<&Project::Year>},
    {"days", member<&Project::Days>},
    {"periods", member<&Project::Periods>},
    {"bells", member<&Project::Bells>},
    {"dayPer", member<&Project::DayPer>},
    {"calcSec", member<&Project::CalcSec>},
    {"winWeight", member<&Project::WinWeight>},
    {"accent", member<&Project::Accent>},
    {"nextId", member<&Project::NextID>},
    {"classes", member<&Project::Classes>},
    {"teachers", member<&Project::Teachers>},
    {"subjects", member<&Project::Subjects>},
    {"rooms", member<&Project::Rooms>},
    {"loads", member<&Project::Loads>},
    {"lessons", member<&Project::Lessons>},
    {"subs", member<&Project::Subs>},
};

// A list of records read element by element, each record made as soon as its element is
// read: the same list as get() makes from the whole array.
struct RecordsField {
  // Must equal the matching key in kProjectFields, since ProjectSink::member compares the two.
  const char* key;
  // Resets the list before the first element arrives.
  void (*begin)(Project&);
  void (*add)(const JNode&, Project&);
  void (*end)(Project&);
};
template <auto M>
constexpr RecordsField records(const char* key) {
  // emptyNotNull makes a present but empty array leave a non-null list, just as getList does.
  return {key, [](Project& p) { p.*M = std::remove_reference_t<decltype(p.*M)>::emptyNotNull(); },
          [](const JNode& e, Project& p) { addRecord(e, p.*M); },
          [](Project& p) { (p.*M).vecMut().shrink_to_fit(); }};
}
constexpr RecordsField kRecordsFields[] = {
    records<&Project::Classes>("classes"), records<&Project::Teachers>("teachers"),
    records<&Project::Subjects>("subjects"), records<&Project::Rooms>("rooms"),
    records<&Project::Loads>("loads"),     records<&Project::Lessons>("lessons"),
    records<&Project::Subs>("subs"),
};

// Fills the project member by member while the document is read, so that the parsed document
// is never held whole beside the records.
class ProjectSink final : public JStreamSink {
 public:
  explicit ProjectSink(Project& p) : p_(p) {}
  // Called once per top-level key: Skip drops an unknown key, Whole passes the parsed value to
  // value(), and Elements streams a record list through beginElements, element and endElements.
  JTake member(std::string_view key) override {
    // The lookup folds case, and record lists are then matched on the canonical key it returns, so
    // "Classes" is still streamed.
    field_ = fieldFor(key, std::span<const Field<Project>>(kProjectFields));
    // Cleared on every key so that a record list seen earlier never receives the elements of a
    // later member.
    records_ = nullptr;
    if (!field_) return JTake::Skip;
    for (const RecordsField& r : kRecordsFields)
      if (std::string_view(r.key) == field_->key) records_ = &r;
    return records_ ? JTake::Elements : JTake::Whole;
  }
  // Relies on member() having returned Whole for this key, so field_ is set; the element callbacks
  // likewise rely on records_.
  void value(const JNode& v) override { field_->set(v, p_); }
  void beginElements() override { records_->begin(p_); }
  void element(const JNode& e) override { records_->add(e, p_); }
  void endElements() override { records_->end(p_); }

 private:
  Project& p_;
  const Field<Project>* field_ = nullptr;
  const RecordsField* records_ = nullptr;
};

}  // namespace

LoadResult DecodeProject(std::string_view bytes) {
  auto p = std::make_shared<Project>();
  ProjectSink sink(*p);
  // Set by the parser to the type of the top-level value.
  JNode::Type root = JNode::Null;
  if (!parseJsonStream(bytes, sink, root)) return {nullptr, kDamagedFileText};
  // A top-level array, text or number is rejected; a top-level null has no members to read and
  // leaves the project as constructed.
  if (root != JNode::Obj && root != JNode::Null) return {nullptr, kDamagedFileText};
  return {p, {}};
}

LoadResult ReadProjectBytes(std::string_view b) {
  try {
    // Checked here as well, so bytes that did not come through readFileLimited obey the same
    // limit.
    if (b.size() > kProjectFileLimit) return {nullptr, kProjectTooLargeText};
    // A leading UTF-8 byte-order mark is dropped before parsing.
    if (b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
    LoadResult r = DecodeProject(b);
    // Normalize runs only on a decoded project; a failed decode passes its message on with no
    // project.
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
    // tooLarge is tested before err, so an oversized file always gets the size message.
    if (f.tooLarge) return {nullptr, kProjectTooLargeText};
    if (!f.err.empty()) return {nullptr, f.err};
    return ReadProjectBytes(f.data);
  } catch (const std::bad_alloc&) {
    return {nullptr, kProjectNoMemoryText};
  }
}

}  // namespace kel
