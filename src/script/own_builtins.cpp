// The interpreter's own built-ins bound to their keyword rows: option, the error state
// (seterrhandler, gberrno, gberror$), the variable queries (getvartype, addrof) and the
// dimensions of arrays (ubound, setdim).
#include "builtins/families.h"

#include <algorithm>
#include <string>

#include "host/context.h"
#include "script/errors.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;

int32_t option(AppContext& c, ParamBlock& p) { return script::SetOptions(c.interp, p.Int(0), p.Int(1)); }

int32_t addrOf(AppContext&, ParamBlock& p) { return script::VariableAddress(p.arg[0].var); }

int32_t setErrHandler(AppContext& c, ParamBlock& p) { return script::SetErrorHandler(c, p.Str(0)); }

int32_t gbErrno(AppContext& c, ParamBlock&) { return c.interp.error.handled; }

int32_t gbError(AppContext& c, ParamBlock& p) { return script::SetResult(c, p, c.interp.error.lastText); }

// getvartype takes its name unevaluated, as a name or a quoted name; unknown names give 0 and
// are not created.
int32_t getVarType(AppContext& c, ParamBlock&) {
  script::TokenState& t = c.interp.tok;
  int type = script::GetToken(c.interp);
  if (type != script::kTokVariable && type != script::kTokStrVar && type != script::kTokQuote) {
    if (type != script::kTokNone) script::RaiseError(c.interp, 105); // "Variable Expected"
    return 0;
  }
  return script::VariableType(c.interp, std::string(t.text, (size_t)t.len));
}

// ubound(a [, k]): size of dimension k (0..3) of an array, 0 for a dimension it does not have;
// the capacity of a String.
int32_t uBound(AppContext&, ParamBlock& p) {
  const script::Value& v = p.Val(0);
  if (v.type == script::kTypeString) return v.text.cap;
  int32_t k = p.Int(1);
  return k >= 0 && k < script::kMaxDims ? v.dims[k] : 0;
}

// setdim(a, d1 [, d2, d3, d4]): the array is seen with new dimensions over the same elements,
// which must hold them all (error 20 otherwise); a String gets capacity d1. Returns 1.
int32_t setDim(AppContext& c, ParamBlock& p) {
  script::Value& v = p.Val(0);
  int32_t dims[script::kMaxDims] = {p.Int(1), p.Int(2), p.Int(3), p.Int(4)};
  if (dims[0] <= 0) return script::RaiseError(c.interp, script::kErrDimSize), 0;
  if (v.type == script::kTypeString) return script::ResizeText(c.interp, v.text, dims[0]) ? 1 : 0;
  int64_t count = 1;
  int n = 0;
  while (n < script::kMaxDims && dims[n] > 0) count *= dims[n++];
  for (int k = n; k < script::kMaxDims; ++k) dims[k] = 0;
  if (count > v.count) return script::RaiseError(c.interp, script::kErrBounds), 0;
  std::copy(dims, dims + script::kMaxDims, v.dims);
  return 1;
}

constexpr script::BuiltinBinding kBindings[] = {
    {"addrof", addrOf},   {"gberrno", gbErrno},    {"gberror$", gbError},
    {"getvartype", getVarType}, {"option", option}, {"setdim", setDim}, {"seterrhandler", setErrHandler},
    {"ubound", uBound},
};

} // namespace

Bindings InterpreterBuiltins() { return kBindings; }

} // namespace yorv::builtins
