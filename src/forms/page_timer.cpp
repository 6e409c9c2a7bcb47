// The page timer: one tick runs its routine by index when the interval is positive, the routine
// exists, the script is not stopped and no tick is still running. A tick that ends in a script
// error blocks the later ones.
#include "forms/page_timer.h"

#include "forms/events.h"
#include "forms/handlers.h"
#include "host/context.h"
#include "platform/system.h"
#include "script/program.h"

namespace yorv::forms {

int SetPageTimer(AppContext& c, int intervalMs, std::string_view sub) {
  EventState& ev = c.events;
  if (sub.empty()) sub = kDefaultTimerSub;
  ev.timerRoutine = c.interp.script.text ? script::FindRoutine(c.interp, sub) : -1;
  ev.timerBlocked = false;
  c.timers.scriptInterval = intervalMs > 0 && ev.timerRoutine >= 0 ? (uint32_t)intervalMs : 0;
  c.timers.lastScriptTimer = platform::TickCount();
  return ev.timerRoutine >= 0 ? 1 : 0;
}

int RaiseTimerEvent(AppContext& c) {
  EventState& ev = c.events;
  if (c.timers.scriptInterval == 0 || ev.timerRoutine < 0 || ev.timerRunning || ev.timerBlocked) return 0;
  if (c.run.quit || c.interp.runDepth > 0 || InputBlocked(c)) return 0;
  ev.timerRunning = true;
  const uint32_t epoch = ev.pageEpoch;
  int result = RunHandlerRoutine(c, ev.timerRoutine);
  ev.timerRunning = false;
  if ((result & kScriptError) && ev.pageEpoch == epoch) ev.timerBlocked = true;
  // The tick repaints when the routine changed the page's objects, moved to another page or stopped.
  return (result & (kMovedPage | kScriptError)) || c.page.repaint ? result : 0;
}

} // namespace yorv::forms
