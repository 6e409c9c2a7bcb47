// The Int and Double operator semantics, shared by the expression readers and the numeric reading
// of compiled expressions: 32-bit wrap-around, the shift rules, truncating '%' and '^', and the
// promotion of Int to Double. Zero divisors are reported to the caller, which raises error 91.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "script/value.h"

namespace yorv::script {

enum Op : int {
  kOpNone, kOpAnd, kOpOr,
  kOpEq, kOpNe, kOpLt, kOpGt, kOpLe, kOpGe, kOpShl, kOpShr, kOpShl3, kOpShr3,
  kOpAdd, kOpSub, kOpBitAnd, kOpBitOr,
  kOpMul, kOpDiv, kOpIntDiv, kOpMod,
  kOpPow,
};

// A number as the operand rules read it, without a Value around it.
struct Number {
  bool real = false; // Double, else Int
  int32_t i = 0;
  double d = 0;
};

inline int32_t WrapAdd(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t WrapSub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
inline int32_t WrapMul(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }

inline int32_t ShiftLeft(int32_t a, int32_t n) {
  uint32_t s = (uint32_t)n & 255;
  return s >= 32 ? 0 : (int32_t)((uint32_t)a << s);
}
inline int32_t ShiftRight(int32_t a, int32_t n) {
  uint32_t s = std::min((uint32_t)n & 255, 31u);
  return a >> s;
}
inline int32_t ShiftRightLogical(int32_t a, int32_t n) {
  uint32_t s = (uint32_t)n & 255;
  return s >= 32 ? 0 : (int32_t)((uint32_t)a >> s);
}

// L ^ R on Int: R = 0 gives 1, R >= 2 multiplies L by itself R - 1 times (wrapping, so squaring
// gives the same result), R = 1 or R < 0 leaves L.
int32_t IntPow(int32_t l, int32_t r);
// L ^ R on Double: each product is truncated to a whole number; a counter from 1.0 in steps of
// 1.0 runs while below R, so R = 2 squares and R = 2.5 cubes.
double RealPow(double base, double r);

// The Int table: a = a op r. False for a zero divisor, with a unchanged (the caller raises 91).
inline bool IntArith(int32_t& a, int32_t r, Op op) {
  switch (op) {
    case kOpAdd: a = WrapAdd(a, r); break;
    case kOpSub: a = WrapSub(a, r); break;
    case kOpMul: a = WrapMul(a, r); break;
    case kOpDiv:
    case kOpIntDiv:
      if (r == 0) return false;
      a = (a == INT32_MIN && r == -1) ? INT32_MIN : a / r;
      break;
    case kOpMod:
      if (r == 0) return false;
      a = (r == -1) ? 0 : a % r;
      break;
    case kOpPow: a = IntPow(a, r); break;
    case kOpBitAnd: a &= r; break;
    case kOpBitOr: a |= r; break;
    case kOpShl:
    case kOpShl3: a = ShiftLeft(a, r); break;
    case kOpShr: a = ShiftRight(a, r); break;
    case kOpShr3: a = ShiftRightLogical(a, r); break;
    case kOpEq: a = a == r; break;
    case kOpNe: a = a != r; break;
    case kOpLt: a = a < r; break;
    case kOpGt: a = a > r; break;
    case kOpLe: a = a <= r; break;
    case kOpGe: a = a >= r; break;
    case kOpAnd: a = a != 0 && r != 0; break;
    case kOpOr: a = a != 0 || r != 0; break;
    case kOpNone: break;
  }
  return true;
}

// The Double table: a = a op r. False for a zero divisor: a keeps its value, except that % leaves
// trunc(a).
inline bool RealArith(double& a, double r, Op op) {
  switch (op) {
    case kOpAdd: a += r; break;
    case kOpSub: a -= r; break;
    case kOpMul: a *= r; break;
    case kOpDiv:
      if (r == 0) return false;
      a /= r;
      break;
    case kOpIntDiv:
      if (r == 0) return false;
      a = std::trunc(a / r);
      break;
    case kOpMod:
      if (r == 0) return a = std::trunc(a), false;
      a = std::trunc(a - r * std::trunc(a / r));
      break;
    case kOpPow: a = RealPow(a, r); break;
    case kOpBitAnd: a = TruncToInt(a) & TruncToInt(r); break;
    case kOpBitOr: a = TruncToInt(a) | TruncToInt(r); break;
    case kOpShl: a = ShiftLeft(TruncToInt(a), TruncToInt(r)); break;
    case kOpShr: a = ShiftRight(TruncToInt(a), TruncToInt(r)); break;
    case kOpShl3: a = (double)(uint32_t)ShiftLeft(TruncToInt(a), TruncToInt(r)); break;
    case kOpShr3: a = (double)(uint32_t)ShiftRightLogical(TruncToInt(a), TruncToInt(r)); break;
    case kOpEq: a = a == r; break;
    case kOpNe: a = a != r; break;
    case kOpLt: a = a < r; break;
    case kOpGt: a = a > r; break;
    case kOpLe: a = a <= r; break;
    case kOpGe: a = a >= r; break;
    case kOpAnd: a = (a != 0 && r != 0) ? 1.0 : 0.0; break;
    case kOpOr: a = (a == 0 && r == 0) ? 0.0 : 1.0; break;
    case kOpNone: break;
  }
  return true;
}

// l = l op r on Numbers, with the promotion of Int to Double. False for a zero divisor.
inline bool NumberArith(Number& l, const Number& r, Op op) {
  if (!l.real && !r.real) return IntArith(l.i, r.i, op);
  if (!l.real) l.real = true, l.d = (double)l.i;
  double rd = r.real ? r.d : (double)r.i;
  // The operators of counters and loop conditions, without the call into the table.
  if (op == kOpAdd) return l.d += rd, true;
  if (op == kOpSub) return l.d -= rd, true;
  if (op == kOpLt) return l.d = l.d < rd, true;
  if (op == kOpGt) return l.d = l.d > rd, true;
  return RealArith(l.d, rd, op);
}

} // namespace yorv::script
