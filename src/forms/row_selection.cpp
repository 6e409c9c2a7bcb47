// The selection methods shared by the controls that select rows (see row_selection.h).
#include "forms/row_selection.h"

#include <algorithm>

#include "forms/object_value.h"
#include "forms/properties.h"
#include "forms/script_access.h"
#include "host/context.h"
#include "script/variables.h"

namespace yorv::forms {

// Without arguments it fails as a missing method. A set passes ops.select the first n elements of
// the array, with n clamped to 0..length (n 10 over 4 elements passes 4), and marks the page for
// repaint. A get copies as many selected rows as the array holds, but the result counts them all.
int RunSelection(AppContext& c, FormObject& o, const SelectionOps& ops, bool set, bool withArgs, script::Value* out) {
  if (!withArgs) return RaiseFormError(c, {kErrMethodNotFound, set ? "setselected" : "getselected"}), 0;
  script::Variable* array = nullptr;
  int32_t n = 0;
  bool ok;
  // Arguments are read as a method call's when there is no result slot, otherwise through
  // ReadArguments.
  if (!out) ok = set ? ReadMethodArguments(c, "ci", {&array, &n}) : ReadMethodArguments(c, "c", {&array});
  else ok = set ? ReadArguments(c, "ci", {&array, &n}, true) : ReadArguments(c, "c", {&array}, true);
  if (!ok) return 0;
  script::Value& a = script::Val(array);
  int32_t result = 0;
  if (set) {
    const std::span<const int32_t> all = a.elems ? std::span<const int32_t>(a.elems->ints) : std::span<const int32_t>();
    result = ops.select(c, o, all.first((size_t)std::clamp<int64_t>(n, 0, (int64_t)all.size())));
    c.page.repaint = true;
  } else {
    const std::vector<int32_t> rows = ops.selected(o);
    if (a.elems) std::copy_n(rows.begin(), std::min(rows.size(), a.elems->ints.size()), a.elems->ints.begin());
    result = (int32_t)rows.size();
  }
  if (out) SetNumberResult(*out, result);
  return 1;
}

} // namespace yorv::forms
