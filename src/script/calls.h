// Calls of user routines: call frames, argument binding, `call`, functions inside expressions,
// routine runs for events, leaving a routine (return, endsub, endfunction) and the calls of
// extern routines bound to library functions.
#pragma once
#include <cstdint>
#include <string_view>

#include "script/value.h"

namespace yorv::script {

struct InterpState;
// CallRoutine results.
enum CallResult : int {
  kCallFailed = 0,
  kCallSub = 1,
  kCallFunction = 2,
  kCallExternalSub = 3,
  kCallExternalFunction = 4,
};

// Enters routine `index`: pushes a frame (entered as `mode` says), binds the
// arguments read from the program pointer unless noArgs, and leaves the program pointer at the
// routine's first statement with the return position saved. External routines are called at once
// and their frame popped (their result is in the interpreter's return value). Returns a
// CallResult.
enum class CallMode : uint8_t;
int CallRoutine(InterpState& st, int index, CallMode mode, bool noArgs);

// The statement `call name[(args)]`, after its keyword.
void CallStatement(InterpState& st);

// A function named in an expression (its name token just read, known not to be a variable):
// runs it as a nested run. Returns its value, which stays valid until the next routine returns,
// or null with an error raised (or the run stopped, or the page changed: then the
// abort-expression flag is set).
const Value* CallFunction(InterpState& st, int index);

// The same for a call compiled in an expression (code.h): its argument nodes are bound without
// reading the text; `base` is the nesting they are read at, less their depth in the expression.
// CompiledArguments tells whether routine e can take them so: as many as it has parameters, and
// a bare name for each by-reference or array parameter.
struct LabelEntry;
struct Node;
bool CompiledArguments(const LabelEntry& e, const Node& call);
const Value* CallFunctionWith(InterpState& st, int index, const Node& call, int base);

// Runs a routine for an event: by index (>= 0), by name, or by "Name(args)" with its arguments
// in the text (withArgs). Returns a RunResult.
int RunRoutine(InterpState& st, std::string_view name, int index, bool withArgs);

// return [expr] and endsub / endfunction (also "end sub" / "end function"). Return -1 when the
// run goes on, else the RunResult that ends the run (a routine entered by a nested run).
// `target` is the stored operand of the return keyword; `value` the expression after it as ExprAt
// gives it (null: read the text).
struct Expr;
struct Jump;
int ReturnStatement(InterpState& st, int32_t target, const Expr* value, Jump* jump = nullptr);
int EndRoutine(InterpState& st);

} // namespace yorv::script
