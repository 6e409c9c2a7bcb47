// Splitting a '@' name, reading its selector and contributing the field (see field_refs.h).
#include "script/field_refs.h"

#include <string>

#include "script/errors.h"
#include "script/expr.h"
#include "script/operands.h"
#include "script/state.h"
#include "script/statements.h"
#include "script/tokens.h"
#include "script/value.h"

namespace yorv::script {

// The letter after '@' is lowered by setting bit 0x20 and mapped from 'a'..'j' to 0..9, so "@C.x"
// gives 2; a one-character token gives -1.
int FieldSet(std::string_view token) {
  char letter = token.size() > 1 ? (char)(token[1] | 0x20) : 0;
  return letter >= 'a' && letter <= 'j' ? letter - 'a' : -1;
}

// Only the "@a.name" form has '.' at index 2, so "@b.city$" gives "city" and "@b(3)" gives empty.
std::string_view FieldMember(std::string_view token) {
  if (token.size() < 3 || token[2] != '.') return {};
  std::string_view name = token.substr(3);
  if (!name.empty() && name.back() == '$') name.remove_suffix(1);
  return name;
}

void ContributeField(InterpState& st, Value& acc, const FieldRef& ref) {
  if (ref.set < 0) return RaiseError(st, kErrWorkspaceRange);
  std::string_view text;
  // The text is ParseReal'd from a std::string copy because a string_view need not end in a NUL.
  int error = st.fields ? st.fields(Host(st), ref, text) : kErrRecordSetNotOpen;
  if (error) return RaiseError(st, error);
  if (acc.type == kTypeString) return SetAccText(st, acc, text);
  Value v;
  v.type = kTypeDouble;
  v.real = ParseReal(std::string(text).c_str());
  ContributeScalar(st, acc, v);
}

void FieldOperand(InterpState& st, Value& acc) {
  TokenState& t = st.tok;
  // The token is copied because reading the selector below calls GetToken, which replaces t.text.
  std::string token(t.text, (size_t)t.len);
  FieldRef ref;
  ref.set = FieldSet(token);
  if (ref.set < 0) return RaiseError(st, kErrWorkspaceRange);
  ref.name = FieldMember(token);
  ref.byName = !ref.name.empty();
  Value name;
  if (!ref.byName) {
    if (*t.at.prog != '(') return RaiseError(st, kErrFieldNotFound);
    ++t.at.prog;
    t.valid = false;
    // The selector's first token decides between a String name and an integer index, then goes
    // back for the evaluator to read again.
    int type = GetToken(st);
    if (st.error.number) return;
    ref.byName = StringItemStart(t, type);
    PutBack(st);
    if (ref.byName) {
      MakeString(name, kDefaultStringCapacity);
      if (!EvalString(st, name)) return;
      ref.name = name.view();
    } else if (!EvalInt(st, ref.index)) {
      return;
    }
    const char* p = SkipBlanks(t.at.prog);
    // A missing ')' raises an error only when a token follows.
    if (*p != ')') {
      if (GetToken(st) != kTokNone) RaiseError(st, kErrCloseParenExpected);
      return;
    }
    t.at.prog = p + 1;
    t.valid = false;
  }
  ContributeField(st, acc, ref);
}

} // namespace yorv::script
