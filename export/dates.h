// Calendar dates with their own arithmetic (no C library time functions, so dates before 1970
// and days around daylight-saving changes behave), the date texts of the substitutions, month
// names, and the one place that reads the local clock.
#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace kel {

// A civil day (proleptic Gregorian). The zero value is no date.
struct Date {
  int32_t y = 0;
  int32_t m = 0;  // 1..12
  int32_t d = 0;  // 1..31
  auto operator<=>(const Date&) const = default;
};

bool isLeapYear(int64_t y);
// 0 for a month outside 1..12.
int daysInMonth(int64_t y, int m);
bool validDate(int64_t y, int m, int d);

// Days since 01.01.1970 (negative before it), and back.
int64_t daysFromCivil(Date t);
Date civilFromDays(int64_t days);
Date addDays(Date t, int64_t n);
// Monday 0 ... Sunday 6.
int weekdayNum(Date t);

// "dd.mm.yyyy": two-digit day and month, four-digit year, surrounding white space ignored; the
// day must exist in its month. ok is false for anything else ("5.3.2026", "31.04.2026").
std::pair<Date, bool> parseDate(std::string_view text);
// The same form back: "05.03.2026".
std::string formatDate(Date t);
// "05.03": the day and month of a date.
std::string formatDayMonth(Date t);

// The full Russian weekday name; "Воскресенье" for a Sunday.
std::string weekdayRU(Date t);

// b when a is empty, a when b is empty, else a + " · " + b.
std::string join2(std::string_view a, std::string_view b);

extern const char* const monthsNominative[12];

struct MonthRange {
  Date first;
  Date last;
};
// The first and the last day of t's month.
MonthRange MonthBounds(Date t);

// "март 2026" for a whole calendar month, else "01.03.2026 – 15.03.2026".
std::string periodTitle(Date from, Date to);

// The local clock, read only for "today" and for the time stamps of written pages.
struct LocalTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
LocalTime localNow();
Date today();
// "dd.mm.yyyy hh:mm" of the current local time.
std::string stampNow();
std::string formatStamp(const LocalTime& t);
// Tests fix the clock with this; null returns to the real clock.
void setClockForTest(const LocalTime* t);

}  // namespace kel
