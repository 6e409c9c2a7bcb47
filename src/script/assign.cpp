// Assignments: to a scalar, to an element or a character, the compound forms (+=, ++, ...) and
// whole arrays.
#include "script/assign.h"

#include <cstring>
#include <string>

#include "script/code.h"
#include "script/errors.h"
#include "script/expr.h"
#include "script/form_refs.h"
#include "script/program.h"
#include "script/resolve.h"
#include "script/state.h"
#include "script/statements.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {

// A sub named as a statement wants `call` (73); a function wants to be assigned (74); anything
// else is an undefined label (7).
void notAStatement(InterpState& st, const std::string& name) {
  int r = FindRoutine(st, name);
  const LabelEntry* e = RoutineAt(st, r);
  // An entry whose kind has the low bit set raises kErrCallMissing; function kinds raise
  // kErrFunctionsAssigned; no entry at all gives the undefined-label error with the name.
  if (e && (e->kind & 1)) return RaiseError(st, kErrCallMissing);
  if (e && IsFunctionKind(e->kind)) return RaiseError(st, kErrFunctionsAssigned);
  RaiseErrorDetail(st, ErrorText(kErrUndefinedLabel), name, kErrUndefinedLabel);
}

// The operator of a compound assignment after a name: "+=", "<<=", "++", ... Reads it (the first
// character is the current token) and returns its spelling for ApplyOperator, "=" for a plain
// assignment, or null when no assignment operator follows.
const char* assignmentOperator(InterpState& st) {
  TokenState& t = st.tok;
  const char* p = t.at.prog;
  char ch = t.text[0];
  // Moves past the rest of the operator and returns its spelling without the trailing "=", which
  // is the form ApplyOperator expects.
  auto take = [&](int n, const char* op) {
    t.at.prog += n;
    return op;
  };
  switch (ch) {
    case '=': return "=";
    // For "x+=1" the current token is '+', p points at "=1", and take(1) steps past the '=' to
    // return "+"; "++" returns "++" and reads no expression.
    case '+': return *p == '=' ? take(1, "+") : *p == '+' ? take(1, "++") : nullptr;
    case '-': return *p == '=' ? take(1, "-") : *p == '-' ? take(1, "--") : nullptr;
    case '%': case '&': case '*': case '/': case '\\': case '^': case '|': {
      static const char kChars[] = "%&*/\\^|";
      static const char* const kOps[] = {"%", "&", "*", "/", "\\", "^", "|"};
      // The character's position in kChars picks its spelling: '\\' at index 4 gives "\\".
      return *p == '=' ? take(1, kOps[std::strchr(kChars, ch) - kChars]) : nullptr;
    }
    case '<':
      // "<<=" shows as '<' followed by "<="; "<<<=" fails the first test because its p[1] is '<'.
      // A lone "<=" matches neither, so a comparison is never taken as an assignment.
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
bool compoundNumber(InterpState& st, Value& target, int type, const char* op) {
  // The operation runs on copies, so target stays unchanged when the right side or the operator
  // fails.
  Value l, r;
  l.type = type;
  if (type == kTypeInt) l.integer = target.integer;
  else l.real = target.real;
  r.type = type;
  // ++ and -- read no expression; both fields of r are set to 1 so the step suits either type.
  if (op[0] == '+' && op[1] == '+') op = "+", r.integer = 1, r.real = 1;
  else if (op[0] == '-' && op[1] == '-') op = "-", r.integer = 1, r.real = 1;
  else if (type == kTypeInt ? !EvalInt(st, r.integer) : !EvalReal(st, r.real)) return false;
  if (!ApplyOperator(st, l, r, op)) return false;
  // The result is stored by the type ApplyOperator left in l.
  if (l.type == kTypeInt) PutInt(target, l.integer);
  else StoreNumber(target, l.real);
  return true;
}

// A lone array name on the right (e: the expression compiled there, or null to read the text): the
// whole array is copied. Nothing is read when it is not one.
bool endsLoneName(char next) {
  // A lone array name has to be followed directly by end of line, ':', ';', an apostrophe or the
  // end of the text.
  return next == '\n' || next == '\r' || next == ':' || next == ';' || next == 0 || next == '\'';
}

Variable* loneArray(InterpState& st, const Expr* e) {
  TokenState& t = st.tok;
  if (e) {
    const Node& n = *e->root;
    // With a compiled expression, the root must be a bare name; the read position moves only when
    // an array is found.
    if (n.kind != NodeKind::kName || !endsLoneName(*n.end)) return nullptr;
    Variable* v = FindVariable(st, n.name->name, n.name->operand, false);
    if (!v || !IsArrayType(Val(v).type)) return nullptr;
    t.at.prog = e->end;
    return v;
  }
  int type = GetToken(st);
  // Without one, the next token is read; '#' and '@' names never count, and any token read is put
  // back so the caller reads the expression from its start.
  if ((type == kTokVariable || type == kTokStrVar) && t.text[0] != '#' && t.text[0] != '@' && endsLoneName(*t.at.prog)) {
    Variable* v = FindVariable(st, std::string_view(t.text, (size_t)t.len), t.operand, false);
    if (v && IsArrayType(Val(v).type)) return v;
  }
  if (type != kTokNone) PutBack(st);
  return nullptr;
}

void copyArray(InterpState& st, Variable* target, Variable* source) {
  Value& dst = Val(target);
  // CopyValue overwrites the whole Value, so the target's scope is saved and restored; otherwise
  // the copy would take the source's scope.
  int scope = dst.scope;
  CopyValue(st, dst, Val(source));
  dst.scope = scope;
}

} // namespace

void AssignScalar(InterpState& st, Variable* v, const Expr* e) {
  Value& val = Val(v);
  switch (val.type) {
    case kTypeInt: {
      int32_t i;
      Variable* array = nullptr;
      // EvalIntAt reports a lone array name on the right through array, and the whole array is
      // copied instead of a number being stored.
      if (!EvalIntAt(st, e, i, &array)) return;
      if (array) return copyArray(st, v, array);
      PutInt(val, i);
      return;
    }
    case kTypeDouble: {
      double d;
      Variable* array = nullptr;
      if (!EvalRealAt(st, e, d, &array)) return;
      if (array) return copyArray(st, v, array);
      PutReal(val, d);
      return;
    }
    case kTypeString: {
      if (Variable* array = loneArray(st, e)) return copyArray(st, v, array);
      AssignStringAt(st, e, val);
      return;
    }
    // An array target takes only a whole array; any other right side raises kErrDimsMismatch.
    default:
      if (Variable* array = loneArray(st, e)) return copyArray(st, v, array);
      RaiseError(st, kErrDimsMismatch);
  }
}

void AssignElement(InterpState& st, const ElementRef& ref, const char* op, const Expr* e) {
  bool plain = op[0] == '=';
  switch (ref.type) {
    case kTypeInt: {
      if (plain) {
        int32_t i;
        if (EvalIntAt(st, e, i)) *ElementInt(st, ref) = i;
        return;
      }
      Value cell;
      PutInt(cell, *ElementInt(st, ref));
      if (compoundNumber(st, cell, kTypeInt, op)) *ElementInt(st, ref) = cell.integer;
      return;
    }
    case kTypeDouble: {
      if (plain) {
        double d;
        if (EvalRealAt(st, e, d)) *ElementReal(st, ref) = d;
        return;
      }
      Value cell;
      cell.type = kTypeDouble;
      PutReal(cell, *ElementReal(st, ref));
      if (compoundNumber(st, cell, kTypeDouble, op)) *ElementReal(st, ref) = cell.real;
      return;
    }
    case kTypeString: {
      // String elements accept only "=" and "+="; "+=" appends the right side to the element's
      // text.
      if (!plain && std::strcmp(op, "+") != 0) return RaiseError(st, kErrStringOperator);
      Value s;
      if (!EvalStringAt(st, e, s)) return;
      Text* t = ElementText(st, ref);
      if (plain) {
        AssignElementText(st, *t, s.view());
      } else {
        std::string joined = std::string(t->view()) + std::string(s.view());
        AssignElementText(st, *ElementText(st, ref), joined);
      }
      return;
    }
    case kTypeStringChar: {
      // A single character accepts only plain assignment and takes the first byte of the right
      // side.
      if (!plain) return RaiseError(st, kErrStringOperator);
      Value s;
      if (!EvalStringAt(st, e, s)) return;
      Text* t = ElementText(st, ref);
      // An error raised during the evaluation, or a text that cannot be materialised, leaves the
      // byte unwritten.
      if (st.error.number || !MaterialiseText(st, *t)) return;
      t->data()[ref.k] = s.str()[0]; // may cut the text or join it to old bytes behind its end
      return;
    }
    default: return;
  }
}

// A statement that starts with a name: assignment, element assignment, compound form, or one of
// the errors for names that cannot start a statement.
void Assignment(InterpState& st) {
  TokenState& t = st.tok;
  // Names starting with '#' are form statements, and '@' fields cannot be assigned at all.
  if (t.text[0] == '#') return FormStatement(st);
  if (t.text[0] == '@') return RaiseError(st, kErrFieldsReadonly);
  Variable* v = TokenVariable(st);
  // A null v without an error means an unknown name; its text is kept so a plain assignment can
  // create it later.
  if (!v && st.error.number) return;
  std::string name;
  int32_t operand = t.operand;
  if (!v) name.assign(t.text, (size_t)t.len);

  if (*t.at.prog == '(') {
    if (!v) {
      // Unknown name followed by '(': a routine of that name gets the routine-specific error,
      // anything else is Variable Not Found.
      if (FindRoutine(st, name) >= 0) return notAStatement(st, name);
      return RaiseErrorDetail(st, "Variable Not Found", name, kErrVariableNotFound);
    }
    ElementRef ref;
    if (!ReadElement(st, Val(v), ref)) return;
    const char* p = SkipBlanks(t.at.prog);
    // p[1] != '=' keeps "==" from being read as an assignment; this path skips the tokenizer.
    if (p[0] == '=' && p[1] != '=') { // the plain assignment, without a token read
      t.at.prog = p + 1;
      AssignElement(st, ref, "=", ExprAt(st));
      if (!st.error.number) ExpectEnd(st);
      return;
    }
    int type = GetToken(st);
    const char* op = type == kTokDelimiter ? assignmentOperator(st) : nullptr;
    if (!op) {
      if (type == kTokDelimiter) return RaiseErrorDetail(st, "Unknown Operator", std::string_view(t.text, 1), kErrUnknownOperator);
      return RaiseError(st, kErrEqualsExpected);
    }
    // "++" and "--" are refused on string elements with kErrNumericExpected before any evaluation.
    bool step = (op[0] == '+' || op[0] == '-') && op[1] == op[0];
    if (step && ref.type != kTypeInt && ref.type != kTypeDouble) return RaiseError(st, kErrNumericExpected);
    AssignElement(st, ref, op, ExprAt(st));
    if (!st.error.number) ExpectEnd(st);
    return;
  }

  const char* p = t.at.prog;
  // Only existing variables take this fast path; a new name goes through the token path so that
  // "=" can create it at 1044.
  if (p[0] == '=' && p[1] != '=' && v) { // the plain assignment to a known variable
    t.at.prog = p + 1;
    AssignScalar(st, v, ExprAt(st));
    if (!st.error.number) ExpectEnd(st);
    return;
  }
  int type = GetToken(st);
  const char* op = type == kTokDelimiter ? assignmentOperator(st) : nullptr;
  if (!op) {
    // A name with nothing after it raises no error here.
    if (type == kTokNone) return;
    if (!v) return notAStatement(st, name);
    if (type == kTokDelimiter) return RaiseErrorDetail(st, "Unknown Operator", std::string_view(t.text, 1), kErrUnknownOperator);
    // A known variable followed by something other than an operator raises the undefined-label
    // error with the variable's name.
    return RaiseErrorDetail(st, ErrorText(kErrUndefinedLabel), std::string_view(v->name), kErrUndefinedLabel);
  }
  if (op[0] == '=') {
    // Only plain "=" creates a variable, with the type ImplicitType gives the name; "y += 1" on an
    // unknown y raises kErrNumericExpected instead.
    if (!v && !(v = CreateVariable(st, name, operand, ImplicitType(st, name), false))) return;
    AssignScalar(st, v, ExprAt(st));
  } else {
    if (!v) return RaiseError(st, kErrNumericExpected);
    Value& val = Val(v);
    if (val.type == kTypeString) {
      if (std::strcmp(op, "+") != 0) return RaiseError(st, kErrStringOperator);
      Value s;
      // String "+=" appends to the variable's text in place.
      if (EvalString(st, s)) AppendText(st, val.text, s.view());
    } else if (val.type == kTypeInt || val.type == kTypeDouble) {
      compoundNumber(st, val, val.type, op);
    } else {
      return RaiseError(st, kErrDimsMismatch);
    }
  }
  if (!st.error.number) ExpectEnd(st);
}

} // namespace yorv::script
