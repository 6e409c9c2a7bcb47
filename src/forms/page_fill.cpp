// Control lookup by name for values set from outside a script.
#include "forms/page_fill.h"

namespace yorv::forms {

// No form objects exist yet, so no page has a control of any name.
int FillControlByName(AppContext&, std::string_view, std::string_view) { return 0; }

} // namespace yorv::forms
