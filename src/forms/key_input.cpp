// Keys handed to the page (OnKey): Form_KeyPress first with keyhandled and the replacement key,
// the cancel key on an open modal frame, then the focused object by its class: the text fields
// with a pop-up, the controls that take their keys themselves, the activation of links, buttons,
// submits, cancels and images, and the focus and scroll moves.
#include <algorithm>
#include <string>

#include "forms/control_keys.h"
#include "forms/events.h"
#include "forms/focus_change.h"
#include "forms/frames.h"
#include "forms/handlers.h"
#include "forms/name_index.h"
#include "forms/page.h"
#include "forms/page_submit.h"
#include "forms/popups.h"
#include "forms/properties.h"
#include "forms/scroll_bars.h"
#include "host/context.h"
#include "host/window.h"
#include "script/program.h"

namespace yorv::forms {

namespace {

constexpr int kSpace = 32;
constexpr int kKeyHandledReplace = 3; // keyhandled 3: the replacement key instead
constexpr int kKeyHandledRepaint = 4; // keyhandled 4: default action, the focused object repainted

// Text-field subtypes whose Enter opens a pop-up (calendar, look-up, signature, grid, message,
// calculator); popups.h opens those of DATE, CALC, SIGNATURE and POPUP.
bool opensPopup(const FormObject& o) {
  switch (o.kind) {
    case kKindDate: case kKindLut: case kKindSignature: case kKindGrid: case kKindPopup: case kKindCalc: return true;
    default: return false;
  }
}

// Classes that take the keys themselves (except the focus keys).
bool ownKeys(const FormObject& o) {
  switch (o.kind) {
    case kKindMultiline: case kKindEgrid: case kKindYdo: case kKindTree: case kKindCombo: case kKindFullList:
    case kKindScrollView: case kKindChart: case kKindSpin:
      return true;
    default:
      return false;
  }
}

// ... of which these also leave left and right to the focus.
bool sideKeysMoveFocus(const FormObject& o) {
  return o.kind == kKindFullList || o.kind == kKindChart || o.kind == kKindScrollView;
}

bool activatedByEnter(const FormObject& o) {
  return o.type == kTypeLink || o.type == kTypeButton || o.type == kTypeSubmit ||
         (o.type == kTypeImage && *IntProperty(o, "focussable"));
}

// The focus and scroll keys. used: the key was one of them.
int moves(AppContext& c, int code, bool& used) {
  used = true;
  switch (code) {
    case kKeyUp: case kKeyShiftTab: return kHandled | FocusPrevious(c);
    case kKeyDown: case kKeyTab: return kHandled | FocusNext(c);
    case kKeyShiftUp: return ScrollPageBy(c, -ScrollLine(c)) ? kHandled : 0;
    case kKeyShiftDown: return ScrollPageBy(c, ScrollLine(c)) ? kHandled : 0;
    case kKeyEscape: return 0; // leaves the current mode: normal mode stays
  }
  used = false;
  return 0;
}

// A CANCEL empties the page's TEXT, PASSWORD, DATE and MULTILINE fields.
void emptyFields(PageState& pg) {
  for (auto& o : pg.objects) {
    if (o->kind != kKindText && o->kind != kKindPassword && o->kind != kKindDate && o->kind != kKindMultiline) continue;
    o->value.clear();
    o->scroll = o->caret = 0;
    o->StartSel = o->EndSel = o->anchor = -1;
  }
  pg.repaint = true;
}

// Enter or space on a link, button, submit, cancel or focusable image (object n, focused).
int activate(AppContext& c, int n) {
  ObjRef ref = RefOf(c, n);
  const ObjType type = c.page.objects[(size_t)n]->type;
  const Kind kind = c.page.objects[(size_t)n]->kind;
  int result = kHandled;
  switch (type) {
    case kTypeLink: {
      result |= kLink | RunActivation(c, n);
      FormObject* o = Live(c, ref);
      if (Ends(c, result) || !o) return result;
      static const PropRef kLinkUrl = FindProperty(kKindLink, "URL", kPropText); // looked up once
      const std::string* url = o->kind == kKindLink && kLinkUrl ? TextPlace(*o, kLinkUrl) : nullptr;
      if (url && !url->empty() && ActivateFocused(c)) result |= kMovedPage;
      return result;
    }
    case kTypeButton: return result | kButton | RunActivation(c, n);
    case kTypeImage: return result | kImage | RunActivation(c, n);
    default: break; // SUBMIT, CANCEL
  }
  if (kind == kKindCancel) {
    emptyFields(c.page);
    if (c.nav.builtInPage && ActivateFocused(c)) result |= kMovedPage;
    return result;
  }
  result |= kSubmit | RunActivation(c, n);
  FormObject* o = Live(c, ref);
  if (Ends(c, result) || !o) return result;
  if ((!o->handler.empty() || c.nav.builtInPage) && ActivateFocused(c)) result |= kMovedPage;
  return result;
}

// The key for the focused object (item 5 of the key rules), with the moves of item 6.
int focusedKey(AppContext& c, int code) {
  PageState& pg = c.page;
  bool used = false;
  const int n = pg.focus;
  if (n < 0 || n >= (int)pg.objects.size()) return moves(c, code, used);
  const FormObject& o = *pg.objects[(size_t)n];
  if (opensPopup(o) || (o.kind == kKindList && code == kKeyEnter)) { // a LIST drops its items down
    if (code != kKeyEnter || o.Disabled) return moves(c, code, used);
    ObjRef ref = RefOf(c, n);
    int result = kHandled | RunActivation(c, n);
    if (Ends(c, result) || !Live(c, ref) || c.page.focus != n) return result;
    return result | OpenFieldPopup(c, n);
  }
  if (ownKeys(o)) {
    if (code == kKeyShiftTab || code == kKeyTab) return moves(c, code, used);
    if (sideKeysMoveFocus(o) && (code == kKeyLeft || code == kKeyRight))
      return kHandled | (code == kKeyLeft ? FocusPrevious(c) : FocusNext(c));
    return o.Disabled ? 0 : ControlKey(c, n, code);
  }
  int result = moves(c, code, used);
  if (used) return result;
  if ((code == kKeyEnter || code == kSpace) && activatedByEnter(o)) return activate(c, n);
  return o.Disabled ? 0 : ControlKey(c, n, code);
}

// Cancel on the open modal frame: "<frame>_CANCEL" when the script has it, else the frame and its
// members hide and the focus moves on when it was on one of them (ShowFrame).
int cancelModal(AppContext& c, int frame) {
  FormObject& f = *c.page.objects[(size_t)frame];
  std::string sub = f.Name + "_CANCEL";
  if (c.interp.script.text) {
    int index = script::FindRoutine(c.interp, sub);
    if (index >= 0) return RunHandlerRoutine(c, index);
  }
  ShowFrame(c, f, false);
  return kHandled;
}

} // namespace

int OnKey(AppContext& c, int code, int flag) {
  EventState& ev = c.events;
  ev.key = code;
  ev.keyFlag = flag;
  if (PopupTakesInput(c)) return PopupKey(c, code);
  if (c.box.shown || InputBlocked(c)) return 0; // the message box takes its keys
  StartInput(c);
  int result = 0, handled = 0;
  if (ev.mode == kModeNormal) {
    ev.keyHandled = 0;
    ev.replacementKey = -1;
    result |= RaiseFormEvent(c, kEvKeyPress, 2, code, flag);
    if (Ends(c, result)) return result;
    handled = ev.keyHandled;
    ev.keyHandled = 0;
    if (handled == kKeyHandledReplace) {
      code = ev.replacementKey;
      if (code <= 0) return result | kHandled;
    } else if (handled != 0 && handled != kKeyHandledRepaint) {
      return result | kHandled;
    }
  }
  if (ev.mode != kModeNormal) return result | PopupKey(c, code); // the open pop-up takes the key
  if (code == kKeyEscape) {
    int frame = TopModalFrame(c);
    if (frame >= 0) return result | cancelModal(c, frame);
  }
  const uint32_t epoch = ev.pageEpoch;
  result |= focusedKey(c, code);
  if (handled == kKeyHandledRepaint && !Ends(c, result) && ev.pageEpoch == epoch && ev.mode == kModeNormal)
    result |= kFocusedOnly;
  return result;
}

} // namespace yorv::forms
