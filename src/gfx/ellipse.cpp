// Rounded rectangles and ellipses. Sections: rounded rectangles, ellipses and arcs.
#include "gfx/ellipse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/gradient.h"

namespace yorv::gfx {

namespace {

// --- Rounded rectangles ---

struct Arc {
  // Indexed 0..r. Only rows inside a corner's radius look it up.
  std::vector<int> span;                // span[j]: half-width of the circle j rows from its centre
  std::vector<std::pair<int, int>> pts; // outline points of one quadrant, (dx, dy) >= 0
};

// The midpoint circle algorithm for radius r: the quadrant's outline and the row half-widths.
Arc traceCircle(int r) {
  // Each step stores a point and its mirror about the diagonal, filling the quadrant. span keeps
  // the widest x per row. For r = 2: points (2,0), (0,2), (2,1), (1,2) and span = {2, 2, 1}.
  Arc a;
  a.span.assign((size_t)r + 1, 0);
  int x = r, y = 0, d = 1 - r;
  while (x >= y) {
    a.pts.push_back({x, y});
    a.pts.push_back({y, x});
    a.span[(size_t)y] = std::max(a.span[(size_t)y], x);
    a.span[(size_t)x] = std::max(a.span[(size_t)x], y);
    ++y;
    if (d < 0) {
      d += 2 * y + 1;
    } else {
      --x;
      d += 2 * (y - x) + 1;
    }
  }
  return a;
}

// a == 0 writes the colour as is; otherwise it is blended with the pixel already there.
void paintPixel(const Surface& s, int64_t x, int64_t y, uint16_t colour, int a) {
  if (!Inside(s, x, y)) return;
  uint16_t* p = PixelAt(s, (int)x, (int)y);
  *p = a == 0 ? colour : Blend32(s.bits, colour, *p, a);
}

// [xa, xb] of row y, clipped; a in 0..31, key as KeyedSpan.
void paintRow(const Surface& s, int64_t y, int64_t xa, int64_t xb, uint16_t colour, int a, int key) {
  int64_t y1 = y + 1, xe = xb + 1;
  // ClipBox narrows the half-open box [xa, xe) x [y, y1) to the clip and returns false when
  // nothing is left.
  if (!ClipBox(s, xa, y, xe, y1)) return;
  uint16_t* p = PixelAt(s, (int)xa, (int)y);
  int n = (int)(xe - xa);
  ShadeSpan(p, n, colour, a, s.bits, key);
}

void gradientRow(const Surface& s, int64_t y, int64_t xa, int64_t xb, int64_t x0, int64_t y0, int64_t w,
                 int64_t h, const RoundRectStyle& st, int a) {
  bool vertical = st.gradient == kGradientDown || st.gradient == kGradientUp;
  uint16_t from = st.fill, to = st.fill2;
  // Up and Left swap the two colours, so they run the opposite way of the other directions.
  if (st.gradient == kGradientUp || st.gradient == kGradientLeft) std::swap(from, to);
  if (vertical) {
    // The vertical ramp spans the rows from the box top to the clip's bottom, limited to 1..h.
    // With y0 = 0, h = 100 and clipH = 60, it runs over 60 rows.
    int64_t n = std::clamp<int64_t>((int64_t)s.clipH - y0, 1, h);
    paintRow(s, y, xa, xb, GradientColour(s.bits, from, to, y - y0, n), a, st.key);
    return;
  }
  int64_t y1 = y + 1, xe = xb + 1;
  if (!ClipBox(s, xa, y, xe, y1)) return;
  for (int64_t x = xa; x < xe; ++x) {
    uint16_t* p = PixelAt(s, (int)x, (int)y);
    // Pixels already equal to the key keep their colour, as in the vertical path, which passes the
    // key to paintRow.
    if (*p == st.key) continue;
    uint16_t colour = GradientColour(s.bits, from, to, x - x0, w);
    *p = a == 0 ? colour : Blend32(s.bits, colour, *p, a);
  }
}

// --- Ellipses and arcs ---

struct AngleRange {
  bool full = true;
  double from = 0, to = 360; // degrees in [0, 360); the range may wrap past 360
  // A wrapped range such as from 300 to 30 contains both 350 and 10.
  bool contains(double a) const { return full || (from <= to ? a >= from && a <= to : a >= from || a <= to); }
};

AngleRange angles(int start, int end) {
  AngleRange r;
  // The difference is taken in 64 bits so extreme angles cannot overflow. Any span of 360 or more
  // draws the whole ellipse. Otherwise both ends are reduced into 0..359, so start -90 and end 90
  // give from 270 to 90, a wrapped range.
  if ((int64_t)end - start >= 360 || (start == 0 && end == 360)) return r;
  r.full = false;
  r.from = (double)(((start % 360) + 360) % 360);
  r.to = (double)(((end % 360) + 360) % 360);
  return r;
}

double angleOf(int64_t dx, int64_t dy) {
  // dy is negated because screen rows grow downward; angles then run counterclockwise from the +x
  // axis as seen on screen.
  double a = std::atan2((double)-dy, (double)dx) * 180.0 / M_PI;
  return a < 0 ? a + 360.0 : a;
}

// Half-width of row dy of the ellipse with semi-axes a and b (pixel centres inside), -1 when the
// row lies outside it.
int64_t halfWidth(double a, double b, int64_t dy) {
  if (a <= 0 || b <= 0) return -1;
  double t = (double)dy / b;
  if (t * t > 1.0) return -1;
  // Rounded down, so only pixels whose centres lie inside count: semi-axes 10.5 and 5.5 at dy = 0
  // give 10.
  return (int64_t)std::floor(a * std::sqrt(1.0 - t * t));
}

void arcRow(const Surface& s, int64_t cx, int64_t y, int64_t dy, int64_t xa, int64_t xb, const AngleRange& ar,
            uint16_t colour, int a, int key) {
  if (ar.full) {
    paintRow(s, y, cx + xa, cx + xb, colour, a, key);
    return;
  }
  int64_t from = cx + xa, to = cx + xb + 1, y1 = y + 1;
  if (!ClipBox(s, from, y, to, y1)) return;
  for (int64_t x = from; x < to; ++x) {
    // A partial arc tests each pixel's angle from the centre; a full one is painted as one span in
    // the branch above.
    if (!ar.contains(angleOf(x - cx, dy))) continue;
    uint16_t* p = PixelAt(s, (int)x, (int)y);
    if (*p == key) continue;
    *p = a == 0 ? colour : Blend32(s.bits, colour, *p, a);
  }
}

} // namespace

void RoundRect(const Surface& in, int x, int y, int w, int h, const RoundRectStyle& st) {
  Surface s = ClipOf(in);
  if (w <= 0 || h <= 0 || !s.pixels) return;
  // The radius is limited to half the shorter side and to kMaxRadius. With w = 30, h = 10 and
  // radius 20, it becomes 5.
  int r = std::clamp(std::min(st.radius, std::min(w / 2, h / 2)), 0, kMaxRadius);
  // Corner flags 0 mean all four corners are rounded.
  int corners = st.corners == 0 ? kCornerAll : st.corners;
  // Alpha is brought to 0..31 steps. At kFillSteps or above, nothing is drawn, border included.
  int a = NormAlpha(st.alpha) / 8;
  if (a >= kFillSteps) return;
  Arc arc = traceCircle(r);
  int64_t x0 = x, y0 = y, x1 = (int64_t)x + w - 1, y1 = (int64_t)y + h - 1;
  int64_t cxl = x0 + r, cxr = x1 - r, cyt = y0 + r, cyb = y1 - r;

  if (st.fill != st.absent) {
    // Rows are clipped before the loop, so a huge height never iterates past the surface.
    int64_t top = std::max<int64_t>(y0, 0), bottom = std::min<int64_t>(y1, (int64_t)s.clipH - 1);
    for (int64_t row = top; row <= bottom; ++row) {
      int64_t l = x0, rr = x1;
      if (row < cyt || row > cyb) {
        bool upper = row < cyt;
        // j is the distance into the corner, at most r, so span[j] stays in range. A corner that
        // is not rounded keeps the box edge.
        int j = (int)(upper ? cyt - row : row - cyb);
        if (corners & (upper ? kCornerTopLeft : kCornerBottomLeft)) l = cxl - arc.span[(size_t)j];
        if (corners & (upper ? kCornerTopRight : kCornerBottomRight)) rr = cxr + arc.span[(size_t)j];
      }
      if (st.gradient >= kGradientDown && st.gradient <= kGradientLeft)
        gradientRow(s, row, l, rr, x0, y0, w, h, st, a);
      else
        paintRow(s, row, l, rr, st.fill, a, st.key);
    }
  }
  if (st.border == st.absent) return;
  uint16_t b = st.border;
  struct Corner {
    int flag;
    int64_t cx, cy, bx, by; // arc centre and box corner
    int sx, sy;              // outward directions
  };
  const Corner kCorners[] = {{kCornerTopLeft, cxl, cyt, x0, y0, -1, -1},
                             {kCornerTopRight, cxr, cyt, x1, y0, 1, -1},
                             {kCornerBottomLeft, cxl, cyb, x0, y1, -1, 1},
                             {kCornerBottomRight, cxr, cyb, x1, y1, 1, 1}};
  for (const Corner& k : kCorners) {
    if (corners & k.flag) {
      // Rounded corner: the quadrant's outline is mirrored outward by sx and sy around the arc's
      // centre.
      for (auto [dx, dy] : arc.pts) paintPixel(s, k.cx + k.sx * dx, k.cy + k.sy * dy, b, a);
      continue;
    }
    for (int64_t i = 1; i <= r; ++i) { // square corner: the edges run on to the box corner
      paintPixel(s, k.cx + k.sx * i, k.by, b, a);
      paintPixel(s, k.bx, k.cy + k.sy * i, b, a);
    }
    paintPixel(s, k.bx, k.by, b, a);
  }
  // Top and bottom edges run between the arc centres. The y1 != y0 test keeps a one-row box from
  // being blended twice, as do the x1 != x0 tests below.
  paintRow(s, y0, cxl, cxr, b, a, kNoKey);
  if (y1 != y0) paintRow(s, y1, cxl, cxr, b, a, kNoKey);
  int64_t top = std::max<int64_t>(cyt, 0), bottom = std::min<int64_t>(cyb, (int64_t)s.clipH - 1);
  for (int64_t row = top; row <= bottom; ++row) {
    paintPixel(s, x0, row, b, a);
    if (x1 != x0) paintPixel(s, x1, row, b, a);
  }
}

void Ellipse(const Surface& in, int cx, int cy, int rx, int ry, const EllipseStyle& st) {
  Surface s = ClipOf(in);
  if (rx < 0 || ry < 0 || !s.pixels) return;
  int t = std::max(st.thickness, 1);
  int a = NormAlpha(st.alpha) / 8;
  bool drawBorder = st.outline, drawFill = st.inside && a < kFillSteps;
  AngleRange ar = angles(st.start, st.end);
  // The +0.5 takes in pixel centres on the edge. The inner ellipse is smaller by the thickness: rx
  // = 10 and t = 3 give 10.5 and 7.5.
  double ao = rx + 0.5, bo = ry + 0.5, ai = rx - t + 0.5, bi = ry - t + 0.5;
  int64_t top = std::max<int64_t>((int64_t)cy - ry, 0), bottom = std::min<int64_t>((int64_t)cy + ry, (int64_t)s.clipH - 1);
  for (int64_t row = top; row <= bottom; ++row) {
    int64_t dy = row - cy, ady = dy < 0 ? -dy : dy;
    int64_t outer = halfWidth(ao, bo, dy);
    if (outer < 0) continue;
    // Without a border, inner equals outer, so the fill covers the whole row. When the thickness
    // reaches the radius, inner is -1 and the row gets no fill.
    int64_t inner = drawBorder ? halfWidth(ai, bi, dy) : outer;
    if (drawFill && inner >= 0) arcRow(s, cx, row, dy, -inner, inner, ar, st.fill, a, st.key);
    if (!drawBorder) continue;
    // Reach down to the next row outward so the outline stays connected where it runs flat.
    int64_t next = halfWidth(ao, bo, ady + 1);
    // On flat rows the next row out is much narrower than this one, so the border extends inward
    // to meet it. next is -1 past the last row, and the max keeps from at 0.
    int64_t from = std::min(inner + 1, next + 1);
    from = std::max<int64_t>(from, 0);
    // The outline is always drawn opaque and without a key; alpha and key apply to the fill only.
    arcRow(s, cx, row, dy, from, outer, ar, st.border, 0, kNoKey);
    arcRow(s, cx, row, dy, -outer, -from, ar, st.border, 0, kNoKey);
  }
  // Pie edges are drawn only for a partial arc with a border.
  if (!drawBorder || ar.full || !st.pie) return;
  for (double deg : {ar.from, ar.to}) {
    double rad = deg * M_PI / 180.0;
    // The clamp keeps lround in range for huge radii before the end point is converted to int.
    auto toInt = [](double v) { return (int)std::lround(std::clamp(v, -1e9, 1e9)); };
    int ex = toInt(cx + rx * std::cos(rad)), ey = toInt(cy - ry * std::sin(rad));
    Line(s, cx, cy, ex, ey, 1, st.border);
  }
}

} // namespace yorv::gfx
