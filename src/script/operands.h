// The value rules of expressions, shared by the two readers of an expression: the text reader
// (expr.cpp) and the compiled form (expr_run.cpp). An operand is evaluated into an accumulator
// whose incoming type is its context: a number in a String accumulator is written as text, a
// parenthesised part of a String expression is numeric, and so on. Both readers call these, so
// the rules live in one place.
#pragma once
#include <cassert>
#include <cstdint>
#include <memory>
#include <string_view>

#include "script/arith.h"
#include "script/expr.h"
#include "script/state.h"
#include "script/value.h"

namespace yorv::script {

struct InterpState;
struct KeywordRow;

// Binding power of each Op, lowest first: and/or 1; comparisons and shifts 2; + - & | 3;
// * / \ % 4; ^ 5 (right-associative).
inline constexpr int kPrec[] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5};
// The binding power the right operand of op climbs from.
inline int RightPrec(Op op) { return op == kOpPow ? kPrec[op] : kPrec[op] + 1; }

// Characters that never start an operator: the reader stops before them without a token read.
inline bool FastEnd(char ch) { return ch == '\n' || ch == '\r' || ch == ')' || ch == ',' || ch == ':'; }

// Sub-expressions one outermost evaluation may nest before error 92.
constexpr int kMaxEvalDepth = 200;


inline double RealOf(const Value& v) { return v.type == kTypeInt ? (double)v.integer : v.real; }

// An accumulator for one evaluation, lent by the interpreter: a String of capacity 1016 holding ""
// (text), or an Int 0. Its text buffer stays allocated for the next evaluation instead of being
// freed and zeroed again, so it may hold bytes of an earlier use after the end of its text:
// nothing reads an accumulator beyond its text. Lent and given back in nesting order, as the
// objects live on the machine stack.
class Scratch {
 public:
  Scratch(InterpState& st, bool text) : st_(st) {
    if (st.spareTextsLent == st.spareTexts.size()) st.spareTexts.push_back(std::make_unique<Value>());
    v_ = st.spareTexts[st.spareTextsLent++].get();
    v_->type = text ? kTypeString : kTypeInt;
    if (v_->text.buf) v_->text.Clear(); // kept only when not escaped (below)
    else v_->text.cap = text ? kDefaultStringCapacity : 0;
  }
  // A spare keeps a text buffer of the default capacity, and nothing else.
  ~Scratch() {
    assert(st_.spareTextsLent > 0 && st_.spareTexts[st_.spareTextsLent - 1].get() == v_);
    --st_.spareTextsLent;
    Value& v = *v_;
    if ((v.text.buf && (v.text.cap != kDefaultStringCapacity || v.text.len == Text::kEscaped)) || v.elems) ClearValue(v);
    v.real = 0;
    v.integer = 0;
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  Value& operator*() { return *v_; }
  Value* operator->() { return v_; }

 private:
  InterpState& st_;
  Value* v_;
};

// The accumulator becomes a String holding s (temporaries start with capacity 1016).
void SetAccText(InterpState& st, Value& acc, std::string_view s);
// A temporary for a right operand starts with the type of the accumulator.
void StartLike(Value& r, const Value& acc);

// L op R with the promotion rules: Int with Double makes both Double; a String on the right of a
// number is parsed as that number's type; a String on the left needs a String on the right.
void ApplyOp(InterpState& st, Value& l, Value& r, Op op);

// A number literal's text (NUL-terminated) as the operand rules read it: Int unless it holds a '.'.
Number LiteralNumber(const char* text);
// A number literal (its text and value) into acc: written as text in a String accumulator.
void NumberOperand(InterpState& st, Value& acc, std::string_view text, const Number& n);

// A scalar's contribution: numbers keep their type in a numeric accumulator and are written
// "%.0f" in a String one; texts make the accumulator a String.
void ContributeScalar(InterpState& st, Value& acc, const Value& v);
void ContributeElement(InterpState& st, Value& acc, const ElementRef& ref);

// The value of a parenthesised numeric part (inner) joins a String accumulator: "%d", "%10.2f" or
// as text; nothing is written into a target of 10 bytes or less.
void ParenIntoText(InterpState& st, Value& acc, const Value& inner);
// A prefix operator ('-', '+' or '!') applied to its operand's value in acc.
void ApplyPrefix(InterpState& st, Value& acc, char op);

inline bool IsComparison(Op op) { return op >= kOpEq && op <= kOpGe; }
// The Int (1 or 0) a comparison op of two texts gives.
int32_t CompareTexts(std::string_view l, std::string_view r, Op op);

// The row's value is a number (Int or Double), as an operand of a numeric expression.
bool NumberRow(const KeywordRow& row);

// A keyword row as an operand: checks its kind against the accumulator, runs it (its arguments
// are read from the program pointer, or from `bound`, see CallBuiltin) and contributes its value.
struct CallArgs;
void CommandOperand(InterpState& st, Value& acc, const KeywordRow& row, const CallArgs* bound = nullptr);

// The result of an expression read with a numeric accumulator, as EvalInt / EvalReal give it.
template <typename T>
int NumberResult(InterpState& st, const Value& acc, T& out);
// The result of an expression read with a String accumulator, assigned to `out`.
int StringResult(InterpState& st, const Value& acc, Value& out);

// The operator after a complete operand, taken when its precedence is at least minPrec.
// Operator characters are looked at in place and consumed only when taken. Other tokens need a
// read: the keywords and / or, and by the letter rule any token whose text starts with 'a' or
// 'o'; a token that is not taken is put back.
Op TakeOperator(InterpState& st, int minPrec);
// An operand of the text whose first token (of `type`) has just been read.
void ReadOperand(InterpState& st, Value& acc, int type);

// Counts nested sub-expressions; past kMaxEvalDepth the reader raises error 92.
struct DepthGuard {
  int& depth;
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
  bool tooDeep() const { return depth > kMaxEvalDepth; }
};

} // namespace yorv::script
