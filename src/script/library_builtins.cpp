// loadlib, unloadlib, calllibfunc and calllibfuncpas bound to their keyword rows.
#include "builtins/families.h"

#include <array>
#include <string>
#include <string_view>

#include "host/context.h"
#include "script/errors.h"
#include "script/expr.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::builtins {

namespace {

using namespace script;

constexpr int kErrLibNotOpen = 53;
constexpr int kErrLibFuncNotFound = 54;
constexpr int kErrStringByRef = 103;

// The C type names a calllibfunc argument may be cast to; the cast only documents the call.
constexpr std::string_view kCastTypes[] = {"boolean", "char", "byte",  "short", "long",
                                           "int",     "integer", "float", "double"};

// The current token's name, also when it is a keyword (`int`) whose coded form has no text.
std::string_view tokenName(InterpState& st) {
  const TokenState& t = st.tok;
  if (t.type == kTokCommand) return t.row->name;
  return {t.text, (size_t)t.len};
}

bool isCastType(std::string_view name) {
  for (std::string_view t : kCastTypes)
    if (SameName(t.data(), name)) return true; // the names are literals, so NUL-terminated
  return false;
}

// An Int passed by reference: the library writes the integer, so the double form follows after.
struct LibArgs {
  std::array<intptr_t, kMaxLibFuncArgs> word{};
  std::array<Value*, kMaxLibFuncArgs> byRefInt{};
  int n = 0;
};

// One argument: [*|(type)|(*type)] name.
bool readLibArg(InterpState& st, LibArgs& a) {
  bool byRef = false;
  int t = GetToken(st);
  if (IsDelimiter(st.tok, t, '*')) {
    byRef = true;
    t = GetToken(st);
  } else if (IsDelimiter(st.tok, t, '(')) {
    t = GetToken(st);
    if (IsDelimiter(st.tok, t, '*')) {
      byRef = true;
      t = GetToken(st);
    }
    if ((t != kTokVariable && t != kTokCommand) || !isCastType(tokenName(st))) {
      RaiseError(st, kErrUnknownIdentifier);
      return false;
    }
    if (!IsDelimiter(st.tok, GetToken(st), ')')) {
      RaiseError(st, kErrCloseParenExpected);
      return false;
    }
    t = GetToken(st);
  }
  Variable* v = nullptr;
  if (t == kTokVariable || t == kTokStrVar) v = FindVariable(st, tokenName(st), st.tok.operand, false);
  if (!v) {
    RaiseErrorDetail(st, ErrorText(kErrVariableNotFound), tokenName(st), kErrVariableNotFound);
    return false;
  }
  Value& val = Val(v);
  intptr_t& word = a.word[(size_t)a.n];
  if (val.type == kTypeInt) {
    word = byRef ? reinterpret_cast<intptr_t>(&val.integer) : (intptr_t)val.integer;
    if (byRef) a.byRefInt[(size_t)a.n] = &val;
  } else if (val.type == kTypeString && !byRef) {
    if (!MaterialiseText(st, val.text)) return false; // the library gets the buffer itself
    word = reinterpret_cast<intptr_t>(val.text.data());
  } else {
    RaiseError(st, val.type == kTypeString ? kErrStringByRef : kErrStringExpected);
    return false;
  }
  ++a.n;
  return true;
}

// calllibfunc(lib, name$ [, arg]...); the call's "(" is already taken and its ")" is left.
// calllibfuncpas passes its arguments the same way.
int32_t callLibFunc(AppContext& c, ParamBlock&) {
  ExtensionState& x = c.interp.ext;
  int32_t lib = 0;
  if (!EvalInt(c.interp, lib)) return 0;
  if (lib < 0 || lib >= kLoadLibSlots) {
    RaiseError(c.interp, kErrWorkspaceRange);
    return 0;
  }
  if (!x.slots[(size_t)lib].IsOpen()) {
    RaiseError(c.interp, kErrLibNotOpen);
    return 0;
  }
  if (!IsDelimiter(c.interp.tok, GetToken(c.interp), ',')) {
    RaiseError(c.interp, kErrCommaExpected);
    return 0;
  }
  Value name;
  if (!EvalString(c.interp, name)) return 0;
  void* entry = x.slots[(size_t)lib].Symbol(name.str());
  if (!entry) {
    RaiseError(c.interp, kErrLibFuncNotFound);
    return 0;
  }
  LibArgs a;
  while (IsDelimiter(c.interp.tok, GetToken(c.interp), ',')) {
    if (a.n == kMaxLibFuncArgs) {
      RaiseError(c.interp, kErrParamCount);
      return 0;
    }
    if (!readLibArg(c.interp, a)) return 0;
  }
  PutBack(c.interp);
  int32_t r = CallEntry(entry, std::span<const intptr_t>(a.word.data(), (size_t)a.n));
  for (int k = 0; k < a.n; ++k)
    if (Value* v = a.byRefInt[(size_t)k]) PutInt(*v, v->integer);
  return r;
}

int32_t loadLib(AppContext& c, ParamBlock& p) {
  ExtensionState& x = c.interp.ext;
  for (int k = 0; k < kLoadLibSlots; ++k) {
    if (x.slots[(size_t)k].IsOpen()) continue;
    std::string path(p.Str(0));
    if (!LoadExtension(c, path, x.slots[(size_t)k])) return -1;
    x.paths[(size_t)k] = std::move(path);
    return k;
  }
  RaiseError(c.interp, kErrTooManyLibs);
  return -1;
}

int32_t unloadLib(AppContext& c, ParamBlock& p) {
  ExtensionState& x = c.interp.ext;
  int32_t k = p.Int(0);
  if (k < 0 || k >= kLoadLibSlots) {
    RaiseError(c.interp, kErrWorkspaceRange);
    return 0;
  }
  if (!x.slots[(size_t)k].IsOpen()) return 0;
  UnloadExtension(x.slots[(size_t)k]);
  x.paths[(size_t)k].clear();
  return 1;
}

constexpr BuiltinBinding kBindings[] = {
    {"calllibfunc", callLibFunc},
    {"calllibfuncpas", callLibFunc},
    {"loadlib", loadLib},
    {"unloadlib", unloadLib},
};

} // namespace

Bindings LibraryBuiltins() { return kBindings; }

} // namespace yorv::builtins
