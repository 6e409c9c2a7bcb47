// The page transition: a blend of the old frame into the new one, paced by the clock.
#include "forms/page_transition.h"

#include <algorithm>

#include "gfx/primitives.h"
#include "gfx/surface.h"
#include "host/context.h"
#include "host/osvars.h"
#include "platform/system.h"

namespace yorv::forms {

int TransitionMs(int duration) {
  return duration < kTransitionMinMs || duration > kTransitionMaxMs ? kTransitionMinMs : duration;
}

std::vector<uint16_t> TransitionStart(const AppContext& c) {
  return c.osvars.formTransition ? c.display.frame : std::vector<uint16_t>();
}

void TransitionEnd(AppContext& c, const std::vector<uint16_t>& before) {
  std::vector<uint16_t>& frame = c.display.frame;
  if (before.empty() || before.size() != frame.size()) return; // no transition, or the size changed
  const std::vector<uint16_t> after = frame;
  const uint32_t ms = (uint32_t)TransitionMs(c.osvars.transitionDuration);
  const uint32_t start = platform::TickCount();
  for (int step = 1; step < kTransitionSteps;) {
    int alpha = kTransitionSteps - step; // weight of the old frame
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = gfx::Blend(c.display.bitsPerPixel, after[i], before[i], alpha);
    gfx::PresentSurface(c);
    uint32_t due = start + ms * (uint32_t)step / kTransitionSteps;
    uint32_t now = platform::TickCount();
    if ((int32_t)(due - now) > 0) platform::SleepMs(due - now);
    int reached = (int)((uint64_t)(platform::TickCount() - start) * kTransitionSteps / ms);
    step = std::max(step + 1, reached);
  }
  frame = after;
  gfx::PresentSurface(c);
}

} // namespace yorv::forms
