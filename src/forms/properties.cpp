// Finding property rows and storing into their places.
#include "forms/properties.h"

#include <cassert>

#include "forms/attr_values.h"
#include "forms/name_index.h"
#include "gfx/fonts.h"
#include "host/context.h"
#include "script/value.h"

namespace yorv::forms {

namespace {

// Rows whose flags share no bit with allowed are skipped, so a name whose row has another value
// kind is not found; the first match in table order wins.
const PropRow* search(std::span<const PropRow> table, std::string_view name, uint32_t allowed) {
  for (const PropRow& r : table)
    if ((r.flags & allowed) && SameName(r.name, name)) return &r;
  return nullptr;
}

// Fixed buffers keep their size less one byte; Value its MaxLength; other texts what they get.
void storeText(FormObject& o, const PropRef& p, std::string_view text) {
  // Must only be called for text rows, since a null place trips the assert.
  std::string* place = TextPlace(o, p);
  assert(place);
  // Value is cut to the object's MaxLength, not to a buffer size.
  if (place == &o.value) StoreValue(o, text);
  else if (p.row->flags & kPropFixed) place->assign(CutText(text, p.row->size - 1u));
  else place->assign(text);
}

// Tells the caller whether the row asks for a repaint after the store.
int stored(const PropRow& r) { return (r.flags & kPropRepaint) ? kPropStoredRepaint : kPropStored; }

bool isMaxLengthKind(Kind k) { return k == kKindText || k == kKindPassword || k == kKindMultiline; }

// The checks every script access makes: found, not markup-only, not read-only when writing.
int scriptRow(const FormObject& o, std::string_view name, uint32_t allowed, bool writing, PropRef& p,
              FormError& err) {
  // The common table is searched first, then the kind's.
  p = FindProperty(o.kind, name, allowed);
  if (!p || (p.row->flags & kPropMarkupOnly)) {
    // For YDO objects, a read of an unknown or markup-only name returns kPropNotFound without
    // setting an error; writes still fail.
    if (!writing && o.type == kTypeYdo) return kPropNotFound;
    err = {kErrPropertyNotFound, std::string(name)};
    return kPropFailed;
  }
  if (writing && (p.row->flags & kPropReadOnly)) {
    err = {kErrReadonly, std::string(name)};
    return kPropFailed;
  }
  return kPropStored;
}

// A row's place: the object field it names, else its ExtProps slot of the given storage. Obj may
// be constant.
template <class T, class Obj, class Slots>
auto place(Obj& o, const PropRef& p, T FormObject::*field, ExtStore store, Slots& slots) -> decltype(&slots[0]) {
  // A member pointer wins; otherwise the slot is used only when the row's store matches the one
  // asked for, so asking for an int place on a text row gives nullptr.
  if (field) return &(o.*field);
  // at() throws when ExtProps holds fewer slots than the table, as it would if not built by
  // MakeExtProps for the same kind.
  if ((p.row->flags & kPropExt) && StoreOf(*p.row) == store) return &slots.at(ExtSlot(p.table, *p.row));
  return nullptr;
}

// Passed as the field so NumberPlace only ever looks at ExtProps.
constexpr double FormObject::*kNoNumberField = nullptr; // numbers live only in ExtProps

} // namespace

int32_t* IntPlace(FormObject& o, const PropRef& p) { return place(o, p, p.row->intField, ExtStore::kInts, o.ext.ints); }
const int32_t* IntPlace(const FormObject& o, const PropRef& p) {
  return place(o, p, p.row->intField, ExtStore::kInts, o.ext.ints);
}
double* NumberPlace(FormObject& o, const PropRef& p) {
  return place(o, p, kNoNumberField, ExtStore::kNumbers, o.ext.numbers);
}
const double* NumberPlace(const FormObject& o, const PropRef& p) {
  return place(o, p, kNoNumberField, ExtStore::kNumbers, o.ext.numbers);
}
std::string* TextPlace(FormObject& o, const PropRef& p) {
  return place(o, p, p.row->textField, ExtStore::kTexts, o.ext.texts);
}
const std::string* TextPlace(const FormObject& o, const PropRef& p) {
  return place(o, p, p.row->textField, ExtStore::kTexts, o.ext.texts);
}

PropRef FindProperty(Kind kind, std::string_view name, uint32_t allowed) {
  // A trailing '$' is dropped, so "Value$" finds the same row as "Value".
  if (!name.empty() && name.back() == '$') name.remove_suffix(1);
  // The returned table is the one the row came from; ExtSlot counts slots within it.
  if (const PropRow* r = search(CommonTable(), name, allowed)) return {r, CommonTable()};
  std::span<const PropRow> t = KindTable(kind);
  if (const PropRow* r = search(t, name, allowed)) return {r, t};
  return {};
}

int32_t* IntProperty(FormObject& o, std::string_view name) {
  PropRef p = FindProperty(o.kind, name, kPropInt | kPropColour);
  return p ? IntPlace(o, p) : nullptr;
}

const int32_t* IntProperty(const FormObject& o, std::string_view name) {
  PropRef p = FindProperty(o.kind, name, kPropInt | kPropColour);
  return p ? IntPlace(o, p) : nullptr;
}

double* NumberProperty(FormObject& o, std::string_view name) {
  PropRef p = FindProperty(o.kind, name, kPropNumber);
  return p ? NumberPlace(o, p) : nullptr;
}

const double* NumberProperty(const FormObject& o, std::string_view name) {
  PropRef p = FindProperty(o.kind, name, kPropNumber);
  return p ? NumberPlace(o, p) : nullptr;
}

std::string* TextProperty(FormObject& o, std::string_view name) {
  PropRef p = FindProperty(o.kind, name, kPropText);
  return p ? TextPlace(o, p) : nullptr;
}

const std::string* TextProperty(const FormObject& o, std::string_view name) {
  PropRef p = FindProperty(o.kind, name, kPropText);
  return p ? TextPlace(o, p) : nullptr;
}

void StoreValue(FormObject& o, std::string_view text) {
  o.value.assign(CutText(text, (size_t)o.MaxLength));
}

bool SetMaxLength(FormObject& o, int64_t n) {
  if (n <= 0 || n >= kMaxLengthLimit) return false;
  o.MaxLength = (int32_t)n;
  // The value is copied first because StoreValue assigns into o.value from a view of its own text.
  if (o.value.size() > (size_t)n) StoreValue(o, std::string(o.value));
  return true;
}

int SetPropertyMarkup(FormObject& o, std::string_view name, std::string_view text) {
  // Special rows return kPropSpecialDue before anything is stored; texts are percent-decoded
  // unless KeepsPercent says the name keeps them as written.
  PropRef p = FindProperty(o.kind, name, kPropValueKinds);
  if (!p) return kPropNotFound;
  const PropRow& r = *p.row;
  if (r.flags & kPropSpecial) return kPropSpecialDue;
  if (r.flags & kPropText) {
    storeText(o, p, KeepsPercent(r.name) ? std::string(text) : DecodePercent(text));
    // Setting Value on an object whose state is a RangeState also moves its position to the value
    // read as a number.
    if (TextPlace(o, p) == &o.value && std::holds_alternative<RangeState>(o.state))
      std::get<RangeState>(o.state).position = ReadNumber(o.value);
  } else if (r.flags & kPropNumber) {
    *NumberPlace(o, p) = ReadNumber(text);
  } else {
    *IntPlace(o, p) = (r.flags & kPropColour) ? ReadColour(text) : ReadInt(text);
  }
  return stored(r);
}

int SetPropertyNumber(const AppContext& c, FormObject& o, std::string_view name, double v, FormError& err) {
  PropRef p;
  int rc = scriptRow(o, name, kPropInt | kPropColour | kPropNumber, true, p, err);
  if (rc != kPropStored) return rc;
  const PropRow& r = *p.row;
  if (r.flags & kPropSpecial) {
    // Only MaxLength of text, password and multiline is stored here; every other special row goes
    // back to the control's code.
    if (!(r.intField == &FormObject::MaxLength && isMaxLengthKind(o.kind))) return kPropSpecialDue;
    SetMaxLength(o, (int64_t)v); // 0 and sizes past the limit change nothing
    return stored(r);
  }
  if (r.flags & kPropNumber) {
    *NumberPlace(o, p) = v;
    return stored(r);
  }
  *IntPlace(o, p) = script::TruncToInt(v);
  // Changing a text field's Font resets its H to that font's line height.
  if (o.kind == kKindText && r.intField == &FormObject::Font) o.H = gfx::LineHeight(c, o.Font);
  return stored(r);
}

int GetPropertyNumber(const FormObject& o, std::string_view name, double& out, FormError& err) {
  PropRef p;
  int rc = scriptRow(o, name, kPropInt | kPropColour | kPropNumber, false, p, err);
  if (rc != kPropStored) return rc;
  if (p.row->flags & kPropSpecial) return kPropSpecialDue;
  // Number rows read from ExtProps.numbers; int and colour rows are widened to double.
  if (const double* d = NumberPlace(o, p)) out = *d;
  else out = *IntPlace(o, p);
  return kPropStored;
}

int SetPropertyText(FormObject& o, std::string_view name, std::string_view text, FormError& err) {
  PropRef p;
  int rc = scriptRow(o, name, kPropText, true, p, err);
  if (rc != kPropStored) return rc;
  if (p.row->flags & kPropSpecial) return kPropSpecialDue;
  storeText(o, p, text);
  return stored(*p.row);
}

int GetPropertyText(const FormObject& o, std::string_view name, std::string& out, size_t capacity, FormError& err) {
  PropRef p;
  int rc = scriptRow(o, name, kPropText, false, p, err);
  if (rc != kPropStored) return rc;
  if (p.row->flags & kPropSpecial) return kPropSpecialDue;
  // The capacity counts one byte for the end of the text, so 10 keeps at most 9 bytes, and 0 or 1
  // leaves no room and fails with kErrBounds.
  if (capacity <= 1) {
    err = {kErrBounds, std::string(name)};
    return kPropFailed;
  }
  out.assign(CutText(*TextPlace(o, p), capacity - 1));
  return kPropStored;
}

} // namespace yorv::forms
