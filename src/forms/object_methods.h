// Methods and indexed properties of form objects, as scripts call them: `#name.method args` and
// `#name.property(args) = value` as statements, `#name.property(args)` in expressions. Each reads
// its arguments from the interpreter's program pointer by a signature (script/params.h) and
// returns 1, or 0 with an error raised.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "script/params.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

struct FormObject;

// A method (statement) and an indexed read: the classes they serve are bits 1 << type.
struct MethodRow {
  std::string_view name;
  uint64_t types;
  int (*fn)(AppContext& c, FormObject& o);
};
struct ReadRow {
  std::string_view name;
  uint64_t types;
  int (*fn)(AppContext& c, FormObject& o, bool text, bool withArgs, script::Value& out);
};
constexpr uint64_t ClassBit(int type) { return uint64_t{1} << type; }

// The rows of the controls that keep their methods beside their own code (tree_script.cpp,
// frames.cpp); searched after the rows every class shares.
std::span<const MethodRow> TreeMethods();
std::span<const ReadRow> TreeReads();
std::span<const MethodRow> FrameMethods();
std::span<const ReadRow> FrameReads();

// Argument readers for those rows. Arguments by signature, in parentheses when `paren` (else as
// they stand before the statement's end); a statement's arguments with optional parentheses;
// "(index) = value" of an indexed property written as a statement. False with an error raised.
bool ReadArguments(AppContext& c, std::string_view sig, std::initializer_list<script::ParamOut> outs, bool paren);
bool ReadMethodArguments(AppContext& c, std::string_view sig, std::initializer_list<script::ParamOut> outs);
bool ReadIndexedWrite(AppContext& c, int32_t& index, script::ParamOut value, std::string_view valueSig);
// "(row, col) = value" of a grid cell or cell attribute.
bool ReadCellWrite(AppContext& c, int32_t& row, int32_t& col, script::ParamOut value, std::string_view valueSig);
// An indexed read's "(i)"; without an argument list "Method not Found.".
bool ReadIndexArgument(AppContext& c, bool withArgs, int32_t& i);
// No argument list, or an empty one.
bool ReadNoArguments(AppContext& c, bool withArgs);

// A statement `#name.method ...`: the method's row by type and name.
int CallMethod(AppContext& c, FormObject& o, std::string_view name);

// An indexed property read into out (a Double, or with `text` a String made by the caller). With
// `withArgs` the program pointer is on the '(' of its argument list; without, the property was
// named bare (`#t.cursor`) and takes no arguments.
int ReadIndexed(AppContext& c, FormObject& o, std::string_view name, bool text, bool withArgs, script::Value& out);

// `#grid$(row, column)` read and written: a cell of an EGRID.
int GridCell(AppContext& c, FormObject& o, bool text, script::Value& out);
int WriteGridCell(AppContext& c, FormObject& o);

} // namespace yorv::forms
