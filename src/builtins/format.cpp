// format$ layouts. The layout is matched without case on its first 29 characters, in this order:
// "time", "timesec", "date?", "Currency1:", an "x" in the first two characters, else a numeric
// layout.
#include "builtins/format.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "builtins/dates.h"
#include "builtins/numfmt.h"
#include "builtins/strings.h"
#include "script/value.h"

namespace yorv::builtins {

namespace {

constexpr std::string_view kCurrencyPrefix = "currency1:";

bool digit(char ch) { return ch >= '0' && ch <= '9'; }

std::string hms(int h, int m, int s) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

std::string date(char layout, int32_t d, std::string_view whole) {
  Ymd v;
  if (!ValidDate(d, &v)) return "";
  std::string mShort(kMonthShort[v.month - 1]), mLong(kMonthLong[v.month - 1]);
  int wd = DayOfWeek(d);
  std::string wShort(kWeekdayShort[wd]), wLong(kWeekdayLong[wd]);
  char buf[64];
  switch (layout) {
    case '0': std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", v.month, v.day, v.year); break;
    case '1': std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", v.day, v.month, v.year); break;
    case '2': std::snprintf(buf, sizeof buf, "%s %02d, %04d", mShort.c_str(), v.day, v.year); break;
    case '3': std::snprintf(buf, sizeof buf, "%s %02d, %04d", mLong.c_str(), v.day, v.year); break;
    case '4': std::snprintf(buf, sizeof buf, "%s, %s %02d, %04d", wShort.c_str(), mShort.c_str(), v.day, v.year); break;
    case '5': std::snprintf(buf, sizeof buf, "%s, %s %02d, %04d", wLong.c_str(), mLong.c_str(), v.day, v.year); break;
    case '6': std::snprintf(buf, sizeof buf, "%02d %s %04d", v.day, mShort.c_str(), v.year); break;
    case '7': std::snprintf(buf, sizeof buf, "%02d %s %04d", v.day, mLong.c_str(), v.year); break;
    default: return std::string(whole);
  }
  return buf;
}

} // namespace

// The run of digits and points after the '%' is kept up to its second point (a second point would
// make a directive no formatter reads as one conversion); a missing precision becomes ".0"; "f"
// ends the layout. A width above 30 gives the fallback layout.
std::string NormaliseNumberLayout(std::string_view layout) {
  if (!layout.empty() && layout[0] == '%') layout.remove_prefix(1);
  size_t i = 0;
  bool point = false;
  for (; i < layout.size() && (digit(layout[i]) || (layout[i] == '.' && !point)); ++i)
    if (layout[i] == '.') point = true;
  std::string run(layout.substr(0, i));
  std::string widthDigits = run.substr(0, run.find('.'));
  if (widthDigits.size() > 9 || std::atol(widthDigits.c_str()) > kFormatWidthMax) return kFormatFallback;
  if (!point) run += ".0";
  else if (run.back() == '.') run += '0';
  return "%" + run + "f";
}

std::string InsertThousands(std::string_view number) {
  std::string s(number);
  size_t point = s.find('.');
  if (point == std::string::npos) return s;
  int run = 0;
  size_t commas = 0;
  for (size_t i = point; i-- > 0;) {
    if (s[i] == ' ') break;
    if (!digit(s[i])) {
      run = 0;
      continue;
    }
    if (++run == 3 && i > 0 && digit(s[i - 1])) {
      s.insert(i, 1, ',');
      run = 0;
      ++commas;
    }
  }
  size_t blanks = 0; // one leading blank per comma goes, so the field keeps its width
  while (blanks < commas && blanks < s.size() && s[blanks] == ' ') ++blanks;
  return s.substr(blanks);
}

std::string FormatNumber(const AppContext& c, std::string_view layout, double x) {
  std::string_view f = layout.substr(0, std::min(layout.size(), kFormatLayoutMax));
  int32_t i = script::TruncToInt(x);
  if (SameNoCase(f, "time")) return hms(i / 10000, i / 100 % 100, i % 100);
  if (SameNoCase(f, "timesec")) return hms(i / 3600, i / 60 % 60, i % 60);
  if (StartsNoCase(f, "date")) return date(f.size() > 4 ? f[4] : 0, i, layout);
  if (StartsNoCase(f, kCurrencyPrefix)) {
    std::string fmt = NormaliseNumberLayout(f.substr(kCurrencyPrefix.size()));
    return InsertThousands(FormatReal(c, fmt.c_str(), x));
  }
  if ((f.size() > 0 && LowerAscii(f[0]) == 'x') || (f.size() > 1 && LowerAscii(f[1]) == 'x')) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", (unsigned)i);
    return buf;
  }
  return FormatReal(c, NormaliseNumberLayout(f).c_str(), x);
}

} // namespace yorv::builtins
