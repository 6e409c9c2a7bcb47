// The own number formatter: fixed notation, precision cap, half-up rounding with carry, "NaN",
// field limits, the integer and string conversions, and the *UseNativeSprintf switch.
#include <gtest/gtest.h>

#include <string>

#include "builtins/numfmt.h"
#include "host/osvars.h"
#include "test_support.h"

namespace yorv::builtins {
namespace {

std::string own(const char* fmt, double x) {
  char buf[256];
  OwnFormat(buf, sizeof buf, fmt, x);
  return buf;
}

std::string ownInt(const char* fmt, int x) {
  char buf[256];
  OwnFormat(buf, sizeof buf, fmt, x);
  return buf;
}

TEST(BuiltinsNumFmt, Floats) {
  struct Case {
    const char* fmt;
    double x;
    const char* want;
  } cases[] = {
      {"%.0f", 2.5, "3"},                    // half up, where the C library gives 2
      {"%.2f", 0.125, "0.13"},
      {"%-8.1f|", 2.25, "2.3     |"},
      {"%.2f", 9.999, "10.00"},              // carry into the integer part
      {"%.2f", -9.999, "-10.00"},
      {"%f", 1.5, "1.500000"},               // default precision 6
      {"%.12f", 1.5, "1.500000000"},         // capped at 9
      {"%10.2f", 3.14159, "      3.14"},
      {"%08.2f", -1.5, "-0001.50"},
      {"%+.1f", 1.0, "+1.0"},
      {"% .1f", 1.0, " 1.0"},
      {"%#.0f", 3.0, "3."},
      {"%e", 12.5, "12.500000"},             // always fixed notation
      {"%f", 1999999999.0, "1999999999.000000"},
      {"%f", 2000000000.0, "NaN"},
      {"%5.0f", -3e12, "  NaN"},
      {"%300f", 1.0, "    1.000000"},        // width above 200: width 12, precision 6
      {"%.500f", 1.0, "    1.000000"},
      {"%g", 0.5, "0.5"},
      {"%g", 100.0, "100"},
      {"%g", 1234567.0, "1234567"},
      {"%.3g", 3.14159, "3.14"},
      {"%g", 0.000123, "0.000123"},
      {"%#g", 1.5, "1.50000"},
  };
  for (const Case& t : cases) EXPECT_EQ(own(t.fmt, t.x), t.want) << t.fmt << " " << t.x;
}

TEST(BuiltinsNumFmt, IntegersAndText) {
  struct Case {
    const char* fmt;
    int x;
    const char* want;
  } cases[] = {
      {"%d", -42, "-42"},     {"%5d", 42, "   42"},     {"%-5d|", 42, "42   |"}, {"%05d", -42, "-0042"},
      {"%.3d", 7, "007"},     {"%x", 255, "ff"},        {"%#X", 255, "0XFF"},    {"%o", 8, "10"},
      {"%#o", 8, "010"},      {"%u", -1, "4294967295"}, {"%hd", 65537, "1"},     {"%c", 65, "A"},
      {"%d%%", 5, "5%"},      {"%i", 0, "0"},
  };
  for (const Case& t : cases) EXPECT_EQ(ownInt(t.fmt, t.x), t.want) << t.fmt;

  char buf[64];
  OwnFormat(buf, sizeof buf, "%s|%.3s|%*d|%-*d|", (const char*)nullptr, "abcdef", 4, 7, 3, 8);
  EXPECT_STREQ(buf, "(null)|abc|   7|8  |");
  int n = 0;
  OwnFormat(buf, sizeof buf, "ab%ncd", &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(OwnFormat(buf, 5, "%s", "abcdefgh"), 4); // stops at size - 1, NUL-terminated
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(OwnFormat(buf, 1, "%d", 12345), 0);
  EXPECT_STREQ(buf, "");
}

class BuiltinsNumFmtContext : public test::ContextTest {};

TEST_F(BuiltinsNumFmtContext, NativeSwitch) {
  EXPECT_EQ(FormatReal(*c, "%.0f", 2.5), "3");
  gProcessOptions.useNativeSprintf = 1;
  EXPECT_EQ(FormatReal(*c, "%.0f", 2.5), "2"); // the C library rounds the tie to even
  EXPECT_EQ(FormatReal(*c, "%.2e", 1250.0), "1.25e+03");
  gProcessOptions.useNativeSprintf = 0;
}

} // namespace
} // namespace yorv::builtins
