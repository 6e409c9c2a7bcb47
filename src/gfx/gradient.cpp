// Plain and dithered gradient fills over a Surface.
#include "gfx/gradient.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/primitives.h"

namespace yorv::gfx {

namespace {

// The 4 x 4 Bayer matrix: thresholds 0..15 in sixteenths of a 5-bit step.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// Bayer thresholds are added to a value in sixteenths before dividing by 16, so a pixel rounds up
// when its threshold is at least the fractional part's complement.
constexpr int kFraction = 16; // dithered colours are interpolated in sixteenths of a step

struct Fields {
  int r, g, b; // 5 bits each
};

// The 15-bit packing has red, green and blue at bits 10, 5 and 0. Otherwise 565 is read with
// green's top five bits (bits 6..10), dropping its lowest bit.
Fields split(int bits, uint16_t v) {
  if (bits == 15) return {(v >> 10) & 31, (v >> 5) & 31, v & 31};
  return {(v >> 11) & 31, (v >> 6) & 31, v & 31};
}

uint16_t join(int bits, int r, int g, int b) {
  // Inverse of split. 15-bit output gets the top bit set; 16-bit output leaves green's low bit
  // clear, so white 0xFFFF comes back as 0xFFDF.
  if (bits == 15) return (uint16_t)(0x8000 | (r << 10) | (g << 5) | b);
  return (uint16_t)((r << 11) | (g << 6) | b);
}

// Multiplied in 64 bits before a division that truncates toward zero, and so toward from: 31 to 0
// at i 1 of 2 gives 31 + (-31 / 2) = 16.
int64_t lerp(int from, int to, int64_t i, int64_t n) { return from + (int64_t)(to - from) * i / n; }

struct Plan {
  bool vertical;   // top to bottom
  uint16_t from, to;
  int64_t n;       // steps
};

Plan plan(const Surface& s, int y, int h, int w, uint16_t c1, uint16_t c2, int type) {
  // Horizontal types keep n as the unclipped width. Up and Left swap the colours, so every type
  // then runs from p.from at step 0.
  Plan p{type == kGradientDown || type == kGradientUp, c1, c2, w};
  if (type == kGradientUp || type == kGradientLeft) std::swap(p.from, p.to);
  // Rows from y down to the clip height, kept between 1 and h. With h 100, y 50 and clipH 120, n
  // is 70. A top at or below the clip height still gives 1, so n is never zero.
  if (p.vertical) p.n = std::clamp<int64_t>((int64_t)s.clipH - y, 1, h);
  return p;
}

bool isGradient(int type) { return type >= kGradientDown && type <= kGradientLeft; }

} // namespace

uint16_t GradientColour(int bits, uint16_t from, uint16_t to, int64_t i, int64_t n) {
  if (n <= 0) return from;
  Fields a = split(bits, from), b = split(bits, to);
  return join(bits, (int)lerp(a.r, b.r, i, n), (int)lerp(a.g, b.g, i, n), (int)lerp(a.b, b.b, i, n));
}

void GradientFill(const Surface& in, int x, int y, int w, int h, uint16_t c1, uint16_t c2, int type, int alpha) {
  Surface s = ClipOf(in);
  if (!isGradient(type)) {
    Fill(s, x, y, w, h, c1, alpha);
    return;
  }
  if (w <= 0 || h <= 0) return;
  Plan p = plan(s, y, h, w, c1, c2, type);
  // The ends are in 64 bits so x + w cannot overflow. ClipBox trims them and reports whether
  // anything is left, while step numbers stay relative to the unclipped x and y.
  int64_t x0 = x, y0 = y, x1 = (int64_t)x + w, y1 = (int64_t)y + h;
  if (!ClipBox(s, x0, y0, x1, y1)) return;
  if (p.vertical) {
    for (int64_t r = y0; r < y1; ++r)
      Fill(s, (int)x0, (int)r, (int)(x1 - x0), 1, GradientColour(s.bits, p.from, p.to, r - y, p.n), alpha);
    return;
  }
  // Left to right: one row of colours, copied or blended into every row.
  int n = (int)(x1 - x0), a = NormAlpha(alpha) / 8;
  // The weight is NormAlpha divided by 8. At kFillSteps or above nothing is drawn, and 0 lets
  // whole rows be copied.
  if (a >= kFillSteps) return;
  std::vector<uint16_t> line((size_t)n);
  // Computed once, one entry per visible column, each from its offset to the unclipped left edge.
  for (int i = 0; i < n; ++i) line[(size_t)i] = GradientColour(s.bits, p.from, p.to, x0 + i - x, p.n);
  for (int64_t r = y0; r < y1; ++r) {
    uint16_t* dst = PixelAt(s, (int)x0, (int)r);
    if (a == 0) {
      std::memcpy(dst, line.data(), (size_t)n * sizeof(uint16_t));
      continue;
    }
    for (int i = 0; i < n; ++i) dst[i] = Blend32(s.bits, line[(size_t)i], dst[i], a);
  }
}

void DitheredGradientFill(const Surface& in, int x, int y, int w, int h, uint16_t c1, uint16_t c2, int type) {
  Surface s = ClipOf(in);
  if (!isGradient(type)) {
    Fill(s, x, y, w, h, c1, 0);
    return;
  }
  if (w <= 0 || h <= 0) return;
  Plan p = plan(s, y, h, w, c1, c2, type);
  Fields a = split(s.bits, p.from), b = split(s.bits, p.to);
  int64_t x0 = x, y0 = y, x1 = (int64_t)x + w, y1 = (int64_t)y + h;
  if (!ClipBox(s, x0, y0, x1, y1)) return;
  // The four colours of a step, one per dither phase across it (columns of a row going down,
  // rows of a column going right).
  auto phases = [&](int64_t i, int64_t other, uint16_t out[4]) {
    // Each field is in sixteenths of a step. For example, red 10 to 11 over n 4 at i 2 gives 168,
    // which is 10.5 steps.
    int64_t r = a.r * kFraction + (int64_t)(b.r - a.r) * kFraction * i / p.n;
    int64_t g = a.g * kFraction + (int64_t)(b.g - a.g) * kFraction * i / p.n;
    int64_t bl = a.b * kFraction + (int64_t)(b.b - a.b) * kFraction * i / p.n;
    for (int k = 0; k < 4; ++k) {
      // Both branches index the matrix as [row & 3][column & 3] in surface coordinates, so the
      // pattern stays fixed to the surface however the rectangle is placed or clipped.
      int t = p.vertical ? kBayer[other & 3][k] : kBayer[k][other & 3];
      // With 168 and thresholds 0, 8, 2, 10, the four phases come out as 10, 11, 10, 11.
      auto f = [&](int64_t v) { return (int)std::clamp<int64_t>((v + t) / kFraction, 0, 31); };
      out[k] = join(s.bits, f(r), f(g), f(bl));
    }
  };
  uint16_t ph[4];
  if (p.vertical) {
    for (int64_t r = y0; r < y1; ++r) {
      phases(r - y, r, ph);
      uint16_t* row = PixelAt(s, 0, (int)r);
      // The row pointer is at column 0 and indexed by absolute column. Pixels are written opaque.
      for (int64_t col = x0; col < x1; ++col) row[col] = ph[col & 3];
    }
    return;
  }
  // Four phases per visible column; the row's r & 3 picks one below.
  std::vector<uint16_t> cols((size_t)(x1 - x0) * 4);
  for (int64_t col = x0; col < x1; ++col) phases(col - x, col, &cols[(size_t)(col - x0) * 4]);
  for (int64_t r = y0; r < y1; ++r) {
    uint16_t* row = PixelAt(s, 0, (int)r);
    for (int64_t col = x0; col < x1; ++col) row[col] = cols[(size_t)(col - x0) * 4 + (size_t)(r & 3)];
  }
}

} // namespace yorv::gfx
