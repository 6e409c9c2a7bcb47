// Evaluating a compiled expression (see code.h): one case per node kind, each doing what the text
// reader does at that point, with the value rules of operands.h. Where the text reader would find
// reading stopped (the application quits or a page load is pending) an operand contributes
// nothing, as a token read there gives nothing.
#include <cassert>
#include <type_traits>
#include <utility>

#include "script/calls.h"
#include "script/code.h"
#include "script/errors.h"
#include "script/field_refs.h"
#include "script/keywords.h"
#include "script/operands.h"
#include "script/params.h"
#include "script/program.h"
#include "script/resolve.h"
#include "script/state.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {

void evalNode(InterpState& st, const Node& n, Value& acc, int base);

// An operand run from its text (a keyword row): the program pointer goes to its start and the text
// reader takes it, with the nesting it would have there.
void fromText(InterpState& st, const Node& n, Value& acc, int base) {
  TokenState& t = st.tok;
  t.at.prog = n.start;
  t.valid = false;
  int depth = st.evalDepth;
  st.evalDepth = base + n.depth;
  ReadOperand(st, acc, GetToken(st));
  st.evalDepth = depth;
  assert(ExprFailed(st) || ReadingStopped(st) || t.at.prog == n.end);
}

// The reader as the text reader leaves it after the keyword of a built-in whose argument list is
// bound (the keyword is the token read), with the nesting it has there; gives the nesting to
// restore after the call.
int enterBuiltin(InterpState& st, const Node& n, int base) {
  TokenState& t = st.tok;
  t.at.prog = n.call->after;
  t.valid = false;
  t.lastText = n.call->rowText;
  return std::exchange(st.evalDepth, base + n.depth);
}

// A built-in whose argument list is bound: its arguments come from their compiled forms.
void callBuiltin(InterpState& st, const Node& n, Value& acc, int base) {
  int depth = enterBuiltin(st, n, base);
  CommandOperand(st, acc, *n.row, n.call);
  st.evalDepth = depth;
  assert(ExprFailed(st) || ReadingStopped(st) || st.tok.at.prog == n.end);
}

// The function node n names (a name that is no variable), its routine looked up once; null with an
// error pending (14 when the routine is no function). The name is then the token read last.
const LabelEntry* calledFunction(InterpState& st, const Node& n) {
  NameRef& ref = *n.name;
  if (ref.routine == NameRef::kRoutineUnknown) {
    int r = FindRoutine(st, ref.name);
    if (st.error.number) return nullptr;
    ref.routine = r;
    const LabelEntry* e = RoutineAt(st, r);
    ref.argsFromNodes = e && n.kind == NodeKind::kElement && IsFunctionKind(e->kind) && CompiledArguments(*e, n);
  }
  const LabelEntry* e = RoutineAt(st, ref.routine);
  st.tok.lastText = ref.text;
  if (e && IsFunctionKind(e->kind)) return e;
  RaiseErrorDetail(st, "Variable Not Found", ref.name, kErrVariableNotFound);
  return nullptr;
}

// Calls the function named by n as the text reader calls it after the name: its value, or null
// when the call failed or changed the page. Arguments of its own are bound from their nodes when
// CallRoutine can take them so; the text reads them otherwise. The text reader reads them after a
// nested run's start, at depth 0.
const Value* callFunction(InterpState& st, const Node& n, int base) {
  TokenState& t = st.tok;
  const NameRef& ref = *n.name;
  t.at.prog = ref.after;
  t.valid = false;
  int depth = st.evalDepth;
  st.evalDepth = base + n.depth;
  const Value* result = ref.argsFromNodes ? CallFunctionWith(st, ref.routine, n, -n.depth) : CallFunction(st, ref.routine);
  st.evalDepth = depth;
  return result;
}

// A name that is no variable: a function called, or error 14.
void callOperand(InterpState& st, const Node& n, Value& acc, int base) {
  if (!calledFunction(st, n)) return;
  if (const Value* result = callFunction(st, n, base)) ContributeScalar(st, acc, *result);
}

// A number as the accumulator that holds it.
Value numberValue(const Number& n) {
  Value acc;
  acc.type = n.real ? kTypeDouble : kTypeInt;
  if (n.real) PutReal(acc, n.d);
  else PutInt(acc, n.i);
  return acc;
}

// An accumulator after a call, for the node above in the numeric reading: its number in out, or
// a String handed up in callText.
NumberRead accumulatorRead(InterpState& st, Value& acc, Number& out) {
  if (ExprFailed(st)) return NumberRead::kFailed;
  if (ValueNumber(acc, out)) return NumberRead::kDone;
  assert(acc.type == kTypeString); // what an operand or an operator leaves that is no number
  st.callText = std::move(acc);
  return NumberRead::kText;
}

// A name that is no variable in the numeric reading: the function called as callOperand calls it,
// its value read as a number. A function whose value starts as a String is left to the general
// evaluation before it runs; a value that became something else (an array assigned to it)
// contributes as in callOperand.
[[gnu::noinline]] NumberRead numberFunction(InterpState& st, const Node& n, Number& out, int base) {
  const LabelEntry* e = calledFunction(st, n);
  if (!e) return NumberRead::kFailed;
  if (e->kind == kRoutineFunctionString) return NumberRead::kCall;
  const Value* result = callFunction(st, n, base);
  if (ExprFailed(st)) return NumberRead::kFailed;
  if (!result || ValueNumber(*result, out)) return NumberRead::kDone; // none: out stays
  Value acc = numberValue(out);
  ContributeScalar(st, acc, *result);
  return accumulatorRead(st, acc, out);
}

// An index of a compiled element, read as EvalInt reads it.
int evalIndex(InterpState& st, const Node& n, int32_t& out, int base) {
  if (ReadingStopped(st)) return 0;
  Scratch acc(st, false);
  evalNode(st, n, *acc, base);
  return ExprFailed(st) ? 0 : NumberResult(st, *acc, out);
}

void element(InterpState& st, const Node& n, Value& acc, int base) {
  Variable* v = ResolveName(st, *n.name);
  if (!v) {
    if (!st.error.number) callOperand(st, n, acc, base);
    return;
  }
  if (n.args.empty()) return fromText(st, n, acc, base); // "()" after a variable: the text's error
  int32_t idx[kMaxDims + 1];
  int count = 0;
  for (const Node* arg : n.args) {
    if (count == kMaxDims + 1) return RaiseError(st, kErrDimsMismatch);
    if (!evalIndex(st, *arg, idx[count++], base)) return;
  }
  ElementRef ref;
  if (ResolveElement(st, Val(v), ref, idx, count)) ContributeElement(st, acc, ref);
}

// A record-set field: its selector read as EvalString or EvalInt reads it, then the field.
[[gnu::noinline]] void field(InterpState& st, const Node& n, Value& acc, int base) {
  FieldRef ref;
  ref.set = n.fieldSet;
  if (ref.set < 0) return RaiseError(st, kErrWorkspaceRange);
  ref.name = n.text;
  ref.byName = !n.text.empty();
  Value name;
  if (!ref.byName) {
    if (!n.left) return RaiseError(st, kErrFieldNotFound);
    ref.byName = n.selectorText;
    if (ref.byName) {
      MakeString(name, kDefaultStringCapacity);
      if (!NodeString(st, *n.left, name, base)) return;
      ref.name = name.view();
    } else if (!evalIndex(st, *n.left, ref.index, base)) {
      return;
    }
  }
  ContributeField(st, acc, ref);
}

void evalNode(InterpState& st, const Node& n, Value& acc, int base) {
  if (n.kind != NodeKind::kBinary && ReadingStopped(st)) return;
  switch (n.kind) {
    case NodeKind::kNumber: return NumberOperand(st, acc, n.text, n.num);
    case NodeKind::kQuote: return SetAccText(st, acc, n.text);
    case NodeKind::kName: {
      Variable* v = ResolveName(st, *n.name);
      if (!v) {
        if (!st.error.number) callOperand(st, n, acc, base);
        return;
      }
      const Value& val = Val(v);
      if (IsArrayType(val.type)) return RaiseError(st, kErrDimsMismatch);
      return ContributeScalar(st, acc, val);
    }
    case NodeKind::kElement: return element(st, n, acc, base);
    case NodeKind::kField: return field(st, n, acc, base);
    case NodeKind::kCommand: return n.call ? callBuiltin(st, n, acc, base) : fromText(st, n, acc, base);
    case NodeKind::kPrefix:
      evalNode(st, *n.left, acc, base);
      if (!ExprFailed(st)) ApplyPrefix(st, acc, n.prefix);
      return;
    case NodeKind::kParen: {
      if (acc.type != kTypeString) return evalNode(st, *n.left, acc, base);
      Scratch inner(st, false);
      evalNode(st, *n.left, *inner, base);
      if (!ExprFailed(st) && !ReadingStopped(st)) ParenIntoText(st, acc, *inner);
      return;
    }
    case NodeKind::kBinary: {
      evalNode(st, *n.left, acc, base);
      if (ExprFailed(st) || (n.opByToken && ReadingStopped(st))) return;
      Scratch r(st, acc.type == kTypeString);
      StartLike(*r, acc);
      evalNode(st, *n.right, *r, base);
      if (ExprFailed(st)) return;
      if (n.op >= kOpShl && n.op <= kOpShr3 && acc.type == kTypeString) SetTokenText(st.tok, n.text); // its error names it
      return ApplyOp(st, acc, *r, n.op);
    }
  }
}

// An element whose array a call in an index made another (a String array assigned to it), read
// as element() reads it.
[[gnu::noinline]] NumberRead elementAfterCall(InterpState& st, Value& val, const int32_t* idx, int count, Number& out) {
  ElementRef ref;
  if (!ResolveElement(st, val, ref, idx, count)) return ExprFailed(st) ? NumberRead::kFailed : NumberRead::kDone;
  Value acc = numberValue(out);
  ContributeElement(st, acc, ref);
  return accumulatorRead(st, acc, out);
}

// The indexes of a numeric element after its first one, into idx[1..]: 1 when all were read, 0
// when reading stopped in one (a call in an earlier index: the element gives nothing, as evalIndex
// reads nothing then), -1 with an error pending. Once an index called, the later ones are read by
// the general evaluation: nothing is read twice.
[[gnu::noinline]] int laterIndexes(InterpState& st, const Node& n, int32_t* idx, int base) {
  for (size_t k = 1; k < n.args.size(); ++k) {
    if (ReadingStopped(st)) return 0;
    Number i;
    NumberRead f = ReadNumberNode(st, *n.args[k], i, base);
    if (f == NumberRead::kText) return TextAsNumber(st, nullptr), -1; // an index that is a String
    if (f == NumberRead::kFailed) return -1;
    if (f != NumberRead::kDone) {
      if (!evalIndex(st, *n.args[k], idx[k], base)) return ExprFailed(st) ? -1 : 0;
      continue;
    }
    idx[k] = i.real ? TruncToInt(i.d) : i.i;
  }
  return 1;
}

} // namespace

// Elements (ReadNumberNode calls this directly) and the rarer kinds, out of line: NumberNode
// stays small for the common ones. The first index may still give up (nothing ran before it).
NumberRead NumberElement(InterpState& st, const Node& n, Number& out, int base) {
  Variable* v = ResolveName(st, *n.name);
  if (!v) return st.error.number ? NumberRead::kFailed : numberFunction(st, n, out, base);
  Value& val = Val(v);
  const size_t given = n.args.size();
  if ((val.type != kTypeIntArray && val.type != kTypeDoubleArray) || given - 1 >= kMaxDims) return NumberRead::kBail;
  assert(!ReadingStopped(st)); // every caller reads on only while reading goes on
  int32_t idx[kMaxDims];
  Number first;
  if (NumberRead f = ReadNumberNode(st, *n.args[0], first, base); f != NumberRead::kDone)
    return f == NumberRead::kText ? (TextAsNumber(st, nullptr), NumberRead::kFailed) : f;
  idx[0] = first.real ? TruncToInt(first.d) : first.i;
  if (given > 1) {
    if (int rc = laterIndexes(st, n, idx, base); rc <= 0) return rc ? NumberRead::kFailed : NumberRead::kDone;
  }
  if (val.type != kTypeIntArray && val.type != kTypeDoubleArray) return elementAfterCall(st, val, idx, (int)given, out);
  int32_t at = idx[0];
  if (!PlainElement(val, idx, (int)given)) { // the general resolution and its errors
    ElementRef ref;
    if (!ResolveElement(st, val, ref, idx, (int)given)) return NumberRead::kFailed;
    at = ref.index;
  }
  if (val.type == kTypeIntArray) out = Number{false, val.elems->ints[(size_t)at], 0};
  else out = Number{true, 0, val.elems->reals[(size_t)at]};
  return NumberRead::kDone;
}

namespace {

[[gnu::noinline]] NumberRead numberPrefix(InterpState& st, const Node& n, Number& out, int base) {
  NumberRead f = NumberNode(st, *n.left, out, base);
  if (f == NumberRead::kText) { // as evalNode applies it to a String accumulator
    Value acc = std::move(st.callText);
    ApplyPrefix(st, acc, n.prefix);
    return accumulatorRead(st, acc, out);
  }
  if (f != NumberRead::kDone) return f;
  if (n.prefix == '-') {
    if (out.real) out.d = -out.d;
    else out.i = WrapSub(0, out.i);
  } else if (n.prefix == '!') {
    if (out.real) out.d = out.d == 0 ? 1.0 : 0.0;
    else out.i = out.i == 0;
  }
  return NumberRead::kDone;
}


// A numeric built-in whose argument list is bound, called as the general evaluation calls it. A
// call that gives nothing (reading stopped in it) leaves out as it was: the accumulator's value.
[[gnu::noinline]] NumberRead numberCall(InterpState& st, const Node& n, Number& out, int base) {
  Value acc;
  acc.type = kTypeNone;
  callBuiltin(st, n, acc, base);
  if (ExprFailed(st)) return NumberRead::kFailed;
  ValueNumber(acc, out); // nothing given: out stays
  return NumberRead::kDone;
}

// The rest of binary node n by the general evaluation, its left operand's accumulator acc: when
// its right operand is more than numbers, a call on the left stopped reading or left a String.
// What the left read is not read again, as it may have called.
NumberRead finishBinary(InterpState& st, const Node& n, Value& acc, Number& out, int base) {
  if (!(n.opByToken && ReadingStopped(st))) {
    Scratch r(st, acc.type == kTypeString);
    StartLike(*r, acc);
    evalNode(st, *n.right, *r, base);
    if (ExprFailed(st)) return NumberRead::kFailed;
    if (n.op >= kOpShl && n.op <= kOpShr3 && acc.type == kTypeString) SetTokenText(st.tok, n.text); // as evalNode
    ApplyOp(st, acc, *r, n.op);
  }
  return accumulatorRead(st, acc, out);
}

// finishBinary from a left operand read as the number out.
[[gnu::noinline]] NumberRead finishNumber(InterpState& st, const Node& n, Number& out, int base) {
  Value acc = numberValue(out);
  return finishBinary(st, n, acc, out, base);
}

// finishBinary from a left operand that left a String.
[[gnu::noinline]] NumberRead finishText(InterpState& st, const Node& n, Number& out, int base) {
  Value acc = std::move(st.callText);
  return finishBinary(st, n, acc, out, base);
}

// Binary node n whose right operand left a String, its left read as the number out: the String
// is read as that number's type (ApplyOp), so the value is a number.
[[gnu::noinline]] NumberRead applyText(InterpState& st, const Node& n, Number& out) {
  Value acc = numberValue(out);
  Value r = std::move(st.callText);
  ApplyOp(st, acc, r, n.op);
  return accumulatorRead(st, acc, out);
}

// A String variable or a literal as the text an accumulator would hold, read in place; kBail for
// anything else, and for a text that would make an accumulator grow (which may raise error 69).
NumberRead textLeaf(InterpState& st, const Node& n, std::string_view& out) {
  if (n.kind == NodeKind::kQuote) {
    size_t len = 0; // up to its first NUL, as SetAccText keeps it (literals are short: no call)
    while (len < n.text.size() && n.text[len]) ++len;
    out = n.text.substr(0, len);
  } else if (n.kind == NodeKind::kName) {
    Variable* v = ResolveName(st, *n.name);
    if (!v) return st.error.number ? NumberRead::kFailed : NumberRead::kCall;
    if (Val(v).type != kTypeString) return NumberRead::kBail;
    out = Val(v).view();
  } else {
    return NumberRead::kBail;
  }
  return out.size() + 1 < (size_t)kDefaultStringCapacity ? NumberRead::kDone : NumberRead::kBail;
}

// A comparison of two texts, each a String variable or a literal, compared where they are rather
// than copied into accumulators first. Nothing runs before it may bail.
[[gnu::noinline]] NumberRead compareTexts(InterpState& st, const Node& n, Number& out) {
  std::string_view l, r;
  NumberRead f = textLeaf(st, *n.left, l);
  if (f == NumberRead::kDone) f = textLeaf(st, *n.right, r);
  if (f != NumberRead::kDone) return f;
  out = Number{false, CompareTexts(l, r, n.op), 0};
  return NumberRead::kDone;
}

// The numeric reading of a tree, without an accumulator Value: for what reads numbers (literals,
// numeric variables and elements, operators, parentheses, built-ins with a number as value, user
// functions). It bails out, before anything with an effect, at what it does not cover (a function
// whose value is a String, another keyword row, a String), and the general evaluation starts
// over. After a call it never bails: the node that holds the call and what follows finishes by
// the general evaluation, and a String a call leaves goes up as kText. `out` comes in holding the
// accumulator's value (0 of the context's type), which an operand that gives nothing leaves.
} // namespace

NumberRead NumberNode(InterpState& st, const Node& n, Number& out, int base) {
  switch (n.kind) {
    case NodeKind::kNumber: out = n.num; return NumberRead::kDone;
    case NodeKind::kName: {
      Variable* v = ResolveName(st, *n.name);
      if (!v) return st.error.number ? NumberRead::kFailed : numberFunction(st, n, out, base);
      return ValueNumber(Val(v), out) ? NumberRead::kDone : NumberRead::kBail;
    }
    case NodeKind::kBinary: {
      NumberRead f = ReadNumberNode(st, *n.left, out, base);
      if (f != NumberRead::kDone) {
        if (f == NumberRead::kText) return finishText(st, n, out, base);
        return f == NumberRead::kBail && IsComparison(n.op) ? compareTexts(st, n, out) : f;
      }
      if (ReadingStopped(st)) return finishNumber(st, n, out, base);
      Number r{out.real, 0, 0}; // the right operand starts like the accumulator
      if ((f = ReadNumberNode(st, *n.right, r, base)) != NumberRead::kDone)
        return f == NumberRead::kFailed ? f : f == NumberRead::kText ? applyText(st, n, out) : finishNumber(st, n, out, base);
      if (NumberArith(out, r, n.op)) return NumberRead::kDone;
      RaiseError(st, kErrDivideByZero);
      return NumberRead::kFailed;
    }
    case NodeKind::kParen: return NumberNode(st, *n.left, out, base);
    case NodeKind::kElement: return NumberElement(st, n, out, base);
    case NodeKind::kPrefix: return numberPrefix(st, n, out, base);
    case NodeKind::kCommand: return n.call && NumberRow(*n.row) ? numberCall(st, n, out, base) : NumberRead::kBail;
    case NodeKind::kQuote:
    case NodeKind::kField: return NumberRead::kBail;
  }
  return NumberRead::kBail;
}

namespace {

template <typename T>
int nodeNumber(InterpState& st, const Node& n, T& out, int base) {
  if (ReadingStopped(st)) return 0;
  Number num{std::is_same_v<T, double>, 0, 0};
  NumberRead f = n.kind == NodeKind::kQuote ? NumberRead::kBail : NumberNode(st, n, num, base);
  if (f == NumberRead::kDone) {
    out = num.real ? (std::is_same_v<T, double> ? num.d : TruncToInt(num.d)) : num.i;
    return 1;
  }
  if (f == NumberRead::kText) return TextAsNumber(st, nullptr);
  if (f == NumberRead::kFailed) return 0;
  Scratch acc(st, false);
  if constexpr (std::is_same_v<T, double>) acc->type = kTypeDouble;
  evalNode(st, n, *acc, base);
  return ExprFailed(st) ? 0 : NumberResult(st, *acc, out);
}

} // namespace

int NodeInt(InterpState& st, const Node& n, int32_t& out, int base) { return nodeNumber(st, n, out, base); }
int NodeReal(InterpState& st, const Node& n, double& out, int base) { return nodeNumber(st, n, out, base); }

int NodeString(InterpState& st, const Node& n, Value& out, int base) {
  if (ReadingStopped(st)) return 0;
  if (n.kind == NodeKind::kQuote && FastEnd(*n.end)) return AssignText(st, out.text, n.text) ? 1 : 0;
  Scratch acc(st, true);
  evalNode(st, n, *acc, base);
  return ExprFailed(st) ? 0 : StringResult(st, *acc, out);
}

int TextAsNumber(InterpState& st, const Expr* e) {
  ClearValue(st.callText);
  if (e) PassOver(st.tok, *e);
  return RaiseError(st, kErrNumericExpected), 0;
}

bool RunOperand(InterpState& st, const Expr& e, const Node& n, Value& acc) {
  if (st.evalDepth + e.maxDepth > kMaxEvalDepth) return false;
  evalNode(st, n, acc, st.evalDepth);
  if (!ExprFailed(st)) PassOver(st.tok, e);
  return true;
}

int RunTextCall(InterpState& st, const Expr& e, const Value*& result) {
  const Node& n = *e.root;
  if (n.kind != NodeKind::kCommand || !n.call || !(n.row->kind & kKindString) || st.evalDepth + e.maxDepth > kMaxEvalDepth)
    return -1;
  int depth = enterBuiltin(st, n, st.evalDepth);
  result = CallBuiltin(st, *n.row, true, n.call);
  st.evalDepth = depth;
  return ExprFailed(st) ? 0 : 1;
}

bool RunExpr(InterpState& st, const Expr& e, Value& acc) {
  assert(e.root && st.tok.at.base == st.script.text && e.end <= st.tok.at.base + st.tok.at.len + kBufferPadding);
  if (st.evalDepth + e.maxDepth > kMaxEvalDepth) return false;
  evalNode(st, *e.root, acc, st.evalDepth);
  if (!ExprFailed(st)) PassOver(st.tok, e);
  return true;
}

Variable* ResolveNameSlow(InterpState& st, NameRef& ref) {
  CallFrame& f = CurrentFrame(st);
  LocalTable* locals = f.locals;
  if (locals && ref.localSlot >= 0 && ref.localRoutine == f.routine && ref.localSlot < std::min(locals->used, locals->size)) {
    Variable* v = locals->slot[ref.localSlot];
    if (v && (ref.localFixed ||
              SameName(v->name, ref.name.substr(0, std::min(ref.name.size(), (size_t)kNameStored)))))
      return v;
  }
  int32_t bareRoutine = BareRoutine(st, f);
  const char* at = st.tok.at.prog;
  st.tok.at.prog = ref.after; // a function's own name is its value unless '(' follows
  st.tok.lastText = ref.text; // the token the text reader has just read, for the errors of a lookup
  Variable* v = FindVariable(st, ref.name, ref.operand);
  st.tok.at.prog = at;
  if (!v) {
    if (!st.error.number) {
      ref.missed = true;
      ref.missFrame = locals;
      ref.missRoutine = bareRoutine;
      ref.missCreated = st.createdVars;
    }
    return nullptr;
  }
  if (!locals) {
    if (v->value.scope != 1) ref.top = v;
  } else if (v->value.scope == 1) {
    for (int k = 0, end = std::min(locals->used, locals->size); k < end; ++k)
      if (locals->slot[k] == v) {
        ref.localRoutine = f.routine;
        ref.localSlot = k;
        ref.localFixed = FixedLocalSlot(st, f.routine, k);
        break;
      }
  }
  return v;
}

} // namespace yorv::script
