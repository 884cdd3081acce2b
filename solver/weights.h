// The solver's cost weights and search constants, in one place.
#pragma once
#include <cstdint>

#include "model/model.h"

namespace kel {

// ---- cost of a class-day ----
constexpr double kCostUnevenDay = 8.0;  // per lesson the day is off the class's daily average
constexpr int kCostClassGap = 90;       // per free period between a class's first and last lesson
constexpr int kCostLateStart = 25;      // per period the first lesson comes after the class's start
constexpr int kCostIdleGroup = 12;      // per group sitting idle in a period split into groups
constexpr double kCostDifficulty = 1.6; // per point of difficulty off the day's target
constexpr int kCostRepeatNear = 2;      // a subject again right after its previous block that day
constexpr int kCostRepeatFar = 14;      // a subject again later the same day
constexpr int kCostNextDay = 5;         // a light subject (few weekly hours) on two days running
// difficulty targets of the days Monday to Saturday, relative to each other
constexpr double kDayWeight[kWeekDays] = {0.92, 1.08, 1.12, 1.00, 0.88, 0.80};

// ---- cost of a teacher-day ----
constexpr double kCostWindow[3] = {4, 12, 30};  // per window, by the project's window weight 0, 1, 2
constexpr double kCostNoGapWindow = 140.0;      // per window more for a teacher who asked for none
constexpr double kCostMethodDayLesson = 70.0;   // per lesson on the automatic method day
constexpr double kCostAvoided = 45.0;           // per lesson in a period the teacher would rather not teach
constexpr double kCostTeacherUneven = 3.0;      // per lesson the day is off the teacher's daily average
constexpr double kCostSingleLesson = 10.0;      // a day with one lesson for a teacher of 2 or more a day
constexpr double kSingleLessonAvg = 2;          // the daily average from which a single lesson costs

// ---- the whole timetable ----
constexpr double kCostUnplacedHour = 4000.0;  // per hour left unplaced

// ---- greedy start ----
constexpr double kGreedyDouble = 6.0;        // how much earlier a double period goes, per period
constexpr double kGreedyTeacherHours = 0.3;  // how much earlier per weekly hour of its teacher
constexpr double kGreedyNoise = 4.0;         // random spread added to a place's cost

// ---- annealing ----
constexpr double kTempStart = 45.0;              // temperature at the start
constexpr double kTempEndRatio = 1.0 / 300.0;    // end temperature over start temperature
constexpr int64_t kCheckEvery = 512;             // steps between clock, stop and temperature checks
constexpr int64_t kRecostEvery = int64_t(1) << 20;  // steps between recomputing the whole cost
constexpr int64_t kReportEveryNs = 120'000'000;  // at least this long between progress reports
constexpr int kUnplacedPicks = 24;               // tries to draw an unplaced block
constexpr int kMaxBlockers = 2;                  // a step evicts at most this many blocks
constexpr double kBestMargin = 1e-9;             // how much lower a new best must be

}  // namespace kel
