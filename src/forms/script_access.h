// What scripts do with form objects: the interpreter hands every '#' name to this layer (see
// script/form_refs.h), which finds the object, reads or sets its value or a property, runs the
// follow-ups, and calls methods and indexed properties (object_methods.h).
#pragma once
#include <string_view>

#include "forms/properties.h"

namespace yorv {
struct AppContext;
}
namespace yorv::script {
struct FormAccess;
struct Value;
}

namespace yorv::forms {

struct FormObject;

// The table the host installs as the interpreter's form-object layer.
const script::FormAccess& ScriptAccess();

// out becomes a Double holding d: a number read by a script.
void SetNumberResult(script::Value& out, double d);

// Raises a property or method failure as the script error its message stands for.
void RaiseFormError(AppContext& c, const FormError& err);

// The work a change leaves (Due bits, object_value.h): the page is marked for repainting, a
// hidden focused object passes the focus on (its Blur and the next object's Focus run).
void ApplyDue(AppContext& c, FormObject& o, int due);

} // namespace yorv::forms
