// Dates (integers yyyymmdd) and times (HHMMSS): validity, weekday, calendar arithmetic and the
// clock built-ins, with the month and weekday name tables that format$ also uses (format.h).
#pragma once
#include <cstdint>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::builtins {

extern const std::string_view kMonthShort[12];
extern const std::string_view kMonthLong[12];
extern const std::string_view kWeekdayShort[7]; // index 0 = Sunday
extern const std::string_view kWeekdayLong[7];

// Units of dateadd and datediff.
enum DateUnit : int { kUnitDays = 0, kUnitMonths = 1, kUnitYears = 2 };

struct Ymd {
  int year = 0, month = 0, day = 0; // month 1..12, day 1..31
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month); // 0 for a month outside 1..12

// chkdate: a valid date has exactly 8 decimal digits (so years 1000..9999), a month 1..12 and a
// day within the month. Splits d into out when valid.
bool ValidDate(int32_t d, Ymd* out = nullptr);
int32_t ChkDate(int32_t d); // 1 or 0

// dayofweek: 0 (Sunday) .. 6; -1 for an invalid date.
int32_t DayOfWeek(int32_t d);

// dateadd: d moved by n days, months or years (months and years keep the day, lowering it by one
// at most 5 times while the date is invalid). 0 for an invalid d; an unknown unit gives d.
int32_t DateAdd(int32_t d, int32_t n, int32_t unit);

// datediff: d2 - d1 in days, whole months (days ignored) or years (months and days ignored);
// 0 when a date is invalid or the unit unknown.
int32_t DateDiff(int32_t d1, int32_t d2, int32_t unit);

// date / time: the local date as yyyymmdd and the local time as HHMMSS.
int32_t TodayBuiltin(AppContext& c);
int32_t TimeBuiltin(AppContext& c);
// dateval: the date chosen in the last date box, 0 when none.
int32_t DateValBuiltin(AppContext& c);

} // namespace yorv::builtins
