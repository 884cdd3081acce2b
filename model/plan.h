// Figures of the teaching plan: the grade of a class, the weekly maximum of lessons by grade,
// a subject's weekly hours in a class, and the teacher tariff (each teacher's load lines).
//
//   auto norm = kel::ClassNorm(*project, *cls);          // {29, "для 5-х классов при 5-дневке"}
//   auto [hours, split] = kel::ClassSubjectHours(*project, classID, subjectID);
//   for (auto& row : kel::Tariff(*project)) row.What(), kel::signedStr(row.Diff());
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace kel {

// The grade read from the leading digits of a class name (blanks around are ignored):
// "5А" and " 05 Б " give 5, "11" 11; "12Б", "111", "А5" and a name whose leading digits are
// of another script give 0.
int ClassGrade(std::string_view name);

// The largest number of lessons a week for grade 1-11 (one table for weeks of fewer than six
// days, one for six); 0 for any other grade.
int SanPiNMax(int grade, int days);

struct ClassNormInfo {
  int Max = 0;          // 0 when the class has no grade 1-11
  std::string Caption;  // "для 5-х классов при 5-дневке", empty without a grade
};
ClassNormInfo ClassNorm(const Project& p, const Class& c);

// A subject's weekly hours in a class as the plan tables show them: the whole-class hours
// plus the largest sum of one group (a group is the pair Group, GroupsOf). Split is true when
// at least one load of the pair is a group load.
struct SubjectHours {
  int64_t Hours = 0;
  bool Split = false;
};
SubjectHours ClassSubjectHours(const Project& p, int32_t classID, int32_t subjectID);

// The subjects that occur in at least one load, in project order.
std::vector<SubjectP> PlanSubjects(const Project& p);

// One load line of a tariff row.
struct TariffItem {
  std::string Class;    // ClassName ("—" when missing)
  std::string Subject;  // SubjectShort ("—" when missing)
  std::string Group;    // "гр. 1" for a group load, empty for the whole class
  int32_t Hours = 0;
};

// One teacher's tariff line.
struct TariffRow {
  TeacherP T;                    // borrowed from the project
  int64_t Hours = 0;             // all the teacher's loads, every group load counted
  int32_t Classes = 0;           // distinct class IDs among them
  std::vector<TariffItem> Items; // by grade, then class name

  // "5А Мат. 5, 7Б Англ. (гр. 1) 3"; the items after the text has passed most bytes are left out.
  std::string What(size_t most = std::string::npos) const;
  // Hours minus the teacher's rate; shown through signedStr.
  int64_t Diff() const;
};

// One row per teacher, sorted stably by the lower-cased name in code-point order (ё after я).
std::vector<TariffRow> Tariff(const Project& p);

}  // namespace kel
