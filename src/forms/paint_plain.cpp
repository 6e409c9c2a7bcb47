// The plain look of the classes whose own drawing comes with their behaviour (look-up fields,
// grids, trees, scroll views, frames, images, sliders, spins, charts, external controls): their
// box in their style and the one line of value they stand for.
#include <cstdio>
#include <string>
#include <variant>

#include "forms/lookup.h"
#include "forms/paint.h"
#include "forms/object_value.h"
#include "forms/properties.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

// The text a plainly painted object shows.
std::string plainText(const PageState& pg, const FormObject& o) {
  switch (o.type) {
  case kTypeSlider:
  case kTypeSpin: {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::get<RangeState>(o.state).position);
    return buf;
  }
  case kTypeImage:
  case kTypeEgrid:
  case kTypeTree:
  case kTypeScrollView:
  case kTypeChart: return {}; // their content is rows, pictures or data, not one value
  default:
    if (o.kind == kKindLut) return std::string(LookupDisplay(o)); // the text, not the key
    return ValueText(pg, o);
  }
}

} // namespace

void PaintPlain(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, l);
  PaintBoxText(cv, o, p, plainText(cv.c.page, o), l.fg, o.Style);
}

} // namespace yorv::forms
