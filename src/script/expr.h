// Expressions: recursive descent straight over the token stream with one accumulator Value whose
// type the caller chooses and the operands change. The three entry points, array element access
// shared with assignments, and the built-ins evaluated without a handler (the intrinsics).
#pragma once
#include <cstdint>

#include "script/value.h"

namespace yorv::script {

struct InterpState;
struct Variable;
struct KeywordRow;

// Each reads one expression from the program pointer and leaves it on the token after it.
// They return 1, or 0 with an error pending. A lone numeric array name is handed back through
// `array` when the caller passes one; otherwise it raises error 83.
//   EvalInt:    Int accumulator; a Double result is truncated; a String raises error 60.
//   EvalReal:   Double accumulator; an Int result is converted; a String raises error 60.
//   EvalString: String accumulator; Int results as "%d", Double as "%.0f". `out` becomes a String
//               holding the result (its capacity grows by the string rules).
int EvalInt(InterpState& st, int32_t& out, Variable** array = nullptr);
int EvalReal(InterpState& st, double& out, Variable** array = nullptr);
int EvalString(InterpState& st, Value& out);
// Evaluates a string expression into the String value of a variable, as assigning it does.
int AssignString(InterpState& st, Value& target);

// The same for the expression at the program pointer whose compiled form is already known: e is
// what ExprAt (code.h) gave there, null to read the text.
struct Expr;
int EvalIntAt(InterpState& st, const Expr* e, int32_t& out, Variable** array = nullptr);
int EvalRealAt(InterpState& st, const Expr* e, double& out, Variable** array = nullptr);
int EvalStringAt(InterpState& st, const Expr* e, Value& out);
int AssignStringAt(InterpState& st, const Expr* e, Value& target);

// One element of an array, or one character of a string, addressed by an index list. It keeps
// the value and the index rather than a pointer: evaluating a right-hand side may reallocate the
// storage, so the element is looked up again (and checked) when it is written.
struct ElementRef {
  Value* v = nullptr;
  int type = kTypeNone;    // kTypeInt, kTypeDouble, kTypeString (whole element) or kTypeStringChar
  int32_t index = 0;       // element index (row-major); unused for a scalar string's character
  int32_t k = -1;          // character index for kTypeStringChar
};

// Reads "(i [, j ...])" after a variable name and resolves it against v: errors 58 (a numeric
// scalar), 83 (index count), 20 (bounds), 17 (missing ")"). Returns 1 or 0.
int ReadElement(InterpState& st, Value& v, ElementRef& ref);

// Resolves the n indexes already read (n <= kMaxDims + 1) against v, with the errors of
// ReadElement after the ')'.
int ResolveElementSlow(InterpState& st, Value& v, ElementRef& ref, const int32_t* idx, int n);
// The common a(i): one index within the bounds of a one-dimensional numeric array.
inline bool PlainElement(const Value& v, const int32_t* idx, int n) {
  return n == 1 && (v.type == kTypeIntArray || v.type == kTypeDoubleArray) && v.dims[1] == 0 && idx[0] >= 0 &&
         idx[0] < v.dims[0];
}
inline int ResolveElement(InterpState& st, Value& v, ElementRef& ref, const int32_t* idx, int n) {
  if (PlainElement(v, idx, n)) {
    ref.v = &v;
    ref.type = v.type == kTypeIntArray ? kTypeInt : kTypeDouble;
    ref.index = idx[0];
    return 1;
  }
  return ResolveElementSlow(st, v, ref, idx, n);
}

// The storage an ElementRef stands for now; when the array changed, error 20 and a scratch cell,
// so that callers can store without checking first.
int32_t* StaleIntElement(InterpState& st);
double* StaleRealElement(InterpState& st);
inline int32_t* ElementInt(InterpState& st, const ElementRef& ref) {
  const Value& v = *ref.v;
  if (v.type == kTypeIntArray && v.elems && ref.index >= 0 && (size_t)ref.index < v.elems->ints.size())
    return &v.elems->ints[(size_t)ref.index];
  return StaleIntElement(st);
}
inline double* ElementReal(InterpState& st, const ElementRef& ref) {
  const Value& v = *ref.v;
  if (v.type == kTypeDoubleArray && v.elems && ref.index >= 0 && (size_t)ref.index < v.elems->reals.size())
    return &v.elems->reals[(size_t)ref.index];
  return StaleRealElement(st);
}
Text* ElementText(InterpState& st, const ElementRef& ref); // the element, or the string of a char

// Reads the arguments of an intrinsic used as an operand and produces its value into `result`
// (an Int or a Double); other rows go through CallBuiltin (params.h). `needParen`: "(" is
// required when the row takes arguments (error 16). `bound`: its argument list as compiled, not
// read again (see CallBuiltin). Returns 1 or 0.
struct CallArgs;
int CallIntrinsic(InterpState& st, const KeywordRow& row, Value& result, bool needParen, const CallArgs* bound = nullptr);
// The rows evaluated by CallIntrinsic, without a handler.
bool IsIntrinsic(int id);

// Applies a binary operator of the operator table to L (the accumulator) and R, with the type
// promotion rules; op is the operator's spelling ("+", "<=", ">>>", "and", ...). For tests and
// compound assignments. Returns 1 or 0.
int ApplyOperator(InterpState& st, Value& l, Value& r, const char* op);

} // namespace yorv::script
