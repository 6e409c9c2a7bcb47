// Page event entry points not covered by the input files: system notifications and menu events.
// The control upkeep and relayout come with their control families. Keys:
// key_input.cpp; the pen: pen_input.cpp; the timer: page_timer.cpp; painting:
// paint_order.cpp.
#include "forms/events.h"

#include "forms/handlers.h"
#include "forms/scroll_view.h"
#include "host/context.h"

namespace yorv::forms {

int RaiseSystemEvent(AppContext& c, int code, long param) {
  c.events.notifyCode = code;
  c.events.notifyData = param;
  return RaiseFormEvent(c, kEvNotify);
}

int RaiseMenuEvent(AppContext& c) { return RaiseFormEvent(c, kEvMenuClick); }

void Housekeeping(AppContext&) {}
void AdvanceScrollView(AppContext& c) { StepScrollViews(c); }
void Relayout(AppContext&) {}

} // namespace yorv::forms
