// Queries of the data-bound controls over the workspace's record sets.
#include "forms/control_query.h"

#include "db/cursor.h"
#include "db/record_sets.h"
#include "db/workspace.h"
#include "forms/grid.h"
#include "forms/item_list.h"
#include "forms/lookup.h"
#include "forms/message_box.h"
#include "forms/scroll_view.h"
#include "host/context.h"

namespace yorv::forms {

// Setting bit 0x20 lowercases the prefix letter, so "B:x" picks workspace 1 with "x". "1:x" and a
// lone "a" keep their whole text for kControlWorkspace.
WorkspaceSql SplitWorkspace(std::string_view sql) {
  if (sql.size() >= 2 && sql[1] == ':') {
    const char letter = (char)(sql[0] | 0x20);
    if (letter >= 'a' && letter <= 'j') return {letter - 'a', sql.substr(2)};
  }
  return {kControlWorkspace, sql};
}

namespace {

void failed(AppContext& c, std::string msg) {
  // A failure that brings no message is reported as "Database Not Open". The message is both kept
  // for the database and shown in the error box.
  if (msg.empty()) msg = "Database Not Open";
  db::SetMessage(c, msg);
  ShowControlError(c, msg);
}

} // namespace

// On failure set stays -1, which Next, Columns, the bool test and the destructor all check.
ControlQuery::ControlQuery(AppContext& c, int workspace, std::string_view sql) : ws(c.db.workspace.get()) {
  db::EnsureConnection(c);
  std::string msg;
  set = db::OpenRecordSet(ws, c.db.handle, workspace, sql, msg);
  if (set < 0) failed(c, std::move(msg));
}

std::shared_ptr<db::Cursor> OpenControlCursor(AppContext& c, int workspace, std::string_view sql, bool& driver) {
  db::EnsureConnection(c);
  std::string msg;
  std::shared_ptr<db::Cursor> cur = db::OpenCursor(c.db.workspace.get(), c.db.handle, workspace, sql, msg);
  // driver means no cursor and no message. That is no error, so nothing is shown and the caller
  // reads through ControlQuery instead.
  driver = !cur && msg.empty();
  if (!cur && !driver) failed(c, std::move(msg));
  return cur;
}

ControlQuery::~ControlQuery() {
  // Only a record set that opened is closed.
  if (set >= 0) db::CloseRecordSet(ws, set);
}

// A row is current only when FetchRow returns exactly 1.
bool ControlQuery::Next() { return set >= 0 && db::FetchRow(ws, set) == 1; }
int ControlQuery::Columns() const { return set >= 0 ? db::FieldCount(ws, set) : 0; }
std::string_view ControlQuery::Cell(int col) const { return db::FieldValue(ws, set, col); }
std::string_view ControlQuery::Name(int col) const { return db::FieldName(ws, set, col); }

void ReloadControl(AppContext& c, FormObject& o) {
  // Each data-bound kind reloads through its own loader; a look-up re-reads with its current value
  // as the key, and other kinds are left alone.
  switch (o.kind) {
  case kKindList:
  case kKindFullList:
  case kKindCombo: LoadItems(c, o); break;
  case kKindEgrid: LoadGrid(c, o); break;
  case kKindLut: LookUpKey(c, o, o.value); break;
  case kKindScrollView: LoadScrollView(c, o); break;
  default: break;
  }
}

void ShowControlError(AppContext& c, std::string_view message) { ErrorBox(c, message); }

} // namespace yorv::forms
