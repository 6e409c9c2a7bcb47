// The input entry points as live input and the journal's playback reach them: keys as runtime key
// codes, pen events in logical coordinates. The window procedure (window.cpp) and the message
// box's loop (modal_loop.cpp) map device messages to these; the journal (journal/journal.h)
// replays recorded events through them, so neither the page nor the box can tell the two apart.
// The page's side of each entry: forms/events.h; the box's: forms/message_box.h.
#pragma once

namespace yorv {

struct AppContext;

enum class PenKind : int { kDown, kUp, kMove, kDoubleTap, kRightDown, kRightUp };
constexpr int kPenKinds = 6;

// A key (runtime key code or typed character): recorded while a journal records, handed to the
// open message box, else to the page; the page is repainted when it handled the key (only the
// focused object when the key handler asked for that), the program closes when it asks to. Returns the handler result bits.
int DeliverKey(AppContext& c, int code);
// A pen event at logical (x, y): recorded while a journal records (the right button is not),
// handed to the open message box (which takes only a pen-up), else to the page, the page
// repainted when it handled the event. Returns the result bits.
int DeliverPen(AppContext& c, PenKind kind, int x, int y);

// The page's entry points behind DeliverKey and DeliverPen (forms::OnKey, OnPenDown, ...). Tests
// swap entries to see what reaches the page; production code never touches the table.
struct PageInput {
  int (*key)(AppContext& c, int code);
  int (*pen[kPenKinds])(AppContext& c, int x, int y); // indexed by PenKind
};
extern PageInput gPageInput;
void ResetPageInput(); // back to the page's own entry points

} // namespace yorv
