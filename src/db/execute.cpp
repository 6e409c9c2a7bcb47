// Execute, rows affected, bulk copy and version (see execute.h).
#include "db/execute.h"

#include "db/import.h"
#include "platform/system.h"

namespace yorv::db {

namespace {

// For example, a 150-byte table name with a 50-byte file name is rejected.
constexpr size_t kBulkNamesMax = 200; // table and file name together

// The connection-level checks before SQLite: the number's range, then an open connection.
bool usable(Workspace* ws, int conn, std::string& msg) {
  if (!ws) return msg = "Database Not Open", false;
  if (!ws->db || conn != 0) return msg = "Invalid ConnHandle.", false;
  return true;
}

bool inRange(int n, std::string& msg) {
  // Valid numbers run from -1 to kWorkspaceNumberMax.
  if (n >= -1 && n <= kWorkspaceNumberMax) return true;
  msg = "WorkSpace Out Of Range";
  return false;
}

} // namespace

// Waits kBusyWaitMs and always returns 0.
int SleepForBusy() {
  platform::SleepMs(kBusyWaitMs);
  return 0;
}

int Execute(Workspace* ws, int conn, int n, std::string_view sql, std::string& msg) {
  msg.clear();
  if (!ws) return msg = "Database Not Open", 0;
  if (!inRange(n, msg)) return 0;
  // The driver is consulted before usable, so a driver works without a SQLite connection and
  // receives conn unchecked.
  if (auto fn = DriverEntryOf<DriverTextFn>(ws->drivers, DriverSlotOf(n), kExecute))
    return CallDriverText(fn, ws, conn, n, sql, msg);
  if (!usable(ws, conn, msg)) return 0;
  // Text starting with lower-case "copy" goes to ImportCommand instead of SQLite.
  if (sql.substr(0, 4) == "copy") return ImportCommand(*ws, sql, msg);
  std::string text(sql);
  char* error = nullptr;
  RetryBusy(*ws, [&] {
    // Each retry frees the previous attempt's error text, so only the last attempt's message
    // remains.
    sqlite3_free(error);
    error = nullptr;
    return sqlite3_exec(ws->db.get(), text.c_str(), nullptr, nullptr, &error);
  });
  if (error) msg = error;
  sqlite3_free(error);
  // Success is judged by the absence of error text, not by sqlite3_exec's return code.
  return msg.empty() ? 1 : 0;
}

int RowsAffected(Workspace* ws, int conn, int n, std::string& msg) {
  msg.clear();
  if (!ws) return msg = "Database Not Open", 0;
  if (!inRange(n, msg)) return 0;
  if (auto fn = DriverEntryOf<DriverCountFn>(ws->drivers, DriverSlotOf(n), kRowsAffected)) {
    char buf[kDriverMessageSize + 1] = {};
    int rc = fn(ws, conn, n, buf, kDriverMessageSize);
    TakeDriverMessage(buf, msg);
    return rc;
  }
  if (!usable(ws, conn, msg)) return 0;
  // sqlite3_changes counts the rows changed by the most recent completed INSERT, UPDATE or DELETE
  // on this connection.
  return sqlite3_changes(ws->db.get());
}

int BulkCopy(Workspace* ws, int conn, int n, std::string_view table, std::string_view file, char flag,
             std::string& msg) {
  msg.clear();
  if (!ws) return msg = "Database Not Open", 0;
  if (!inRange(n, msg)) return 0;
  if (auto fn = DriverEntryOf<DriverBulkFn>(ws->drivers, DriverSlotOf(n), kBulkCopy)) {
    char buf[kDriverMessageSize + 1] = {};
    std::string t(table), f(file);
    int rc = fn(ws, conn, n, t.c_str(), f.c_str(), flag, buf, kDriverMessageSize);
    TakeDriverMessage(buf, msg);
    return rc;
  }
  if (table.size() + file.size() >= kBulkNamesMax) return msg = "Tablename/FileName Too Long ", 0;
  // The statement built here begins with "copy", so Execute routes it to ImportCommand.
  return Execute(ws, conn, n, "copy " + std::string(table) + " from '" + std::string(file) + "'", msg);
}

int Version(Workspace* ws, int conn, int n, std::string& out) {
  // "SQLITE" with a result of 1 is the answer whenever no workspace exists or no driver serves the
  // version entry.
  out = "SQLITE";
  if (!ws) return 1;
  if (auto fn = DriverEntryOf<DriverVersionFn>(ws->drivers, DriverSlotOf(n), kGetVersion)) {
    char buf[kDriverMessageSize + 1] = {};
    int rc = fn(ws, conn, n, buf, kDriverMessageSize);
    TakeDriverMessage(buf, out);
    return rc;
  }
  return 1;
}

} // namespace yorv::db
