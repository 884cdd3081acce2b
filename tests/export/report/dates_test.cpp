/*
 * Checks the date helpers used by the reports. parseDate accepts only DD.MM.YYYY with two-digit
 * day and month and a four-digit year, and allows white space around it. The tests also cover
 * formatting, conversion between calendar dates and day counts from 1970-01-01, Monday-based
 * weekdays with Russian names, month bounds, period titles, the " · " joiner, and a test clock
 * that replaces the real one until it is reset.
 */
#include <gtest/gtest.h>

#include "export/dates.h"

using namespace kel;

TEST(Dates, ParseDateIsStrict) {
  // One parse case: the input text, whether parsing must succeed, and the date expected when it
  // does.
  struct Case {
    const char* text;
    bool ok;
    Date want;
  };
  // Leap years follow the Gregorian rules: 2028 is leap, 2026 is not, and 1900 is not because a
  // century year must divide by 400. Any other separator, trailing text, a sign, or an empty or
  // blank string must fail.
  const Case cases[] = {
      {"05.03.2026", true, {2026, 3, 5}},
      {"  05.03.2026 \t", true, {2026, 3, 5}},
      {"\xC2\xA0" "05.03.2026\n", true, {2026, 3, 5}},  // no-break space is white space too
      {"29.02.2028", true, {2028, 2, 29}},
      {"31.12.1969", true, {1969, 12, 31}},
      {"5.3.2026", false, {}},
      {"05.3.2026", false, {}},
      {"05.03.26", false, {}},
      {"31.04.2026", false, {}},
      {"29.02.2026", false, {}},
      {"29.02.1900", false, {}},
      {"00.03.2026", false, {}},
      {"05.13.2026", false, {}},
      {"05-03-2026", false, {}},
      {"05.03.2026x", false, {}},
      {"05.0 .2026", false, {}},
      {"+5.03.2026", false, {}},
      {"", false, {}},
      {"   ", false, {}},
  };
  for (const auto& c : cases) {
    // parseDate returns the date and a success flag, unpacked here by structured binding.
    auto [t, ok] = parseDate(c.text);
    EXPECT_EQ(ok, c.ok) << c.text;
    // The date is compared only on success, because the failing cases leave want default-built.
    if (c.ok) {
      EXPECT_EQ(t, c.want) << c.text;
    }
  }
}

TEST(Dates, FormatRoundTrip) {
  // Day and month are padded to two digits and the year to four, so 987 becomes "0987".
  EXPECT_EQ(formatDate({2026, 3, 5}), "05.03.2026");
  EXPECT_EQ(formatDate({987, 1, 9}), "09.01.0987");
  EXPECT_EQ(formatDayMonth({2026, 11, 30}), "30.11");
  // 2000 is leap (it divides by 400) and 2100 is not, so its last February day is the 28th.
  for (const char* s : {"01.01.1970", "31.12.1969", "29.02.2000", "28.02.2100", "01.03.1600"}) {
    auto [t, ok] = parseDate(s);
    ASSERT_TRUE(ok) << s;
    EXPECT_EQ(formatDate(t), s);
  }
}

TEST(Dates, CivilDayArithmetic) {
  // Day 0 is 1970-01-01. For 2000-03-01: 30 years give 10950 days, plus 7 leap days (1972 to 1996)
  // makes 10957 to 2000-01-01, plus 31 + 29 = 11017.
  EXPECT_EQ(daysFromCivil({1970, 1, 1}), 0);
  EXPECT_EQ(daysFromCivil({1969, 12, 31}), -1);
  EXPECT_EQ(daysFromCivil({2000, 3, 1}), 11017);
  // every day from 1899 to 2101 goes there and back, one day apart
  int64_t start = daysFromCivil({1899, 1, 1});
  // prev starts one day before the loop, so the first step already checks ordering against
  // 1898-12-31.
  Date prev = civilFromDays(start - 1);
  // Each day count in the range must give a valid date that maps back to the same count and lies
  // strictly after the previous one. The range crosses 1900, 2000 and 2100.
  for (int64_t z = start; z < daysFromCivil({2101, 1, 1}); z++) {
    Date t = civilFromDays(z);
    ASSERT_TRUE(validDate(t.y, t.m, t.d)) << z;
    ASSERT_EQ(daysFromCivil(t), z);
    ASSERT_LT(prev, t);
    prev = t;
  }
  // over the spring and autumn clock changes of Europe a day is still one day
  EXPECT_EQ(addDays({2026, 3, 28}, 1), (Date{2026, 3, 29}));
  EXPECT_EQ(addDays({2026, 3, 29}, 1), (Date{2026, 3, 30}));
  EXPECT_EQ(addDays({2025, 10, 26}, 1), (Date{2025, 10, 27}));
  EXPECT_EQ(addDays({2028, 2, 28}, 1), (Date{2028, 2, 29}));
  // A negative count steps back across a year boundary.
  EXPECT_EQ(addDays({2026, 1, 1}, -1), (Date{2025, 12, 31}));
}

TEST(Dates, Weekdays) {
  // Numbering starts at 0 for Monday, so Wednesday is 2.
  EXPECT_EQ(weekdayNum({1969, 12, 31}), 2);
  EXPECT_EQ(weekdayRU({1969, 12, 31}), "Среда");
  EXPECT_EQ(weekdayRU({1970, 1, 1}), "Четверг");
  EXPECT_EQ(weekdayRU({2026, 3, 2}), "Понедельник");
  EXPECT_EQ(weekdayRU({2026, 3, 7}), "Суббота");
  EXPECT_EQ(weekdayRU({2026, 3, 8}), "Воскресенье");
  EXPECT_EQ(weekdayRU({1900, 1, 1}), "Понедельник");
  EXPECT_EQ(weekdayRU({1941, 6, 22}), "Воскресенье");
}

TEST(Dates, MonthBounds) {
  // Every day of February 2028 maps to the same range, which ends on the 29th.
  for (int d = 1; d <= 29; d++) {
    MonthRange r = MonthBounds({2028, 2, d});
    EXPECT_EQ(r.first, (Date{2028, 2, 1}));
    EXPECT_EQ(r.last, (Date{2028, 2, 29}));
  }
  EXPECT_EQ(MonthBounds({2026, 2, 14}).last, (Date{2026, 2, 28}));
  EXPECT_EQ(MonthBounds({1900, 2, 3}).last, (Date{1900, 2, 28}));
  EXPECT_EQ(MonthBounds({2000, 2, 3}).last, (Date{2000, 2, 29}));
  EXPECT_EQ(MonthBounds({2026, 4, 30}).last, (Date{2026, 4, 30}));
  EXPECT_EQ(MonthBounds({1969, 12, 31}).first, (Date{1969, 12, 1}));
  EXPECT_EQ(MonthBounds({1969, 12, 5}).last, (Date{1969, 12, 31}));
}

TEST(Dates, PeriodTitle) {
  // A range that covers exactly one whole calendar month gives the lower-case month name and the
  // year.
  EXPECT_EQ(periodTitle({2026, 2, 1}, {2026, 2, 28}), "февраль 2026");
  EXPECT_EQ(periodTitle({2026, 1, 1}, {2026, 1, 31}), "январь 2026");
  EXPECT_EQ(periodTitle({2028, 2, 1}, {2028, 2, 29}), "февраль 2028");
  EXPECT_EQ(periodTitle({2026, 12, 1}, {2026, 12, 31}), "декабрь 2026");
  // Any other range, including one a day short or one spanning two whole months, gives both dates
  // joined by " – ".
  EXPECT_EQ(periodTitle({2026, 2, 1}, {2026, 2, 27}), "01.02.2026 – 27.02.2026");
  EXPECT_EQ(periodTitle({2026, 2, 2}, {2026, 2, 28}), "02.02.2026 – 28.02.2026");
  EXPECT_EQ(periodTitle({2026, 3, 1}, {2026, 3, 15}), "01.03.2026 – 15.03.2026");
  EXPECT_EQ(periodTitle({2026, 3, 1}, {2026, 4, 30}), "01.03.2026 – 30.04.2026");
}

TEST(Dates, MonthNames) {
  // The array is indexed from 0 for January.
  EXPECT_STREQ(monthsNominative[0], "январь");
  EXPECT_STREQ(monthsNominative[4], "май");
  EXPECT_STREQ(monthsNominative[11], "декабрь");
}

TEST(Dates, Join2) {
  // " · " is put in only when both parts are non-empty.
  EXPECT_EQ(join2("", ""), "");
  EXPECT_EQ(join2("а", ""), "а");
  EXPECT_EQ(join2("", "б"), "б");
  EXPECT_EQ(join2("Иванов И.", "каб. 12"), "Иванов И. · каб. 12");
}

TEST(Dates, ClockStamps) {
  // The date, then hour 7 and minute 4; stampNow drops the seconds.
  LocalTime t{{2026, 3, 5}, 7, 4, 59};
  setClockForTest(&t);
  EXPECT_EQ(today(), (Date{2026, 3, 5}));
  EXPECT_EQ(stampNow(), "05.03.2026 07:04");
  // Resetting with nullptr puts the real clock back, so later tests do not read the fixed time.
  setClockForTest(nullptr);
  LocalTime now = localNow();
  // The real clock can only be checked for plausibility.
  EXPECT_TRUE(validDate(now.date.y, now.date.m, now.date.d));
  EXPECT_GE(now.date.y, 2024);
}
