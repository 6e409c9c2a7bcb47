// Record-set fields as scripts name them: @a.name, @a(n) and @a(name$), the letter a..j naming
// record set 0..9. The interpreter splits the name and evaluates the selector, in the text reader
// and in compiled code alike; the database layer, which the host installs (InterpState::fields),
// finds the text. Without it every field is error 43 "RecordSet Not Open.".
#pragma once
#include <cstdint>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::script {

struct InterpState;
struct Value;

struct FieldRef {
  int set = -1;          // record set 0..9; -1: the letter names none (error 25)
  bool byName = false;   // name selects the column, else index
  std::string_view name; // the column's name (compared without case)
  int32_t index = 0;     // the column, from 0
};

// The database layer: the field's text in out, and 0; or the runtime error to raise.
using FieldReader = int (*)(AppContext& c, const FieldRef& ref, std::string_view& out);

// The record set a field token names (its letter after '@'), or -1.
int FieldSet(std::string_view token);
// The column name of a "@a.name" token, without a trailing '$'; empty for other forms.
std::string_view FieldMember(std::string_view token);

// The field's value contributes to acc: its text in a String accumulator, the text read as a
// Double otherwise.
void ContributeField(InterpState& st, Value& acc, const FieldRef& ref);
// A '@' operand (the token just read) of the text reader.
void FieldOperand(InterpState& st, Value& acc);

} // namespace yorv::script
