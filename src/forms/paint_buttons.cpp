// Painting the controls a tap acts on: CHECK and RADIO (a box or circle beside the label, at the
// right end with style bit 0x20), LINK (underlined text) and the push buttons BUTTON, SUBMIT and
// CANCEL (a bevelled box whose light and dark edges swap while it is held down).
#include <algorithm>

#include "forms/paint.h"
#include "forms/properties.h"
#include "gfx/ellipse.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

constexpr int kMinMark = 7;   // smallest side of a check box or radio circle
constexpr int kMarkGap = 4;   // between the box and its label
constexpr int kDotInset = 3;  // a checked radio's dot lies this far inside the circle
constexpr int kDarkEdgeGrey = 128;

// The square a CHECK's box or a RADIO's circle fills, and the span left for the label.
struct Mark {
  int x = 0, y = 0, side = 0;
  int textLo = 0, textHi = 0;
};

Mark markOf(const Canvas& cv, const FormObject& o, const Place& p) {
  Mark m;
  m.side = std::max(std::min(p.h, gfx::LineHeight(cv.c, o.Font)) - 2, kMinMark);
  m.y = p.y + (p.h - m.side) / 2;
  if (o.Style & kStyleBoxRight) {
    m.x = p.x + p.w - kTextInset - m.side;
    m.textLo = p.x, m.textHi = m.x - kMarkGap + kTextInset;
  } else {
    m.x = p.x + kTextInset;
    m.textLo = m.x + m.side + kMarkGap - kTextInset, m.textHi = p.x + p.w;
  }
  return m;
}

// The box and the label of a CHECK or RADIO; returns the mark for the box's inside.
Mark paintChoice(const Canvas& cv, const FormObject& o, const Place& p, Look& l) {
  l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, l);
  Mark m = markOf(cv, o, p);
  const std::string* label = TextProperty(o, "Label");
  if (label) PaintBoxText(cv, o, Place{m.textLo, p.y, m.textHi - m.textLo, p.h}, *label, l.fg, o.Style & ~kStyleCentre);
  return m;
}

} // namespace

void PaintCheck(const Canvas& cv, const FormObject& o, const Place& p) {
  Look l;
  Mark m = paintChoice(cv, o, p, l);
  if (!HasColour(l.fg)) return;
  const uint16_t ink = (uint16_t)l.fg;
  gfx::Rect(cv.s, m.x, m.y, m.side - 1, m.side - 1, 1, 0, ink, 0);
  if (!o.Checked) return;
  // A tick: down from the left middle to the bottom third, then up to the top right corner.
  int x0 = m.x + 2, y0 = m.y + m.side / 2, x1 = m.x + m.side / 2 - 1, y1 = m.y + m.side - 3;
  int x2 = m.x + m.side - 3, y2 = m.y + 2;
  gfx::Line(cv.s, x0, y0, x1, y1, 2, ink);
  gfx::Line(cv.s, x1, y1, x2, y2, 2, ink);
}

void PaintRadio(const Canvas& cv, const FormObject& o, const Place& p) {
  Look l;
  Mark m = paintChoice(cv, o, p, l);
  if (!HasColour(l.fg)) return;
  const int r = (m.side - 1) / 2, cx = m.x + r, cy = m.y + r;
  gfx::EllipseStyle ring;
  ring.border = (uint16_t)l.fg;
  gfx::Ellipse(cv.s, cx, cy, r, r, ring);
  if (!o.Checked || r <= kDotInset) return;
  gfx::EllipseStyle dot = ring;
  dot.fill = (uint16_t)l.fg;
  dot.inside = true;
  gfx::Ellipse(cv.s, cx, cy, r - kDotInset, r - kDotInset, dot);
}

void PaintLink(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, l);
  PaintBoxText(cv, o, p, o.value, l.fg, o.Style | gfx::kTextUnderline);
}

void PaintButton(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, l);
  const int32_t* light = IntProperty(o, "BtnLtCol");
  const int32_t* dark = IntProperty(o, "BtnDkCol");
  const gfx::PixelPacking& pk = gfx::Packing(cv.s.bits);
  uint16_t lt = light && HasColour(*light) ? (uint16_t)*light : gfx::PackRgb(pk, 255, 255, 255);
  uint16_t dk = dark && HasColour(*dark) ? (uint16_t)*dark : gfx::PackRgb(pk, kDarkEdgeGrey, kDarkEdgeGrey, kDarkEdgeGrey);
  if (p.pressed) std::swap(lt, dk);
  if (o.Radius <= 0) // a rounded button has no straight edges to bevel
    PaintBevel(cv.s, Place{p.x + 1, p.y + 1, p.w - 2, p.h - 2}, lt, dk, 1);
  Place text = p;
  if (p.pressed) ++text.x, ++text.y; // the caption sinks with the button
  PaintBoxText(cv, o, text, o.value, l.fg, o.Style | kStyleCentre);
}

} // namespace yorv::forms
