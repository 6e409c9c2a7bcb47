// Pixels, blends, straight and Bresenham lines, rectangle edges, fills with their alpha rules,
// keyed fills, and clipping of every primitive at every edge with hostile sizes.
#include <gtest/gtest.h>

#include <climits>

#include "gfx/ellipse.h"
#include "gfx/gradient.h"
#include "gfx/primitives.h"
#include "gfx_test_surface.h"

namespace yorv::gfx {
namespace {

using test::TestSurface;
using test::kBack;
using Points = std::set<std::pair<int, int>>;

// Ink used where a test judges a primitive by which pixels changed rather than by their colour.
constexpr uint16_t kInk = 0x1234;

// One blend row: the surface depth in bits, the new colour, the old pixel, the alpha weight of the
// old pixel, and the expected result.
struct BlendCase {
  int bits;
  uint16_t colour, old;
  int alpha;
  uint16_t want;
};

TEST(GfxBlend, PixelAndFillRules) {
  const BlendCase kCases[] = {
      {16, 0xF800, 0x001F, 0, 0xF800},    // alpha 0: the new colour
      {16, 0xF800, 0x001F, 256, 0x001F},  // alpha 256: the old pixel
      {16, 0xF800, 0x001F, 128, 0x780F},  // red 31*128/256 = 15, blue 15
      {16, 0xFFFF, 0x0000, 64, 0xBDF7},   // 31*192/256 = 23, 63*192/256 = 47
      {16, 0xF800, 0x001F, 300, 0xF800},  // out of range means 0
      {16, 0xF800, 0x001F, -5, 0xF800},
      {15, 0xFC00, 0x801F, 128, 0xBC0F},  // a = 16: each field halves, top bit set
      {15, 0x7FFF, 0x0000, 8, 0xFBDE},    // a = 1: 31*31/32 = 30
  };
  // On failure, depth and alpha are printed, since the colours alone do not show which row broke.
  for (const BlendCase& k : kCases)
    EXPECT_EQ(Blend(k.bits, k.colour, k.old, k.alpha), k.want) << k.bits << " " << k.alpha;
  // The fill rule weighs in 32 steps at both depths, green keeping its 6 bits at depth 16.
  EXPECT_EQ(Blend32(16, 0x07E0, 0x0000, 16), 0x03E0);
  EXPECT_EQ(Blend32(16, 0xFFFF, 0x0000, 1), 0xF7BE); // 31*31/32=30, 63*31/32=61
  // Weight 31 of 32 on the old 0x7FFF gives 31*31/32 = 30 in each 5-bit field, and the top bit is
  // set at depth 15.
  EXPECT_EQ(Blend32(15, 0x0000, 0x7FFF, 31), 0xFBDE);
}

// Each start from 0 to 3 is combined with each length from 0 to 8, so zero-length spans are
// covered too. Any pixel outside [start, start + n) must still hold 0 afterwards.
TEST(GfxFill, SpanWritesExactlyItsPixelsAtAnyAlignment) {
  for (int start = 0; start < 4; ++start)
    for (int n = 0; n < 9; ++n) {
      std::vector<uint16_t> row(16, 0);
      FillSpan(row.data() + start, n, 0xABCD);
      for (int i = 0; i < 16; ++i) EXPECT_EQ(row[i], (i >= start && i < start + n) ? 0xABCD : 0) << start << n;
    }
}

// The error walk exactly as described: the first point, then one step along the major axis per
// point, the minor axis stepping when the error was 0 or more.
Points walk(int x1, int y1, int x2, int y2, int pen, int w, int h) {
  Points out;
  // dx and dy are the absolute deltas, and sx and sy give the step direction, which is +1 when the
  // endpoints are equal.
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1), sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
  // A diagonal with dx == dy counts as x-major, so ties step along x.
  bool xMajor = dx >= dy;
  // f is twice the minor delta and g twice the major one, so e starts at 2*minor - major. For
  // (0,0) to (9,4): f = 8, g = 18, e = -1, so x steps to 1 with y held and e becomes 7. At x = 2,
  // y steps to 1 and e becomes -3.
  int f = 2 * (xMajor ? dy : dx), g = 2 * (xMajor ? dx : dy), e = f - g / 2, x = x1, y = y1;
  // put stamps a pen x pen square whose top-left is the point and drops cells outside w x h, so a
  // clipped line is compared only by the pixels that land.
  auto put = [&](int px, int py) {
    for (int j = 0; j < pen; ++j)
      for (int i = 0; i < pen; ++i)
        if (px + i >= 0 && py + j >= 0 && px + i < w && py + j < h) out.insert({px + i, py + j});
  };
  put(x, y);
  // g / 2 is the major length, so a line places major + 1 points and a zero-length line places
  // only its start.
  for (int k = 0; k < g / 2; ++k) {
    if (xMajor) x += sx; else y += sy;
    if (e >= 0) {
      if (xMajor) y += sy; else x += sx;
      e += f - g;
    } else {
      e += f;
    }
    put(x, y);
  }
  return out;
}

// The lines cover every octant, each with its reverse, and some run far past the 16 x 16 surface,
// at pen 1 and pen 2. The pixels Line changes must equal the walk exactly, and the guards must
// stay intact.
TEST(GfxLine, BresenhamMatchesTheErrorWalkInEveryOctantAndWhenClipped) {
  const int kLines[][4] = {{0, 0, 9, 4},    {9, 4, 0, 0},   {2, 1, 5, 13}, {5, 13, 2, 1}, {14, 2, 1, 7},
                           {1, 7, 14, 2},   {3, 3, 10, 10}, {0, 15, 15, 0}, {-20, -7, 30, 25}, {30, -3, -8, 19},
                           {7, -40, 9, 60}, {-5, 2, 3, 1}};
  for (auto& l : kLines)
    for (int pen : {1, 2}) {
      TestSurface t(16, 16);
      Line(t.s, l[0], l[1], l[2], l[3], pen, kInk);
      EXPECT_EQ(t.changed(), walk(l[0], l[1], l[2], l[3], pen, 16, 16)) << l[0] << "," << l[1] << " " << pen;
      EXPECT_TRUE(t.guardsIntact());
    }
}

TEST(GfxLine, PensAndStraightLines) {
  TestSurface t(16, 16);
  Line(t.s, 1, 1, 5, 5, 0, kInk); // pen 0 draws nothing
  Line(t.s, 1, 1, 5, 5, -3, kInk);
  EXPECT_TRUE(t.changed().empty());
  Line(t.s, 1, 1, 5, 5, 9, kInk); // above 2 counts as 2
  EXPECT_EQ(t.changed(), walk(1, 1, 5, 5, 2, 16, 16));

  TestSurface h(16, 16);
  Line(h.s, 9, 4, 3, 4, 3, kInk); // horizontal: thickness 3 downward, endpoints in either order
  Points want;
  // Both endpoints are included, so columns 3 to 9 across rows 4 to 6.
  for (int y = 4; y < 7; ++y)
    for (int x = 3; x <= 9; ++x) want.insert({x, y});
  EXPECT_EQ(h.changed(), want);

  TestSurface v(16, 16);
  VLine(v.s, 2, 8, 3, 9, kInk); // thickness clamps to 4 columns rightward
  want.clear();
  for (int y = 3; y <= 8; ++y)
    for (int x = 2; x < 6; ++x) want.insert({x, y});
  EXPECT_EQ(v.changed(), want);
}

TEST(GfxRect, EdgesFollowTheEdgeRule) {
  struct Case {
    int x, y, w, h, t;
  };
  const Case kCases[] = {{2, 3, 5, 4, 1}, {2, 3, 5, 4, 2}, {1, 1, 8, 6, 4}, {10, 2, 8, 5, 2}, {-3, -2, 6, 5, 1}};
  for (const Case& k : kCases) {
    TestSurface t(16, 12);
    // Thickness comes from the case, with no fill. The cases include a rectangle past the right
    // edge and one past the top-left corner.
    Rect(t.s, k.x, k.y, k.w, k.h, k.t, 0, kInk, 0);
    Points want;
    auto put = [&](int x, int y) {
      if (x >= 0 && y >= 0 && x < 16 && y < 12) want.insert({x, y});
    };
    // The expected edge rule has t rows at y and at y + h, each spanning x to x + w inclusive. It
    // has t columns at x and at x + w, and the right columns run t - 1 rows further down, so the
    // bottom-right corner is a full t x t block.
    for (int r = 0; r < k.t; ++r)
      for (int x = k.x; x <= k.x + k.w; ++x) {
        put(x, k.y + r);
        put(x, k.y + k.h + r);
      }
    for (int cidx = 0; cidx < k.t; ++cidx) {
      for (int y = k.y; y <= k.y + k.h; ++y) put(k.x + cidx, y);
      for (int y = k.y; y <= k.y + k.h + k.t - 1; ++y) put(k.x + k.w + cidx, y);
    }
    EXPECT_EQ(t.changed(), want) << k.x << " " << k.t;
  }
  TestSurface f(16, 12);
  Rect(f.s, 2, 2, 4, 3, 0, 1, kInk, 0x0F0F); // filled, no edges: exactly w x h
  // 4 x 3 = 12 pixels over columns 2 to 5 and rows 2 to 4, so (5, 4) is the last filled pixel and
  // (6, 4) lies just past it.
  EXPECT_EQ(f.changed().size(), 12u);
  EXPECT_EQ(f.at(5, 4), 0x0F0F);
  EXPECT_EQ(f.at(6, 4), kBack);
}

TEST(GfxFill, AlphaRulesAndKey) {
  // An 8 x 4 surface at depth 16 whose pixels all start blue (0x001F), one row per alpha rule.
  TestSurface t(8, 4, 16, 0x001F);
  Fill(t.s, 0, 0, 8, 1, 0xF800, 256);
  EXPECT_EQ(t.at(3, 0), 0x001F); // 256 leaves the surface
  Fill(t.s, 0, 1, 8, 1, 0xF800, 300);
  EXPECT_EQ(t.at(3, 1), 0xF800); // outside 0..256 paints solidly
  Fill(t.s, 0, 2, 8, 1, 0xF800, 7);
  EXPECT_EQ(t.at(3, 2), 0xF800); // alpha / 8 == 0 paints solidly
  Fill(t.s, 0, 3, 8, 1, 0xF800, 128);
  // 128 / 8 = 16 of 32, so red and blue each keep 15, as in the matching Blend case.
  EXPECT_EQ(t.at(3, 3), 0x780F); // a = 16

  TestSurface k(4, 1, 16, 0x0000);
  k.s.pixels[1] = 0x07E0;
  k.s.pixels[2] = 0x07E0;
  // With key 0x07E0, pixels already green are kept and only the others take red. Alpha 0 paints
  // solidly.
  KeyedFill(k.s, 0, 0, 4, 1, 0xF800, 0, 0x07E0);
  EXPECT_EQ(k.at(0, 0), 0xF800);
  EXPECT_EQ(k.at(1, 0), 0x07E0);
  EXPECT_EQ(k.at(2, 0), 0x07E0);
  EXPECT_EQ(k.at(3, 0), 0xF800);
}

TEST(GfxClip, EveryPrimitiveStaysInsideTheClipBox) {
  // The boxes lie off each side, larger than the surface, with negative sizes, or at INT_MAX and
  // INT_MIN corners whose sums overflow int.
  const int kBoxes[][4] = {{-5, 3, 10, 4},  {12, 3, 10, 4}, {3, -5, 4, 10},      {3, 10, 4, 10},
                           {-9, -9, 40, 40}, {0, 0, -5, -5}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                           {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, 0, -1, INT_MIN},
                           {INT_MAX - 2, 2, 5, 5}, {-2000000000, -2000000000, 2000000000, 2000000000}};
  for (int bits : {16, 15})
    for (auto& b : kBoxes) {
      TestSurface t(16, 12, bits);
      t.s.clipW = 13; // a clip box inside the buffer: columns 13.. and rows 9.. stay untouched
      t.s.clipH = 9;
      // The same four numbers serve as a box, as line endpoints, as thicknesses and as a radius,
      // so each primitive meets them in its own role.
      int x = b[0], y = b[1], w = b[2], h = b[3];
      SetPixel(t.s, x, y, kInk);
      BlendPixel(t.s, x, y, kInk, 100, kNoKey);
      HLine(t.s, x, y, w, h, kInk);
      VLine(t.s, x, y, h, w, kInk);
      BlendHLine(t.s, x, y, w, kInk, 64, kNoKey);
      for (int pen : {1, 2, 3}) Line(t.s, x, y, w, h, pen, kInk);
      Line(t.s, x, y, w, y, 1, kInk);
      Rect(t.s, x, y, w, h, 3, 1, kInk, kInk);
      Fill(t.s, x, y, w, h, kInk, 0);
      Fill(t.s, x, y, w, h, kInk, 100);
      KeyedFill(t.s, x, y, w, h, kInk, 64, 0);
      for (int type = 0; type <= 5; ++type) {
        GradientFill(t.s, x, y, w, h, kInk, 0x0F0F, type, 0);
        DitheredGradientFill(t.s, x, y, w, h, kInk, 0x0F0F, type);
      }
      RoundRectStyle rr;
      rr.radius = h;
      rr.fill = 0x0F0F;
      rr.border = kInk;
      rr.gradient = 1;
      RoundRect(t.s, x, y, w, h, rr);
      rr.gradient = 3;
      rr.corners = kCornerTopLeft;
      RoundRect(t.s, x, y, w, h, rr);
      EllipseStyle el;
      el.inside = true;
      Ellipse(t.s, x, y, w, h, el);
      el.start = 45;
      el.end = 100;
      el.pie = true;
      el.thickness = INT_MAX;
      Ellipse(t.s, x, y, w, h, el);
      EXPECT_TRUE(t.guardsIntact()) << x << "," << y << "," << w << "," << h;
      // Every changed pixel must fall inside the 13 x 9 clip box, at both depths.
      for (auto [px, py] : t.changed()) EXPECT_TRUE(px < 13 && py < 9) << px << "," << py;
    }
}

} // namespace
} // namespace yorv::gfx
