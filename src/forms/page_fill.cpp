// Control lookup by name for values set from outside a script.
#include "forms/page_fill.h"

#include "forms/object_value.h"
#include "host/context.h"

namespace yorv::forms {

int FillControlByName(AppContext& c, std::string_view name, std::string_view value) {
  FormObject* o = FindObject(c.page.names, c.page.objects, name, 0);
  if (!o) return 0;
  // An empty value would check a check box ("" is not "0").
  SetValueText(c.page, *o, o->type == kTypeCheck && value.empty() ? std::string_view("0") : value);
  return 1;
}

} // namespace yorv::forms
