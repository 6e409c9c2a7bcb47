// Style-sheet built-ins bound to their keyword rows.
#include "builtins/families.h"

#include "forms/styles.h"
#include "host/context.h"

namespace yorv::builtins {

namespace {

// Each wrapper takes its arguments from the parameter block by position: loadcss takes string 0,
// and setstyle takes integer 0 as the entry and integer 1 as the value.
int32_t loadCss(AppContext& c, script::ParamBlock& p) { return forms::LoadCssBuiltin(c, p.Str(0)); }
int32_t setStyle(AppContext& c, script::ParamBlock& p) { return forms::SetStyleBuiltin(c, p.Int(0), p.Int(1)); }

// These are the names scripts call, each paired with the wrapper above.
constexpr script::BuiltinBinding kBindings[] = {
    {"loadcss", loadCss},
    {"setstyle", setStyle},
};

} // namespace

Bindings StyleBuiltins() { return kBindings; }

} // namespace yorv::builtins
