// The look-up's index search over a driver or over SQLite (see index_search.h).
#include "db/index_search.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "db/drivers.h"
#include "db/record_sets.h"
#include "db/workspace.h"

namespace yorv::db {

namespace {

using SearchFillFn = int (*)(void* ws, int conn, int n, const char* table, const char* index, const char* search,
                             int maxRows, char*** ids, char*** texts);
using SearchCleanupFn = int (*)(void* ws, int conn, int n, char** ids, char** texts, int count);

// Deleter that lets a unique_ptr free sqlite3_mprintf text.
struct SqliteFree {
  void operator()(char* p) const { sqlite3_free(p); }
};
using SqliteText = std::unique_ptr<char, SqliteFree>;

// Only spaces and tabs count as blanks here.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A name as a quoted SQL identifier: "name" with every " doubled.
std::string quoteName(const std::string& name) {
  // %w doubles every double quote; a null mprintf result gives an empty string.
  const SqliteText q{sqlite3_mprintf("\"%w\"", name.c_str())};
  return q ? q.get() : std::string();
}

// A text as a quoted SQL literal: 'text' with every ' doubled.
std::string quoteText(const std::string& text) {
  // %Q wraps the text in single quotes and doubles those inside it.
  const SqliteText q{sqlite3_mprintf("%Q", text.c_str())};
  return q ? q.get() : std::string();
}

// The least text above every text that begins with prefix (the last byte below 0xFF raised, the
// 0xFF bytes after it dropped); empty when there is none.
std::string prefixEnd(std::string prefix) {
  while (!prefix.empty() && (unsigned char)prefix.back() == 0xFF) prefix.pop_back();
  // "ab" gives "ac"; "a\xFF" drops the 0xFF byte and gives "b"; "\xFF\xFF" gives "", so no upper
  // bound is added.
  if (!prefix.empty()) prefix.back() = (char)((unsigned char)prefix.back() + 1);
  return prefix;
}

// The driver fills ids and texts itself. At most maxRows entries are copied, and a null entry
// becomes "".
int searchDriver(Workspace* ws, int conn, int n, SearchFillFn fill, SearchCleanupFn cleanup, const IndexQuery& q,
                 const std::string& search, int maxRows, std::vector<IndexRow>& rows, std::string& msg) {
  char** ids = nullptr;
  char** texts = nullptr;
  const int count = fill(ws, conn, n, q.table.c_str(), q.index.c_str(), search.c_str(), maxRows, &ids, &texts);
  // A negative count, or a positive count with a null array, counts as a failure.
  const bool ok = count >= 0 && (count == 0 || (ids && texts));
  if (ok)
    for (int k = 0; k < std::min(count, maxRows); ++k)
      rows.push_back({ids[k] ? ids[k] : "", texts[k] ? texts[k] : ""});
  // The clean-up runs even on failure, so the driver can free whatever it allocated; a negative
  // count is passed as 0.
  cleanup(ws, conn, n, ids, texts, std::max(count, 0));
  if (!ok) return msg = "Index Search Failed.", 0;
  return 1;
}

// Whether the index's first column is the show field: SQLite would also take an index over another
// field, scanning it whole and sorting, which is no index search.
bool indexIsOverShowField(Workspace* ws, int conn, int n, const IndexQuery& q, std::string& msg) {
  // index_info returns one row per index column in index order, so the first fetched row names the
  // index's first column. It uses record set n, which must be free, and closes it before the
  // search opens n again.
  const int set = OpenRecordSet(ws, conn, n, "pragma index_info(" + quoteName(q.index) + ")", msg);
  if (set < 0) return false;
  const bool found = FetchRow(ws, set) == 1;
  const int column = found ? FieldIndex(ws, set, "name") : -1;
  const std::string first(column >= 0 ? FieldValue(ws, set, column) : std::string_view());
  CloseRecordSet(ws, set);
  if (!found) return msg = "no such index: " + q.index, false;
  // sqlite3_stricmp compares without regard to ASCII case, matching how SQLite treats column
  // names.
  if (sqlite3_stricmp(first.c_str(), q.showField.c_str()) == 0) return true;
  msg = "Index " + q.index + " is not over " + q.showField + ".";
  return false;
}

int searchSqlite(Workspace* ws, int conn, int n, const IndexQuery& q, const std::string& search, int maxRows,
                 std::vector<IndexRow>& rows, std::string& msg) {
  if (!indexIsOverShowField(ws, conn, n, q, msg)) return 0;
  const std::string show = quoteName(q.showField);
  // With "indexed by", the prepare fails if SQLite cannot use that index. For table items, index
  // ix, field name and search "ab" this builds: select rowid, "name" from "items" indexed by "ix"
  // where "name" >= 'ab' and "name" < 'ac' order by "name" limit 50.
  std::string sql = "select rowid, " + show + " from " + quoteName(q.table) + " indexed by " + quoteName(q.index);
  // An empty search adds no range, so the result is the first maxRows rows in show-field order.
  if (!search.empty()) {
    sql += " where " + show + " >= " + quoteText(search);
    const std::string end = prefixEnd(search);
    if (!end.empty()) sql += " and " + show + " < " + quoteText(end);
  }
  sql += " order by " + show + " limit " + std::to_string(maxRows);
  const int set = OpenRecordSet(ws, conn, n, sql, msg);
  if (set < 0) return 0;
  while ((int)rows.size() < maxRows && FetchRow(ws, set) == 1)
    rows.push_back({std::string(FieldValue(ws, set, 0)), std::string(FieldValue(ws, set, 1))});
  CloseRecordSet(ws, set);
  return 1;
}

} // namespace

// Each of the first three parts must end at a comma; the last takes the rest of the text, commas
// included. " id, items , ix,name" gives id/items/ix/name, "a,b,c" fails, and "a,b,c,d,e" makes
// showField "d,e".
bool ParseIndexQuery(std::string_view text, IndexQuery& q) {
  std::string* parts[] = {&q.idField, &q.table, &q.index, &q.showField};
  for (size_t k = 0; k < std::size(parts); ++k) {
    const size_t comma = k + 1 < std::size(parts) ? text.find(',') : std::string_view::npos;
    if (k + 1 < std::size(parts) && comma == std::string_view::npos) return false;
    *parts[k] = std::string(trim(text.substr(0, comma)));
    if (parts[k]->empty()) return false;
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return true;
}

int SearchIndex(Workspace* ws, int conn, int n, const IndexQuery& q, std::string_view search, int maxRows,
                std::vector<IndexRow>& rows, std::string& msg) {
  rows.clear();
  msg.clear();
  if (!ws) return msg = "Database Not Open", 0;
  if (n < 0 || n >= kRecordSets) return msg = "WorkSpace Out Of Range", 0;
  // The text is cut at the first NUL, so the driver's C string and the SQL literal see the same
  // search.
  const std::string text(search.substr(0, search.find('\0')));
  const int slot = DriverSlotOf(n);
  auto fill = DriverEntryOf<SearchFillFn>(ws->drivers, slot, kSearchAndFill);
  auto cleanup = DriverEntryOf<SearchCleanupFn>(ws->drivers, slot, kCleanupSearch);
  // Both entries are needed for a driver search; with only one of them the search goes to SQLite.
  if (fill && cleanup) return searchDriver(ws, conn, n, fill, cleanup, q, text, maxRows, rows, msg);
  return searchSqlite(ws, conn, n, q, text, maxRows, rows, msg);
}

std::string IndexRowSql(const IndexQuery& q, std::string_view rowId) {
  // An optional '-' followed by 1 to 19 digits is accepted: "42" gives "select id,name from items
  // where rowid=42", while "4x", "" and "-" give "".
  std::string_view digits = rowId.substr(rowId.starts_with('-') ? 1 : 0);
  if (digits.empty() || digits.size() > 19 || !std::all_of(digits.begin(), digits.end(), [](char ch) {
        return ch >= '0' && ch <= '9';
      }))
    return {};
  return "select " + q.idField + "," + q.showField + " from " + q.table + " where rowid=" + std::string(rowId);
}

} // namespace yorv::db
