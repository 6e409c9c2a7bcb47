// Reading built-in arguments: one argument per letter of a signature (signature.h), from the text
// or from a list bound when compiled, the two readers over it, the parameter blocks of nested
// built-in calls, and CallBuiltin.
#include "script/params.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <memory>
#include <string>
#include <utility>

#include "host/context.h"
#include "host/log.h"
#include "script/code.h"
#include "script/errors.h"
#include "script/expr.h"
#include "script/resolve.h"
#include "script/signature.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {

// The next token is ',' (consumed: true) or something else (put back: false).
bool takeComma(InterpState& st) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  if (IsDelimiter(t, type, ',')) return true;
  if (type != kTokNone) PutBack(st);
  return false;
}

// The next token ends an argument list or is a ',' (nothing is consumed): an empty argument.
bool emptyArgument(InterpState& st) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  bool empty = IsDelimiter(t, type, ',') || IsDelimiter(t, type, ')') || type == kTokEol || type == kTokFinished;
  if (type != kTokNone) PutBack(st);
  return empty;
}

// The error a variable letter raises when no variable name stands there.
int notAName(char letter) {
  switch (letter) {
    case 'a': case 'h': case 'v': case 'x': return kErrStringVarExpected;
    case 'b': return 61;                 // "String Array Expected."
    case 'c': return 59;                 // "Integer Array Expected."
    case 'f': return 89;                 // "Flt Array Expected."
    case 'd': case 'e': return kErrNumericExpected;
    case 'g': return kErrArrayExpected;
    default: return 105;                 // "Variable Expected"
  }
}

int unknown(InterpState& st, std::string_view name) {
  RaiseErrorDetail(st, "Variable Not Found", name, kErrVariableNotFound);
  return 0;
}

// v / x: a string variable, or an element of a String Array written name$(index).
int stringTarget(InterpState& st, Variable* v, Arg& a) {
  Value& val = Val(v);
  TokenState& t = st.tok;
  a.var = v;
  a.value = &val;
  if (val.type == kTypeString) {
    a.text = &val.text;
    return 1;
  }
  if (val.type != kTypeStringArray) return Fail(st, kErrStringVarExpected);
  const char* p = SkipBlanks(t.at.prog);
  if (*p != '(') return Fail(st, 63); // "( Expected for Array Variable."
  ElementRef ref;
  if (!ReadElement(st, val, ref)) return 0;
  a.text = ElementText(st, ref);
  return a.text ? 1 : 0;
}

// A variable letter: reads the name and checks the variable by the letter's rules.
int readVariable(InterpState& st, char letter, Arg& a) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  if ((type != kTokVariable && type != kTokStrVar) || t.text[0] == '#' || t.text[0] == '@') {
    if (type != kTokNone) RaiseError(st, notAName(letter));
    return 0;
  }
  std::string name(t.text, (size_t)t.len);
  int32_t operand = t.operand;
  bool dollar = name.back() == '$';
  Variable* v = TokenVariable(st);
  if (!v && st.error.number) return 0;
  auto create = [&](int valueType) {
    v = CreateVariable(st, name, operand, valueType, false);
    return v != nullptr;
  };
  switch (letter) {
    case 'a':
      if (!dollar) return Fail(st, kErrStringVarExpected);
      if (!v && !create(kTypeString)) return 0;
      break;
    case 'b': case 'c': case 'f': {
      if (letter != 'b' && dollar) return Fail(st, 59); // "Numeric Array Expected."
      if (!v) return unknown(st, name);
      int want = letter == 'b' ? kTypeStringArray : letter == 'c' ? kTypeIntArray : kTypeDoubleArray;
      int have = Val(v).type;
      if (have != want) return Fail(st, letter == 'b' ? 61 : !IsArrayType(have) || letter == 'c' ? 59 : 89);
      break;
    }
    case 'd': case 'e': {
      if (dollar) return Fail(st, 59);
      if (!v && letter == 'e') return unknown(st, name);
      if (!v && !create(kTypeInt)) return 0;
      int have = Val(v).type;
      if (IsArrayType(have)) return Fail(st, kErrNumericExpected);
      if (have != kTypeInt) return Fail(st, 86); // "Integer Variable Expected."
      break;
    }
    case 'g':
      if (!v) return unknown(st, name);
      if (IsNumericType(Val(v).type)) return Fail(st, kErrArrayExpected);
      break;
    case 'h':
      if (!dollar) return Fail(st, kErrStringVarExpected);
      if (!v) return unknown(st, name);
      if (Val(v).type != kTypeString) return Fail(st, kErrStringVarExpected);
      break;
    case 'j':
      if (!v && !create(ImplicitType(st, name))) return 0;
      break;
    case 'o':
      if (!v) {
        RaiseErrorDetail(st, ErrorText(105), name, 105);
        return 0;
      }
      break;
    case 'v':
      if (!v) return unknown(st, name);
      return stringTarget(st, v, a);
    case 'x':
      if (!v && !create(kTypeString)) return 0;
      return stringTarget(st, v, a);
    default: return 0;
  }
  a.var = v;
  a.value = &Val(v);
  return 1;
}

// w: a name whose first letter gives the workspace 0..25.
int readWorkspace(InterpState& st, Arg& a) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  char ch = (char)(t.text[0] | 0x20);
  if ((type != kTokVariable && type != kTokStrVar && type != kTokCommand) || ch < 'a' || ch > 'z') {
    if (type != kTokNone) RaiseError(st, kErrWorkspaceRange);
    return 0;
  }
  a.i = ch - 'a';
  return 1;
}

// A compiled argument that is a String variable's name alone, followed by ',' or ')'.
bool namesStringAlone(const Expr& e) {
  const Node& n = *e.root;
  return n.kind == NodeKind::kName && n.tokenType == kTokStrVar && (*n.end == ',' || *n.end == ')');
}

// The argument n (namesStringAlone) read in place when its name is a String variable now, as the
// text reader leaves it after the name; false (nothing done) when it is not: it is then evaluated.
bool byReference(InterpState& st, Arg& a, const Node& n) {
  Variable* v = ResolveName(st, *n.name);
  if (!v || Val(v).type != kTypeString) return false;
  TokenState& t = st.tok;
  a.var = v;
  a.value = &Val(v);
  t.at.prog = n.end;
  t.valid = false;
  t.lastText = n.name->text;
  return true;
}

// An 'l' argument, or an 's' argument of a built-in that only reads, that is a String variable
// alone (followed by ',' or ')'): its value is read in place, since copying a long text into the
// destination or a temporary first would cost more than the call. e: the argument compiled.
bool loneString(InterpState& st, Arg& a, const Expr* e) {
  TokenState& t = st.tok;
  if (e) return namesStringAlone(*e) && byReference(st, a, *e->root);
  int type = GetToken(st);
  if (type == kTokStrVar && t.text[0] != '#' && t.text[0] != '@') {
    const char* p = SkipBlanks(t.at.prog);
    if (*p == ',' || *p == ')') {
      Variable* v = TokenVariable(st);
      if (v && Val(v).type == kTypeString) {
        a.var = v;
        a.value = &Val(v);
        return true;
      }
    }
  }
  if (type != kTokNone) PutBack(st);
  return false;
}

// The ')' of a bound list, read as the text reader reads it: the program pointer after it, or on
// it again when the reader put it back.
void readClose(TokenState& t, const CallArgs& b, bool putBack) {
  PassBound(t, b.close, ')');
  if (putBack) t.at.prog = b.close;
}

// One expression argument (i k n s l m) into a. target gives the Value a string or 'm' letter is
// read into. Returns 1, or 0 with an error raised or reading stopped.
template <typename Target>
int readExpression(InterpState& st, char letter, int k, Arg& a, Target target, bool lend) {
  const Expr* e = ExprAt(st);
  switch (letter) {
    case 'i': case 'k': return EvalIntAt(st, e, a.i);
    case 'n': return EvalRealAt(st, e, a.n);
    default: {
      if ((letter == 'l' || (letter == 's' && lend)) && loneString(st, a, e)) return 1;
      Value* v = target(k, letter);
      if (!v) return 0;
      a.value = v;
      if (letter != 'm') return EvalStringAt(st, e, *v);
      ClearValue(*v);
      if (!EvalIntAt(st, e, v->integer)) return 0;
      PutInt(*v, v->integer);
      return 1;
    }
  }
}

// Argument k of s is not given: a number takes its default.
void notGiven(const Signature& s, int k, Arg& a) {
  a = Arg{};
  if (char letter = s.letters[k]; letter == 'i' || letter == 'k' || letter == 'w') a.i = s.defaults[k];
  a.flags = kArgDefault;
}

// The loop both readers share: one argument per letter, ',' between them, defaults for the
// optional ones that are empty or missing. Returns the count given, or -1.
template <typename Target>
int readArguments(InterpState& st, const Signature& s, Arg* args, Target target, const char* who, bool lend) {
  int given = 0;
  bool ended = false;
  for (int k = 0; k < s.count; ++k) {
    Arg& a = args[k];
    char letter = s.letters[k];
    if (k > 0 && !ended && !takeComma(st)) {
      if (k < s.required) return RaiseError(st, kErrCommaExpected), -1;
      ended = true;
    }
    bool empty = ended || (k >= s.required && emptyArgument(st));
    if (empty) { // not given, also before a later one that is: no body reads a variable here
      notGiven(s, k, a);
      continue;
    }
    given = k + 1;
    switch (letter) {
      case 'i': case 'k': case 'n': case 's': case 'l': case 'm':
        if (!readExpression(st, letter, k, a, target, lend)) return -1;
        break;
      case 'w':
        if (!readWorkspace(st, a)) return -1;
        break;
      case 'a': case 'b': case 'c': case 'd': case 'e': case 'f': case 'g': case 'h': case 'j': case 'o':
      case 'v': case 'x':
        if (!readVariable(st, letter, a)) return -1;
        break;
      default:
        FatalError(who);
        return -1;
    }
    if (ExprFailed(st)) return -1;
  }
  return given;
}

// A String of the default capacity holding "": a temporary or the destination of a call. Rows
// whose bodies only read their arguments as texts keep the buffer of the last call at this depth,
// as nothing reads its bytes after the text; the others get a fresh, zeroed one.
void freshString(Value& v, bool reuse) {
  if (reuse && v.type == kTypeString && v.text.buf && v.text.cap == kDefaultStringCapacity) return v.text.Clear();
  MakeString(v, kDefaultStringCapacity);
}

// Where GetYBasicParams2 reads a string: 'l' into the destination, 's' into a temporary.
Value* blockTarget(ParamBlock& p, int k, char letter, bool reuse) {
  if (letter == 'l') return &p.dest;
  if (letter == 'm') {
    FatalError("Unknown Parameter type in GetYBasicParams2.\n");
    return nullptr;
  }
  freshString(p.temp[(size_t)k], reuse);
  return &p.temp[(size_t)k];
}

// Where GetYBasicParams reads a string or 'm' letter: the Value given for it.
Value* outTarget(std::initializer_list<ParamOut> outs, int k, char letter) {
  Value* v = (size_t)k < outs.size() ? outs.begin()[k].v : nullptr;
  if (!v) {
    FatalError("Unknown Parameter type in GetYBasicParams.\n");
    return nullptr;
  }
  if (letter != 'm' && v->type != kTypeString) {
    FatalError("Wrong Type(STR Exptectd) in GetYBasicParams");
    return nullptr;
  }
  if (letter == 's') {
    ClearValue(*v);
    MakeString(*v, kDefaultStringCapacity);
  }
  return v;
}

// Stores one argument through its place; false (fatal) when the place does not fit the letter.
bool store(const Arg& a, char letter, const ParamOut& out) {
  switch (letter) {
    case 'i': case 'k': case 'w':
      if (out.i) *out.i = a.i;
      return out.i != nullptr;
    case 'n':
      if (out.n) *out.n = a.n;
      return out.n != nullptr;
    case 's': case 'l': case 'm': return true;
    default:
      if (out.var) *out.var = a.var;
      return out.var != nullptr;
  }
}

// The parameter block of the next nesting depth; null (fatal) past the limit.
// Only the slots of the row's signature are cleared, as handlers read no others; a bound list's
// reader sets each of them itself.
ParamBlock* enterBlock(InterpState& st, int slots) {
  if (st.builtinDepth >= kMaxBuiltinNesting) {
    FatalError("Too many Nested YBF Calls\n");
    return nullptr;
  }
  if ((size_t)st.builtinDepth >= st.params.size()) st.params.push_back(std::make_unique<ParamBlock>());
  ParamBlock& p = *st.params[(size_t)st.builtinDepth++];
  std::fill_n(p.arg.begin(), slots, Arg{});
  p.count = 0;
  return &p;
}

// Temporaries of the default capacity stay for the next call at this depth (see freshString), and
// so does the destination, which holds the result until the caller has read it. `temps`: the
// slots of the row's 's' letters, the only ones a call reads into a temporary.
void leaveBlock(InterpState& st, ParamBlock& p, uint32_t temps) {
  for (; temps; temps &= temps - 1) {
    Value& v = p.temp[(size_t)std::countr_zero(temps)];
    bool keep = v.type == kTypeString && v.text.cap == kDefaultStringCapacity;
    if (!keep && (v.text.buf || v.type != kTypeInt)) ClearValue(v);
  }
  --st.builtinDepth;
}

// Hands a result's text over to the accumulator `into` when a copy would give it a text of the same
// capacity: it then holds what the copy gives (the bytes after the text aside, which nothing
// reads), and the block keeps the accumulator's buffer for its next call.
bool handOver(Text& result, Value* into) {
  if (!into || into->type != kTypeString || into->text.cap != result.cap || result.len == Text::kEscaped ||
      into->text.len == Text::kEscaped || result.size() + 1 >= (size_t)result.cap)
    return false;
  std::swap(result, into->text);
  return true;
}

bool takesArguments(const KeywordRow& row) { return !row.signature.empty() || row.kind == (kKindStatement | kKindValue); }

} // namespace

namespace {
const std::string kBoundTokens[] = {"(", ",", ")"}; // the texts PassBound leaves as read last
} // namespace

const Expr* BoundArgument(TokenState& t, const CallArgs& b, size_t k) {
  t.at.prog = b.at[k];
  t.valid = false;
  return b.exprs[k];
}

void PassBound(TokenState& t, const char* at, char token) {
  assert(*at == token);
  t.at.prog = at + 1;
  t.valid = false;
  t.lastText = &kBoundTokens[token == '(' ? 0 : token == ',' ? 1 : 2];
}

uint32_t ArgumentsByName(const RowCall& call, std::span<const Expr* const> exprs) {
  uint32_t bits = 0;
  for (size_t k = 0; k < exprs.size(); ++k) {
    char letter = call.sig.letters[k];
    if ((letter == 'l' || (letter == 's' && call.readsOnly)) && namesStringAlone(*exprs[k])) bits |= 1u << k;
  }
  return bits;
}

int SetResult(AppContext& c, ParamBlock& p, std::string_view text) {
  if (p.dest.type != kTypeString) MakeString(p.dest, kDefaultStringCapacity);
  return AssignText(c.interp, p.dest.text, text) ? 1 : 0;
}

namespace {

// Reads the arguments of s from the text into p; reuse: the row only reads them (see freshString).
int readBlock(InterpState& st, const Signature& s, bool reuse, ParamBlock& p) {
  auto target = [&p, reuse](int k, char letter) { return blockTarget(p, k, letter, reuse); };
  int n = readArguments(st, s, p.arg.data(), target, "Unknown Parameter type in GetYBasicParams2.\n", reuse);
  p.count = n < 0 ? 0 : n;
  return n;
}

// Reads the arguments of a bound list into p: what readBlock does with the list's text, from the
// compiled forms. Each is a plain expression (TakesPlainArguments); those bound by name are read
// in place when they name a String variable. The text reader stops at the first place where it
// finds no ',' (reading stopped inside an argument) and the list ends there.
int readBound(InterpState& st, const Signature& s, bool reuse, ParamBlock& p, const CallArgs& b) {
  TokenState& t = st.tok;
  const int given = (int)b.exprs.size();
  assert(given >= s.required && given <= s.count && !ReadingStopped(st));
  int k = 0;
  for (; k < given; ++k) {
    if (k > 0 && ReadingStopped(st)) {
      if (k < s.required) return RaiseError(st, kErrCommaExpected), -1;
      break;
    }
    Arg& a = p.arg[(size_t)k];
    a = Arg{};
    const Expr* e = BoundArgument(t, b, (size_t)k);
    char letter = s.letters[k];
    int ok = 1;
    if (letter == 'i' || letter == 'k') {
      ok = EvalIntAt(st, e, a.i);
    } else if (letter == 'n') {
      ok = EvalRealAt(st, e, a.n);
    } else if (!(b.byName >> k & 1) || !byReference(st, a, *e->root)) {
      a.value = blockTarget(p, k, letter, reuse);
      ok = EvalStringAt(st, e, *a.value);
    }
    if (!ok || ExprFailed(st)) return -1;
  }
  if (k == given && given < s.count && !ReadingStopped(st)) readClose(t, b, true); // the list ends early
  for (int j = k; j < s.count; ++j) notGiven(s, j, p.arg[(size_t)j]);
  p.count = k;
  return k;
}

} // namespace

int GetYBasicParams2(AppContext& c, const KeywordRow* row, std::string_view signature, ParamBlock& p) {
  Signature parsed;
  const Signature& s = row ? RowCallOf(*row).sig : (parsed = ParseSignature(signature));
  return readBlock(c.interp, s, row && RowCallOf(*row).readsOnly, p);
}

int GetYBasicParams(AppContext& c, const KeywordRow* row, std::string_view signature,
                    std::initializer_list<ParamOut> outs) {
  const Signature s = row ? RowCallOf(*row).sig : ParseSignature(signature);
  Arg args[kMaxArgs];
  auto target = [outs](int k, char letter) { return outTarget(outs, k, letter); };
  int n = readArguments(c.interp, s, args, target, "Unknown Parameter type in GetYBasicParams.\n", false);
  if (n < 0) return n;
  for (int k = 0; k < s.count; ++k)
    if ((size_t)k >= outs.size() || !store(args[k], s.letters[k], outs.begin()[k])) {
      FatalError("Unknown Parameter type in GetYBasicParams.\n");
      return -1;
    }
  return n;
}

const Value* CallBuiltin(InterpState& st, const KeywordRow& row, bool needParen, const CallArgs* bound, Value* into) {
  TokenState& t = st.tok;
  assert(!bound || t.at.prog == bound->after);
  const char* at = t.at.prog;
  while (*at == ' ' || *at == '\t') ++at;
  bool paren = *at == '(';
  if (paren) {
    t.at.prog = at + 1;
  } else if (needParen && takesArguments(row)) {
    Fail(st, kErrOpenParenExpected);
    return nullptr;
  }
  assert(!bound || paren == bound->paren);
  const RowCall& call = bound ? *bound->rowCall : RowCallOf(row);
  const Signature& s = call.sig;
  ParamBlock* block = enterBlock(st, bound ? 0 : s.count);
  if (!block) return nullptr;
  ParamBlock& p = *block;
  p.row = &row;
  if (row.kind & kKindString) freshString(p.dest, call.readsOnly);
  int ok = 0;
  int32_t r = 0;
  if (row.signature.empty() || (bound ? readBound(st, s, call.readsOnly, p, *bound) : readBlock(st, s, call.readsOnly, p)) >= 0) {
    if (call.fn && !(st.sandboxed && call.refused)) r = call.fn(Host(st), p);
    else RaiseErrorDetail(st, ErrorText(kErrUnsupportedFunction), row.name, kErrUnsupportedFunction);
    ok = !st.error.number;
  }
  if (ok && paren) {
    if (bound && !ReadingStopped(st)) {
      readClose(t, *bound, false);
    } else {
      int type = GetToken(st);
      if (!IsDelimiter(t, type, ')')) ok = type == kTokNone ? 0 : Fail(st, kErrCloseParenExpected);
    }
  }
  const Value* result = nullptr;
  if (ok) {
    bool stopped = st.stop & (kStopQuit | kStopPage | kStopAbort);
    if (row.kind & kKindString) {
      if (stopped) AssignText(st, p.dest.text, "");
      result = handOver(p.dest.text, into) ? into : &p.dest;
    } else {
      PutInt(p.number, stopped ? 0 : r);
      p.number.type = row.kind & kKindReal ? kTypeDouble : kTypeInt;
      result = &p.number;
    }
  }
  leaveBlock(st, p, call.temps);
  return result;
}

} // namespace yorv::script
