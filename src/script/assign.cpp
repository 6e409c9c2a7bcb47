// Assignments: to a scalar, to an element or a character, the compound forms (+=, ++, ...) and
// whole arrays.
#include "script/assign.h"

#include <cstring>
#include <string>

#include "host/context.h"
#include "script/code.h"
#include "script/errors.h"
#include "script/expr.h"
#include "script/program.h"
#include "script/resolve.h"
#include "script/statements.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {

// A sub named as a statement wants `call` (73); a function wants to be assigned (74); anything
// else is an undefined label (7).
void notAStatement(AppContext& c, const std::string& name) {
  int r = FindRoutine(c, name);
  const LabelEntry* e = RoutineAt(c, r);
  if (e && (e->kind & 1)) return RaiseError(c, kErrCallMissing);
  if (e && IsFunctionKind(e->kind)) return RaiseError(c, kErrFunctionsAssigned);
  RaiseErrorDetail(c, ErrorText(kErrUndefinedLabel), name, kErrUndefinedLabel);
}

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

// A lone array name on the right (e: the expression compiled there, or null to read the text): the
// whole array is copied. Nothing is read when it is not one.
bool endsLoneName(char next) {
  return next == '\n' || next == '\r' || next == ':' || next == ';' || next == 0 || next == '\'';
}

Variable* loneArray(AppContext& c, const Expr* e) {
  TokenState& t = c.interp.tok;
  if (e) {
    const Node& n = *e->root;
    if (n.kind != NodeKind::kName || !endsLoneName(*n.end)) return nullptr;
    Variable* v = FindVariable(c, n.name->name, n.name->operand, false);
    if (!v || !IsArrayType(Val(v).type)) return nullptr;
    t.at.prog = e->end;
    return v;
  }
  int type = GetToken(c);
  if ((type == kTokVariable || type == kTokStrVar) && t.text[0] != '#' && t.text[0] != '@' && endsLoneName(*t.at.prog)) {
    Variable* v = FindVariable(c, std::string_view(t.text, (size_t)t.len), t.operand, false);
    if (v && IsArrayType(Val(v).type)) return v;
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

} // namespace

void AssignScalar(AppContext& c, Variable* v, const Expr* e) {
  Value& val = Val(v);
  switch (val.type) {
    case kTypeInt: {
      int32_t i;
      Variable* array = nullptr;
      if (!EvalIntAt(c, e, i, &array)) return;
      if (array) return copyArray(c, v, array);
      PutInt(val, i);
      return;
    }
    case kTypeDouble: {
      double d;
      Variable* array = nullptr;
      if (!EvalRealAt(c, e, d, &array)) return;
      if (array) return copyArray(c, v, array);
      PutReal(val, d);
      return;
    }
    case kTypeString: {
      if (Variable* array = loneArray(c, e)) return copyArray(c, v, array);
      AssignStringAt(c, e, val);
      return;
    }
    default:
      if (Variable* array = loneArray(c, e)) return copyArray(c, v, array);
      RaiseError(c, kErrDimsMismatch);
  }
}

void AssignElement(AppContext& c, const ElementRef& ref, const char* op, const Expr* e) {
  bool plain = op[0] == '=';
  switch (ref.type) {
    case kTypeInt: {
      if (plain) {
        int32_t i;
        if (EvalIntAt(c, e, i)) *ElementInt(c, ref) = i;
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
        if (EvalRealAt(c, e, d)) *ElementReal(c, ref) = d;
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
      if (!EvalStringAt(c, e, s)) return;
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
      if (!EvalStringAt(c, e, s)) return;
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
void Assignment(AppContext& c) {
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
      AssignElement(c, ref, "=", ExprAt(c));
      if (!st.error.number) ExpectEnd(c);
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
    AssignElement(c, ref, op, ExprAt(c));
    if (!st.error.number) ExpectEnd(c);
    return;
  }

  const char* p = t.at.prog;
  if (p[0] == '=' && p[1] != '=' && v) { // the plain assignment to a known variable
    t.at.prog = p + 1;
    AssignScalar(c, v, ExprAt(c));
    if (!st.error.number) ExpectEnd(c);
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
    AssignScalar(c, v, ExprAt(c));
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
  if (!st.error.number) ExpectEnd(c);
}

} // namespace yorv::script
