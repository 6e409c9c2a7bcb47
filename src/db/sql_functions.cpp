// encrypt, decrypt and chr (see sql_functions.h).
#include "db/sql_functions.h"

#include <string>

#include "builtins/cipher.h"
#include "db/workspace.h"
#include "host/context.h"

namespace yorv::db {

namespace {

// With no workspace or no application, a default key that lives as long as the program is
// returned, so the reference stays valid.
const builtins::AesKey& keyOf(sqlite3_context* ctx) {
  static const builtins::AesKey kNone{};
  auto* ws = (Workspace*)sqlite3_user_data(ctx);
  return ws && ws->app ? ws->app->builtins.aesKey : kNone;
}

// The length comes from value_bytes, read after value_text so that it measures the text form; SQL
// NULL gives an empty view.
std::string_view argText(sqlite3_value* v) {
  const char* s = (const char*)sqlite3_value_text(v);
  return s ? std::string_view(s, (size_t)sqlite3_value_bytes(v)) : std::string_view();
}

void result(sqlite3_context* ctx, const std::string& s) {
  // SQLITE_TRANSIENT makes SQLite copy the text before the temporary string is freed.
  sqlite3_result_text(ctx, s.data(), (int)s.size(), SQLITE_TRANSIENT);
}

void encryptFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  result(ctx, builtins::AesEncryptHex(keyOf(ctx), argText(argv[0])));
}

void decryptFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  result(ctx, builtins::AesDecryptHex(keyOf(ctx), argText(argv[0])));
}

void chrFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // Only the low 8 bits count: 321 gives 65 ("A") and -1 gives byte 255.
  char ch = (char)(uint8_t)(sqlite3_value_int64(argv[0]) & 0xFF);
  sqlite3_result_text(ctx, &ch, 1, SQLITE_TRANSIENT);
}

} // namespace

void AddSqlFunctions(sqlite3* db, Workspace& ws) {
  // ws is each function's user data, which keyOf reads, so the workspace must outlive the
  // connection.
  sqlite3_create_function(db, "encrypt", 1, SQLITE_UTF8, &ws, encryptFn, nullptr, nullptr);
  sqlite3_create_function(db, "decrypt", 1, SQLITE_UTF8, &ws, decryptFn, nullptr, nullptr);
  sqlite3_create_function(db, "chr", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &ws, chrFn, nullptr, nullptr);
}

} // namespace yorv::db
