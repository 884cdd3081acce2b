// Checks of the school's source data before a timetable is built, and the judgement of one
// teacher's weekly hours against the rate.
//
//   auto issues = kel::Validate(*project);   // never empty; errors first
//   auto [state, diff] = kel::LoadState(hours, teacher.Rate);
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"

namespace kel {

// One finding. Level 2 is an error (the solve command asks before going on), 1 a warning,
// 0 the single line saying that nothing was found.
struct Issue {
  int Level = 0;
  std::string Text;
};

// All findings in a fixed order, stably sorted by level, highest first. Reads the project as
// Normalize left it and changes nothing.
std::vector<Issue> Validate(const Project& p);

// A teacher's weekly hours against the rate (a rate of 0 or below counts as 18):
// underloaded below rate-2 (Diff = rate-hours), overloaded above 1.5×rate (Diff = hours-rate),
// else normal (Diff 0).
enum : int { LoadNormal = 0, LoadUnder = 1, LoadOver = 2 };
struct LoadJudgement {
  int State = LoadNormal;
  int64_t Diff = 0;
};
LoadJudgement LoadState(int64_t hours, int32_t rate);
// "20 из 18", "15 из 18 · недогруз 3", "28 из 18 · перегруз 10"; the rate is written as passed.
std::string LoadText(int64_t hours, int32_t rate);

// The figures the checks compare. Available lessons of a class: over the week's days, the
// smaller of MaxPerDay and the open periods from max(Start, 0) to the end of the day.
int64_t ClassAvailable(const Project& p, const Class& c);
// Available lessons of a teacher: as for a class from period 0, leaving out a fixed method day.
int64_t TeacherAvailable(const Project& p, const Teacher& t);
// Capacity × the lessons of the week.
int64_t RoomCapacity(const Project& p, const Room& r);
// The hours of all loads whose EffRoom is roomID.
int64_t RoomHours(const Project& p, int32_t roomID);

}  // namespace kel
