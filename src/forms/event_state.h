// The event dispatcher's part of the application context (AppContext::events): the form-level
// handler cache, the previous focus, the page's input mode, the pen and key state the input
// built-ins read, the scroll-bar drag, the open modal frames and the page timer. The entry points
// that use it: events.h; handler look-up and calls: handlers.h.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace yorv::forms {

// Form events, one slot each in the form-level handler cache.
enum FormEvent : int {
  kEvLoad, kEvComplete, kEvPrePaint, kEvPaint, kEvKeyPress, kEvDblClick, kEvMouseClick, kEvMouseUp,
  kEvMouseMove, kEvRMouseClick, kEvRMouseUp, kEvNotify, kEvMenuChange, kEvMenuClick,
  kFormEvents,
};

// Object events, in the order of FormObject::handlers.
enum ObjEvent : int {
  kObjClick, kObjRClick, kObjChange, kObjFocus, kObjBlur, kObjPrePaint, kObjPaint, kObjMouseUp,
};

// Handler cache slots: kHandlerUnknown (-1, form_object.h) until looked up, then a routine index
// or this.
constexpr int32_t kHandlerNone = -2;

// What the page is doing besides showing itself: the pop-ups take the input while they are open.
enum PageMode : int {
  kModeNormal = 0,
  kModeMenu,    // a pop-up menu
  kModeLookup,  // a look-up list
  kModeJournal, // journal playback or its prompt
  kModeDate,    // the calendar pop-up
  kModeCalc,    // the calculator pop-up
  kModeList,    // a list box's pop-up
  kModeOther,   // any other pop-up (signature pad, grid, message)
};

constexpr int kMaxModalFrames = 16; // open modal frames at once

// Dragging the thumb of a page scroll bar.
struct ScrollDrag {
  bool vertical = false;
  bool active = false;
  int32_t from = 0;       // pen coordinate along the bar at the pen down
  int32_t scrollFrom = 0; // scroll position then
};

// A control that follows the held pen: a slider's thumb, a tree's scroll thumb.
struct ControlDrag {
  int32_t object = -1;    // object number; -1 = none
  uint32_t epoch = 0;     // the page it belongs to (EventState::pageEpoch)
  int part = 0;           // the control's own: which of its parts the pen holds
  int32_t from = 0;       // pen coordinate along the part at the pen down
  int32_t valueFrom = 0;  // the scroll position then
};

struct EventState {
  std::array<int32_t, kFormEvents> formHandlers{}; // -1 unknown, -2 none, else routine index
  uint32_t pageEpoch = 0;        // grows whenever the page's objects go (ClearPage): a handler
                                 // that loaded another page is seen by comparing it
  uint32_t cacheEpoch = ~0u;     // the epoch formHandlers belongs to
  const char* cacheScript = nullptr; // ... and the script text it was looked up in
  int32_t prevFocus = -1;        // object that had the focus before the last change; -1 = none
  PageMode mode = kModeNormal;
  std::vector<int32_t> modalFrames; // object indices of the open modal frames, the top last

  // Pen: the last pen down (screen position, scroll position then, time) and the last position.
  int32_t downX = 0, downY = 0;
  int32_t downScrollX = 0, downScrollY = 0;
  uint32_t downTime = 0;         // TickCount
  int32_t mouseX = 0, mouseY = 0; // position of the last pen event (client pixels)
  ScrollDrag drag;
  ControlDrag held;              // cleared at every pen down and pen up
  int64_t repeatStep = 0;        // pixels a held pen on a scroll-bar arrow or track scrolls again; 0 = none
  bool repeatSideways = false;   // ... along the horizontal bar
  bool scrollBars = true;        // showscroll: the page's scroll bars may show
  int32_t scrollWidth = 0;       // setscrlwidth: the page's width for sideways scrolling; 0 = its extent

  // Keys: the last key handed to the page and the flags a running handler sets.
  int32_t key = 0, keyFlag = 0;  // code and dispatch flag of the last key; key 0 = none
  int32_t keyHandled = 0;        // keyhandled: 0, 3 (replace), 4 (repaint the focused object), other
  int32_t replacementKey = -1;   // keyhandled's second argument
  bool mouseHandled = false;     // mousehandled: skip the pen's default action

  // The last notification (RaiseSystemEvent), readable while Form_Notify runs.
  int32_t notifyCode = 0;
  long notifyData = 0;

  // The page timer (settimer): its routine, whether it is running, and an error that blocks it.
  int32_t timerRoutine = -1;     // routine index; -1 = no ticks
  bool timerRunning = false;
  bool timerBlocked = false;

  int paintDepth = 0;             // page paints in progress (PaintPage does not nest)
};

} // namespace yorv::forms
