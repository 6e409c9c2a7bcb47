// Object values and assignment follow-ups.
#include "forms/object_value.h"

#include <algorithm>

#include "builtins/numfmt.h"
#include "forms/attr_values.h"
#include "forms/grid.h"
#include "forms/item_list.h"
#include "host/context.h"
#include "script/value.h"

namespace yorv::forms {

namespace {

bool named(const PropRow& r, std::string_view name) { return SameName(r.name, name); }

// Calls f for every object of the page that shares o's name (o included), in page order.
template <class F>
void forGroup(const PageState& pg, const FormObject& o, F f) {
  // FindObject yields the k-th object with this name. The loop stops at the first null, so the
  // group is every same-named object in page order.
  for (int k = 0; FormObject* g = FindObject(pg.names, pg.objects, o.Name, k); ++k) f(*g);
}

void checkOnly(PageState& pg, FormObject& chosen) {
  forGroup(pg, chosen, [&](FormObject& g) {
    // Every RADIO in the group except the chosen one is unchecked. Same-named objects of other
    // types are left alone.
    if (g.type == kTypeRadio) g.Checked = &g == &chosen;
  });
}

int32_t itemCount(const FormObject& o) {
  const ListState* l = std::get_if<ListState>(&o.state);
  // An object without list state counts as empty, so any SelIDX on it is out of range.
  return l ? (int32_t)l->items.size() : 0;
}

void markItems(FormObject& o, std::string_view values) {
  ListState& l = std::get<ListState>(o.state);
  for (ListItem& it : l.items) {
    it.marked = false;
    // An item is marked when its value equals one of the comma-separated entries exactly. "b,d"
    // marks the items whose values are b and d, an entry " b" does not match "b", and an empty
    // string marks none.
    for (std::string_view rest = values; !rest.empty();) {
      size_t comma = rest.find(',');
      if (rest.substr(0, comma) == it.value) it.marked = true;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
}

} // namespace

double ValueNumber(const FormObject& o) {
  switch (o.type) {
  // CHECK reads 1 or 0 whatever its value text holds.
  case kTypeCheck: return o.Checked ? 1 : 0;
  case kTypeSlider:
  case kTypeSpin: return std::get<RangeState>(o.state).position;
  default:
    if (o.kind == kKindCalc) return std::get<TextFieldState>(o.state).number;
    return ReadNumber(o.value);
  }
}

std::string ValueText(const PageState& pg, const FormObject& o) {
  switch (o.type) {
  // Unchecked reads "0". A checked box with an empty value reads "1", and otherwise reads its
  // value.
  case kTypeCheck: return !o.Checked ? "0" : o.value.empty() ? "1" : o.value;
  case kTypeRadio: {
    std::string v;
    bool found = false;
    forGroup(pg, o, [&](const FormObject& g) {
      // The first checked RADIO of the group in page order supplies the text. With none checked
      // the text is empty.
      if (!found && g.type == kTypeRadio && g.Checked) v = g.value, found = true;
    });
    return v;
  }
  case kTypeList: {
    const ListState& l = std::get<ListState>(o.state);
    int32_t sel = *IntProperty(o, "SelIDX");
    // A SelIDX outside the items, such as -1, gives an empty string.
    return sel >= 0 && sel < (int32_t)l.items.size() ? l.items[(size_t)sel].value : std::string();
  }
  default:
    if (o.kind == kKindLut) {
      size_t tilde = o.value.find('~');
      // "7~Red" reads as "Red". A value with no '~' is returned whole.
      return tilde == std::string::npos ? o.value : o.value.substr(tilde + 1);
    }
    return o.value;
  }
}

int SetValueText(PageState& pg, FormObject& o, std::string_view text) {
  switch (o.type) {
  // Any text other than exactly "0" checks the box, so "false" checks it.
  case kTypeCheck: o.Checked = text != "0"; return kDueRepaint;
  case kTypeRadio:
    forGroup(pg, o, [&](FormObject& g) {
      // Every radio in the group whose value equals the text is checked and the rest are
      // unchecked. When none matches, all end unchecked.
      if (g.type == kTypeRadio) g.Checked = g.value == text;
    });
    return kDueRepaint;
  case kTypeList: SelectItemByValue(o, text); return kDueRepaint;
  case kTypeText: {
    StoreValue(o, text);
    if (o.kind == kKindLut) return kDueRepaint | kDueReload;
    int32_t len = (int32_t)o.value.size();
    if (o.kind == kKindMultiline) {
      // New multiline text starts at the top with no selection, and the control lays itself out
      // again.
      o.scroll = o.caret = 0;
      o.StartSel = o.EndSel = o.anchor = -1;
      return kDueRepaint | kDueRelayout;
    }
    // The caret survives unless it now lies past the end. With a 5-character value, scroll 2 and
    // caret 4 give 6, so both reset to 0.
    if (o.scroll + o.caret > len) o.scroll = o.caret = 0;
    if (o.kind == kKindCalc) std::get<TextFieldState>(o.state).number = ReadNumber(o.value);
    return kDueRepaint;
  }
  case kTypeTitle:
    StoreValue(o, text);
    pg.caption = o.value;
    // An empty title releases the caption lock.
    pg.captionLocked = !o.value.empty();
    return kDueRepaint | kDueCaption;
  default: StoreValue(o, text); return kDueRepaint;
  }
}

int SetValueNumber(const AppContext& c, PageState& pg, FormObject& o, double v) {
  switch (o.type) {
  case kTypeCheck: o.Checked = v != 0; return kDueRepaint;
  case kTypeSlider:
  case kTypeSpin: std::get<RangeState>(o.state).position = v; return kDueRepaint;
  default:
    if (o.kind == kKindCalc) {
      // CALC formats the number with its own Format property and keeps the exact number beside the
      // text.
      StoreValue(o, builtins::FormatReal(c, TextProperty(o, "Format")->c_str(), v));
      std::get<TextFieldState>(o.state).number = v;
      return kDueRepaint;
    }
    // Other types get the number formatted with kNumberValueFormat and then treated as text. A
    // LIST, for example, then selects by that text.
    return SetValueText(pg, o, builtins::FormatReal(c, kNumberValueFormat, v));
  }
}

int FollowUp(const AppContext& c, PageState& pg, FormObject& o, const PropRef& p, const Assigned& a, FormError& err) {
  const PropRow& r = *p.row;
  // The base Due comes from the row's kPropRepaint flag. Each case below adds its own bits.
  int due = (r.flags & kPropRepaint) ? kDueRepaint : kDueNone;
  if (named(r, "Tag")) {
    o.Tag = a.isText ? std::string(a.text) : builtins::FormatReal(c, kTagNumberFormat, a.number);
    return due;
  }
  // Focus only needs to move when the object is now hidden.
  if (named(r, "Hidden") && o.Hidden == 1) due |= kDueFocusNext;
  switch (o.kind) {
  case kKindYdo: return due | kDueMoveExternal;
  case kKindMultiline:
    // Cursor is clamped to the text: a 5-character value with Cursor 9 puts the caret at 5. Scroll
    // goes back to 0.
    if (named(r, "Cursor")) o.caret = std::clamp(script::TruncToInt(a.number), 0, (int32_t)o.value.size()), o.scroll = 0;
    if (named(r, "Cursor") || named(r, "StartLine") || named(r, "LineSpacing") || named(r, "Wrap")) return due | kDueRelayout;
    return due;
  case kKindText:
  case kKindPassword:
    if (named(r, "Cursor")) {
      o.caret = std::clamp(script::TruncToInt(a.number), 0, (int32_t)o.value.size());
      o.scroll = 0;
      return due | kDueRepaint;
    }
    break;
  case kKindFrame: return due | kDueControl;
  case kKindScrollView:
    if (named(r, "DecelFactor")) {
      int32_t& d = *IntPlace(o, p);
      d = std::clamp(d, kDecelMin, kDecelMax);
      return due;
    }
    // Integer and colour properties of a SCROLLVIEW change its layout.
    if (r.flags & (kPropInt | kPropColour)) return due | kDueRelayout;
    if (named(r, "SQL")) return due | kDueReload;
    break;
  case kKindImage:
    if (named(r, "TransCol")) std::get<ImageState>(o.state).transparent = true;
    if (named(r, "SRC")) {
      // The size is zeroed before the image reloads from the new SRC.
      o.W = o.H = 0;
      return due | kDueReload;
    }
    return due;
  case kKindRadio:
    if (named(r, "Checked") && o.Checked) checkOnly(pg, o);
    return due;
  case kKindList:
  case kKindFullList:
  case kKindCombo:
    if (named(r, "SelIDX")) {
      int32_t sel = *IntPlace(o, p);
      // An index outside the items puts back the old value from a.before and fails. With 3 items,
      // SelIDX = 3 is undone.
      if (sel < 0 || sel >= itemCount(o)) {
        *IntPlace(o, p) = a.before;
        err = {kErrOutOfRange, {}};
        return kPropFailed;
      }
      // A COMBO's edit text becomes the chosen item's label.
      if (o.kind == kKindCombo) StoreValue(o, std::get<ListState>(o.state).items[(size_t)sel].label); // its edit text
      return due;
    }
    if (named(r, "SQL")) return due | kDueReload;
    if (named(r, "MulSelVal") && o.kind == kKindFullList) {
      markItems(o, a.text);
      return due;
    }
    break;
  // Every EGRID assignment is settled by GridFollowUp, including its error.
  case kKindEgrid: return GridFollowUp(o, r, a, err);
  case kKindChart: return due | kDueControl;
  case kKindTree: return due | kDueControl | kDueRepaint;
  case kKindPoly:
    if (named(r, "Coords")) ParseCoords(*TextPlace(o, p), std::get<PolyState>(o.state));
    return due;
  case kKindCalc:
    if (named(r, "Format")) *TextPlace(o, p) = NormaliseCalcFormat(*TextPlace(o, p));
    return due;
  default: break;
  }
  // A special property given text fails, unless a case above has already returned.
  if ((r.flags & kPropSpecial) && a.isText) {
    err = {kErrPropertyNotFoundCode, std::string(r.name)};
    return kPropFailed;
  }
  return due;
}

} // namespace yorv::forms
