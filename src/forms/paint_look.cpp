// The painter's toolkit: an object's look, its box (plain, gradient or rounded) and the text
// helpers every control family uses.
#include <algorithm>
#include <vector>

#include "forms/paint.h"
#include "forms/properties.h"
#include "gfx/ellipse.h"
#include "gfx/fonts.h"
#include "gfx/gradient.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

// Accepts only directions from kGradientDown to kGradientLeft; any other value makes PaintShape
// use a plain fill.
bool isGradient(int32_t dir) { return dir >= gfx::kGradientDown && dir <= gfx::kGradientLeft; }

} // namespace

// The fallback is returned when the object's kind has no such property, since IntProperty then
// gives null.
int32_t IntOr(const FormObject& o, std::string_view name, int32_t fallback) {
  const int32_t* v = IntProperty(o, name);
  return v ? *v : fallback;
}

// An absent property, or a value outside 0..0xFFFF, both yield the fallback. For example, a stored
// 0x10000 gives `fallback`.
int32_t ColourOr(const FormObject& o, std::string_view name, int32_t fallback) {
  const int32_t v = IntOr(o, name, kNoColour);
  return HasColour(v) ? v : fallback;
}

Look LookOf(const FormObject& o, bool focused) {
  if (!focused) return {o.FG, o.BG, o.Brdr, o.Grad, o.GradDir};
  return {o.SelFG, o.SelBG, o.SelBrdr, o.SelGrad, o.SelGradDir};
}

void PaintShape(const gfx::Surface& s, const Place& p, const Look& l, int32_t radius, int32_t corners) {
  if (p.w <= 0 || p.h <= 0) return;
  // A gradient needs both colours set and a known direction; otherwise only bg is used.
  bool gradient = HasColour(l.bg) && HasColour(l.grad) && isGradient(l.gradDir);
  if (radius > 0) {
    if (!HasColour(l.bg) && !HasColour(l.brdr)) return;
    // RoundRect leaves out the part whose colour is the absent one: an unset part gets a colour
    // that differs from the other part's and is made the absent one.
    gfx::RoundRectStyle st;
    st.radius = radius;
    st.corners = corners;
    st.fill = HasColour(l.bg) ? (uint16_t)l.bg : (uint16_t)(l.brdr ^ 1);
    st.border = HasColour(l.brdr) ? (uint16_t)l.brdr : (uint16_t)(st.fill ^ 1);
    // Example: bg unset, brdr 0x1234 gives fill 0x1235, border 0x1234, absent 0x1235, so only the
    // border is drawn. With both set, absent is -1 and nothing is left out.
    st.absent = !HasColour(l.bg) ? st.fill : !HasColour(l.brdr) ? st.border : -1;
    if (gradient) st.fill2 = (uint16_t)l.grad, st.gradient = l.gradDir;
    gfx::RoundRect(s, p.x, p.y, p.w, p.h, st);
    return;
  }
  if (gradient)
    gfx::GradientFill(s, p.x, p.y, p.w, p.h, (uint16_t)l.bg, (uint16_t)l.grad, l.gradDir, 0);
  else if (HasColour(l.bg))
    gfx::Fill(s, p.x, p.y, p.w, p.h, (uint16_t)l.bg, 0);
  // The border is drawn after the fill, so it lies over the fill's edge pixels.
  if (HasColour(l.brdr)) gfx::Rect(s, p.x, p.y, p.w - 1, p.h - 1, 1, 0, (uint16_t)l.brdr, 0);
}

void PaintBox(const gfx::Surface& s, const FormObject& o, const Place& p, const Look& l) {
  PaintShape(s, p, l, o.Radius, o.Corner);
}

void PaintBevel(const gfx::Surface& s, const Place& p, uint16_t light, uint16_t dark, int thickness) {
  const int t = std::clamp(thickness, 1, 4);
  // A place too small to hold both edges gets none. With t = 3, w and h must each be at least 6.
  if (p.w < 2 * t || p.h < 2 * t) return;
  const int x0 = p.x, y0 = p.y, x1 = p.x + p.w - 1, y1 = p.y + p.h - 1;
  gfx::HLine(s, x0, y0, x1, t, light);
  gfx::VLine(s, x0, y0, y1, t, light);
  // Dark edges are drawn after light ones, so they win where they overlap at the top-right and
  // bottom-left corners.
  gfx::HLine(s, x0, y1 - t + 1, x1, t, dark);
  gfx::VLine(s, x1 - t + 1, y0, y1, t, dark);
}

int AlignedX(int32_t style, int lo, int hi, int width) {
  // Example: lo 10, hi 50, width 20 gives 20. Text wider than the span starts at lo, so its start
  // stays visible.
  if (style & kStyleCentre) return std::max(lo, lo + (hi - lo - width) / 2);
  if (style & kStyleRight) return std::max(lo, hi - width);
  return lo;
}

void PaintBoxText(const Canvas& cv, const FormObject& o, const Place& p, std::string_view text, int32_t colour,
                  int32_t style) {
  if (text.empty() || !HasColour(colour)) return;
  int lo = p.x + kTextInset, hi = p.x + p.w - kTextInset;
  // Centring uses the object's font line height.
  int y = p.y + (p.h - gfx::LineHeight(cv.c, o.Font)) / 2;
  const std::vector<uint16_t> codes = gfx::DecodeText(cv.c, text, false);
  const int charStyle = style & kStyleCharMask;
  const int x = AlignedX(style, lo, hi, gfx::TextWidth(cv.c, codes, charStyle, o.Font));
  gfx::DrawTextOn(cv.c, cv.s, x, y, codes, charStyle, o.Font, (uint16_t)colour, lo, hi);
}

} // namespace yorv::forms
