// Any bytes as a "copy" import file into a three-column table of an in-memory database, delivered
// in pieces of varying size: the import either takes every line or none (rolled back), and a
// failure always has a message.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "db/execute.h"
#include "db/import.h"
#include "db/workspace.h"

namespace {

int rowCount(yorv::db::Workspace& ws) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(ws.db.get(), "select count(*) from t", -1, &s, nullptr);
  int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
  sqlite3_finalize(s);
  return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yorv::db;
  static Workspace ws;
  std::string msg;
  if (!ws.db) {
    if (OpenDatabase(&ws, ":memory:", msg) != 0) std::abort();
    ws.busyRetries = 0;
    if (!Execute(&ws, 0, 0, "create table t (a, b, c)", msg)) std::abort();
  }
  Execute(&ws, 0, 0, "delete from t", msg);
  size_t at = 0, piece = size ? data[0] % 17 + 1 : 1;
  LineReader in;
  in.read = [&](char* buf, size_t n) -> long {
    n = std::min({n, piece, size - at});
    std::memcpy(buf, data + at, n);
    at += n;
    return (long)n;
  };
  ImportTarget target;
  if (!PrepareImport(ws, "t", target, msg)) std::abort();
  int rc = ImportLines(ws, target, "fuzz.tsv", in, msg);
  if (rc == 0 && (msg.empty() || rowCount(ws) != 0)) std::abort();
  if (rc == 1 && (!msg.empty() || rowCount(ws) != in.number)) std::abort();
  return 0;
}
