// The input entry points shared by the window procedure and the journal's playback.
#include "host/input.h"

#include "forms/events.h"
#include "forms/message_box.h"
#include "forms/soft_keyboard.h"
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

// A tap on the shown soft keyboard: the pressed key's codes go through DeliverKey one by one (and
// are recorded there, so the taps themselves are not), unless a code replaced the keyboard.
int keyboardPen(AppContext& c, PenKind kind, int x, int y) {
  forms::KeyboardState& k = c.keyboard;
  if (kind == PenKind::kDown) forms::KeyboardPenDown(c, x, y);
  if (kind != PenKind::kUp) {
    gfx::PresentSurface(c);
    return forms::kHandled;
  }
  const int key = forms::KeyboardPenUp(c, x, y);
  gfx::PresentSurface(c);
  if (key < 0) return forms::kHandled;
  const uint32_t loads = k.loads;
  const std::vector<int> codes = k.map.keys[(size_t)key].codes; // a handler may load another map
  for (int code : codes) {
    DeliverKey(c, code);
    if (k.loads != loads || !k.shown) return forms::kHandled;
  }
  forms::KeyboardKeySent(c, key);
  Repaint(c);
  return forms::kHandled;
}

// The hot key that shows and hides the soft keyboard.
constexpr int kKeyToggleKeyboard = 5;

} // namespace

PageInput gPageInput = kPageEntries;

void ResetPageInput() { gPageInput = kPageEntries; }

int DeliverKey(AppContext& c, int code) {
  journal::RecordEvent(c.journal, journal::EventType::kKey, code, 0, false);
  if (c.box.shown) return forms::MessageBoxKey(c, code) ? forms::kHandled : 0;
  if (code == kKeyToggleKeyboard && c.osvars.handleHotKeys && c.keyboard.loaded) {
    if (!forms::HideKeyboard(c)) forms::ShowKeyboard(c);
    Repaint(c);
    return forms::kHandled;
  }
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
  if (!c.box.shown && kind <= PenKind::kMove && forms::KeyboardTakesPen(c, y)) return keyboardPen(c, kind, x, y);
  int k = (int)kind;
  if (kPenEvents[k] != journal::EventType::kNone) journal::RecordEvent(c.journal, kPenEvents[k], x, y, false);
  if (c.box.shown) return kind == PenKind::kUp && forms::MessageBoxPenUp(c, x, y) ? forms::kHandled : 0;
  int result = gPageInput.pen[k](c, x, y);
  if (result) Repaint(c);
  return result;
}

} // namespace yorv
