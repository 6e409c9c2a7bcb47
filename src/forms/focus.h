// Which objects can take the focus, and moving it in page order. The events a focus change runs
// (Blur, then Focus) belong to event dispatch.
#pragma once
#include "forms/page.h"

namespace yorv::forms {

// Not hidden, and of a class that takes the focus: 1 to 15, CHART and SCROLLVIEW; a FRAME only
// when tabbed, an IMAGE only when focusable (it has a handler); LABEL never.
bool TakesFocus(const FormObject& o);

// The number of o in the page's object list, -1 when it is not there.
int ObjectNumber(const PageState& pg, const FormObject& o);

// Makes o the focused object.
void FocusObject(PageState& pg, const FormObject& o);

} // namespace yorv::forms
