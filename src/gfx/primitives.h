// Pixel-level drawing primitives over a Surface: set and blend pixel, straight lines with a
// thickness, Bresenham lines, rectangles, solid, blended and keyed fills, and the row loops they
// share. Everything clips to the surface's clip box and draws nothing outside it; coordinates and
// sizes of any int value are safe (work is bounded by the clip box, not by the arguments).
// Gradients: gradient.h; rounded rectangles and ellipses: ellipse.h.
#pragma once
#include <cstdint>

#include "gfx/surface.h"

namespace yorv::gfx {

constexpr int kAlphaMax = 256;  // alpha is the weight of the old pixel: 0 = new colour, 256 = keep
constexpr int kFillSteps = 32;  // fills blend in 32 steps (alpha / 8)
constexpr int kNoKey = -1;      // a key that matches no pixel
constexpr int kMaxThickness = 4; // straight lines and rectangle edges: 1..4 pixels
constexpr int kMaxPen = 2;      // Bresenham pens: 1 (one pixel) or 2 (a 2 x 2 block)

// Alpha values outside 0..256 mean 0.
inline int NormAlpha(int alpha) { return alpha < 0 || alpha > kAlphaMax ? 0 : alpha; }

// The blend-pixel rule. Depth 16: each field (colour * (256 - alpha) + old * alpha) / 256.
// Depth 15: a = alpha / 8, each field (colour * (32 - a) + old * a) / 32, top bit set.
uint16_t Blend(int bits, uint16_t colour, uint16_t old, int alpha);
// The fill rule: each field (colour * (32 - a) + old * a) / 32 for a in 0..32, at both depths
// (top bit set at depth 15).
uint16_t Blend32(int bits, uint16_t colour, uint16_t old, int a);

// Row loops on pixels already clipped. FillSpan stores two pixels per 32-bit write once the
// pointer is 4-byte aligned (the odd first pixel is written alone).
void FillSpan(uint16_t* p, int n, uint16_t colour);
void BlendSpan(uint16_t* p, int n, uint16_t colour, int a, int bits);            // Blend32
void KeyedSpan(uint16_t* p, int n, uint16_t colour, int a, int bits, int key);  // skips key pixels
// The one of the three above that the key and alpha call for (key kNoKey: none).
void ShadeSpan(uint16_t* p, int n, uint16_t colour, int a, int bits, int key);

void SetPixel(const Surface& s, int x, int y, uint16_t colour);
// Skips the pixel when its current value equals key; otherwise the blend-pixel rule.
void BlendPixel(const Surface& s, int x, int y, uint16_t colour, int alpha, int key);
// Endpoints in either order, both included; thickness (1..4, clamped) rows downward from y.
void HLine(const Surface& s, int x1, int y, int x2, int thickness, uint16_t colour);
// Endpoints in either order, both included; thickness (1..4, clamped) columns rightward from x.
void VLine(const Surface& s, int x, int y1, int y2, int thickness, uint16_t colour);
// BlendPixel along a horizontal line, endpoints in either order, both included.
void BlendHLine(const Surface& s, int x1, int y, int x2, uint16_t colour, int alpha, int key);
// pen <= 0 draws nothing. Horizontal and vertical lines are straight lines of thickness pen
// (at most 4); other lines are Bresenham lines with pen 1 or 2 (above 2 counts as 2).
void Line(const Surface& s, int x1, int y1, int x2, int y2, int pen, uint16_t colour);
// fillFlag 1 fills the w x h area first. thickness > 0 draws the edges: top and bottom from x to
// x + w at y and y + h, left at x from y to y + h, right at x + w from y to y + h + thickness - 1.
void Rect(const Surface& s, int x, int y, int w, int h, int thickness, int fillFlag, uint16_t border,
          uint16_t fill);
// The w x h area: alpha / 8 == 0 writes the colour, otherwise the fill rule with a = alpha / 8.
void Fill(const Surface& s, int x, int y, int w, int h, uint16_t colour, int alpha);
// As Fill, but pixels equal to key keep their value.
void KeyedFill(const Surface& s, int x, int y, int w, int h, uint16_t colour, int alpha, int key);

// Clips [x0, x1) x [y0, y1) (64-bit, any order of nothing) to the surface's clip box. False when
// nothing is left. For the other drawing files.
bool ClipBox(const Surface& s, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1);
inline uint16_t* PixelAt(const Surface& s, int x, int y) { return s.pixels + (size_t)y * (size_t)s.width + x; }
// s cut to the box (x, y, w, h): the result's (0, 0) is the box's corner clipped to s, and
// (dx, dy) is added to box-relative coordinates to draw in it. False when nothing of it shows.
bool CutSurface(const Surface& s, int x, int y, int w, int h, Surface& out, int& dx, int& dy);
inline bool Inside(const Surface& s, int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < s.clipW && y < s.clipH; }

} // namespace yorv::gfx
