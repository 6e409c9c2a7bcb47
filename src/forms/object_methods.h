// Methods and indexed properties of form objects, as scripts call them: `#name.method args` and
// `#name.property(args) = value` as statements, `#name.property(args)` in expressions. Each reads
// its arguments from the interpreter's program pointer by a signature (script/params.h) and
// returns 1, or 0 with an error raised.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}
namespace yorv::script {
struct Value;
}

namespace yorv::forms {

struct FormObject;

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
