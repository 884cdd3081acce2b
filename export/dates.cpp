/*
 * Converts dates to and from plain day counts using integer arithmetic, parses and prints the
 * dd.mm.yyyy form, and reads the local clock in one place. addDays, weekdayNum and the titles are
 * all built on daysFromCivil and civilFromDays. localNow returns the test clock when
 * setClockForTest has set one, and the system time otherwise; today and stampNow both read through
 * it.
 */
#include "export/dates.h"

#include <ctime>
#include <optional>

#include "model/model.h"
#include "model/text.h"

namespace kel {

const char* const monthsNominative[12] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                          "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

bool isLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int64_t y, int m) {
  static const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && isLeapYear(y) ? 29 : len[m - 1];
}

bool validDate(int64_t y, int m, int d) { return d >= 1 && d <= daysInMonth(y, m); }

// Eras of 400 years (146097 days), counted from 1 March so the leap day ends the year.
int64_t daysFromCivil(Date t) {
  // January and February count as the end of the previous year, so the leap day falls last. Worked
  // for 01.01.1970: y 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, and 4·146097 + 135080 −
  // 719468 = 0.
  int64_t y = int64_t(t.y) - (t.m <= 2 ? 1 : 0);
  // Integer division truncates toward zero, so negative years are shifted by 399 to round the era
  // down; year −1 gives era −1, not 0.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (int64_t(t.m) + 9) % 12;  // March 0 ... February 11
  int64_t doy = (153 * mp + 2) / 5 + t.d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Date civilFromDays(int64_t z) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return Date{int32_t(y), int32_t(m), int32_t(d)};
}

Date addDays(Date t, int64_t n) { return civilFromDays(daysFromCivil(t) + n); }

int weekdayNum(Date t) {
  // 01.01.1970 was a Thursday (3).
  int64_t w = (daysFromCivil(t) + 3) % 7;
  // The % operator keeps the dividend's sign, so days before 1970 give −6..−1 and are lifted into
  // range; 31.12.1969 is day −1, and (−1+3)%7 = 2, a Wednesday.
  return int(w < 0 ? w + 7 : w);
}

std::pair<Date, bool> parseDate(std::string_view text) {
  std::string_view s = trimSpace(text);
  // "5.3.2026" has 8 characters and fails here, before any digit is read.
  if (s.size() != 10 || s[2] != '.' || s[5] != '.') return {Date{}, false};
  auto num = [&](size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; i++) {
      if (s[i] < '0' || s[i] > '9') return false;
      out = out * 10 + (s[i] - '0');
    }
    return true;
  };
  int d = 0, m = 0, y = 0;
  if (!num(0, 2, d) || !num(3, 2, m) || !num(6, 4, y)) return {Date{}, false};
  if (!validDate(y, m, d)) return {Date{}, false};
  return {Date{y, m, d}, true};
}

namespace {

void put2(std::string& out, int v) {
  out += char('0' + (v / 10) % 10);
  out += char('0' + v % 10);
}

void putYear(std::string& out, int32_t y) {
  if (y < 0) {
    out += '-';
    y = -y;
  }
  std::string digits = itoa(y);
  // Pads to four digits after the sign, so year 5 prints as "0005" and −5 as "-0005".
  if (digits.size() < 4) out.append(4 - digits.size(), '0');
  out += digits;
}

}  // namespace

std::string formatDayMonth(Date t) {
  std::string out;
  put2(out, t.d);
  out += '.';
  put2(out, t.m);
  return out;
}

std::string formatDate(Date t) {
  std::string out = formatDayMonth(t);
  out += '.';
  putYear(out, t.y);
  return out;
}

std::string weekdayRU(Date t) {
  int w = weekdayNum(t);
  return w < kWeekDays ? dayName(w) : "Воскресенье";
}

std::string join2(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string out(a);
  out += " · ";
  out += b;
  return out;
}

MonthRange MonthBounds(Date t) {
  Date first{t.y, t.m, 1};
  Date last{t.y, t.m, daysInMonth(t.y, t.m)};
  return {first, last};
}

std::string periodTitle(Date from, Date to) {
  MonthRange mb = MonthBounds(from);
  // Only a span running from the first day to the last day of one month gets the month-name title;
  // the month check keeps the array index in bounds.
  if (from == mb.first && to == mb.last && from.m >= 1 && from.m <= 12)
    return std::string(monthsNominative[from.m - 1]) + " " + itoa(from.y);
  return formatDate(from) + " – " + formatDate(to);
}

namespace {
std::optional<LocalTime> fixedClock;
}

void setClockForTest(const LocalTime* t) {
  if (t)
    fixedClock = *t;
  else
    fixedClock.reset();
}

LocalTime localNow() {
  if (fixedClock) return *fixedClock;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  // If the conversion fails, midnight of 01.01.1970 is returned instead of an error.
  if (localtime_s(&tm, &now) != 0) return LocalTime{Date{1970, 1, 1}, 0, 0, 0};
#else
  if (!localtime_r(&now, &tm)) return LocalTime{Date{1970, 1, 1}, 0, 0, 0};
#endif
  return LocalTime{Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Date today() { return localNow().date; }

std::string formatStamp(const LocalTime& t) {
  std::string out = formatDate(t.date);
  out += ' ';
  put2(out, t.hour);
  out += ':';
  put2(out, t.minute);
  return out;
}

std::string stampNow() { return formatStamp(localNow()); }

}  // namespace kel
