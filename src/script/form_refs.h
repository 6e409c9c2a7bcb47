// Form objects as scripts name them: #name, #name[index], #name.member, a trailing '$' for text.
// The interpreter splits the name token and evaluates the index; the form-object layer, which the
// host installs (InterpState::forms), does the rest. Without it every reference is "Form Object
// Not Found ".
#pragma once
#include <cstdint>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::script {

struct InterpState;
struct Value;

struct FormRef {
  std::string_view token;  // the whole name token, for error details
  std::string_view object; // the name after '#', without the index, member and '$'
  int32_t index = 0;       // [index]: the index-th object of that name, from 0
  std::string_view member; // after the first '.' (without '$'); empty: the object's own value
  bool text = false;       // the token ends in '$'
};

// The form-object layer. Each entry returns 1, or 0 with an error raised.
struct FormAccess {
  // The reference as an operand: its number (a Double), or with `text` its text (a String).
  int (*read)(AppContext& c, const FormRef& ref, bool text, Value& out);
  // The reference as an operand with an argument list (an indexed property, a grid cell): the
  // program pointer is on the '('; it is left after the ')'.
  int (*readIndexed)(AppContext& c, const FormRef& ref, bool text, Value& out);
  // #ref = value, the value a Double or a String.
  int (*write)(AppContext& c, const FormRef& ref, const Value& v);
  // Any other statement that starts with a reference: a method and its arguments, or an indexed
  // property and "= value", read from the program pointer up to the statement's end.
  int (*statement)(AppContext& c, const FormRef& ref);
};

// A '#' operand (the token just read) contributes to acc: a String accumulator or a '$' name
// takes the text, others the number.
void FormObjectOperand(InterpState& st, Value& acc);
// A statement that starts with a '#' name (the token just read).
void FormStatement(InterpState& st);

} // namespace yorv::script
