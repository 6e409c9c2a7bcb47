// The main loop and the statements. Sections: helpers; assignments (scalars, elements, compound
// forms, whole arrays); block if and iff; loops (for/next, while/wend, break, continue); jumps and
// ends (goto, end, exit); output (print, pprint, fprint); execcode; page requests (loadurl,
// submit, jplay); the loop itself, one switch on the token with the rare paths out of line.
#include "script/statements.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/context.h"
#include "host/log.h"
#include "script/calls.h"
#include "script/declare.h"
#include "script/errors.h"
#include "script/expr.h"
#include "script/interp.h"
#include "script/keywords.h"
#include "script/program.h"
#include "script/scan.h"
#include "script/source.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {




// The statement must end here: a line end, ':' or ';', or the end of the text (left for the
// loop). Anything else is error 118.
void expectEnd(AppContext& c) {
  const char* p = c.interp.tok.at.prog;
  if (*p == '\n' || *p == '\r' || *p == ':' || *p == ';') { // the line end itself, without a token read
    c.interp.tok.at.prog = p + 1;
    return;
  }
  int type = GetToken(c);
  if (type == kTokEol || type == kTokNone) return;
  if (type == kTokFinished) return PutBack(c);
  RaiseError(c, kErrEolExpected);
}

// A sub named as a statement wants `call` (73); a function wants to be assigned (74); anything
// else is an undefined label (7).
void notAStatement(AppContext& c, const std::string& name) {
  int r = FindRoutine(c, name);
  const LabelEntry* e = RoutineAt(c, r);
  if (e && (e->kind & 1)) return RaiseError(c, kErrCallMissing);
  if (e && (e->kind & 2)) return RaiseError(c, kErrFunctionsAssigned);
  RaiseErrorDetail(c, ErrorText(kErrUndefinedLabel), name, kErrUndefinedLabel);
}

void jumpTo(InterpState& st, const Cursor& at) {
  if (st.tok.at.base != at.base) st.tok.valid = false;
  st.tok.at = at;
}

// --- Assignments -------------------------------------------------------------------------------

// The operator of a compound assignment after a name: "+=", "<<=", "++", ... Reads it (the first
// character is the current token) and returns its spelling for ApplyOperator, "=" for a plain
// assignment, or null when no assignment operator follows.
const char* assignmentOperator(AppContext& c) {
  TokenState& t = c.interp.tok;
  const char* p = t.at.prog;
  char ch = t.text[0];
  auto take = [&](int n, const char* op) {
    t.at.prog += n;
    return op;
  };
  switch (ch) {
    case '=': return "=";
    case '+': return *p == '=' ? take(1, "+") : *p == '+' ? take(1, "++") : nullptr;
    case '-': return *p == '=' ? take(1, "-") : *p == '-' ? take(1, "--") : nullptr;
    case '%': case '&': case '*': case '/': case '\\': case '^': case '|': {
      static const char kChars[] = "%&*/\\^|";
      static const char* const kOps[] = {"%", "&", "*", "/", "\\", "^", "|"};
      return *p == '=' ? take(1, kOps[std::strchr(kChars, ch) - kChars]) : nullptr;
    }
    case '<':
      if (p[0] == '<' && p[1] == '=') return take(2, "<<");
      if (p[0] == '<' && p[1] == '<' && p[2] == '=') return take(3, "<<<");
      return nullptr;
    case '>':
      if (p[0] == '>' && p[1] == '=') return take(2, ">>");
      if (p[0] == '>' && p[1] == '>' && p[2] == '=') return take(3, ">>>");
      return nullptr;
    default: return nullptr;
  }
}

// A compound operation on a number: x op= e, x++ and x--.
bool compoundNumber(AppContext& c, Value& target, int type, const char* op) {
  Value l, r;
  l.type = type;
  if (type == kTypeInt) l.integer = target.integer;
  else l.real = target.real;
  r.type = type;
  if (op[0] == '+' && op[1] == '+') op = "+", r.integer = 1, r.real = 1;
  else if (op[0] == '-' && op[1] == '-') op = "-", r.integer = 1, r.real = 1;
  else if (type == kTypeInt ? !EvalInt(c, r.integer) : !EvalReal(c, r.real)) return false;
  if (!ApplyOperator(c, l, r, op)) return false;
  if (l.type == kTypeInt) PutInt(target, l.integer);
  else StoreNumber(target, l.real);
  return true;
}

// A lone array name on the right: the whole array is copied.
Variable* loneArray(AppContext& c) {
  TokenState& t = c.interp.tok;
  int type = GetToken(c);
  if ((type == kTokVariable || type == kTokStrVar) && t.text[0] != '#' && t.text[0] != '@') {
    char next = *t.at.prog;
    if (next == '\n' || next == '\r' || next == ':' || next == ';' || next == 0 || next == '\'') {
      Variable* v = FindVariable(c, std::string_view(t.text, (size_t)t.len), t.operand, false);
      if (v && IsArrayType(Val(v).type)) return v;
    }
  }
  if (type != kTokNone) PutBack(c);
  return nullptr;
}

void copyArray(AppContext& c, Variable* target, Variable* source) {
  Value& dst = Val(target);
  int scope = dst.scope;
  CopyValue(c, dst, Val(source));
  dst.scope = scope;
}

void assignScalar(AppContext& c, Variable* v) {
  Value& val = Val(v);
  switch (val.type) {
    case kTypeInt: {
      int32_t i;
      Variable* array = nullptr;
      if (!EvalInt(c, i, &array)) return;
      if (array) return copyArray(c, v, array);
      PutInt(val, i);
      return;
    }
    case kTypeDouble: {
      double d;
      Variable* array = nullptr;
      if (!EvalReal(c, d, &array)) return;
      if (array) return copyArray(c, v, array);
      PutReal(val, d);
      return;
    }
    case kTypeString: {
      if (Variable* array = loneArray(c)) return copyArray(c, v, array);
      AssignString(c, val);
      return;
    }
    default:
      if (Variable* array = loneArray(c)) return copyArray(c, v, array);
      RaiseError(c, kErrDimsMismatch);
  }
}

void assignElement(AppContext& c, const ElementRef& ref, const char* op) {
  bool plain = op[0] == '=';
  switch (ref.type) {
    case kTypeInt: {
      if (plain) {
        int32_t i;
        if (EvalInt(c, i)) *ElementInt(c, ref) = i;
        return;
      }
      Value cell;
      PutInt(cell, *ElementInt(c, ref));
      if (compoundNumber(c, cell, kTypeInt, op)) *ElementInt(c, ref) = cell.integer;
      return;
    }
    case kTypeDouble: {
      if (plain) {
        double d;
        if (EvalReal(c, d)) *ElementReal(c, ref) = d;
        return;
      }
      Value cell;
      cell.type = kTypeDouble;
      PutReal(cell, *ElementReal(c, ref));
      if (compoundNumber(c, cell, kTypeDouble, op)) *ElementReal(c, ref) = cell.real;
      return;
    }
    case kTypeString: {
      if (!plain && std::strcmp(op, "+") != 0) return RaiseError(c, kErrStringOperator);
      Value s;
      if (!EvalString(c, s)) return;
      Text* t = ElementText(c, ref);
      if (plain) {
        AssignElementText(c, *t, s.view());
      } else {
        std::string joined = std::string(t->view()) + std::string(s.view());
        AssignElementText(c, *ElementText(c, ref), joined);
      }
      return;
    }
    case kTypeStringChar: {
      if (!plain) return RaiseError(c, kErrStringOperator);
      Value s;
      if (!EvalString(c, s)) return;
      Text* t = ElementText(c, ref);
      if (c.interp.error.number || !MaterialiseText(c, *t)) return;
      t->data()[ref.k] = s.str()[0]; // may cut the text or join it to old bytes behind its end
      return;
    }
    default: return;
  }
}

// A statement that starts with a name: assignment, element assignment, compound form, or one of
// the errors for names that cannot start a statement.
void assignment(AppContext& c) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  if (t.text[0] == '#') return RaiseErrorDetail(c, ErrorText(kErrFormObject), std::string_view(t.text, (size_t)t.len), kErrFormObject);
  if (t.text[0] == '@') return RaiseError(c, kErrFieldsReadonly);
  Variable* v = TokenVariable(c);
  if (!v && st.error.number) return;
  std::string name;
  int32_t operand = t.operand;
  if (!v) name.assign(t.text, (size_t)t.len);

  if (*t.at.prog == '(') {
    if (!v) {
      if (FindRoutine(c, name) >= 0) return notAStatement(c, name);
      return RaiseErrorDetail(c, "Variable Not Found", name, kErrVariableNotFound);
    }
    ElementRef ref;
    if (!ReadElement(c, Val(v), ref)) return;
    const char* p = SkipBlanks(t.at.prog);
    if (p[0] == '=' && p[1] != '=') { // the plain assignment, without a token read
      t.at.prog = p + 1;
      assignElement(c, ref, "=");
      if (!st.error.number) expectEnd(c);
      return;
    }
    int type = GetToken(c);
    const char* op = type == kTokDelimiter ? assignmentOperator(c) : nullptr;
    if (!op) {
      if (type == kTokDelimiter) return RaiseErrorDetail(c, "Unknown Operator", std::string_view(t.text, 1), kErrUnknownOperator);
      return RaiseError(c, kErrEqualsExpected);
    }
    bool step = (op[0] == '+' || op[0] == '-') && op[1] == op[0];
    if (step && ref.type != kTypeInt && ref.type != kTypeDouble) return RaiseError(c, kErrNumericExpected);
    assignElement(c, ref, op);
    if (!st.error.number) expectEnd(c);
    return;
  }

  const char* p = t.at.prog;
  if (p[0] == '=' && p[1] != '=' && v) { // the plain assignment to a known variable
    t.at.prog = p + 1;
    assignScalar(c, v);
    if (!st.error.number) expectEnd(c);
    return;
  }
  int type = GetToken(c);
  const char* op = type == kTokDelimiter ? assignmentOperator(c) : nullptr;
  if (!op) {
    if (type == kTokNone) return;
    if (!v) return notAStatement(c, name);
    if (type == kTokDelimiter) return RaiseErrorDetail(c, "Unknown Operator", std::string_view(t.text, 1), kErrUnknownOperator);
    return RaiseErrorDetail(c, ErrorText(kErrUndefinedLabel), std::string_view(v->name), kErrUndefinedLabel);
  }
  if (op[0] == '=') {
    if (!v && !(v = CreateVariable(c, name, operand, ImplicitType(c, name), false))) return;
    assignScalar(c, v);
  } else {
    if (!v) return RaiseError(c, kErrNumericExpected);
    Value& val = Val(v);
    if (val.type == kTypeString) {
      if (std::strcmp(op, "+") != 0) return RaiseError(c, kErrStringOperator);
      Value s;
      if (EvalString(c, s)) AppendText(c, val.text, s.view());
    } else if (val.type == kTypeInt || val.type == kTypeDouble) {
      compoundNumber(c, val, val.type, op);
    } else {
      return RaiseError(c, kErrDimsMismatch);
    }
  }
  if (!st.error.number) expectEnd(c);
}

// --- Block if and iff ------------------------------------------------------------------------

bool expectThen(AppContext& c) {
  InterpState& st = c.interp;
  if (const TokenCacheEntry* e = CachedAt(st); e && e->info.type == kTokCommand && e->info.id == kIdThen &&
                                               !e->marker && !ReadingStopped(c)) {
    st.tok.at.prog = e->info.end; // the commonest case, without a token read
    return true;
  }
  int type = GetToken(c);
  if (type == kTokCommand && c.interp.tok.id == kIdThen) return true;
  if (type != kTokNone) RaiseError(c, kErrThenExpected);
  return false;
}

// After an if or elseif condition: a true one runs its statements; a false one moves on to the
// next elseif (evaluated on the same level), else or endif.
void branch(AppContext& c, bool taken, int32_t target) {
  InterpState& st = c.interp;
  CallFrame& f = CurrentFrame(st);
  while (!taken) {
    int id = JumpForward(c, target, kScanIfBranch);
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

// `target` is the stored operand of the if keyword.
void ifStatement(AppContext& c, int32_t target) {
  InterpState& st = c.interp;
  CallFrame& f = CurrentFrame(st);
  if (f.ifDepth >= kMaxIfDepth) return RaiseError(c, kErrTooManyIfs);
  ++f.ifDepth;
  int32_t cond;
  if (!EvalInt(c, cond)) return;
  f.ifTaken[(size_t)f.ifDepth] = cond != 0;
  if (!expectThen(c)) return;
  branch(c, cond != 0, target);
}

// elseif / else met after a branch ran: skip to the matching endif.
void elseStatement(AppContext& c, bool elseIf) {
  InterpState& st = c.interp;
  CallFrame& f = CurrentFrame(st);
  int32_t target = st.tok.operand;
  if (f.ifDepth == 0) return RaiseError(c, kErrIfMismatch);
  if (f.ifTaken[(size_t)f.ifDepth]) {
    if (JumpForward(c, target, kScanEndIf) != kIdEndIf) {
      if (!st.error.number) RaiseError(c, kErrEndifExpected);
      return;
    }
    --f.ifDepth;
    return;
  }
  if (!elseIf) return; // no branch taken yet: the else part runs
  int32_t cond;
  if (!EvalInt(c, cond) || !expectThen(c)) return;
  f.ifTaken[(size_t)f.ifDepth] = cond != 0;
  branch(c, cond != 0, target);
}

void endIf(AppContext& c) {
  CallFrame& f = CurrentFrame(c.interp);
  if (f.ifDepth == 0) return RaiseError(c, kErrIfMismatch);
  --f.ifDepth;
}

void iffStatement(AppContext& c) {
  int32_t cond;
  if (!EvalInt(c, cond)) return;
  if (!cond) return SkipLine(c);
  expectThen(c);
}

// --- Loops ---------------------------------------------------------------------------------------

// `next` may name its counter; the name is not checked.
void skipCounterName(AppContext& c) {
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

// Leaves a loop: on after its closing next / wend.
void leaveLoop(AppContext& c, const LoopEntry& e) {
  bool isFor = e.kind == kLoopFor;
  int id = JumpForward(c, e.endTarget, isFor ? kScanNext : kScanWend);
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

void forStatement(AppContext& c) {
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

  LoopEntry e;
  e.kind = kLoopFor;
  e.counter = v;
  e.endTarget = target;
  bool isInt = val.type == kTypeInt;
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
  if (isInt) {
    if (e.stepI == 0) return RaiseError(c, kErrInfiniteLoop);
    PutInt(val, first);
  } else {
    if (e.stepD == 0) return RaiseError(c, kErrInfiniteLoop);
    e.realCounter = true;
    PutReal(val, firstD);
  }
  bool enter = isInt ? (e.stepI > 0 ? first <= e.limitI : first >= e.limitI)
                     : (e.stepD > 0 ? firstD <= e.limitD : firstD >= e.limitD);
  if (enter) {
    type = GetToken(c); // the body starts after the statement's end; `next` comes back there
    if (type != kTokEol && type != kTokNone) PutBack(c);
    e.resume = t.at;
    e.ifDepth = CurrentFrame(st).ifDepth;
    pushLoop(c, e);
    return;
  }
  leaveLoop(c, e);
}

// next on the innermost loop, a for loop of this frame.
void nextOf(AppContext& c, LoopEntry& e) {
  InterpState& st = c.interp;
  if (stepCounter(e)) return jumpTo(st, e.resume);
  popLoop(st);
  skipCounterName(c);
}

void nextStatement(AppContext& c) {
  InterpState& st = c.interp;
  if (CurrentFrame(st).loopsOwned == 0 || st.loopTop == 0) return RaiseError(c, kErrNextWithoutFor);
  LoopEntry& e = st.loops[(size_t)st.loopTop - 1];
  if (e.kind != kLoopFor) return RaiseError(c, kErrLoopNotClosed);
  nextOf(c, e);
}

// The condition of a while loop, read at the program pointer: a true one enters the body; a
// false one skips past the matching wend.
void whileCondition(AppContext& c, LoopEntry& e) {
  InterpState& st = c.interp;
  int32_t cond;
  if (!EvalInt(c, cond)) return;
  if (cond) {
    e.ifDepth = CurrentFrame(st).ifDepth;
    pushLoop(c, e);
    return;
  }
  leaveLoop(c, e);
}

void whileStatement(AppContext& c) {
  InterpState& st = c.interp;
  LoopEntry e;
  e.kind = kLoopWhile;
  e.endTarget = st.tok.operand;
  e.resume = st.tok.at; // just after the keyword: wend and continue evaluate the condition there
  whileCondition(c, e);
}

// wend (and continue in a while loop): the loop goes back to its condition. The entry stays on
// the stack while the condition holds, which is what popping it and entering the while again
// would leave there; it is updated in place rather than copied, as this runs once per iteration.
void whileAgain(AppContext& c) {
  InterpState& st = c.interp;
  const Cursor resume = st.loops[(size_t)st.loopTop - 1].resume;
  jumpTo(st, resume);
  int32_t cond;
  if (!EvalInt(c, cond)) return;
  if (!cond) {
    LoopEntry e = popLoop(st);
    return leaveLoop(c, e);
  }
  if (st.loopTop > 0 && st.loops[(size_t)st.loopTop - 1].resume.prog == resume.prog)
    st.loops[(size_t)st.loopTop - 1].ifDepth = CurrentFrame(st).ifDepth;
}

void wendStatement(AppContext& c) {
  InterpState& st = c.interp;
  if (st.loopTop == 0) return RaiseError(c, kErrWhileWend);
  if (st.loops[(size_t)st.loopTop - 1].kind != kLoopWhile) return RaiseError(c, kErrLoopNotClosed);
  whileAgain(c);
}

// The statement keywords run from their token cache entry e at the program pointer, without a
// token read: if, endif, return in a routine, and next or wend when the innermost loop is of their
// kind (and, for next, of this frame). Returns kNotCached (nothing read) for the others and for
// what would raise an error at once, which the full path reports; else kRunGoesOn or the result
// that ends the run.
constexpr int kNotCached = -2;
int cachedKeyword(AppContext& c, const TokenCacheEntry& e) {
  InterpState& st = c.interp;
  CallFrame& f = CurrentFrame(st);
  int id = e.info.id;
  bool isNext = id == kIdNext;
  switch (id) {
    case kIdIf: if (f.ifDepth >= kMaxIfDepth) return kNotCached; break;
    case kIdEndIf: if (f.ifDepth == 0) return kNotCached; break;
    case kIdReturn: if (st.frame == 0) return kNotCached; break;
    case kIdNext:
    case kIdWend:
      if (st.loopTop == 0 || st.loops[(size_t)st.loopTop - 1].kind != (isNext ? kLoopFor : kLoopWhile) ||
          (isNext && f.loopsOwned == 0))
        return kNotCached;
      break;
    default: return kNotCached;
  }
  if (e.marker) NoteCachedMarker(c, st, e.marker);
  st.tok.at.prog = e.info.end;
  switch (id) {
    case kIdIf: ifStatement(c, e.info.operand); break;
    case kIdEndIf: endIf(c); break;
    case kIdReturn: return ReturnStatement(c, e.info.operand);
    case kIdNext: nextOf(c, st.loops[(size_t)st.loopTop - 1]); break; // checked above
    default: whileAgain(c); break;
  }
  return kRunGoesOn;
}

void breakStatement(AppContext& c, bool isContinue) {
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
      return jumpTo(st, e.resume);
    }
  }
  leaveLoop(c, e);
}

// --- Jumps and ends ------------------------------------------------------------------------------

void gotoStatement(AppContext& c) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  const Script& s = st.script;
  int32_t stored = t.operand;
  if (stored >= 0 && stored < s.textLen) return jumpTo(st, Cursor{s.text + stored, s.text, s.textLen});
  int type = GetToken(c);
  if (type != kTokLabel) {
    if (type != kTokNone) RaiseError(c, kErrUndefinedLabel);
    return;
  }
  const LabelEntry* e = t.operand >= 0 ? RoutineAt(c, t.operand) : nullptr;
  if (!e || e->kind != kRoutineLabel) e = RoutineAt(c, FindRoutine(c, std::string_view(t.text, (size_t)t.len)));
  if (!e || e->kind != kRoutineLabel)
    return RaiseErrorDetail(c, ErrorText(kErrUndefinedLabel), std::string_view(t.text, (size_t)t.len), kErrUndefinedLabel);
  jumpTo(st, Cursor{s.text + e->offset, s.text, s.textLen});
}

// end, "end if", "end sub", "end function". A bare end finishes the run (1) when no loop and no if
// is open.
int endStatement(AppContext& c) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  int type = GetToken(c);
  if (type == kTokCommand && t.id == kIdIf) return endIf(c), kRunGoesOn;
  if (type == kTokCommand && (t.id == kIdSub || t.id == kIdFunction || t.id == kIdFunctionI ||
                              t.id == kIdFunctionF || t.id == kIdFunctionS))
    return EndRoutine(c);
  if (type != kTokNone) PutBack(c);
  if (st.loopTop > 0) return RaiseError(c, kErrLoopNotClosed), kRunGoesOn;
  if (CurrentFrame(st).ifDepth > 0) return RaiseError(c, kErrEndifExpected), kRunGoesOn;
  return kRunEnded;
}

// exit or exit(code): the code becomes the exit status, the application closes.
int exitStatement(AppContext& c) {
  TokenState& t = c.interp.tok;
  int type = GetToken(c);
  bool paren = IsDelimiter(t, type, '(');
  if (!paren && type != kTokNone) PutBack(c);
  int32_t code = 0;
  type = GetToken(c);
  bool none = type == kTokEol || type == kTokFinished || type == kTokNone || IsDelimiter(t, type, ')');
  if (type != kTokNone) PutBack(c);
  if (!none && !EvalInt(c, code)) return kRunStopped;
  if (paren) {
    type = GetToken(c);
    if (!IsDelimiter(t, type, ')')) return RaiseError(c, kErrCloseParenExpected), kRunStopped;
  }
  c.run.exitCode = code;
  c.run.quit = 1;
  return kRunStopped;
}

// --- Output --------------------------------------------------------------------------------------

enum PrintTarget : int { kToPage, kToPrinter, kToFile };

void deliver(AppContext& c, int target, std::string_view text) {
  InterpState& st = c.interp;
  if (text.empty()) return;
  if (target == kToPrinter) return LogPrintf("%s", std::string(text).c_str());
  if (st.printSink) return st.printSink(c, text);
  ScriptLog(text);
}

struct PrintLine {
  AppContext& c;
  int target;
  size_t column = 0; // characters since the last line end

  void flush() {
    deliver(c, target, c.interp.printBuffer);
    c.interp.printBuffer.clear();
  }
  void add(std::string_view s) {
    std::string& b = c.interp.printBuffer;
    if (s.size() > kPrintBufferSize) return; // longer than the buffer: dropped
    if (b.size() + s.size() + kPrintFlushRoom > kPrintBufferSize) flush();
    b.append(s);
    size_t nl = s.rfind('\n');
    column = nl == std::string_view::npos ? column + s.size() : s.size() - nl - 1;
    if (nl != std::string_view::npos) flush();
  }
};

// A string item starts with a literal, a string variable or a string-valued built-in.
bool stringItem(AppContext& c) {
  TokenState& t = c.interp.tok;
  int type = GetToken(c);
  bool text = type == kTokQuote || type == kTokStrVar || (type == kTokCommand && t.row && (t.row->kind & kKindString));
  if (type != kTokNone) PutBack(c);
  return text;
}

void printStatement(AppContext& c, int target) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  if (target == kToFile) {
    int32_t handle;
    if (!EvalInt(c, handle)) return;
    if (handle < 0 || handle > 9) return RaiseError(c, kErrInvalidHandle);
    return RaiseError(c, kErrFileNotOpen); // no script file is ever open before the file layer
  }
  st.printBuffer.clear();
  PrintLine line{c, target};
  bool trailing = false; // the statement ended right after ';' or ','
  for (;;) {
    int type = GetToken(c);
    if (type == kTokNone) return;
    if (type == kTokFinished || (type == kTokEol && t.text[0] != ';')) {
      if (type == kTokFinished) PutBack(c);
      break;
    }
    if (type != kTokEol && !IsDelimiter(t, type, ',')) { // an item
      PutBack(c);
      if (stringItem(c)) {
        Value s;
        if (!EvalString(c, s)) return;
        line.add(s.view());
      } else {
        double d;
        if (!EvalReal(c, d)) return;
        char buf[kNumberTextMax];
        line.add(std::string_view(buf, (size_t)FormatRounded(buf, d)));
      }
      trailing = false;
      type = GetToken(c);
      if (type == kTokNone) return;
      if (type == kTokFinished || (type == kTokEol && t.text[0] != ';')) {
        if (type == kTokFinished) PutBack(c);
        break;
      }
      if (type != kTokEol && !IsDelimiter(t, type, ',')) return RaiseError(c, kErrSyntax);
    }
    if (type == kTokEol) line.add(std::string(8 - line.column % 8, ' ')); // ';' pads to a tab stop
    trailing = true;
  }
  if (!trailing) line.add(target == kToFile ? "\r\n" : "\n");
  line.flush();
}

// --- execcode ------------------------------------------------------------------------------------

// Runs text as plain program text in a nested run; the program pointer, the keyword flag and the
// loop stack (whose entries may point into the text) are restored afterwards.
int execCode(AppContext& c) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  int type = GetToken(c);
  if (!IsDelimiter(t, type, '(')) return type != kTokNone ? (RaiseError(c, kErrOpenParenExpected), kRunGoesOn) : kRunGoesOn;
  Value text;
  if (!EvalString(c, text)) return kRunGoesOn;
  std::string code = text.str();
  if (code.empty() || code.back() != '\n') code += '\n';
  std::string buffer = PadText(code);

  Cursor saved = t.at;
  bool keywordsOff = t.keywordsOff;
  int loopTop = st.loopTop, owned = CurrentFrame(st).loopsOwned, frame = st.frame;
  t.at = Cursor{buffer.data(), buffer.data(), (int32_t)code.size()};
  t.valid = false;
  t.keywordsOff = false;
  int rc = RunScript(c, buffer.data(), 0, -1, true);
  t.at = saved;
  t.valid = false;
  t.keywordsOff = keywordsOff;
  if (st.loopTop > loopTop && st.frame == frame) { // entries into the text that goes now
    st.loopTop = loopTop;
    CurrentFrame(st).loopsOwned = owned;
  }
  if (rc == kRunPageChange) return kRunPageChange;
  if (!c.run.quit && !st.error.number) {
    type = GetToken(c);
    if (!IsDelimiter(t, type, ')') && type != kTokNone) RaiseError(c, kErrCloseParenExpected);
  }
  return kRunGoesOn;
}

// --- Page requests -------------------------------------------------------------------------------

bool isDialogRequest(std::string_view page) {
  static const char* const names[] = {"#OPENDLG", "#SAVEASDLG", "#PICKDATE", "#PICKTIME", "#DIRDLG"};
  for (const char* n : names) {
    size_t len = std::strlen(n);
    if (page.size() != len) continue;
    size_t i = 0;
    while (i < len && (page[i] | 0x20) == (n[i] | 0x20)) ++i;
    if (i == len) return true;
  }
  return false;
}

int loadUrl(AppContext& c) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  if (!st.authenticated) return RaiseErrorDetail(c, "Error", "Not Authenticated.", kErrDbError), kRunStopped;
  Value page, arg;
  if (!EvalString(c, page)) return kRunStopped;
  int type = GetToken(c);
  if (IsDelimiter(t, type, ',')) {
    if (!EvalString(c, arg)) return kRunStopped;
  } else if (type != kTokNone) {
    PutBack(c);
  }
  std::string name = page.str();
  if (isDialogRequest(name)) {
    // The pickers and their answer messages belong to the platform dialogs, which this build
    // does not have: the request is answered as cancelled (no page change).
    LogPrintf("Yorv: %s not available\n", name.c_str());
    return kRunPageChange;
  }
  if (name.size() > kPendingPageMax) name.resize(kPendingPageMax);
  st.pendingPage = name;
  st.pagePending = true;
  return kRunPageChange;
}

int pageRequest(AppContext& c, int id) {
  InterpState& st = c.interp;
  if (id == kIdSubmit) {
    st.submitRequested = true;
    st.pagePending = true;
  } else {
    LogPrintf("Yorv: journal playback is not available\n");
  }
  return kRunPageChange;
}

// --- The loop ------------------------------------------------------------------------------------

// A keyword row used as a statement: built-ins with their parentheses optional and the result
// dropped. The intrinsics (sin, abs, ...: rows with no body, evaluated only inside expressions)
// and keywords without a statement meaning are unsupported (37) before anything after them is
// read.
void keywordStatement(AppContext& c) {
  const KeywordRow& row = *c.interp.tok.row;
  if (IsIntrinsic(row.id) || !(row.kind & (kKindString | kKindValue | kKindReal)))
    return RaiseErrorDetail(c, ErrorText(kErrUnsupportedFunction), row.name, kErrUnsupportedFunction);
  Value result;
  CallKeywordRow(c, row, result, false);
}

// The text ended. In a routine run that means the routine never returned.
int finished(AppContext& c, int mode) {
  InterpState& st = c.interp;
  if (mode != 0) {
    if (st.loopTop > 0) return RaiseError(c, kErrLoopNotClosed), kRunStopped;
    if (CurrentFrame(st).ifDepth > 0) return RaiseError(c, kErrEndifExpected), kRunStopped;
    return RaiseError(c, kErrEndsubExpected), kRunStopped;
  }
  return kRunEnded;
}

// Statements that are rare or long; the loop keeps only the frequent ones inline.
int commandStatement(AppContext& c, int id) {
  switch (id) {
    case kIdPrint: printStatement(c, kToPage); return kRunGoesOn;
    case kIdPprint: printStatement(c, kToPrinter); return kRunGoesOn;
    case kIdFprint: printStatement(c, kToFile); return kRunGoesOn;
    case kIdIff: iffStatement(c); return kRunGoesOn;
    case kIdElseIf: elseStatement(c, true); return kRunGoesOn;
    case kIdElse: elseStatement(c, false); return kRunGoesOn;
    case kIdEndIf: endIf(c); return kRunGoesOn;
    case kIdBreak:
    case kIdExitFor: breakStatement(c, false); return kRunGoesOn;
    case kIdContinue: breakStatement(c, true); return kRunGoesOn;
    case kIdGoto: gotoStatement(c); return kRunGoesOn;
    case kIdEnd: return endStatement(c);
    case kIdExit: return exitStatement(c);
    case kIdRem: SkipLine(c); return kRunGoesOn;
    case kIdDim: case kIdDimI: case kIdDimF: case kIdDimS: case kIdDimO: DimStatement(c, id); return kRunGoesOn;
    case kIdRedim: RedimStatement(c); return kRunGoesOn;
    case kIdExecCode: return execCode(c);
    case kIdLoadUrl: return loadUrl(c);
    case kIdSubmit: case kIdJplay: return pageRequest(c, id);
    case kIdSub: case kIdFunction: case kIdFunctionI: case kIdFunctionF: case kIdFunctionS: case kIdClass:
      SkipDefinition(c);
      return kRunGoesOn;
    case kIdEndClass: return kRunGoesOn;
    case kIdCall: CallStatement(c); return kRunGoesOn;
    case kIdReturn: return ReturnStatement(c, c.interp.tok.operand);
    case kIdEndSub: case kIdEndFunction: return EndRoutine(c);
    default: keywordStatement(c); return kRunGoesOn;
  }
}

// The rarer reasons to stop: the parent of a script thread stopped, or the statement limit.
bool mayGoOn(AppContext& c) {
  InterpState& st = c.interp;
  if (st.parent && (st.parent->interp.error.number || st.parent->run.quit)) return false;
  if (st.statementLimit && ++st.statements > st.statementLimit) {
    RaiseError(c, kErrInfiniteLoop);
    return false;
  }
  return true;
}

} // namespace

int RunStatements(AppContext& c, int mode) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  const bool watched = st.parent || st.statementLimit; // neither changes while a script runs
  for (;;) {
    if (st.error.number | c.run.quit | st.pagePending | st.abortExpr) return st.abortExpr ? kRunPageChange : kRunStopped;
    if (watched && !mayGoOn(c)) return kRunStopped;
    // The ends of the last statements, passed over in place: nothing stops on them.
    while (*t.at.prog == '\n' || *t.at.prog == ':') ++t.at.prog;
    if (const TokenCacheEntry* e = CachedAt(st)) { // the commonest statements, without a token read
      if (e->info.type == kTokCommand) {
        if (int rc = cachedKeyword(c, *e); rc != kNotCached) {
          if (rc != kRunGoesOn) return rc;
          continue;
        }
      }
    }
    switch (GetToken(c)) {
      case kTokEol:
      case kTokLabel: continue;
      case kTokVariable:
      case kTokStrVar: assignment(c); continue;
      case kTokCommand:
        switch (t.id) {
          case kIdNext: nextStatement(c); continue;
          case kIdIf: ifStatement(c, t.operand); continue;
          case kIdFor: forStatement(c); continue;
          case kIdWhile: whileStatement(c); continue;
          case kIdWend: wendStatement(c); continue;
          default:
            if (int rc = commandStatement(c, t.id); rc != kRunGoesOn) return rc;
            continue;
        }
      case kTokFinished: return finished(c, mode);
      case kTokNone: return st.abortExpr ? kRunPageChange : kRunStopped;
      default:
        RaiseErrorDetail(c, ErrorText(kErrSyntax), std::string_view(t.text, (size_t)t.len), kErrSyntax);
        return kRunStopped;
    }
  }
}

} // namespace yorv::script
