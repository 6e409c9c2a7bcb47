// Code-point decoding (UTF-8 and the single-byte map), UTF-8 encoding, numeric references, and
// the toutf8$, toutf16 and tounicode bodies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builtins/unicode.h"
#include "script/state.h"
#include "test_support.h"

namespace yorv::builtins {
namespace {

using namespace std::string_literals;
using Units = std::vector<uint16_t>;

// Each case decodes at most max units. A lead byte adds its low bits and each continuation byte
// adds six more, so \xF0\x81\x82 gives 1 << 6 | 2 = 0x42 and a lone \xC3 gives 3 << 6 = 0xC0.
TEST(BuiltinsUnicode, Decode) {
  struct Case {
    std::string text;
    size_t max;
    Units want;
  } cases[] = {
      {"A\xC3\xA9\xE2\x82\xAC", 100, {0x41, 0xE9, 0x20AC}},
      {"A\xC3\xA9\xE2\x82\xAC", 2, {0x41, 0xE9}},
      {"\x85\x81", 100, {0x01}},          // a continuation byte as lead adds no bits
      {"\xF0\x81\x82", 100, {0x42}},      // nor does a 4-byte lead
      {"\xC3", 100, {0xC0}},              // cut off: the missing byte reads as zero bits
      {"", 100, {}},
  };
  for (const Case& t : cases) EXPECT_EQ(DecodeText(t.text, true, {}, t.max), t.want) << t.text;
  // With decoding off and no map, each byte becomes one unit unchanged.
  EXPECT_EQ(DecodeText("\xC3\xA9", false, {}, 10), (Units{0xC3, 0xA9}));
  // The map is the identity for all 260 entries except 0x80, so only that byte changes.
  std::vector<uint16_t> map(260);
  for (size_t i = 0; i < map.size(); ++i) map[i] = (uint16_t)i;
  map[0x80] = 0x20AC;
  EXPECT_EQ(DecodeText("\x80\x81", false, map, 10), (Units{0x20AC, 0x81}));
}

TEST(BuiltinsUnicode, Encode) {
  struct Case {
    uint32_t cp;
    const char* want;
  } cases[] = {
      {0x41, "A"}, {0xE9, "\xC3\xA9"}, {0x7FF, "\xDF\xBF"}, {0x20AC, "\xE2\x82\xAC"}, {0x1F600, "\xEF\x98\x80"},
  };
  for (const Case& t : cases) {
    std::string out;
    EXPECT_TRUE(AppendUtf8(out, t.cp));
    EXPECT_EQ(out, t.want) << t.cp;
  }
  // The string is one byte short of kUtf8OutMax, so the two-byte form of 0xE9 does not fit and
  // AppendUtf8 reports false.
  std::string full(kUtf8OutMax - 1, 'x');
  EXPECT_FALSE(AppendUtf8(full, 0xE9)); // would pass the limit
  // Decimal and hexadecimal references that end in ';' are expanded. The very large number, the
  // empty reference, the '&' without '#' and the unterminated reference at the end stay as
  // written.
  EXPECT_EQ(ExpandNumericRefs("a&#233;b&#x20AC;c&#1234567;&#;&x&#65"),
            "a\xC3\xA9" "b\xE2\x82\xAC" "c&#1234567;&#;&x&#65");
}

class BuiltinsUnicodeVars : public test::ContextTest {};

TEST_F(BuiltinsUnicodeVars, ToUtf8) {
  script::Value a;
  int32_t n = 4;
  ASSERT_TRUE(script::AllocArray(c->interp, a, script::kTypeIntArray, &n, 1, 0));
  a.elems->ints = {0x41, 0xE9, 0x42, 99};
  EXPECT_EQ(ToUtf8(*c, a, 0), "A\xC3\xA9" "B"); // the last element is set to 0 first
  EXPECT_EQ(a.elems->ints[3], 0);

  script::Value s;
  script::MakeString(s, 8);
  ASSERT_TRUE(script::AssignText(c->interp, s.text, "A\x01\xAC "s)); // placeholder bytes, rewritten below
  // These bytes are the little-endian 16-bit units 0x0041 and 0x20AC, followed by a 0 unit that
  // ends the text.
  unsigned char units[] = {0x41, 0x00, 0xAC, 0x20, 0x00, 0x00};
  std::memcpy(s.text.data(), units, sizeof units);
  EXPECT_EQ(ToUtf8(*c, s, 0), "A\xE2\x82\xAC");
  ASSERT_TRUE(script::AssignText(c->interp, s.text, "x&#233;"));
  // A third argument of 1 also expands numeric references after the conversion.
  EXPECT_EQ(ToUtf8(*c, s, 1), "x\xC3\xA9");

  script::Value d;
  script::PutReal(d, 1.5);
  d.type = script::kTypeDouble;
  // A double is neither an array nor a string, so the result is empty and the interpreter records
  // a type mismatch.
  EXPECT_EQ(ToUtf8(*c, d, 0), "");
  EXPECT_EQ(c->interp.error.number, kErrTypeMismatch);
}

TEST_F(BuiltinsUnicodeVars, ToUtf16AndToUnicode) {
  script::Text small;
  small.cap = 10;
  EXPECT_EQ(ToUtf16(*c, small, "abc"), 0);
  script::Text d;
  d.cap = 12; // room for 12 / 2 - 1 = 5 units and the 0 unit
  // Eleven units would be needed, so the output stops after h, é, l, l, o and the 0 unit fills the
  // sixth slot. Each unit is stored low byte first.
  EXPECT_EQ(ToUtf16(*c, d, "h\xC3\xA9llo world"), 5);
  const unsigned char* p = (const unsigned char*)d.c_str();
  EXPECT_EQ(std::vector<unsigned char>(p, p + 12),
            (std::vector<unsigned char>{'h', 0, 0xE9, 0, 'l', 0, 'l', 0, 'o', 0, 0, 0}));

  script::Value a;
  // The result counts the two code points. The array comes back with 1026 elements for a capacity
  // of 1016, and a 0 follows the last code point.
  EXPECT_EQ(ToUnicode(*c, a, "h\xC3\xA9", 1016), 2);
  EXPECT_EQ(a.type, script::kTypeIntArray);
  EXPECT_EQ(a.count, 1026);
  EXPECT_EQ(a.elems->ints[1], 0xE9);
  EXPECT_EQ(a.elems->ints[2], 0);
  EXPECT_EQ(ToUnicode(*c, a, "abcdef", 3), 3); // at most the capacity
  EXPECT_EQ(a.elems->ints[3], 0);

  c->fonts.decodeUtf8 = false; // *DONTDECUTF8
  // With decoding off, each byte is taken as a code point, so 0xC3 comes first.
  EXPECT_EQ(ToUnicode(*c, a, "\xC3\xA9", 1016), 2);
  EXPECT_EQ(a.elems->ints[0], 0xC3);
  c->osvars.asciiMap.assign(260, 0);
  for (size_t i = 0; i < 260; ++i) c->osvars.asciiMap[i] = (uint16_t)i;
  c->osvars.asciiMap[0x80] = 0x20AC;
  // Without UTF-8 decoding, ToUtf16 passes bytes through asciiMap, so 0x80 becomes 0x20AC and its
  // high byte 0x20 is stored second.
  EXPECT_EQ(ToUtf16(*c, d, "\x80"), 1);
  EXPECT_EQ((unsigned char)d.c_str()[1], 0x20);
}

} // namespace
} // namespace yorv::builtins
