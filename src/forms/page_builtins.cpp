// Page built-ins bound to their keyword rows: request$, loadedpage$, getusrid$, authsuccess, and
// the application switching of the handheld, which this system does not have.
#include <strings.h>

#include "builtins/families.h"
#include "builtins/urlcode.h"
#include "forms/page_load.h"
#include "host/config.h"
#include "host/context.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;
using script::SetResult;

constexpr size_t kRequestValueMax = 4096;
constexpr int kSlotUsrId = 3;

// The raw value of name in query: after "&name=" when the query has it, else after "?name=".
// Searching with the mark in front keeps a key that ends another key (ID in UID) apart.
std::string_view requestValue(std::string_view query, std::string_view name) {
  for (char mark : {'&', '?'}) {
    for (size_t at = query.find(mark); at != std::string_view::npos; at = query.find(mark, at + 1)) {
      std::string_view rest = query.substr(at + 1);
      if (rest.size() <= name.size() || rest[name.size()] != '=' ||
          strncasecmp(rest.data(), name.data(), name.size()) != 0)
        continue;
      rest.remove_prefix(name.size() + 1);
      return rest.substr(0, std::min(rest.find('&'), kRequestValueMax));
    }
  }
  return {};
}

int32_t request(AppContext& c, ParamBlock& p) {
  if (p.Str(0).empty()) return SetResult(c, p, "");
  return SetResult(c, p, UrlDecode(requestValue(c.nav.request, p.Str(0))));
}
int32_t loadedPage(AppContext& c, ParamBlock& p) { return SetResult(c, p, c.nav.history.current); }
int32_t getUsrId(AppContext& c, ParamBlock& p) { return SetResult(c, p, c.config.slots[kSlotUsrId]); }

// authsuccess [config text]: logged on, the configuration read from the text or config.ini.
int32_t authSuccess(AppContext& c, ParamBlock& p) {
  c.interp.authenticated = true;
  ReadConfig(c, p.Given(0) ? p.Str(0) : std::string_view(), false, true);
  return 1;
}

int32_t noApp(AppContext&, ParamBlock&) { return 0; }
int32_t noAppList(AppContext& c, ParamBlock& p) { return SetResult(c, p, ""); }
int32_t noAppOnTop(AppContext&, ParamBlock&) { return -1; }

constexpr script::BuiltinBinding kBindings[] = {
    {"authsuccess", authSuccess}, {"closeapp", noApp},       {"getapplist$", noAppList},
    {"getappontop", noAppOnTop},  {"getusrid$", getUsrId},   {"loadapp", noApp},
    {"loadedpage$", loadedPage},  {"request$", request},     {"switchapp", noApp},
};

} // namespace

Bindings PageBuiltins() { return kBindings; }

} // namespace yorv::builtins
