// Runtime-option, process, sound and power built-ins bound to their keyword rows.
#include "builtins/families.h"

#include "host/context.h"
#include "host/osvars.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;

int32_t getOsVar(AppContext& c, ParamBlock& p) { return script::SetResult(c, p, GetOsVar(c, p.Str(0))); }

// The second and sixth arguments are read for the signature's sake and not used. The handle
// variable is only written when the script named one.
int32_t osExec(AppContext& c, ParamBlock& p) {
  int handle = 0;
  script::Value* var = p.arg[4].value;
  int r = OsExec(c, p.Str(0), p.Int(2), p.Int(3), var ? &handle : nullptr);
  if (var) script::PutInt(*var, handle);
  return r;
}

// The WAV image is the variable's whole buffer: its bytes include zeros, and the RIFF header
// tells the length.
int32_t playSound(AppContext& c, ParamBlock& p) {
  script::Text& t = *p.arg[2].text;
  if (!t.buf) return 0;
  return PlaySound(c, p.Int(1), {t.data(), (size_t)t.cap});
}

// No power or recording services on this system.
int32_t powerEnum(AppContext& c, ParamBlock& p) { return script::SetResult(c, p, ""); }
int32_t unsupported(AppContext&, ParamBlock&) { return 0; }

int32_t setOsVar(AppContext& c, ParamBlock& p) { return SetOsVar(c, p.Str(0), p.Str(1)); }

constexpr script::BuiltinBinding kBindings[] = {
    {"getosvar$", getOsVar},
    {"os_exec", osExec},
    {"playsound", playSound},
    {"powerenum$", powerEnum},
    {"powerfunc", unsupported},
    {"recordsound", unsupported},
    {"setosvar", setOsVar},
};

} // namespace

Bindings OsBuiltins() { return kBindings; }

} // namespace yorv::builtins
