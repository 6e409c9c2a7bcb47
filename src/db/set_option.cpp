// The option keys and their handlers (see set_option.h).
#include "db/set_option.h"

#include <strings.h>

#include <cstdlib>

#include "db/cursor.h"
#include "db/scramble_vfs.h"
#include "host/context.h"
#include "platform/file.h"

namespace yorv::db {

namespace {

// The arguments one handler gets: the workspace, the numbers as SetOption received them, the value
// cut from the option, and the caller's message, which a handler fills when it returns 0.
struct OptionCall {
  Workspace& ws;
  int conn;
  int n;
  std::string value; // the text after the key's length
  std::string& msg;
};

// atoi reads only the leading digits, so "30s" gives 30 and text without digits gives 0 retries; a
// value below 0 or above kBusyRetriesMax, such as "-3", falls back to kDefaultBusyRetries.
int timeout(OptionCall& o) {
  int v = std::atoi(o.value.c_str());
  o.ws.busyRetries = v < 0 || v > kBusyRetriesMax ? kDefaultBusyRetries : v;
  return 1;
}

// Refused while any record set holds a statement; CloseDatabase also unloads every driver.
int dbClose(OptionCall& o) {
  if (AnyRecordSetOpen(o.ws)) return o.msg = "RecSet In Use.", 0;
  CloseDatabase(&o.ws);
  return 1;
}

// A workspace without an application keeps no context path.
void keepPath(Workspace& ws, const std::string& path) {
  if (ws.app) ws.app->db.path = path.substr(0, kDbPathMax);
}

// Only a closed workspace may open, and the context's path changes only after the open succeeds.
int dbOpen(OptionCall& o) {
  if (o.ws.db) return o.msg = "Database already open.", 0;
  if (OpenDatabase(&o.ws, o.value, o.msg) != 0) return 0;
  keepPath(o.ws, o.value);
  return 1;
}

int sqliteDb(OptionCall& o) {
  if (AnyRecordSetOpen(o.ws)) return o.msg = "RecSet In Use.", 0;
  // The new connection is made before anything of the old one ends, so a failed open leaves the
  // workspace as it was.
  Connection next = OpenConnection(o.ws, o.value, o.msg);
  if (!next) return 0;
  // The cursors end before the move assignment closes the old connection.
  EndCursors(o.ws);
  o.ws.db = std::move(next);
  o.ws.path = o.value.substr(0, kOpenedPathMax);
  keepPath(o.ws, o.value);
  return 1;
}

// The flag goes up before the reopen, so that the new connection reads the file scrambled. A
// database without a file (":memory:") is refused before its connection closes, which would end it.
int encryptDb(OptionCall& o) {
  if (AnyRecordSetOpen(o.ws)) return o.msg = "RecSet In Use.", 0;
  std::string path = platform::DevicePath(o.ws.path);
  if (!platform::FileExists(path) || platform::IsDirectory(path)) return o.msg = "Unable to open DB.", 0;
  // Recorded before the reset, so that only a workspace that had a connection gets one back.
  bool wasOpen = o.ws.db != nullptr;
  EndCursors(o.ws);
  // The connection closes before the file is copied and renamed over it.
  o.ws.db.reset();
  std::string failed;
  int ok = ScrambleDatabaseFile(path, failed);
  // A failed conversion leaves the flag down, so the reopen reads the file as plain.
  if (ok) o.ws.scrambled = 1;
  // When the reopen fails, its message stands instead of any conversion message.
  if (wasOpen && !(o.ws.db = OpenConnection(o.ws, o.ws.path, o.msg))) return 0;
  if (!ok) o.msg = failed;
  return ok;
}

int loadDriver(OptionCall& o) {
  // Numbers -1 to 9 only. The number's old driver is unloaded first and that call's return value
  // is not used.
  if (o.n < -1 || o.n > 9) return o.msg = "Invalid WorkSpace.", 0;
  UnloadDriver(o.ws.drivers, o.n, o.msg);
  return LoadDriver(o.ws.drivers, o.value, o.n, o.msg);
}

int unloadDriver(OptionCall& o) { return UnloadDriver(o.ws.drivers, o.n, o.msg); }

struct OptionKey {
  std::string_view key;
  int (*handle)(OptionCall& o);
};

// Tried in order and the first key the option contains wins, so "UNLOADDRIVER=x", which contains
// "LOADDRIVER=", goes to loadDriver.
constexpr OptionKey kKeys[] = {
    {"SQLITETIMEOUT=", timeout}, {"DBClose", dbClose},       {"DBOpen=", dbOpen},         {"SqliteDB=", sqliteDb},
    {"EncryptDB", encryptDb},    {"LOADDRIVER=", loadDriver}, {"UNLOADDRIVER", unloadDriver},
};

// Compares without case at every offset; a key longer than the text never matches.
bool contains(std::string_view text, std::string_view key) {
  for (size_t at = 0; at + key.size() <= text.size(); ++at)
    if (strncasecmp(text.data() + at, key.data(), key.size()) == 0) return true;
  return false;
}

// The value starts key.size() bytes into the option, wherever the key was found: "DBOpen=app.db"
// gives "app.db", and an option no longer than the key gives "".
std::string valueAfter(std::string_view option, std::string_view key) {
  return std::string(option.size() > key.size() ? option.substr(key.size()) : std::string_view());
}

} // namespace

int SetOption(Workspace* ws, int conn, int n, std::string_view option, std::string& msg) {
  // Cleared first, so the message holds only what this call writes.
  msg.clear();
  if (!ws) return msg = "Database Not Open", 0;
  for (const OptionKey& k : kKeys) {
    if (!contains(option, k.key)) continue;
    OptionCall call{*ws, conn, n, valueAfter(option, k.key), msg};
    return k.handle(call);
  }
  // Options that match no key go whole to the set-options entry of the driver slot for n.
  if (auto fn = DriverEntryOf<DriverTextFn>(ws->drivers, DriverSlotOf(n), kSetOptions))
    return CallDriverText(fn, ws, conn, n, option, msg);
  msg = "Unknown Setoption";
  return 0;
}

std::string_view OpenOptionPath(std::string_view option) {
  // The same match and cut as SetOption, over just these two keys, with "DBOpen=" tried first.
  for (std::string_view key : {std::string_view("DBOpen="), std::string_view("SqliteDB=")})
    if (contains(option, key)) return option.size() > key.size() ? option.substr(key.size()) : std::string_view();
  return {};
}

} // namespace yorv::db
