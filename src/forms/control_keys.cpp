// The controls' own keys. Offsets in a text field (scroll, caret, selection) count bytes of the
// value; the caret moves by whole UTF-8 characters.
#include "forms/control_keys.h"

#include <algorithm>
#include <string>

#include "forms/attr_values.h"
#include "forms/events.h"
#include "forms/handlers.h"
#include "forms/list_input.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "forms/range_controls.h"
#include "forms/scroll_view.h"
#include "forms/tree_view.h"
#include "host/context.h"
#include "host/window.h"

namespace yorv::forms {

namespace {

constexpr int kSpace = 32;
constexpr int kDeleteChar = 127;

// Only these kinds take typing and editing keys; other controls get Enter as activation or use
// their own key handlers.
bool editable(const FormObject& o) {
  return o.kind == kKindText || o.kind == kKindPassword || o.kind == kKindMultiline || o.kind == kKindCombo;
}

int caretOf(const FormObject& o) {
  // caret counts from scroll, so the byte offset in the value is their sum, clamped to the value.
  // The sum is done in 64 bits so that large field values cannot overflow it.
  int64_t at = (int64_t)o.scroll + o.caret;
  return (int)std::clamp<int64_t>(at, 0, (int64_t)o.value.size());
}

void setCaret(FormObject& o, int at) {
  at = std::clamp(at, 0, (int)o.value.size());
  // A scroll beyond the caret, or a negative one, resets to 0 so that caret never goes negative.
  // Every caret move also drops the selection and its anchor.
  if (o.scroll > at || o.scroll < 0) o.scroll = 0;
  o.caret = at - o.scroll;
  o.StartSel = o.EndSel = o.anchor = -1;
}

// UTF-8 continuation bytes have the form 10xxxxxx.
bool continuation(char ch) { return ((unsigned char)ch & 0xC0) == 0x80; }

// This steps back over continuation bytes to the lead byte: with a two-byte character at bytes
// 3..4, at 5 gives 3.
int previousChar(const std::string& s, int at) {
  while (at > 0 && continuation(s[(size_t)--at])) {}
  return at;
}

// This moves one byte past the lead byte, then past its continuation bytes; at or past the end it
// gives the size.
int nextChar(const std::string& s, int at) {
  if (at >= (int)s.size()) return (int)s.size();
  ++at;
  while (at < (int)s.size() && continuation(s[(size_t)at])) ++at;
  return at;
}

// The selection, as a byte range of the value; false when there is none.
bool selected(const FormObject& o, int& from, int& to) {
  // An unset or empty selection counts as none, so edits then act at the caret.
  if (o.StartSel < 0 || o.EndSel < 0 || o.StartSel == o.EndSel) return false;
  from = std::clamp(std::min(o.StartSel, o.EndSel), 0, (int)o.value.size());
  to = std::clamp(std::max(o.StartSel, o.EndSel), 0, (int)o.value.size());
  return from < to;
}

// A code point as UTF-8.
std::string utf8(int cp) {
  // The encoding uses one to three bytes, and editKey passes codes no higher than 0xFFFF; for
  // example, 0xE9 becomes C3 A9.
  std::string out;
  uint32_t u = (uint32_t)cp;
  if (u < 0x80) out += (char)u;
  else if (u < 0x800) out += (char)(0xC0 | u >> 6), out += (char)(0x80 | (u & 0x3F));
  else out += (char)(0xE0 | u >> 12), out += (char)(0x80 | ((u >> 6) & 0x3F)), out += (char)(0x80 | (u & 0x3F));
  return out;
}

// Replaces bytes [from, to) of the value by text, within MaxLength; the caret after the text.
bool replaceRange(FormObject& o, int from, int to, std::string_view text) {
  std::string next = o.value.substr(0, (size_t)from);
  // room is what MaxLength leaves once [from, to) is removed, or 0 when the rest already fills it:
  // MaxLength 10, an 8-byte value and 2 bytes replaced leave room 4.
  size_t room = (size_t)o.MaxLength > o.value.size() - (size_t)(to - from) ? (size_t)o.MaxLength - (o.value.size() - (size_t)(to - from)) : 0;
  std::string_view put = CutText(text, room);
  next.append(put);
  next.append(o.value, (size_t)to, std::string::npos);
  // Returning false when nothing changed keeps Change from firing, for example on Backspace at the
  // start or on typing into a full field.
  if (next == o.value) return false;
  o.value = std::move(next);
  setCaret(o, from + (int)put.size());
  return true;
}

// Editing keys of a text field. changed: the value changed.
bool editKey(FormObject& o, int code, bool& changed) {
  const int at = caretOf(o);
  int from, to;
  const bool sel = selected(o, from, to);
  switch (code) {
    case kKeyLeft: setCaret(o, previousChar(o.value, at)); return true;
    case kKeyRight: setCaret(o, nextChar(o.value, at)); return true;
    case kKeyHome: setCaret(o, 0); return true;
    case kKeyEnd: setCaret(o, (int)o.value.size()); return true;
    case kKeyBackspace:
      // With a selection, Backspace deletes the selection; otherwise it deletes the character
      // before the caret, or nothing at the start.
      changed = sel ? replaceRange(o, from, to, "") : at > 0 && replaceRange(o, previousChar(o.value, at), at, "");
      return true;
    case kKeyDelete:
    case kDeleteChar:
      changed = sel ? replaceRange(o, from, to, "") : at < (int)o.value.size() && replaceRange(o, at, nextChar(o.value, at), "");
      return true;
  }
  // Control codes and Enter come back unused, so the caller decides what they mean.
  if (code < kSpace || (code == kKeyEnter)) return false;
  // Code points above 0xFFFF are refused.
  if (code > 0xFFFF) return false;
  std::string text = utf8(code);
  changed = sel ? replaceRange(o, from, to, text) : replaceRange(o, at, at, text);
  return true;
}

// Radio n is checked and the rest of its group (same name) unchecked. True when that changed it.
bool checkRadio(PageState& pg, FormObject& o) {
  // A radio that is already checked stays as it is. Otherwise every radio with the same name, this
  // one included, is cleared before this one is set.
  if (o.Checked) return false;
  for (auto& other : pg.objects)
    if (other->type == kTypeRadio && SameName(other->Name, o.Name)) other->Checked = 0;
  o.Checked = 1;
  return true;
}

// After a change: Change runs, and with Enter the activation too (while the object stays).
int changed(AppContext& c, int n, bool enter) {
  // The ref is taken before Change runs, so Live can tell whether the script removed the object
  // before activation is attempted.
  ObjRef ref = RefOf(c, n);
  int result = kHandled | RunChange(c, n);
  if (enter && !Ends(c, result) && Live(c, ref)) result |= RunActivation(c, n);
  return result;
}

} // namespace

bool InsertText(AppContext& c, int n, const char* text, int len) {
  // Disabled and non-editable objects refuse the text. It replaces any selection, else goes in at
  // the caret, and is trimmed to MaxLength.
  if (n < 0 || n >= (int)c.page.objects.size() || len <= 0) return false;
  FormObject& o = *c.page.objects[(size_t)n];
  if (!editable(o) || o.Disabled) return false;
  int from, to;
  int at = caretOf(o);
  if (!selected(o, from, to)) from = to = at;
  return replaceRange(o, from, to, std::string_view(text, (size_t)len));
}

int ControlKey(AppContext& c, int n, int code) {
  PageState& pg = c.page;
  if (n < 0 || n >= (int)pg.objects.size()) return 0;
  FormObject& o = *pg.objects[(size_t)n];
  const bool enter = code == kKeyEnter;
  // Full lists and editable grids take all their keys in RowsControlKey.
  if (o.kind == kKindFullList || o.kind == kKindEgrid) return RowsControlKey(c, n, code);
  switch (o.type) {
    case kTypeCheck:
      if (!enter && code != kSpace) return 0;
      // Enter on a check box both toggles it and activates it.
      o.Checked = !o.Checked;
      pg.repaint = true;
      return changed(c, n, enter);
    case kTypeRadio:
      if (!enter && code != kSpace) return 0;
      pg.repaint = true;
      if (checkRadio(pg, o)) return changed(c, n, enter);
      // A radio that is already checked still reports the key as handled, and Enter still
      // activates it.
      return kHandled | (enter ? RunActivation(c, n) : 0);
    case kTypeList: {
      int32_t* sel = IntProperty(o, "SelIDX");
      const ListState* list = std::get_if<ListState>(&o.state);
      if (sel && list && (code == kKeyLeft || code == kKeyRight)) {
        // Left and Right step SelIDX by one, clamped to the items; at either end the key is taken
        // but nothing changes.
        int32_t to = std::clamp(*sel + (code == kKeyLeft ? -1 : 1), 0, (int32_t)list->items.size() - 1);
        if (list->items.empty() || to == *sel) return kHandled;
        *sel = to;
        pg.repaint = true;
        return changed(c, n, false);
      }
      break;
    }
    case kTypeTree:
      return TreeKey(c, n, code);
    case kTypeScrollView:
      return ScrollViewKey(c, n, code);
    case kTypeSpin:
      // A key the spin control does not use falls through to Enter handling and text editing.
      if (int r = SpinKey(c, n, code)) return r;
      break;
    default:
      break;
  }
  // Enter that no control above used activates the object.
  if (enter) return kHandled | RunActivation(c, n);
  if (!editable(o)) return 0;
  bool valueChanged = false;
  if (!editKey(o, code, valueChanged)) return 0;
  pg.repaint = true;
  // Caret moves repaint the field without raising Change.
  return valueChanged ? changed(c, n, false) : kHandled;
}

} // namespace yorv::forms
