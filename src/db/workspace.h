// The default database workspace of an application. The SQLite workspaces arrive with the database
// subsystem; until then no workspace can be opened.
#pragma once
#include <string>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::db {

// The workspace name for a bundle path: ".db" appended unless the name already ends in it
// (without case); an empty path gives "yorvrun".
std::string WorkspaceNameFor(std::string_view bundlePath);

// Opens the named workspace as the default one. Returns 1 when open, 0 when it could not be.
int OpenWorkspace(AppContext& c, std::string_view name);
void CloseWorkspace(AppContext& c);

} // namespace yorv::db
