// The connection-level workspace operations: execute, rows affected, bulk copy and version. Each
// hands the call to a driver loaded for its number (drivers.h), else works on SQLite. Messages go
// into the caller's buffer, which each operation clears first.
#pragma once
#include <string>
#include <string_view>

#include "db/workspace.h"

namespace yorv::db {

// Runs sql ("copy ..." in lower case: the import, import.h). 1, or 0 with "WorkSpace Out Of
// Range" (n outside -1..10), "Invalid ConnHandle.", "Database Not Open" or SQLite's message.
int Execute(Workspace* ws, int conn, int n, std::string_view sql, std::string& msg);
// Rows changed by the last statement.
int RowsAffected(Workspace* ws, int conn, int n, std::string& msg);
// Imports file into table ("copy TABLE from 'FILE'" without a driver). As Execute; "Tablename/
// FileName Too Long " when the two lengths add up to 200 or more.
int BulkCopy(Workspace* ws, int conn, int n, std::string_view table, std::string_view file, char flag,
             std::string& msg);
// The database's version text: the driver's, or "SQLITE".
int Version(Workspace* ws, int conn, int n, std::string& out);

// Runs step() again, after a one-second sleep each time, while it gives SQLITE_BUSY, at most
// ws.busyRetries times; its last result.
int SleepForBusy(); // the wait between two tries; returns 0
template <typename F>
int RetryBusy(const Workspace& ws, F step) {
  int rc = step();
  for (int tries = 0; rc == SQLITE_BUSY && tries < ws.busyRetries; ++tries) rc = (SleepForBusy(), step());
  return rc;
}

} // namespace yorv::db
