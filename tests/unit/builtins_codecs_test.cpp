// The text codecs: Base64 lines and strict decoding, quoted-printable line breaks and escapes,
// URL coding with its limit, hex pairs; each also round-trips any bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "builtins/base64.h"
#include "builtins/hex.h"
#include "builtins/quoted_printable.h"
#include "builtins/urlcode.h"

namespace yorv::builtins {
namespace {

using namespace std::string_literals;

// Random bytes of every length up to max, all 256 values likely.
std::vector<std::string> randomInputs(size_t max) {
  std::mt19937 rng(7);
  std::vector<std::string> out;
  for (size_t n = 0; n <= max; ++n) {
    std::string s(n, '\0');
    for (char& ch : s) ch = (char)rng();
    out.push_back(s);
  }
  return out;
}

std::string times(const std::string& s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

TEST(Base64, EncodeLinesAndPadding) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", "\r\n"},
      {"a", "YQ==\r\n"},
      {"ab", "YWI=\r\n"},
      {"abc", "YWJj\r\n"},
      {"foobar", "Zm9vYmFy\r\n"},
      {"\xff\xfe\xfd", "//79\r\n"},
      {std::string(54, 'a'), times("YWFh", 18) + "\r\n\r\n"}, // 72 characters: a pair, then the end's
      {std::string(55, 'a'), times("YWFh", 18) + "\r\nYQ==\r\n"},
      {std::string(108, 'a'), times(times("YWFh", 18) + "\r\n", 2) + "\r\n"},
  };
  for (const Case& k : cases) EXPECT_EQ(Base64Encode(k.in), k.out) << k.in.size() << " bytes";
}

TEST(Base64, StrictDecode) {
  struct Case {
    const char* in;
    int rc;
    std::string out;
  } cases[] = {
      {"YWJj\r\n", 1, "abc"},
      {" Y W\tJ\nj ", 1, "abc"},          // bytes below '!' are skipped anywhere
      {"YQ==", 1, "a"},
      {"YWI=", 1, "ab"},
      {"YQ==*&!", 1, "a"},                // a padded group ends the input
      {"Zm9vYmFy", 1, "foobar"},
      {"", 1, ""},
      {"*", 0, ""},
      {"YW*j", 0, ""},
      {"YWJjYQ=", 0, ""},                // ends inside a group
      {"YWJ", 0, ""},
      {"YW-_", 0, ""},                   // the URL-safe alphabet is not ours
  };
  for (const Case& k : cases) {
    std::string out = "old";
    EXPECT_EQ(Base64Decode(k.in, out), k.rc) << k.in;
    EXPECT_EQ(out, k.out) << k.in;
  }
}

TEST(Base64, RoundTrip) {
  for (const std::string& s : randomInputs(300)) {
    std::string back;
    ASSERT_EQ(Base64Decode(Base64Encode(s), back), 1) << s.size();
    ASSERT_EQ(back, s);
  }
}

TEST(QuotedPrintable, EncodeBreaksLinesAt70) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {std::string(100, 'q'), std::string(70, 'q') + "=\r\n" + std::string(30, 'q') + "=\r\n"},
      {std::string(70, 'q'), std::string(70, 'q') + "=\r\n"},
      {std::string(69, 'q') + "=", std::string(69, 'q') + "=\r\n=3D=\r\n"}, // an escape is not split
      {"a=b\r\n", "a=3Db=0D=0A=\r\n"},
      {"\x80\xff \t~!<>", "=80=FF \t~!<>=\r\n"},
      {"\x00\x1f"s, "=00=1F=\r\n"},
  };
  for (const Case& k : cases) EXPECT_EQ(QpEncode(k.in), k.out) << k.in;
}

TEST(QuotedPrintable, Decode) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a=3Db=\r\nc", "a=bc"},
      {"x=  \t\r\ny=\nz", "xyz"},          // soft breaks, with blanks and with a bare LF
      {"a\r\nb\n\rc\rd\ne\r\rf", "a\nb\nc\nd\ne\n\nf"},
      {"=4a=4A=0d", "JJ\r"},
      {"=ZZ", "=ZZ"},                       // no escape: "=" stays
      {"=4x", "=4x"},
      {"= x", "= x"},
      {"ab=", "ab"},                        // the input ends inside a "=" sequence
      {"ab=4", "ab"},
      {"ab=  ", "ab"},
      {"", ""},
  };
  for (const Case& k : cases) EXPECT_EQ(QpDecode(k.in), k.out) << k.in;
}

TEST(QuotedPrintable, RoundTrip) {
  for (const std::string& s : randomInputs(300)) ASSERT_EQ(QpDecode(QpEncode(s)), s) << s.size();
}

TEST(UrlCode, EncodeAndLimit) {
  EXPECT_EQ(UrlEncode("a b&c=d?e+f%\r\n"), "a+b%26c%3Dd%3Fe%2Bf%25%0D%0A");
  EXPECT_EQ(UrlEncode("\xc3\xa9/#:~\t"), "\xc3\xa9/#:~\t");
  EXPECT_EQ(UrlEncode("ab&c", 4), "ab");  // an escape is never cut
  EXPECT_EQ(UrlEncode("ab&c", 5), "ab%26");
  EXPECT_EQ(UrlEncode("abc", 2), "ab");
  EXPECT_EQ(UrlEncode(std::string(300, '&'), kUrlValueMax).size(), 249u);
}

TEST(UrlCode, DecodeKeepsBrokenEscapes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a+b", "a b"}, {"%41%62", "Ab"}, {"%2f%2F", "//"}, {"100%", "100%"}, {"%4", "%4"},
      {"%zz1", "%zz1"}, {"", ""},
  };
  for (const Case& k : cases) EXPECT_EQ(UrlDecode(k.in), k.out) << k.in;
  EXPECT_EQ(UrlDecode("%00x"), std::string("\0x", 2));
}

TEST(UrlCode, RoundTrip) {
  for (const std::string& s : randomInputs(300)) ASSERT_EQ(UrlDecode(UrlEncode(s)), s) << s.size();
}

TEST(Hex, Pairs) {
  EXPECT_EQ(HexEncode("\x01\xab\xff", HexCase::kUpper), "01ABFF");
  EXPECT_EQ(HexEncode("\x01\xab\xff", HexCase::kLower), "01abff");
  EXPECT_EQ(HexDecodePairs("01abFF"), "\x01\xab\xff");
  EXPECT_EQ(HexDecodePairs("4g1"), "\x40"); // a non-digit counts as 0; an odd last digit is dropped
  EXPECT_EQ(HexDecodePairs("zz"), std::string(1, '\0'));
}

} // namespace
} // namespace yorv::builtins
