// The table import: a grid of texts (a read table) turned into classes, teachers, subjects,
// rooms and load lines of a project, and the template workbook that shows the expected
// columns.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/table.h"
#include "export/xlsx.h"
#include "model/model.h"

namespace kel {

constexpr size_t kImportErrorTexts = 50;  // row error texts kept

struct ImportResult {
  std::string TableKind;  // "нагрузка", "учителя", "предметы" or "классы"
  int32_t DataRows = 0;
  int32_t NewClasses = 0;
  int32_t NewTeachers = 0;
  int32_t NewSubjects = 0;
  int32_t NewRooms = 0;
  int32_t NewLoads = 0;
  int32_t Updated = 0;
  std::vector<std::string> Errors;  // the first 50 row errors
  int32_t FaultyRows = 0;           // every row with an error, also those beyond the kept texts

  // What was added and updated, one line each.
  std::string Summary() const;
};

struct ImportOutcome {
  ImportResult result;
  Error err;  // set: nothing was changed
};

extern const char* const kImportNoHeader;
extern const char* const kImportNeedHours;

// Applies a table to the project in place and normalises it.
ImportOutcome ImportTable(Project& p, const Table& table);
// The import on an independent copy, to show what it would do; p stays untouched.
ImportOutcome PreviewImport(const Project& p, const Table& table);

// An independent deep copy through the project file's form, not normalised.
ProjectP cloneProject(const Project& p);

// The template workbook: the load sheet with example rows and a sheet of hints.
Error WriteImportTemplate(const std::string& path, const ExportColors& colors = {});

// ---- the import's own steps

// ё folded to е (before lower-casing, so Ё stays), white space collapsed, lower-cased.
std::string norm(std::string_view s);
// A row's cell with white space collapsed; empty beyond the row or for a negative column.
std::string cell(const TableRow& row, int col);

// Column positions of the roles a header row names; -1 for an absent role.
struct ImportCols {
  int rate = -1, cls = -1, subject = -1, teacher = -1, hours = -1, group = -1, room = -1, shortName = -1;
  // a class, subject or teacher column: the row can be a header
  bool any() const { return cls >= 0 || subject >= 0 || teacher >= 0; }
  int count() const;
};
ImportCols detectCols(const TableRow& header);

struct HoursValue {
  int32_t hours = 0;
  bool ok = false;
};
// A decimal number of hours 0..60 ("," or "." as the point), rounded half up.
HoursValue parseHours(std::string_view s);

struct GroupValue {
  int32_t group = 0, groups = 0;  // 0, 0: the whole class
  bool ok = false;
};
// "1/2", "группа 2 из 3", "2 3"; empty, "весь …", "-" and "—" mean the whole class.
GroupValue parseGroup(std::string_view s);

// The get-or-create operations of one import: each finds the first matching record or
// appends a new one with the import's defaults, counting it in the result. The lookups go
// through hash indexes of the project's lists, built on first use and kept up to date with
// what the import appends (the import changes no names), so a large table costs no more per
// row than a small one.
class ImportBook {
 public:
  ImportBook(Project& p, ImportResult& r) : p_(p), r_(r) {}
  ClassP classByName(std::string_view name);
  SubjectP subjectByName(std::string_view name, std::string_view shortName);
  TeacherP teacherByName(std::string_view name, int32_t rate);
  RoomP roomByName(std::string_view name);
  // The first load of the class, subject and group whose teacher is tid, or none, or any when
  // tid is 0; null when there is none.
  LoadP loadFor(int32_t cls, int32_t subject, int32_t group, int32_t tid);
  // A load the import appended to the project's list.
  void addLoad(const LoadP& l);

 private:
  struct Surname {
    TeacherP first;
    int hits = 0;
  };
  struct LoadKey {
    int32_t cls, subject, group;
    bool operator==(const LoadKey&) const = default;
  };
  struct LoadKeyHash {
    size_t operator()(const LoadKey& k) const;
  };
  void indexClass(const ClassP& c);
  void indexSubject(const SubjectP& s);
  void indexTeacher(const TeacherP& t);
  void indexRoom(const RoomP& r);
  void indexLoad(const LoadP& l);
  Project& p_;
  ImportResult& r_;
  bool classesIndexed_ = false, subjectsIndexed_ = false, teachersIndexed_ = false, roomsIndexed_ = false,
       loadsIndexed_ = false;
  std::unordered_map<std::string, ClassP> classes_;      // by folded normal name
  std::unordered_map<std::string, SubjectP> subjects_;   // by normal name and short name
  std::unordered_map<std::string, TeacherP> teachers_;   // by normal name and short name
  std::unordered_map<std::string, Surname> surnames_;    // by the normal name's first word
  std::unordered_map<std::string, RoomP> rooms_;         // by normal name
  std::unordered_map<LoadKey, std::vector<LoadP>, LoadKeyHash> loads_;
};

}  // namespace kel
