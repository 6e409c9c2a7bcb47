// Filling a function table from a library opened with dlopen.
#include "platform/symbol_table.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

namespace yorv::platform {

bool OpenSymbolTable(const char* library, std::span<const SymbolSlot> slots, const char* what) {
  // RTLD_NOW resolves all of the library's references at open, so a broken dependency fails here
  // rather than at a first call; RTLD_LOCAL keeps its symbols out of the global namespace.
  void* lib = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = ::dlerror();
    std::fprintf(stderr, "%s not available: %s\n", what, why ? why : library);
    return false;
  }
  for (const SymbolSlot& s : slots) {
    void* sym = ::dlsym(lib, s.name);
    if (!sym) {
      std::fprintf(stderr, "%s not available: %s lacks %s\n", what, library, s.name);
      ::dlclose(lib);
      return false;
    }
    // Copies the pointer's bytes into the table member that fn points at, because a data pointer
    // cannot be converted to a function pointer directly.
    std::memcpy(s.fn, &sym, sizeof sym);
  }
  return true;
}

} // namespace yorv::platform
