// The school's data: one Project with its records, the lookups, week-grid functions, hour
// sums and the small text functions shared across the program.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/fsio.h"

namespace kel {

// A list that remembers whether it has ever held an element. A list that never did is written
// to the project file as null; one that was emptied, or read as [], is written as [].
template <class T>
class List {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;
  using reference = typename std::vector<T>::reference;
  using const_reference = typename std::vector<T>::const_reference;

  List() = default;
  List(std::initializer_list<T> init) : v_(init), null_(init.size() == 0) {}
  explicit List(std::vector<T> v) : v_(std::move(v)), null_(v_.empty()) {}

  // A list that has "held" elements even if it has none: written as [].
  static List emptyNotNull() {
    List l;
    l.null_ = false;
    return l;
  }

  bool isNull() const { return null_; }
  void setNull() {
    v_.clear();
    null_ = true;
  }

  size_t size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  iterator begin() { return v_.begin(); }
  iterator end() { return v_.end(); }
  const_iterator begin() const { return v_.begin(); }
  const_iterator end() const { return v_.end(); }
  reference operator[](size_t i) { return v_[i]; }
  const_reference operator[](size_t i) const { return v_[i]; }
  reference at(size_t i) { return v_.at(i); }
  const_reference at(size_t i) const { return v_.at(i); }
  reference front() { return v_.front(); }
  reference back() { return v_.back(); }
  const_reference front() const { return v_.front(); }
  const_reference back() const { return v_.back(); }

  void push_back(const T& x) {
    null_ = false;
    v_.push_back(x);
  }
  void push_back(T&& x) {
    null_ = false;
    v_.push_back(std::move(x));
  }
  template <class... A>
  reference emplace_back(A&&... a) {
    null_ = false;
    return v_.emplace_back(std::forward<A>(a)...);
  }
  iterator insert(const_iterator pos, const T& x) {
    null_ = false;
    return v_.insert(pos, x);
  }
  iterator erase(const_iterator pos) { return v_.erase(pos); }
  iterator erase(const_iterator a, const_iterator b) { return v_.erase(a, b); }
  void resize(size_t n) {
    if (n > 0) null_ = false;
    v_.resize(n);
  }
  void resize(size_t n, const T& x) {
    if (n > 0) null_ = false;
    v_.resize(n, x);
  }
  void reserve(size_t n) { v_.reserve(n); }
  // Emptied, not null: it has held elements (or is meant to be written as []).
  void clear() {
    if (!v_.empty()) null_ = false;
    v_.clear();
  }
  // Replaces the elements; the list counts as having held elements unless it stays null
  // and gets none.
  void assign(std::vector<T> v) {
    if (!v.empty()) null_ = false;
    v_ = std::move(v);
  }

  const std::vector<T>& vec() const { return v_; }
  std::vector<T>& vecMut() { return v_; }

  bool operator==(const List& o) const { return v_ == o.v_ && null_ == o.null_; }

 private:
  std::vector<T> v_;
  bool null_ = true;
};

// Keeps, in their order, the elements that satisfy keep; reuses the list's storage.
template <class T, class F>
void filter(List<T>& l, F keep) {
  auto& v = l.vecMut();
  size_t w = 0;
  for (size_t r = 0; r < v.size(); r++) {
    if (keep(v[r])) {
      if (w != r) v[w] = std::move(v[r]);
      w++;
    }
  }
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(w), v.end());
}

struct Class {
  int32_t ID = 0;
  std::string Name;
  int32_t MaxPerDay = 0;
  int32_t Start = 0;
  int32_t Room = 0;
  List<bool> Busy;
  int32_t Head = 0;
};

struct Teacher {
  int32_t ID = 0;
  std::string Name;
  std::string Short;
  int32_t Room = 0;
  int32_t MaxPerDay = 0;
  int32_t Rate = 0;
  List<bool> Busy;
  List<bool> Avoid;
  int32_t MethodDay = 0;
  bool NoGaps = false;
  bool NoFirst = false;

  bool AvoidAt(int d, int p) const;
};

struct Subject {
  int32_t ID = 0;
  std::string Name;
  std::string Short;
  int32_t Difficulty = 0;
  int32_t MaxPerDay = 0;
  int32_t Room = 0;
  int32_t Color = 0;
};

struct Room {
  int32_t ID = 0;
  std::string Name;
  int32_t Capacity = 0;
};

struct Load {
  int32_t ID = 0;
  int32_t Class = 0;
  int32_t Subject = 0;
  int32_t Teacher = 0;
  int32_t Room = 0;
  int32_t Hours = 0;
  int32_t Doubles = 0;
  int32_t Group = 0;
  int32_t GroupsOf = 0;
};

struct Lesson {
  int32_t Load = 0;
  int32_t Day = 0;
  int32_t Per = 0;
  int32_t Len = 0;
  bool Pinned = false;
};

struct Subst {
  std::string Date;
  int32_t Day = 0;
  int32_t Per = 0;
  int32_t Load = 0;
  int32_t Absent = 0;
  int32_t Teacher = 0;
};

using ClassP = std::shared_ptr<Class>;
using TeacherP = std::shared_ptr<Teacher>;
using SubjectP = std::shared_ptr<Subject>;
using RoomP = std::shared_ptr<Room>;
using LoadP = std::shared_ptr<Load>;
using LessonP = std::shared_ptr<Lesson>;
using SubstP = std::shared_ptr<Subst>;

struct PaletteEntry {
  const char* Name;
  uint32_t Fill;
  uint32_t Text;
  uint32_t Accent;
};

// The stored week grids (closed periods, wishes): 6 days of 14 periods, 84 flags, day by day.
constexpr int kWeekDays = 6;
constexpr int kDayPeriods = 14;
constexpr int kWeekFlags = kWeekDays * kDayPeriods;
// The flag of day d, period p in a stored week grid.
constexpr int BusyIdx(int d, int p) { return d * kDayPeriods + p; }

extern const PaletteEntry subjectPalette[12];
extern const char* const dayNames[kWeekDays];
extern const char* const dayShort[kWeekDays];
// A day's name and its short name; a day outside the week gets the nearest day's name.
const char* dayName(int d);
const char* dayShortName(int d);

struct Project {
  int32_t Version = 0;
  std::string Note;
  std::string School;
  std::string Year;
  int32_t Days = 0;
  int32_t Periods = 0;
  List<std::string> Bells;
  List<int32_t> DayPer;
  int32_t CalcSec = 0;
  int32_t WinWeight = 0;
  int32_t Accent = 0;
  int32_t NextID = 0;
  List<ClassP> Classes;
  List<TeacherP> Teachers;
  List<SubjectP> Subjects;
  List<RoomP> Rooms;
  List<LoadP> Loads;
  List<LessonP> Lessons;
  List<SubstP> Subs;

  // Hands out NextID and advances it (never past INT32_MAX).
  int32_t NewID();

  // Lookups: the first record with that ID, or null.
  ClassP Class(int32_t id) const;
  TeacherP Teacher(int32_t id) const;
  SubjectP Subject(int32_t id) const;
  RoomP Room(int32_t id) const;
  LoadP Load(int32_t id) const;

  std::string ClassName(int32_t id) const;
  std::string TeacherName(int32_t id) const;
  std::string TeacherShort(int32_t id) const;
  std::string SubjectName(int32_t id) const;
  std::string SubjectShort(int32_t id) const;
  std::string RoomName(int32_t id) const;

  int PerDay(int d) const;
  std::string bell(int p) const;

  // Hour sums; 64-bit, since hours come from files.
  int64_t ClassHours(int32_t classID) const;
  int64_t TeacherHours(int32_t teacherID) const;
  int64_t TotalHours() const;

  int32_t EffRoom(const kel::Load& l) const;
  const PaletteEntry& subjColor(int32_t subjectID) const;
  std::string TeacherSubjects(int32_t teacherID) const;

  // Integrity rules.
  void Normalize();
  void SyncLessons();
  void DeleteClass(int32_t id);
  void DeleteTeacher(int32_t id);
  void DeleteSubject(int32_t id);
  void DeleteRoom(int32_t id);
  void DeleteLoad(int32_t id);

  // Project file: writes tempPathFor(path) and replaces path; an encoding too large to be read
  // back is refused with projectSizeError, and running out of memory while encoding gives
  // kProjectSaveNoMemoryText; nothing is written then.
  Error Save(const std::string& path) const;
};

using ProjectP = std::shared_ptr<Project>;

ProjectP NewProject();

struct LoadResult {
  ProjectP project;  // null on failure
  Error err;
};
// Reads and normalises a project file. A file over kProjectFileLimit is refused before it is
// read; running out of memory on the way gives kProjectNoMemoryText, never an exception.
LoadResult LoadProject(const std::string& path);
// The same over a file's whole content (a byte-order mark allowed).
LoadResult ReadProjectBytes(std::string_view bytes);

// The in-memory encoder and decoder of the project file (no Normalize in DecodeProject).
std::string EncodeProject(const Project& p);
// What every save of a project does: encodes it, refuses an encoding too large to be read back
// and hands the bytes to write. Running out of memory on the way is an error like any other
// (kProjectSaveNoMemoryText), never an exception. written gets the encoded size (0 when the
// encoding did not finish).
Error SaveProjectWith(const Project& p, const std::function<Error(std::string_view)>& write,
                      size_t* written = nullptr);
LoadResult DecodeProject(std::string_view bytes);

constexpr size_t kProjectFileLimit = size_t(64) << 20;
extern const char* const kDamagedFileText;
extern const char* const kProjectTooLargeText;
extern const char* const kProjectNoMemoryText;
extern const char* const kProjectSaveNoMemoryText;

// What a save may write is what a read accepts: an encoding over kProjectFileLimit is never
// written, and from kProjectWarnSize on the user is told the file is getting near it.
constexpr size_t kProjectWarnSize = kProjectFileLimit / 10 * 9;
// The refusal of an encoding of that many bytes; empty when it fits under the limit.
Error projectSizeError(size_t bytes);
// The warning after a save of that many bytes; empty below kProjectWarnSize.
std::string projectSizeWarning(size_t bytes);

List<bool> normBusy(const List<bool>& flags);

std::string itoa(int64_t n);
std::string signedStr(int64_t n);  // "+3", "0", "-2"
std::pair<int32_t, bool> atoi(std::string_view text);
std::string ShortName(std::string_view name);
std::string GroupLabel(const Load& l);

}  // namespace kel
