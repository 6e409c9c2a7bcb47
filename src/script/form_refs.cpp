// Splitting a '#' name and handing it to the form-object layer (form_refs.h).
#include "script/form_refs.h"

#include <string>

#include "script/errors.h"
#include "script/expr.h"
#include "script/operands.h"
#include "script/source.h"
#include "script/state.h"
#include "script/statements.h"
#include "script/tokens.h"
#include "script/value.h"

namespace yorv::script {

namespace {

// The [index] text is an integer expression of its own, read from a padded copy.
bool evalIndex(InterpState& st, std::string_view text, int32_t& out) {
  std::string buffer = PadText(text);
  ReaderGuard reader(st.tok);
  reader.Enter(buffer.data(), (int32_t)text.size(), st.tok.keywordsOff);
  return EvalInt(st, out) != 0;
}

// Splits `name`, the token just read (a copy: the index reads tokens of its own): '#', the object's
// name, an optional [index] (brackets may nest), an optional member after the first '.' that
// follows, and a trailing '$'. False with an error raised.
bool readRef(InterpState& st, std::string_view name, FormRef& ref) {
  std::string_view s = name;
  ref.token = s;
  if (!s.empty() && s.back() == '$') {
    ref.text = true;
    s.remove_suffix(1);
  }
  s.remove_prefix(1); // '#'
  size_t end = s.find_first_of("[.");
  ref.object = s.substr(0, end);
  if (end == std::string_view::npos) return true;
  size_t memberAt = end;
  if (s[end] == '[') {
    int depth = 0;
    size_t close = end;
    for (; close < s.size(); ++close) {
      if (s[close] == '[') ++depth;
      else if (s[close] == ']' && --depth == 0) break;
    }
    if (close == s.size()) return RaiseError(st, kErrSyntax), false;
    if (!evalIndex(st, s.substr(end + 1, close - end - 1), ref.index)) return false;
    SetTokenText(st.tok, name); // the index read tokens of its own; reports name the reference
    memberAt = close + 1;
  }
  if (memberAt < s.size()) {
    if (s[memberAt] != '.') return RaiseError(st, kErrSyntax), false;
    ref.member = s.substr(memberAt + 1);
  }
  return true;
}

// The layer, or null after raising "Form Object Not Found " (no page layer in this program).
const FormAccess* layer(InterpState& st, const FormRef& ref) {
  if (!st.forms) RaiseErrorDetail(st, ErrorText(kErrFormObject), ref.token, kErrFormObject);
  return st.forms;
}

} // namespace

void FormObjectOperand(InterpState& st, Value& acc) {
  std::string name(st.tok.text, (size_t)st.tok.len);
  FormRef ref;
  if (!readRef(st, name, ref)) return;
  const FormAccess* forms = layer(st, ref);
  if (!forms) return;
  bool text = ref.text || acc.type == kTypeString;
  Value v;
  const char* p = SkipBlanks(st.tok.at.prog);
  int ok;
  if (*p == '(') {
    st.tok.at.prog = p;
    st.tok.valid = false;
    ok = forms->readIndexed(Host(st), ref, text, v);
  } else {
    ok = forms->read(Host(st), ref, text, v);
  }
  if (ok && !st.error.number) ContributeScalar(st, acc, v);
}

void FormStatement(InterpState& st) {
  TokenState& t = st.tok;
  std::string name(st.tok.text, (size_t)st.tok.len);
  FormRef ref;
  if (!readRef(st, name, ref)) return;
  const FormAccess* forms = layer(st, ref);
  if (!forms) return;
  const char* p = SkipBlanks(t.at.prog);
  if (p[0] != '=' || p[1] == '=') {
    if (forms->statement(Host(st), ref) && !st.error.number) ExpectEnd(st);
    return;
  }
  // #ref = value: the value's first token decides whether it is a text, as for a print item.
  t.at.prog = p + 1;
  t.valid = false;
  int type = GetToken(st);
  if (type == kTokNone) return;
  bool text = StringItemStart(t, type);
  PutBack(st);
  Value v;
  if (text) {
    MakeString(v, kDefaultStringCapacity);
    if (!EvalString(st, v)) return;
  } else {
    v.type = kTypeDouble;
    if (!EvalReal(st, v.real)) return;
  }
  if (forms->write(Host(st), ref, v) && !st.error.number) ExpectEnd(st);
}

} // namespace yorv::script
