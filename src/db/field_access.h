// The record-set layer of the interpreter's '@' names (script/field_refs.h): the field a
// reference names in the current row of the script's record set.
#pragma once
#include <string_view>

#include "script/field_refs.h"

namespace yorv::db {

// 0 with the text in out; else error 43 (not open), 101 (at its end), 30 (no column of that
// name) or 82 (column number out of range).
int ReadField(AppContext& c, const script::FieldRef& ref, std::string_view& out);

} // namespace yorv::db
