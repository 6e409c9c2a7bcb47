// The database built-ins (db_exec, db_rsfetch, db_rsarray, ...) bound to their keyword rows: the
// workspace numbers and runtime errors of the script side, over the workspace operations.
#include "builtins/families.h"
#include "db/execute.h"
#include "db/record_sets.h"
#include "db/set_option.h"
#include "host/context.h"
#include "script/errors.h"
#include "script/state.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;
using namespace yorv::db;

// A maxRows of 0 asks db_rsarray for this many rows.
constexpr int kDefaultMaxRows = 255;
// Element widths outside 64..100000 fall back to the interpreter's string capacity.
constexpr int32_t kWidthMin = 64;
constexpr int32_t kWidthMax = 100000;

Workspace* ws(AppContext& c) { return c.db.workspace.get(); }

// The message becomes db_error$'s text; with show-error it is also runtime error 33.
int32_t report(AppContext& c, int32_t rc, const std::string& msg, int32_t show) {
  // The message is stored even when empty, so a successful call clears db_error$.
  SetMessage(c, msg);
  // The error is raised only when show is 1 and there is text; rc is returned either way.
  if (show == 1 && !msg.empty()) script::RaiseErrorDetail(c.interp, "DBErr : ", msg, script::kErrDbError);
  return rc;
}

// A record-set number 0..9, else error 25.
bool inRange(AppContext& c, int32_t w) {
  if (w >= 0 && w < kRecordSets) return true;
  script::RaiseError(c.interp, script::kErrWorkspaceRange);
  return false;
}

// The workspace slot script record set w reads, -1 when w names none.
int slotOf(AppContext& c, int32_t w) { return w >= 0 && w < kRecordSets ? c.db.rsMap[(size_t)w] : -1; }

// Record set w is open, else error 43.
bool openOr43(AppContext& c, int32_t w) {
  if (IsRecordSetOpen(ws(c), slotOf(c, w))) return true;
  script::RaiseError(c.interp, script::kErrRecordSetNotOpen);
  return false;
}

int32_t dbExec(AppContext& c, ParamBlock& p) {
  // A number of -1 selects kSyncWorkspace.
  int32_t w = p.Int(2) == -1 ? kSyncWorkspace : p.Int(2);
  EnsureConnection(c);
  std::string msg;
  int rc = Execute(ws(c), c.db.handle, w, p.Str(0), msg);
  return report(c, rc, msg, p.Int(1));
}

int32_t dbRowsmod(AppContext& c, ParamBlock& p) {
  std::string msg;
  int rc = RowsAffected(ws(c), c.db.handle, p.Int(0), msg);
  SetMessage(c, msg);
  return rc;
}

int32_t dbSetoption(AppContext& c, ParamBlock& p) {
  std::string_view option = p.Str(0);
  // The path is taken from the option only while no connection has been made (handle -1),
  // truncated to kDbPathMax bytes.
  if (c.db.handle == -1)
    if (std::string_view path = OpenOptionPath(option); !path.empty()) c.db.path = std::string(path.substr(0, kDbPathMax));
  EnsureConnection(c);
  std::string msg;
  int rc = SetOption(ws(c), c.db.handle, p.Int(2), option, msg);
  return report(c, rc, msg, p.Int(1));
}

int32_t dbError(AppContext& c, ParamBlock& p) { return script::SetResult(c, p, c.db.message); }

int32_t dbRsfetch(AppContext& c, ParamBlock& p) {
  int32_t w = p.Int(0);
  if (!inRange(c, w)) return 0;
  if (IsRecordSetOpen(ws(c), w)) return script::RaiseError(c.interp, script::kErrRecordSetNotClosed), 0;
  EnsureConnection(c);
  std::string msg;
  int slot = OpenRecordSet(ws(c), c.db.handle, w, p.Str(1), msg);
  // The message is reported whether or not the open worked; report's return value is ignored here.
  report(c, 0, msg, p.Int(2));
  if (slot < 0) return 0;
  // The mapping is recorded only on success, so a failed fetch leaves number w as it was.
  c.db.rsMap[(size_t)w] = slot;
  // The first row is fetched at once; the built-in returns FetchRow's result.
  return FetchRow(ws(c), slot);
}

int32_t dbRsmovenext(AppContext& c, ParamBlock& p) {
  int32_t w = p.Int(0);
  if (!inRange(c, w)) return 0;
  if (!IsRecordSetOpen(ws(c), slotOf(c, w))) return script::RaiseError(c.interp, script::kErrRecsetNotOpen), 0;
  return FetchRow(ws(c), slotOf(c, w));
}

int32_t dbRsiseof(AppContext& c, ParamBlock& p) { return IsEof(ws(c), slotOf(c, p.Int(0))); }

int32_t dbRsclose(AppContext& c, ParamBlock& p) {
  int32_t w = p.Int(0);
  if (!inRange(c, w)) return 0;
  if (!IsRecordSetOpen(ws(c), slotOf(c, w))) return 0;
  CloseRecordSet(ws(c), slotOf(c, w));
  // Clearing the mapping makes later checks on w see the record set as closed.
  c.db.rsMap[(size_t)w] = -1;
  return 1;
}

int32_t dbRsfldcount(AppContext& c, ParamBlock& p) { return FieldCount(ws(c), slotOf(c, p.Int(0))); }

int32_t dbRsfldtype(AppContext& c, ParamBlock& p) {
  if (!openOr43(c, p.Int(0))) return 0;
  return FieldType(ws(c), slotOf(c, p.Int(0)), p.Int(1), p.Int(2));
}

int32_t dbRsfldname(AppContext& c, ParamBlock& p) {
  if (!inRange(c, p.Int(0)) || !openOr43(c, p.Int(0))) return 0;
  return script::SetResult(c, p, FieldName(ws(c), slotOf(c, p.Int(0)), p.Int(1)));
}

int32_t dbRsfldval(AppContext& c, ParamBlock& p) {
  if (!inRange(c, p.Int(0)) || !openOr43(c, p.Int(0))) return 0;
  return script::SetResult(c, p, FieldValue(ws(c), slotOf(c, p.Int(0)), p.Int(1)));
}

// The rows of a query into a two-dimensional String Array (see the keyword's description): the
// column names first with `header`, then up to maxRows rows after `skip`.
int32_t dbRsarray(AppContext& c, ParamBlock& p) {
  script::InterpState& st = c.interp;
  script::Value& a = p.Val(1);
  int32_t show = p.Int(2), skip = p.Int(3), maxRows = p.Int(4), header = p.Int(5), width = p.Int(7);
  int32_t w = p.Int(6) == -1 ? kSyncWorkspace : p.Int(6);
  if (!inRange(c, w)) return 0;
  if (IsRecordSetOpen(ws(c), w)) return script::RaiseError(st, script::kErrRecordSetNotClosed), 0;
  // The target array is emptied before any error return, so a failed call never leaves old
  // contents behind.
  script::ClearValue(a);
  if (maxRows < 0 || skip < 0) return report(c, 0, "Invalid Row Count.", show);
  if (maxRows == 0) maxRows = kDefaultMaxRows;
  if (width < kWidthMin || width > kWidthMax) width = st.options.stringCapacity;
  EnsureConnection(c);
  std::string msg;
  int slot = OpenRecordSet(ws(c), c.db.handle, w, p.Str(0), msg);
  if (slot < 0) return report(c, 0, msg, show);
  // Closer closes the record set on every return after this point, including the error returns.
  struct Closer {
    Workspace* w;
    int slot;
    ~Closer() { CloseRecordSet(w, slot); }
  } closer{ws(c), slot};
  // A query with no first row yields an empty String Array and returns 0.
  if (FetchRow(ws(c), slot) != 1) {
    a.type = script::kTypeStringArray;
    a.elems = std::make_unique<script::ArrayStore>();
    return report(c, 0, "", show);
  }
  int32_t cols = FieldCount(ws(c), slot);
  // The header takes one extra row: maxRows 255 with header gives 256 rows.
  int64_t rows = (int64_t)maxRows + (header ? 1 : 0);
  if (cols <= 0) return report(c, 0, "", show);
  // The size check is done in 64-bit arithmetic so it cannot overflow: 256 rows by 4 columns is
  // 1024 cells times sizeof(Text), compared against maxArrayBytes.
  if (rows > INT32_MAX || (uint64_t)rows * (uint64_t)cols * sizeof(script::Text) > st.maxArrayBytes)
    return report(c, 0, "Array Too Large.", show);
  int32_t dims[2] = {(int32_t)rows, cols};
  if (!script::AllocArray(st, a, script::kTypeStringArray, dims, 2, width)) return 0;
  std::vector<script::Text>& cells = a.elems->strings;
  size_t row = 0;
  if (header) {
    for (int32_t k = 0; k < cols; ++k)
      if (!script::AssignElementText(st, cells[(size_t)k], FieldName(ws(c), slot, k))) return 0;
    ++row;
  }
  bool more = true;
  // The first row is already current, so each skip step advances one row: skip 2 leaves the third
  // row current.
  for (int32_t k = 0; k < skip && more; ++k) more = FetchRow(ws(c), slot) == 1;
  int32_t copied = 0;
  for (; more && copied < maxRows; ++copied, ++row) {
    for (int32_t k = 0; k < cols; ++k)
      if (!script::AssignElementText(st, cells[row * (size_t)cols + (size_t)k], FieldValue(ws(c), slot, k))) return 0;
    more = FetchRow(ws(c), slot) == 1;
  }
  report(c, 0, "", show);
  // The count excludes the header; allocated rows beyond it stay as AllocArray left them.
  return copied;
}

// Script keyword to handler table; names ending in $ deliver their result through SetResult.
constexpr script::BuiltinBinding kBindings[] = {
    {"db_error$", dbError},         {"db_exec", dbExec},           {"db_rowsmod", dbRowsmod},
    {"db_rsarray", dbRsarray},      {"db_rsclose", dbRsclose},     {"db_rsfetch", dbRsfetch},
    {"db_rsfldcount", dbRsfldcount}, {"db_rsfldname$", dbRsfldname}, {"db_rsfldtype", dbRsfldtype},
    {"db_rsfldval$", dbRsfldval},   {"db_rsiseof", dbRsiseof},     {"db_rsmovenext", dbRsmovenext},
    {"db_setoption", dbSetoption},
};

} // namespace

Bindings DbBuiltins() { return kBindings; }

} // namespace yorv::builtins
