// Compiled statements (see code.h). A statement is compiled the first time the main loop meets it:
// its fixed words are read once, its expressions compiled, its names bound to NameRefs. Running it
// then does what the text reader does after those reads. Where a compiled statement meets what its
// compiled form does not cover (a name that is no variable yet, which the text reader creates),
// it hands the statement back to the text before anything has happened.
#include <cassert>

#include "script/assign.h"
#include "script/blocks.h"
#include "script/calls.h"
#include "script/code.h"
#include "script/errors.h"
#include "script/expr.h"
#include "script/interp.h"
#include "script/keywords.h"
#include "script/params.h"
#include "script/program.h"
#include "script/operands.h"
#include "script/resolve.h"
#include "script/state.h"
#include "script/statements.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {

// Reads a statement's words in compile mode: errors only mark the statement as not compilable,
// and the token state is restored at the end.
struct StmtCompiler {
  InterpState& st;
  CodeUnit& unit;
  TokenState saved;

  StmtCompiler(InterpState& s, CodeUnit& u) : st(s), unit(u), saved(s.tok) {
    st.tok.scanMode = ScanMode::kSkipping;
    st.compiling = true;
    st.compileFailed = false;
  }
  ~StmtCompiler() {
    st.compiling = false;
    st.compileFailed = false;
    st.tok = saved;
  }
  bool ok() const { return !st.compileFailed; }
  bool fail() { return !(st.compileFailed = true); }

  // The next token, which must follow the last one with nothing but blanks between (a position
  // marker there would have to be noted when it runs).
  int next() {
    const char* from = SkipBlanks(st.tok.at.prog);
    int type = GetToken(st);
    if (st.tok.start != from) fail();
    return type;
  }
  bool word(int id) { return next() == kTokCommand && st.tok.id == id; }
  // The expression at the program pointer, compiled; the pointer moves past it.
  const Expr* expr() {
    st.compiling = false;
    const Expr* e = ExprAt(st);
    st.compiling = true;
    if (!e) return fail(), nullptr;
    st.tok.at.prog = e->end;
    st.tok.valid = false;
    return e;
  }
  NameRef* name() {
    TokenState& t = st.tok;
    if (t.text[0] == '#' || t.text[0] == '@' || t.text[t.len - 1] == '{') return fail(), nullptr;
    return &NewName(unit, t);
  }

  bool compile(Stmt& s);
  bool gotoTarget(Stmt& s);
  bool assignment(Stmt& s);
  void appendShape(Stmt& s);
  bool forStatement(Stmt& s);
  bool print(Stmt& s);
  bool call(Stmt& s);
};

bool StmtCompiler::assignment(Stmt& s) {
  TokenState& t = st.tok;
  if (!(s.name = name())) return false;
  if (*t.at.prog == '(') { // the indexes, read as ReadElement reads them
    s.kind = StmtKind::kAssignElement;
    ++t.at.prog;
    for (;;) {
      s.indexAt.push_back(t.at.prog);
      s.indexes.push_back(expr());
      if (!ok()) return false;
      const char* p = SkipBlanks(t.at.prog);
      if (*p != ',' && *p != ')') return false;
      t.at.prog = p + 1;
      if (*p == ')') break;
    }
    t.at.prog = SkipBlanks(t.at.prog);
  }
  const char* p = t.at.prog;
  if (p[0] != '=' || p[1] == '=') return false; // compound forms: the text
  s.value = p + 1;
  t.at.prog = s.value;
  s.expr = expr();
  if (ok() && s.kind == StmtKind::kAssign) appendShape(s);
  return ok();
}

void StmtCompiler::appendShape(Stmt& s) {
  TokenState& t = st.tok;
  const Node& root = *s.expr->root;
  if (root.kind != NodeKind::kBinary || root.op != kOpAdd || root.left->kind != NodeKind::kName ||
      !SameName(root.left->name->name.data(), s.name->name))
    return;
  const Node& r = *root.right;
  if (r.kind != NodeKind::kQuote && r.kind != NodeKind::kNumber && r.kind != NodeKind::kName &&
      r.kind != NodeKind::kElement && r.kind != NodeKind::kCommand)
    return;
  // Its tokens, read again: each must be one that reads only; the statement ends after them.
  std::vector<NameRef*> names;
  t.at.prog = r.start;
  t.valid = false;
  while (t.at.prog < r.end) {
    int type = GetToken(st);
    if (!ok()) return;
    bool reads = type == kTokNumber || type == kTokQuote || type == kTokDelimiter ||
                 (type == kTokCommand && (t.id == kIdAnd || t.id == kIdOr || RowReadsOnly(t.row)));
    if (type == kTokVariable || type == kTokStrVar) {
      // A global's name ('~') makes the variable when looked up: appendInPlace looks the names up
      // before the operand runs, so such a name is left to the general reading.
      NameRef* ref = t.text[0] == '~' ? nullptr : name();
      if (!ref) return;
      names.push_back(ref);
      reads = true;
    }
    if (!reads) return;
  }
  if (t.at.prog != r.end || r.end != s.expr->end || next() != kTokEol || !ok()) return;
  s.append = true;
  s.appendNames = std::move(names);
}

// The label is looked up as gotoStatement looks it up: the labels do not change while the script
// is loaded. One that is not there is the text's error.
bool StmtCompiler::gotoTarget(Stmt& s) {
  TokenState& t = st.tok;
  const Script& script = st.script;
  if (s.operand >= 0 && s.operand < script.textLen) {
    s.after = script.text + s.operand;
    return true;
  }
  if (next() != kTokLabel || !ok()) return false;
  const LabelEntry* e = t.operand >= 0 ? RoutineAt(script, t.operand) : nullptr;
  if (!e || e->kind != kRoutineLabel) e = RoutineAt(script, FindRoutine(st, std::string_view(t.text, (size_t)t.len)));
  if (!e || e->kind != kRoutineLabel) return false;
  s.after = script.text + e->offset;
  return ok();
}

bool StmtCompiler::forStatement(Stmt& s) {
  TokenState& t = st.tok;
  int type = next();
  if ((type != kTokVariable && type != kTokStrVar) || !(s.name = name())) return false;
  if (!IsDelimiter(t, next(), '=')) return false;
  ForParts& p = s.loop;
  p.first = t.at.prog;
  p.firstExpr = expr();
  if (!ok() || !word(kIdTo)) return false;
  p.limit = t.at.prog;
  p.limitExpr = expr();
  if (!ok()) return false;
  if (word(kIdStep)) {
    p.step = t.at.prog;
    p.stepExpr = expr();
  } else {
    PutBack(st);
  }
  if (!ok()) return false;
  type = next();
  p.body = type == kTokEol ? t.at.prog : t.start;
  return ok();
}

// Items and separators up to the token that ends the statement, read as printStatement reads
// them: an item is read from its first token, which decides whether it is a String.
bool StmtCompiler::print(Stmt& s) {
  TokenState& t = st.tok;
  for (;;) {
    int type = next();
    if (!ok() || type == kTokNone) return false;
    if (type == kTokFinished) { // left for the loop
      s.after = t.start;
      return true;
    }
    if (type == kTokEol && t.text[0] != ';') {
      s.after = t.at.prog;
      return true;
    }
    if (type == kTokEol || IsDelimiter(t, type, ',')) {
      s.print.push_back(PrintPart{nullptr, nullptr, false, t.text[0]});
      continue;
    }
    PrintPart item;
    item.at = t.start;
    item.text = StringItemStart(t, type);
    t.at.prog = t.start;
    t.valid = false;
    if (!(item.item = expr())) return false;
    s.print.push_back(item);
    const char* p = t.at.prog;
    type = next();
    if (!ok() || (type != kTokEol && type != kTokFinished && !IsDelimiter(t, type, ','))) return false;
    t.at.prog = p; // the separator or the end is read next round
    t.valid = false;
  }
}

// call name(args) of a sub (or a typed function) whose arguments bind from their nodes, as
// CallStatement calls it: the routine is found once (the labels do not change while the script
// is loaded); what it would fail on is left to the text.
bool StmtCompiler::call(Stmt& s) {
  TokenState& t = st.tok;
  if (next() != kTokVariable || !ok() || *t.at.prog != '(') return false;
  s.routine = FindRoutine(st, std::string_view(t.text, (size_t)t.len));
  const LabelEntry* e = RoutineAt(st.script, s.routine);
  if (!ok() || !e || e->kind == kRoutineLabel || e->kind == kRoutineFunction) return false;
  t.at.prog = t.start;
  t.valid = false;
  s.expr = expr();
  if (!ok()) return false;
  const Node& n = *s.expr->root;
  return n.kind == NodeKind::kElement && n.end == s.expr->end && CompiledArguments(*e, n);
}

bool StmtCompiler::compile(Stmt& s) {
  TokenState& t = st.tok;
  const char* from = t.at.prog;
  int type = GetToken(st);
  if (!ok()) return false;
  s.token = t.start;
  s.body = t.at.prog;
  s.operand = t.operand;
  // The marker read on the way from the statement's start; a token read again after it was put
  // back passes none, whatever the read it came from met.
  s.marker = t.cached && t.cached->at == from ? t.cached->marker : nullptr;
  if (!s.marker && SkipBlanks(from) != t.start) return false; // a marker the cache did not keep
  if (type == kTokVariable || type == kTokStrVar) {
    s.kind = StmtKind::kAssign;
    return assignment(s);
  }
  if (type != kTokCommand) return false;
  switch (t.id) {
    case kIdIf:
    case kIdElseIf:
      s.kind = t.id == kIdIf ? StmtKind::kIf : StmtKind::kElseIf;
      s.expr = expr();
      if (!ok() || !word(kIdThen)) return false;
      s.after = t.at.prog;
      return ok();
    case kIdElse: s.kind = StmtKind::kElse; return true;
    case kIdGoto: s.kind = StmtKind::kGoto; return gotoTarget(s);
    case kIdEndIf: s.kind = StmtKind::kEndIf; return true;
    case kIdEnd: // end if
      s.kind = StmtKind::kEndIf;
      if (!word(kIdIf)) return false;
      s.body = t.at.prog;
      return ok();
    case kIdFor: s.kind = StmtKind::kFor; return forStatement(s);
    case kIdNext:
      s.kind = StmtKind::kNext;
      type = next();
      s.after = type == kTokVariable || type == kTokStrVar ? t.at.prog : t.start;
      return ok();
    case kIdWhile:
      s.kind = StmtKind::kWhile;
      s.expr = expr();
      return ok();
    case kIdWend: s.kind = StmtKind::kWend; return true;
    case kIdCall: s.kind = StmtKind::kCall; return call(s);
    case kIdPrint:
    case kIdPprint:
      s.kind = StmtKind::kPrint;
      s.row = t.row;
      return print(s);
    case kIdReturn: {
      s.kind = StmtKind::kReturn;
      char ch = *SkipBlanks(t.at.prog); // a value follows (ReturnStatement looks the same way)
      if (ch && ch != '\n' && ch != '\r' && ch != ':' && ch != ';' && ch != '\'') s.expr = expr();
      return ok();
    }
    default: // a built-in as a statement, when keywordStatement would call it
      if (!t.row || !CallsAsStatement(*t.row)) return false;
      s.kind = StmtKind::kBuiltin;
      s.row = t.row;
      s.call = BindArguments(st, unit, *t.row, t.at.prog, std::string_view(t.text, (size_t)t.len), nullptr);
      return s.call && ok();
  }
}

// ExpectEnd, with its commonest case in place.
inline void endStatement(TokenState& t, InterpState& st) {
  char ch = *t.at.prog;
  if (ch == '\n' || ch == '\r' || ch == ':' || ch == ';') ++t.at.prog;
  else ExpectEnd(st);
}

// The text reads the statement: back to its first token (its marker is noted already).
int readText(TokenState& t, const Stmt& s) {
  t.at.prog = s.token;
  t.valid = false;
  return kReadText;
}

} // namespace

Stmt* StmtAt(InterpState& st) {
  TokenState& t = st.tok;
  if (!st.compile || t.at.base != st.script.text || st.compiling || ReadingStopped(st)) return nullptr;
  CodeUnit& unit = UnitOf(st);
  bool made;
  Stmt& s = unit.stmts[t.keywordsOff ? 1 : 0].At(t.at.prog, made);
  if (made) {
    StmtCompiler k(st, unit);
    if (!k.compile(s)) s = Stmt{};
  }
  return &s;
}

namespace {

// `t$ = t$ + operand` on a long t$ (see Stmt::append): -1 when it is not that now, with nothing done.
[[gnu::noinline]] int appendInPlace(InterpState& st, const Stmt& s, Value& out) {
  if (out.type != kTypeString || out.text.cap <= kDefaultStringCapacity) return -1;
  Variable* left = ResolveName(st, *s.expr->root->left->name);
  if (!left || &Val(left) != &out) return -1;
  for (NameRef* ref : s.appendNames)
    if (!ResolveName(st, *ref)) return -1; // a function, or nothing yet: the general reading decides
  Scratch r(st, true);
  if (!RunOperand(st, *s.expr, *s.expr->root->right, *r)) return -1;
  if (ExprFailed(st)) return 0;
  return AppendText(st, out.text, r->view()) ? 1 : 0;
}

// name = value
int runAssign(InterpState& st, const Stmt& s) {
  TokenState& t = st.tok;
  Variable* v = ResolveName(st, *s.name);
  if (!v) return st.error.number ? kRunGoesOn : readText(t, s); // the text creates it
  t.at.prog = s.value;
  Value& val = Val(v);
  Number n{val.type == kTypeDouble, 0, 0}; // the accumulator's value, as AssignScalar starts it
  int rc = IsNumericType(val.type) ? RunNumber(st, *s.expr, n) : s.append ? appendInPlace(st, s, val) : -1;
  if (rc > 0 && IsNumericType(val.type)) { // as AssignScalar, without a Value
    if (val.type == kTypeInt) PutInt(val, n.real ? TruncToInt(n.d) : n.i);
    else PutReal(val, n.real ? n.d : (double)n.i);
  } else if (rc < 0) {
    AssignScalar(st, v, s.expr);
  }
  if (!st.error.number) endStatement(t, st);
  return kRunGoesOn;
}

// name(index, ...) = value, as Assignment reads it: the indexes as EvalInt reads them, then the value.
int runAssignElement(InterpState& st, const Stmt& s) {
  TokenState& t = st.tok;
  Variable* v = ResolveName(st, *s.name);
  if (!v) return st.error.number ? kRunGoesOn : readText(t, s); // the text raises its error
  int32_t idx[kMaxDims + 1];
  int count = 0;
  for (size_t i = 0; i < s.indexes.size(); ++i) {
    if (count == kMaxDims + 1) return RaiseError(st, kErrDimsMismatch), kRunGoesOn;
    t.at.prog = s.indexAt[i];
    if (!EvalNumberAt(st, s.indexes[i], idx[count++])) return kRunGoesOn;
  }
  ElementRef ref;
  if (!ResolveElement(st, Val(v), ref, idx, count)) return kRunGoesOn;
  t.at.prog = s.value;
  Number n{ref.type == kTypeDouble, 0, 0}; // as AssignElement starts its accumulator
  int rc = ref.type == kTypeInt || ref.type == kTypeDouble ? RunNumber(st, *s.expr, n) : -1;
  if (rc > 0) {
    if (ref.type == kTypeInt) *ElementInt(st, ref) = n.real ? TruncToInt(n.d) : n.i;
    else *ElementReal(st, ref) = n.real ? n.d : (double)n.i;
  } else if (rc < 0) {
    AssignElement(st, ref, "=", s.expr);
  }
  if (!st.error.number) endStatement(t, st);
  return kRunGoesOn;
}

[[gnu::noinline]] int runFor(InterpState& st, const Stmt& s) {
  Variable* v = ResolveName(st, *s.name);
  if (!v) return st.error.number ? kRunGoesOn : readText(st.tok, s);
  RunFor(st, s.operand, v, s.loop, &s.jump);
  return kRunGoesOn;
}

} // namespace

namespace {

// Runs one compiled statement: kRunGoesOn, a result that ends the run, or kReadText when the text
// must read it after all (the program pointer is then on its first token).
inline int runStmt(InterpState& st, const Stmt& s) {
  TokenState& t = st.tok;
  assert(s.kind != StmtKind::kText);
  assert(t.at.base == st.script.text && s.token >= t.at.base && s.body <= t.at.base + t.at.len + kBufferPadding);
  if (s.marker) NoteCachedMarker(st, s.marker);
  t.at.prog = s.body;
  t.valid = false;
  switch (s.kind) {
    case StmtKind::kAssign: return runAssign(st, s);
    case StmtKind::kAssignElement: return runAssignElement(st, s);
    case StmtKind::kIf: IfStatement(st, s.operand, s.expr, s.after, &s.jump); return kRunGoesOn;
    case StmtKind::kElseIf: ElseStatement(st, true, s.operand, s.expr, s.after, &s.jump); return kRunGoesOn;
    case StmtKind::kElse: ElseStatement(st, false, s.operand, nullptr, nullptr, &s.jump); return kRunGoesOn;
    case StmtKind::kGoto: JumpTo(st, Cursor{s.after, st.script.text, st.script.textLen}); return kRunGoesOn;
    case StmtKind::kEndIf: EndIf(st); return kRunGoesOn;
    case StmtKind::kFor: return runFor(st, s);
    case StmtKind::kNext: NextStatement(st, s.after); return kRunGoesOn;
    case StmtKind::kWhile: WhileStatement(st, s.operand, s.expr, &s.jump); return kRunGoesOn;
    case StmtKind::kWend: WendStatement(st); return kRunGoesOn;
    case StmtKind::kReturn: return ReturnStatement(st, s.operand, s.expr, &s.jump);
    case StmtKind::kPrint: RunPrint(st, s); return kRunGoesOn;
    case StmtKind::kCall: {
      const Node& n = *s.expr->root;
      t.at.prog = n.name->after; // as after the name read
      t.lastText = n.name->text;
      st.compiledCall = &n;
      st.compiledCallBase = st.evalDepth - n.depth;
      CallRoutine(st, s.routine, CallMode::kStatement, false);
      return kRunGoesOn;
    }
    case StmtKind::kBuiltin:
      t.lastText = s.call->rowText; // the keyword is the token read
      CallBuiltin(st, *s.row, false, s.call);
      return kRunGoesOn;
    case StmtKind::kText: break;
  }
  return readText(t, s);
}

} // namespace

int RunCompiled(InterpState& st, StmtChain& chain, bool watched) {
  TokenState& t = st.tok;
  // The chain lives in locals while the statements run (the calls they make cannot reach it) and
  // is handed back when the run stops.
  Stmt* last = chain.last;
  const CodeUnit* lastUnit = chain.unit;
  int rc;
  for (;;) {
    if (st.stop) {
      rc = st.stop & kStopAbort ? kRunPageChange : kRunStopped;
      break;
    }
    if (watched && !MayGoOn(st)) {
      rc = kRunStopped;
      break;
    }
    // A successor is keyed by where the last statement left the pointer, before the ends of
    // statements that follow it (line ends, ':'), which nothing stops on.
    const CodeUnit* unit = st.code.get();
    const char* at = t.at.prog;
    if (lastUnit != unit) last = nullptr;
    Stmt* s;
    if (last && last->nextAt[0] == at) {
      s = last->next[0];
    } else if (last && last->nextAt[1] == at) {
      s = last->next[1];
    } else {
      while (*t.at.prog == '\n' || *t.at.prog == ':') ++t.at.prog;
      if ((s = StmtAt(st)) && last) {
        int k = last->next[0] ? 1 : 0;
        last->next[k] = s;
        last->nextAt[k] = at;
      }
    }
    last = s;
    lastUnit = unit;
    if (!s || s->kind == StmtKind::kText) {
      while (*t.at.prog == '\n' || *t.at.prog == ':') ++t.at.prog;
      rc = kReadText;
      break;
    }
    if ((rc = runStmt(st, *s)) != kRunGoesOn) break;
  }
  chain = StmtChain{last, lastUnit};
  return rc;
}

} // namespace yorv::script
