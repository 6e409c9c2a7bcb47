// Simple numeric expressions and assignments that the token cache remembers. The text of a loaded
// script never changes, so once an expression like `j - 1`, `b(j) > v` or `s + a(i)` has been
// read at some position, the next evaluation there needs only its operands' current values, which
// their cache entries lead to, and the position where it ends. Whatever the entries cannot tell
// at once (a name not resolved in this routine yet, a String, an index out of bounds, a zero
// divisor, a position marker to note) is left to the full reading, which also raises the errors.
#pragma once
#include "script/arith.h"

namespace yorv {
struct AppContext;
}

namespace yorv::script {

struct InterpState;
struct TokenCacheEntry;

// Notes the simple expression just evaluated from the token of `first` up to the program pointer:
// that operand alone (right null), or first op right. An operand is a number, a numeric scalar
// name, or a name with such an expression as its only index.
void RememberExpression(InterpState& st, TokenCacheEntry* first, TokenCacheEntry* right, Op op);

// The value of the remembered expression at the program pointer, which moves past it. False, with
// nothing read, when none is remembered there or its entries cannot tell the value now.
bool RememberedNumber(AppContext& c, Number& n);

// Runs the statement at the program pointer when it is `name = expr` or `name(index) = expr` on a
// numeric variable, with a remembered index and value, ending at a line end, ':' or ';'. The
// program pointer moves past that end. False, with nothing read, otherwise.
// `e` is the token cache's entry at the program pointer.
bool RememberedAssignment(AppContext& c, const TokenCacheEntry& e);

} // namespace yorv::script
