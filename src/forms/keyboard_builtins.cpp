// The soft keyboard's built-ins bound to their keyword rows (soft_keyboard.h).
//   loadkeyboard name$ [, mode]   reads keyboard name$ from the bundle; 1 when it loaded, 0 when
//                                 its key map or picture is missing or a keyboard shows
//   showkeyboard / hidekeyboard   1 when the keyboard appeared / disappeared, else 0
//   keyboardstate                 1 while the keyboard shows, else 0
#include "builtins/families.h"
#include "forms/soft_keyboard.h"
#include "host/context.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;

int32_t loadKeyboard(AppContext& c, ParamBlock& p) { return forms::LoadKeyboard(c, p.Str(0), p.Int(1)); }
int32_t showKeyboard(AppContext& c, ParamBlock&) { return forms::ShowKeyboard(c); }
int32_t hideKeyboard(AppContext& c, ParamBlock&) { return forms::HideKeyboard(c); }
int32_t keyboardState(AppContext& c, ParamBlock&) { return c.keyboard.shown ? 1 : 0; }

constexpr script::BuiltinBinding kBindings[] = {
    {"hidekeyboard", hideKeyboard},
    {"keyboardstate", keyboardState},
    {"loadkeyboard", loadKeyboard},
    {"showkeyboard", showKeyboard},
};

} // namespace

Bindings KeyboardBuiltins() { return kBindings; }

} // namespace yorv::builtins
