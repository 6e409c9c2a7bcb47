// Record sets over SQLite statements, or over a driver's (see record_sets.h).
#include "db/record_sets.h"

#include <strings.h>

namespace yorv::db {

namespace {

// Record sets 0..kRecordSets-1 are the only ones with a slot in ws->sets.
bool valid(int n) { return n >= 0 && n < kRecordSets; }

// A SQLite record set that holds a statement, or null.
RecordSet* openSet(Workspace* ws, int n) {
  if (!ws || !valid(n) || !ws->sets[(size_t)n].stmt) return nullptr;
  return &ws->sets[(size_t)n];
}

template <typename F>
F entry(Workspace* ws, int n, DriverEntry e) {
  // A null workspace or an out-of-range number yields no entry. Here n itself is the driver slot,
  // unlike OpenRecordSet, which uses DriverSlotOf(n).
  return ws && valid(n) ? DriverEntryOf<F>(ws->drivers, n, e) : nullptr;
}

// A null C string from a driver or SQLite becomes an empty view.
std::string_view text(const char* s) { return s ? std::string_view(s) : std::string_view(); }

} // namespace

int OpenRecordSet(Workspace* ws, int conn, int n, std::string_view sql, std::string& msg) {
  msg.clear();
  if (!ws) return msg = "Database Not Open", -1;
  if (n < -1 || n > kWorkspaceNumberMax) return msg = "WorkSpace Out Of Range", -1;
  // The driver is asked before the 0..9 check, so -1 (which passes the range check above) can
  // reach a driver; without one it ends as "Invalid WorkSpace.".
  if (auto fn = DriverEntryOf<DriverTextFn>(ws->drivers, DriverSlotOf(n), kOpenRecSet))
    return CallDriverText(fn, ws, conn, n, sql, msg);
  if (!valid(n)) return msg = "Invalid WorkSpace.", -1;
  RecordSet& r = ws->sets[(size_t)n];
  // A slot that still holds a statement must be closed with CloseRecordSet before it is reused.
  if (r.stmt) return msg = "RecSet In Use.", -1;
  // SQLite has a single connection here, and only handle 0 reaches it.
  if (!ws->db || conn != 0) return msg = "Invalid ConnHandle.", -1;
  sqlite3_stmt* stmt = nullptr;
  // Bytes after a NUL would be cut by SQLite anyway; the length keeps it from reading past sql.
  if (sqlite3_prepare_v2(ws->db.get(), sql.data(), (int)std::min(sql.size(), (size_t)INT32_MAX), &stmt, nullptr) != SQLITE_OK)
    return msg = sqlite3_errmsg(ws->db.get()), -1;
  if (!stmt) return msg = "No SQL statement.", -1; // only blanks or comments
  // Clears the stepped and eof state left by any earlier use before taking the new statement.
  r = RecordSet{};
  r.stmt.reset(stmt);
  return n;
}

int FetchRow(Workspace* ws, int n) {
  if (auto fn = entry<DriverSetFn>(ws, n, kFetch)) return fn(ws, n);
  RecordSet* r = openSet(ws, n);
  if (!r) return 0;
  // A finished statement stepped again would start over: the end stays the end.
  if (r->stepped && r->eof) return 0;
  int rc = sqlite3_step(r->stmt.get());
  // Column count and names are captured on the first step only, and later reads use these copies.
  if (!r->stepped) {
    r->stepped = true;
    r->fieldCount = sqlite3_column_count(r->stmt.get());
    r->names.assign((size_t)r->fieldCount, nullptr);
    for (int k = 0; k < r->fieldCount; ++k) r->names[(size_t)k] = sqlite3_column_name(r->stmt.get(), k);
    r->values.assign((size_t)r->fieldCount, nullptr);
    r->types.assign((size_t)r->fieldCount, kFieldNull);
  }
  // Any result other than SQLITE_ROW ends the set, including an error such as SQLITE_BUSY.
  r->eof = rc != SQLITE_ROW;
  // The type first: reading the text converts the column.
  for (int k = 0; k < r->fieldCount; ++k) {
    r->types[(size_t)k] = r->eof ? kFieldNull : sqlite3_column_type(r->stmt.get(), k);
    // SQLite keeps these pointers valid only until the next step, reset or finalize, so a
    // FieldValue view goes stale at the next FetchRow or close.
    r->values[(size_t)k] = r->eof ? nullptr : (const char*)sqlite3_column_text(r->stmt.get(), k);
  }
  return r->eof ? 0 : 1;
}

int IsEof(Workspace* ws, int n) {
  if (auto fn = entry<DriverSetFn>(ws, n, kIsEof)) return fn(ws, n);
  if (!ws || !valid(n)) return 1;
  return ws->sets[(size_t)n].eof ? 1 : 0;
}

int IsRecordSetOpen(Workspace* ws, int n) {
  if (auto fn = entry<DriverSetFn>(ws, n, kIsRecsetOpen)) return fn(ws, n);
  return openSet(ws, n) ? 1 : 0;
}

int FieldCount(Workspace* ws, int n) {
  if (auto fn = entry<DriverSetFn>(ws, n, kFldCount)) return fn(ws, n);
  RecordSet* r = openSet(ws, n);
  if (!r) return 0;
  // Before the first fetch, the count comes straight from the statement.
  return r->stepped ? r->fieldCount : sqlite3_column_count(r->stmt.get());
}

int FieldType(Workspace* ws, int n, int col, int extra) {
  if (auto fn = entry<DriverTypeFn>(ws, n, kFldType)) return fn(ws, n, col, extra);
  RecordSet* r = openSet(ws, n);
  if (!r) return -1;
  if (r->eof || col < 0 || col >= r->fieldCount) return kFieldNull;
  return r->types[(size_t)col];
}

std::string_view FieldName(Workspace* ws, int n, int col) {
  if (auto fn = entry<DriverFieldFn>(ws, n, kFldName)) return text(fn(ws, n, col));
  RecordSet* r = openSet(ws, n);
  if (!r) return {};
  // Before the first fetch, names come from the statement, because the names vector is still
  // empty.
  if (!r->stepped) return col >= 0 && col < sqlite3_column_count(r->stmt.get()) ? text(sqlite3_column_name(r->stmt.get(), col)) : "";
  return col >= 0 && col < r->fieldCount ? text(r->names[(size_t)col]) : "";
}

std::string_view FieldValue(Workspace* ws, int n, int col) {
  if (auto fn = entry<DriverFieldFn>(ws, n, kFldValue)) return text(fn(ws, n, col));
  RecordSet* r = openSet(ws, n);
  if (!r || r->eof || col < 0 || col >= r->fieldCount) return {};
  return text(r->values[(size_t)col]);
}

int FieldIndex(Workspace* ws, int n, std::string_view name) {
  // This goes through FieldCount and FieldName, so it works the same for driver sets; with
  // duplicate names the first column wins.
  for (int k = 0, count = FieldCount(ws, n); k < count; ++k) {
    std::string_view f = FieldName(ws, n, k);
    // Lengths are compared first, so "id" does not match a column "idx".
    if (f.size() == name.size() && strncasecmp(f.data(), name.data(), f.size()) == 0) return k;
  }
  return -1;
}

int CloseRecordSet(Workspace* ws, int n) {
  if (auto fn = entry<DriverSetFn>(ws, n, kCloseRecSet)) return fn(ws, n);
  // Assigning an empty record releases the statement. The result is 1 even when nothing was open.
  if (ws && valid(n)) ws->sets[(size_t)n] = RecordSet{};
  return 1;
}

} // namespace yorv::db
