// format$ layouts (time, dates, currency, hexadecimal, numeric) and ftoa$.
#include <gtest/gtest.h>

#include "builtins/format.h"
#include "builtins/strings.h"
#include "test_support.h"

namespace yorv::builtins {
namespace {

class BuiltinsFormat : public test::ContextTest {};

// Layout names match whatever their case. "time" reads the number as hhmmss, so 93005 gives
// 09:30:05, while "TimeSec" reads seconds, so 3725 is 1 h 2 m 5 s. The date layouts read yyyymmdd.
// A day that does not exist (2023-02-29) gives an empty string, and an unknown date layout returns
// the layout text itself.
TEST_F(BuiltinsFormat, Layouts) {
  struct Case {
    const char* layout;
    double x;
    const char* want;
  } cases[] = {
      {"time", 93005, "09:30:05"},
      {"TimeSec", 3725, "01:02:05"},
      {"date0", 20240105, "01/05/2024"},
      {"date1", 20240105, "05/01/2024"},
      {"DATE2", 20240105, "Jan 05, 2024"},
      {"date3", 20240105, "January 05, 2024"},
      {"date4", 20240105, "Fri, Jan 05, 2024"},
      {"date5", 20240105, "Friday, January 05, 2024"},
      {"date6", 20240105, "05 Jan 2024"},
      {"date7", 20240105, "05 January 2024"},
      {"date4", 20240229, "Thu, Feb 29, 2024"},
      {"date4", 20230229, ""},
      {"date9", 20240105, "date9"},
      {"date", 20240105, "date"},
      {"Currency1:%12.2", 1234567.891, "1,234,567.89"},
      {"Currency1:%10.2", -123, "   -123.00"},
      {"currency1:%14.2", -1234567.5, " -1,234,567.50"},
      {"Currency1:%6.2", 1234567.891, "1,234,567.89"}, // no blanks left: the text grows
      {"Currency1:%12.0", 1234567, "     1234567"},    // no point, no commas
      {"x", 255.9, "ff"},
      {"%X", 4096, "1000"},
      {"10.2", 3.14159, "      3.14"},
      {"%8", 2.5, "       3"},
      {"%6.", 1.25, "     1"},
      {"%40.2", 1, "      1.00"},
      {"abc", 1.5, "2"},
  };
  // Streaming the layout and value makes a failing row name its own case.
  for (const Case& t : cases) EXPECT_EQ(FormatNumber(*c, t.layout, t.x), t.want) << t.layout << " " << t.x;
}

// A width of 30 is kept while 40 becomes 10, a missing precision becomes 0, text after the
// precision is dropped, and "1.2.3" keeps only its first two numbers.
TEST(BuiltinsFormatLayout, Normalise) {
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"10.2", "%10.2f"}, {"%8", "%8.0f"}, {"%6.", "%6.0f"},  {"%40.2", "%10.2f"},
      {"%5.2xyz", "%5.2f"}, {"1.2.3", "%1.2f"}, {"", "%.0f"}, {"%30.1", "%30.1f"},
  };
  for (const Case& t : cases) EXPECT_EQ(NormaliseNumberLayout(t.in), t.want) << t.in;
}

// Precisions 0 and 13 both fall back to two decimals. Precision 12 still stops at nine digits, so
// a third prints as 0.333333333.
TEST_F(BuiltinsFormat, Ftoa) {
  EXPECT_EQ(Ftoa(*c, 2.5, 0), "2.50");
  EXPECT_EQ(Ftoa(*c, 2.5, 13), "2.50");
  EXPECT_EQ(Ftoa(*c, 3.14159, 3), "3.142");
  EXPECT_EQ(Ftoa(*c, 1.0 / 3, 12), "0.333333333");
}

} // namespace
} // namespace yorv::builtins
