// Page loading (not built yet: no page is loaded, the surface stays empty).
#include "forms/page_load.h"

#include <string>

#include "host/log.h"

namespace yorv::forms {

int LoadPage(AppContext&, std::string_view address) {
  LogPrintf("Page %s not loaded: pages are not available in this build\n", std::string(address).c_str());
  return 0;
}

void ReleasePage(AppContext&) {}

} // namespace yorv::forms
