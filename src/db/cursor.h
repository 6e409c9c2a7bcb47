// A query kept open outside the ten record sets, for a control that reads its rows a few at a
// time (a scroll view reading ahead). The control owns it; the workspace remembers it only to
// finalise it before its connection closes or is replaced, so a cursor never outlives its
// connection: it just ends, and its owner may run the query again. Record sets: record_sets.h.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "db/workspace.h"

namespace yorv::db {

struct Cursor {
  Statement stmt;      // null once finished or ended by its connection
  bool stepped = false; // a step was made: the columns are known
};

// Prepares sql on the connection for record-set number n (its number picks a driver, not a set).
// Null with msg set when it fails; null with msg empty when a driver serves the number (the
// caller then reads through a record set).
std::shared_ptr<Cursor> OpenCursor(Workspace* ws, int conn, int n, std::string_view sql, std::string& msg);
// Steps to the next row: true while one is current. At the end the statement is finalised.
bool CursorNext(Cursor& cur);
int CursorColumns(const Cursor& cur);
// Column col of the current row as text, "" for NULL or outside the columns.
std::string_view CursorText(const Cursor& cur, int col);
// Finalises every cursor of the workspace; called before its connection goes.
void EndCursors(Workspace& ws);

} // namespace yorv::db
