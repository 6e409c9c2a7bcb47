// The database workspace: one application's SQLite connection, its ten record sets and its driver
// table; the default database path, opening and closing the connection and the lazy first open.
// Statements and options: execute.h, set_option.h; record sets: record_sets.h; the scrambled file
// layer: scramble_vfs.h; drivers: drivers.h.
#pragma once
#include <sqlite3.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_state.h"
#include "db/drivers.h"

namespace yorv {
struct AppContext;
}

namespace yorv::db {

constexpr int kWorkspaceNumberMax = 10;  // connection-level numbers -1..10 (-1: the all-numbers driver)
constexpr int kDefaultBusyRetries = 5;   // one-second retries while SQLite reports "busy"
constexpr int kBusyRetriesMax = 100000;
constexpr uint32_t kBusyWaitMs = 1000;
constexpr size_t kMessageMax = 254;      // the last database message (db_error$)
constexpr size_t kDbPathMax = 255;       // the context's database path
constexpr size_t kOpenedPathMax = 249;   // the path as last opened
constexpr int kSyncWorkspace = 9;        // the number the sync tables are made on

struct StatementFree {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFree>;
struct ConnectionClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionClose>;

// One record set. The texts are SQLite's, valid until the next step of its statement.
struct RecordSet {
  Statement stmt;                   // null: the set is free
  bool eof = true;                  // no current row
  bool stepped = false;             // the first step was made (names and values exist)
  int fieldCount = 0;               // columns of the statement, once stepped
  std::vector<const char*> names;   // column names, fieldCount entries
  std::vector<const char*> values;  // the current row's texts (null for SQL NULL)
  std::vector<int> types;           // the current row's column types (record_sets.h)
};

struct Cursor;

struct Workspace {
  std::array<RecordSet, kRecordSets> sets;
  std::vector<std::weak_ptr<Cursor>> cursors; // the controls' open queries (cursor.h), ended before db goes
  Connection db;                        // null while closed
  int busyRetries = kDefaultBusyRetries; // 0..kBusyRetriesMax
  int scrambled = 0;                    // 1: the database files are scrambled (never cleared)
  std::string path;                     // as last opened, at most kOpenedPathMax bytes
  AppContext* app = nullptr;            // the context the workspace belongs to
  DriverTable drivers;
};

// The workspace most recently created: the scrambled file layer reads its flag.
extern Workspace* gCurrentWorkspace;

// The default database path for a bundle path: trimmed, ".db" appended unless it ends in it
// (without case); an empty path gives "yorvrun.db".
std::string WorkspaceNameFor(std::string_view bundlePath);

// Creates the application's workspace with the default path; the connection is made on first use.
void CreateWorkspace(AppContext& c, std::string_view bundlePath);
// Closes the connection, unloads the drivers and frees the workspace.
void FreeWorkspace(AppContext& c);

// Opens path as the workspace's connection. 0, or -1 with SQLite's message or "Max Connections
// Reched." when one is open.
int OpenDatabase(Workspace* ws, std::string_view path, std::string& msg);
// A new connection on path through the scrambled file layer with the SQL functions added; null
// with SQLite's message. The file is read at the first statement: a file that is no database (a
// scrambled one before "EncryptDB" set the flag, a damaged one) opens, and its statements fail
// with SQLite's message.
Connection OpenConnection(Workspace& ws, std::string_view path, std::string& msg);
// Closes the connection (the record sets' statements first) and unloads every driver.
void CloseDatabase(Workspace* ws);
// A record set holds a statement.
bool AnyRecordSetOpen(const Workspace& ws);

// The first database use: opens the database path unless a connection was made, and creates the
// sync tables. A failure to open is fatal (message box, log, non-zero exit). 1 when the handle
// is 0 afterwards.
int EnsureConnection(AppContext& c);

// Copies msg into the context's last database message, cut to its size.
void SetMessage(AppContext& c, std::string_view msg);

} // namespace yorv::db
