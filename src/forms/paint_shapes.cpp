// Painting the decorations of a page: HR (a bar of its Thickness across the box), POLY (its
// points joined relative to the object's position) and TITLE (a bar across the client width in
// the title-bar entries of the style table, which a TITLE fills from its own colours).
#include <algorithm>
#include <variant>

#include "forms/paint.h"
#include "forms/properties.h"
#include "forms/style_table.h"
#include "gfx/primitives.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

int32_t entryColour(const Canvas& cv, int entry) { return (uint16_t)cv.c.styles.table[(size_t)entry]; }

} // namespace

void PaintRule(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, false);
  const int32_t* thickness = IntProperty(o, "Thickness");
  const int t = std::clamp(thickness ? *thickness : 1, 1, std::max(p.h, 1));
  // The bar is the rule's border colour, running into Grad when the rule has a gradient.
  Place bar{p.x, p.y + (p.h - t) / 2, p.w, t};
  PaintBox(cv.s, o, bar, Look{kNoColour, l.brdr, kNoColour, l.grad, l.gradDir});
}

void PaintPoly(const Canvas& cv, const FormObject& o, const Place& p) {
  const auto* poly = std::get_if<PolyState>(&o.state);
  if (!poly || poly->xs.empty() || !HasColour(o.FG)) return;
  const int32_t* thickness = IntProperty(o, "Thickness");
  const int32_t* closed = IntProperty(o, "Closed");
  const int pen = std::max(thickness ? *thickness : 1, 1);
  const size_t n = poly->xs.size();
  auto px = [&](size_t i) { return p.x + poly->xs[i]; };
  auto py = [&](size_t i) { return p.y + poly->ys[i]; };
  if (n == 1) gfx::SetPixel(cv.s, px(0), py(0), (uint16_t)o.FG);
  for (size_t i = 1; i < n; ++i) gfx::Line(cv.s, px(i - 1), py(i - 1), px(i), py(i), pen, (uint16_t)o.FG);
  if (closed && *closed && n > 2) gfx::Line(cv.s, px(n - 1), py(n - 1), px(0), py(0), pen, (uint16_t)o.FG);
}

void PaintTitle(const Canvas& cv, const FormObject& o, const Place& p) {
  Look l;
  l.bg = entryColour(cv, kStyleTitleBackground);
  l.fg = entryColour(cv, kStyleTitleForeground);
  l.grad = entryColour(cv, kStyleTitleGradient);
  l.gradDir = cv.c.styles.table[(size_t)kStyleTitleGradientDir];
  // Both entries start at 0 (black): text the colour of its bar is drawn white, to stay readable.
  if (l.fg == l.bg) l.fg = gfx::PackRgb(gfx::Packing(cv.s.bits), 255, 255, 255);
  PaintBox(cv.s, o, p, l);
  PaintBoxText(cv, o, p, o.value, l.fg, o.Style);
}

} // namespace yorv::forms
