// Default workspace naming and opening.
#include "db/workspace.h"

#include <strings.h>

#include "host/context.h"
#include "host/log.h"

namespace yorv::db {

std::string WorkspaceNameFor(std::string_view bundlePath) {
  std::string name(bundlePath.substr(0, kDbNameMax - 4));
  if (name.empty()) return "yorvrun";
  if (name.size() < 4 || strcasecmp(name.c_str() + name.size() - 3, ".db") != 0) name += ".db";
  return name;
}

int OpenWorkspace(AppContext& c, std::string_view name) {
  c.db.workspaceName = std::string(name);
  LogPrintf("Database workspace %s not opened: no database engine in this build\n", c.db.workspaceName.c_str());
  return 0;
}

void CloseWorkspace(AppContext& c) { c.db.open = false; }

} // namespace yorv::db
