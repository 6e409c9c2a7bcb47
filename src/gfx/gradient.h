// Gradient fills: plain (5-bit interpolation of each colour field) and dithered (an ordered 4 x 4
// dither between neighbouring 5-bit steps). Types 1 and 2 run top to bottom, 3 and 4 left to
// right; 1 and 3 go from colour 1 to colour 2, 2 and 4 the other way; other types are plain fills.
#pragma once
#include <cstdint>

#include "gfx/surface.h"

namespace yorv::gfx {

enum GradientType : int {
  kGradientNone = 0,      // a fill with colour 1
  kGradientDown = 1,      // colour 1 at the top, colour 2 at the bottom
  kGradientUp = 2,        // colour 2 at the top
  kGradientRight = 3,     // colour 1 at the left
  kGradientLeft = 4,      // colour 2 at the left
};

// Step i of n between from and to: each field from + (to - from) * i / n (integer division) on
// 5 bits (16-bit green is reduced to 5 bits first and comes back with its low bit clear).
uint16_t GradientColour(int bits, uint16_t from, uint16_t to, int64_t i, int64_t n);

// For top-to-bottom types n is the number of rows of the rectangle that fit on the surface
// below its top, so a rectangle cut off at the bottom still shows the whole range. Each row or
// column is a fill with alpha (primitives.h).
void GradientFill(const Surface& s, int x, int y, int w, int h, uint16_t c1, uint16_t c2, int type, int alpha);
// As GradientFill (without alpha), each pixel rounded up or down to a neighbouring 5-bit step by
// a 4 x 4 Bayer threshold at its surface position.
void DitheredGradientFill(const Surface& s, int x, int y, int w, int h, uint16_t c1, uint16_t c2, int type);

} // namespace yorv::gfx
