// The parts of the operator semantics too long to inline: powers.
#include "script/arith.h"

namespace yorv::script {

namespace {
constexpr double kMaxPowSteps = 1e7; // Double ^ stops multiplying after this many products
} // namespace

// L ^ R on Int: R = 0 gives 1, R >= 2 multiplies L by itself R - 1 times (wrapping, so squaring
// gives the same result), R = 1 or R < 0 leaves L.
int32_t IntPow(int32_t l, int32_t r) {
  if (r == 0) return 1;
  if (r < 2) return l;
  uint32_t result = 1, b = (uint32_t)l;
  for (uint32_t e = (uint32_t)r; e; e >>= 1) {
    if (e & 1) result *= b;
    b *= b;
  }
  return (int32_t)result;
}

// L ^ R on Double: each product is truncated to a whole number; a counter from 1.0 in steps of
// 1.0 runs while below R, so R = 2 squares and R = 2.5 cubes. Once the sequence is fixed or
// alternates between two values the rest is known; the step limit bounds what is left.
double RealPow(double base, double r) {
  if (r == 0) return 1.0;
  if (!(r > 1)) return base;
  double steps = std::ceil(r) - 1; // products the counter allows
  double l = base, prev = NAN;
  for (double i = 1; i <= steps && i <= kMaxPowSteps; i += 1) {
    double next = std::trunc(l * base);
    if (std::isnan(next) || next == l) return next;
    if (next == prev) return std::fmod(steps - i, 2.0) == 0 ? next : l;
    prev = l;
    l = next;
  }
  return l;
}

} // namespace yorv::script
