// String and number built-ins: cuts, trims, search and replace, concatenation, capacities,
// integers in binary strings, atol and rand.
#include <gtest/gtest.h>

#include <string>

#include "builtins/strings.h"
#include "script/errors.h"
#include "script/state.h"
#include "test_support.h"

namespace yorv::builtins {
namespace {

using namespace std::string_literals;

// Left with 0 or a negative count returns the whole text. Mid counts from zero, so Mid(2,2) gives
// "cd". A start past the end (9) or a negative start reads from 0, while a start equal to the
// length gives "". A negative count reads to the end.
TEST(BuiltinsStrings, Cuts) {
  struct Case {
    char fn; // L left$, R right$, M mid$
    int32_t a, b;
    const char* want;
  } cases[] = {
      {'L', 0, 0, "abcdef"}, {'L', 3, 0, "abc"},  {'L', 6, 0, "abcdef"}, {'L', -1, 0, "abcdef"},
      {'R', 2, 0, "ef"},     {'R', 9, 0, "abcdef"},
      {'M', 2, 2, "cd"},     {'M', 9, 2, "ab"},   {'M', 4, -1, "ef"},    {'M', -3, 2, "ab"},
      {'M', 1, 100, "bcdef"}, {'M', 6, 2, ""},
  };
  for (const Case& t : cases) {
    std::string_view got = t.fn == 'L' ? Left("abcdef", t.a) : t.fn == 'R' ? Right("abcdef", t.a) : Mid("abcdef", t.a, t.b);
    EXPECT_EQ(got, t.want) << t.fn << " " << t.a << " " << t.b;
  }
  // MidB keeps embedded NULs. A start past the end returns the whole text, and a long count is cut
  // at the end.
  std::string bin = "ab\0cd"s;
  EXPECT_EQ(MidB(bin, 1, 3), "b\0c"s);
  EXPECT_EQ(MidB(bin, 9, 0), bin);
  EXPECT_EQ(MidB(bin, 3, 10), "cd");
}

TEST(BuiltinsStrings, SmallFunctions) {
  // Only ASCII blanks are trimmed. Chr keeps the low byte, so 321 is 256 + 65, "A", while 256
  // leaves a zero byte and gives "". IntPart truncates toward zero and saturates at INT32_MAX.
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(LTrim("\t a b \r\n"), "a b \r\n");
  EXPECT_EQ(RTrim("\t a b \r\n"), "\t a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\xC3\xA9"), "\xC3\xA9"); // bytes above 127 are not blanks
  EXPECT_EQ(UCase("abC1\xC3\xA9"), "ABC1\xC3\xA9");
  EXPECT_EQ(LCase("ABc"), "abc");
  EXPECT_EQ(Chr(65), "A");
  EXPECT_EQ(Chr(321), "A");
  EXPECT_EQ(Chr(256), "");
  EXPECT_EQ(Asc(""), 0);
  EXPECT_EQ(Asc("\xFF"), 255);
  EXPECT_EQ(Space(3), "   ");
  EXPECT_EQ(Space(-1), "");
  EXPECT_EQ(Len("abc"), 3);
  EXPECT_EQ(IntPart(-2.9), -2);
  EXPECT_EQ(IntPart(1e12), INT32_MAX);
}

// Results are zero-based indexes or -1. With mode 1, "b" in "abcabc" gives 4, the later match. An
// empty pattern gives 0 in mode 0 and 3, the length, in the mode-1 case shown. A negative start
// acts as 0, and a nonzero reserved argument gives -1.
TEST(BuiltinsStrings, Find) {
  struct Case {
    const char* text;
    const char* pat;
    int32_t start, mode, reserved, want;
  } cases[] = {
      {"abcabc", "b", 0, 0, 0, 1}, {"abcabc", "b", 0, 1, 0, 4},  {"abc", "", 0, 0, 0, 0},
      {"abc", "", 2, 1, 0, 3},     {"abcabc", "b", 2, 0, 0, 4},  {"abcabc", "b", 99, 0, 0, -1},
      {"abcabc", "b", -5, 0, 0, 1}, {"abcabc", "b", 0, 0, 1, -1}, {"abcabc", "x", 0, 0, 0, -1},
      {"abcabc", "b", 5, 1, 0, -1},
  };
  for (const Case& t : cases)
    EXPECT_EQ(Find(t.text, t.pat, t.start, t.mode, t.reserved), t.want) << t.text << " " << t.pat << " " << t.start;
}

// The forms "&H" and "0x" are hex and "&b" is binary. "0X1g" stops at g. "&hFFFFFFFF" wraps to -1,
// decimal overflow saturates at INT32_MAX, and text with no digits gives 0.
TEST(BuiltinsStrings, Atol) {
  struct Case {
    const char* in;
    int32_t want;
  } cases[] = {
      {"&HFF", 255}, {"0x10", 16}, {"&b1011", 11}, {"&b1x1", 5}, {"  -42abc", -42},
      {"abc", 0},    {"0X1g", 1},  {"&hFFFFFFFF", -1}, {"99999999999", INT32_MAX},
  };
  for (const Case& t : cases) EXPECT_EQ(StrToInt(t.in), t.want) << t.in;
}

TEST(BuiltinsStrings, ReplaceText) {
  // Matches are replaced left to right without overlap, so "aaa" becomes "ba". CountOverlapping
  // lets matches share bytes and finds 2 in "aaa".
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b", 0), "ba");
  EXPECT_EQ(ReplaceAll("abc", "", "x", 0), "abc");
  EXPECT_EQ(ReplaceAll("abab", "ab", "xyz", 1), "abab");
  EXPECT_EQ(ReplaceAll("a.b.c", ".", "--", 0), "a--b--c");
  EXPECT_EQ(CountOverlapping("aaa", "aa"), 2);
}

class BuiltinsStringVars : public test::ContextTest {
 protected:
  // The helper builds a Text with the given capacity. An empty s skips AssignText and leaves the
  // Text with only its capacity set.
  script::Text text(const char* s, int32_t cap) {
    script::Text t;
    t.cap = cap;
    if (*s) {
      EXPECT_TRUE(script::AssignText(c->interp, t, s));
    }
    return t;
  }
};

TEST_F(BuiltinsStringVars, ReplaceAndConcat) {
  script::Text v = text("aaa", 16);
  EXPECT_EQ(ReplaceVar(*c, v, "aa", "b", 0), 2);
  EXPECT_STREQ(v.c_str(), "ba");
  EXPECT_EQ(ReplaceVar(*c, v, "", "x", 0), 0);
  script::Text w = text("abc", 5);
  // With capacity 5, "abc" plus "de" fits exactly. Adding one more byte returns 0, keeps the text
  // and sets kErrBounds.
  EXPECT_EQ(Concat(*c, w, "de"), 1); // exactly the capacity
  EXPECT_STREQ(w.c_str(), "abcde");
  EXPECT_EQ(c->interp.error.number, 0);
  EXPECT_EQ(Concat(*c, w, "x"), 0);
  EXPECT_STREQ(w.c_str(), "abcde");
  EXPECT_EQ(c->interp.error.number, script::kErrBounds);
}

// Short texts are copied word by word: every length up to past the short path, with a NUL at each
// place (the text ends there, the bytes after it are copied too), and a part of the text itself.
TEST_F(BuiltinsStringVars, AssignKeepsTheBytesUpToAndAfterTheFirstNul) {
  // The value of nul runs up to n, and at n there is no NUL. The size stops at the first NUL, yet
  // all n bytes and a terminator at n are copied.
  for (size_t n = 1; n <= 18; ++n)
    for (size_t nul = 0; nul <= n; ++nul) {
      std::string src;
      for (size_t k = 0; k < n; ++k) src += (char)('a' + k);
      if (nul < n) src[nul] = 0;
      script::Text t = text("", 64);
      ASSERT_TRUE(script::AssignText(c->interp, t, src));
      EXPECT_EQ(t.size(), nul) << n << " " << nul;
      EXPECT_EQ(std::string(t.c_str(), n), src) << n << " " << nul;
      EXPECT_EQ(t.c_str()[n], 0);
    }
  // The source is a slice of the destination's own buffer, at offsets 0 to 4.
  for (size_t from = 0; from <= 4; ++from)
    for (size_t n = 1; n <= 16; ++n) {
      script::Text t = text("abcdefghijklmnopqrstu", 64);
      ASSERT_TRUE(script::AssignText(c->interp, t, t.view().substr(from, n)));
      EXPECT_EQ(t.view(), std::string("abcdefghijklmnopqrstu").substr(from, n)) << from << " " << n;
    }
}

TEST_F(BuiltinsStringVars, StrExpand) {
  script::Value s;
  script::MakeString(s, 10);
  // A string made with 10 grows to 21 for a request of 20. Smaller requests return the current 21.
  // For an array, each element grows to 41, but a request of 0 returns 0. A value that is not a
  // string returns 0 and sets kErrStringExpected.
  EXPECT_EQ(StrExpand(*c, s, 20), 21);
  EXPECT_EQ(StrExpand(*c, s, 0), 21);
  EXPECT_EQ(StrExpand(*c, s, 5), 21); // never shrinks
  script::Value a;
  int32_t dims[] = {3};
  ASSERT_TRUE(script::AllocArray(c->interp, a, script::kTypeStringArray, dims, 1, 8));
  EXPECT_EQ(StrExpand(*c, a, 40), 41);
  EXPECT_EQ(a.elems->strings[2].cap, 41);
  EXPECT_EQ(StrExpand(*c, a, 0), 0);
  script::Value n;
  EXPECT_EQ(StrExpand(*c, n, 5), 0);
  EXPECT_EQ(c->interp.error.number, script::kErrStringExpected);
}

TEST_F(BuiltinsStringVars, IntegersInStrings) {
  script::Text b = text("", 16);
  // SetIntStr takes the offset, the value and a size, where 0 means 4 bytes. The running position
  // advances by the bytes written: 4, then 6, then 10. GetIntStr reads little-endian unless big is
  // set, so 4 big-endian bytes give 0x78563412. A size of 2 reads 0xFFFE without sign extension,
  // and unwritten bytes read as zero.
  EXPECT_EQ(GetIntStr(b, 0, 0, 0), 0); // never written: zeros
  EXPECT_EQ(SetIntStr(*c, b, 0, 0x12345678, 0), 1);
  EXPECT_EQ(c->builtins.intStrPos, 4);
  EXPECT_EQ(SetIntStr(*c, b, -1, 0xABCD, 2), 1); // at the running position
  EXPECT_EQ(c->builtins.intStrPos, 6);
  EXPECT_EQ(SetIntStr(*c, b, -1, -2, 4), 1);
  struct Case {
    int32_t offset, size, big, want;
  } cases[] = {
      {0, 0, 0, 0x12345678}, {0, 4, 1, 0x78563412}, {0, 1, 0, 0x78}, {0, 2, 0, 0x5678}, {0, 2, 1, 0x7856},
      {4, 2, 0, 0xABCD},     {6, 0, 0, -2},         {6, 2, 0, 0xFFFE}, {12, 0, 0, 0},  {-1, 1, 0, 0},
  };
  for (const Case& t : cases) EXPECT_EQ(GetIntStr(b, t.offset, t.size, t.big), t.want) << t.offset << " " << t.size;
  // Offset 14 with size 1 passes, since 15 is below 16.
  EXPECT_EQ(SetIntStr(*c, b, 12, 1, 0), 0); // 12 + 4 is not below 16
  EXPECT_EQ(SetIntStr(*c, b, 14, 1, 1), 1);
}

TEST_F(BuiltinsStringVars, Rand) {
  // With seed 1 the sequence starts 41, 18467, and every value stays within 0..32767.
  c->randomSeed = 1;
  EXPECT_EQ(Rand(*c), 41); // the C runtime's sequence for seed 1
  EXPECT_EQ(Rand(*c), 18467);
  for (int i = 0; i < 1000; ++i) {
    int32_t r = Rand(*c);
    ASSERT_TRUE(r >= 0 && r <= 32767);
  }
  EXPECT_EQ(SleepBuiltin(*c, 0), 1);
}

} // namespace
} // namespace yorv::builtins
