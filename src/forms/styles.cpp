// Style sheet loading (not built yet: a sheet is reported as not applied).
#include "forms/styles.h"

namespace yorv::forms {

int LoadStyleSheet(AppContext&, std::string_view) { return 0; }
void ReleaseStyles(AppContext&) {}

} // namespace yorv::forms
