// Blocks: if / elseif / else / endif and iff, for / next, while / wend, break and continue. The
// if family counts its levels per call frame; loops keep their entries on the interpreter's loop
// stack (kMaxLoops for all frames together).
#include "script/blocks.h"

#include <string>

#include "script/code.h"
#include "script/errors.h"
#include "script/expr.h"
#include "script/resolve.h"
#include "script/scan.h"
#include "script/state.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

void NextBranch(InterpState& st, int32_t target, Jump* jump) {
  CallFrame& f = CurrentFrame(st);
  for (;;) {
    int id = JumpForward(st, target, kScanIfBranch, jump);
    jump = nullptr; // the next ones start from elseif keywords
    if (id == kIdElseIf) {
      target = st.tok.operand;
      int32_t cond;
      if (!EvalInt(st, cond) || !ExpectThen(st, nullptr)) return;
      f.ifTaken[(size_t)f.ifDepth] = cond != 0;
      if (cond) return;
      continue;
    }
    if (id == kIdElse) {
      f.ifTaken[(size_t)f.ifDepth] = 1;
      return;
    }
    if (id == kIdEndIf) {
      --f.ifDepth;
      return;
    }
    if (!st.error.number) RaiseError(st, kErrEndifExpected);
    return;
  }
}

bool ThenAfter(InterpState& st) {
  int type = GetToken(st);
  if (type == kTokCommand && st.tok.id == kIdThen) return true;
  if (type != kTokNone) RaiseError(st, kErrThenExpected);
  return false;
}

void ElseStatement(InterpState& st, bool elseIf, int32_t target, const Expr* condition, const char* thenEnd,
                   Jump* jump) {
  CallFrame& f = CurrentFrame(st);
  if (f.ifDepth == 0) return RaiseError(st, kErrIfMismatch);
  if (f.ifTaken[(size_t)f.ifDepth]) {
    if (JumpForward(st, target, kScanEndIf, jump) != kIdEndIf) {
      if (!st.error.number) RaiseError(st, kErrEndifExpected);
      return;
    }
    --f.ifDepth;
    return;
  }
  if (!elseIf) return; // no branch taken yet: the else part runs
  int32_t cond;
  if (!EvalNumberAt(st, condition ? condition : ExprAt(st), cond) || !ExpectThen(st, thenEnd)) return;
  f.ifTaken[(size_t)f.ifDepth] = cond != 0;
  if (!cond) NextBranch(st, target, nullptr);
}

void EndIf(InterpState& st) {
  CallFrame& f = CurrentFrame(st);
  if (f.ifDepth == 0) return RaiseError(st, kErrIfMismatch);
  --f.ifDepth;
}

void IffStatement(InterpState& st) {
  int32_t cond;
  if (!EvalInt(st, cond)) return;
  if (!cond) return SkipLine(st);
  ExpectThen(st, nullptr);
}

// --- Loops ---------------------------------------------------------------------------------------

namespace {

// `next` may name its counter; the name is not checked. afterName: where it ends when the
// statement was compiled.
void skipCounterName(InterpState& st, const char* afterName = nullptr) {
  if (afterName) {
    if (!ReadingStopped(st)) st.tok.at.prog = afterName;
    return;
  }
  int type = GetToken(st);
  if (type != kTokVariable && type != kTokStrVar && type != kTokNone) PutBack(st);
}

bool pushLoop(InterpState& st, const LoopEntry& e) {
  if (st.loopTop >= kMaxLoops) return RaiseError(st, kErrTooManyFor), false;
  st.loops[(size_t)st.loopTop++] = e;
  ++CurrentFrame(st).loopsOwned;
  return true;
}

LoopEntry popLoop(InterpState& st) {
  CallFrame& f = CurrentFrame(st);
  if (f.loopsOwned > 0) --f.loopsOwned;
  return st.loops[(size_t)--st.loopTop];
}

// Leaves a loop: on after its closing next / wend. From its own statement (a for that does not
// run, a while whose condition fails) the jump is the one that statement keeps.
void leaveLoop(InterpState& st, const LoopEntry& e, bool fromStatement) {
  bool isFor = e.kind == kLoopFor;
  int id = JumpForward(st, e.endTarget, isFor ? kScanNext : kScanWend, fromStatement ? e.exit : nullptr);
  if (id != (isFor ? kIdNext : kIdWend)) {
    if (!st.error.number) RaiseError(st, isFor ? kErrNextExpected : kErrWendExpected);
    return;
  }
  if (isFor) skipCounterName(st);
}

// The loop of a for statement whose counter, first value, limit and step are read: the body runs
// from `body` (null: after the statement's end, read from the text) when the first value is within
// the limit, else the loop is skipped.
void enterFor(InterpState& st, LoopEntry& e, Value& val, int32_t first, double firstD, const char* body) {
  TokenState& t = st.tok;
  bool isInt = !e.realCounter;
  if (isInt) {
    if (e.stepI == 0) return RaiseError(st, kErrInfiniteLoop);
    PutInt(val, first);
  } else {
    if (e.stepD == 0) return RaiseError(st, kErrInfiniteLoop);
    PutReal(val, firstD);
  }
  bool enter = isInt ? (e.stepI > 0 ? first <= e.limitI : first >= e.limitI)
                     : (e.stepD > 0 ? firstD <= e.limitD : firstD >= e.limitD);
  if (!enter) return leaveLoop(st, e, true);
  if (body) { // the body starts after the statement's end; `next` comes back there
    if (!ReadingStopped(st)) t.at.prog = body;
  } else if (int type = GetToken(st); type != kTokEol && type != kTokNone) {
    PutBack(st);
  }
  e.resume = t.at;
  e.ifDepth = CurrentFrame(st).ifDepth;
  pushLoop(st, e);
}

LoopEntry forEntry(Variable* v, Value& val, int32_t target) {
  LoopEntry e;
  e.kind = kLoopFor;
  e.counter = v;
  e.endTarget = target;
  e.realCounter = val.type != kTypeInt;
  return e;
}

} // namespace

void ForStatement(InterpState& st) {
  TokenState& t = st.tok;
  int32_t target = t.operand;
  int type = GetToken(st);
  if (type != kTokVariable && type != kTokStrVar) {
    if (type != kTokNone) RaiseError(st, kErrNotNumber);
    return;
  }
  std::string name(t.text, (size_t)t.len);
  int32_t operand = t.operand;
  Variable* v = TokenVariable(st);
  if (!v && !st.error.number) v = CreateVariable(st, name, operand, kTypeInt, false);
  if (!v) return;
  Value& val = Val(v);
  if (val.type != kTypeInt && val.type != kTypeDouble) return RaiseError(st, kErrNotNumber);
  type = GetToken(st);
  if (!IsDelimiter(t, type, '=')) return (void)(type != kTokNone && (RaiseError(st, kErrEqualsExpected), 0));

  LoopEntry e = forEntry(v, val, target);
  bool isInt = !e.realCounter;
  int32_t first = 0;
  double firstD = 0;
  if (isInt ? !EvalInt(st, first) : !EvalReal(st, firstD)) return;
  type = GetToken(st);
  if (type != kTokCommand || t.id != kIdTo) return (void)(type != kTokNone && (RaiseError(st, kErrToExpected), 0));
  if (isInt ? !EvalInt(st, e.limitI) : !EvalReal(st, e.limitD)) return;
  type = GetToken(st);
  if (type == kTokCommand && t.id == kIdStep) {
    if (isInt ? !EvalInt(st, e.stepI) : !EvalReal(st, e.stepD)) return;
  } else {
    if (type != kTokNone) PutBack(st);
    e.stepI = 1;
    e.stepD = 1;
  }
  enterFor(st, e, val, first, firstD, nullptr);
}

void RunFor(InterpState& st, int32_t target, Variable* v, const ForParts& p, Jump* jump) {
  TokenState& t = st.tok;
  Value& val = Val(v);
  if (val.type != kTypeInt && val.type != kTypeDouble) return RaiseError(st, kErrNotNumber);
  LoopEntry e = forEntry(v, val, target);
  e.exit = jump;
  bool isInt = !e.realCounter;
  int32_t first = 0;
  double firstD = 0;
  t.at.prog = p.first;
  if (isInt ? !EvalIntAt(st, p.firstExpr, first) : !EvalRealAt(st, p.firstExpr, firstD)) return;
  if (ReadingStopped(st)) return;
  t.at.prog = p.limit;
  if (isInt ? !EvalIntAt(st, p.limitExpr, e.limitI) : !EvalRealAt(st, p.limitExpr, e.limitD)) return;
  if (p.step && !ReadingStopped(st)) {
    t.at.prog = p.step;
    if (isInt ? !EvalIntAt(st, p.stepExpr, e.stepI) : !EvalRealAt(st, p.stepExpr, e.stepD)) return;
  } else {
    e.stepI = 1;
    e.stepD = 1;
  }
  enterFor(st, e, val, first, firstD, p.body);
}

void EndNext(InterpState& st, const char* afterCounter) {
  if (CurrentFrame(st).loopsOwned == 0 || st.loopTop == 0) return RaiseError(st, kErrNextWithoutFor);
  if (st.loops[(size_t)st.loopTop - 1].kind != kLoopFor) return RaiseError(st, kErrLoopNotClosed);
  popLoop(st); // NextStatement stepped the counter past its limit
  skipCounterName(st, afterCounter);
}

namespace {

// The condition of a while loop, read at the program pointer: a true one enters the body; a
// false one skips past the matching wend.
void whileCondition(InterpState& st, LoopEntry& e) {
  int32_t cond;
  if (!EvalNumberAt(st, e.condition, cond)) return;
  if (cond) {
    e.ifDepth = CurrentFrame(st).ifDepth;
    pushLoop(st, e);
    return;
  }
  leaveLoop(st, e, true);
}

} // namespace

void WhileStatement(InterpState& st, int32_t target, const Expr* condition, Jump* jump) {
  LoopEntry e;
  e.kind = kLoopWhile;
  e.endTarget = target;
  e.exit = jump;
  e.resume = st.tok.at; // just after the keyword: wend and continue evaluate the condition there
  e.condition = condition;
  whileCondition(st, e);
}

namespace {

// wend (and continue in a while loop): the loop goes back to its condition. The entry stays on
// the stack while the condition holds, which is what popping it and entering the while again
// would leave there; it is updated in place rather than copied, as this runs once per iteration.
void whileAgain(InterpState& st) {
  const LoopEntry& top = st.loops[(size_t)st.loopTop - 1];
  const Cursor resume = top.resume;
  JumpTo(st, resume);
  int32_t cond;
  if (!EvalNumberAt(st, top.condition, cond)) return;
  if (!cond) {
    LoopEntry e = popLoop(st);
    return leaveLoop(st, e, true);
  }
  if (st.loopTop > 0 && st.loops[(size_t)st.loopTop - 1].resume.prog == resume.prog)
    st.loops[(size_t)st.loopTop - 1].ifDepth = CurrentFrame(st).ifDepth;
}

} // namespace

void WendStatement(InterpState& st) {
  if (st.loopTop == 0) return RaiseError(st, kErrWhileWend);
  if (st.loops[(size_t)st.loopTop - 1].kind != kLoopWhile) return RaiseError(st, kErrLoopNotClosed);
  whileAgain(st);
}

void BreakStatement(InterpState& st, bool isContinue) {
  if (st.loopTop == 0) return RaiseError(st, kErrWhileWend);
  LoopEntry& top = st.loops[(size_t)st.loopTop - 1];
  if (top.kind != kLoopFor && top.kind != kLoopWhile) return RaiseError(st, kErrUnexpectedBreak);
  CurrentFrame(st).ifDepth = top.ifDepth;
  if (isContinue && top.kind == kLoopWhile) return whileAgain(st);
  LoopEntry e = popLoop(st);
  if (isContinue) {
    if (StepCounter(e)) {
      pushLoop(st, e);
      return JumpTo(st, e.resume);
    }
  }
  leaveLoop(st, e, false);
}

} // namespace yorv::script
