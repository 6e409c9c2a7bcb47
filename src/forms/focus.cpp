// Focus order.
#include "forms/focus.h"

#include "forms/properties.h"

namespace yorv::forms {

bool TakesFocus(const FormObject& o) {
  if (o.Hidden || o.kind == kKindHidden) return false;
  switch (o.type) {
  // The property value is read directly, so a FRAME takes the focus only while Tabbed is nonzero
  // and an IMAGE only while focussable is nonzero.
  case kTypeFrame: return *IntProperty(o, "Tabbed") != 0;
  case kTypeImage: return *IntProperty(o, "focussable") != 0;
  case kTypeChart:
  case kTypeScrollView: return true;
  // Relies on the type numbers of the focusable classes lying contiguously from kTypeCheck to
  // kTypeCombo.
  default: return o.type >= kTypeCheck && o.type <= kTypeCombo;
  }
}

int ObjectNumber(const PageState& pg, const FormObject& o) {
  for (size_t k = 0; k < pg.objects.size(); ++k)
    if (pg.objects[k].get() == &o) return (int)k;
  return -1;
}

// An object that is not on the page clears the focus (-1).
void FocusObject(PageState& pg, const FormObject& o) { pg.focus = ObjectNumber(pg, o); }

} // namespace yorv::forms
