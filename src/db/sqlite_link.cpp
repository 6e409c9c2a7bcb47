// SQLite opened on first use. The engine's entry points that this program calls are defined here
// under their own names and bind the library the first time one of them runs. Linked the usual
// way, the library would be bound at every start: Debian builds it for immediate binding, and its
// 1,200 functions cost twice what the rest of a bare start does, also for the scripts and tools
// that never open a database.
//
// The calls that can come before any connection exists (finding and registering a file layer,
// opening, the error texts, formatting and freeing) fail as SQLite fails when the library cannot
// be loaded; the others take a connection, a statement or a value, which only the library makes.
#include <sqlite3.h>

#include <cassert>
#include <cstdarg>

#include "platform/symbol_table.h"

namespace {

constexpr const char* kLibrary = "libsqlite3.so.0"; // the SONAME, present without the -dev files
constexpr const char* kMissing = "SQLite library not available";

struct SqliteApi {
  decltype(&sqlite3_bind_text) bind_text;
  decltype(&sqlite3_changes) changes;
  decltype(&sqlite3_close) close;
  decltype(&sqlite3_close_v2) close_v2;
  decltype(&sqlite3_column_count) column_count;
  decltype(&sqlite3_column_int) column_int;
  decltype(&sqlite3_column_name) column_name;
  decltype(&sqlite3_column_text) column_text;
  decltype(&sqlite3_column_type) column_type;
  decltype(&sqlite3_create_function) create_function;
  decltype(&sqlite3_errmsg) errmsg;
  decltype(&sqlite3_errstr) errstr;
  decltype(&sqlite3_exec) exec;
  decltype(&sqlite3_finalize) finalize;
  decltype(&sqlite3_free) free;
  decltype(&sqlite3_limit) limit;
  decltype(&sqlite3_vmprintf) vmprintf;
  decltype(&sqlite3_open) open;
  decltype(&sqlite3_open_v2) open_v2;
  decltype(&sqlite3_prepare_v2) prepare_v2;
  decltype(&sqlite3_reset) reset;
  decltype(&sqlite3_result_text) result_text;
  decltype(&sqlite3_step) step;
  decltype(&sqlite3_stricmp) stricmp;
  decltype(&sqlite3_user_data) user_data;
  decltype(&sqlite3_value_bytes) value_bytes;
  decltype(&sqlite3_value_int64) value_int64;
  decltype(&sqlite3_value_text) value_text;
  decltype(&sqlite3_vfs_find) vfs_find;
  decltype(&sqlite3_vfs_register) vfs_register;
};

SqliteApi api; // filled once by the first call; read only afterwards

#define SQLITE_SLOT(member) yorv::platform::SymbolSlot{"sqlite3_" #member, &api.member}
constexpr yorv::platform::SymbolSlot kSlots[] = {
    SQLITE_SLOT(bind_text),   SQLITE_SLOT(changes),      SQLITE_SLOT(close),       SQLITE_SLOT(close_v2),
    SQLITE_SLOT(column_count), SQLITE_SLOT(column_int),  SQLITE_SLOT(column_name), SQLITE_SLOT(column_text),
    SQLITE_SLOT(column_type), SQLITE_SLOT(create_function), SQLITE_SLOT(errmsg),   SQLITE_SLOT(errstr),
    SQLITE_SLOT(exec),        SQLITE_SLOT(finalize),     SQLITE_SLOT(free),        SQLITE_SLOT(limit),
    SQLITE_SLOT(vmprintf),    SQLITE_SLOT(open),         SQLITE_SLOT(open_v2),     SQLITE_SLOT(prepare_v2),
    SQLITE_SLOT(reset),       SQLITE_SLOT(result_text),  SQLITE_SLOT(step),        SQLITE_SLOT(stricmp),
    SQLITE_SLOT(user_data),   SQLITE_SLOT(value_bytes),  SQLITE_SLOT(value_int64), SQLITE_SLOT(value_text),
    SQLITE_SLOT(vfs_find),    SQLITE_SLOT(vfs_register),
};
#undef SQLITE_SLOT
static_assert(sizeof kSlots / sizeof kSlots[0] * sizeof(void (*)()) == sizeof(SqliteApi),
              "every SqliteApi member has a slot");

// The table, or null when the library cannot be loaded (said once on standard error).
const SqliteApi* lib() {
  static const SqliteApi* loaded = yorv::platform::OpenSymbolTable(kLibrary, kSlots, "SQLite") ? &api : nullptr;
  return loaded;
}

// For the calls that take what only the library makes: it is loaded.
const SqliteApi& bound() {
  assert(lib());
  return api;
}

} // namespace

extern "C" {

// --- Calls that may come first ------------------------------------------------------------------

sqlite3_vfs* sqlite3_vfs_find(const char* name) { return lib() ? api.vfs_find(name) : nullptr; }
int sqlite3_vfs_register(sqlite3_vfs* vfs, int makeDefault) {
  return lib() ? api.vfs_register(vfs, makeDefault) : SQLITE_ERROR;
}
int sqlite3_open(const char* name, sqlite3** db) {
  if (lib()) return api.open(name, db);
  *db = nullptr;
  return SQLITE_CANTOPEN;
}
int sqlite3_open_v2(const char* name, sqlite3** db, int flags, const char* vfs) {
  if (lib()) return api.open_v2(name, db, flags, vfs);
  *db = nullptr;
  return SQLITE_CANTOPEN;
}
int sqlite3_close(sqlite3* db) { return db ? bound().close(db) : SQLITE_OK; }
int sqlite3_close_v2(sqlite3* db) { return db ? bound().close_v2(db) : SQLITE_OK; }
const char* sqlite3_errmsg(sqlite3* db) { return lib() ? api.errmsg(db) : kMissing; }
const char* sqlite3_errstr(int rc) { return lib() ? api.errstr(rc) : kMissing; }
char* sqlite3_mprintf(const char* format, ...) {
  if (!lib()) return nullptr; // as when out of memory
  va_list ap;
  va_start(ap, format);
  char* s = api.vmprintf(format, ap);
  va_end(ap);
  return s;
}
char* sqlite3_vmprintf(const char* format, va_list ap) { return lib() ? api.vmprintf(format, ap) : nullptr; }
void sqlite3_free(void* p) {
  if (p) bound().free(p);
}
int sqlite3_stricmp(const char* a, const char* b) { return lib() ? api.stricmp(a, b) : 1; }

// --- Calls on a connection, a statement or a value ----------------------------------------------

int sqlite3_exec(sqlite3* db, const char* sql, int (*cb)(void*, int, char**, char**), void* arg, char** err) {
  return bound().exec(db, sql, cb, arg, err);
}
int sqlite3_prepare_v2(sqlite3* db, const char* sql, int n, sqlite3_stmt** stmt, const char** tail) {
  return bound().prepare_v2(db, sql, n, stmt, tail);
}
int sqlite3_changes(sqlite3* db) { return bound().changes(db); }
int sqlite3_limit(sqlite3* db, int id, int value) { return bound().limit(db, id, value); }
int sqlite3_create_function(sqlite3* db, const char* name, int args, int encoding, void* data,
                            void (*fn)(sqlite3_context*, int, sqlite3_value**),
                            void (*step)(sqlite3_context*, int, sqlite3_value**), void (*final)(sqlite3_context*)) {
  return bound().create_function(db, name, args, encoding, data, fn, step, final);
}
int sqlite3_bind_text(sqlite3_stmt* s, int k, const char* text, int n, void (*destroy)(void*)) {
  return bound().bind_text(s, k, text, n, destroy);
}
int sqlite3_step(sqlite3_stmt* s) { return bound().step(s); }
int sqlite3_reset(sqlite3_stmt* s) { return bound().reset(s); }
int sqlite3_finalize(sqlite3_stmt* s) { return s ? bound().finalize(s) : SQLITE_OK; }
int sqlite3_column_count(sqlite3_stmt* s) { return bound().column_count(s); }
int sqlite3_column_int(sqlite3_stmt* s, int k) { return bound().column_int(s, k); }
const char* sqlite3_column_name(sqlite3_stmt* s, int k) { return bound().column_name(s, k); }
const unsigned char* sqlite3_column_text(sqlite3_stmt* s, int k) { return bound().column_text(s, k); }
int sqlite3_column_type(sqlite3_stmt* s, int k) { return bound().column_type(s, k); }
void* sqlite3_user_data(sqlite3_context* c) { return bound().user_data(c); }
void sqlite3_result_text(sqlite3_context* c, const char* text, int n, void (*destroy)(void*)) {
  bound().result_text(c, text, n, destroy);
}
int sqlite3_value_bytes(sqlite3_value* v) { return bound().value_bytes(v); }
sqlite3_int64 sqlite3_value_int64(sqlite3_value* v) { return bound().value_int64(v); }
const unsigned char* sqlite3_value_text(sqlite3_value* v) { return bound().value_text(v); }

} // extern "C"
