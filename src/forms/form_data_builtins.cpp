// The form-data and field built-ins bound to their keyword rows: getformdata, setformdata, and
// the fields of the page by position (getfldcount, getfldname$, getfldtype, getfldval$) and by
// name (getfldval2$, setfldval, curfld$).
#include "builtins/families.h"
#include "forms/form_data.h"
#include "forms/object_value.h"
#include "forms/script_access.h"
#include "host/context.h"
#include "script/value.h"

namespace yorv::builtins {

namespace {

using forms::FormObject;
using script::ParamBlock;
using script::SetResult;

constexpr int32_t kAnyClass = -1; // getfldname$: a filter of -1 takes every type or kind

// The object at a position in page order, counting every object; null outside the page.
FormObject* objectAt(AppContext& c, int32_t position) {
  const auto& objects = c.page.objects;
  return position >= 0 && (size_t)position < objects.size() ? objects[(size_t)position].get() : nullptr;
}

FormObject* focused(AppContext& c) { return objectAt(c, c.page.focus); }

// getformdata dest$: the page's form data after the focused submit button's URL. 0 when it does
// not fit the destination's capacity; the destination is then left empty, never incomplete.
int32_t getFormData(AppContext& c, ParamBlock& p) {
  script::Text* dest = p.arg[0].text;
  if (!dest) return 0;
  FormObject* f = focused(c);
  std::string_view url = f && f->type == forms::kTypeSubmit ? std::string_view(f->handler) : std::string_view();
  std::string data;
  int ok = forms::BuildFormData(c.page, url, (size_t)std::max(dest->cap, 0), data);
  if (!ok) data.clear();
  return script::AssignText(c.interp, *dest, data) ? ok : 0;
}

// setformdata text: the number of pairs that set an object.
int32_t setFormData(AppContext& c, ParamBlock& p) { return forms::ApplyFormData(c.page, p.Str(0)); }

int32_t getFldCount(AppContext& c, ParamBlock&) { return (int32_t)c.page.objects.size(); }

// getfldname$ n [, type, kind, position]: the name of the n-th object (from 0) whose type and kind
// match the filters (-1: any); position receives its place in page order, -1 when there is none.
int32_t getFldName(AppContext& c, ParamBlock& p) {
  const int32_t type = p.Int(1), kind = p.Int(2);
  int32_t left = p.Int(0), found = -1;
  for (size_t i = 0; i < c.page.objects.size() && left >= 0; ++i) {
    const FormObject& o = *c.page.objects[i];
    if ((type != kAnyClass && o.type != type) || (kind != kAnyClass && o.kind != kind)) continue;
    if (left-- == 0) found = (int32_t)i;
  }
  if (p.Given(3)) script::PutInt(p.Val(3), found);
  FormObject* o = objectAt(c, found);
  return SetResult(c, p, o ? std::string_view(o->Name) : std::string_view());
}

// getfldtype n: the object's type (control class), 0 when there is no such object.
int32_t getFldType(AppContext& c, ParamBlock& p) {
  FormObject* o = objectAt(c, p.Int(0));
  return o ? o->type : 0;
}

// getfldval$ n: the object's value text as stored.
int32_t getFldVal(AppContext& c, ParamBlock& p) {
  FormObject* o = objectAt(c, p.Int(0));
  return SetResult(c, p, o ? std::string_view(o->value) : std::string_view());
}

// getfldval2$ name: the value as #name$ reads it.
int32_t getFldVal2(AppContext& c, ParamBlock& p) {
  FormObject* o = forms::FindObject(c.page.names, c.page.objects, p.Str(0), 0);
  return SetResult(c, p, o ? forms::ValueText(c.page, *o) : std::string());
}

// setfldval name, text: as #name = text; 0 when the page has no such object.
int32_t setFldVal(AppContext& c, ParamBlock& p) {
  FormObject* o = forms::FindObject(c.page.names, c.page.objects, p.Str(0), 0);
  if (!o) return 0;
  forms::ApplyDue(c, *o, forms::SetValueText(c.page, *o, p.Str(1)));
  return 1;
}

// curfld$: the focused object's name.
int32_t curFld(AppContext& c, ParamBlock& p) {
  FormObject* o = focused(c);
  return SetResult(c, p, o ? std::string_view(o->Name) : std::string_view());
}

constexpr script::BuiltinBinding kBindings[] = {
    {"curfld$", curFld},         {"getfldcount", getFldCount}, {"getfldname$", getFldName},
    {"getfldtype", getFldType},  {"getfldval$", getFldVal},    {"getfldval2$", getFldVal2},
    {"getformdata", getFormData}, {"setfldval", setFldVal},    {"setformdata", setFormData},
};

} // namespace

Bindings FormDataBuiltins() { return kBindings; }

} // namespace yorv::builtins
