// Expression evaluation over the token stream. Sections: operator reading, the Int / Double /
// String operator semantics, operands (literals, variables, elements, keyword rows, the hand-off
// points for form objects and record-set fields), precedence climbing, the three entry points
// with their fast paths, and the keyword rows evaluated here (intrinsics and the interpreter's
// own built-ins).
//
// Precedence, lowest first: and/or (1); comparisons and shifts (2); + - & | (3); * / \ % (4);
// ^ (5, right-associative); prefix - + ! (one per operand, applied after it); ( ); operand.
#include "script/expr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "host/context.h"
#include "script/arith.h"
#include "script/calls.h"
#include "script/errors.h"
#include "script/keywords.h"
#include "script/params.h"
#include "script/program.h"
#include "script/remembered.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {

constexpr int kPrec[] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5};
constexpr const char* kOpText[] = {"",   "and", "or", "=", "<>", "<", ">", "<=", ">=", "<<", ">>",
                                   "<<<", ">>>", "+",  "-", "&",  "|", "*", "/",  "\\", "%",  "^"};

constexpr std::string_view kHexPrefixMessage = "(&H,&B Depricated use 0x,0b Instead For Hex,Bin Literals).";

inline bool failed(const InterpState& st) { return st.error.number != 0 || st.abortExpr; }

inline bool fastEnd(char ch) { return ch == '\n' || ch == '\r' || ch == ')' || ch == ',' || ch == ':'; }

inline void setInt(Value& v, int32_t i) {
  v.type = kTypeInt;
  v.integer = i;
}
inline void setReal(Value& v, double d) {
  v.type = kTypeDouble;
  v.real = d;
}
inline double realOf(const Value& v) { return v.type == kTypeInt ? (double)v.integer : v.real; }

// A number literal: Int by integer parsing unless it holds a '.'. The token cache keeps both
// readings of a literal it has seen.
inline Number literalNumber(const TokenState& t) {
  Number n;
  if (const TokenCacheEntry* e = t.cached) {
    n.real = e->hasDot;
    n.i = e->integer;
    n.d = e->real;
  } else if (std::memchr(t.text, '.', (size_t)t.len)) {
    n.real = true;
    n.d = ParseReal(t.text);
  } else {
    n.i = ParseInt(t.text);
  }
  return n;
}

inline void numberOperand(const TokenState& t, Value& acc) {
  Number n = literalNumber(t);
  acc.type = n.real ? kTypeDouble : kTypeInt;
  if (n.real) acc.real = n.d;
  else acc.integer = n.i;
}

// The accumulator becomes a String holding s (temporaries start with capacity 1016).
void setText(AppContext& c, Value& acc, std::string_view s) {
  if (acc.type != kTypeString) {
    acc.type = kTypeString;
    acc.text.cap = std::max(acc.text.cap, kDefaultStringCapacity);
  }
  AssignText(c, acc.text, s);
}

// A temporary for the right operand: it starts with the type of the accumulator.
inline void startLike(Value& r, const Value& acc) {
  r.type = acc.type;
  if (acc.type == kTypeString) r.text.cap = kDefaultStringCapacity;
}

// --- Operators ---------------------------------------------------------------------------------

// The operator spelled at p (an operator character), with its length; kOpNone for characters
// that end an expression: ( ) , ' and a doubled + - & | (x++ and the like).
Op operatorAt(const char* p, int& n) {
  n = 1;
  switch (p[0]) {
    case '=':
      if (p[1] == '=') n = 2;
      return kOpEq;
    case '<':
      if (p[1] == '>' || p[1] == '=') return n = 2, p[1] == '>' ? kOpNe : kOpLe;
      if (p[1] == '<') return p[2] == '<' ? (n = 3, kOpShl3) : (n = 2, kOpShl);
      return kOpLt;
    case '>':
      if (p[1] == '=') return n = 2, kOpGe;
      if (p[1] == '>') return p[2] == '>' ? (n = 3, kOpShr3) : (n = 2, kOpShr);
      return kOpGt;
    case '!':
      if (p[1] == '=') n = 2;
      return kOpNe;
    case '+':
    case '-':
    case '&':
    case '|':
      if (p[1] == p[0]) return kOpNone;
      return p[0] == '+' ? kOpAdd : p[0] == '-' ? kOpSub : p[0] == '&' ? kOpBitAnd : kOpBitOr;
    case '*': return kOpMul;
    case '/': return kOpDiv;
    case '\\': return kOpIntDiv;
    case '%': return kOpMod;
    case '^': return kOpPow;
    default: return kOpNone;
  }
}

// The operator after a complete operand, taken when its precedence is at least minPrec.
// Operator characters are looked at in place and consumed only when taken. Other tokens need a
// read: the keywords and / or, and by the letter rule any token whose text starts with 'a' or
// 'o'; a token that is not taken is put back.
Op takeOperator(AppContext& c, int minPrec) {
  TokenState& t = c.interp.tok;
  const char* p = SkipBlanks(t.at.prog);
  if (kCharClass[(unsigned char)*p] & kChOperator) {
    int n;
    Op op = operatorAt(p, n);
    if (op == kOpNone || kPrec[op] < minPrec) return kOpNone;
    t.at.prog = p + n;
    return op;
  }
  int type = GetToken(c);
  Op op = kOpNone;
  if (type == kTokCommand && (t.id == kIdAnd || t.id == kIdOr)) {
    op = t.id == kIdAnd ? kOpAnd : kOpOr;
  } else if (type != kTokNone && type != kTokEol && type != kTokFinished && type != kTokDelimiter) {
    char ch = (char)(t.text[0] | 0x20);
    if (ch == 'a') op = kOpAnd;
    else if (ch == 'o') op = kOpOr;
  }
  if (op != kOpNone && kPrec[op] >= minPrec) return op;
  if (type != kTokNone) PutBack(c);
  return kOpNone;
}

void intOp(AppContext& c, Value& l, int32_t r, Op op) {
  if (!IntArith(l.integer, r, op)) RaiseError(c, kErrDivideByZero);
}

void realOp(AppContext& c, Value& l, double r, Op op) {
  if (!RealArith(l.real, r, op)) RaiseError(c, kErrDivideByZero);
}

void stringOp(AppContext& c, Value& l, Value& r, Op op) {
  if (r.type != kTypeString) return RaiseError(c, kErrStringOperator);
  switch (op) {
    case kOpAdd: AppendText(c, l.text, r.view()); return;
    case kOpEq: case kOpNe: case kOpLt: case kOpGt: case kOpLe: case kOpGe: {
      int cmp = l.view().compare(r.view());
      bool v = op == kOpEq ? cmp == 0 : op == kOpNe ? cmp != 0 : op == kOpLt ? cmp < 0
             : op == kOpGt ? cmp > 0 : op == kOpLe ? cmp <= 0 : cmp >= 0;
      l.text = Text{};
      setInt(l, v);
      return;
    }
    case kOpAnd:
    case kOpOr: {
      int32_t v = op == kOpAnd ? (l.integer != 0 && r.integer != 0) : (l.integer != 0 || r.integer != 0);
      l.text = Text{};
      setInt(l, v);
      return;
    }
    case kOpShl: case kOpShr: case kOpShl3: case kOpShr3:
      return RaiseErrorDetail(c, "Unknown Operator", std::string_view(kOpText[op], 1), kErrUnknownOperator);
    default: return RaiseError(c, kErrStringOperator);
  }
}

// L op R with the promotion rules: Int with Double makes both Double; a String on the right of
// a number is parsed as that number's type; a String on the left needs a String on the right.
void applyOp(AppContext& c, Value& l, Value& r, Op op) {
  if (l.type == kTypeString) return stringOp(c, l, r, op);
  if (r.type == kTypeString) {
    if (l.type == kTypeInt) setInt(r, ParseInt(r.str()));
    else setReal(r, ParseReal(r.str()));
  }
  if (l.type == kTypeInt && r.type == kTypeInt) return intOp(c, l, r.integer, op);
  if (l.type == kTypeInt) setReal(l, (double)l.integer);
  realOp(c, l, realOf(r), op);
}

// --- Operands ----------------------------------------------------------------------------------

void evalExpr(AppContext& c, Value& acc, int minPrec, int first = -1);
void climb(AppContext& c, Value& acc, int minPrec);

// A scalar's contribution: numbers keep their type in a numeric accumulator and are written
// "%.0f" in a String one; texts make the accumulator a String.
void contributeScalar(AppContext& c, Value& acc, const Value& v) {
  if (v.type == kTypeString) return setText(c, acc, v.view());
  if (acc.type == kTypeString) {
    char buf[kNumberTextMax];
    int n = FormatRounded(buf, realOf(v));
    return setText(c, acc, std::string_view(buf, (size_t)n));
  }
  if (v.type == kTypeInt) setInt(acc, v.integer);
  else if (v.type == kTypeDouble) setReal(acc, v.real);
  else RaiseError(c, kErrNumericExpected);
}

void contributeElement(AppContext& c, Value& acc, const ElementRef& ref) {
  switch (ref.type) {
    case kTypeInt: {
      Value v;
      setInt(v, *ElementInt(c, ref));
      return contributeScalar(c, acc, v);
    }
    case kTypeDouble: {
      Value v;
      setReal(v, *ElementReal(c, ref));
      return contributeScalar(c, acc, v);
    }
    case kTypeString: return setText(c, acc, ElementText(c, ref)->view());
    case kTypeStringChar: {
      Text* t = ElementText(c, ref);
      char ch = t->buf ? t->buf[ref.k] : 0;
      return setText(c, acc, std::string_view(&ch, ch ? 1 : 0));
    }
    default: return;
  }
}

// '#' names are form objects and '@' names record-set fields; both layers arrive with their
// subsystems, until then every such reference finds nothing.
void formObjectOperand(AppContext& c, std::string_view name) {
  RaiseErrorDetail(c, ErrorText(kErrFormObject), name, kErrFormObject);
}

void fieldOperand(AppContext& c, std::string_view name) {
  char set = name.size() > 1 ? (char)(name[1] | 0x20) : 0;
  if (set < 'a' || set > 'j') return RaiseError(c, kErrWorkspaceRange);
  RaiseError(c, kErrRecordSetNotOpen);
}

void nameOperand(AppContext& c, Value& acc) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  if (t.text[0] == '#') return formObjectOperand(c, std::string_view(t.text, (size_t)t.len));
  if (t.text[0] == '@') return fieldOperand(c, std::string_view(t.text, (size_t)t.len));
  Variable* v = TokenVariable(c);
  if (!v) {
    if (st.error.number) return;
    std::string_view name(t.text, (size_t)t.len);
    TokenCacheEntry* cached = t.cached;
    int r = cached && cached->routine >= 0 ? cached->routine : FindRoutine(c, name);
    const LabelEntry* e = RoutineAt(c, r);
    if (!e || !(e->kind & 2)) return RaiseErrorDetail(c, "Variable Not Found", name, kErrVariableNotFound);
    if (cached) cached->routine = r;
    if (const Value* result = CallFunction(c, r)) contributeScalar(c, acc, *result);
    return;
  }
  Value& val = Val(v);
  if (*t.at.prog == '(') {
    ElementRef ref;
    if (ReadElement(c, val, ref)) contributeElement(c, acc, ref);
    return;
  }
  if (IsArrayType(val.type)) return RaiseError(c, kErrDimsMismatch);
  contributeScalar(c, acc, val);
}

void commandOperand(AppContext& c, Value& acc) {
  const KeywordRow& row = *c.interp.tok.row;
  bool stringAcc = acc.type == kTypeString;
  if (!(row.kind & (kKindString | kKindValue | kKindReal))) {
    if (stringAcc) return RaiseError(c, kErrStringExpected);
    return RaiseErrorDetail(c, "unknown identifier.", row.name, kErrUnknownIdentifier);
  }
  if ((row.kind & kKindString) && !stringAcc) return RaiseError(c, kErrStringToNumeric);
  Value result;
  if (!CallKeywordRow(c, row, result, true)) return;
  if (row.kind & kKindString) return setText(c, acc, result.view());
  char buf[kNumberTextMax];
  if (row.kind & kKindReal) {
    if (!stringAcc) return setReal(acc, realOf(result));
    int n = FormatRounded(buf, realOf(result));
    return setText(c, acc, std::string_view(buf, (size_t)n));
  }
  int32_t i = result.type == kTypeDouble ? TruncToInt(result.real) : result.integer;
  if (!stringAcc) return setInt(acc, i);
  int n = std::snprintf(buf, sizeof buf, "%.0d", i);
  setText(c, acc, std::string_view(buf, (size_t)n));
}

// An operand whose first token (of `type`) has been read.
void evalOperand(AppContext& c, Value& acc, int type) {
  TokenState& t = c.interp.tok;
  switch (type) {
    case kTokNumber:
      if (acc.type == kTypeString) return setText(c, acc, std::string_view(t.text, (size_t)t.len));
      return numberOperand(t, acc);
    case kTokQuote: return setText(c, acc, std::string_view(t.text, (size_t)t.len));
    case kTokVariable:
    case kTokStrVar: return nameOperand(c, acc);
    case kTokCommand: return commandOperand(c, acc);
    case kTokFinished: return RaiseError(c, kErrNoExpression);
    case kTokNone: return;
    default: break;
  }
  if (acc.type == kTypeString) return RaiseError(c, kErrStringExpected);
  if (t.type == kTokDelimiter && t.text[0] == '&' && ((*t.at.prog | 0x20) == 'h' || (*t.at.prog | 0x20) == 'b'))
    return RaiseErrorDetail(c, kHexPrefixMessage, "&", kErrUnknownIdentifier);
  RaiseErrorDetail(c, "unknown identifier.", std::string_view(t.text, (size_t)t.len), kErrUnknownIdentifier);
}

bool expectCloseParen(AppContext& c, int error) {
  int type = GetToken(c);
  if (type == kTokDelimiter && c.interp.tok.text[0] == ')') return true;
  if (type != kTokNone) RaiseError(c, error);
  return false;
}

// ( expr ) or an operand, from its first token. Inside a String accumulator the parenthesised
// expression is numeric: its value is written "%d", "%10.2f" or as text, and nothing is written
// into a target of 10 bytes or less.
void evalPrimary(AppContext& c, Value& acc, int type) {
  TokenState& t = c.interp.tok;
  if (type != kTokDelimiter || t.text[0] != '(') return evalOperand(c, acc, type);
  if (acc.type != kTypeString) {
    evalExpr(c, acc, 1);
    if (!failed(c.interp)) expectCloseParen(c, kErrParens);
    return;
  }
  Value inner;
  evalExpr(c, inner, 1);
  if (failed(c.interp) || !expectCloseParen(c, kErrParens)) return;
  if (acc.text.cap <= 10) return;
  char buf[kNumberTextMax];
  if (inner.type == kTypeInt) setText(c, acc, std::string_view(buf, (size_t)FormatInt(buf, inner.integer)));
  else if (inner.type == kTypeDouble) setText(c, acc, std::string_view(buf, (size_t)FormatFixed10(buf, inner.real)));
  else setText(c, acc, inner.view());
}

// A prefix operator (at most one) and its operand, from the first token.
void evalUnary(AppContext& c, Value& acc, int type) {
  TokenState& t = c.interp.tok;
  char op = type == kTokDelimiter ? t.text[0] : 0;
  if (op != '-' && op != '+' && op != '!') return evalPrimary(c, acc, type);
  type = GetToken(c);
  if (type == kTokDelimiter && (t.text[0] == '-' || t.text[0] == '+' || t.text[0] == '!'))
    return RaiseErrorDetail(c, "Unknown Operator", std::string_view(t.text, 1), kErrUnknownOperator);
  evalPrimary(c, acc, type);
  if (failed(c.interp)) return;
  if (acc.type == kTypeString) return RaiseError(c, kErrStringOperator);
  if (op == '-') {
    if (acc.type == kTypeInt) acc.integer = WrapSub(0, acc.integer);
    else acc.real = -acc.real;
  } else if (op == '!') {
    if (acc.type == kTypeInt) acc.integer = acc.integer == 0;
    else acc.real = acc.real == 0 ? 1.0 : 0.0;
  }
}

struct DepthGuard {
  InterpState& st;
  explicit DepthGuard(InterpState& s) : st(s) { ++st.evalDepth; }
  ~DepthGuard() { --st.evalDepth; }
  bool tooDeep() const { return st.evalDepth > kMaxEvalDepth; }
};

// A call of a numeric function that this name token named before (see nameOperand), its value in
// n; true with an error pending when the call failed. False, with nothing read, otherwise.
[[gnu::noinline]] bool functionNumber(AppContext& c, Number& n) {
  const TokenCacheEntry* e = c.interp.tok.cached;
  int index = e ? e->routine : -1;
  const LabelEntry* r = RoutineAt(c.interp.script, index);
  if (!r || !(r->kind & 2) || r->kind == kRoutineFunctionString) return false;
  const Value* v = CallFunction(c, index);
  if (!v) return true;
  if (v->type == kTypeInt) n = Number{false, v->integer, 0};
  else if (v->type == kTypeDouble) n = Number{true, 0, v->real};
  else RaiseError(c, kErrNumericExpected);
  return true;
}

// The common operands of a numeric accumulator, without the general operand path (which gives the
// same result): a number, a numeric scalar variable, an element of a numeric array, a call of a
// numeric function. False when the token (of `type`, just read) is none of these; nothing more has
// been read then. True with an error pending when the element or the call failed.
inline bool simpleNumber(AppContext& c, int type, Number& n) {
  TokenState& t = c.interp.tok;
  if (type == kTokVariable) {
    Variable* v = CachedVariable(c.interp); // never a '#' or '@' name: those are not resolved here
    if (!v) {
      if (t.text[0] == '#' || t.text[0] == '@') return false;
      if (!(v = TokenVariable(c))) return !c.interp.error.number && functionNumber(c, n);
    }
    Value& val = Val(v);
    if (*t.at.prog == '(') {
      if (val.type != kTypeIntArray && val.type != kTypeDoubleArray) return false;
      ElementRef ref;
      if (!ReadElement(c, val, ref)) return true;
      n.real = ref.type == kTypeDouble;
      if (n.real) n.d = val.elems->reals[(size_t)ref.index];
      else n.i = val.elems->ints[(size_t)ref.index];
      return true;
    }
    if (val.type == kTypeInt) return n.i = val.integer, true;
    if (val.type == kTypeDouble) return n.real = true, n.d = val.real, true;
    return false;
  }
  if (type == kTokNumber) return n = literalNumber(t), true;
  return false;
}

inline bool simpleOperand(AppContext& c, Value& acc, int type) {
  if (acc.type == kTypeString) return false;
  Number n;
  if (!simpleNumber(c, type, n)) return false;
  if (n.real) setReal(acc, n.d);
  else setInt(acc, n.i);
  return true;
}

// A numeric accumulator op a number, with the promotion of Int to Double.
void applyNumber(AppContext& c, Value& l, const Number& r, Op op) {
  bool ok;
  if (l.type == kTypeInt && !r.real) {
    ok = IntArith(l.integer, r.i, op);
  } else {
    if (l.type == kTypeInt) setReal(l, (double)l.integer);
    ok = RealArith(l.real, r.real ? r.d : (double)r.i, op);
  }
  if (!ok) RaiseError(c, kErrDivideByZero);
}

// Applies the operators of at least minPrec that follow the operand in acc: left to right, '^'
// to the right. A right operand that is a plain number or variable takes no recursion.
void climb(AppContext& c, Value& acc, int minPrec) {
  InterpState& st = c.interp;
  DepthGuard guard(st);
  if (guard.tooDeep()) return RaiseError(c, kErrStackOverflow);
  while (!failed(st)) {
    if (fastEnd(*st.tok.at.prog)) return; // these characters never start an operator
    Op op = takeOperator(c, minPrec);
    if (op == kOpNone) return;
    int type = GetToken(c);
    if (acc.type != kTypeString) {
      Number n;
      if (simpleNumber(c, type, n)) {
        if (failed(st)) return;
        if (fastEnd(*st.tok.at.prog)) { // nothing binds tighter to the right operand
          applyNumber(c, acc, n, op);
          continue;
        }
        Value r;
        if (n.real) setReal(r, n.d);
        else setInt(r, n.i);
        climb(c, r, op == kOpPow ? kPrec[op] : kPrec[op] + 1);
        if (failed(st)) return;
        applyOp(c, acc, r, op);
        continue;
      }
    }
    Value r;
    startLike(r, acc);
    evalUnary(c, r, type);
    if (!fastEnd(*st.tok.at.prog)) climb(c, r, op == kOpPow ? kPrec[op] : kPrec[op] + 1);
    if (failed(st)) return;
    applyOp(c, acc, r, op);
  }
}

// `first` is the type of an already read first token, or -1.
void evalExpr(AppContext& c, Value& acc, int minPrec, int first) {
  InterpState& st = c.interp;
  DepthGuard guard(st);
  if (guard.tooDeep()) return RaiseError(c, kErrStackOverflow);
  int type = first >= 0 ? first : GetToken(c);
  if (!simpleOperand(c, acc, type)) evalUnary(c, acc, type);
  climb(c, acc, minPrec);
}

inline void putNumber(Value& v, const Number& n) {
  if (n.real) setReal(v, n.d);
  else setInt(v, n.i);
}

// The rest of a quickNumber expression through climb, kept out of line so that the quick shapes
// need no Value: n is the first operand and, unless op is kOpNone, r the right operand of op.
[[gnu::noinline]] void climbRest(AppContext& c, Number& n, Op op, const Number& r) {
  InterpState& st = c.interp;
  Value acc;
  putNumber(acc, n);
  if (op != kOpNone) {
    Value right;
    putNumber(right, r);
    climb(c, right, op == kOpPow ? kPrec[op] : kPrec[op] + 1);
    if (failed(st)) return;
    applyOp(c, acc, right, op);
  }
  climb(c, acc, 1);
  if (failed(st)) return;
  if (acc.type == kTypeInt) n = Number{false, acc.integer, 0};
  else if (acc.type == kTypeDouble) n = Number{true, 0, acc.real};
  else RaiseError(c, kErrNumericExpected);
}

// True when no operator can follow at p (blanks skipped), judged without a token read: a line or
// list end, or a word that takeOperator would put back (then, to, step, ...), spelled out or
// coded. Words starting with 'a' or 'o' count as and / or, and 'd' may start a position marker
// that hides what follows; those, coded names and everything else are left to climb.
inline bool noOperator(const char* p) {
  unsigned char ch = (unsigned char)*p;
  if (fastEnd((char)ch) || ch == 0 || ch == ';') return true;
  if (ch >= 0x80) {
    if ((ch >= 0xA0 && ch < 0xC0) || ch >= 0xE0) return false;
    int id = ((ch & 0x0F) << 8) | (unsigned char)p[1];
    return id != kIdAnd && id != kIdOr && id != kIdDbgCmd;
  }
  char lower = (char)(ch | 0x20);
  return lower >= 'b' && lower <= 'z' && lower != 'd' && lower != 'o';
}

inline bool endsHere(const char* p) {
  if (fastEnd(*p)) return true;
  return noOperator(SkipBlanks(p));
}

// A whole numeric expression whose first operand is simple (see simpleNumber), for the entry
// points. The shapes that dominate loops - `v`, `a(i)`, `j - 1`, `b(j) > v` - are computed on
// Numbers without an accumulator Value; anything longer goes on through climb, as evalExpr
// would. False when the first token is not simple (nothing more read); true with the result in n
// or an error pending. The guard counts as evalExpr's does, so the nesting limit is unchanged.
bool quickNumber(AppContext& c, int type, Number& n) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  DepthGuard guard(st);
  if (guard.tooDeep()) return RaiseError(c, kErrStackOverflow), true;
  TokenCacheEntry* first = t.cached;
  if (!simpleNumber(c, type, n)) return false;
  if (failed(st)) return true;
  if (fastEnd(*t.at.prog)) return RememberExpression(st, first, nullptr, kOpNone), true;
  const char* opAt = t.at.prog;
  const char* p = SkipBlanks(opAt);
  int len = 0;
  Op op = kOpNone;
  if (kCharClass[(unsigned char)*p] & kChOperator) op = operatorAt(p, len);
  else if (noOperator(p)) return RememberExpression(st, first, nullptr, kOpNone), true;
  Number r;
  if (op != kOpNone) {
    t.at.prog = p + len;
    int rightType = GetToken(c);
    TokenCacheEntry* right = t.cached; // before an element's index reads on
    if (!simpleNumber(c, rightType, r)) {
      op = kOpNone;
      t.at.prog = opAt; // the right operand is not simple: climb reads operator and operand again
    }
    if (failed(st)) return true;
    if (op != kOpNone && endsHere(t.at.prog)) { // nothing binds tighter to r, nothing follows
      if (!NumberArith(n, r, op)) RaiseError(c, kErrDivideByZero);
      else RememberExpression(st, first, right, op);
      return true;
    }
  }
  climbRest(c, n, op, r);
  return true;
}

// --- Keyword rows evaluated here -----------------------------------------------------------------

// Argument list framing of the rows below: "(" optional (required for an operand that takes
// arguments), "," between arguments, ")" after them when "(" was given.
struct ArgList {
  AppContext& c;
  bool paren = false;

  bool open(bool needParen, bool hasArgs) {
    int type = GetToken(c);
    if (type == kTokDelimiter && c.interp.tok.text[0] == '(') {
      paren = true;
      return true;
    }
    if (type != kTokNone) PutBack(c);
    if (needParen && hasArgs) {
      RaiseError(c, kErrOpenParenExpected);
      return false;
    }
    return !failed(c.interp);
  }
  bool comma() {
    int type = GetToken(c);
    if (type == kTokDelimiter && c.interp.tok.text[0] == ',') return true;
    if (type != kTokNone) RaiseError(c, kErrCommaExpected);
    return false;
  }
  // An optional further argument follows when the next token is ','.
  bool more() {
    int type = GetToken(c);
    if (type == kTokDelimiter && c.interp.tok.text[0] == ',') return true;
    if (type != kTokNone) PutBack(c);
    return false;
  }
  bool close() { return !paren || expectCloseParen(c, kErrCloseParenExpected); }
};

double realIntrinsic(int id, double x) {
  switch (id) {
    case kIdAbs: return x < 0 ? -x : x;
    case kIdRound: return x > 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    case kIdSin: return std::sin(x);
    case kIdCos: return std::cos(x);
    case kIdTan: return std::tan(x);
    case kIdAtan: return std::atan(x);
    case kIdExp: return std::exp(x);
    case kIdLog: return std::log(x);
    case kIdLog10: return std::log10(x);
    case kIdSqrt: return std::sqrt(x);
    default: return 0;
  }
}

} // namespace

int CallKeywordRow(AppContext& c, const KeywordRow& row, Value& result, bool needParen) {
  InterpState& st = c.interp;
  ArgList args{c};
  ClearValue(result);
  switch (row.id) {
    case kIdAbs: case kIdRound: case kIdSin: case kIdCos: case kIdTan: case kIdAtan:
    case kIdExp: case kIdLog: case kIdLog10: case kIdSqrt: {
      double x;
      if (!args.open(needParen, true) || !EvalReal(c, x) || !args.close()) return 0;
      PutReal(result, realIntrinsic(row.id, x));
      result.type = kTypeDouble;
      return 1;
    }
    case kIdPow: {
      double x, y;
      if (!args.open(needParen, true) || !EvalReal(c, x) || !args.comma() || !EvalReal(c, y) || !args.close())
        return 0;
      PutReal(result, std::pow(x, y));
      result.type = kTypeDouble;
      return 1;
    }
    case kIdAtof: {
      Value text;
      MakeString(text, kDefaultStringCapacity);
      Variable* var = nullptr;
      if (!args.open(needParen, true) || GetYBasicParams(c, &row, row.signature, {&text, &var}) < 0) return 0;
      double d = ParseReal(text.str());
      if (var) PutInt(Val(var), TruncToInt(d));
      if (!args.close()) return 0;
      PutReal(result, d);
      result.type = kTypeDouble;
      return 1;
    }
    case kIdCalcVal:
      if (!args.open(false, false) || !args.close()) return 0;
      PutReal(result, st.calcValue);
      result.type = kTypeDouble;
      return 1;
    case kIdShl: case kIdShr: case kIdAndB: case kIdOrB: case kIdXorB: {
      int32_t a, n;
      if (!args.open(needParen, true) || !EvalInt(c, a) || !args.comma() || !EvalInt(c, n) || !args.close())
        return 0;
      int32_t v = row.id == kIdShl ? ShiftLeft(a, n) : row.id == kIdShr ? ShiftRight(a, n)
                : row.id == kIdAndB ? (a & n) : row.id == kIdOrB ? (a | n) : (a ^ n);
      PutInt(result, v);
      return 1;
    }
    case kIdNotB: {
      int32_t a;
      if (!args.open(needParen, true) || !EvalInt(c, a) || !args.close()) return 0;
      PutInt(result, ~a);
      return 1;
    }
    default:
      return CallBuiltin(c, row, result, needParen);
  }
}

bool IsIntrinsic(int id) {
  switch (id) {
    case kIdAbs: case kIdRound: case kIdSin: case kIdCos: case kIdTan: case kIdAtan: case kIdExp: case kIdLog:
    case kIdLog10: case kIdSqrt: case kIdPow: case kIdAtof: case kIdCalcVal: case kIdShl: case kIdShr:
    case kIdAndB: case kIdOrB: case kIdXorB: case kIdNotB:
      return true;
    default: return false;
  }
}

namespace {

// The separator after an index: ',' (1), ')' (2), anything else (0, error 17 raised). Looked
// at in place; only what is not one of the two needs a token read.
int indexSeparator(AppContext& c) {
  TokenState& t = c.interp.tok;
  const char* p = SkipBlanks(t.at.prog);
  if (*p == ',' || *p == ')') {
    t.at.prog = p + 1;
    return *p == ',' ? 1 : 2;
  }
  if (GetToken(c) != kTokNone) RaiseError(c, kErrCloseParenExpected);
  return 0;
}

} // namespace

int ReadElement(AppContext& c, Value& v, ElementRef& ref) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  if (*t.at.prog == '(') {
    ++t.at.prog;
  } else if (GetToken(c) != kTokDelimiter || t.text[0] != '(') {
    if (!st.error.number) RaiseError(c, kErrOpenParenExpected);
    return 0;
  }
  int32_t idx[kMaxDims + 1];
  if (!EvalInt(c, idx[0])) return 0;
  int n = 1;
  const char* p = SkipBlanks(t.at.prog);
  if (*p == ')' && (v.type == kTypeIntArray || v.type == kTypeDoubleArray) && v.dims[1] == 0) {
    // the common a(i) of a one-dimensional numeric array, without the index list
    t.at.prog = p + 1;
    if (idx[0] < 0 || idx[0] >= v.dims[0]) return RaiseError(c, kErrBounds), 0;
    ref.v = &v;
    ref.type = v.type == kTypeIntArray ? kTypeInt : kTypeDouble;
    ref.index = idx[0];
    return 1;
  }
  for (;;) {
    int sep = indexSeparator(c);
    if (sep == 2) break;
    if (sep != 1) return 0;
    if (n == kMaxDims + 1) return RaiseError(c, kErrDimsMismatch), 0;
    if (!EvalInt(c, idx[n++])) return 0;
  }
  ref.v = &v;
  if (v.type == kTypeInt || v.type == kTypeDouble) return RaiseError(c, kErrArrayExpected), 0;
  if (v.type == kTypeString) {
    if (n != 1) return RaiseError(c, kErrDimsMismatch), 0;
    if (idx[0] < 0 || idx[0] >= v.text.cap) return RaiseError(c, kErrBounds), 0;
    ref.type = kTypeStringChar;
    ref.index = -1;
    ref.k = idx[0];
    return 1;
  }
  if (!IsArrayType(v.type) || !v.elems) return RaiseError(c, kErrArrayExpected), 0;
  int nd = v.ndims();
  bool charIndex = v.type == kTypeStringArray && n == nd + 1;
  if (n != nd && !charIndex) return RaiseError(c, kErrDimsMismatch), 0;
  int64_t lin = 0;
  for (int i = 0; i < nd; ++i) {
    if (idx[i] < 0 || idx[i] >= v.dims[i]) return RaiseError(c, kErrBounds), 0;
    lin = lin * v.dims[i] + idx[i];
  }
  ref.index = (int32_t)lin;
  switch (v.type) {
    case kTypeIntArray: ref.type = kTypeInt; return 1;
    case kTypeDoubleArray: ref.type = kTypeDouble; return 1;
    case kTypeStringArray:
      if (!charIndex) {
        ref.type = kTypeString;
        return 1;
      }
      if (idx[nd] < 0 || idx[nd] >= v.elems->strings[(size_t)lin].cap) return RaiseError(c, kErrBounds), 0;
      ref.type = kTypeStringChar;
      ref.k = idx[nd];
      return 1;
    default: return RaiseError(c, kErrArrayExpected), 0;
  }
}

namespace {

// The cell ref names in a numeric array of `type`; otherwise a bounds error and a scratch cell, so
// that callers can store without checking first.
template <typename T>
T* numericElement(AppContext& c, const ElementRef& ref, int type, std::vector<T> ArrayStore::*cells) {
  Value& v = *ref.v;
  if (v.type == type && v.elems && ref.index >= 0 && (size_t)ref.index < ((*v.elems).*cells).size())
    return &((*v.elems).*cells)[(size_t)ref.index];
  RaiseError(c, kErrBounds);
  thread_local T sink;
  sink = 0;
  return &sink;
}

} // namespace

int32_t* ElementInt(AppContext& c, const ElementRef& ref) {
  return numericElement(c, ref, kTypeIntArray, &ArrayStore::ints);
}

double* ElementReal(AppContext& c, const ElementRef& ref) {
  return numericElement(c, ref, kTypeDoubleArray, &ArrayStore::reals);
}

Text* ElementText(AppContext& c, const ElementRef& ref) {
  Value& v = *ref.v;
  Text* t = nullptr;
  if (ref.index < 0 && v.type == kTypeString) t = &v.text;
  else if (v.type == kTypeStringArray && v.elems && ref.index >= 0 && (size_t)ref.index < v.elems->strings.size())
    t = &v.elems->strings[(size_t)ref.index];
  if (t && (ref.type != kTypeStringChar || ref.k < t->cap)) return t;
  RaiseError(c, kErrBounds);
  thread_local Text sink;
  sink = Text{};
  return &sink;
}

int ApplyOperator(AppContext& c, Value& l, Value& r, const char* op) {
  for (int i = kOpAnd; i <= kOpPow; ++i)
    if (std::strcmp(kOpText[i], op) == 0) {
      applyOp(c, l, r, (Op)i);
      return c.interp.error.number ? 0 : 1;
    }
  RaiseErrorDetail(c, "Unknown Operator", op, kErrUnknownOperator);
  return 0;
}

// --- Entry points --------------------------------------------------------------------------------

namespace {

// The body of EvalInt and EvalReal, compiled once for each result type: a literal, a whole simple
// expression on plain numbers, a bare array name, or else the full evaluator. A Double result
// makes a typeless start a Double.
template <typename T>
int evalNumber(AppContext& c, T& out, Variable** array) {
  constexpr bool kReal = std::is_same_v<T, double>;
  auto store = [&out](const Number& n) { out = n.real ? (kReal ? n.d : TruncToInt(n.d)) : n.i; };
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  if (Number n; RememberedNumber(c, n)) {
    store(n);
    return 1;
  }
  int type = GetToken(c);
  if (type == kTokNumber && fastEnd(*t.at.prog)) {
    store(literalNumber(t));
    RememberExpression(st, t.cached, nullptr, kOpNone);
    return 1;
  }
  Number n;
  if (quickNumber(c, type, n)) {
    if (failed(st)) return 0;
    store(n);
    return 1;
  }
  if (type == kTokVariable && t.text[0] != '#' && t.text[0] != '@' && fastEnd(*t.at.prog)) {
    Variable* v = CachedVariable(st);
    if (v || (v = TokenVariable(c))) {
      Value& val = Val(v);
      if (val.type == kTypeIntArray || val.type == kTypeDoubleArray) {
        if (array) return *array = v, 1;
        return RaiseError(c, kErrDimsMismatch), 0;
      }
    }
    if (st.error.number) return 0;
  }
  if (type == kTokFinished) return RaiseError(c, kErrNoExpression), 0;
  if (type == kTokNone) return 0;
  Value acc;
  if constexpr (kReal) acc.type = kTypeDouble;
  evalExpr(c, acc, 1, type);
  if (failed(st)) return 0;
  if (acc.type == kTypeInt) out = acc.integer;
  else if (acc.type == kTypeDouble) out = kReal ? acc.real : TruncToInt(acc.real);
  else return RaiseError(c, kErrNumericExpected), 0;
  return 1;
}

} // namespace

int EvalInt(AppContext& c, int32_t& out, Variable** array) { return evalNumber(c, out, array); }
int EvalReal(AppContext& c, double& out, Variable** array) { return evalNumber(c, out, array); }

namespace {

// Built-ins that only read their arguments and return a value, whatever they are given.
constexpr std::string_view kReadOnlyBuiltins[] = {"asc",    "chr$",  "find",  "format$", "lcase$", "left$",
                                                  "len",    "mid$",  "right$", "space$", "trim$", "ucase$"};

// The token just read can write no variable when read as part of an operand: a literal, a
// delimiter, a name that is a variable (no function of the script), and, or a read-only built-in.
bool readsOnly(AppContext& c, int type) {
  TokenState& t = c.interp.tok;
  switch (type) {
    case kTokNumber:
    case kTokQuote:
    case kTokDelimiter: return true;
    case kTokVariable:
    case kTokStrVar: // computed names run an expression when read for real
      return t.text[0] != '#' && t.text[0] != '@' && !std::memchr(t.text, '{', (size_t)t.len) &&
             TokenVariable(c) != nullptr;
    case kTokCommand:
      return t.id == kIdAnd || t.id == kIdOr ||
             (t.row && std::find(std::begin(kReadOnlyBuiltins), std::end(kReadOnlyBuiltins), t.row->name) !=
                           std::end(kReadOnlyBuiltins));
    default: return false;
  }
}

// True when the text at the program pointer is one operand up to the end of the statement, and
// reading it can write no variable (see readsOnly). Read in scan mode; the pointer is left where
// it was.
bool readOnlyOperand(AppContext& c) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  const char* from = t.at.prog;
  int savedMode = t.scanMode;
  t.scanMode = 1;
  int type = GetToken(c);
  bool ok = type != kTokDelimiter && readsOnly(c, type);
  if (ok && *SkipBlanks(t.at.prog) == '(') { // its arguments or index, to the matching ')'
    int depth = 0;
    do {
      type = GetToken(c);
      if (IsDelimiter(t, type, '(')) ++depth;
      else if (IsDelimiter(t, type, ')')) --depth;
      ok = readsOnly(c, type);
    } while (ok && depth > 0);
  }
  if (ok) ok = GetToken(c) == kTokEol;
  t.scanMode = savedMode;
  t.at.prog = from;
  t.valid = false;
  return ok && !st.error.number;
}

// `t$ = t$ + operand` on a long t$, the usual way to build a text: the operand's text is appended
// in place instead of copying t$ into a temporary and back. The full reading takes t$ before the
// operand runs, so this is done only when the operand can change no variable (see
// readOnlyOperand). Returns -1, with nothing read, when the statement is not of that shape.
int appendInPlace(AppContext& c, Value& out) {
  if (out.type != kTypeString || out.text.cap <= kDefaultStringCapacity) return -1;
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  const char* from = t.at.prog;
  int type = GetToken(c);
  const char* plus = SkipBlanks(t.at.prog);
  bool shape = (type == kTokVariable || type == kTokStrVar) && t.text[0] != '#' && t.text[0] != '@' &&
               *plus == '+' && plus[1] != '+';
  if (shape) {
    Variable* v = TokenVariable(c);
    shape = v && &Val(v) == &out;
  }
  if (shape) {
    t.at.prog = plus + 1;
    shape = readOnlyOperand(c);
  }
  if (!shape) {
    t.at.prog = from;
    t.valid = false;
    return -1;
  }
  Value r;
  startLike(r, out);
  evalUnary(c, r, GetToken(c));
  if (failed(st)) return 0;
  return AppendText(c, out.text, r.view()) ? 1 : 0;
}

// EvalString, and with `assign` the assignment of its value to the String variable `out`: the same
// as evaluating into a temporary and assigning that, without the copy. `out` is written only once
// the value is complete, as the expression may read it.
int evalString(AppContext& c, Value& out, bool assign) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  if (out.type != kTypeString) MakeString(out, kDefaultStringCapacity);
  if (assign)
    if (int rc = appendInPlace(c, out); rc >= 0) return rc;
  int type = GetToken(c);
  if (type == kTokQuote && fastEnd(*t.at.prog))
    return AssignText(c, out.text, std::string_view(t.text, (size_t)t.len)) ? 1 : 0;
  if ((type == kTokVariable || type == kTokStrVar) && t.text[0] != '#' && t.text[0] != '@' && fastEnd(*t.at.prog)) {
    if (Variable* v = TokenVariable(c)) {
      Value& val = Val(v);
      if (val.type == kTypeString) {
        if (&val == &out) return assign ? AssignText(c, out.text, val.view()) : 1; // the growth rule still applies
        return AssignText(c, out.text, val.view()) ? 1 : 0;
      }
      if (val.type == kTypeInt || val.type == kTypeDouble) {
        char buf[kNumberTextMax];
        int n = FormatRounded(buf, realOf(val));
        return AssignText(c, out.text, std::string_view(buf, (size_t)n)) ? 1 : 0;
      }
    }
    if (st.error.number) return 0;
  }
  if (type == kTokFinished) return RaiseError(c, kErrNoExpression), 0;
  if (type == kTokNone) return 0;
  Value acc;
  acc.type = kTypeString;
  acc.text.cap = kDefaultStringCapacity;
  evalExpr(c, acc, 1, type);
  if (failed(st)) return 0;
  char buf[kNumberTextMax];
  if (acc.type == kTypeString) return AssignText(c, out.text, acc.view()) ? 1 : 0;
  int n = acc.type == kTypeInt ? FormatInt(buf, acc.integer) : FormatRounded(buf, acc.real);
  return AssignText(c, out.text, std::string_view(buf, (size_t)n)) ? 1 : 0;
}

} // namespace

int EvalString(AppContext& c, Value& out) { return evalString(c, out, false); }
int AssignString(AppContext& c, Value& target) { return evalString(c, target, true); }

} // namespace yorv::script
