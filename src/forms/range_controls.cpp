// Sliders and spins: taps, the slider drag, the spin's keys, and their paint.
#include "forms/range_controls.h"

#include <algorithm>
#include <cmath>

#include "forms/event_state.h"
#include "forms/events.h"
#include "forms/handlers.h"
#include "forms/page.h"
#include "forms/paint.h"
#include "forms/properties.h"
#include "gfx/primitives.h"
#include "host/context.h"
#include "host/window.h"

namespace yorv::forms {

namespace {

enum SpinClick : int32_t { kSpinClickedHorizontal = 1, kSpinClickedVertical = 2 };
constexpr int kTrackThickness = 2; // the slider's groove
constexpr int kArrowInset = 3;     // a spin's arrows stop this far inside their half

double lo(const FormObject& o) { return *NumberProperty(o, "Min"); }
double hi(const FormObject& o) { return *NumberProperty(o, "Max"); }
double& position(FormObject& o) { return std::get<RangeState>(o.state).position; }
double position(const FormObject& o) { return std::get<RangeState>(o.state).position; }
int32_t intProp(const FormObject& o, std::string_view name) { return *IntProperty(o, name); }

bool vertical(const FormObject& o) {
  return intProp(o, o.type == kTypeSlider ? "SliderDir" : "SpinDir") != 0;
}

double limit(const FormObject& o, double v) {
  v = std::max(std::min(v, hi(o)), lo(o));
  return v == 0 ? 0 : v; // never -0, which a script would print with its sign
}

int clientX(const AppContext& c, const FormObject& o) { return o.X - (o.Scrollable ? c.draw.scrollX : 0); }
int clientY(const AppContext& c, const FormObject& o) { return o.Y - (o.Scrollable ? c.draw.scrollY : 0); }

// Sets the value of object n; Change runs when it changed.
int setValue(AppContext& c, int n, double v) {
  double& pos = position(*c.page.objects[(size_t)n]);
  if (v == pos) return kHandled;
  pos = v;
  c.page.repaint = true;
  return kHandled | RunChange(c, n);
}

// The pen's offset along slider o.
int64_t along(const AppContext& c, const FormObject& o, int x, int y) {
  return vertical(o) ? (int64_t)y - clientY(c, o) : (int64_t)x - clientX(c, o);
}

int lengthOf(const FormObject& o) { return std::max(vertical(o) ? o.H : o.W, 0); }

double spinStep(const FormObject& o) {
  const int32_t snap = intProp(o, "Snap");
  return snap != 0 ? snap : (hi(o) - lo(o)) / 10;
}

int stepSpin(AppContext& c, int n, double steps) {
  const FormObject& o = *c.page.objects[(size_t)n];
  return setValue(c, n, limit(o, position(o) + steps * spinStep(o)));
}

} // namespace

int ThumbLength(int length) { return std::clamp(length / 10, kThumbMin, kThumbMax); }

double SliderValueAt(const FormObject& o, int64_t offset) {
  const int length = lengthOf(o), thumb = ThumbLength(length);
  const double usable = length - thumb;
  double v = lo(o);
  if (usable > 0) v += (double)(offset - thumb / 2) / usable * (hi(o) - lo(o));
  const int32_t snap = intProp(o, "Snap");
  if (snap > 0) v = std::trunc(v / snap) * snap;
  return limit(o, v);
}

int SliderTap(AppContext& c, int n, int x, int y) {
  FormObject& o = *c.page.objects[(size_t)n];
  if (o.Disabled) return kHandled;
  c.events.held = ControlDrag{n, c.events.pageEpoch, 0, (int32_t)along(c, o, x, y), 0};
  return setValue(c, n, SliderValueAt(o, along(c, o, x, y)));
}

bool SliderDrag(AppContext& c, int n, int x, int y) {
  FormObject& o = *c.page.objects[(size_t)n];
  if (o.Disabled) return false;
  setValue(c, n, SliderValueAt(o, along(c, o, x, y)));
  return true;
}

int SpinTap(AppContext& c, int n, int x, int y) {
  FormObject& o = *c.page.objects[(size_t)n];
  if (o.Disabled) return kHandled;
  const bool up = vertical(o) ? (int64_t)y - clientY(c, o) < o.H / 2 : (int64_t)x - clientX(c, o) >= o.W / 2;
  *IntProperty(o, "SpinClicked") = vertical(o) ? kSpinClickedVertical : kSpinClickedHorizontal;
  return stepSpin(c, n, up ? 1 : -1);
}

int SpinKey(AppContext& c, int n, int code) {
  switch (code) {
    case kKeyRight: case kKeyUp: return stepSpin(c, n, 1);
    case kKeyLeft: case kKeyDown: return stepSpin(c, n, -1);
    case kKeyPageUp: return stepSpin(c, n, kSpinPageSteps);
    case kKeyPageDown: return stepSpin(c, n, -kSpinPageSteps);
    default: return 0;
  }
}

// A groove along the middle and the thumb where the value puts it, both in the foreground colour.
void PaintSlider(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, Look{l.fg, l.bg, kNoColour, l.grad, l.gradDir});
  const bool down = vertical(o);
  const int length = down ? p.h : p.w, thumb = ThumbLength(length);
  const double span = hi(o) - lo(o);
  double share = span > 0 ? (position(o) - lo(o)) / span : 0;
  share = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0; // Min or Max may be infinite
  const int at = (int)std::lround(share * std::max(length - thumb, 0));
  const uint16_t ink = HasColour(l.fg) ? (uint16_t)l.fg : 0;
  if (down) {
    gfx::Fill(cv.s, p.x + p.w / 2 - 1, p.y, kTrackThickness, p.h, ink, 0);
    PaintBox(cv.s, o, Place{p.x, p.y + at, p.w, thumb}, Look{l.fg, l.bg, l.fg});
  } else {
    gfx::Fill(cv.s, p.x, p.y + p.h / 2 - 1, p.w, kTrackThickness, ink, 0);
    PaintBox(cv.s, o, Place{p.x + at, p.y, thumb, p.h}, Look{l.fg, l.bg, l.fg});
  }
}

// Two halves, each with an arrow: up over down, or left beside right.
void PaintSpin(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  const bool down = vertical(o);
  const Place first{p.x, p.y, down ? p.w : p.w / 2, down ? p.h / 2 : p.h};
  const Place second{down ? p.x : p.x + p.w / 2, down ? p.y + p.h / 2 : p.y, down ? p.w : p.w - p.w / 2,
                     down ? p.h - p.h / 2 : p.h};
  if (!HasColour(l.fg)) return;
  const uint16_t ink = (uint16_t)l.fg;
  for (int half = 0; half < 2; ++half) {
    const Place& b = half == 0 ? first : second;
    PaintBox(cv.s, o, b, l);
    // A triangle: up and down in a vertical spin, left (down) and right (up) in a horizontal one.
    const int size = std::max(std::min(b.w, b.h) / 2 - kArrowInset, 1);
    const int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    for (int i = 0; i < size; ++i) {
      const int grow = half == 0 ? i : size - 1 - i; // toward the base
      if (down) gfx::HLine(cv.s, cx - grow, cy - size / 2 + i, cx + grow, 1, ink);
      else gfx::VLine(cv.s, cx - size / 2 + i, cy - grow, cy + grow, 1, ink);
    }
  }
}

} // namespace yorv::forms
