// Blocks: if / elseif / else / endif and iff, for / next, while / wend, break and continue. The
// if family counts its levels per call frame; loops keep their entries on the interpreter's loop
// stack (kMaxLoops for all frames together).
#include "script/blocks.h"

#include <string>

#include "host/context.h"
#include "script/code.h"
#include "script/errors.h"
#include "script/expr.h"
#include "script/scan.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {

// `then` after a condition; thenEnd is where it ends when the statement was compiled.
bool expectThen(AppContext& c, const char* thenEnd = nullptr) {
  if (thenEnd && !ReadingStopped(c.interp)) {
    c.interp.tok.at.prog = thenEnd;
    return true;
  }
  int type = GetToken(c);
  if (type == kTokCommand && c.interp.tok.id == kIdThen) return true;
  if (type != kTokNone) RaiseError(c, kErrThenExpected);
  return false;
}

// After an if or elseif condition: a true one runs its statements; a false one moves on to the
// next elseif (evaluated on the same level), else or endif.
void branch(AppContext& c, bool taken, int32_t target, Jump* jump) {
  InterpState& st = c.interp;
  CallFrame& f = CurrentFrame(st);
  while (!taken) {
    int id = JumpForward(c, target, kScanIfBranch, jump);
    jump = nullptr; // the next ones start from elseif keywords
    if (id == kIdElseIf) {
      target = st.tok.operand;
      int32_t cond;
      if (!EvalInt(c, cond) || !expectThen(c)) return;
      taken = cond != 0;
      f.ifTaken[(size_t)f.ifDepth] = taken;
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
    if (!st.error.number) RaiseError(c, kErrEndifExpected);
    return;
  }
}

} // namespace

void IfStatement(AppContext& c, int32_t target, const Expr* condition, const char* thenEnd, Jump* jump) {
  InterpState& st = c.interp;
  CallFrame& f = CurrentFrame(st);
  if (f.ifDepth >= kMaxIfDepth) return RaiseError(c, kErrTooManyIfs);
  ++f.ifDepth;
  int32_t cond;
  if (!EvalIntAt(c, condition, cond)) return;
  f.ifTaken[(size_t)f.ifDepth] = cond != 0;
  if (!expectThen(c, thenEnd)) return;
  branch(c, cond != 0, target, jump);
}

void ElseStatement(AppContext& c, bool elseIf, int32_t target, const Expr* condition, const char* thenEnd,
                   Jump* jump) {
  InterpState& st = c.interp;
  CallFrame& f = CurrentFrame(st);
  if (f.ifDepth == 0) return RaiseError(c, kErrIfMismatch);
  if (f.ifTaken[(size_t)f.ifDepth]) {
    if (JumpForward(c, target, kScanEndIf, jump) != kIdEndIf) {
      if (!st.error.number) RaiseError(c, kErrEndifExpected);
      return;
    }
    --f.ifDepth;
    return;
  }
  if (!elseIf) return; // no branch taken yet: the else part runs
  int32_t cond;
  if (!EvalIntAt(c, condition ? condition : ExprAt(c), cond) || !expectThen(c, thenEnd)) return;
  f.ifTaken[(size_t)f.ifDepth] = cond != 0;
  branch(c, cond != 0, target, nullptr);
}

void EndIf(AppContext& c) {
  CallFrame& f = CurrentFrame(c.interp);
  if (f.ifDepth == 0) return RaiseError(c, kErrIfMismatch);
  --f.ifDepth;
}

void IffStatement(AppContext& c) {
  int32_t cond;
  if (!EvalInt(c, cond)) return;
  if (!cond) return SkipLine(c);
  expectThen(c);
}

// --- Loops ---------------------------------------------------------------------------------------

namespace {

// `next` may name its counter; the name is not checked. afterName: where it ends when the
// statement was compiled.
void skipCounterName(AppContext& c, const char* afterName = nullptr) {
  if (afterName) {
    if (!ReadingStopped(c.interp)) c.interp.tok.at.prog = afterName;
    return;
  }
  int type = GetToken(c);
  if (type != kTokVariable && type != kTokStrVar && type != kTokNone) PutBack(c);
}

bool pushLoop(AppContext& c, const LoopEntry& e) {
  InterpState& st = c.interp;
  if (st.loopTop >= kMaxLoops) return RaiseError(c, kErrTooManyFor), false;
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
void leaveLoop(AppContext& c, const LoopEntry& e, bool fromStatement) {
  bool isFor = e.kind == kLoopFor;
  int id = JumpForward(c, e.endTarget, isFor ? kScanNext : kScanWend, fromStatement ? e.exit : nullptr);
  if (id != (isFor ? kIdNext : kIdWend)) {
    if (!c.interp.error.number) RaiseError(c, isFor ? kErrNextExpected : kErrWendExpected);
    return;
  }
  if (isFor) skipCounterName(c);
}

// Steps the counter of the innermost for entry; true when the body runs again.
bool stepCounter(LoopEntry& e) {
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

// The loop of a for statement whose counter, first value, limit and step are read: the body runs
// from `body` (null: after the statement's end, read from the text) when the first value is within
// the limit, else the loop is skipped.
void enterFor(AppContext& c, LoopEntry& e, Value& val, int32_t first, double firstD, const char* body) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  bool isInt = !e.realCounter;
  if (isInt) {
    if (e.stepI == 0) return RaiseError(c, kErrInfiniteLoop);
    PutInt(val, first);
  } else {
    if (e.stepD == 0) return RaiseError(c, kErrInfiniteLoop);
    PutReal(val, firstD);
  }
  bool enter = isInt ? (e.stepI > 0 ? first <= e.limitI : first >= e.limitI)
                     : (e.stepD > 0 ? firstD <= e.limitD : firstD >= e.limitD);
  if (!enter) return leaveLoop(c, e, true);
  if (body) { // the body starts after the statement's end; `next` comes back there
    if (!ReadingStopped(c.interp)) t.at.prog = body;
  } else if (int type = GetToken(c); type != kTokEol && type != kTokNone) {
    PutBack(c);
  }
  e.resume = t.at;
  e.ifDepth = CurrentFrame(st).ifDepth;
  pushLoop(c, e);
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

void ForStatement(AppContext& c) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  int32_t target = t.operand;
  int type = GetToken(c);
  if (type != kTokVariable && type != kTokStrVar) {
    if (type != kTokNone) RaiseError(c, kErrNotNumber);
    return;
  }
  std::string name(t.text, (size_t)t.len);
  int32_t operand = t.operand;
  Variable* v = TokenVariable(c);
  if (!v && !st.error.number) v = CreateVariable(c, name, operand, kTypeInt, false);
  if (!v) return;
  Value& val = Val(v);
  if (val.type != kTypeInt && val.type != kTypeDouble) return RaiseError(c, kErrNotNumber);
  type = GetToken(c);
  if (!IsDelimiter(t, type, '=')) return (void)(type != kTokNone && (RaiseError(c, kErrEqualsExpected), 0));

  LoopEntry e = forEntry(v, val, target);
  bool isInt = !e.realCounter;
  int32_t first = 0;
  double firstD = 0;
  if (isInt ? !EvalInt(c, first) : !EvalReal(c, firstD)) return;
  type = GetToken(c);
  if (type != kTokCommand || t.id != kIdTo) return (void)(type != kTokNone && (RaiseError(c, kErrToExpected), 0));
  if (isInt ? !EvalInt(c, e.limitI) : !EvalReal(c, e.limitD)) return;
  type = GetToken(c);
  if (type == kTokCommand && t.id == kIdStep) {
    if (isInt ? !EvalInt(c, e.stepI) : !EvalReal(c, e.stepD)) return;
  } else {
    if (type != kTokNone) PutBack(c);
    e.stepI = 1;
    e.stepD = 1;
  }
  enterFor(c, e, val, first, firstD, nullptr);
}

void RunFor(AppContext& c, int32_t target, Variable* v, const ForParts& p, Jump* jump) {
  TokenState& t = c.interp.tok;
  Value& val = Val(v);
  if (val.type != kTypeInt && val.type != kTypeDouble) return RaiseError(c, kErrNotNumber);
  LoopEntry e = forEntry(v, val, target);
  e.exit = jump;
  bool isInt = !e.realCounter;
  int32_t first = 0;
  double firstD = 0;
  t.at.prog = p.first;
  if (isInt ? !EvalIntAt(c, p.firstExpr, first) : !EvalRealAt(c, p.firstExpr, firstD)) return;
  if (ReadingStopped(c.interp)) return;
  t.at.prog = p.limit;
  if (isInt ? !EvalIntAt(c, p.limitExpr, e.limitI) : !EvalRealAt(c, p.limitExpr, e.limitD)) return;
  if (p.step && !ReadingStopped(c.interp)) {
    t.at.prog = p.step;
    if (isInt ? !EvalIntAt(c, p.stepExpr, e.stepI) : !EvalRealAt(c, p.stepExpr, e.stepD)) return;
  } else {
    e.stepI = 1;
    e.stepD = 1;
  }
  enterFor(c, e, val, first, firstD, p.body);
}

void NextStatement(AppContext& c, const char* afterCounter) {
  InterpState& st = c.interp;
  if (CurrentFrame(st).loopsOwned == 0 || st.loopTop == 0) return RaiseError(c, kErrNextWithoutFor);
  LoopEntry& e = st.loops[(size_t)st.loopTop - 1];
  if (e.kind != kLoopFor) return RaiseError(c, kErrLoopNotClosed);
  if (stepCounter(e)) return JumpTo(st, e.resume);
  popLoop(st);
  skipCounterName(c, afterCounter);
}

namespace {

// The condition of a while loop, read at the program pointer: a true one enters the body; a
// false one skips past the matching wend.
void whileCondition(AppContext& c, LoopEntry& e) {
  InterpState& st = c.interp;
  int32_t cond;
  if (!EvalIntAt(c, e.condition, cond)) return;
  if (cond) {
    e.ifDepth = CurrentFrame(st).ifDepth;
    pushLoop(c, e);
    return;
  }
  leaveLoop(c, e, true);
}

} // namespace

void WhileStatement(AppContext& c, int32_t target, const Expr* condition, Jump* jump) {
  InterpState& st = c.interp;
  LoopEntry e;
  e.kind = kLoopWhile;
  e.endTarget = target;
  e.exit = jump;
  e.resume = st.tok.at; // just after the keyword: wend and continue evaluate the condition there
  e.condition = condition;
  whileCondition(c, e);
}

namespace {

// wend (and continue in a while loop): the loop goes back to its condition. The entry stays on
// the stack while the condition holds, which is what popping it and entering the while again
// would leave there; it is updated in place rather than copied, as this runs once per iteration.
void whileAgain(AppContext& c) {
  InterpState& st = c.interp;
  const LoopEntry& top = st.loops[(size_t)st.loopTop - 1];
  const Cursor resume = top.resume;
  JumpTo(st, resume);
  int32_t cond;
  if (!EvalIntAt(c, top.condition, cond)) return;
  if (!cond) {
    LoopEntry e = popLoop(st);
    return leaveLoop(c, e, true);
  }
  if (st.loopTop > 0 && st.loops[(size_t)st.loopTop - 1].resume.prog == resume.prog)
    st.loops[(size_t)st.loopTop - 1].ifDepth = CurrentFrame(st).ifDepth;
}

} // namespace

void WendStatement(AppContext& c) {
  InterpState& st = c.interp;
  if (st.loopTop == 0) return RaiseError(c, kErrWhileWend);
  if (st.loops[(size_t)st.loopTop - 1].kind != kLoopWhile) return RaiseError(c, kErrLoopNotClosed);
  whileAgain(c);
}

void BreakStatement(AppContext& c, bool isContinue) {
  InterpState& st = c.interp;
  if (st.loopTop == 0) return RaiseError(c, kErrWhileWend);
  LoopEntry& top = st.loops[(size_t)st.loopTop - 1];
  if (top.kind != kLoopFor && top.kind != kLoopWhile) return RaiseError(c, kErrUnexpectedBreak);
  CurrentFrame(st).ifDepth = top.ifDepth;
  if (isContinue && top.kind == kLoopWhile) return whileAgain(c);
  LoopEntry e = popLoop(st);
  if (isContinue) {
    if (stepCounter(e)) {
      pushLoop(c, e);
      return JumpTo(st, e.resume);
    }
  }
  leaveLoop(c, e, false);
}

} // namespace yorv::script
