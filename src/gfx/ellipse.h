// Rounded rectangles (corners traced with the midpoint circle algorithm, plain or gradient
// inside) and ellipses, arcs and pie slices (row-wise rasterisation). Both clip to the surface
// and bound their work by the clip box, whatever the sizes.
#pragma once
#include <cstdint>

#include "gfx/primitives.h"
#include "gfx/surface.h"

namespace yorv::gfx {

constexpr int kMaxRadius = 16384; // corner radii are cut here; larger corners lie off any surface

// Corner flags of a rounded rectangle; 0 rounds all four.
enum CornerFlag : int {
  kCornerTopLeft = 1 << 0,
  kCornerTopRight = 1 << 1,
  kCornerBottomLeft = 1 << 2,
  kCornerBottomRight = 1 << 3,
  kCornerAll = 15,
};

struct RoundRectStyle {
  uint16_t border = 0;     // one-pixel outline
  uint16_t fill = 0;       // inside (colour 1 of a gradient)
  int radius = 0;          // limited to 0 .. min(w / 2, h / 2)
  int corners = 0;         // CornerFlag bits, 0 = all
  int alpha = 0;           // inside and outline: the fill rule with alpha / 8
  int key = kNoKey;        // inside pixels equal to it keep their value
  uint16_t fill2 = 0;      // colour 2 of a gradient inside
  int gradient = 0;        // GradientType of the inside; 0 = plain
  int absent = -1;         // a border or fill of this colour is not drawn (the transparent colour)
};

// The box covers [x, x + w) x [y, y + h).
void RoundRect(const Surface& s, int x, int y, int w, int h, const RoundRectStyle& st);

struct EllipseStyle {
  uint16_t border = 0;
  uint16_t fill = 0;
  int start = 0;           // degrees, counter-clockwise from 3 o'clock
  int end = 360;           // end - start >= 360 (or 0 to 360) is the whole ellipse
  int thickness = 1;       // outline pixels inward; below 1 counts as 1
  int alpha = 0;           // inside only, the fill rule
  int key = kNoKey;        // inside pixels equal to it keep their value
  bool pie = false;        // an arc's ends are joined to the centre
  bool outline = true;     // draw the border
  bool inside = false;     // fill the inside
};

// Centre (cx, cy), radii rx, ry >= 0 (pixel (cx + rx, cy) is the rightmost of the outline).
// Negative radii draw nothing.
void Ellipse(const Surface& s, int cx, int cy, int rx, int ry, const EllipseStyle& st);

} // namespace yorv::gfx
