// Compiling an expression (see code.h): the text is read through GetToken exactly as the text
// reader reads it, function for function (evalExpr, climb, evalUnary, evalPrimary, the operands),
// and each step leaves a node instead of a value. Errors are only noted while compiling: an
// expression that raises one, that holds what is decided only by running it (computed names,
// form objects) or that passes a position marker keeps no tree, and its text is read each time.
#include <cassert>
#include <cstdlib>

#include "script/code.h"
#include "script/expr.h"
#include "script/keywords.h"
#include "script/operands.h"
#include "script/params.h"
#include "script/signature.h"
#include "script/state.h"
#include "script/statements.h"
#include "script/tokens.h"

namespace yorv::script {

namespace {

struct Compiler {
  InterpState& st;
  CodeUnit& unit;
  int maxDepth = 0;
  bool numeric = true; // no keyword row but a bound numeric built-in

  TokenState& tok() { return st.tok; }
  bool failed() const { return st.compileFailed; }
  Node* fail() {
    st.compileFailed = true;
    return nullptr;
  }
  Node* node(NodeKind kind, int depth) {
    Node& n = unit.nodes.emplace_back();
    n.kind = kind;
    n.depth = depth;
    return &n;
  }
  std::string_view keep(std::string_view s) { return unit.texts.emplace_back(s); }
  // A guard of the text reader opens at depth (evalExpr and climb each hold one).
  bool open(int depth) {
    maxDepth = std::max(maxDepth, depth);
    return depth <= kMaxEvalDepth || fail();
  }

  Node* expr(int minPrec, int first, int depth);
  Node* climb(Node* left, int minPrec, int depth);
  Node* unary(int type, int depth);
  Node* primary(int type, int depth);
  Node* operand(int type, int depth);
  Node* name(int type, int depth);
  Node* field(int depth);
  Node* command(int depth);
};

Node* Compiler::expr(int minPrec, int first, int depth) {
  if (!open(++depth)) return nullptr;
  int type = first >= 0 ? first : GetToken(st);
  Node* n = unary(type, depth);
  return failed() ? nullptr : climb(n, minPrec, depth);
}

Node* Compiler::climb(Node* left, int minPrec, int depth) {
  if (!open(++depth)) return nullptr;
  TokenState& t = tok();
  for (;;) {
    if (FastEnd(*t.at.prog)) return left;
    bool inPlace = kCharClass[(unsigned char)*SkipBlanks(t.at.prog)] & kChOperator;
    Op op = TakeOperator(st, minPrec);
    if (failed()) return nullptr;
    if (op == kOpNone) return left;
    Node* right = unary(GetToken(st), depth);
    if (!failed() && !FastEnd(*t.at.prog)) right = climb(right, RightPrec(op), depth);
    if (failed()) return nullptr;
    Node* b = node(NodeKind::kBinary, depth);
    b->op = op;
    b->opByToken = !inPlace;
    b->left = left;
    b->right = right;
    b->end = t.at.prog;
    if (op >= kOpShl && op <= kOpShr3) b->text = keep(std::string_view(t.text, (size_t)t.len)); // named by its error
    left = b;
  }
}

Node* Compiler::unary(int type, int depth) {
  TokenState& t = tok();
  char op = type == kTokDelimiter ? t.text[0] : 0;
  if (op != '-' && op != '+' && op != '!') return primary(type, depth);
  type = GetToken(st);
  if (type == kTokDelimiter && (t.text[0] == '-' || t.text[0] == '+' || t.text[0] == '!')) return fail();
  Node* inner = primary(type, depth);
  if (failed()) return nullptr;
  Node* n = node(NodeKind::kPrefix, depth);
  n->prefix = op;
  n->left = inner;
  return n;
}

Node* Compiler::primary(int type, int depth) {
  TokenState& t = tok();
  if (type != kTokDelimiter || t.text[0] != '(') return operand(type, depth);
  Node* inner = expr(1, -1, depth);
  if (failed()) return nullptr;
  if (!IsDelimiter(t, GetToken(st), ')')) return fail();
  Node* n = node(NodeKind::kParen, depth);
  n->left = inner;
  return n;
}

Node* Compiler::operand(int type, int depth) {
  TokenState& t = tok();
  switch (type) {
    case kTokNumber: {
      Node* n = node(NodeKind::kNumber, depth);
      n->start = t.start;
      n->text = keep(std::string_view(t.text, (size_t)t.len));
      n->num = LiteralNumber(t.text);
      n->end = t.at.prog;
      return n;
    }
    case kTokQuote: { // the numeric reading compares texts, and bails at other uses
      Node* n = node(NodeKind::kQuote, depth);
      n->start = t.start;
      n->text = keep(std::string_view(t.text, (size_t)t.len));
      n->end = t.at.prog;
      return n;
    }
    case kTokVariable:
    case kTokStrVar: return name(type, depth);
    case kTokCommand: return command(depth);
    default: return fail(); // the text reader raises its error here
  }
}

Node* Compiler::name(int type, int depth) {
  TokenState& t = tok();
  bool computed = t.len > 0 && t.text[t.len - 1] == '{' && (t.text[0] == '{' || (t.text[0] == '#' && t.text[1] == '{'));
  if (t.text[0] == '@') return field(depth);
  if (t.text[0] == '#' || computed) return fail();
  NameRef& ref = NewName(unit, t);
  Node* n = node(*t.at.prog == '(' ? NodeKind::kElement : NodeKind::kName, depth);
  n->name = &ref;
  n->start = t.start;
  n->tokenType = (int8_t)type;
  if (n->kind == NodeKind::kElement) { // indexes or arguments, each an expression of its own
    ++t.at.prog;
    if (*SkipBlanks(t.at.prog) == ')') { // no arguments: a call reads "()", an element fails
      t.at.prog = SkipBlanks(t.at.prog) + 1;
      n->end = t.at.prog;
      return n;
    }
    for (;;) {
      Node* arg = expr(1, -1, depth);
      if (failed()) return nullptr;
      const char* p = SkipBlanks(t.at.prog);
      if (*p != ',' && *p != ')') return fail();
      arg->bareArg = (arg->kind == NodeKind::kName || arg->kind == NodeKind::kNumber ||
                      (arg->kind == NodeKind::kCommand && !arg->withArgs)) &&
                     SkipBlanks(arg->end) == p;
      n->args.push_back(arg);
      t.at.prog = p + 1;
      if (*p == ')') break;
    }
  }
  n->end = t.at.prog;
  return n;
}

// A record-set field as FieldOperand reads it: the set and the name from the token, or the
// parenthesised selector, a String when its first token starts one.
Node* Compiler::field(int depth) {
  TokenState& t = tok();
  numeric = false;
  std::string_view token(t.text, (size_t)t.len);
  Node* n = node(NodeKind::kField, depth);
  n->start = t.start;
  n->fieldSet = (int8_t)FieldSet(token);
  n->text = keep(FieldMember(token));
  if (n->fieldSet < 0 || !n->text.empty() || *t.at.prog != '(') {
    n->end = t.at.prog;
    return n;
  }
  ++t.at.prog;
  int type = GetToken(st);
  if (failed()) return nullptr;
  n->selectorText = StringItemStart(t, type);
  PutBack(st);
  n->left = expr(1, -1, depth);
  if (failed()) return nullptr;
  const char* p = SkipBlanks(t.at.prog);
  if (*p != ')') return fail();
  t.at.prog = p + 1;
  n->end = t.at.prog;
  return n;
}

// A keyword row: the keyword, and a parenthesised argument list when one follows, bound when it
// can be (arguments) and otherwise run from the text. A row that could read arguments without
// parentheses is left to the text.
Node* Compiler::command(int depth) {
  TokenState& t = tok();
  bool wasNumeric = numeric;
  numeric = false;
  Node* n = node(NodeKind::kCommand, depth);
  n->row = t.row;
  n->start = t.start;
  n->text = keep(std::string_view(t.text, (size_t)t.len));
  const char* after = t.at.prog;
  const char* paren = SkipBlanks(after);
  if (*paren != '(') {
    if (!n->row->signature.empty()) return fail();
    if (IsIntrinsic(n->row->id) && GetToken(st) != kTokNone) PutBack(st); // they look for '(' with a read
    n->end = t.at.prog;
    return n;
  }
  n->withArgs = true;
  for (int open = 0;;) {
    int type = GetToken(st);
    if (type == kTokFinished || type == kTokNone || failed()) return fail();
    if (IsDelimiter(t, type, '(')) ++open;
    else if (IsDelimiter(t, type, ')') && --open == 0) break;
  }
  n->end = t.at.prog;
  n->call = BindArguments(st, unit, *n->row, after, n->text, n->end);
  if (n->call && NumberRow(*n->row)) numeric = wasNumeric; // the numeric reading calls it
  return n;
}

// Reads the expression at the program pointer into e. The token state is restored afterwards:
// compiling reads nothing the run will not read again.
void compile(InterpState& st, Expr& e) {
  TokenState saved = st.tok;
  st.tok.scanMode = ScanMode::kSkipping; // computed names are not evaluated: they only mark the expression
  st.compiling = true;
  st.compileFailed = false;
  Compiler k{st, UnitOf(st)};
  Node* root = k.expr(1, -1, 0);
  st.compiling = false;
  // A position marker read on the way would have to be noted where it lies: such an expression
  // (lines run together) is left to the text.
  if (!st.compileFailed && st.tok.positionAt == saved.positionAt) {
    e.root = root;
    e.end = st.tok.at.prog;
    e.maxDepth = k.maxDepth;
    e.numbersUpTo = k.numeric ? kMaxEvalDepth - k.maxDepth : -1;
    e.lone = (root->kind == NodeKind::kName || root->kind == NodeKind::kQuote) && FastEnd(*e.end);
    e.lastToken.assign(st.tok.text, (size_t)st.tok.len);
  }
  st.compileFailed = false;
  st.tok = saved;
}

} // namespace

const Expr* ExprAt(InterpState& st) {
  TokenState& t = st.tok;
  // While reading is stopped every token reads as nothing: compile when it can go on.
  if (!st.compile || t.at.base != st.script.text || st.compiling || ReadingStopped(st)) return nullptr;
  bool made;
  Expr& e = UnitOf(st).exprs[t.keywordsOff ? 1 : 0].At(t.at.prog, made);
  if (made) compile(st, e);
  return e.root ? &e : nullptr;
}

NameRef& NewName(CodeUnit& unit, const TokenState& t) {
  NameRef& ref = unit.names.emplace_back();
  ref.text = &unit.texts.emplace_back(t.text, (size_t)t.len);
  ref.name = *ref.text;
  ref.operand = t.operand;
  ref.after = t.at.prog;
  return ref;
}

// Each argument is compiled where the text reader reads it: after the keyword, its '(' or ','.
const CallArgs* BindArguments(InterpState& st, CodeUnit& unit, const KeywordRow& row, const char* after,
                              std::string_view keyword, const char* end) {
  TokenState& t = st.tok;
  const char* saved = t.at.prog;
  CallArgs a;
  a.after = after;
  const char* p = SkipBlanks(after);
  a.paren = *p == '(';
  if (a.paren && *SkipBlanks(p + 1) == ')') a.close = SkipBlanks(p + 1);
  const char* last = nullptr; // after the last argument
  for (const char* from = a.paren ? p + 1 : after; !a.close && !last;) {
    a.at.push_back(from);
    t.at.prog = from;
    bool compiling = st.compiling;
    st.compiling = false;
    const Expr* e = ExprAt(st);
    st.compiling = compiling;
    if (!e) break;
    a.exprs.push_back(e);
    p = SkipBlanks(e->end);
    if (*p == ',') from = p + 1;
    else if (a.paren && *p == ')') a.close = p;
    else if (a.paren) break;
    else last = p;
  }
  t.at.prog = saved;
  int given = (int)a.exprs.size();
  const char* stop = a.paren ? (a.close ? a.close + 1 : nullptr) : last;
  if (!stop || !TakesPlainArguments(row, given) || (!a.paren && given < RowArgumentCount(row))) return nullptr;
  if (end ? stop != end : !(*SkipBlanks(stop) == '\n' || *SkipBlanks(stop) == '\r' || *SkipBlanks(stop) == ':'))
    return nullptr;
  a.rowText = &unit.texts.emplace_back(keyword);
  a.rowCall = &RowCallOf(row);
  a.byName = ArgumentsByName(*a.rowCall, a.exprs);
  return &unit.calls.emplace_back(std::move(a));
}

void ForgetCode(InterpState& st) {
  if (!st.code) return;
  if (st.runDepth > 0) st.retiredCode.push_back(std::move(st.code));
  st.code.reset();
}

void ReleaseRetiredCode(InterpState& st) { st.retiredCode.clear(); }

} // namespace yorv::script
