// The record-set operations of a workspace: open a query on a number 0..9, step its rows, read
// its columns, close it. Each asks the driver loaded for the record-set number first (drivers.h).
// This is also the face the grid and list controls fill their items through:
//   int n = OpenRecordSet(ws, c.db.handle, 5, "select name, qty from items", msg);
//   while (n >= 0 && FetchRow(ws, n) == 1) use(FieldValue(ws, n, 0), FieldValue(ws, n, 1));
//   CloseRecordSet(ws, n);
#pragma once
#include <string>
#include <string_view>

#include "db/workspace.h"

namespace yorv::db {

// SQLite's column type codes as the field type reports them.
enum FieldTypeCode : int { kFieldInteger = 1, kFieldFloat = 2, kFieldText = 3, kFieldBlob = 4, kFieldNull = 5 };

// Prepares sql as record set n; the first row is not fetched. n, or -1 with "WorkSpace Out Of
// Range", "Invalid WorkSpace.", "RecSet In Use.", "Invalid ConnHandle." or SQLite's message.
int OpenRecordSet(Workspace* ws, int conn, int n, std::string_view sql, std::string& msg);
// Steps to the next row: 1 when a row is current, 0 at the end (and from then on, until closed).
int FetchRow(Workspace* ws, int n);
// 1 when no row is current; 1 for numbers outside 0..9.
int IsEof(Workspace* ws, int n);
// 1 when record set n holds a statement.
int IsRecordSetOpen(Workspace* ws, int n);
int FieldCount(Workspace* ws, int n);
// A FieldTypeCode for column col of the current row; -1 when not open.
int FieldType(Workspace* ws, int n, int col, int extra);
// Column col's name, or "" outside 0..count-1.
std::string_view FieldName(Workspace* ws, int n, int col);
// Column col's text in the current row, or "" outside range, at the end or for NULL.
std::string_view FieldValue(Workspace* ws, int n, int col);
// The column named `name` (without regard to case), or -1.
int FieldIndex(Workspace* ws, int n, std::string_view name);
// Finalises the statement and sets the end flag. 1.
int CloseRecordSet(Workspace* ws, int n);

} // namespace yorv::db
