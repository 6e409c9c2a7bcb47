// Setting a control of the current page by its name, from outside a script (the configuration
// values, form data).
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Gives the control of the current page named `name` the text `value` (a check box with an empty
// value gets "0"). Returns 1 when such a control exists, 0 otherwise.
int FillControlByName(AppContext& c, std::string_view name, std::string_view value);

} // namespace yorv::forms
