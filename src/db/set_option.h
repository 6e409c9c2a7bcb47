// The workspace's set-option operation: a table of option keys, each with its handler, tried in
// order; a key matches when the option text contains it (without case) and its value starts
// after the key's length from the start of the text. Other options go to the driver of the
// number, else "Unknown Setoption".
#pragma once
#include <string>
#include <string_view>

#include "db/workspace.h"

namespace yorv::db {

// 1, or 0 with the message.
int SetOption(Workspace* ws, int conn, int n, std::string_view option, std::string& msg);

// The path a "DBOpen=" or "SqliteDB=" option names, or "" for other options (db_setoption takes
// it as the database path before its first connection).
std::string_view OpenOptionPath(std::string_view option);

} // namespace yorv::db
