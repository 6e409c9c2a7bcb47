// Pixels, straight and Bresenham lines, rectangles and fills. Sections: blend rules, row loops,
// pixels and lines, rectangles and fills.
#include "gfx/primitives.h"

#include <algorithm>
#include <cstdint>

namespace yorv::gfx {

namespace {

// Fields of a pixel spread over 32 bits with room for a 5-bit weight above each:
// RGB565 blue 0-4, red 11-15, green 21-26; ARGB1555 blue 0-4, red 10-14, green 21-25.
constexpr uint32_t kSpread565 = 0x07E0F81F;
constexpr uint32_t kSpread555 = 0x03E07C1F;

// Two pixels in one 32-bit store; may alias the 16-bit pixels it is written over.
typedef uint32_t __attribute__((may_alias)) PixelPair;
constexpr int kPairsPerBlock = 16;

inline uint32_t spread(uint16_t v, uint32_t mask) { return ((uint32_t)v | ((uint32_t)v << 16)) & mask; }
inline uint16_t gather(uint32_t v, uint32_t mask) {
  v &= mask;
  return (uint16_t)(v | (v >> 16));
}

int clampThickness(int t) { return std::clamp(t, 1, kMaxThickness); }

// Straight lines in 64 bits so that x + w never overflows in the callers.
void hline(const Surface& s, int64_t x1, int64_t y, int64_t x2, int thickness, uint16_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  int64_t x0 = x1, y0 = y, xe = x2 + 1, ye = y + clampThickness(thickness);
  if (!ClipBox(s, x0, y0, xe, ye)) return;
  for (int64_t r = y0; r < ye; ++r) FillSpan(PixelAt(s, (int)x0, (int)r), (int)(xe - x0), colour);
}

void vline(const Surface& s, int64_t x, int64_t y1, int64_t y2, int thickness, uint16_t colour) {
  if (y1 > y2) std::swap(y1, y2);
  int64_t x0 = x, y0 = y1, xe = x + clampThickness(thickness), ye = y2 + 1;
  if (!ClipBox(s, x0, y0, xe, ye)) return;
  for (int64_t r = y0; r < ye; ++r) FillSpan(PixelAt(s, (int)x0, (int)r), (int)(xe - x0), colour);
}

inline void plot(const Surface& s, int64_t x, int64_t y, uint16_t colour) {
  if (Inside(s, x, y)) *PixelAt(s, (int)x, (int)y) = colour;
}

// Bresenham with f = 2|minor|, g = 2|major| and the error starting at f - g/2. Point k lies at
// major0 + k steps along the major axis and floor((2 * minor * k + major) / (2 * major)) steps
// along the minor one: the closed form of that error walk, which lets the walk start at the
// first visible point instead of at the first endpoint.
void bresenham(const Surface& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int pen, uint16_t colour) {
  int64_t dx = x2 - x1, dy = y2 - y1;
  bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  int64_t major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
  int64_t dMaj = xMajor ? dx : dy, dMin = xMajor ? dy : dx;
  int sMaj = dMaj < 0 ? -1 : 1, sMin = dMin < 0 ? -1 : 1;
  int64_t D = dMaj < 0 ? -dMaj : dMaj, d = dMin < 0 ? -dMin : dMin;
  // Visible major coordinates; a pen-2 block also covers the next one.
  int64_t lo = -(pen - 1), hi = (xMajor ? s.clipW : s.clipH) - 1;
  int64_t kFrom, kTo;
  if (sMaj > 0) {
    kFrom = lo - major0;
    kTo = hi - major0;
  } else {
    kFrom = major0 - hi;
    kTo = major0 - lo;
  }
  kFrom = std::max<int64_t>(kFrom, 0);
  kTo = std::min<int64_t>(kTo, D);
  for (int64_t k = kFrom; k <= kTo; ++k) {
    int64_t m = (int64_t)(((__int128)2 * d * k + D) / (2 * D)); // 128 bits: d and k reach 2^32
    int64_t a = major0 + sMaj * k, b = minor0 + sMin * m;
    int64_t x = xMajor ? a : b, y = xMajor ? b : a;
    plot(s, x, y, colour);
    if (pen >= 2) {
      plot(s, x + 1, y, colour);
      plot(s, x, y + 1, colour);
      plot(s, x + 1, y + 1, colour);
    }
  }
}

void fillArea(const Surface& in, int x, int y, int w, int h, uint16_t colour, int alpha, int key) {
  Surface s = ClipOf(in);
  if (w <= 0 || h <= 0) return;
  int a = NormAlpha(alpha) / 8;
  if (a >= kFillSteps) return;
  int64_t x0 = x, y0 = y, x1 = (int64_t)x + w, y1 = (int64_t)y + h;
  if (!ClipBox(s, x0, y0, x1, y1)) return;
  int n = (int)(x1 - x0);
  if (a == 0 && key == kNoKey && n == s.width && (y1 - y0) * n <= INT32_MAX) { // whole rows: one span
    FillSpan(PixelAt(s, 0, (int)y0), (int)((y1 - y0) * n), colour);
    return;
  }
  for (int64_t r = y0; r < y1; ++r) {
    uint16_t* p = PixelAt(s, (int)x0, (int)r);
    ShadeSpan(p, n, colour, a, s.bits, key);
  }
}

} // namespace

// --- Blend rules ---

uint16_t Blend(int bits, uint16_t colour, uint16_t old, int alpha) {
  alpha = NormAlpha(alpha);
  if (bits == 15) return Blend32(15, colour, old, alpha / 8);
  int inv = kAlphaMax - alpha;
  int r = (((colour >> 11) & 31) * inv + ((old >> 11) & 31) * alpha) >> 8;
  int g = (((colour >> 5) & 63) * inv + ((old >> 5) & 63) * alpha) >> 8;
  int b = ((colour & 31) * inv + (old & 31) * alpha) >> 8;
  return (uint16_t)((r << 11) | (g << 5) | b);
}

uint16_t Blend32(int bits, uint16_t colour, uint16_t old, int a) {
  uint32_t mask = bits == 15 ? kSpread555 : kSpread565;
  uint32_t v = (spread(colour, mask) * (uint32_t)(kFillSteps - a) + spread(old, mask) * (uint32_t)a) >> 5;
  uint16_t out = gather(v, mask);
  return bits == 15 ? (uint16_t)(out | 0x8000) : out;
}

// --- Row loops ---

void FillSpan(uint16_t* p, int n, uint16_t colour) {
  if (n <= 0) return;
  if ((reinterpret_cast<uintptr_t>(p) & 3) != 0) {
    *p++ = colour;
    --n;
  }
  uint32_t two = (uint32_t)colour * 0x10001u;
  PixelPair* q = reinterpret_cast<PixelPair*>(p);
  int pairs = n >> 1, i = 0;
  // Blocks of a fixed count let the compiler merge the 32-bit stores into vector stores.
  for (; i + kPairsPerBlock <= pairs; i += kPairsPerBlock)
    for (int j = 0; j < kPairsPerBlock; ++j) q[i + j] = two;
  for (; i < pairs; ++i) q[i] = two;
  if (n & 1) p[n - 1] = colour;
}

void BlendSpan(uint16_t* p, int n, uint16_t colour, int a, int bits) {
  uint32_t mask = bits == 15 ? kSpread555 : kSpread565;
  uint32_t top = bits == 15 ? 0x8000 : 0;
  uint32_t fg = spread(colour, mask) * (uint32_t)(kFillSteps - a);
  for (int i = 0; i < n; ++i) p[i] = (uint16_t)(gather((fg + spread(p[i], mask) * (uint32_t)a) >> 5, mask) | top);
}

void KeyedSpan(uint16_t* p, int n, uint16_t colour, int a, int bits, int key) {
  for (int i = 0; i < n; ++i) {
    if (p[i] == key) continue;
    p[i] = a == 0 ? colour : Blend32(bits, colour, p[i], a);
  }
}

void ShadeSpan(uint16_t* p, int n, uint16_t colour, int a, int bits, int key) {
  if (key != kNoKey) KeyedSpan(p, n, colour, a, bits, key);
  else if (a == 0) FillSpan(p, n, colour);
  else BlendSpan(p, n, colour, a, bits);
}

// --- Pixels and lines ---

Surface ClipOf(Surface s) {
  if (!s.pixels || s.width <= 0 || s.height <= 0) {
    s.clipW = s.clipH = 0;
    return s;
  }
  if (s.clipW <= 0 || s.clipW > s.width) s.clipW = s.width;
  if (s.clipH <= 0 || s.clipH > s.height) s.clipH = s.height;
  return s;
}

bool ClipBox(const Surface& s, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) {
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, s.clipW);
  y1 = std::min<int64_t>(y1, s.clipH);
  return s.pixels && x0 < x1 && y0 < y1;
}

void SetPixel(const Surface& in, int x, int y, uint16_t colour) {
  Surface s = ClipOf(in);
  plot(s, x, y, colour);
}

void BlendPixel(const Surface& in, int x, int y, uint16_t colour, int alpha, int key) {
  Surface s = ClipOf(in);
  if (!Inside(s, x, y)) return;
  uint16_t* p = PixelAt(s, x, y);
  if (*p == key) return;
  *p = Blend(s.bits, colour, *p, alpha);
}

void HLine(const Surface& s, int x1, int y, int x2, int thickness, uint16_t colour) {
  hline(ClipOf(s), x1, y, x2, thickness, colour);
}

void VLine(const Surface& s, int x, int y1, int y2, int thickness, uint16_t colour) {
  vline(ClipOf(s), x, y1, y2, thickness, colour);
}

void BlendHLine(const Surface& in, int x1, int y, int x2, uint16_t colour, int alpha, int key) {
  Surface s = ClipOf(in);
  int64_t a = std::min(x1, x2), b = (int64_t)std::max(x1, x2) + 1, y0 = y, y1 = (int64_t)y + 1;
  if (!ClipBox(s, a, y0, b, y1)) return;
  uint16_t* p = PixelAt(s, (int)a, y);
  for (int64_t i = 0; i < b - a; ++i)
    if (p[i] != key) p[i] = Blend(s.bits, colour, p[i], alpha);
}

void Line(const Surface& in, int x1, int y1, int x2, int y2, int pen, uint16_t colour) {
  if (pen <= 0) return;
  Surface s = ClipOf(in);
  if (y1 == y2)
    hline(s, x1, y1, x2, pen, colour);
  else if (x1 == x2)
    vline(s, x1, y1, y2, pen, colour);
  else
    bresenham(s, x1, y1, x2, y2, std::min(pen, kMaxPen), colour);
}

// --- Rectangles and fills ---

void Rect(const Surface& in, int x, int y, int w, int h, int thickness, int fillFlag, uint16_t border,
          uint16_t fill) {
  Surface s = ClipOf(in);
  if (fillFlag == 1) Fill(s, x, y, w, h, fill, 0);
  if (thickness <= 0) return;
  int64_t right = (int64_t)x + w, bottom = (int64_t)y + h;
  hline(s, x, y, right, thickness, border);
  hline(s, x, bottom, right, thickness, border);
  vline(s, x, y, bottom, thickness, border);
  vline(s, right, y, bottom + clampThickness(thickness) - 1, thickness, border);
}

void Fill(const Surface& s, int x, int y, int w, int h, uint16_t colour, int alpha) {
  fillArea(s, x, y, w, h, colour, alpha, kNoKey);
}

void KeyedFill(const Surface& s, int x, int y, int w, int h, uint16_t colour, int alpha, int key) {
  fillArea(s, x, y, w, h, colour, alpha, key);
}

bool CutSurface(const Surface& s, int x, int y, int w, int h, Surface& out, int& dx, int& dy) {
  int64_t x0 = x, y0 = y, x1 = (int64_t)x + w, y1 = (int64_t)y + h;
  if (!ClipBox(s, x0, y0, x1, y1)) return false;
  out = s;
  out.pixels = PixelAt(s, (int)x0, (int)y0);
  out.clipW = (int)(x1 - x0);
  out.clipH = (int)(y1 - y0);
  out.height = s.height - (int)y0;
  dx = x - (int)x0, dy = y - (int)y0;
  return true;
}

} // namespace yorv::gfx
