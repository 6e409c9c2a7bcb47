// The SQL functions the runtime adds to every workspace connection: encrypt(x) and decrypt(x),
// which cipher as encrypt$ and decrypt$ do in their AES mode with the application's key, and
// chr(n), the one-character text of code n modulo 256.
#pragma once
#include <sqlite3.h>

namespace yorv::db {

struct Workspace;

// Registers the three functions on db; they read the key of ws's application.
void AddSqlFunctions(sqlite3* db, Workspace& ws);

} // namespace yorv::db
