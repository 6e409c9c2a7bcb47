// Expressions read straight from the text: the operator reading, the operands, precedence
// climbing, the entry points (which run an expression's compiled form when it has one, see
// code.h), element access and the keyword rows evaluated here (intrinsics and the interpreter's
// own built-ins). The value rules both readers share are in operands.h.
//
// Precedence, lowest first: and/or (1); comparisons and shifts (2); + - & | (3); * / \\ % (4);
// ^ (5, right-associative); prefix - + ! (one per operand, applied after it); ( ); operand.
#include "script/expr.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "host/context.h"
#include "script/calls.h"
#include "script/code.h"
#include "script/errors.h"
#include "script/field_refs.h"
#include "script/form_refs.h"
#include "script/keywords.h"
#include "script/operands.h"
#include "script/params.h"
#include "script/program.h"
#include "script/resolve.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {

constexpr const char* kOpText[] = {"",   "and", "or", "=", "<>", "<", ">", "<=", ">=", "<<", ">>",
                                   "<<<", ">>>", "+",  "-", "&",  "|", "*", "/",  "\\", "%",  "^"};

constexpr std::string_view kHexPrefixMessage = "(&H,&B Depricated use 0x,0b Instead For Hex,Bin Literals).";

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

} // namespace

Op TakeOperator(InterpState& st, int minPrec) {
  TokenState& t = st.tok;
  const char* p = SkipBlanks(t.at.prog);
  if (kCharClass[(unsigned char)*p] & kChOperator) {
    int n;
    Op op = operatorAt(p, n);
    if (op == kOpNone || kPrec[op] < minPrec) return kOpNone;
    t.at.prog = p + n;
    return op;
  }
  int type = GetToken(st);
  Op op = kOpNone;
  if (type == kTokCommand && (t.id == kIdAnd || t.id == kIdOr)) {
    op = t.id == kIdAnd ? kOpAnd : kOpOr;
  } else if (type != kTokNone && type != kTokEol && type != kTokFinished && type != kTokDelimiter) {
    char ch = (char)(t.text[0] | 0x20);
    if (ch == 'a') op = kOpAnd;
    else if (ch == 'o') op = kOpOr;
  }
  if (op != kOpNone && kPrec[op] >= minPrec) return op;
  if (type != kTokNone) PutBack(st);
  return kOpNone;
}

namespace {

void evalExpr(InterpState& st, Value& acc, int minPrec, int first = -1);
void climb(InterpState& st, Value& acc, int minPrec);

void nameOperand(InterpState& st, Value& acc) {
  TokenState& t = st.tok;
  if (t.text[0] == '#') return FormObjectOperand(st, acc);
  if (t.text[0] == '@') return FieldOperand(st, acc);
  Variable* v = TokenVariable(st);
  if (!v) {
    if (st.error.number) return;
    std::string_view name(t.text, (size_t)t.len);
    int r = FindRoutine(st, name);
    const LabelEntry* e = RoutineAt(st, r);
    if (!e || !IsFunctionKind(e->kind)) return RaiseErrorDetail(st, "Variable Not Found", name, kErrVariableNotFound);
    if (const Value* result = CallFunction(st, r)) ContributeScalar(st, acc, *result);
    return;
  }
  Value& val = Val(v);
  if (*t.at.prog == '(') {
    ElementRef ref;
    if (ReadElement(st, val, ref)) ContributeElement(st, acc, ref);
    return;
  }
  if (IsArrayType(val.type)) return RaiseError(st, kErrDimsMismatch);
  ContributeScalar(st, acc, val);
}

} // namespace

void ReadOperand(InterpState& st, Value& acc, int type) {
  TokenState& t = st.tok;
  switch (type) {
    case kTokNumber: return NumberOperand(st, acc, std::string_view(t.text, (size_t)t.len), LiteralNumber(t.text));
    case kTokQuote: return SetAccText(st, acc, std::string_view(t.text, (size_t)t.len));
    case kTokVariable:
    case kTokStrVar: return nameOperand(st, acc);
    case kTokCommand: return CommandOperand(st, acc, *t.row);
    case kTokFinished: return RaiseError(st, kErrNoExpression);
    case kTokNone: return;
    default: break;
  }
  if (acc.type == kTypeString) return RaiseError(st, kErrStringExpected);
  if (t.type == kTokDelimiter && t.text[0] == '&' && ((*t.at.prog | 0x20) == 'h' || (*t.at.prog | 0x20) == 'b'))
    return RaiseErrorDetail(st, kHexPrefixMessage, "&", kErrUnknownIdentifier);
  RaiseErrorDetail(st, "unknown identifier.", std::string_view(t.text, (size_t)t.len), kErrUnknownIdentifier);
}

namespace {

bool expectCloseParen(InterpState& st, int error) {
  int type = GetToken(st);
  if (type == kTokDelimiter && st.tok.text[0] == ')') return true;
  if (type != kTokNone) RaiseError(st, error);
  return false;
}

// ( expr ) or an operand, from its first token. Inside a String accumulator the parenthesised
// expression is numeric (see ParenIntoText).
void evalPrimary(InterpState& st, Value& acc, int type) {
  TokenState& t = st.tok;
  if (type != kTokDelimiter || t.text[0] != '(') return ReadOperand(st, acc, type);
  if (acc.type != kTypeString) {
    evalExpr(st, acc, 1);
    if (!ExprFailed(st)) expectCloseParen(st, kErrParens);
    return;
  }
  Scratch inner(st, false);
  evalExpr(st, *inner, 1);
  if (ExprFailed(st) || !expectCloseParen(st, kErrParens)) return;
  ParenIntoText(st, acc, *inner);
}

// A prefix operator (at most one) and its operand, from the first token.
void evalUnary(InterpState& st, Value& acc, int type) {
  TokenState& t = st.tok;
  char op = type == kTokDelimiter ? t.text[0] : 0;
  if (op != '-' && op != '+' && op != '!') return evalPrimary(st, acc, type);
  type = GetToken(st);
  if (type == kTokDelimiter && (t.text[0] == '-' || t.text[0] == '+' || t.text[0] == '!'))
    return RaiseErrorDetail(st, "Unknown Operator", std::string_view(t.text, 1), kErrUnknownOperator);
  evalPrimary(st, acc, type);
  if (ExprFailed(st)) return;
  ApplyPrefix(st, acc, op);
}

// Applies the operators of at least minPrec that follow the operand in acc: left to right, '^'
// to the right.
void climb(InterpState& st, Value& acc, int minPrec) {
  DepthGuard guard(st.evalDepth);
  if (guard.tooDeep()) return RaiseError(st, kErrStackOverflow);
  while (!ExprFailed(st)) {
    if (FastEnd(*st.tok.at.prog)) return; // these characters never start an operator
    Op op = TakeOperator(st, minPrec);
    if (op == kOpNone) return;
    int type = GetToken(st);
    Scratch r(st, acc.type == kTypeString);
    StartLike(*r, acc);
    evalUnary(st, *r, type);
    if (!FastEnd(*st.tok.at.prog)) climb(st, *r, RightPrec(op));
    if (ExprFailed(st)) return;
    ApplyOp(st, acc, *r, op);
  }
}

// `first` is the type of an already read first token, or -1.
void evalExpr(InterpState& st, Value& acc, int minPrec, int first) {
  DepthGuard guard(st.evalDepth);
  if (guard.tooDeep()) return RaiseError(st, kErrStackOverflow);
  int type = first >= 0 ? first : GetToken(st);
  evalUnary(st, acc, type);
  climb(st, acc, minPrec);
}

// --- Keyword rows evaluated here -----------------------------------------------------------------
// Argument list framing of the rows below: "(" optional (required for an operand that takes
// arguments), "," between arguments, ")" after them when "(" was given. A list bound when compiled
// (CallArgs) is not read again: each step leaves the reader as reading its text does.
struct ArgList {
  InterpState& st;
  const CallArgs* bound = nullptr;
  bool paren = false;
  size_t next = 0; // bound: the argument read next

  bool open(bool needParen, bool hasArgs) {
    if (bound && !ReadingStopped(st)) {
      PassBound(st.tok, bound->at.empty() ? bound->close : bound->at[0] - 1, '(');
      return paren = true;
    }
    int type = GetToken(st);
    if (type == kTokDelimiter && st.tok.text[0] == '(') {
      paren = true;
      return true;
    }
    if (type != kTokNone) PutBack(st);
    if (needParen && hasArgs) {
      RaiseError(st, kErrOpenParenExpected);
      return false;
    }
    return !ExprFailed(st);
  }
  bool comma() {
    if (bound && !ReadingStopped(st)) return PassBound(st.tok, bound->at[next] - 1, ','), true;
    int type = GetToken(st);
    if (type == kTokDelimiter && st.tok.text[0] == ',') return true;
    if (type != kTokNone) RaiseError(st, kErrCommaExpected);
    return false;
  }
  bool close() {
    if (bound && paren && !ReadingStopped(st)) return PassBound(st.tok, bound->close, ')'), true;
    return !paren || expectCloseParen(st, kErrCloseParenExpected);
  }
  // The next argument, as EvalReal and EvalInt read it.
  template <typename T>
  int arg(T& out) {
    const Expr* e = bound ? BoundArgument(st.tok, *bound, next++) : ExprAt(st);
    if constexpr (std::is_same_v<T, double>) return EvalRealAt(st, e, out);
    else return EvalIntAt(st, e, out);
  }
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

int CallIntrinsic(InterpState& st, const KeywordRow& row, Value& result, bool needParen, const CallArgs* bound) {
  ArgList args{st, bound};
  ClearValue(result);
  switch (row.id) {
    case kIdAbs: case kIdRound: case kIdSin: case kIdCos: case kIdTan: case kIdAtan:
    case kIdExp: case kIdLog: case kIdLog10: case kIdSqrt: {
      double x;
      if (!args.open(needParen, true) || !args.arg(x) || !args.close()) return 0;
      PutReal(result, realIntrinsic(row.id, x));
      result.type = kTypeDouble;
      return 1;
    }
    case kIdPow: {
      double x, y;
      if (!args.open(needParen, true) || !args.arg(x) || !args.comma() || !args.arg(y) || !args.close())
        return 0;
      PutReal(result, std::pow(x, y));
      result.type = kTypeDouble;
      return 1;
    }
    case kIdAtof: {
      Value text;
      MakeString(text, kDefaultStringCapacity);
      Variable* var = nullptr;
      if (!args.open(needParen, true) || GetYBasicParams(Host(st), &row, row.signature, {&text, &var}) < 0) return 0;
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
      if (!args.open(needParen, true) || !args.arg(a) || !args.comma() || !args.arg(n) || !args.close())
        return 0;
      int32_t v = row.id == kIdShl ? ShiftLeft(a, n) : row.id == kIdShr ? ShiftRight(a, n)
                : row.id == kIdAndB ? (a & n) : row.id == kIdOrB ? (a | n) : (a ^ n);
      PutInt(result, v);
      return 1;
    }
    case kIdNotB: {
      int32_t a;
      if (!args.open(needParen, true) || !args.arg(a) || !args.close()) return 0;
      PutInt(result, ~a);
      return 1;
    }
    default:
      assert(!"not an intrinsic");
      return 0;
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
int indexSeparator(InterpState& st) {
  TokenState& t = st.tok;
  const char* p = SkipBlanks(t.at.prog);
  if (*p == ',' || *p == ')') {
    t.at.prog = p + 1;
    return *p == ',' ? 1 : 2;
  }
  if (GetToken(st) != kTokNone) RaiseError(st, kErrCloseParenExpected);
  return 0;
}

} // namespace

int ReadElement(InterpState& st, Value& v, ElementRef& ref) {
  TokenState& t = st.tok;
  if (*t.at.prog == '(') {
    ++t.at.prog;
  } else if (GetToken(st) != kTokDelimiter || t.text[0] != '(') {
    if (!st.error.number) RaiseError(st, kErrOpenParenExpected);
    return 0;
  }
  int32_t idx[kMaxDims + 1];
  int n = 0;
  for (;;) {
    if (n == kMaxDims + 1) return RaiseError(st, kErrDimsMismatch), 0;
    if (!EvalInt(st, idx[n++])) return 0;
    int sep = indexSeparator(st);
    if (sep == 2) break;
    if (sep != 1) return 0;
  }
  return ResolveElement(st, v, ref, idx, n);
}

int ResolveElementSlow(InterpState& st, Value& v, ElementRef& ref, const int32_t* idx, int n) {
  ref.v = &v;
  if (n == 1 && (v.type == kTypeIntArray || v.type == kTypeDoubleArray) && v.dims[1] == 0) {
    if (idx[0] < 0 || idx[0] >= v.dims[0]) return RaiseError(st, kErrBounds), 0;
    ref.type = v.type == kTypeIntArray ? kTypeInt : kTypeDouble;
    ref.index = idx[0];
    return 1;
  }
  if (v.type == kTypeInt || v.type == kTypeDouble) return RaiseError(st, kErrArrayExpected), 0;
  if (v.type == kTypeString) {
    if (n != 1) return RaiseError(st, kErrDimsMismatch), 0;
    if (idx[0] < 0 || idx[0] >= v.text.cap) return RaiseError(st, kErrBounds), 0;
    ref.type = kTypeStringChar;
    ref.index = -1;
    ref.k = idx[0];
    return 1;
  }
  if (!IsArrayType(v.type) || !v.elems) return RaiseError(st, kErrArrayExpected), 0;
  int nd = v.ndims();
  bool charIndex = v.type == kTypeStringArray && n == nd + 1;
  if (n != nd && !charIndex) return RaiseError(st, kErrDimsMismatch), 0;
  int64_t lin = 0;
  for (int i = 0; i < nd; ++i) {
    if (idx[i] < 0 || idx[i] >= v.dims[i]) return RaiseError(st, kErrBounds), 0;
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
      if (idx[nd] < 0 || idx[nd] >= v.elems->strings[(size_t)lin].cap) return RaiseError(st, kErrBounds), 0;
      ref.type = kTypeStringChar;
      ref.k = idx[nd];
      return 1;
    default: return RaiseError(st, kErrArrayExpected), 0;
  }
}

namespace {

// The error path of ElementInt and ElementReal.
template <typename T>
T* staleElement(InterpState& st) {
  RaiseError(st, kErrBounds);
  thread_local T sink;
  sink = 0;
  return &sink;
}

} // namespace

int32_t* StaleIntElement(InterpState& st) { return staleElement<int32_t>(st); }
double* StaleRealElement(InterpState& st) { return staleElement<double>(st); }

Text* ElementText(InterpState& st, const ElementRef& ref) {
  Value& v = *ref.v;
  Text* t = nullptr;
  if (ref.index < 0 && v.type == kTypeString) t = &v.text;
  else if (v.type == kTypeStringArray && v.elems && ref.index >= 0 && (size_t)ref.index < v.elems->strings.size())
    t = &v.elems->strings[(size_t)ref.index];
  if (t && (ref.type != kTypeStringChar || ref.k < t->cap)) return t;
  RaiseError(st, kErrBounds);
  thread_local Text sink;
  sink = Text{};
  return &sink;
}

int ApplyOperator(InterpState& st, Value& l, Value& r, const char* op) {
  for (int i = kOpAnd; i <= kOpPow; ++i)
    if (std::strcmp(kOpText[i], op) == 0) {
      ApplyOp(st, l, r, (Op)i);
      return st.error.number ? 0 : 1;
    }
  RaiseErrorDetail(st, "Unknown Operator", op, kErrUnknownOperator);
  return 0;
}

// --- Entry points --------------------------------------------------------------------------------

namespace {

// A lone numeric array name where a number is read: handed back through `array` when the caller
// takes whole arrays (assignments), else error 83. True when v was one.
bool loneArray(InterpState& st, Variable* v, Variable** array) {
  int type = Val(v).type;
  if (type != kTypeIntArray && type != kTypeDoubleArray) return false;
  if (array) *array = v;
  else RaiseError(st, kErrDimsMismatch);
  return true;
}

// Leaves the program pointer after a compiled expression that was not run through RunExpr.
void skipExpr(InterpState& st, const Expr& e) {
  TokenState& t = st.tok;
  t.at.prog = e.end;
  t.valid = false;
  t.lastText = &e.lastToken;
}

// The body of EvalInt and EvalReal after the numeric reading of e gave up (or for the text), once
// for each result type. A Double result makes a typeless start a Double.
template <typename T>
int evalNumberGeneral(InterpState& st, const Expr* e, T& out, Variable** array) {
  constexpr bool kReal = std::is_same_v<T, double>;
  TokenState& t = st.tok;
  if (e && e->lone && e->root->kind == NodeKind::kName && e->root->tokenType == kTokVariable) {
    if (Variable* v = ResolveName(st, *e->root->name); v && loneArray(st, v, array)) {
      skipExpr(st, *e);
      return array && !st.error.number ? 1 : 0;
    }
    if (st.error.number) return 0;
  }
  Scratch acc(st, false);
  if constexpr (kReal) acc->type = kTypeDouble;
  if (e && RunExpr(st, *e, *acc)) return ExprFailed(st) ? 0 : NumberResult(st, *acc, out);
  int type = GetToken(st);
  if (type == kTokVariable && t.text[0] != '#' && t.text[0] != '@' && FastEnd(*t.at.prog)) {
    if (Variable* v = TokenVariable(st); v && loneArray(st, v, array)) return array && !st.error.number ? 1 : 0;
    if (st.error.number) return 0;
  }
  if (type == kTokFinished) return RaiseError(st, kErrNoExpression), 0;
  if (type == kTokNone) return 0;
  evalExpr(st, *acc, 1, type);
  if (ExprFailed(st)) return 0;
  return NumberResult(st, *acc, out);
}

// A lone String or number assigned to a String without an accumulator; -1 for other values, which
// the general reading takes. `out` may be the value itself: the growth rule still applies when
// it is assigned.
int loneString(InterpState& st, const Value& val, Value& out, bool assign) {
  if (val.type == kTypeString) {
    if (&val == &out && !assign) return 1;
    return AssignText(st, out.text, val.text) ? 1 : 0;
  }
  if (val.type != kTypeInt && val.type != kTypeDouble) return -1;
  char buf[kNumberTextMax];
  int n = FormatRounded(buf, RealOf(val));
  return AssignText(st, out.text, std::string_view(buf, (size_t)n)) ? 1 : 0;
}

// EvalString, and with `assign` the assignment of its value to the String variable `out`. `out`
// is written only once the value is complete, as the expression may read it.
int evalString(InterpState& st, const Expr* e, Value& out, bool assign) {
  TokenState& t = st.tok;
  if (out.type != kTypeString) MakeString(out, kDefaultStringCapacity);
  if (ReadingStopped(st)) return 0;
  if (e) {
    if (e->lone && e->root->kind == NodeKind::kQuote) {
      skipExpr(st, *e);
      return AssignText(st, out.text, e->root->text) ? 1 : 0;
    }
    if (e->lone && e->root->kind == NodeKind::kName) {
      if (Variable* v = ResolveName(st, *e->root->name))
        if (int rc = loneString(st, Val(v), out, assign); rc >= 0) return skipExpr(st, *e), rc;
      if (st.error.number) return 0;
    }
    // A built-in alone: its result is copied once, without an accumulator between, unless a copy
    // into one would grow it (and may raise error 69).
    const Value* called = nullptr;
    if (int rc = RunTextCall(st, *e, called); rc >= 0) {
      if (!rc) return 0;
      static const Text kNothing; // a call that gave nothing leaves the accumulator ""
      const Text& text = called ? called->text : kNothing;
      if (text.size() + 1 < (size_t)kDefaultStringCapacity) return skipExpr(st, *e), AssignText(st, out.text, text) ? 1 : 0;
      Scratch acc(st, true);
      SetAccText(st, *acc, text.view());
      if (ExprFailed(st)) return 0;
      skipExpr(st, *e);
      return StringResult(st, *acc, out);
    }
    Scratch acc(st, true);
    if (RunExpr(st, *e, *acc)) return ExprFailed(st) ? 0 : StringResult(st, *acc, out);
  }
  Scratch acc(st, true);
  int type = GetToken(st);
  if (type == kTokQuote && FastEnd(*t.at.prog))
    return AssignText(st, out.text, std::string_view(t.text, (size_t)t.len)) ? 1 : 0;
  if ((type == kTokVariable || type == kTokStrVar) && t.text[0] != '#' && t.text[0] != '@' && FastEnd(*t.at.prog)) {
    if (Variable* v = TokenVariable(st))
      if (int rc = loneString(st, Val(v), out, assign); rc >= 0) return rc;
    if (st.error.number) return 0;
  }
  if (type == kTokFinished) return RaiseError(st, kErrNoExpression), 0;
  if (type == kTokNone) return 0;
  evalExpr(st, *acc, 1, type);
  if (ExprFailed(st)) return 0;
  return StringResult(st, *acc, out);
}

} // namespace

int EvalInt(InterpState& st, int32_t& out, Variable** array) { return EvalNumberAt(st, ExprAt(st), out, array); }
int EvalReal(InterpState& st, double& out, Variable** array) { return EvalNumberAt(st, ExprAt(st), out, array); }
int EvalString(InterpState& st, Value& out) { return evalString(st, ExprAt(st), out, false); }
int AssignString(InterpState& st, Value& target) { return evalString(st, ExprAt(st), target, true); }
int EvalIntAt(InterpState& st, const Expr* e, int32_t& out, Variable** array) { return EvalNumberAt(st, e, out, array); }
int EvalRealAt(InterpState& st, const Expr* e, double& out, Variable** array) { return EvalNumberAt(st, e, out, array); }
int EvalNumberGeneral(InterpState& st, const Expr* e, int32_t& out, Variable** array) {
  return evalNumberGeneral(st, e, out, array);
}
int EvalNumberGeneral(InterpState& st, const Expr* e, double& out, Variable** array) {
  return evalNumberGeneral(st, e, out, array);
}
int EvalStringAt(InterpState& st, const Expr* e, Value& out) { return evalString(st, e, out, false); }
int AssignStringAt(InterpState& st, const Expr* e, Value& target) { return evalString(st, e, target, true); }

} // namespace yorv::script
