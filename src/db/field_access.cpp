// The '@' field reader (see field_access.h).
#include "db/field_access.h"

#include "db/record_sets.h"
#include "host/context.h"
#include "script/errors.h"

namespace yorv::db {

int ReadField(AppContext& c, const script::FieldRef& ref, std::string_view& out) {
  Workspace* ws = c.db.workspace.get();
  // A set number outside 0..kRecordSets-1 becomes slot -1, which IsRecordSetOpen reports as not
  // open, so a bad number gives the not-open error rather than a range error.
  int slot = ref.set >= 0 && ref.set < kRecordSets ? c.db.rsMap[(size_t)ref.set] : -1;
  if (!IsRecordSetOpen(ws, slot)) return script::kErrRecordSetNotOpen;
  if (IsEof(ws, slot)) return script::kErrEofReached;
  int col = ref.index;
  // A name is matched without regard to case and the first matching column wins; a number is only
  // checked against the row's column count.
  if (ref.byName) {
    col = FieldIndex(ws, slot, ref.name);
    if (col < 0) return script::kErrFieldNotFound;
  } else if (col < 0 || col >= FieldCount(ws, slot)) {
    return script::kErrIndexRange;
  }
  out = FieldValue(ws, slot, col);
  return 0;
}

} // namespace yorv::db
