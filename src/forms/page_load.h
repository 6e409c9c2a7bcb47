// Page addresses and loading ("?" commands, "!" bundle pages, URLs). Pages arrive with the page
// subsystem; until then loading shows the empty page surface.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Loads and shows the page at `address`. Returns 1 when a page was loaded.
int LoadPage(AppContext& c, std::string_view address);
void ReleasePage(AppContext& c);

} // namespace yorv::forms
