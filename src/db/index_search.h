// The index search of the look-up controls: rows of a table whose shown field begins with a
// search text, read through one named index. A driver loaded for the workspace number does the
// search itself (its search-and-fill entry, then its clean-up entry); otherwise SQLite walks the
// index. Either way the result is row ids and shown texts; the look-up fetches the chosen row by
// its row id afterwards.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace yorv::db {

struct Workspace;

// "IDX:" id field, table, index, show field.
struct IndexQuery {
  std::string idField, table, index, showField;
};

// Parses the text after "IDX:": four comma-separated names, blanks around them dropped. False
// when one is missing or empty.
bool ParseIndexQuery(std::string_view text, IndexQuery& q);

struct IndexRow {
  std::string rowId, text;
};

// Up to maxRows rows of q.table, ordered by q.showField, whose show field begins with `search`
// (compared byte for byte), read on workspace number n (0..9). 1 with the rows, 0 with a message:
// "no such index: NAME", "Index NAME is not over FIELD.", SQLite's (an unknown table or field),
// or "Index Search Failed." from a driver.
//
// The driver's entries are called as
//   int YSQLSearchAndFillRecset(ws, conn, n, table, index, search, maxRows, &ids, &texts)
//   int YSQLCleanupSearchRecset(ws, conn, n, ids, texts, count)
// where the driver fills ids and texts with `count` NUL-terminated texts of its own (the result,
// -1 for a failure), which stay valid until the clean-up call.
int SearchIndex(Workspace* ws, int conn, int n, const IndexQuery& q, std::string_view search, int maxRows,
                std::vector<IndexRow>& rows, std::string& msg);

// The SQL that fetches a row chosen from an index search: "select ID,SHOW from TABLE where
// rowid=N"; empty when rowId is not a whole number (a driver's reply is outside data).
std::string IndexRowSql(const IndexQuery& q, std::string_view rowId);

} // namespace yorv::db
