// The interpreter's own built-ins bound to their keyword rows: option, the error state
// (seterrhandler, gberrno, gberror$) and the variable queries (getvartype, addrof).
#include "builtins/families.h"

#include <string>

#include "host/context.h"
#include "script/errors.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;

int32_t option(AppContext& c, ParamBlock& p) { return script::SetOptions(c, p.Int(0), p.Int(1)); }

int32_t addrOf(AppContext&, ParamBlock& p) { return script::VariableAddress(p.arg[0].var); }

int32_t setErrHandler(AppContext& c, ParamBlock& p) { return script::SetErrorHandler(c, p.Str(0)); }

int32_t gbErrno(AppContext& c, ParamBlock&) { return c.interp.error.handled; }

int32_t gbError(AppContext& c, ParamBlock& p) { return script::SetResult(c, p, c.interp.error.lastText); }

// getvartype takes its name unevaluated, as a name or a quoted name; unknown names give 0 and
// are not created.
int32_t getVarType(AppContext& c, ParamBlock&) {
  script::TokenState& t = c.interp.tok;
  int type = script::GetToken(c);
  if (type != script::kTokVariable && type != script::kTokStrVar && type != script::kTokQuote) {
    if (type != script::kTokNone) script::RaiseError(c, 105); // "Variable Expected"
    return 0;
  }
  return script::VariableType(c, std::string(t.text, (size_t)t.len));
}

constexpr script::BuiltinBinding kBindings[] = {
    {"addrof", addrOf},   {"gberrno", gbErrno},    {"gberror$", gbError},
    {"getvartype", getVarType}, {"option", option}, {"seterrhandler", setErrHandler},
};

} // namespace

Bindings InterpreterBuiltins() { return kBindings; }

} // namespace yorv::builtins
