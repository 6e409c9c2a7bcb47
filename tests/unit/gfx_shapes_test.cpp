// Gradients (5-bit interpolation, direction, the cut-off rule, dither), rounded rectangles and
// ellipses. Ellipse rasterisation is ours, so those checks allow a pixel of slack.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/ellipse.h"
#include "gfx/gradient.h"
#include "gfx_test_surface.h"

namespace yorv::gfx {
namespace {

using test::kBack;
using test::TestSurface;

uint16_t grey565(int v5) { return (uint16_t)((v5 << 11) | (v5 << 6) | v5); }

TEST(GfxGradient, FieldsInterpolateOnFiveBits) {
  struct Case {
    int type, x, y, w, h; // on an 8 x 8 surface
    int px, py;           // pixel checked
    int want5;            // its grey level, 0..31
  };
  const Case kCases[] = {
      {1, 0, 0, 8, 8, 3, 0, 0},  {1, 0, 0, 8, 8, 3, 4, 15}, {1, 0, 0, 8, 8, 3, 7, 27}, // 31 * i / 8
      {2, 0, 0, 8, 8, 3, 0, 31}, {2, 0, 0, 8, 8, 3, 7, 4},                              // reversed
      {3, 0, 0, 8, 8, 4, 5, 15}, {4, 0, 0, 8, 8, 4, 5, 16},                             // left to right
      {1, 0, 4, 8, 8, 2, 7, 23}, // cut off at the bottom: n = 4 visible rows, row 3 of 4
      {1, 0, -4, 8, 8, 2, 0, 15}, // cut off at the top: still n = 8, row 4 of 8
      {3, -4, 0, 8, 8, 0, 3, 15}, // left to right counts from the rectangle's left edge
  };
  for (const Case& k : kCases) {
    TestSurface t(8, 8);
    GradientFill(t.s, k.x, k.y, k.w, k.h, 0x0000, 0xFFFF, k.type, 0);
    EXPECT_EQ(t.at(k.px, k.py), grey565(k.want5)) << k.type << " " << k.y << " " << k.py;
  }
  TestSurface f(4, 4);
  GradientFill(f.s, 0, 0, 4, 4, 0xF800, 0x001F, 0, 0); // type 0 is a plain fill of colour 1
  EXPECT_EQ(f.at(3, 3), 0xF800);
  GradientFill(f.s, 0, 0, 4, 4, 0x0000, 0x0000, 1, 256); // alpha 256 leaves the surface
  EXPECT_EQ(f.at(1, 1), 0xF800);
  // Depth 15: fields as they are, the top bit set.
  EXPECT_EQ(GradientColour(15, 0x8000, 0xFFFF, 1, 2), 0xBDEF);
}

TEST(GfxGradient, DitherStaysBetweenNeighbouringStepsAndAveragesRight) {
  const int h = 512; // slow enough that a 4 x 4 dither cell spans about a quarter of a step
  TestSurface t(4, h);
  DitheredGradientFill(t.s, 0, 0, 4, h, 0x0000, 0xFFFF, 1);
  for (int y0 = 0; y0 < h; y0 += 4) {
    double sum = 0;
    for (int y = y0; y < y0 + 4; ++y)
      for (int x = 0; x < 4; ++x) {
        int blue = t.at(x, y) & 31, exact = 31 * y / h;
        EXPECT_TRUE(blue == exact || blue == exact + 1) << x << "," << y;
        sum += blue;
      }
    EXPECT_NEAR(sum / 16, 31.0 * (y0 + 1.5) / h, 0.1) << y0;
  }
}

TEST(GfxRoundRect, CornersRadiusLimitAndAbsentColours) {
  TestSurface t(24, 16);
  RoundRectStyle st;
  st.border = 0x001F;
  st.fill = 0x07E0;
  st.radius = 4;
  RoundRect(t.s, 2, 2, 20, 12, st); // box [2, 21] x [2, 13]
  EXPECT_EQ(t.at(2, 2), kBack);      // cut-away corner
  EXPECT_EQ(t.at(21, 13), kBack);
  EXPECT_EQ(t.at(6, 2), 0x001F);     // top edge starts at x + r
  EXPECT_EQ(t.at(2, 6), 0x001F);     // left edge starts at y + r
  EXPECT_EQ(t.at(21, 9), 0x001F);
  EXPECT_EQ(t.at(11, 8), 0x07E0);    // inside
  EXPECT_EQ(t.at(1, 8), kBack);      // nothing outside the box
  EXPECT_EQ(t.at(22, 8), kBack);

  TestSurface sq(24, 16);
  st.corners = kCornerTopRight; // only the top-right corner is round
  st.radius = 100;              // limited to min(20, 12) / 2 = 6
  RoundRect(sq.s, 2, 2, 20, 12, st);
  EXPECT_EQ(sq.at(2, 2), 0x001F);
  EXPECT_EQ(sq.at(21, 2), kBack);
  EXPECT_EQ(sq.at(15, 2), 0x001F);  // x + w - 1 - r
  EXPECT_EQ(sq.at(14, 2), 0x001F);
  EXPECT_EQ(sq.at(21, 13), 0x001F);

  TestSurface ab(24, 16);
  st.absent = 0x001F; // border of the transparent colour: not drawn
  RoundRect(ab.s, 2, 2, 20, 12, st);
  EXPECT_EQ(ab.at(2, 8), 0x07E0);
  st.absent = 0x07E0; // fill of the transparent colour: not drawn
  TestSurface nf(24, 16);
  RoundRect(nf.s, 2, 2, 20, 12, st);
  EXPECT_EQ(nf.at(11, 8), kBack);
  EXPECT_EQ(nf.at(2, 8), 0x001F);
}

TEST(GfxEllipse, CircleOutlineFillAndArc) {
  const int r = 10, c = 20;
  TestSurface t(41, 41);
  EllipseStyle st;
  st.border = 0x001F;
  Ellipse(t.s, c, c, r, r, st);
  auto px = t.changed();
  for (auto p : {std::pair{c + r, c}, {c - r, c}, {c, c - r}, {c, c + r}}) EXPECT_TRUE(px.count(p));
  EXPECT_FALSE(px.count({c, c}));
  EXPECT_NEAR((double)px.size(), 2 * M_PI * r, 2 * M_PI * r * 0.2);
  for (auto [x, y] : px) {
    double d = std::hypot(x - c, y - c);
    EXPECT_TRUE(d > r - 1.5 && d < r + 1.0) << x << "," << y;
    EXPECT_TRUE(px.count({2 * c - x, y}) && px.count({x, 2 * c - y})); // symmetric
  }

  TestSurface f(41, 41);
  st.inside = true;
  st.fill = 0x07E0;
  st.thickness = 3;
  Ellipse(f.s, c, c, r, r, st);
  EXPECT_EQ(f.at(c, c), 0x07E0);
  EXPECT_EQ(f.at(c + r - 1, c), 0x001F); // thickness 3 reaches inward
  EXPECT_EQ(f.at(c + r - 4, c), 0x07E0);

  TestSurface a(41, 41);
  EllipseStyle arc;
  arc.border = 0x001F;
  arc.start = 0;
  arc.end = 90;
  Ellipse(a.s, c, c, r, r, arc); // upper right quarter only
  auto ap = a.changed();
  EXPECT_GT(ap.size(), 10u);
  for (auto [x, y] : ap) EXPECT_TRUE(x >= c && y <= c) << x << "," << y;
}

} // namespace
} // namespace yorv::gfx
