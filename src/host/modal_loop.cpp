// The nested loops of the message box and of a script's pop-up over the platform queue.
#include "host/modal_loop.h"

#include "forms/message_box.h"
#include "host/context.h"
#include "host/input.h"
#include "host/window.h"
#include "platform/display.h"
#include "platform/message.h"

namespace yorv {

namespace {

using namespace platform;

constexpr int kCharEscape = 27;

// Keys and pen go to the box (through the input entry points, so that a journal records them),
// menu commands but Close are dropped; true when m was one of them.
bool boxInput(AppContext& c, const Message& m) {
  switch (m.id) {
  case kMsgKeyDown:
    if (int code = MapVirtualKey(m.wparam, m.lparam & kModShift)) DeliverKey(c, code);
    return true;
  case kMsgChar: {
    int ch = (int)m.wparam;
    DeliverKey(c, ch == '\r' || ch == '\n' ? kKeyEnter : ch == kCharEscape ? kKeyEscape : ch);
    return true;
  }
  case kMsgLeftUp: {
    c.pen.down = false;
    int x, y;
    ScaleToLogical(c, m.lparam, x, y);
    DeliverPen(c, PenKind::kUp, x, y);
    return true;
  }
  case kMsgLeftDown: case kMsgMouseMove: case kMsgLeftDoubleClick: case kMsgRightDown: case kMsgRightUp:
    return true; // only a pen-up acts on the box
  case kMsgCommand: return m.wparam != kMenuClose; // the menu is input too; closing still works
  }
  return false;
}

// The next message to handle; false when the loop must end: the quit message came (posted again
// for the main loop), or headless, none is ready.
bool nextMessage(bool headless, Message& m) {
  if (headless) {
    if (!PeekMessage(m)) return false;
  } else {
    GetMessage(m); // m holds the quit message when it returns false
  }
  if (m.id != kMsgQuit) return true;
  PostQuit((int)m.wparam);
  return false;
}

} // namespace

void RunMessageBoxLoop(AppContext& c) {
  const bool headless = DisplayIsHeadless();
  Message m;
  while (c.box.shown) {
    const bool final = c.box.wait == forms::BoxWait::kFinal;
    if (!final && c.run.quit) return;
    if (!nextMessage(headless, m)) return;
    if (boxInput(c, m)) continue;
    if (final && (m.id == kMsgClose || m.id == kMsgDestroy)) {
      if (m.id == kMsgDestroy) PostQuit(c.run.exitCode);
      return;
    }
    WindowProc(c, m);
  }
}

void RunPopupLoop(AppContext& c) {
  const bool headless = DisplayIsHeadless();
  Message m;
  while (c.popup.kind != forms::PopupKind::kNone && !c.run.quit) {
    if (!nextMessage(headless, m)) return;
    if (m.id == kMsgCommand && m.wparam != kMenuClose) continue; // no menu event under a waiting script
    WindowProc(c, m);
  }
}

} // namespace yorv
