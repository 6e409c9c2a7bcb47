// The value rules of expressions (see operands.h).
#include "script/operands.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "script/code.h"
#include "script/errors.h"
#include "script/keywords.h"
#include "script/params.h"
#include "script/signature.h"
#include "script/state.h"

namespace yorv::script {

namespace {

// Operator spellings indexed by Op, like kPrec, with 22 entries each; index 0 is the empty entry,
// so "and" sits at 1 and "^" at 21.
constexpr const char* kOpText[] = {"",   "and", "or", "=", "<>", "<", ">", "<=", ">=", "<<", ">>",
                                   "<<<", ">>>", "+",  "-", "&",  "|", "*", "/",  "\\", "%",  "^"};

// Only the tag and the integer change; a text buffer the value holds stays attached, which is why
// textToInt settles the buffer before calling this.
inline void setInt(Value& v, int32_t i) {
  v.type = kTypeInt;
  v.integer = i;
}
inline void setReal(Value& v, double d) {
  v.type = kTypeDouble;
  v.real = d;
}

// IntArith updates l.integer in place; whenever it returns false the error raised is divide by
// zero.
void intOp(InterpState& st, Value& l, int32_t r, Op op) {
  if (!IntArith(l.integer, r, op)) RaiseError(st, kErrDivideByZero);
}

void realOp(InterpState& st, Value& l, double r, Op op) {
  if (!RealArith(l.real, r, op)) RaiseError(st, kErrDivideByZero);
}

// A String accumulator becomes the Int v. A text buffer of the default capacity stays for the
// accumulator's next text (a Scratch keeps it anyway); any other goes, so that a later text starts
// again from the default capacity.
void textToInt(Value& l, int32_t v) {
  // Same keep-or-drop rule as Scratch's destructor: a default-capacity buffer whose length is not
  // Text::kEscaped is only emptied.
  if (l.text.cap == kDefaultStringCapacity && l.text.len != Text::kEscaped) l.text.Clear();
  else l.text = Text{};
  setInt(l, v);
}

// The left is a String here, so a right operand that is not a String is refused, unlike ApplyOp's
// numeric left, which parses it.
void stringOp(InterpState& st, Value& l, Value& r, Op op) {
  if (r.type != kTypeString) return RaiseError(st, kErrStringOperator);
  switch (op) {
    case kOpAdd: AppendText(st, l.text, r.text); return;
    case kOpEq: case kOpNe: case kOpLt: case kOpGt: case kOpLe: case kOpGe:
      // Comparisons turn the String accumulator into the Int 1 or 0, e.g. "abc" < "abd" gives 1.
      return textToInt(l, CompareTexts(l.view(), r.view(), op));
    case kOpAnd:
    case kOpOr: {
      return textToInt(l, op == kOpAnd ? (l.integer != 0 && r.integer != 0) : (l.integer != 0 || r.integer != 0));
    }
    case kOpShl: case kOpShr: case kOpShl3: case kOpShr3:
      // The detail shows only the first character of the spelling, so "<<<" is shown as "<".
      return RaiseErrorDetail(st, "Unknown Operator", std::string_view(kOpText[op], 1), kErrUnknownOperator);
    default: return RaiseError(st, kErrStringOperator);
  }
}

} // namespace


namespace {

// The accumulator becomes a String, starting from the default capacity.
void makeText(Value& acc) {
  // Only a change of type touches the capacity: a larger buffer keeps its own, and a smaller or
  // zero one is raised to the default.
  if (acc.type != kTypeString) {
    acc.type = kTypeString;
    acc.text.cap = std::max(acc.text.cap, kDefaultStringCapacity);
  }
}

// A text value's contribution: the accumulator becomes a String holding it.
void textOperand(InterpState& st, Value& acc, const Text& text) {
  makeText(acc);
  AssignText(st, acc.text, text);
}

} // namespace

void SetAccText(InterpState& st, Value& acc, std::string_view s) {
  makeText(acc);
  AssignText(st, acc.text, s);
}

void StartLike(Value& r, const Value& acc) {
  r.type = acc.type;
  // Numeric temporaries need nothing more; a String temporary gets the default capacity for its
  // first text.
  if (acc.type == kTypeString) r.text.cap = kDefaultStringCapacity;
}

Number LiteralNumber(const char* text) {
  Number n;
  // Any '.' makes the literal a Double: "3.0" gives real 3.0, while "3" gives Int 3.
  if (std::strchr(text, '.')) {
    n.real = true;
    n.d = ParseReal(text);
  } else {
    n.i = ParseInt(text);
  }
  return n;
}

void NumberOperand(InterpState& st, Value& acc, std::string_view text, const Number& n) {
  // A String accumulator takes the literal's own text, not its parsed value, so "007" stays "007".
  if (acc.type == kTypeString) return SetAccText(st, acc, text);
  if (n.real) setReal(acc, n.d);
  else setInt(acc, n.i);
}

// L op R with the promotion rules: Int with Double makes both Double; a String on the right of
// a number is parsed as that number's type; a String on the left needs a String on the right.
void ApplyOp(InterpState& st, Value& l, Value& r, Op op) {
  if (l.type == kTypeString) return stringOp(st, l, r, op);
  if (r.type == kTypeString) {
    // The String is parsed as the left's type: 5 + "12" gives Int 17, and 2.5 + "1.5" gives Double
    // 4.0.
    if (l.type == kTypeInt) setInt(r, ParseInt(r.str()));
    else setReal(r, ParseReal(r.str()));
  }
  if (l.type == kTypeInt && r.type == kTypeInt) return intOp(st, l, r.integer, op);
  // Mixed Int and Double: the left is widened here and RealOf widens the right, so 1 / 2.0 gives
  // 0.5.
  if (l.type == kTypeInt) setReal(l, (double)l.integer);
  realOp(st, l, RealOf(r), op);
}

// A scalar's contribution: numbers keep their type in a numeric accumulator and are written
// "%.0f" in a String one; texts make the accumulator a String.
void ContributeScalar(InterpState& st, Value& acc, const Value& v) {
  if (v.type == kTypeString) return textOperand(st, acc, v.text);
  if (acc.type == kTypeString) {
    char buf[kNumberTextMax];
    int n = FormatRounded(buf, RealOf(v));
    return SetAccText(st, acc, std::string_view(buf, (size_t)n));
  }
  if (v.type == kTypeInt) setInt(acc, v.integer);
  else if (v.type == kTypeDouble) setReal(acc, v.real);
  else RaiseError(st, kErrNumericExpected);
}

void ContributeElement(InterpState& st, Value& acc, const ElementRef& ref) {
  switch (ref.type) {
    case kTypeInt: {
      Value v;
      setInt(v, *ElementInt(st, ref));
      return ContributeScalar(st, acc, v);
    }
    case kTypeDouble: {
      Value v;
      setReal(v, *ElementReal(st, ref));
      return ContributeScalar(st, acc, v);
    }
    case kTypeString: return textOperand(st, acc, *ElementText(st, ref));
    // A single character of a string: a null buffer or a NUL byte contributes the empty text
    // rather than a one-byte text holding 0.
    case kTypeStringChar: {
      Text* t = ElementText(st, ref);
      char ch = t->buf ? t->buf[ref.k] : 0;
      return SetAccText(st, acc, std::string_view(&ch, ch ? 1 : 0));
    }
    default: return;
  }
}

int32_t CompareTexts(std::string_view l, std::string_view r, Op op) {
  assert(IsComparison(op));
  // compare gives byte-wise order; each comparison op maps the sign of cmp to 1 or 0.
  int cmp = l.compare(r);
  return op == kOpEq ? cmp == 0 : op == kOpNe ? cmp != 0 : op == kOpLt ? cmp < 0
       : op == kOpGt ? cmp > 0 : op == kOpLe ? cmp <= 0 : cmp >= 0;
}

bool NumberRow(const KeywordRow& row) {
  // A String row is never a number row, even when it also carries the value or real bits.
  return !(row.kind & kKindString) && (row.kind & (kKindValue | kKindReal));
}

void CommandOperand(InterpState& st, Value& acc, const KeywordRow& row, const CallArgs* bound) {
  bool stringAcc = acc.type == kTypeString;
  // A row with none of the value bits cannot be an operand at all.
  if (!(row.kind & (kKindString | kKindValue | kKindReal))) {
    if (stringAcc) return RaiseError(st, kErrStringExpected);
    return RaiseErrorDetail(st, "unknown identifier.", row.name, kErrUnknownIdentifier);
  }
  if ((row.kind & kKindString) && !stringAcc) return RaiseError(st, kErrStringToNumeric);
  Value intrinsic;
  const Value* r = &intrinsic;
  // Intrinsics fill the local intrinsic; builtins return a pointer to their result, which may be
  // acc itself when a String accumulator is lent as the target. A failed call returns at once and
  // leaves acc unchanged here.
  if ((bound ? bound->rowCall->intrinsic : IsIntrinsic(row.id)) ? !CallIntrinsic(st, row, intrinsic, true, bound)
                          : !(r = CallBuiltin(st, row, true, bound, stringAcc ? &acc : nullptr)))
    return;
  const Value& result = *r;
  // When the builtin wrote straight into acc there is nothing left to copy.
  if (row.kind & kKindString) return r == &acc ? void() : textOperand(st, acc, result.text);
  char buf[kNumberTextMax];
  if (row.kind & kKindReal) {
    if (!stringAcc) return setReal(acc, RealOf(result));
    int n = FormatRounded(buf, RealOf(result));
    return SetAccText(st, acc, std::string_view(buf, (size_t)n));
  }
  // A Double result of an Int row goes through TruncToInt.
  int32_t i = result.type == kTypeDouble ? TruncToInt(result.real) : result.integer;
  if (!stringAcc) return setInt(acc, i);
  int n = std::snprintf(buf, sizeof buf, "%.0d", i);
  SetAccText(st, acc, std::string_view(buf, (size_t)n));
}
void ParenIntoText(InterpState& st, Value& acc, const Value& inner) {
  // Targets of capacity 10 bytes or less receive no text.
  if (acc.text.cap <= 10) return;
  char buf[kNumberTextMax];
  if (inner.type == kTypeInt) SetAccText(st, acc, std::string_view(buf, (size_t)FormatInt(buf, inner.integer)));
  else if (inner.type == kTypeDouble) SetAccText(st, acc, std::string_view(buf, (size_t)FormatFixed10(buf, inner.real)));
  else SetAccText(st, acc, inner.view());
}

void ApplyPrefix(InterpState& st, Value& acc, char op) {
  // Prefix operators never apply to a String; '+' matches neither branch and leaves the value
  // unchanged.
  if (acc.type == kTypeString) return RaiseError(st, kErrStringOperator);
  if (op == '-') {
    if (acc.type == kTypeInt) acc.integer = WrapSub(0, acc.integer);
    else acc.real = -acc.real;
  } else if (op == '!') {
    // '!' gives 1 for zero and 0 otherwise, keeping the value's Int or Double type.
    if (acc.type == kTypeInt) acc.integer = acc.integer == 0;
    else acc.real = acc.real == 0 ? 1.0 : 0.0;
  }
}

template <typename T>
int NumberResult(InterpState& st, const Value& acc, T& out) {
  // An Int target takes a Double through TruncToInt, a Double target takes it unchanged, and an
  // Int converts to either.
  if (acc.type == kTypeInt) out = acc.integer;
  else if (acc.type == kTypeDouble) out = std::is_same_v<T, double> ? acc.real : TruncToInt(acc.real);
  else return RaiseError(st, kErrNumericExpected), 0;
  return 1;
}
// Explicit instantiations for the two targets, Int and Double, since the template body lives only
// in this file.
template int NumberResult(InterpState&, const Value&, int32_t&);
template int NumberResult(InterpState&, const Value&, double&);

// Returns 1 when AssignText succeeds and 0 when it fails; numbers are first written as text, Int
// by FormatInt and Double by FormatRounded.
int StringResult(InterpState& st, const Value& acc, Value& out) {
  if (acc.type == kTypeString) return AssignText(st, out.text, acc.text) ? 1 : 0;
  char buf[kNumberTextMax];
  int n = acc.type == kTypeInt ? FormatInt(buf, acc.integer) : FormatRounded(buf, acc.real);
  return AssignText(st, out.text, std::string_view(buf, (size_t)n)) ? 1 : 0;
}

} // namespace yorv::script
