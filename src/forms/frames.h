// The FRAME control: a group of the page's objects named by its Objects list. Moving, showing and
// hiding the frame moves, shows and hides its members; a modal frame that shows goes on the stack
// of open modal frames and keeps the focus among its members (focus_change.h); a tabbed frame
// shows one member at a time under a strip of tabs. Scripts reach addtab and removetab through
// the rows of frames.cpp (object_methods.h).
#pragma once
#include <cstdint>
#include <string_view>

#include "forms/form_object.h"
#include "forms/properties.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr int32_t kTabHeightMin = 10;     // a TabHeight below this ...
constexpr int32_t kTabHeightDefault = 27; // ... becomes this

// After a fresh page's script body: every frame builds its tabs from Objects and shows its
// current tab's member only; a modal frame starts hidden with its members.
void LayOutFrames(AppContext& c);

// Shows or hides frame f and its members (a tabbed frame shows only its current tab's member). A
// modal frame that shows goes on the modal stack and the focus moves on to one of its members; one
// that hides leaves it, and a focus that may stay no more moves on. Returns 1, or 0 with the
// script error "Too Many Open Frames " when 16 are open already (the frame then stays hidden).
int ShowFrame(AppContext& c, FormObject& f, bool shown);
// Moves the members of frame f by (dx, dy) (the frame itself has moved already).
void MoveMembers(AppContext& c, const FormObject& f, int32_t dx, int32_t dy);

// The tab of f under client point (x, y), -1 when none (or f is not tabbed).
int TabAt(const AppContext& c, const FormObject& f, int x, int y);
// A tap on frame n: a tab of its strip becomes the current one (OldTab, then "<frame>_Change").
int FrameTap(AppContext& c, int n, int x, int y);

// A script assigned property `name` of frame f (`before`: an integer's old value). Returns Due
// bits, or kPropFailed with err set.
int FrameAssigned(AppContext& c, FormObject& f, std::string_view name, int32_t before, FormError& err);

} // namespace yorv::forms
