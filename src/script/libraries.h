// Extension libraries: loading with the Init record and unloading with DeInit, the ten slots of
// loadlib, the linked-function table, the first-call binding of extern routines and the calls
// into library code.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/library.h"

namespace yorv {
struct AppContext;
}

extern "C" {

// What an extension library's Init export is given: host services, one pointer-sized word each,
// in a fixed order. The record stays valid while the context lives, so a library may keep it.
// Only postMessage and ybasicCall may be used from threads other than the main one.
struct YorvHostRecord {
  void* window;                                                          // none on this host: null
  void* context;                                                         // the AppContext
  int (*postMessage)(uint32_t code, uintptr_t param, intptr_t payload);  // queued to the main thread
  void (*log)(const char* text);                                         // appended to the log
  int (*ybasicCall)(void* context, const char* call);                    // queue "Sub" or "Sub(args)"
  int (*runSub)(void* context, const char* call);                        // the same, run at once
  void (*refresh)(void);                                                 // present the screen again
  void* (*alloc)(size_t size);                                           // yMalloc
  void (*free)(void* block);                                             // yFree
  uint32_t (*ticks)(void);                                               // milliseconds, TickCount
  uintptr_t reserved[6];                                                 // zero
};
typedef int (*YorvExtInitFn)(const YorvHostRecord* host);
typedef int (*YorvExtDeInitFn)(void);

} // extern "C"

namespace yorv::script {

struct LabelEntry;

constexpr int kLoadLibSlots = 10;    // libraries loadlib can hold at once
constexpr int kMaxExternArgs = 19;   // arguments passed to a library function
constexpr int kMaxLibFuncArgs = 20;  // arguments calllibfunc passes after the name
constexpr int kLinkedGrowth = 64;    // linked-function table grows by this many entries

struct LinkedFunction {
  char name[64] = {};
  void* entry = nullptr;
  int params = 0;
  bool reversed = false;  // externpas: recorded, arguments are passed in declaration order
  bool external = false;  // from a library (dropped at script reset), else the program's own
};

struct ExtensionState {
  std::array<platform::Library, kLoadLibSlots> slots; // loadlib
  std::array<std::string, kLoadLibSlots> paths;
  std::vector<LinkedFunction> linked;                  // internal entries first
  YorvHostRecord host{};                               // what Init is given
};

// Loads a library for extern or loadlib: the name as given, else inside the program's folder;
// calls its Init export with the host record. False when it cannot be loaded.
bool LoadExtension(AppContext& c, const std::string& name, platform::Library& out);
// Calls DeInit when exported, then frees the library.
void UnloadExtension(platform::Library& lib);

// Appends to the linked-function table; internal entries must all come before external ones
// (fatal otherwise). Returns the entry's index, or -1 after the fatal error.
int AddLinkedFunction(AppContext& c, const LinkedFunction& f);

// First call of an extern routine: resolves e.binding (see program.h) to a linked function.
// Returns the linked-function index, or -1 when it stays unbound (the warnings are logged).
// A bound entry's binding holds that index + 1, since 0 means none.
int BindExternal(AppContext& c, LabelEntry& e);
// The linked function e is bound to, or null.
const LinkedFunction* BoundFunction(AppContext& c, const LabelEntry& e);
// Calls a linked function with the converted arguments (at most kMaxExternArgs), in order.
int32_t CallLinked(const LinkedFunction& f, std::span<const intptr_t> args);
// Calls an entry point with up to kMaxLibFuncArgs pointer-sized arguments; its int32 result.
int32_t CallEntry(void* entry, std::span<const intptr_t> args);

// Script reset: drops the external linked functions and frees the libraries of extern
// declarations. Release (all = true) also frees the loadlib slots.
void ReleaseExtensions(AppContext& c, bool all);

} // namespace yorv::script
