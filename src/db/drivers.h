// External SQL drivers: shared libraries that take over the workspace operations for one workspace
// number (or for all of them) through 23 fixed entry points. The table, loading and unloading live
// here; each workspace operation asks its slot before working on SQLite (execute.cpp,
// record_sets.cpp).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/library.h"

namespace yorv::db {

struct Workspace;

constexpr int kDriverSlots = 11;   // workspace numbers 0..9, and 10 for a driver of all numbers
constexpr int kAllNumbersSlot = 10; // the slot the number -1 selects
constexpr int kDriverEntries = 23;

// The entry points, in the order they are looked up.
enum DriverEntry : int {
  kAllocContext, kFreeContext, kOpenConnection, kCloseConnection, kIsConnectionValid,
  kRowsAffected, kExecute, kSetOptions, kOpenRecSet, kBulkCopy, kCloseRecSet, kFetch, kIsEof,
  kIsRecsetValid, kIsRecsetOpen, kFldCount, kFldType, kFldName, kFldValue, kSearchAndFill,
  kCleanupSearch, kGetFieldValue, kGetVersion,
};
extern const std::array<const char*, kDriverEntries> kDriverEntryNames;

// How the runtime calls the entries: the workspace record goes as an opaque pointer, texts as
// NUL-terminated bytes, messages into (buffer, size).
using DriverCountFn = int (*)(void* ws, int conn, int n, char* msg, int size);
using DriverTextFn = int (*)(void* ws, int conn, int n, const char* text, char* msg, int size);
using DriverBulkFn = int (*)(void* ws, int conn, int n, const char* table, const char* file, char flag, char* msg,
                             int size);
using DriverSetFn = int (*)(void* ws, int rs);
using DriverTypeFn = int (*)(void* ws, int rs, int col, int extra);
using DriverFieldFn = const char* (*)(void* ws, int rs, int col);
using DriverVersionFn = int (*)(void* ws, int conn, int n, char* buf, int size);

struct DriverSlot {
  std::array<void*, kDriverEntries> entry{}; // null: SQLite serves the operation for this number
  platform::Library library;                  // in the slot it was loaded for (10 for all numbers)
};

struct DriverTable {
  std::array<DriverSlot, kDriverSlots> slot;
};

// The slot a connection-level number selects (-1 gives 10), or -1 outside -1..10.
int DriverSlotOf(int n);

// The entry e of slot `slot` as type F, or null when no driver serves it.
template <typename F>
F DriverEntryOf(const DriverTable& t, int slot, DriverEntry e) {
  if (slot < 0 || slot >= kDriverSlots) return nullptr;
  return reinterpret_cast<F>(t.slot[(size_t)slot].entry[(size_t)e]);
}

// Loads library `name` as the driver of number n (-1: of every number). Returns 1, or 0 with
// "Invalid WorkSpace.", "Dll Already in Workspace.", "Cannot Load Dll. NAME" or "ENTRY Func
// Missing" in msg (the entries found before a missing one stay set).
int LoadDriver(DriverTable& t, std::string_view name, int n, std::string& msg);
// Unloads the driver of number n (-1: all of them). 1, or 0 with "Invalid WorkSpace.".
int UnloadDriver(DriverTable& t, int n, std::string& msg);
void UnloadAllDrivers(DriverTable& t);

// A driver's message buffer as the caller's message.
void TakeDriverMessage(const char* buf, std::string& msg);
constexpr int kDriverMessageSize = 255;
// Calls an entry that takes a text (SQL, an option) and a message buffer; its message becomes msg.
int CallDriverText(DriverTextFn fn, void* ws, int conn, int n, std::string_view text, std::string& msg);

} // namespace yorv::db
