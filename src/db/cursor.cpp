// Cursors: SQLite statements a control keeps open, tracked by their workspace (see cursor.h).
#include "db/cursor.h"

#include <algorithm>
#include <cstdint>

namespace yorv::db {

// The comma expressions set msg and return null in one statement; every failure below that sets a
// message follows the same form.
std::shared_ptr<Cursor> OpenCursor(Workspace* ws, int conn, int n, std::string_view sql, std::string& msg) {
  msg.clear();
  if (!ws) return msg = "Database Not Open", nullptr;
  if (n < 0 || n >= kRecordSets) return msg = "Invalid WorkSpace.", nullptr;
  // When a driver's open-record-set entry covers number n's slot, the cursor is refused with msg
  // left empty, which tells the caller to go through a record set.
  if (DriverEntryOf<void*>(ws->drivers, DriverSlotOf(n), kOpenRecSet)) return nullptr;
  if (!ws->db || conn != 0) return msg = "Invalid ConnHandle.", nullptr;
  sqlite3_stmt* stmt = nullptr;
  // The length is passed explicitly and clamped to INT32_MAX because SQLite takes an int byte
  // count, so sql needs no terminating NUL.
  if (sqlite3_prepare_v2(ws->db.get(), sql.data(), (int)std::min(sql.size(), (size_t)INT32_MAX), &stmt, nullptr) != SQLITE_OK)
    return msg = sqlite3_errmsg(ws->db.get()), nullptr;
  // SQLite reports success with a null statement when the text holds no statement (only whitespace
  // or comments).
  if (!stmt) return msg = "No SQL statement.", nullptr;
  auto cur = std::make_shared<Cursor>();
  cur->stmt.reset(stmt);
  // Cursors whose owners have dropped them are pruned before each insertion, so the list does not
  // keep growing with dead entries.
  std::erase_if(ws->cursors, [](const std::weak_ptr<Cursor>& w) { return w.expired(); });
  ws->cursors.push_back(cur);
  return cur;
}

bool CursorNext(Cursor& cur) {
  if (!cur.stmt) return false;
  cur.stepped = true;
  if (sqlite3_step(cur.stmt.get()) == SQLITE_ROW) return true;
  // Finalising at the end, or on any step that is not a row, makes every later CursorNext return
  // false and CursorColumns return 0.
  cur.stmt.reset();
  return false;
}

int CursorColumns(const Cursor& cur) { return cur.stmt ? sqlite3_column_count(cur.stmt.get()) : 0; }

std::string_view CursorText(const Cursor& cur, int col) {
  // Before the first step there is no current row, so columns read as empty.
  if (!cur.stmt || !cur.stepped || col < 0 || col >= CursorColumns(cur)) return {};
  const char* text = (const char*)sqlite3_column_text(cur.stmt.get(), col);
  // The view points into SQLite's row buffer and is valid only until the next step or until the
  // statement is finalised.
  return text ? std::string_view(text) : std::string_view();
}

void EndCursors(Workspace& ws) {
  for (const std::weak_ptr<Cursor>& w : ws.cursors)
    if (std::shared_ptr<Cursor> cur = w.lock()) cur->stmt.reset();
  ws.cursors.clear();
}

} // namespace yorv::db
