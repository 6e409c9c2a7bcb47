// The driver table: loading a driver library, looking up its entries, unloading (see drivers.h).
#include "db/drivers.h"

#include <cstring>

namespace yorv::db {

// The order must match the DriverEntry enum, since LoadDriver stores the symbol for name e at
// entry e.
const std::array<const char*, kDriverEntries> kDriverEntryNames = {
    "YSQLAllocContext", "YSQLFreeContext", "YSQLOpenConnection", "YSQLCloseConnection", "IsConnectionValid",
    "YSQLRowsAffected", "YSQLExecute",     "YSQLSetOptions",     "YSQLOpenRecSet",      "YSQLBulkCopy",
    "YSQLCloseRecSet",  "YSQLFetch",       "YSQLIsEOF",          "IsRecsetValid",       "YSQLIsRecsetOpen",
    "YSQLRSFldCount",   "YSQLRSFldType",   "YSQLRSFldName",      "YSQLRSFldValue",      "YSQLSearchAndFillRecset",
    "YSQLCleanupSearchRecset", "YSQLGetFieldValue", "YSQLGetVersion",
};

int DriverSlotOf(int n) {
  // -1 maps to slot 10; 0..10 map to themselves; anything else gives -1, which DriverEntryOf
  // treats as no driver.
  if (n == -1) return kAllNumbersSlot;
  return n >= 0 && n < kDriverSlots ? n : -1;
}

int LoadDriver(DriverTable& t, std::string_view name, int n, std::string& msg) {
  // Only -1..9 are accepted here, even though DriverSlotOf also admits 10.
  if (n < -1 || n > 9) return msg = "Invalid WorkSpace.", 0;
  DriverSlot& home = t.slot[(size_t)DriverSlotOf(n)];
  // A driver already in the target slot must be unloaded before another can be loaded there.
  if (home.library.IsOpen()) return msg = "Dll Already in Workspace.", 0;
  // LibraryOpen looks in the program's folder after the name as given.
  platform::Library lib = platform::LibraryOpen(std::string(name));
  if (!lib.IsOpen()) return msg = "Cannot Load Dll. " + std::string(name), 0;
  home.library = std::move(lib);
  // For -1, one library fills the entries of all eleven slots, replacing entries that per-number
  // drivers had set; otherwise only slot n is filled.
  int first = n == -1 ? 0 : n, last = n == -1 ? kAllNumbersSlot : n;
  for (int s = first; s <= last; ++s)
    for (int e = 0; e < kDriverEntries; ++e) {
      void* fn = home.library.Symbol(kDriverEntryNames[(size_t)e]);
      // Lookup stops at the first missing symbol; the entries found before it stay set and the
      // library stays open.
      if (!fn) return msg = std::string(kDriverEntryNames[(size_t)e]) + " Func Missing", 0;
      t.slot[(size_t)s].entry[(size_t)e] = fn;
    }
  return 1;
}

int UnloadDriver(DriverTable& t, int n, std::string& msg) {
  if (n < -1 || n > 9) return msg = "Invalid WorkSpace.", 0;
  if (n == -1) {
    // -1 clears the entries of every slot but closes only slot 10's library; libraries loaded for
    // single numbers stay open.
    for (DriverSlot& s : t.slot) s.entry.fill(nullptr);
    t.slot[kAllNumbersSlot].library.Close();
    return 1;
  }
  t.slot[(size_t)n].entry.fill(nullptr);
  t.slot[(size_t)n].library.Close();
  return 1;
}

void UnloadAllDrivers(DriverTable& t) {
  for (DriverSlot& s : t.slot) {
    s.entry.fill(nullptr);
    s.library.Close();
  }
}

// strnlen stops at kDriverMessageSize even when the driver wrote no terminating NUL.
void TakeDriverMessage(const char* buf, std::string& msg) { msg.assign(buf, strnlen(buf, kDriverMessageSize)); }

int CallDriverText(DriverTextFn fn, void* ws, int conn, int n, std::string_view text, std::string& msg) {
  // The buffer is one byte longer than the size the driver is given, and is zero-filled.
  char buf[kDriverMessageSize + 1] = {};
  // The copy supplies the NUL termination the driver entry expects.
  std::string t(text);
  int rc = fn(ws, conn, n, t.c_str(), buf, kDriverMessageSize);
  TakeDriverMessage(buf, msg);
  return rc;
}

} // namespace yorv::db
