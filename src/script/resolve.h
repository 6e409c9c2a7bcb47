// The inline parts of running compiled code (code.h): resolving names, where what the last
// resolution remembered is checked in place (the lookup itself is in expr_run.cpp), and the
// numeric reading of a whole expression.
#pragma once
#include <algorithm>
#include <type_traits>

#include "script/code.h"
#include "script/operands.h"
#include "script/state.h"

namespace yorv::script {

struct InterpState;
Variable* ResolveNameSlow(InterpState& st, NameRef& ref);

// The routine of frame f when the frame holds only its parameters (and a function's value), else -1.
inline int32_t BareRoutine(const InterpState& st, const CallFrame& f) {
  const LocalTable* locals = f.locals;
  if (locals && (size_t)f.routine < st.script.labels.size() && locals->used <= st.script.labels[(size_t)f.routine].params + 1)
    return f.routine;
  return -1;
}

// The variable a compiled name stands for now, or null (an error may be pending).
inline Variable* ResolveName(InterpState& st, NameRef& ref) {
  const CallFrame& f = CurrentFrame(st);
  if (!f.locals) {
    if (ref.top) return ref.top;
  } else if (ref.localFixed && ref.localRoutine == f.routine && ref.localSlot < std::min(f.locals->used, f.locals->size)) {
    if (Variable* v = f.locals->slot[ref.localSlot]) return v;
  }
  // A miss still holds (see NameRef).
  if (ref.missed && ref.missCreated == st.createdVars &&
      (ref.missFrame == f.locals || (ref.missRoutine >= 0 && ref.missRoutine == BareRoutine(st, f))))
    return nullptr;
  return ResolveNameSlow(st, ref);
}

// A scalar's number: false for what is no number (a String, an array).
inline bool ValueNumber(const Value& v, Number& out) {
  if (v.type == kTypeInt) out = Number{false, v.integer, 0};
  else if (v.type == kTypeDouble) out = Number{true, 0, v.real};
  else return false;
  return true;
}

// NumberNode with a variable or a literal read in place, and an element without the switch: most
// operands are one of these.
[[gnu::always_inline]] inline NumberRead ReadNumberNode(InterpState& st, const Node& n, Number& out, int base) {
  if (n.kind == NodeKind::kNumber) {
    out = n.num;
    return NumberRead::kDone;
  }
  if (n.kind == NodeKind::kName) {
    if (Variable* v = ResolveName(st, *n.name); v && ValueNumber(Val(v), out)) return NumberRead::kDone;
  } else if (n.kind == NodeKind::kElement) {
    return NumberElement(st, n, out, base);
  }
  return NumberNode(st, n, out, base);
}

// The reader after e, as reading its text leaves it. After a failure it stays where the failing
// part left it, as the text reader's does (a call cut short leaves it in the called routine).
inline void PassOver(TokenState& t, const Expr& e) {
  t.at.prog = e.end;
  t.valid = false;
  t.lastText = &e.lastToken;
}

// The value of e read as numbers only (NumberNode), when that is what it holds: 1, or 0 with an
// error pending or reading stopped (as EvalInt gives 0 then); the program pointer is then after
// e. -1, with nothing done, for what the general evaluation must read (a String, a call of a
// function whose value is a String).
[[gnu::always_inline]] inline int RunNumber(InterpState& st, const Expr& e, Number& out) {
  if (ReadingStopped(st)) return 0; // as EvalInt and EvalReal: nothing is read
  if (st.evalDepth > e.numbersUpTo) return -1;
  switch (ReadNumberNode(st, *e.root, out, st.evalDepth)) {
    case NumberRead::kDone: PassOver(st.tok, e); return 1;
    case NumberRead::kFailed: return 0;
    case NumberRead::kCall: e.numbersUpTo = -1; return -1; // String functions stay so, as a rule: not worth trying again
    case NumberRead::kBail: return -1;
    case NumberRead::kText: return TextAsNumber(st, &e);
  }
  return -1;
}

// EvalIntAt and EvalRealAt (expr.h), with the numeric reading of a compiled e in place and the
// general reading called only when that gives up.
int EvalNumberGeneral(InterpState& st, const Expr* e, int32_t& out, Variable** array);
int EvalNumberGeneral(InterpState& st, const Expr* e, double& out, Variable** array);
template <typename T>
[[gnu::always_inline]] inline int EvalNumberAt(InterpState& st, const Expr* e, T& out, Variable** array = nullptr) {
  if (ReadingStopped(st)) return 0;
  if (e) {
    Number n{std::is_same_v<T, double>, 0, 0}; // the accumulator's value, as EvalReal and EvalInt start it
    if (int rc = RunNumber(st, *e, n); rc >= 0) {
      if (rc) out = n.real ? (std::is_same_v<T, double> ? n.d : TruncToInt(n.d)) : n.i;
      return rc;
    }
  }
  return EvalNumberGeneral(st, e, out, array);
}

} // namespace yorv::script
