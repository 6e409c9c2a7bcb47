// getselected and setselected: the rows a control has selected, written into a script's integer
// array, and a new selection taken from one. A control describes its selection by a
// SelectionOps; the two templates are its rows of the method and read tables (object_methods.h).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "forms/object_methods.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

struct FormObject;

struct SelectionOps {
  std::vector<int32_t> (*selected)(const FormObject& o); // the selected rows in order
  // The rows listed, as the script gave them (any value), become the selection: rows outside the
  // control are passed over. How many rows are selected afterwards.
  int32_t (*select)(AppContext& c, FormObject& o, std::span<const int32_t> rows);
};

// `#o.getselected a` / `#o.getselected(a)`: the selected rows into a's elements from 0 on, as
// many as fit; the read gives their number. `#o.setselected a, n` / `#o.setselected(a, n)`: the
// rows in a's first n elements (n kept within the array) become the selection; the read gives
// the number selected. Without arguments the read is "Method not Found.". 1, or 0 on an error.
int RunSelection(AppContext& c, FormObject& o, const SelectionOps& ops, bool set, bool withArgs, script::Value* out);

template <const SelectionOps& Ops, bool Set>
int SelectionMethod(AppContext& c, FormObject& o) {
  return RunSelection(c, o, Ops, Set, true, nullptr);
}
template <const SelectionOps& Ops, bool Set>
int SelectionRead(AppContext& c, FormObject& o, bool, bool withArgs, script::Value& out) {
  return RunSelection(c, o, Ops, Set, withArgs, &out);
}

} // namespace yorv::forms
