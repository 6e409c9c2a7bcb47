// Libraries opened on first use and called through a table of function pointers (SDL2, libcrypto):
// each slot names a symbol and the table member that receives it.
#pragma once
#include <span>

namespace yorv::platform {

struct SymbolSlot {
  const char* name;
  void* fn; // the table member that receives the symbol
};

// Opens library (its SONAME, present without the -dev files) and fills every slot. False, with
// the reason on standard error after "`what` not available: ", when the library or a symbol is
// missing. The handle stays open for the life of the process: what was made with the library
// (SDL's own threads, libcrypto's contexts) may outlive any caller.
bool OpenSymbolTable(const char* library, std::span<const SymbolSlot> slots, const char* what);

} // namespace yorv::platform
