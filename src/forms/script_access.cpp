// The form-object layer of the interpreter: '#name' and '#name.member' read and set.
#include "forms/script_access.h"

#include "builtins/numfmt.h"
#include "forms/attr_values.h"
#include "forms/control_query.h"
#include "forms/events.h"
#include "forms/focus.h"
#include "forms/focus_change.h"
#include "forms/frames.h"
#include "forms/image_control.h"
#include "forms/name_index.h"
#include "forms/object_methods.h"
#include "forms/object_value.h"
#include "forms/scroll_view.h"
#include "forms/tree_view.h"
#include "host/context.h"
#include "script/errors.h"
#include "script/form_refs.h"
#include "script/state.h"

namespace yorv::forms {

namespace {

using script::FormRef;
using script::Value;

// The script error each failure message stands for.
struct ErrorRow {
  std::string_view message;
  int number;
};
// RaiseFormError checks every row and keeps the last match, so a message that is listed twice gets
// its later number. A message that is not in the table keeps kErrFormObject.
constexpr ErrorRow kErrorNumbers[] = {
    {kErrObjectNotFound, script::kErrFormObject},
    {kErrPropertyNotFound, 24},
    {kErrPropertyNotFoundCode, 24},
    {kErrReadonly, 79},
    {kErrOutOfRange, 42},
    {kErrIllegalFieldType, 27},
    {kErrBounds, script::kErrBounds},
    {kErrMethodNotFound, script::kErrMethodNotFound},
    {kErrMethodNotFoundProperty, script::kErrMethodNotFound},
};

// Looks the object up by name and index. When nothing is found, the error is raised here with the
// reference's token as its detail, so callers only need to return 0 on null without raising again.
FormObject* findObject(AppContext& c, const FormRef& ref) {
  FormObject* o = FindObject(c.page.names, c.page.objects, ref.object, ref.index);
  if (!o) RaiseFormError(c, {kErrObjectNotFound, std::string(ref.token)});
  return o;
}

// Tag is kept apart from the property table. It is stored as text on the object, so a numeric read
// parses it and a numeric write formats the number into it.
bool isTag(std::string_view member) { return SameName(member, "Tag"); }

// A property read; a special one is the control's own (an indexed property without arguments).
int readMember(AppContext& c, FormObject& o, const FormRef& ref, bool text, Value& out) {
  FormError err;
  if (isTag(ref.member)) {
    if (text) return script::AssignText(c.interp, out.text, o.Tag) ? 1 : 0;
    return SetNumberResult(out, ReadNumber(o.Tag)), 1;
  }
  if (text) {
    std::string s;
    int rc = GetPropertyText(o, ref.member, s, c.interp.maxStringBytes, err);
    // kPropSpecialDue means the property belongs to the control itself: it is read through
    // ReadIndexed as a read without arguments, keeping the text flag.
    if (rc == kPropSpecialDue) return ReadIndexed(c, o, ref.member, true, false, out);
    // Any status other than stored is a failure, and the getter has already filled err's message
    // and detail.
    if (rc != kPropStored) return RaiseFormError(c, err), 0;
    return script::AssignText(c.interp, out.text, s) ? 1 : 0;
  }
  double d = 0;
  int rc = GetPropertyNumber(o, ref.member, d, err);
  if (rc == kPropSpecialDue) return ReadIndexed(c, o, ref.member, false, false, out);
  if (rc != kPropStored) return RaiseFormError(c, err), 0;
  SetNumberResult(out, d);
  return 1;
}

int read(AppContext& c, const FormRef& ref, bool text, Value& out) {
  FormObject* o = findObject(c, ref);
  if (!o) return 0;
  // A text read first gives out a fresh string of default capacity. Both the member path and the
  // value path then assign into out.text.
  if (text) script::MakeString(out, script::kDefaultStringCapacity);
  if (!ref.member.empty()) return readMember(c, *o, ref, text, out);
  if (!text) return SetNumberResult(out, ValueNumber(*o)), 1;
  return script::AssignText(c.interp, out.text, ValueText(c.page, *o)) ? 1 : 0;
}

// Indexed reads, '#name(...)' and '#name.member(...)', reach their callee with withArgs true, and
// the callee reads its own arguments.
int readIndexed(AppContext& c, const FormRef& ref, bool text, Value& out) {
  FormObject* o = findObject(c, ref);
  if (!o) return 0;
  if (text) script::MakeString(out, script::kDefaultStringCapacity);
  if (ref.member.empty()) return GridCell(c, *o, text, out); // #grid$(row, column)
  return ReadIndexed(c, *o, ref.member, text, true, out);
}

// The follow-up a control's own code takes (kDueControl).
int controlAssigned(AppContext& c, FormObject& o, const PropRef& p, const Assigned& a, int due, FormError& err) {
  switch (o.type) {
    case kTypeFrame: return FrameAssigned(c, o, p.row->name, a.before, err);
    case kTypeTree: return TreeAssigned(c, o, p.row->name, a, err);
    // Types without their own follow-up only drop the kDueControl bit, so the remaining bits still
    // reach ApplyDue.
    default: return due & ~kDueControl;
  }
}

// #name.member = value: the setter, then the type's follow-up when it asks for one.
int writeMember(AppContext& c, FormObject& o, const FormRef& ref, const Value& v) {
  bool isText = v.type == script::kTypeString;
  // The property is looked up for the value's kind so that, before the setter runs, a numeric
  // write can capture the integer the property held in a.before. When no property matches,
  // a.before stays 0.
  PropRef p = FindProperty(o.kind, ref.member, isText ? kPropText : kPropInt | kPropColour | kPropNumber);
  Assigned a{isText, v.view(), v.real, 0};
  if (p && !isText) {
    if (const int32_t* place = IntPlace(o, p)) a.before = *place;
  }
  FormError err;
  int rc;
  // A numeric Tag is stored as text formatted with kTagNumberFormat. A text Tag goes through
  // SetPropertyText like any other text property.
  if (isTag(ref.member) && !isText) {
    o.Tag = builtins::FormatReal(c, kTagNumberFormat, v.real);
    rc = kPropStored;
  } else {
    rc = isText ? SetPropertyText(o, ref.member, v.view(), err) : SetPropertyNumber(c, o, ref.member, v.real, err);
  }
  // A missing property carries the member name as its detail, so the raised error names it.
  if (rc == kPropNotFound) err = {kErrPropertyNotFound, std::string(ref.member)};
  int due = kDueNone;
  // Only a store that asks for a repaint or a special follow-up runs FollowUp, which may return
  // kPropFailed and fill err.
  if (rc == kPropStoredRepaint || rc == kPropSpecialDue) due = FollowUp(c, c.page, o, p, a, err);
  // The control's own follow-up runs only when FollowUp did not fail and left kDueControl set.
  if (due != kPropFailed && (due & kDueControl)) due = controlAssigned(c, o, p, a, due, err);
  // On any failure the error is raised and ApplyDue is skipped.
  if (rc == kPropFailed || rc == kPropNotFound || due == kPropFailed) {
    RaiseFormError(c, err);
    return 0;
  }
  ApplyDue(c, o, due);
  return 1;
}

int write(AppContext& c, const FormRef& ref, const Value& v) {
  FormObject* o = findObject(c, ref);
  if (!o) return 0;
  if (!ref.member.empty()) return writeMember(c, *o, ref, v);
  // For the object's own value, the value's type picks the setter. The due bits it returns go
  // straight to ApplyDue, with no error path.
  int due = v.type == script::kTypeString ? SetValueText(c.page, *o, v.view()) : SetValueNumber(c, c.page, *o, v.real);
  ApplyDue(c, *o, due);
  return 1;
}

int statement(AppContext& c, const FormRef& ref) {
  FormObject* o = findObject(c, ref);
  if (!o) return 0;
  // With no member, a statement on '#name' writes a grid cell; with a member, it calls that
  // method.
  if (ref.member.empty()) return WriteGridCell(c, *o);
  return CallMethod(c, *o, ref.member);
}

// Aggregate order sets the fields in declaration order: read, indexed read, write, statement.
constexpr script::FormAccess kAccess = {read, readIndexed, write, statement};

} // namespace

const script::FormAccess& ScriptAccess() { return kAccess; }

void SetNumberResult(Value& out, double d) {
  // Whatever out held before is cleared before it becomes a Double.
  script::ClearValue(out);
  out.type = script::kTypeDouble;
  script::PutReal(out, d);
}

void RaiseFormError(AppContext& c, const FormError& err) {
  int number = script::kErrFormObject;
  for (const ErrorRow& row : kErrorNumbers)
    if (row.message == err.message) number = row.number;
  if (err.detail.empty()) return script::RaiseError(c.interp, number); // the table text is the message
  script::RaiseErrorDetail(c.interp, err.message, err.detail, number);
}

void ApplyDue(AppContext& c, FormObject& o, int due) {
  if (due == kDueNone) return;
  // Any due bit marks the page for repainting.
  c.page.repaint = true;
  // An image control loads its picture before the general reload. Relayout applies only to a
  // scroll view, and only when no reload is due.
  if ((due & kDueReload) && o.kind == kKindImage) LoadImageControl(c, o);
  if (due & kDueReload) ReloadControl(c, o);
  else if ((due & kDueRelayout) && o.kind == kKindScrollView) LayOutScrollView(c, o);
  const int n = ObjectNumber(c.page, o);
  // The focus passes on only when kDueFocusNext is set, the object is on the page and holds the
  // focus, and it can no longer take it.
  if (!(due & kDueFocusNext) || n < 0 || n != c.page.focus || CanTakeFocus(c, n)) return;
  // Blur and Focus run as for any focus change; with nothing left to take it, the focus goes.
  if (!(FocusNext(c) & kMovedPage) && c.page.focus == n) ChangeFocus(c, -1);
}

} // namespace yorv::forms
