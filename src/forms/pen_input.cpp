// Pen input handed to the page: pen down (hit test, focus, the control's reaction, activation),
// pen up (MouseUp events, the pressed button's release), pen move, double tap and the right
// button. Positions are client pixels; objects that scroll with the page are hit at their page
// place less the scroll position. Every step re-checks the objects after a handler ran.
#include <algorithm>
#include <string>
#include <vector>

#include "forms/events.h"
#include "forms/focus_change.h"
#include "forms/frames.h"
#include "forms/handlers.h"
#include "forms/list_input.h"
#include "forms/page.h"
#include "forms/paint.h"
#include "forms/popups.h"
#include "forms/properties.h"
#include "forms/range_controls.h"
#include "forms/scroll_bars.h"
#include "forms/scroll_view.h"
#include "forms/tree_view.h"
#include "gfx/fonts.h"
#include "gfx/text.h"
#include "host/context.h"
#include "host/window.h"
#include "platform/system.h"

namespace yorv::forms {

namespace {

constexpr int kButtonSlack = 2;      // BUTTON and SUBMIT are hit two pixels wider
constexpr int kTapEnterFlag = 1;     // the flag of the Enter a tap generates

// What a tap does to a class once it has the focus (item 8 of the pen-down rules).
enum TapRule {
  kTapActivates, // not consumed: activated as by Enter
  kTapPresses,   // BUTTON, SUBMIT, CANCEL: shown pressed, activated at pen up
  kTapCaret,     // text fields: the caret goes to the tap, then activated as by Enter
  kTapOwn,       // the control handles the tap itself (grids, lists, trees, frames, sliders, ...)
};

TapRule tapRule(const FormObject& o) {
  switch (o.kind) {
    case kKindButton: case kKindSubmit: case kKindCancel: return kTapPresses;
    case kKindText: case kKindPassword: case kKindReadOnly: case kKindDate: case kKindCalc: case kKindLut:
    case kKindSignature: case kKindGrid: case kKindPopup:
      return kTapCaret;
    case kKindMultiline: case kKindFrame: case kKindChart: case kKindScrollView: case kKindTree: case kKindEgrid:
    case kKindFullList: case kKindCombo: case kKindSlider: case kKindSpin: case kKindYdo:
      return kTapOwn;
    default:
      return kTapActivates;
  }
}

bool onScreen(const AppContext& c, int x, int y) {
  return x >= 0 && y >= 0 && x < c.display.width && y < c.display.height;
}

// The object's box on the screen, widened as the hit test widens it.
struct Box {
  int64_t x0, y0, x1, y1; // [x0, x1) x [y0, y1)
};

Box hitBox(const AppContext& c, const FormObject& o) {
  const int64_t ox = o.Scrollable ? c.draw.scrollX : 0, oy = o.Scrollable ? c.draw.scrollY : 0;
  int64_t w = std::max(o.W, 0), h = std::max(o.H, 0);
  if (o.type == kTypeList || o.type == kTypeCombo) w += kDropButtonWidth;
  if (o.type == kTypeButton || o.kind == kKindSubmit) w += kButtonSlack;
  if (o.type == kTypeImage) {
    const int32_t* dw = IntProperty(o, "DestW");
    const int32_t* dh = IntProperty(o, "DestH");
    if (dw && *dw > 0) w = *dw;
    if (dh && *dh > 0) h = *dh;
  }
  const int64_t x0 = (int64_t)o.X - ox, y0 = (int64_t)o.Y - oy;
  return {x0, y0, x0 + w, y0 + h};
}

bool inside(const Box& b, int x, int y) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; }

// The topmost object under (x, y) that can take the focus, or a shown LABEL; -1 when none.
int hitTest(AppContext& c, int x, int y, bool labels) {
  const PageState& pg = c.page;
  const int count = (int)pg.objects.size();
  const bool ordered = pg.hitOrder.size() == pg.objects.size();
  for (int k = 0; k < count; ++k) {
    const int n = ordered ? pg.hitOrder[(size_t)k] : count - 1 - k;
    if (n < 0 || n >= count) continue;
    const FormObject& o = *pg.objects[(size_t)n];
    if (!inside(hitBox(c, o), x, y)) continue;
    if (o.type == kTypeFrame && TabAt(c, o, x, y) < 0) continue; // a frame is hit on its tabs only
    if ((labels && o.type == kTypeLabel && !o.Hidden) || CanTakeFocus(c, n)) return n;
  }
  return -1;
}

// The tap's byte offset in a single-line text field's value.
int caretAt(const AppContext& c, const FormObject& o, int x) {
  const Box b = hitBox(c, o);
  const int64_t want = (int64_t)x - b.x0 - kTextInset;
  const int from = std::clamp(o.scroll, 0, (int)o.value.size());
  int best = from;
  for (int at = from; at <= (int)o.value.size(); ++at) {
    if (at < (int)o.value.size() && ((unsigned char)o.value[(size_t)at] & 0xC0) == 0x80) continue;
    std::vector<uint16_t> codes = gfx::DecodeText(c, std::string_view(o.value).substr((size_t)from, (size_t)(at - from)), false);
    if (gfx::TextWidth(c, codes, o.Style & 0x0F, o.Font) > want) break;
    best = at;
  }
  return best;
}

void placeCaretAt(AppContext& c, FormObject& o, int x) {
  if (o.kind == kKindDate) return; // a date shows its format, not its bytes
  int at = caretAt(c, o, x);
  if (o.scroll > at) o.scroll = 0;
  o.caret = at - o.scroll;
  o.StartSel = o.EndSel = o.anchor = -1;
}

// A form mouse event with the position; mousehandled is cleared before it runs. stop: the
// handling ends here (4, 8, or mousehandled set, which is cleared again).
int mouseEvent(AppContext& c, FormEvent e, int x, int y, bool& stop) {
  EventState& ev = c.events;
  ev.mouseHandled = false;
  int result = RaiseFormEvent(c, e, 2, x, y);
  stop = Ends(c, result) || ev.mouseHandled;
  ev.mouseHandled = false;
  return result;
}

// The modal frame's close box: a square of the frame font's line height at its top-right corner.
bool inCloseBox(const AppContext& c, const FormObject& frame, int x, int y) {
  const Box b = hitBox(c, frame);
  const int64_t side = gfx::LineHeight(c, frame.Font);
  return x >= b.x1 - side && x < b.x1 && y >= b.y0 && y < b.y0 + side;
}

void clearSelection(FormObject& o) { o.StartSel = o.EndSel = o.anchor = -1; }

// The tap of a control that handles it itself (object n, focused, enabled).
int ownTap(AppContext& c, int n, int x, int y) {
  switch (c.page.objects[(size_t)n]->type) {
    case kTypeTree: return TreeTap(c, n, x, y);
    case kTypeScrollView: return ScrollViewDown(c, n, x, y);
    case kTypeFrame: return FrameTap(c, n, x, y);
    case kTypeSlider: return SliderTap(c, n, x, y);
    case kTypeSpin: return SpinTap(c, n, x, y);
    case kTypeCombo: // its drop button opens its items
      return x >= hitBox(c, *c.page.objects[(size_t)n]).x0 + c.page.objects[(size_t)n]->W ? OpenFieldPopup(c, n) : 0;
    default: return RowsControlTap(c, n, x, y); // FULLLIST, EGRID
  }
}

// The held pen moves what a control's tap took hold of.
bool heldMoves(AppContext& c, int x, int y) {
  const ControlDrag& d = c.events.held;
  if (d.object < 0 || d.epoch != c.events.pageEpoch || d.object >= (int)c.page.objects.size()) return false;
  switch (c.page.objects[(size_t)d.object]->type) {
    case kTypeTree: return TreeDrag(c, d.object, x, y);
    case kTypeScrollView: return ScrollViewDrag(c, d.object, x, y);
    case kTypeSlider: return SliderDrag(c, d.object, x, y);
    default: return false;
  }
}

} // namespace

int OnPenDown(AppContext& c, int x, int y) {
  EventState& ev = c.events;
  PageState& pg = c.page;
  ev.downX = x, ev.downY = y;
  ev.downScrollX = c.draw.scrollX, ev.downScrollY = c.draw.scrollY;
  ev.downTime = platform::TickCount();
  ev.mouseX = x, ev.mouseY = y;
  ScrollBarUp(c);
  ev.held = ControlDrag{};
  if (PopupTakesInput(c)) return PopupPenDown(c, x, y);
  if (!onScreen(c, x, y) || c.box.shown || InputBlocked(c)) return 0;
  StartInput(c);
  int result = 0;
  if (ev.mode == kModeNormal) {
    bool stop = false;
    result |= mouseEvent(c, kEvMouseClick, x, y, stop);
    if (stop) return result;
  }
  if (int frame = TopModalFrame(c); frame >= 0 && inCloseBox(c, *pg.objects[(size_t)frame], x, y))
    return result | OnKey(c, kKeyEscape, 0);
  if (ev.mode != kModeNormal) return result | PopupPenDown(c, x, y); // the open pop-up takes the tap
  if (int bar = ScrollBarDown(c, x, y)) return result | bar;

  const int n = hitTest(c, x, y, true);
  if (n < 0) return result;
  ObjRef ref = RefOf(c, n);
  if (pg.objects[(size_t)n]->type == kTypeLabel) return result | kHandled | RunActivation(c, n);
  if (n != pg.focus) {
    if (pg.focus >= 0 && pg.focus < (int)pg.objects.size()) clearSelection(*pg.objects[(size_t)pg.focus]);
    result |= kHandled | ChangeFocus(c, n);
    if (Ends(c, result)) return result;
  }
  FormObject* o = Live(c, ref);
  if (!o) return result | kHandled;
  result |= kHandled;
  if (o->Disabled) return result;
  switch (tapRule(*o)) {
    case kTapPresses:
      pg.pressed = n;
      pg.repaint = true;
      return result;
    case kTapOwn:
      if (pg.focus != n) return result; // a Focus handler moved the focus on
      return result | ownTap(c, n, x, y);
    case kTapCaret:
      placeCaretAt(c, *o, x);
      pg.repaint = true;
      break;
    case kTapActivates:
      break;
  }
  if (pg.focus != n) return result; // a Focus handler moved the focus on
  return result | OnKey(c, kKeyEnter, kTapEnterFlag);
}

int OnPenUp(AppContext& c, int x, int y) {
  EventState& ev = c.events;
  PageState& pg = c.page;
  ev.mouseX = x, ev.mouseY = y;
  ScrollBarUp(c);
  ev.held = ControlDrag{};
  if (PopupTakesInput(c)) return PopupPenUp(c, x, y);
  if (InputBlocked(c)) return 0;
  if (c.box.shown) return kHandled; // the message box takes the tap; the page repaints
  StartInput(c);
  if (ev.mode != kModeNormal) return PopupPenUp(c, x, y);
  int result = 0;
  const int pressed = pg.pressed;
  ObjRef pressedRef = RefOf(c, pressed);
  const int focus = pg.focus;
  if (focus >= 0 && focus < (int)pg.objects.size() && !pg.objects[(size_t)focus]->Disabled) {
    result |= RaiseObjectEvent(c, focus, kObjMouseUp);
    if (Ends(c, result)) return result;
  }
  if (focus >= 0 && focus < (int)pg.objects.size() && pg.objects[(size_t)focus]->type == kTypeScrollView) {
    result |= ScrollViewUp(c, focus, x, y); // its touch scroll ends: a row tap or a fling
    if (Ends(c, result)) return result;
  }
  bool stop = false;
  result |= mouseEvent(c, kEvMouseUp, x, y, stop);
  FormObject* o = Live(c, pressedRef);
  if (!o) return result;
  pg.pressed = -1; // released whatever the handlers said
  pg.repaint = true;
  result |= kHandled;
  if (stop || !inside(hitBox(c, *o), x, y) || pg.focus != pressed) return result;
  return result | OnKey(c, kKeyEnter, kTapEnterFlag);
}

int OnPenMove(AppContext& c, int x, int y) {
  EventState& ev = c.events;
  ev.mouseX = x, ev.mouseY = y;
  if (PopupTakesInput(c)) return PopupPenMove(c, x, y);
  if (c.box.shown || InputBlocked(c)) return 0;
  if (ev.mode != kModeNormal) return 0; // the menu does not follow the pen
  bool stop = false;
  int result = mouseEvent(c, kEvMouseMove, x, y, stop);
  if (stop) return result;
  if (ScrollBarDrag(c, x, y) || heldMoves(c, x, y)) result |= kHandled;
  return result;
}

int OnDoubleTap(AppContext& c, int x, int y) {
  EventState& ev = c.events;
  PageState& pg = c.page;
  ev.mouseX = x, ev.mouseY = y;
  if (PopupTakesInput(c)) return PopupDoubleTap(c, x, y);
  if (c.box.shown || ev.mode != kModeNormal || !onScreen(c, x, y) || InputBlocked(c)) return 0;
  bool stop = false;
  int result = mouseEvent(c, kEvDblClick, x, y, stop);
  if (stop) return result;
  const int n = pg.focus;
  if (n < 0 || n >= (int)pg.objects.size()) return result;
  FormObject& o = *pg.objects[(size_t)n];
  if ((o.type != kTypeText && o.type != kTypeCombo) || !inside(hitBox(c, o), x, y) || o.value.empty()) return result;
  if (o.kind == kKindMultiline && caretAt(c, o, x) >= (int)o.value.size()) return result; // past its text
  o.StartSel = 0;
  o.EndSel = (int32_t)o.value.size();
  o.anchor = 0;
  pg.repaint = true;
  return result | kHandled;
}

int OnRightDown(AppContext& c, int x, int y) {
  EventState& ev = c.events;
  ev.mouseX = x, ev.mouseY = y;
  if (c.box.shown || ev.mode != kModeNormal || !onScreen(c, x, y) || InputBlocked(c)) return 0;
  bool stop = false;
  int result = mouseEvent(c, kEvRMouseClick, x, y, stop);
  if (stop) return result;
  const int n = hitTest(c, x, y, false);
  if (n < 0) return result;
  const FormObject& o = *c.page.objects[(size_t)n];
  if (o.type == kTypeScrollView && !o.Disabled) return result | kHandled; // the view takes it
  return result | RaiseObjectEvent(c, n, kObjRClick);
}

int OnRightUp(AppContext& c, int x, int y) {
  EventState& ev = c.events;
  ev.mouseX = x, ev.mouseY = y;
  if (c.box.shown || ev.mode != kModeNormal || InputBlocked(c)) return 0;
  bool stop = false;
  int result = mouseEvent(c, kEvRMouseUp, x, y, stop);
  if (stop) return result;
  const int n = hitTest(c, x, y, false);
  if (n < 0 || c.page.objects[(size_t)n]->type != kTypeScrollView) return result;
  return result | ScrollViewLongTap(c, n, x, y);
}

bool PenRepeating(AppContext& c) { return ScrollRepeating(c); }

void RepeatPenDown(AppContext& c) { RepeatScroll(c); }

} // namespace yorv::forms
