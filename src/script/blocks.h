// Blocks: the if family, for / next, while / wend, break and continue. The text reader calls them
// after the statement's keyword; compiled statements (code.h) hand over what they already
// know: the compiled conditions and where the fixed words after them end.
#pragma once
#include <cstdint>

#include "script/errors.h"
#include "script/keywords.h"
#include "script/resolve.h"
#include "script/scan.h"
#include "script/state.h"
#include "script/variables.h"

namespace yorv::script {

struct InterpState;
struct Expr;
struct Jump;

// Moves the program pointer, possibly into another buffer.
inline void JumpTo(InterpState& st, const Cursor& at) {
  if (st.tok.at.base != at.base) st.tok.valid = false;
  st.tok.at = at;
}

// `then` after a condition, read from the text (false with an error pending or reading stopped).
bool ThenAfter(InterpState& st);
// ... or passed over when the compiled statement knows where it ends.
inline bool ExpectThen(InterpState& st, const char* thenEnd) {
  if (thenEnd && !ReadingStopped(st)) {
    st.tok.at.prog = thenEnd;
    return true;
  }
  return ThenAfter(st);
}
// After a false if or elseif condition: moves on to the next elseif (evaluated on the same level),
// else or endif.
void NextBranch(InterpState& st, int32_t target, Jump* jump);

// `target`: the if keyword's stored operand; `condition`: the expression compiled after it (null:
// read the text); `thenEnd`: where its `then` ends when known (null: read it); `jump`: where a
// compiled statement keeps its jump (JumpForward). In place: it runs once per if.
[[gnu::always_inline]] inline void IfStatement(InterpState& st, int32_t target, const Expr* condition, const char* thenEnd,
                        Jump* jump = nullptr) {
  CallFrame& f = CurrentFrame(st);
  if (f.ifDepth >= kMaxIfDepth) return RaiseError(st, kErrTooManyIfs);
  ++f.ifDepth;
  int32_t cond;
  if (!EvalNumberAt(st, condition, cond)) return;
  f.ifTaken[(size_t)f.ifDepth] = cond != 0;
  if (!ExpectThen(st, thenEnd) || cond) return;
  // Past a false condition, most ifs take their kept jump to the endif: in place.
  if (jump && jump->id == kIdEndIf && KeptJumpHere(st.tok, *jump, target, kScanIfBranch)) {
    TakeKeptJump(st.tok, *jump);
    --f.ifDepth;
    return;
  }
  NextBranch(st, target, jump);
}
// elseif / else: after a branch ran, skip to the matching endif; else an elseif tests its condition
// (compiled, or null: looked up at the program pointer) and an else runs its part. `target` is
// the keyword's stored operand, `thenEnd` as for if.
void ElseStatement(InterpState& st, bool elseIf, int32_t target, const Expr* condition, const char* thenEnd,
                   Jump* jump = nullptr);
void EndIf(InterpState& st);
void IffStatement(InterpState& st);

// A for statement read from the text after its keyword, or compiled with its counter resolved.
void ForStatement(InterpState& st);
void RunFor(InterpState& st, int32_t target, Variable* counter, const ForParts& p, Jump* jump);
// Steps the counter of a for entry; true when the body runs again.
inline bool StepCounter(LoopEntry& e) {
  Value& v = Val(e.counter);
  if (!e.realCounter) {
    int32_t i = (int32_t)((uint32_t)v.integer + (uint32_t)e.stepI);
    PutInt(v, i);
    return e.stepI > 0 ? i <= e.limitI : i >= e.limitI;
  }
  double d = v.real + e.stepD;
  StoreNumber(v, d);
  return e.stepD > 0 ? d <= e.limitD : d >= e.limitD;
}
// A next that does not go round again: its loop ends (its counter is past the limit), or there is
// no for loop for it to close (the error).
void EndNext(InterpState& st, const char* afterCounter);
// next; `afterCounter`: where the counter name after it ends when known (null: read it). Going
// round again, once per iteration, runs in place.
inline void NextStatement(InterpState& st, const char* afterCounter) {
  if (CurrentFrame(st).loopsOwned > 0 && st.loopTop > 0) {
    LoopEntry& e = st.loops[(size_t)st.loopTop - 1];
    if (e.kind == kLoopFor && StepCounter(e)) return JumpTo(st, e.resume);
  }
  EndNext(st, afterCounter);
}
// while, after its keyword; `condition` as for if.
void WhileStatement(InterpState& st, int32_t target, const Expr* condition, Jump* jump = nullptr);
void WendStatement(InterpState& st);
void BreakStatement(InterpState& st, bool isContinue);

} // namespace yorv::script
