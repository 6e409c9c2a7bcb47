// The workspace record, its connection and the lazy first open (see workspace.h).
#include "db/workspace.h"

#include <strings.h>

#include "db/cursor.h"
#include "db/execute.h"
#include "db/scramble_vfs.h"
#include "db/sql_functions.h"
#include "host/context.h"
#include "host/log.h"

namespace yorv::db {

// Set by CreateWorkspace and cleared by WorkspaceFree when the freed workspace is the one it
// names.
Workspace* gCurrentWorkspace = nullptr;

namespace {

// Run on every first open. When a table already exists its create fails, and EnsureConnection goes
// on because it does not look at the result.
constexpr const char* kSyncTables[] = {
    "create table ysynchelper (tblname varchar(50), recnum int, unique(tblname, recnum) ) ",
    "create table ysyncTlist (tblname varchar(50), lastupdate  varchar(50), unique(tblname) ) ",
};

// Strips only spaces and tabs, from both ends.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

} // namespace

std::string WorkspaceNameFor(std::string_view bundlePath) {
  // Cut to kDbPathMax - 3 bytes so that an appended ".db" still fits in kDbPathMax.
  std::string name(trimBlanks(bundlePath).substr(0, kDbPathMax - 3));
  if (name.empty()) name = "yorvrun";
  // "  Sales\t" gives "Sales.db", and "DATA.DB" stays as it is; ".db" alone is under four bytes
  // and becomes ".db.db".
  if (name.size() < 4 || strcasecmp(name.c_str() + name.size() - 3, ".db") != 0) name += ".db";
  return name;
}

void CreateWorkspace(AppContext& c, std::string_view bundlePath) {
  // A second call keeps the existing workspace and its path.
  if (c.db.workspace) return;
  c.db.workspace.reset(new Workspace());
  c.db.workspace->app = &c;
  // -1 tells EnsureConnection that the first open has not been made.
  c.db.handle = -1;
  c.db.path = WorkspaceNameFor(bundlePath);
  c.db.rsMap.fill(-1); // a number never fetched reads no set, not set 0
  gCurrentWorkspace = c.db.workspace.get();
}

void WorkspaceFree::operator()(Workspace* ws) const {
  // The connection and drivers go before the memory does, and the global stops naming a freed
  // workspace.
  CloseDatabase(ws);
  if (gCurrentWorkspace == ws) gCurrentWorkspace = nullptr;
  delete ws;
}

void FreeWorkspace(AppContext& c) {
  c.db.workspace.reset();
}

Connection OpenConnection(Workspace& ws, std::string_view path, std::string& msg) {
  RegisterScrambleVfs();
  sqlite3* raw = nullptr;
  std::string p(path);
  int rc = sqlite3_open_v2(p.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kScrambleVfsName);
  // Owned at once, so a handle SQLite returns together with an error is closed when db leaves
  // scope; its message is copied before that happens.
  Connection db(raw);
  if (rc != SQLITE_OK) {
    msg = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return nullptr;
  }
  // Only a connection that opened gets the functions.
  AddSqlFunctions(raw, ws);
  return db;
}

int OpenDatabase(Workspace* ws, std::string_view path, std::string& msg) {
  msg.clear();
  if (!ws) return msg = "Database Not Open", -1;
  if (ws->db) return msg = "Max Connections Reched.", -1;
  ws->db = OpenConnection(*ws, path, msg);
  if (!ws->db) return -1;
  // The path is kept only after a successful open.
  ws->path = std::string(path.substr(0, kOpenedPathMax));
  return 0;
}

bool AnyRecordSetOpen(const Workspace& ws) {
  for (const RecordSet& r : ws.sets)
    if (r.stmt) return true;
  return false;
}

void CloseDatabase(Workspace* ws) {
  if (!ws) return;
  // Statements are finalized and cursors ended before the connection closes under them.
  for (RecordSet& r : ws->sets) r = RecordSet{};
  EndCursors(*ws);
  ws->db.reset();
  UnloadAllDrivers(ws->drivers);
}

int EnsureConnection(AppContext& c) {
  if (!c.db.workspace) return 0;
  // Any value other than -1 means the first open was already made.
  if (c.db.handle != -1) return 1;
  std::string msg;
  if (OpenDatabase(c.db.workspace.get(), c.db.path, msg) != 0) {
    FatalError(msg); // returns only when a test replaced the exit
    return 0;
  }
  // Set only after success, so if a test's FatalError returns, the next call tries again.
  c.db.handle = 0;
  for (const char* sql : kSyncTables) Execute(c.db.workspace.get(), c.db.handle, kSyncWorkspace, sql, msg);
  return 1;
}

void SetMessage(AppContext& c, std::string_view msg) { c.db.message = std::string(msg.substr(0, kMessageMax)); }

} // namespace yorv::db
