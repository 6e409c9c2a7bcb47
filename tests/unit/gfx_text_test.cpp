// Drawing characters and strings: glyph placement with bearings, spacing and offset, the style
// flags, clipping at every edge, control codes and icons, the missing-glyph box and the fallback,
// anti-aliased levels, and the text built-ins.
#include <gtest/gtest.h>

#include <set>

#include "gfx/fonts.h"
#include "gfx/icons.h"
#include "gfx/text.h"
#include "gfx_font_builder.h"
#include "platform/system.h"
#include "test_support.h"

namespace yorv::gfx {
namespace {

using test::FontImage;
using Points = std::set<std::pair<int, int>>;

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kInk = 0x001F;
constexpr int kBits = 8;    // slot of the one-bit test font
constexpr int kSmooth = 9;  // slot of the anti-aliased test font
constexpr int kOwn = 10;    // slot of a font with its own control glyphs

class GfxText : public yorv::test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    ASSERT_TRUE(CreateSurface(*c, 64, 32));
    FontImage bits("YFNT", 1, 0, 5, 3);
    bits.bits('A', 1, 3, 1, {"#.#", ".#.", "#.#"});
    ASSERT_EQ(LoadFontBytes(*c, bits.bytes, kBits), 1);
    FontImage own("YFNT", 1, 2, 5, 3);
    own.bits('A', 0, 1, 0, {"#", "#", "#"});
    own.u16(0);
    ASSERT_EQ(LoadFontBytes(*c, own.bytes, kOwn), 1);
    c->fonts.textColour = kInk;
  }
  uint16_t at(int x, int y) { return c->display.frame[(size_t)y * 64 + x]; }
  Points inked() {
    Points p;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x)
        if (at(x, y) != kWhite) p.insert({x, y});
    return p;
  }
  void clear() { std::fill(c->display.frame.begin(), c->display.frame.end(), kWhite); }
};

Points shift(Points p, int dx, int dy) {
  Points out;
  for (auto [x, y] : p) out.insert({x + dx, y + dy});
  return out;
}

TEST_F(GfxText, GlyphPlacementStylesAndClipping) {
  const Points kA = {{11, 5}, {13, 5}, {12, 6}, {11, 7}, {13, 7}}; // 'A' at (10, 5): bearing 1
  struct Case {
    const char* what;
    int x, y, style, spacing, yOffset, left, right, wantNext;
    Points want;
  };
  const Case kCases[] = {
      {"plain", 10, 5, 0, 0, 0, 0, 64, 15, kA},
      {"spacing", 10, 5, 0, 2, 0, 0, 64, 17, kA},
      {"offset", 10, 5, 0, 0, 3, 0, 64, 15, shift(kA, 0, 3)},
      {"bold", 10, 5, kTextBold, 0, 0, 0, 64, 16, {{11, 5}, {12, 5}, {13, 5}, {14, 5}, {12, 6}, {13, 6}, {11, 7}, {12, 7}, {13, 7}, {14, 7}}},
      {"inverse", 10, 5, kTextInverse, 0, 0, 0, 64, 15, {{10, 5}, {10, 6}, {10, 7}, {12, 5}, {11, 6}, {13, 6}, {12, 7}}},
      {"underline", 10, 5, kTextUnderline, 0, 0, 0, 64, 15, {{11, 5}, {13, 5}, {12, 6}, {11, 7}, {12, 7}, {13, 7}}},
      {"dotted wins", 10, 5, kTextUnderline | kTextDotted, 0, 0, 0, 64, 15, kA},
      {"right clip", 10, 5, 0, 0, 0, 0, 13, 15, {{11, 5}, {12, 6}, {11, 7}}},
      {"right clip bold", 10, 5, kTextBold, 0, 0, 0, 14, 16, {{11, 5}, {12, 5}, {12, 6}, {13, 6}, {11, 7}, {12, 7}}},
      {"left clip", 10, 5, 0, 0, 0, 12, 64, 15, {{13, 5}, {12, 6}, {13, 7}}},
      {"left edge", -2, 5, 0, 0, 0, 0, 64, 3, {{1, 5}, {0, 6}, {1, 7}}},
      {"bottom edge", 10, 30, 0, 0, 0, 0, 64, 15, {}},
      {"top edge", 10, -1, 0, 0, 0, 0, 64, 15, {}},
      {"offset past the bottom", 10, 28, 0, 0, 2, 0, 64, 15, {}},
      {"right edge", 63, 5, 0, 0, 0, 0, 64, 68, {}},
  };
  for (const Case& k : kCases) {
    clear();
    SetCharSpacing(*c, kBits, k.spacing);
    SetCharYOffset(*c, kBits, k.yOffset);
    EXPECT_EQ(DrawChar(*c, k.x, k.y, 'A', k.style, kBits, k.left, k.right), k.wantNext) << k.what;
    EXPECT_EQ(inked(), k.want) << k.what;
  }
}

TEST_F(GfxText, ControlCodesIconsAndMissingGlyphs) {
  SelectFont(*c, 5); // cached advances: 6
  EXPECT_EQ(DrawChar(*c, 4, 4, 10, 0, kBits, 0, 64), 10); // line feed: advance of '9' only
  EXPECT_EQ(DrawChar(*c, 4, 4, 11, 0, kBits, 0, 64), 10); // advance of '0'
  EXPECT_TRUE(inked().empty());

  EXPECT_EQ(DrawChar(*c, 4, 4, 9, 0, kBits, 0, 64), 12); // the default icon of code 9, 8 wide
  Points icon = inked();
  EXPECT_FALSE(icon.empty());
  for (auto [x, y] : icon) EXPECT_TRUE(x >= 4 && x < 12 && y >= 4 && y < 12);
  clear();
  EXPECT_EQ(DrawChar(*c, 4, 4, 9, 0, kBits, 5, 64), 12); // starts left of the clip: not drawn
  EXPECT_EQ(DrawChar(*c, 4, 4, 9, 0, kBits, 0, 11), 12); // passes the right clip: not drawn
  EXPECT_TRUE(inked().empty());

  // With its own control glyphs, code 9 is a character; neither that font nor the fallback has
  // it, so it is the box.
  EXPECT_EQ(DrawChar(*c, 4, 4, 9, 0, kOwn, 0, 64), 10);
  Points box;
  for (int i = 0; i < 4; ++i) box.insert({{6 + i, 6}, {6 + i, 9}, {6, 6 + i}, {9, 6 + i}});
  EXPECT_EQ(inked(), box);

  clear();
  SetCharSpacing(*c, kBits, 1);
  EXPECT_EQ(DrawChar(*c, 4, 4, 0x263B, 0, kBits, 0, 64), 11); // nowhere: box, '9' + spacing
  EXPECT_EQ(inked(), box);
  clear();
  EXPECT_EQ(DrawChar(*c, 4, 4, 'z', 0, kBits, 0, 64), 4 + 8 + 1); // from the fallback, slot 3
  EXPECT_FALSE(inked().empty());
}

TEST_F(GfxText, AntiAliasedLevels) {
  FontImage img("YFNS", 2, 0, 16, 17);
  img.runs('W', 0, 16, 0, {0, 0, 16, 255});      // 256 pixels of ink, then a row untouched
  img.runs('l', 1, 3, 2, {1, 0, 1, 128, 1, 255}); // one row: ink, half, background
  ASSERT_EQ(LoadFontBytes(*c, img.bytes, kSmooth), 1);
  EXPECT_EQ(DrawChar(*c, 2, 2, 'W', 0, kSmooth, 0, 64), 18);
  EXPECT_EQ(at(17, 17), kInk);
  EXPECT_EQ(at(2, 18), kWhite);

  struct Case {
    uint16_t ink, back;
    int style;
    uint16_t want0, want1, want2, wantRight;
  };
  const uint16_t grey = c->display.greyLevels[128];
  const Case kCases[] = {
      {0x0000, kWhite, 0, 0x0000, grey, kWhite, kWhite},   // black on white: the grey ramp
      {0xF800, kWhite, 0, 0xF800, 0xFBEF, kWhite, kWhite}, // (128 * back + 128 * ink) / 256
      {0xF800, kWhite, kTextInverse, kWhite, kWhite, 0xF800, 0xF800},
  };
  for (const Case& k : kCases) {
    clear();
    c->fonts.textColour = k.ink;
    EXPECT_EQ(DrawChar(*c, 40, 10, 'l', k.style, kSmooth, 0, 64), 46); // the font has 17 rows
    EXPECT_EQ(at(41, 10), k.want0);
    EXPECT_EQ(at(42, 10), k.want1);
    EXPECT_EQ(at(43, 10), k.want2);
    EXPECT_EQ(at(44, 10), k.wantRight);
  }
  clear();
  DrawChar(*c, 40, 10, 'l', kTextUnderline, kSmooth, 0, 64); // below the box, across the advance
  for (int x = 40; x < 46; ++x) EXPECT_EQ(at(x, 27), 0xF800) << x;
}

TEST_F(GfxText, FifteenBitLevels) {
  SetDepthSetting(15);
  ASSERT_TRUE(CreateSurface(*c, 64, 32));
  SetDepthSetting(16);
  FontImage img("YFNS", 1, 0, 4, 1);
  img.runs('l', 0, 4, 0, {1, 0, 1, 128, 1, 248, 1, 7});
  ASSERT_EQ(LoadFontBytes(*c, img.bytes, kSmooth), 1);
  std::fill(c->display.frame.begin(), c->display.frame.end(), 0xFFFF);
  c->fonts.textColour = 0xFC00; // red
  DrawChar(*c, 0, 0, 'l', 0, kSmooth, 0, 64);
  EXPECT_EQ(c->display.frame[0], 0xFC00);
  EXPECT_EQ(c->display.frame[1], 0xFDEF); // level 16: red stays, green and blue 31 * 16 / 32 = 15
  EXPECT_EQ(c->display.frame[2], 0xFFFF); // 248 / 8 = 31: untouched
  EXPECT_EQ(c->display.frame[3], 0xFC00); // 7 / 8 = 0: text colour
}

TEST_F(GfxText, TextBuiltins) {
  SelectFont(*c, 4);
  c->fonts.textColour = 0x1234;
  EXPECT_EQ(TextOutBuiltin(*c, 1, 1, "A&&B", 0, kInk, 5, 0, 0, 0, kLayoutMnemonic, 0), 1 + 3 * 6);
  EXPECT_EQ(c->fonts.selected, 4); // restored
  EXPECT_EQ(c->fonts.textColour, 0x1234);
  EXPECT_EQ(GetTextWidthBuiltin(*c, "&File", 5, 0), 5 * 6);
  EXPECT_EQ(GetTextWidthBuiltin(*c, "\x1f{img.bmp}ab", 5, 0), 2 * 6); // embedded element skipped
  EXPECT_EQ(GetTextWidthBuiltin(*c, "\xc3\xa9", 5, 0), 6);            // one character, UTF-8
  EXPECT_EQ(GetTextWidthBuiltin(*c, "ab", 5, kTextBold), 14);
  EXPECT_EQ(GetTextWidthBuiltin(*c, "ab", 0, 0), 16); // 0: the current font (slot 4)

  EXPECT_EQ(GetTextHeightBuiltin(*c, "aaa bbb ccc", 5, 42, 0, 0), 20); // "aaa bbb" / "ccc"
  EXPECT_EQ(GetTextHeightBuiltin(*c, "aaa bbb ccc", 5, 42, 2, 0), 24);
  EXPECT_EQ(GetTextHeightBuiltin(*c, "abcdefghij", 5, 24, 0, 0), 30);  // a long word is cut
  EXPECT_EQ(GetTextHeightBuiltin(*c, "a\nb", 5, 0, 0, 0), 20);
  EXPECT_EQ(GetTextHeightBuiltin(*c, "", 5, 0, 0, 0), 0);

  std::string rest;
  EXPECT_EQ(TextOutClipBuiltin(*c, 0, 0, "abcdef", 0, kInk, 5, 0, 20, rest), 3);
  EXPECT_EQ(rest, "def");
  EXPECT_EQ(c->fonts.selected, 5); // left selected
  EXPECT_EQ(c->fonts.textColour, kInk);
  for (auto [x, y] : inked()) EXPECT_LT(x, 20);
  EXPECT_EQ(TextOutClipBuiltin(*c, 0, 0, "ab", 0, kInk, 0, 0, -1, rest), 2);
  EXPECT_EQ(rest, "");

  clear(); // wrapped, right-aligned lines inside the width
  TextOutBuiltin(*c, 10, 0, "aa bbbb", 0, kInk, 5, 30, 0, kAlignRight, 0, 0);
  Points p = inked();
  ASSERT_FALSE(p.empty());
  for (auto [x, y] : p) EXPECT_TRUE(x >= 10 && x < 40);
  EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](auto q) { return q.second >= 10; })); // second line
}

std::string gLog;
TEST_F(GfxText, MissingShapingLibraryIsLoggedOnce) {
  gLog.clear();
  platform::SetDebugSink([](std::string_view text) { gLog += text; });
  GetTextWidthBuiltin(*c, "x", 5, 0);
  TextOutBuiltin(*c, 0, 0, "\xe0\xa4\x95", 0, kInk, 5, 0, 0, 0, 0, 0); // U+0915
  TextOutBuiltin(*c, 0, 0, "\xe0\xa4\x95", 0, kInk, 5, 0, 0, 0, 0, 0);
  platform::SetDebugSink(nullptr);
  size_t first = gLog.find("Unalble to load IndicProcessor DLL");
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(gLog.find("Unalble", first + 1), std::string::npos);
}

} // namespace
} // namespace yorv::gfx
