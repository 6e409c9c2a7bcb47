// The page transition: the frame a page change leaves is blended into the new page's frame in
// up to 256 steps over "*TransitionDuration", when "*FormTransition" asks for one. Page loading
// (page_load.h) runs each command between TransitionStart and TransitionEnd.
#pragma once
#include <cstdint>
#include <vector>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr int kTransitionSteps = 256;

// The frame before the change, empty when no transition is asked for.
std::vector<uint16_t> TransitionStart(const AppContext& c);
// Blends from `before` to the frame the change painted, presenting each step; the last step
// shows the new page whole. Larger steps when drawing falls behind, a wait when it runs ahead.
void TransitionEnd(AppContext& c, const std::vector<uint16_t>& before);

// The duration in force: *TransitionDuration, or kTransitionMinMs outside its range
// (host/osvars.h).
int TransitionMs(int duration);

} // namespace yorv::forms
