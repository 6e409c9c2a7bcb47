// Assignments: to a scalar, to an element or one character, compound forms and whole arrays.
#pragma once

#include "script/expr.h"

namespace yorv::script {

struct InterpState;
struct Expr;
struct Variable;

// A statement that starts with a name (just read): assignment, element assignment, compound form,
// or one of the errors for names that cannot start a statement.
void Assignment(InterpState& st);
// The value at the program pointer (compiled as e, or null: read the text) assigned to v: a whole
// array when it is a lone array name.
void AssignScalar(InterpState& st, Variable* v, const Expr* e);
// The value at the program pointer assigned to an element, or combined with it by op ("=" for a
// plain assignment).
void AssignElement(InterpState& st, const ElementRef& ref, const char* op, const Expr* e);

} // namespace yorv::script
