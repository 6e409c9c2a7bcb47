// The drawing built-ins' argument rules: pen and thickness limits, the page origin, fillrect's
// choice of primitive, setformres limits, paint blocking, the off-screen target.
#include <gtest/gtest.h>

#include <climits>

#include "gfx/draw_builtins.h"
#include "gfx/primitives.h"
#include "gfx/surface.h"
#include "test_support.h"

namespace yorv::gfx {
namespace {

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kInk = 0x001F;

class GfxBuiltins : public test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    ASSERT_TRUE(CreateSurface(*c, 32, 24));
  }
  uint16_t at(int x, int y) { return c->display.frame[(size_t)y * c->display.width + x]; }
  int inked() {
    int n = 0;
    for (uint16_t p : c->display.frame) n += p != kWhite;
    return n;
  }
};

TEST_F(GfxBuiltins, PenAndThicknessOutsideTheirRangeBecomeOne) {
  DrawLineBuiltin(*c, 1, 1, 9, 5, 7, kInk);
  int pen7 = inked();
  ClsBuiltin(*c);
  DrawLineBuiltin(*c, 1, 1, 9, 5, 1, kInk);
  EXPECT_EQ(inked(), pen7);
  ClsBuiltin(*c);
  DrawLineBuiltin(*c, 1, 1, 9, 5, 0, kInk); // pen 0 is in range and draws nothing
  EXPECT_EQ(inked(), 0);

  DrawRectBuiltin(*c, 2, 2, 6, 4, 5, 0, kInk, 0);
  int thick5 = inked();
  ClsBuiltin(*c);
  DrawRectBuiltin(*c, 2, 2, 6, 4, 1, 0, kInk, 0);
  EXPECT_EQ(inked(), thick5);
  EXPECT_EQ(thick5, 2 * 7 + 2 * 3); // (w + 1) top and bottom, h - 1 between them on each side
}

TEST_F(GfxBuiltins, PageOriginAndOffscreenTarget) {
  SetScrlValBuiltin(*c, 10, 20);
  SetPixelBuiltin(*c, 15, 23, kInk);
  EXPECT_EQ(at(5, 3), kInk);
  SetScrlValBuiltin(*c, INT_MIN, INT_MAX); // wraps, draws nothing, does not trap
  SetPixelBuiltin(*c, INT_MAX, INT_MIN, kInk);

  std::vector<uint16_t> off(4 * 4, 0);
  SetScrlValBuiltin(*c, 0, 0);
  SetDrawTarget(*c, Surface{off.data(), 4, 4, 4, 4, 16});
  FillRectBuiltin(*c, 0, 0, 100, 100, kInk, 0, 0, 0, 0, 0, 5);
  EXPECT_EQ(off[15], kInk);
  EXPECT_EQ(at(0, 0), kWhite);
  ClearDrawTarget(*c);
  SetPixelBuiltin(*c, 0, 0, kInk);
  EXPECT_EQ(at(0, 0), kInk);
}

TEST_F(GfxBuiltins, FillRectChoosesItsPrimitive) {
  struct Case {
    int colour2, type, alpha, key, dither, args;
    uint16_t want00, want10; // pixel (0,0) is the key colour before the call, (1,0) white
  };
  const Case kCases[] = {
      {0, 0, 0, 0, 0, 5, kInk, kInk},                 // plain fill
      {0, 0, 128, 0x7777, 0, 9, 0x7777, 0x7BFF},     // keyed fill: alpha with a key passed
      {0, 0, 128, 0x7777, 0, 8, 0x3BBB, 0x7BFF},     // no key passed: a blended fill
      {0, 0, 256, 0x7777, 0, 9, 0x7777, kWhite},     // alpha 256 changes nothing
      {kWhite, 1, 0, 0, 0, 7, kInk, kInk},           // gradient: row 0 is colour 1
      {kWhite, 3, 0, 0, 1, 10, kInk, 0x211F},        // dithered: 4 + 8/16 of 31/8 rounds to 4
  };
  for (const Case& k : kCases) {
    ClsBuiltin(*c);
    c->display.frame[0] = 0x7777;
    FillRectBuiltin(*c, 0, 0, 8, 8, kInk, k.colour2, k.type, k.alpha, k.key, k.dither, k.args);
    EXPECT_EQ(at(0, 0), k.want00) << k.args << " " << k.alpha;
    EXPECT_EQ(at(1, 0), k.want10) << k.args << " " << k.alpha;
  }
}

TEST_F(GfxBuiltins, SetFormResLimits) {
  struct Case {
    int w, h, wantW, wantH;
  };
  const Case kCases[] = {{5, 700, 32, 700},          {301, 301, 300, 300}, {2049, 9, 300, 300},
                         {10, 2048, 10, 2048},       {INT_MIN, INT_MAX, 10, 2048}, {11, 11, 10, 10}};
  for (const Case& k : kCases) {
    EXPECT_EQ(SetFormResBuiltin(*c, k.w, k.h), 1);
    EXPECT_EQ(GetXResBuiltin(*c, 0), k.wantW) << k.w;
    EXPECT_EQ(GetYResBuiltin(*c, 0), k.wantH) << k.h;
    EXPECT_EQ(c->display.frame.size(), (size_t)k.wantW * k.wantH);
    FillRectBuiltin(*c, -5, -5, 5000, 5000, kInk, 0, 0, 0, 0, 0, 5);
    EXPECT_EQ(c->display.frame.back(), kInk);
  }
}

TEST_F(GfxBuiltins, PaintAndAutoPaint) {
  EXPECT_EQ(PaintBuiltin(*c, -1, -1, -1, -1), 1);
  c->draw.paintBlocked = true;
  EXPECT_EQ(PaintBuiltin(*c, -1, -1, -1, -1), 0);
  EXPECT_EQ(UpdateBuiltin(*c), 0);
  EXPECT_EQ(SetAutoPaintBuiltin(*c, 0), 1);
  EXPECT_EQ(SetAutoPaintBuiltin(*c, 5), 0);
  EXPECT_EQ(SetAutoPaintBuiltin(*c, 1), 1);
}

} // namespace
} // namespace yorv::gfx
