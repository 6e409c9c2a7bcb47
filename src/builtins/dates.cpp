// Calendar arithmetic over a day count (days since 1970-01-01, proleptic Gregorian), so that
// adding days crosses months and years without tables of their own.
#include "builtins/dates.h"

#include <utility>

#include "host/context.h"
#include "platform/system.h"

namespace yorv::builtins {

const std::string_view kMonthShort[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::string_view kMonthLong[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
const std::string_view kWeekdayShort[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::string_view kWeekdayLong[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int32_t kDateMin = 10000000; // the smallest 8-digit number
constexpr int32_t kDateMax = 99999999;
constexpr int kDayFixTries = 5;        // dateadd lowers an invalid day at most this often

// Days since 1970-01-01 of a civil date (H. Hinnant's days_from_civil).
int64_t daysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = (int)(doy - (153 * mp + 2) / 5 + 1);
  m = (int)(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// yyyymmdd of a computed date; years far outside 0..9999 wrap into an invalid int32 on purpose
// (the result is then just not a date).
int32_t pack(int64_t y, int64_t m, int64_t d) { return (int32_t)(uint32_t)(uint64_t)(y * 10000 + m * 100 + d); }

} // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[month - 1];
}

bool ValidDate(int32_t d, Ymd* out) {
  if (d < kDateMin || d > kDateMax) return false;
  Ymd v{d / 10000, d / 100 % 100, d % 100};
  if (v.month < 1 || v.month > 12 || v.day < 1 || v.day > DaysInMonth(v.year, v.month)) return false;
  if (out) *out = v;
  return true;
}

int32_t ChkDate(int32_t d) { return ValidDate(d) ? 1 : 0; }

int32_t DayOfWeek(int32_t d) {
  Ymd v;
  if (!ValidDate(d, &v)) return -1;
  int64_t days = daysFromCivil(v.year, v.month, v.day);
  return (int32_t)(((days + 4) % 7 + 7) % 7); // 1970-01-01 was a Thursday
}

int32_t DateAdd(int32_t d, int32_t n, int32_t unit) {
  Ymd v;
  if (!ValidDate(d, &v)) return 0;
  int64_t y = v.year, m = v.month, day = v.day;
  switch (unit) {
    case kUnitDays: {
      int mm, dd;
      civilFromDays(daysFromCivil(y, (int)m, (int)day) + n, y, mm, dd);
      return pack(y, mm, dd);
    }
    case kUnitMonths: {
      int64_t total = y * 12 + (m - 1) + n;
      y = total >= 0 ? total / 12 : (total - 11) / 12;
      m = total - y * 12 + 1;
      break;
    }
    case kUnitYears: y += n; break;
    default: return d;
  }
  int32_t r = pack(y, m, day);
  for (int i = 0; i < kDayFixTries && !ValidDate(r); ++i) r = pack(y, m, --day);
  return r;
}

int32_t DateDiff(int32_t d1, int32_t d2, int32_t unit) {
  Ymd a, b;
  if (!ValidDate(d1, &a) || !ValidDate(d2, &b)) return 0;
  int sign = 1;
  if (d2 < d1) { // order them; the sign comes back at the end
    std::swap(a, b);
    sign = -1;
  }
  int64_t r;
  switch (unit) {
    case kUnitDays: r = daysFromCivil(b.year, b.month, b.day) - daysFromCivil(a.year, a.month, a.day); break;
    case kUnitMonths: r = (int64_t)(b.year - a.year) * 12 + b.month - a.month; break;
    case kUnitYears: r = b.year - a.year; break;
    default: return 0;
  }
  return (int32_t)(sign * r);
}

int32_t TodayBuiltin(AppContext&) {
  platform::LocalTime t = platform::NowLocal();
  return t.year * 10000 + t.month * 100 + t.day;
}

int32_t TimeBuiltin(AppContext&) {
  platform::LocalTime t = platform::NowLocal();
  return t.hour * 10000 + t.minute * 100 + t.second;
}

int32_t DateValBuiltin(AppContext& c) { return c.builtins.dateBoxValue; }

} // namespace yorv::builtins
