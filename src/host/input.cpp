// The input entry points shared by the window procedure and the journal's playback.
#include "host/input.h"

#include "forms/events.h"
#include "forms/message_box.h"
#include "gfx/surface.h"
#include "host/app.h"
#include "host/context.h"
#include "host/window.h"
#include "journal/journal.h"

namespace yorv {

namespace {

constexpr PageInput kPageEntries = {
    [](AppContext& c, int code) { return forms::OnKey(c, code); }, // a key the host or a journal passes: flag 0
    {forms::OnPenDown, forms::OnPenUp, forms::OnPenMove, forms::OnDoubleTap, forms::OnRightDown, forms::OnRightUp},
};

// What the journal records of each pen kind (indexed by PenKind); the right button it has no
// type for.
constexpr journal::EventType kPenEvents[kPenKinds] = {
    journal::EventType::kPenDown, journal::EventType::kPenUp,   journal::EventType::kPenMove,
    journal::EventType::kDoubleTap, journal::EventType::kNone, journal::EventType::kNone,
};

} // namespace

PageInput gPageInput = kPageEntries;

void ResetPageInput() { gPageInput = kPageEntries; }

int DeliverKey(AppContext& c, int code) {
  journal::RecordEvent(c.journal, journal::EventType::kKey, code, 0, false);
  if (c.box.shown) return forms::MessageBoxKey(c, code) ? forms::kHandled : 0;
  int result = gPageInput.key(c, code);
  if (result & forms::kCloseRequest) {
    CloseRoutine(c);
  } else if (result & forms::kFocusedOnly) {
    c.page.repaint = false;
    forms::PaintFocused(c);
    gfx::PresentSurface(c);
  } else if (result) {
    Repaint(c);
  }
  return result;
}

int DeliverPen(AppContext& c, PenKind kind, int x, int y) {
  int k = (int)kind;
  if (kPenEvents[k] != journal::EventType::kNone) journal::RecordEvent(c.journal, kPenEvents[k], x, y, false);
  if (c.box.shown) return kind == PenKind::kUp && forms::MessageBoxPenUp(c, x, y) ? forms::kHandled : 0;
  int result = gPageInput.pen[k](c, x, y);
  if (result) Repaint(c);
  return result;
}

} // namespace yorv
