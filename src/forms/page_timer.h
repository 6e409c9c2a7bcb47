// The page timer of settimer: the routine it runs (looked up once), its interval in the context's
// timers (the periodic tick counts it, host/window.cpp), and the tick itself (RaiseTimerEvent,
// events.h). The timer stops with the page.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr std::string_view kDefaultTimerSub = "Form_Timer";

// settimer: remembers the routine named `sub` (empty: Form_Timer) and the interval in ms (0 or
// less: no ticks). Returns 1 when the routine exists, 0 when there is none (then no ticks).
int SetPageTimer(AppContext& c, int intervalMs, std::string_view sub);

} // namespace yorv::forms
