// The SQL of the data-bound controls (lists, grids, look-ups, scroll views): the workspace prefix
// of their SQL texts and one query held open while a control reads its rows. The rows come
// through the record-set face of the database (db/record_sets.h), or through a cursor
// (db/cursor.h) for a control that reads them a few at a time; no control runs SQL otherwise.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace yorv {
struct AppContext;
}
namespace yorv::db {
struct Workspace;
struct Cursor;
}

namespace yorv::forms {

constexpr int kControlWorkspace = 9; // a control's SQL without a prefix runs here

// "a:" .. "j:" (any case) at the start picks workspace 0..9; otherwise kControlWorkspace.
struct WorkspaceSql {
  int workspace = kControlWorkspace;
  std::string_view sql; // the text after the prefix
};
WorkspaceSql SplitWorkspace(std::string_view sql);

// One open query on a workspace's record set; closed when it goes. A query that fails to open
// has shown the database's message in the page's error box (and kept it for db_error$).
struct ControlQuery {
  db::Workspace* ws = nullptr;
  int set = -1; // the record set, -1 when the query failed
  ControlQuery(AppContext& c, int workspace, std::string_view sql);
  ~ControlQuery();
  ControlQuery(const ControlQuery&) = delete;
  ControlQuery& operator=(const ControlQuery&) = delete;
  explicit operator bool() const { return set >= 0; }

  bool Next();                        // steps to the next row: true while one is current
  int Columns() const;                // of the result, once a row was fetched
  std::string_view Cell(int col) const; // the current row's column as text, "" for NULL
  std::string_view Name(int col) const;
};

// The same query kept open for reading on later (db/cursor.h). Null when it failed (shown and
// kept as above) or, with `driver` set, when a driver serves the workspace: read it through
// ControlQuery then.
std::shared_ptr<db::Cursor> OpenControlCursor(AppContext& c, int workspace, std::string_view sql, bool& driver);

struct FormObject;

// A data-bound control fetches its rows again after a script changed what they come from: a
// list's or a grid's SQL (or StartRow), a look-up field's key.
void ReloadControl(AppContext& c, FormObject& o);

// The page's error box with a control's failure (the database's message or the control's own).
void ShowControlError(AppContext& c, std::string_view message);

} // namespace yorv::forms
