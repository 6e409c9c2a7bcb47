// Input and event entry points of the current page: the host's window procedure, the periodic tick
// and the journal hand events to the page through these. Each returns the handler result bits.
// Keys: key_input.cpp; the pen: pen_input.cpp; the timer: page_timer.cpp; the page paint with its
// events: paint_order.cpp; handler look-up and calls: handlers.h; the state: event_state.h.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Handler result bits returned to the host.
enum HandlerResult : int {
  kHandled = 1,
  kFocusedOnly = 2,   // keyhandled 4: the focused object is repainted, not the page
  kMovedPage = 4,     // the script moved to another page
  kScriptError = 8,   // the script stopped with an error
  kSubmit = 16,
  kLink = 32,
  kButton = 64,
  kCloseRequest = 256, // the key handler asks the program to close
  kImage = 512,
};

// A key: runtime key codes and typed characters; flag is the dispatch flag Form_KeyPress gets (1
// for the Enter a tap generates, 0 for the soft keyboard, else what the host passes).
int OnKey(AppContext& c, int keyCode, int flag = 0);
int OnPenDown(AppContext& c, int x, int y);  // logical coordinates
int OnPenUp(AppContext& c, int x, int y);
int OnPenMove(AppContext& c, int x, int y);
int OnDoubleTap(AppContext& c, int x, int y);
int OnRightDown(AppContext& c, int x, int y);
int OnRightUp(AppContext& c, int x, int y);
int RaiseSystemEvent(AppContext& c, int code, long param);
int RaiseMenuEvent(AppContext& c);           // the command id is in c.run.menuCommand
int RaiseTimerEvent(AppContext& c);          // Form_Timer
void Housekeeping(AppContext& c);            // the controls' 400 ms upkeep
bool PenRepeating(AppContext& c);            // the pen is held on a repeating control
void RepeatPenDown(AppContext& c);
void AdvanceScrollView(AppContext& c);
void Relayout(AppContext& c);                // after a change of the client size
void PaintPage(AppContext& c);               // draws the page into the frame buffer, with its paint events
void PaintFocused(AppContext& c);            // the focused object alone, with its paint events
void CopySelection(AppContext& c);           // focused control's selection to the clipboard
void PasteClipboard(AppContext& c);          // clipboard text as typed characters

} // namespace yorv::forms
