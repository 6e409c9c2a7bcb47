// Date validity, weekdays and calendar arithmetic of chkdate, dayofweek, dateadd and datediff.
#include <gtest/gtest.h>

#include "builtins/dates.h"

namespace yorv::builtins {
namespace {

// Dates are yyyymmdd integers. An invalid date gives ChkDate 0 and DayOfWeek -1; invalid means a
// bad month or day, 29 February in a non-leap year, a negative value, zero or a seven-digit
// number. 1900 is not a leap year but 2000 is. Weekdays count from Sunday as 0, so 5 January 2024,
// a Friday, gives 5.
TEST(BuiltinsDates, ChkDateAndWeekday) {
  struct Case {
    int32_t d;
    int32_t valid;
    int32_t weekday;
  } cases[] = {
      {20240229, 1, 4},  {20240105, 1, 5}, {19700101, 1, 4}, {99991231, 1, 5},   {20000229, 1, 2},
      {19000229, 0, -1}, {20230229, 0, -1}, {2024131, 0, -1}, {20241301, 0, -1}, {20240100, 0, -1},
      {-20240101, 0, -1}, {0, 0, -1},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(ChkDate(t.d), t.valid) << t.d;
    EXPECT_EQ(DayOfWeek(t.d), t.weekday) << t.d;
  }
}

// Month and year steps clamp to the last day of the target month: 31 January plus one month gives
// 29 February in 2024 and 28 February in 2023. The unknown unit 7 returns the date unchanged, and
// an invalid date returns 0.
TEST(BuiltinsDates, DateAdd) {
  struct Case {
    int32_t d, n, unit, want;
  } cases[] = {
      {20240131, 1, kUnitMonths, 20240229}, {20230131, 1, kUnitMonths, 20230228},
      {20241231, 1, kUnitDays, 20250101},   {20240101, -1, kUnitDays, 20231231},
      {20240229, 1, kUnitYears, 20250228},  {20240315, -3, kUnitMonths, 20231215},
      {20240331, -1, kUnitMonths, 20240229}, {20240101, 366, kUnitDays, 20250101},
      {20240131, 1, 7, 20240131},           {2024131, 1, kUnitDays, 0},
  };
  for (const Case& t : cases) EXPECT_EQ(DateAdd(t.d, t.n, t.unit), t.want) << t.d << " " << t.n << " " << t.unit;
}

// The result is d2 minus d1 in the unit, so a later d1 gives a negative count. Months and years
// count calendar boundaries crossed: 31 December to 1 January is one year, while 1 January to 31
// December of the same year is none. An unknown unit or an invalid date gives 0.
TEST(BuiltinsDates, DateDiff) {
  struct Case {
    int32_t d1, d2, unit, want;
  } cases[] = {
      {20240301, 20240201, kUnitDays, -29}, {20240301, 20240201, kUnitMonths, -1},
      {20240101, 20240301, kUnitDays, 60},  {20240115, 20240214, kUnitMonths, 1},
      {20240101, 20241231, kUnitYears, 0},  {20231231, 20240101, kUnitYears, 1},
      {20231231, 20240101, kUnitMonths, 1}, {20240101, 20240102, 5, 0},
      {20230229, 20240101, kUnitDays, 0},
  };
  for (const Case& t : cases) EXPECT_EQ(DateDiff(t.d1, t.d2, t.unit), t.want) << t.d1 << " " << t.d2 << " " << t.unit;
}

} // namespace
} // namespace yorv::builtins
