// Style sheets: the global sheet of the bundle and the page sheets. The style table arrives with
// the styles subsystem; until then a sheet is not read.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Loads a style sheet from the bundle. Returns 1 when it was read and applied, 0 otherwise.
int LoadStyleSheet(AppContext& c, std::string_view name);
void ReleaseStyles(AppContext& c);

} // namespace yorv::forms
